// The wave parameter page on a WaveParam set of a Work area, against the simulated instrument:
// its bindings, the split pitch and headers, number bases and ranges, the block selectors, the
// block copy and paste, and the wave format test.

#include <tests/support/TestMain.h>
#include "ui_WaveParamEditorWidget.h"

#include <ted/gui/editors/table/WaveParamEditorWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/support/ParameterWrites.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>
#include <tests/ted/gui/editors/tone/TonePageChecks.h>

#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::WaveParam::Id;
using tonepage::shownText;

namespace {

constexpr int kArea = 5; // the Work area the page edits

// The index is 0 throughout. Without a block the key is that of a parameter stored once, such as
// the pitch; with one the block leads the key, as in "3|WAVEPARAM_START_...".
QString key(uint psId, int block = -1)
{
    return PsDataContainer::makeKey(PS::WaveParam, psId,
                                    block < 0 ? kub::skpr::sysex::BlockNumber{}
                                              : kub::skpr::sysex::BlockNumber{quint16(block)},
                                    0);
}

// An empty set opens the page on defaults, which is how the range and pitch editing tests use it.
struct Page : FilledPage<WaveParamEditorWidget> {
    explicit Page(const QMap<QString, QString> &values = {}) : FilledPage(PS::WaveParam, kArea, values) {}
    Ui::WaveParamEditorWidget *ui() const { return page->form(); }
};

// Every block of every block parameter a value of its own, the headers with distinct upper bits.
QMap<QString, QString> blockSet()
{
    QMap<QString, QString> set;
    for (int block = 0; block < 4; ++block) {
        // The loop relies on the ids from the point to the last amp being consecutive. Since the
        // block is below 16, psId * 16 + block differs for every pair: the start address, id 7,
        // holds 7 * 16 + 2 = 114 in block 2.
        for (uint psId = WAVEPARAM_START_POINTS_POINT; psId <= WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP; ++psId)
            set.insert(key(psId, block), QString::number(psId * 16 + block));
        // The upper 24 bits and the low byte both depend on the block: block 2 gets 0x33000022,
        // shown as 330000 and 22. A control left on the wrong block would therefore show in either
        // half.
        set.insert(key(WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER, block),
                   QString::number(0x11000000u * quint32(block + 1) + 0x20u + quint32(block)));
    }
    for (int block = 0; block < 2; ++block) {
        for (uint psId = WAVEPARAM_LOOP_POINTS_TOP; psId <= WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP; ++psId)
            set.insert(key(psId, block), QString::number(psId * 16 + block));
        // The same pattern with other digits, so that start and loop headers cannot be taken for
        // each other: loop 1 gets 0x14000041.
        set.insert(key(WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER, block),
                   QString::number(0x0A000000u * quint32(block + 1) + 0x40u + quint32(block)));
        // The rate's id lies outside the run of loop ids above, so it is set on its own.
        set.insert(key(WAVEPARAM_LOOP_TUNE_RATE, block), QString::number(100 + block));
    }
    return set;
}

} // namespace

class TestWaveParamEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void bindings();
    void basesAndRanges_data();
    void basesAndRanges();
    void headerShownSplit();
    void pitchShown_data();
    void pitchShown();
    void pitchJoined();
    void pitchFadersShowWhatIsStored_data();
    void pitchFadersShowWhatIsStored();
    void blockSwitchStoresNothing();
    void copyAndPasteStartBlock();
    void waveFormat_data();
    void waveFormat();

private:
    // One instrument serves all tests, so it keeps values from earlier ones. Tests that read it do
    // so after writing the value themselves.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestWaveParamEditor::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestWaveParamEditor::init()
{
    // Empties the record of writes before each test and data row, so that counts such as the two
    // header writes start from nothing.
    takeParameterWrites(*instrument_);
}

