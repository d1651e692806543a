/*
 * Builds the system editor page and, when EDITORHOST_SYSTEM names a monitor, queues its set-up for
 * the event loop. Each set-up first writes known words into the instrument as pairs of address and
 * data messages. It then opens the monitor by clicking the page's own button and clicks the read
 * buttons inside, so the values take the same path as for a user. Writing must come before
 * reading, or the monitor would not show the pattern.
 */
#include <tools/editorhost/SystemHostPage.h>

#include <ted/gui/editors/dsp/DspRamMonitorRamUnitWidget.h>
#include <ted/gui/editors/dsp/DspRamMonitorWidget.h>
#include <ted/gui/editors/dsp/ResoRamMonitorUnitWidget.h>
#include <ted/gui/editors/dsp/ResoRamMonitorWidget.h>
#include <ted/gui/editors/dsp/SystemEditorWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/SimpleFader.h>

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::System::Id;

// The data message carries only the value, so the address has to be sent first and nothing may
// come between the two.
void writeWord(int addressPsId, int address, int dataPsId, int value)
{
    auto *communicator = data::keyboardCommunicatorTed();
    communicator->sendParameterValue(PS::System, addressPsId, address, 0, 0, {}, PS::Work);
    communicator->sendParameterValue(PS::System, dataPsId, value, 0, 0, {}, PS::Work);
}

void showDspRamMonitor(SystemEditorWidget *page)
{
    // The mask keeps 20 bits: word 25 gives 1012575, while word 26 gives 1053078 and wraps to
    // 4502.
    for (int word = 15; word < 52; ++word)
        writeWord(SYSTEM_DSP_PARAM_ADRS, word, SYSTEM_DSP_PARAM_DATA, (word * 40503) & 0xFFFFF);
    for (int word = 0; word < 8; ++word) {
        // Shifts bind tighter than the bitwise or, so word 7 gives 0xC000 | 0x1030 | 7 = 0xD037.
        writeWord(SYSTEM_DSP_VARAM_ADRS, word, SYSTEM_DSP_VARAM_DATA_H, (word % 4) << 14 | (word * 37) << 4 | word);
        writeWord(SYSTEM_DSP_VARAM_ADRS, word, SYSTEM_DSP_VARAM_DATA_L, word * 4099 & 0xFFFF);
    }
    page->findChild<QPushButton *>(QStringLiteral("dspRamMonitorButton"))->click();
    DspRamMonitorWidget *window = page->dspRamMonitor();
    auto *areas = window->findChild<QComboBox *>(QStringLiteral("areaSelect"));
    // Choosing by text keeps this independent of the order of the areas in the list.
    areas->setCurrentIndex(areas->findText(QStringLiteral("sys1")));
    DspRamMonitorRamUnitWidget *vaRam = window->ramUnits().last();
    vaRam->setReadSize(8);
    for (DspRamMonitorRamUnitWidget *unit : {window->ramUnits().first(), vaRam})
        unit->findChild<QPushButton *>(QStringLiteral("readButton"))->click();
}

void showResoRamMonitor(SystemEditorWidget *page)
{
    // Key 0x30 gets 0x4330 and key 0x37 gets 0x4AA7, so each row read back can be told from its
    // neighbours.
    for (int key = 0x30; key < 0x38; ++key)
        writeWord(SYSTEM_RESO_KEY, key, SYSTEM_RESO_DAMPER_ENVELOPE_CURRENT, 0x1000 + key * 0x111);
    page->findChild<QPushButton *>(QStringLiteral("resoRamMonitorButton"))->click();
    ResoRamMonitorWidget *window = page->resoRamMonitor();
    // The start key here and the size of 8 below match the range of keys written above.
    window->findChild<SimpleFader *>(QStringLiteral("resoReadKey"))->setValue(0x30);
    ResoRamMonitorUnitWidget *unit = window->units().first();
    unit->findChild<SimpleFader *>(QStringLiteral("sizeEdit"))->setValue(8);
    unit->findChild<QPushButton *>(QStringLiteral("readButton"))->click();
}

} // namespace

EditorWidgetBase *createSystemHostPage(QWidget *parent)
{
    auto *page = new SystemEditorWidget(parent);
    const QString window = qEnvironmentVariable("EDITORHOST_SYSTEM");
    // With the page as context, the queued call is dropped if the page is destroyed first.
    if (window == QLatin1String("dspram"))
        QTimer::singleShot(0, page, [page] { showDspRamMonitor(page); });
    else if (window == QLatin1String("reso"))
        QTimer::singleShot(0, page, [page] { showResoRamMonitor(page); });
    return page;
}

} // namespace kub::ted::gui
