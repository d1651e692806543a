/*
 * Decides which controls of linked oscillators count as the same one: envelope level and time keys
 * lose only the part before the first colon, while other keys use the base class's form.
 */
#include <ted/gui/editors/envelope/LayerTonePartsSynchronizer.h>

namespace kub::ted::gui {

bool LayerTonePartsSynchronizer::isSyncExcluded(EditorPartsMixin *, EditorPartsMixin *)
{
    return false;
}

QString LayerTonePartsSynchronizer::syncKey(const QString &dataKey) const
{
    const bool envelopeStep = dataKey.contains(QLatin1String("ENVELOPE"))
        && (dataKey.contains(QLatin1String("LEVEL")) || dataKey.contains(QLatin1String("TIME")));
    if (!envelopeStep)
        return PartsSynchronizer::syncKey(dataKey);
    // A key without a colon has nothing to strip and is returned whole.
    const qsizetype colon = dataKey.indexOf(u':');
    return colon < 0 ? dataKey : dataKey.mid(colon + 1);
}

} // namespace kub::ted::gui

#include "moc_LayerTonePartsSynchronizer.cpp"