void TestWaveParamEditor::cleanupTestCase()
{
    // Deleted ahead of the instrument, so the communicator does not outlive the other end of its
    // connection.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestWaveParamEditor::bindings()
{
    Page p;
    // The list follows the order of parts() and is compared place by place, so a control added to
    // the page needs its entry at the same place. Ids 1, 12 and 20 come twice: the pitch is split
    // into coarse and fine, each header into its upper bits and its low byte.
    const QList<std::pair<const char *, uint>> expected{
        {"samplingRateWidget", 0}, {"waveFormatWidget", 4}, {"normalizationWidget", 5}, {"coarseWidget", 1},
        {"fineWidget", 1}, {"originalKeyWidget", 6}, {"startAddressWidget", 7}, {"loopTuneCoarseFineWidget", 2},
        {"loopTuneRateWidget", 3}, {"loopTopWidget", 13}, {"loopPointWidget", 14}, {"loopEndWidget", 15},
        {"startInitPreAmpWidget", 8}, {"startInitBaseAmpWidget", 9}, {"startInitNextAmpWidget", 10},
        {"startInitNexttoNextAmpWidget", 11}, {"startInitHeaderWidget", 12}, {"startInitHeaderDecWidget", 12},
        {"loopInitPreAmpWidget", 16}, {"loopInitBaseAmpWidget", 17}, {"loopInitNextAmpWidget", 18},
        {"loopInitNexttoNextAmpWidget", 19}, {"loopInitHeaderWidget", 20}, {"loopInitHeaderDecWidget", 20}};
    const QList<EditorPartsMixin *> parts = p.page->parts();
    // Checked first, since the loop below reads expected at the indexes of parts.
    QCOMPARE(parts.size(), expected.size());
    for (int i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts[i]->widget()->objectName(), QString::fromLatin1(expected[i].first));
        QCOMPARE(EditorWidgetBase::partPsId(parts[i]->widget()), expected[i].second);
        QCOMPARE(EditorWidgetBase::partPsIndex(parts[i]->widget()), 0u);
    }
    // The block controls start on start point 0 and loop 0; the others have no blocks.
    QCOMPARE(EditorWidgetBase::partPsBlock(p.ui()->startInitHeaderWidget), kub::skpr::sysex::BlockNumber{0});
    QCOMPARE(EditorWidgetBase::partPsBlock(p.ui()->loopTuneRateWidget), kub::skpr::sysex::BlockNumber{0});
    // An empty block number means no block at all, which is not the same as block 0.
    QVERIFY(EditorWidgetBase::partPsBlock(p.ui()->samplingRateWidget).isEmpty());
}

void TestWaveParamEditor::basesAndRanges_data()
{
    QTest::addColumn<QString>("fader");
    // 64 bits are needed because the test steps one past the maximum: 0xFFFFFFFF + 1 would wrap to
    // 0 in 32 bits.
    QTest::addColumn<quint64>("maximum");
    QTest::addColumn<QString>("shownMaximum");

    QTest::newRow("address") << "startAddressWidget" << quint64(0xFFFFFF) << "FFFFFF";
    QTest::newRow("loop top, 32 bits") << "loopTopWidget" << quint64(0xFFFFFFFF) << "FFFFFFFF";
    QTest::newRow("loop point, 20 bits") << "loopPointWidget" << quint64(0xFFFFF) << "FFFFF";
    QTest::newRow("start header: upper 24 bits") << "startInitHeaderWidget" << quint64(0xFFFFFF) << "FFFFFF";
    QTest::newRow("loop header: upper 24 bits") << "loopInitHeaderWidget" << quint64(0xFFFFFF) << "FFFFFF";
    QTest::newRow("low byte") << "loopInitHeaderDecWidget" << quint64(0xFF) << "FF";
    QTest::newRow("amp") << "loopInitNexttoNextAmpWidget" << quint64(0xFFFFFF) << "FFFFFF";
    QTest::newRow("sampling rate, decimal") << "samplingRateWidget" << quint64(65535) << "65535";
    // The fader's value starts at 0 but the text is shifted by 8192: 16383 - 8192 = 8191.
    QTest::newRow("loop tune, offset") << "loopTuneCoarseFineWidget" << quint64(16383) << "8191";
}

void TestWaveParamEditor::basesAndRanges()
{
    QFETCH(QString, fader);
    QFETCH(quint64, maximum);
    QFETCH(QString, shownMaximum);
    Page p;
    auto *control = p.page->findChild<SimpleFader *>(fader);
    QVERIFY(control);
    QCOMPARE(control->maximum(), maximum);
    // One step too far has to stop at the maximum rather than wrap or be refused.
    control->setValue(maximum + 1);
    QCOMPARE(control->value(), maximum);
    QCOMPARE(shownText(control), shownMaximum);
}

