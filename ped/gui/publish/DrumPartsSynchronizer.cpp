/*
 * Keeps coarse dials from driving fine dials, and fine dials from driving coarse ones, when units
 * are synchronized.
 */
#include <ped/gui/publish/DrumPartsSynchronizer.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QVariant>

namespace kub::ted::gui {

bool DrumPartsSynchronizer::isSyncExcluded(EditorPartsMixin *source, EditorPartsMixin *target)
{
    const QWidget *s = source->widget();
    const QWidget *t = target->widget();
    // Testing the source's parameter is enough to let changes of other parameters through.
    if (s->property(kPsIdProperty).toUInt() != skpr::sysex::PsParam::Drum::DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT)
        return false;
    const bool sourceCoarse = s->property("COARSE_TUNE").toBool();
    const bool sourceFine = s->property("FINE_TUNE").toBool();
    const bool targetCoarse = t->property("COARSE_TUNE").toBool();
    const bool targetFine = t->property("FINE_TUNE").toBool();
    // Coarse to coarse and fine to fine pass, as does a dial with neither property set.
    return (sourceCoarse && targetFine) || (sourceFine && targetCoarse);
}

} // namespace kub::ted::gui

#include "moc_DrumPartsSynchronizer.cpp"
