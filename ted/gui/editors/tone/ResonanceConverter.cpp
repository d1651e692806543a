/*
 * Moves a resonance between a set and its fader by dropping and restoring the low 7 bits: a stored
 * 1000 shows as 7 and, once written back, becomes 896.
 */
#include <ted/gui/editors/tone/ResonanceConverter.h>

#include <ted/gui/framework/controls/SimpleFader.h>

namespace kub::ted::gui {

void ResonanceConverter::setUp(SimpleFader *fader) const
{
    fader->setRange(0, faderMaximum());
}

void ResonanceConverter::reload(SimpleFader *fader, data::PsDataContainer *container) const
{
    fader->setValue(toFaderValue(storedNumber(fader, container)));
}

void ResonanceConverter::write(SimpleFader *fader, data::PsDataContainer *container, const QString &faderText) const
{
    bool ok = false;
    const quint64 value = faderText.toULongLong(&ok);
    // The full fader, 127, stores 16256 rather than 16383; text that is no number stores 0.
    fader->setValueToPsData(container, QString::number(toPsValue(ok ? value : 0)));
}

quint32 storedNumber(EditorPartsMixin *part, data::PsDataContainer *container)
{
    bool ok = false;
    const quint32 value = part->valueFromPsData(container).toUInt(&ok);
    return ok ? value : 0;
}

} // namespace kub::ted::gui