void TestWaveParamEditor::headerShownSplit()
{
    QMap<QString, QString> set;
    set.insert(key(WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER, 0), QStringLiteral("305419896")); // 0x12345678
    Page p(set);
    auto *ui = p.ui();
    QCOMPARE(shownText(ui->startInitHeaderWidget), QStringLiteral("123456"));
    QCOMPARE(shownText(ui->startInitHeaderDecWidget), QStringLiteral("78"));

    // Only the low byte may change: 0x12345678 becomes 0x123456FF, which is 305420031.
    ui->startInitHeaderDecWidget->setValue(0xFF);
    QCOMPARE(p.container->data().value(key(WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER, 0)),
             QStringLiteral("305420031"));
    // The upper part joins the low byte stored a moment ago. Had it kept the 0x78 from loading,
    // the result would be 0xFFFFFF78.
    ui->startInitHeaderWidget->setValue(0xFFFFFF);
    QCOMPARE(p.container->data().value(key(WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER, 0)),
             QString::number(0xFFFFFFFFu));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // One write for each edit, carrying the whole 32-bit header; opening the page adds none.
    QCOMPARE(writes.size(), 2);
    QCOMPARE(quint32(writes[0].value), 305420031u);
    QCOMPARE(quint32(writes[1].value), 0xFFFFFFFFu);
}

void TestWaveParamEditor::pitchShown_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("coarse");
    QTest::addColumn<QString>("fine");

    // The stored pitch is key * 512 + cent, so this is 5 * 512 + 300 = 2860. 300 is above half of
    // 512, so it is shown from the next key: 6 and 300 - 512 = -212.
    QTest::newRow("cent above half a semitone") << (5 << 9 | 300) << "6" << "-212";
    // 63 is the highest key, so there is no next key to count from and the 300 stays.
    QTest::newRow("top key does not carry") << (63 << 9 | 300) << "63" << "300";
    // As a signed 16-bit number 32768 is -32768, or -64 * 512. It is shown as the equal sum -63 *
    // 512 - 512.
    QTest::newRow("key -64") << 32768 << "-63" << "-512";
    QTest::newRow("zero") << 0 << "0" << "0";
}

void TestWaveParamEditor::pitchShown()
{
    QFETCH(int, stored);
    QFETCH(QString, coarse);
    QFETCH(QString, fine);
    QMap<QString, QString> set;
    set.insert(key(WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT), QString::number(stored));
    Page p(set);
    QCOMPARE(shownText(p.ui()->coarseWidget), coarse);
    QCOMPARE(shownText(p.ui()->fineWidget), fine);
}

void TestWaveParamEditor::pitchJoined()
{
    Page p;
    auto *ui = p.ui();
    const QString pitchKey = key(WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT);
    // The faders count from 0, so key and cent are shifted by 64 and 512. Together they give 6 *
    // 512 - 212 = 2860.
    ui->coarseWidget->setValue(6 + 64);
    ui->fineWidget->setValue(512 - 212);
    QCOMPARE(p.container->data().value(pitchKey), QStringLiteral("2860"));

    // -64 with -212 lies below the lowest pitch: the lowest is stored, and both faders show it
    // at once, as a reload does, so that the next step joins the stored pitch.
    ui->coarseWidget->setValue(0);
    // The pair would be -64 * 512 - 212 = -32980, below the 16-bit minimum of -32768, whose
    // unsigned form is 32768.
    QCOMPARE(p.container->data().value(pitchKey), QStringLiteral("32768"));
    QCOMPARE(shownText(ui->coarseWidget), QStringLiteral("-63"));
    QCOMPARE(shownText(ui->fineWidget), QStringLiteral("-512"));
    // The reload takes the texts from the stored value again, which shows that the faders already
    // agreed with it.
    p.page->reloadAllParts();
    QCOMPARE(shownText(ui->coarseWidget), QStringLiteral("-63"));
    QCOMPARE(shownText(ui->fineWidget), QStringLiteral("-512"));
    takeParameterWrites(*instrument_);
    QCOMPARE(instrument_->value(PS::WaveParam, PS::Work, kArea, WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT, {}, 0), 32768);
}

