/*
 * Fills the page's container with a small layered split and then runs the base class's set-up,
 * which therefore starts with the values in place.
 */
#include <tools/editorhost/WaveSplitHostPage.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

void WaveSplitHostPage::setupEditor()
{
    using enum skpr::sysex::PsParam::Split::Id;
    data::PsDataContainer *container = psDataContainer();
    container->name = QStringLiteral("Layered Split");
    // Stored as a set read from the instrument would be: neither announced nor sent.
    const bool wasWriteThrough = container->writeThrough;
    // Both flags hold only while the values are stored; the earlier write-through setting is put
    // back afterwards.
    container->writeThrough = true;
    container->setLoading(true);
    const int highKeys[] = {35, 47, 59, 64, 71, 83, 95};
    // Seven upper keys go to splits 0 to 6, rising from 35 to 95.
    for (int n = 0; n < int(std::size(highKeys)); ++n)
        container->setValue(uint(highKeys[n]), SPLIT_WAVE_SPLITS_KEY_HIGH, {quint16(n)}, 0, false);
    container->setValue(2, SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER, {1}, 0, false);
    container->setValue(100, SPLIT_WAVE_SPLITS_GAIN_OFFSET, {2}, 0, false);
    container->setLoading(false);
    container->writeThrough = wasWriteThrough;
    WaveSplitEditorWidget::setupEditor();
}

} // namespace kub::ted::gui

#include "moc_WaveSplitHostPage.cpp"