// Fine, then coarse: after each the faders show the stored pitch as a reload of it shows it. A pair
// below the lowest pitch is stored as the lowest; a cent above half a semitone is spelt from the
// next key.
void TestWaveParamEditor::pitchFadersShowWhatIsStored_data()
{
    // The columns hold raw fader positions: fine 512 is a cent of 0 and coarse 64 is key 0. The
    // rows cast their numbers because the type has to match the column exactly.
    QTest::addColumn<quint64>("fine");
    QTest::addColumn<quint64>("coarse");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fineShown");
    QTest::addColumn<QString>("coarseShown");
    // Fine 511 is -1 and coarse 0 is -64, together -32769, one step below the lowest.
    QTest::newRow("-64 and -1 below the lowest") << quint64(511) << quint64(0) << "32768" << "-512" << "-63";
    QTest::newRow("-64 and -512 below the lowest") << quint64(0) << quint64(0) << "32768" << "-512" << "-63";
    // This pair is exactly -32768, so nothing is cut off, yet it is shown in the same way as the
    // two rows above.
    QTest::newRow("-64 and 0 the lowest") << quint64(512) << quint64(0) << "32768" << "-512" << "-63";
    // The cent typed first is already spelt from the next key when the key is typed.
    QTest::newRow("5 after +300 spelt 1 and -212") << quint64(812) << quint64(69) << "2348" << "-212" << "5";
    // 1023 is +511 on key 0, spelt as key 1 with -1. Coarse 127 then replaces the 1 with 63,
    // giving 63 * 512 - 1 = 32255.
    QTest::newRow("63 after +511 spelt 1 and -1") << quint64(1023) << quint64(127) << "32255" << "-1" << "63";
}

void TestWaveParamEditor::pitchFadersShowWhatIsStored()
{
    QFETCH(quint64, fine);
    QFETCH(quint64, coarse);
    QFETCH(QString, stored);
    QFETCH(QString, fineShown);
    QFETCH(QString, coarseShown);
    Page p;
    auto *ui = p.ui();
    // The order matters. Fine 812 is +300 on key 0 and turns into key 1 with -212, so coarse 69
    // then stores 5 * 512 - 212 = 2348. With coarse first, 5 and +300 would give 2860.
    ui->fineWidget->setValue(fine);
    ui->coarseWidget->setValue(coarse);
    QCOMPARE(p.container->data().value(key(WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT)), stored);
    QCOMPARE(shownText(ui->fineWidget), fineShown);
    QCOMPARE(shownText(ui->coarseWidget), coarseShown);
    takeParameterWrites(*instrument_);
    QCOMPARE(instrument_->value(PS::WaveParam, PS::Work, kArea, WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT, {}, 0),
             stored.toInt());
}

// A switch shows the other block and stores nothing, whatever the header of the block left holds.
void TestWaveParamEditor::blockSwitchStoresNothing()
{
    Page p(blockSet());
    auto *ui = p.ui();
    // Clears what opening the page may have sent, so that the check after the switch sees the
    // switch alone.
    takeParameterWrites(*instrument_);
    const QMap<QString, QString> before = p.container->data();

    ui->startTypeWidget->setCurrentIndex(2);
    ui->loopTypeWidget->setCurrentIndex(1);
    // The whole set is compared, so a value written to the wrong block would be noticed as well.
    QCOMPARE(p.container->data(), before);
    QVERIFY(takeReceivedMessages(*instrument_).isEmpty());

    QCOMPARE(EditorWidgetBase::partPsBlock(ui->startInitHeaderWidget), kub::skpr::sysex::BlockNumber{2});
    // Block 2 holds 0x33000022, and both header controls have to move to it together.
    QCOMPARE(shownText(ui->startInitHeaderWidget), QStringLiteral("330000"));
    QCOMPARE(shownText(ui->startInitHeaderDecWidget), QStringLiteral("22"));
    // For the start address this is 7 * 16 + 2 = 114, the number blockSet() gave block 2.
    QCOMPARE(ui->startAddressWidget->value(), quint64(WAVEPARAM_START_POINTS_POINT * 16 + 2));
    QCOMPARE(shownText(ui->loopInitHeaderWidget), QStringLiteral("140000"));
    QCOMPARE(ui->loopTuneRateWidget->value(), quint64(101));

    // Edits now go to the chosen blocks.
    ui->startInitPreAmpWidget->setValue(0xABC);
    QCOMPARE(p.container->data().value(key(WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP, 2)),
             QString::number(0xABC));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    // The block in the write has to follow the selector; a part still bound to block 0 would
    // change the wrong start point on the instrument.
    QCOMPARE(writes[0].blocks.value(0), 2);
}

void TestWaveParamEditor::copyAndPasteStartBlock()
{
    Page p(blockSet());
    auto *ui = p.ui();
    ui->startTypeWidget->setCurrentIndex(1);
    // The slot is called by name, and QVERIFY fails if the page has no such slot.
    QVERIFY(QMetaObject::invokeMethod(p.page.get(), "copyCurrentStartBlock"));
    ui->startTypeWidget->setCurrentIndex(3);
    takeParameterWrites(*instrument_);
    // Taken after the switch to block 3 and just before the paste, so any difference comes from
    // the paste.
    const QMap<QString, QString> before = p.container->data();
    QVERIFY(QMetaObject::invokeMethod(p.page.get(), "pasteCurrentStartBlock"));

    const QMap<QString, QString> after = p.container->data();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // Start keys of block 3 must now equal those of block 1. Everything else, the other start
        // blocks and the loops included, must be as before.
        if (it.key().startsWith(QStringLiteral("3|WAVEPARAM_START_"))) {
            QString source = it.key();
            // Replaces just the leading block digit, turning "3|WAVEPARAM_START_..." into the key
            // of the same parameter in block 1.
            source.replace(0, 1, QStringLiteral("1"));
            QCOMPARE(it.value(), before.value(source));
        } else {
            QCOMPARE(it.value(), before.value(it.key()));
        }
    }
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // One write for each start parameter, ids 7 to 12: the address, the four amps and the header,
    // which is sent once although two controls show it.
    QCOMPARE(writes.size(), 6);
    for (const ParameterWrite &write : writes)
        QCOMPARE(write.blocks.value(0), 3);
    // The instrument's block 3 now holds block 1's address, 7 * 16 + 1 = 113.
    QCOMPARE(instrument_->value(PS::WaveParam, PS::Work, kArea, WAVEPARAM_START_POINTS_POINT, {3}, 0),
             int(WAVEPARAM_START_POINTS_POINT * 16 + 1));

    // The shown block shows what was pasted; a low-byte edit keeps the pasted upper bits.
    QCOMPARE(shownText(ui->startInitHeaderWidget), QStringLiteral("220000"));
    // Block 1's header was 0x22000021, so the edit must give 0x2200005A. Upper bits left from the
    // old block 3 would give 0x4400005A.
    ui->startInitHeaderDecWidget->setValue(0x5A);
    QCOMPARE(p.container->data().value(key(WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER, 3)),
             QString::number(0x2200005Au));
}

void TestWaveParamEditor::waveFormat_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("pcm");

    // An empty string stands for no stored format; the page then falls back to Lossless.
    QTest::newRow("default") << QString() << "Lossless" << false;
    QTest::newRow("PCM") << "PCM" << "PCM" << true;
    // The name ends in PCM but must not count as PCM, so a test on part of the name would fail
    // here.
    QTest::newRow("EDPCM") << "EDPCM" << "EDPCM" << false;
}

void TestWaveParamEditor::waveFormat()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, pcm);
    QMap<QString, QString> set;
    // The key is left out for the default row, so the page meets a missing value and not an empty
    // one.
    if (!stored.isEmpty())
        set.insert(key(WAVEPARAM_WAVE_FORMAT), stored);
    Page p(set);
    QCOMPARE(p.ui()->waveFormatWidget->currentText(), shown);
    QCOMPARE(p.page->isPcmWaveFormat(), pcm);
}

TONALIS_TEST_MAIN(TestWaveParamEditor)
#include "tst_waveparameditor.moc"
