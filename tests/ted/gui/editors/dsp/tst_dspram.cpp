// The System page and its DSP RAM monitor against the simulated instrument: the windows' life,
// the area selection, the RAM units' reads, writes and dumps (VARAM's split words among them), and
// the FIR units' coefficient files, reads, writes and verification.

#include <tests/ted/gui/editors/dsp/RamMonitorFixture.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/FileSizeLimit.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/FormFixture.h>

#include <ted/gui/editors/dsp/DspRamMonitorFirUnitWidget.h>
#include <ted/gui/editors/dsp/DspRamMonitorFirUnitWidgets.h>
#include <ted/gui/editors/dsp/DspRamMonitorRamUnitWidgets.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/windows/ProgressBarForm.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

using namespace kub::ted::gui;
using namespace ramfixture;
using platform::instrument::SimulatedInstrument;
using enum kub::skpr::sysex::PsParam::System::Id;

namespace {

// A recorded write without its category, as systemWrites() has already filtered by it. The
// defaulted comparison lets whole lists be compared, order included.
struct Write {
    int psId;
    int value;
    friend bool operator==(const Write &, const Write &) = default;
};

// Keeps the order of sending, which matters since an address has to precede its data. Taking the
// writes empties the record for the other categories too, so a second call sees just what came
// after the first.
QList<Write> systemWrites(SimulatedInstrument &instrument)
{
    QList<Write> writes;
    for (const ParameterWrite &w : takeParameterWrites(instrument))
        if (w.category == PS::System)
            writes << Write{w.psId, w.value};
    return writes;
}

// Gathers one table column from top to bottom. A cell that was not filled gives an empty text, so
// a broken read can be compared as a list.
QStringList column(QWidget *unit, int c = 0)
{
    QStringList texts;
    for (int row = 0; row < tableOf(unit)->rowCount(); ++row)
        texts << cell(unit, row, c);
    return texts;
}

// QPushButton::click() does nothing on a disabled button, so the tests check the enabled state
// separately where it matters. The button must exist under that object name.
void click(QWidget *unit, const char *button)
{
    unit->findChild<QPushButton *>(QString::fromLatin1(button))->click();
}

// A coefficient file of named blocks; block b holds the values b * 512 + 1 onwards.
QByteArray firFile(const QStringList &names, int lastBlockValues = 512)
{
    QByteArray text;
    for (int b = 0; b < names.size(); ++b) {
        text += "// " + names[b].toLatin1() + "\n{\n";
        // Just the last block can be given another length, which is how a table of 511 values is
        // made.
        const int count = b == names.size() - 1 ? lastBlockValues : 512;
        // Values run on from block to block in five hexadecimal digits. The first of block 1 is 1
        // * 512 + 0 + 1 = 513, written 0x00201, so a cell tells which block it came from.
        for (int i = 0; i < count; ++i)
            text += QByteArray("0x") + QByteArray::number(b * 512 + i + 1, 16).rightJustified(5, '0') + ", // " +
                    QByteArray::number(i) + "\n";
        text += "};\n";
    }
    return text;
}

// Returns the name so that a call can stand where a path is expected. Relative names land in the
// current folder. A failed write is merely logged, and the test then fails on what it reads.
QString writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(name));
    return name;
}

} // namespace

// Each test opens a SystemPage from the fixture, works its buttons and compares three things: the
// table cells, the message texts the presenter recorded and the writes that reached the
// instrument. The instrument is shared by the whole run, while presenter and dialogs are new for
// each test.
class TestDspRam : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowsOpenOnceAndKeepState();
    void areaSelection_data();
    void areaSelection();

    void ramUnitTitles();
    void ramRead_data();
    void ramRead();
    void silentReplies_data();
    void silentReplies();
    void vaRamFields();
    void writeGoesToHeaderAddresses();
    void saveDump();
    void saveFailureKeepsOldDump();
    void saveCutShortKeepsOldDump_data();
    void saveCutShortKeepsOldDump();

    void firTitleAndRows();
    void firFileBlocks();
    void firValueText_data();
    void firValueText();
    void firFileRefused_data();
    void firFileRefused();
    void firWriteSendsTheTable();
    void firRead();
    void firVerify_data();
    void firVerify();
    void firVerifyCancel();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Shared with the message dialog: the test reads back what was shown and scripts the answers.
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::shared_ptr<formfixture::ScriptedFormDialogs> dialogs_;
};

void TestDspRam::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::skpr::gui::MessageDialog::createInstance();
    // Message boxes are switched on for the whole run, since the tests read their texts from the
    // presenter that init() installs.
    kub::skpr::gui::MessageDialog::setEnabledGlobally(true);
}

void TestDspRam::init()
{
    // A new presenter starts with no recorded boxes, so a test may compare the complete list of
    // texts.
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    dialogs_ = std::make_shared<formfixture::ScriptedFormDialogs>();
    EditorFormDialogs::set(dialogs_);
    takeParameterWrites(*instrument_);
}

void TestDspRam::cleanup()
{
    // Qt Test calls this after a failed check too, so faults that a test left on the instrument
    // end here and do not reach the next one.
    instrument_->failReplies(0);
    answerAgain(*instrument_);
    // The dialog and form hooks are global, so the scripted ones are taken out again when the test
    // is over.
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
    EditorFormDialogs::set(nullptr);
}

void TestDspRam::cleanupTestCase()
{
    // The communicator is deleted while the instrument it talks to still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// The windows ---------------------------------------------------------------------------------

void TestDspRam::windowsOpenOnceAndKeepState()
{
    SystemPage p;
    auto *dspButton = p.page->findChild<QPushButton *>(QStringLiteral("dspRamMonitorButton"));
    auto *resoButton = p.page->findChild<QPushButton *>(QStringLiteral("resoRamMonitorButton"));
    QVERIFY(dspButton->isEnabled() && resoButton->isEnabled());
    QVERIFY(p.dsp()->isWindow() && p.reso()->isWindow());
    // Both windows are there from the start but hidden. The buttons show them instead of creating
    // new ones.
    QVERIFY(p.dsp()->isHidden() && p.reso()->isHidden());
    QCOMPARE(p.dsp()->windowTitle(), QStringLiteral("Dsp Ram Monitor"));
    QCOMPARE(p.reso()->windowTitle(), QStringLiteral("Reso Ram Monitor"));

    dspButton->click();
    QVERIFY(p.dsp()->isVisible());
    QVERIFY(!dspButton->isEnabled());
    auto *areas = p.dsp()->findChild<QComboBox *>(QStringLiteral("areaSelect"));
    areas->setCurrentIndex(areas->findText(QStringLiteral("ins1")));
    p.dsp()->close();
    QVERIFY(dspButton->isEnabled());
    dspButton->click();
    // Closing merely hides the window, so the area chosen before is still selected at the second
    // opening.
    QCOMPARE(areas->currentText(), QStringLiteral("ins1"));

    // The second round begins after the window was shrunk to 700 by 500. It must open at 1300 by
    // 800 again: the chosen area survives a closing, the size does not.
    for (int opening = 0; opening < 2; ++opening) {
        resoButton->click();
        QVERIFY(!resoButton->isEnabled());
        QCOMPARE(p.reso()->size(), QSize(1300, 800));
        // A layout with a larger minimum width would force the window wider than the size it is
        // given.
        QVERIFY2(p.reso()->minimumWidth() <= 1300, QByteArray::number(p.reso()->minimumWidth()));
        p.reso()->resize(700, 500);
        p.reso()->close();
        QVERIFY(resoButton->isEnabled());
    }
}

void TestDspRam::areaSelection_data()
{
    QTest::addColumn<QString>("area");
    // Address and size of PRAM A, PRAM B, WRAM, DRAM, TRAM, MPRAM.
    QTest::addColumn<QList<int>>("ranges");
    QTest::addColumn<QString>("mpramAddress");
    QTest::addColumn<QString>("mpramSize");

    // Twelve numbers in pairs of address and size, in the order of the first six units. The last
    // two columns repeat the MPRAM pair as its faders show it, in hexadecimal: 430 is 1AE and 187
    // is BB.
    QTest::newRow("sys1") << "sys1" << QList<int>{15, 37, 78, 17, 48, 20, 78, 42, 78, 42, 430, 187} << "1AE" << "BB";
    QTest::newRow("mas0") << "mas0" << QList<int>{54, 0, 103, 0, 72, 4, 125, 0, 125, 0, 659, 6} << "293" << "6";
    QTest::newRow("ins3") << "ins3" << QList<int>{164, 26, 225, 24, 222, 32, 189, 20, 189, 20, 1742, 200} << "6CE"
                          << "C8";
    // Full size for each memory: 256 words from address 0, and 2048 for MPRAM.
    QTest::newRow("All") << "All" << QList<int>{0, 256, 0, 256, 0, 256, 0, 256, 0, 256, 0, 2048} << "0" << "800";
    QTest::newRow("Default") << "Default" << QList<int>(12, 0) << "0" << "0";
}

void TestDspRam::areaSelection()
{
    QFETCH(QString, area);
    QFETCH(QList<int>, ranges);
    QFETCH(QString, mpramAddress);
    QFETCH(QString, mpramSize);

    SystemPage p;
    const QList<DspRamMonitorRamUnitWidget *> units = p.dsp()->ramUnits();
    auto *areas = p.dsp()->findChild<LookupComboBox *>(QStringLiteral("areaSelect"));
    QCOMPARE(areas->count(), 14);
    QCOMPARE(areas->currentText(), QStringLiteral("Default"));
    for (DspRamMonitorRamUnitWidget *unit : units)
        QCOMPARE(std::pair(unit->readAddress(), unit->readSize()), std::pair(0u, 0u));

    // The last unit is VARAM, which the areas do not cover. Its 5 and 7 must survive both
    // selections below.
    DspRamMonitorRamUnitWidget *vaRam = units.last();
    vaRam->setReadAddress(5);
    vaRam->setReadSize(7);
    // The selector starts on "Default", so choosing that row at once would be no change. Going
    // through "mix" first makes it one and shows that its zeros replace other numbers.
    areas->setCurrentIndex(areas->findText(QStringLiteral("mix")));
    areas->setCurrentIndex(areas->findText(area));
    for (int u = 0; u < 6; ++u) {
        QCOMPARE(units[u]->readAddress(), uint(ranges[2 * u]));
        QCOMPARE(units[u]->readSize(), uint(ranges[2 * u + 1]));
    }
    QCOMPARE(faderText(units[5], "adrsEdit"), mpramAddress);
    QCOMPARE(faderText(units[5], "sizeEdit"), mpramSize);
    QCOMPARE(std::pair(vaRam->readAddress(), vaRam->readSize()), std::pair(5u, 7u));
    // Choosing an area just fills in addresses and sizes. Nothing reaches the instrument before a
    // read or write is asked for.
    QVERIFY(systemWrites(*instrument_).isEmpty());
}

// The RAM units -------------------------------------------------------------------------------

void TestDspRam::ramUnitTitles()
{
    SystemPage p;
    QStringList titles;
    for (DspRamMonitorRamUnitWidget *unit : p.dsp()->ramUnits())
        titles << unit->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title();
    // This order is what the other tests rely on when they pick a unit by index: 0 is PRAM A, 1
    // PRAM B, 2 WRAM, 5 MPRAM and 6 VARAM.
    QCOMPARE(titles, QStringList({"PRAM A -- 20x256", "PRAM B -- 20x256", "WRAM -- 32x256", "DRAM -- 32x256",
                                  "TRAM -- 20x256", "MPRAM -- 32x2048", "VARAM -- 32x256"}));
}

void TestDspRam::ramRead_data()
{
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<uint>("address");
    QTest::addColumn<uint>("size");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<bool>("warned");

    QTest::newRow("size 0") << 0 << 0x10u << 0u << QStringList() << false;
    // 0xFA + 0x10 = 0x10A passes the end at 0x100, so the six words up to 0FF are read and the
    // user is warned. A start at 0x100 leaves no word at all. 0x7FE + 2 = 0x800 ends exactly with
    // MPRAM and brings no warning.
    QTest::newRow("past the end") << 0 << 0xFAu << 0x10u
                                  << QStringList{"0FA", "0FB", "0FC", "0FD", "0FE", "0FF"} << true;
    QTest::newRow("beyond the end") << 2 << 0x100u << 3u << QStringList() << true;
    QTest::newRow("MPRAM end") << 5 << 0x7FEu << 2u << QStringList{"07FE", "07FF"} << false;
    QTest::newRow("WRAM") << 2 << 0x30u << 2u << QStringList{"030", "031"} << false;
}

void TestDspRam::ramRead()
{
    QFETCH(int, unitIndex);
    QFETCH(uint, address);
    QFETCH(uint, size);
    QFETCH(QStringList, headers);
    QFETCH(bool, warned);

    SystemPage p;
    DspRamMonitorRamUnitWidget *unit = p.dsp()->ramUnits()[unitIndex];
    QStringList expected;
    for (int i = 0; i < headers.size(); ++i) {
        const int word = int(address) + i;
        // A value made from the address shows up any mix-up between rows. Word 0xFA, which is 250,
        // gets 751 and must appear in its own row as 002EF.
        instrument_->setSystemValue(unit->dataPsId(), word, word * 3 + 1);
        // Four bits make one digit: a 20-bit word is padded to five digits and a 32-bit word to
        // eight.
        expected << QStringLiteral("%1").arg(word * 3 + 1, unit->wordBits() / 4, 16, QLatin1Char('0')).toUpper();
    }
    unit->setReadAddress(address);
    unit->setReadSize(size);
    click(unit, "readButton");

    QStringList shownHeaders;
    for (int row = 0; row < tableOf(unit)->rowCount(); ++row)
        shownHeaders << rowHeader(unit, row);
    QCOMPARE(shownHeaders, headers);
    QCOMPARE(column(unit), expected);
    QCOMPARE(presenter_->texts(), warned ? QStringList{"Do not read out-range data"} : QStringList());

    QList<Write> addresses;
    for (int i = 0; i < headers.size(); ++i)
        addresses << Write{unit->addressPsId(), int(address) + i};
    // A read selects the word by writing its address, one write per row in rising order, and sends
    // no data. With size 0, or a start beyond the end, nothing is sent.
    QCOMPARE(systemWrites(*instrument_), addresses);
}

void TestDspRam::silentReplies_data()
{
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<int>("silent");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("boxes");

    // A word is asked for up to three times: after two lost replies the third request still brings
    // it, and the user hears nothing.
    QTest::newRow("two silent, then the word") << 0 << 2 << QStringList{"00011", "00012", "00013"} << QStringList();
    // Three lost replies end the whole read. The instrument would answer again for the third row,
    // so its empty cell shows that it was not tried.
    QTest::newRow("three silent") << 0 << 3 << QStringList{"00011", "", ""} << QStringList{"Data Get Error"};
    QTest::newRow("VARAM half unanswered")
        << 6 << 3 << QStringList{"0", "", ""} << QStringList{"Cannot read from KeyBoard"};
}

// Replies go missing after the first word: the rows read stay, the rest stay empty, and a write
// over them is refused.
void TestDspRam::silentReplies()
{
    QFETCH(int, unitIndex);
    QFETCH(int, silent);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, boxes);

    SystemPage p;
    DspRamMonitorRamUnitWidget *unit = p.dsp()->ramUnits()[unitIndex];
    for (int word = 0; word < 3; ++word)
        instrument_->setSystemValue(SYSTEM_DSP_PARAM_DATA, word, 0x11 + word);
    unit->setReadSize(3);
    // A VARAM word arrives as two halves in two replies, the words of the other memories in one.
    // The failures have to begin once the first row is complete.
    const int firstWordReplies = unitIndex == 6 ? 2 : 1;
    // No fault at first: the callback starts the losses after the replies of the first word, in
    // the middle of the read that the next click runs.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None, firstWordReplies,
                               [this, silent] { instrument_->failReplies(silent); });
    click(unit, "readButton");
    QCOMPARE(column(unit), cells);
    QCOMPARE(presenter_->texts(), boxes);

    if (!boxes.isEmpty()) {
        takeParameterWrites(*instrument_);
        click(unit, "writeButton");
        // The size still says three rows while two of them are empty, so the write is refused
        // before anything is sent.
        QCOMPARE(presenter_->texts().last(), QStringLiteral("Do not write Empty or Deficient Data"));
        QVERIFY(systemWrites(*instrument_).isEmpty());
    }
}

void TestDspRam::vaRamFields()
{
    SystemPage p;
    DspRamMonitorRamUnitWidget *unit = p.dsp()->ramUnits().last();
    instrument_->setSystemValue(SYSTEM_DSP_VARAM_DATA_H, 0xA3, 0x8123);
    instrument_->setSystemValue(SYSTEM_DSP_VARAM_DATA_L, 0xA3, 0x4567);
    unit->setReadAddress(0xA3);
    unit->setReadSize(1);
    click(unit, "readButton");
    // The halves join to 0x81234567, which is cut into 2, 10 and 20 bits. The top two bits give 2,
    // the next ten give 012 and the rest gives 34567.
    QCOMPARE(QStringList({cell(unit, 0, 0), cell(unit, 0, 1), cell(unit, 0, 2)}), QStringList({"2", "012", "34567"}));
    QCOMPARE(rowHeader(unit, 0), QStringLiteral("0A3"));
    takeParameterWrites(*instrument_);

    click(unit, "writeButton");
    // Writing puts the three fields together again. The address is sent once, then the high half
    // and the low half.
    QCOMPARE(systemWrites(*instrument_), QList<Write>({{SYSTEM_DSP_VARAM_ADRS, 0xA3},
                                                       {SYSTEM_DSP_VARAM_DATA_H, 0x8123},
                                                       {SYSTEM_DSP_VARAM_DATA_L, 0x4567}}));

    // A field wider than its bits would overwrite its neighbour: refused whole.
    for (const auto &[column, text] : {std::pair{1, "400"}, std::pair{0, "4"}, std::pair{2, "100000"}}) {
        // The three cells get good values again in each round, so that the one set last is the
        // only fault. 400 needs 11 bits where 10 fit, 4 needs 3 where 2 fit, and 100000 needs 21
        // where 20 fit.
        setCell(unit, 0, QStringLiteral("012"), 1);
        setCell(unit, 0, QStringLiteral("2"), 0);
        setCell(unit, 0, QStringLiteral("34567"), 2);
        setCell(unit, 0, QString::fromLatin1(text), column);
        // Cleared so that the comparison sees the box of this round alone.
        presenter_->boxes.clear();
        click(unit, "writeButton");
        QCOMPARE(presenter_->texts(), QStringList{"Do not write Empty or Deficient Data"});
        QVERIFY(systemWrites(*instrument_).isEmpty());
    }
}

void TestDspRam::writeGoesToHeaderAddresses()
{
    SystemPage p;
    DspRamMonitorRamUnitWidget *unit = p.dsp()->ramUnits()[1];
    unit->setReadAddress(0x20);
    unit->setReadSize(3);
    click(unit, "readButton");
    setCell(unit, 0, QStringLiteral("ABCDE"));
    setCell(unit, 1, QStringLiteral("no number"));
    takeParameterWrites(*instrument_);

    // The address is moved to 0x90 after the read. The rows still stand for 0x20 to 0x22, and that
    // is where a write has to go. A size of 4 asks for one row more than there are, so this
    // attempt is refused.
    unit->setReadAddress(0x90);
    unit->setReadSize(4);
    click(unit, "writeButton");
    QCOMPARE(presenter_->texts(), QStringList{"Do not write Empty or Deficient Data"});
    QVERIFY(systemWrites(*instrument_).isEmpty());

    // 21 bits for a 20-bit word.
    setCell(unit, 2, QStringLiteral("100000"));
    unit->setReadSize(3);
    click(unit, "writeButton");
    // The second refusal adds a second box. Nothing is sent for the two rows before the bad one
    // either: rows are checked first and written afterwards.
    QCOMPARE(presenter_->texts().size(), 2);
    QVERIFY(systemWrites(*instrument_).isEmpty());

    // With size 2 the bad third row is outside the write and no longer stops it.
    unit->setReadSize(2);
    click(unit, "writeButton");
    // Address and data go out in pairs, word by word. The text that is no number is sent as 0.
    QCOMPARE(systemWrites(*instrument_), QList<Write>({{SYSTEM_DSP_PBRAM_ADRS, 0x20},
                                                       {SYSTEM_DSP_PBRAM_DATA, 0xABCDE},
                                                       {SYSTEM_DSP_PBRAM_ADRS, 0x21},
                                                       {SYSTEM_DSP_PBRAM_DATA, 0}}));
    QCOMPARE(instrument_->systemValue(SYSTEM_DSP_PBRAM_DATA, 0x20), 0xABCDE);
}

void TestDspRam::saveDump()
{
    SystemPage p;
    DspRamMonitorRamUnitWidget *pbRam = p.dsp()->ramUnits()[1];
    // The values sit 0x100 above their addresses, so the two columns of the dump cannot be
    // confused: word 0x10 gives the line with 00110 and 010.
    for (int word = 0x10; word < 0x13; ++word)
        instrument_->setSystemValue(SYSTEM_DSP_PBRAM_DATA, word, word + 0x100);
    pbRam->setReadAddress(0x10);
    pbRam->setReadSize(3);
    click(pbRam, "readButton");
    click(pbRam, "saveButton");
    // The name carries the title of the unit, space included, and the file lies in the current
    // folder.
    QFile dump(QStringLiteral("DSP_PRAM B.txt"));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    QCOMPARE(dump.readAll(), QByteArray("00110  //  010\n00111  //  011\n00112  //  012\n"));
    dump.close();

    // Rows a broken read left empty are left out; a VARAM line carries all three fields.
    DspRamMonitorRamUnitWidget *vaRam = p.dsp()->ramUnits().last();
    instrument_->setSystemValue(SYSTEM_DSP_VARAM_DATA_H, 0, 0x8123);
    instrument_->setSystemValue(SYSTEM_DSP_VARAM_DATA_L, 0, 0x4567);
    vaRam->setReadSize(3);
    // Two replies complete the first VARAM row, then three losses break the read off. Rows 1 and 2
    // stay empty and must not appear in the dump.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None, 2, [this] { instrument_->failReplies(3); });
    click(vaRam, "readButton");
    click(vaRam, "saveButton");
    QFile vaDump(QStringLiteral("DSP_VARAM.txt"));
    QVERIFY(vaDump.open(QIODevice::ReadOnly));
    QCOMPARE(vaDump.readAll(), QByteArray("2 012 34567  //  000\n"));
}

// A volume that fills up during the save: the old dump stays whole and the user hears of it.
void TestDspRam::saveFailureKeepsOldDump()
{
    SystemPage p;
    DspRamMonitorRamUnitWidget *mpRam = p.dsp()->ramUnits()[5];
    // 64 rows of 19 bytes make a dump of 1216 bytes, well over the limit of 100 set below.
    mpRam->setReadSize(0x40);
    click(mpRam, "readButton");
    const QByteArray old("old dump\n");
    writeFile(mpRam->dumpFileName(), old);

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the page can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The soft limit alone is lowered. The hard limit stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    click(mpRam, "saveButton");
    // Limit and handler are put back before the checks, because a failed check leaves the function
    // at once and the rest of the run would keep the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(presenter_->texts(), QStringList{"File Write Error\nDSP_MPRAM.txt"});
    QFile dump(mpRam->dumpFileName());
    QVERIFY(dump.open(QIODevice::ReadOnly));
    // The old bytes must be complete: a save that wrote straight into the file would have cut them
    // off before it failed.
    QCOMPARE(dump.readAll(), old);
}

void TestDspRam::saveCutShortKeepsOldDump_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("aboveBuffer");
    // At 19 bytes a row, 0x40 rows give 1216 bytes and 0x400 rows give 19456. The small dump fits
    // into Qt's buffer, so its error appears when the buffer is flushed. The large one already
    // fails while rows are being written.
    QTest::newRow("below the buffer") << 0x40 << false;
    QTest::newRow("above the buffer") << 0x400 << true;
}

// A dump cut short part-way, below Qt's write buffer as above it: "File Write Error", the old
// dump as it was, no temporary file beside it.
void TestDspRam::saveCutShortKeepsOldDump()
{
    QFETCH(int, rows);
    QFETCH(bool, aboveBuffer);
    SystemPage p;
    DspRamMonitorRamUnitWidget *mpRam = p.dsp()->ramUnits()[5];
    mpRam->setReadSize(rows);
    click(mpRam, "readButton");
    const QString startFolder = QDir::currentPath();
    // The dump goes to the current folder.
    checkCutShortWrite(
        [&](const QString &path) {
            // The helper may run this more than once, so earlier boxes are removed first. The
            // result is true when the error box is the one message shown.
            presenter_->boxes.clear();
            // The page saves under a fixed name in the current folder, so the path the helper asks
            // for is reached by changing into its folder for the click.
            QDir::setCurrent(QFileInfo(path).absolutePath());
            click(mpRam, "saveButton");
            QDir::setCurrent(startFolder);
            return presenter_->texts() == QStringList{"File Write Error\nDSP_MPRAM.txt"};
        },
        mpRam->dumpFileName(), aboveBuffer);
    QDir::setCurrent(startFolder);
}

// The FIR units -------------------------------------------------------------------------------

void TestDspRam::firTitleAndRows()
{
    SystemPage p;
    DspRamMonitorFirUnitWidget *ins2 = p.dsp()->firUnits()[2];
    QCOMPARE(ins2->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(), QStringLiteral("ins2 -- 20x512"));
    // The 512 rows are there before any data, with headers from 000 to 1FF. The selector stays
    // disabled until a file offers tables to choose from.
    QCOMPARE(tableOf(ins2)->rowCount(), 512);
    QCOMPARE(rowHeader(ins2, 0), QStringLiteral("000"));
    QCOMPARE(rowHeader(ins2, 511), QStringLiteral("1FF"));
    QVERIFY(!ins2->findChild<QComboBox *>()->isEnabled());
}

void TestDspRam::firFileBlocks()
{
    SystemPage p;
    DspRamMonitorFirUnitWidget *ins0 = p.dsp()->firUnits()[0];
    auto *selector = ins0->findChild<QComboBox *>();
    // The name is queued as the answer to the file dialog that the button opens.
    dialogs_->fileNames << writeFile(QStringLiteral("three.txt"), firFile({"LPF A", "LPF B", "HPF"}));
    click(ins0, "openButton");
    QCOMPARE(dialogs_->questions.size(), 1);
    QCOMPARE(dialogs_->questions[0].caption, QStringLiteral("Select Table Data File"));
    QVERIFY(selector->isEnabled());
    QCOMPARE(selector->count(), 3);
    QCOMPARE(selector->currentText(), QStringLiteral("LPF A"));
    QCOMPARE(cell(ins0, 0), QStringLiteral("00001"));
    // 512 is 200 in hexadecimal, the last value of the first table. The second begins with 201 and
    // ends with 1024, which is 400.
    QCOMPARE(cell(ins0, 511), QStringLiteral("00200"));

    selector->setCurrentIndex(1);
    QCOMPARE(cell(ins0, 0), QStringLiteral("00201"));
    QCOMPARE(cell(ins0, 511), QStringLiteral("00400"));

    // A second file has its own tables: the unnamed one by its number, nothing left of the first.
    QByteArray unnamed = firFile({"LPF C", "x"});
    // Without its comment line the second block has no name left, so the selector shows its number
    // counted from 1, which is 2.
    unnamed.replace("// x\n", "\n");
    QVERIFY(ins0->loadTableFile(writeFile(QStringLiteral("two.txt"), unnamed)));
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->itemText(0), QStringLiteral("LPF C"));
    QCOMPARE(selector->itemText(1), QStringLiteral("2"));
    QCOMPARE(selector->currentIndex(), 0);
    QCOMPARE(cell(ins0, 0), QStringLiteral("00001"));
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestDspRam::firValueText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written");

    QTest::newRow("0x and five digits") << QByteArray("0x12345,") << "12345" << 0x12345;
    // Digits are not simply counted: seven of them are accepted here, as the value still fits into
    // 20 bits, and the cell leaves the zeros out.
    QTest::newRow("leading zeros") << QByteArray("0012345,") << "12345" << 0x12345;
    QTest::newRow("0x and one digit") << QByteArray("0x1,") << "1" << 1;
    // Values are hexadecimal with or without 0x, so this 16 is written as 22.
    QTest::newRow("decimal looking") << QByteArray("16,") << "16" << 0x16;
    QTest::newRow("four digits") << QByteArray("  0X1234 , // comment, more") << "1234" << 0x1234;
    QTest::newRow("opening line") << QByteArray("{ 0xabcde,") << "ABCDE" << 0xABCDE;
}

void TestDspRam::firValueText()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    QFETCH(int, written);

    SystemPage p;
    DspRamMonitorFirUnitWidget *ins3 = p.dsp()->firUnits()[3];
    QByteArray file = firFile({"T"});
    // The tested line takes the place of the first value, so the table still has 512. A line with
    // a brace replaces the opening line instead, and the first value is then removed.
    file.replace("0x00001, // 0\n", line.startsWith('{') ? QByteArray() : line + "\n");
    if (line.startsWith('{'))
        file.replace("{\n", line + "\n");
    QVERIFY(ins3->loadTableFile(writeFile(QStringLiteral("value.txt"), file)));
    QCOMPARE(cell(ins3, 0), text);
    // The second value is still in the second row, so the unusual line counted as exactly one
    // value.
    QCOMPARE(cell(ins3, 1), QStringLiteral("00002"));

    takeParameterWrites(*instrument_);
    click(ins3, "writeButton");
    const QList<Write> writes = systemWrites(*instrument_);
    // The first two writes are the target and address 0, so the first coefficient is the third.
    QCOMPARE(writes.value(2), (Write{SYSTEM_FIR_DATA, written}));
}

void TestDspRam::firFileRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("box");

    QByteArray negative = firFile({"A"});
    negative.replace("0x00005, // 4\n", "-1,\n");
    QTest::newRow("negative") << negative << "File Format Error\nline 7: -1,";
    QByteArray wide = firFile({"A"});
    wide.replace("0x00005, // 4\n", "0x100000,\n");
    QTest::newRow("21 bits") << wide << "File Format Error\nline 7: 0x100000,";
    QByteArray letters = firFile({"A"});
    letters.replace("0x00005, // 4\n", "0xFG,\n");
    QTest::newRow("no number") << letters << "File Format Error\nline 7: 0xFG,";
    QTest::newRow("511 values") << firFile({"A", "B"}, 511) << "File Format Error\nline 1029: }; (a table of 511 values)";
    QByteArray unclosed = firFile({"A"});
    unclosed.replace("};\n", "0x1,\n");
    QTest::newRow("513 values, unclosed")
        << unclosed << "File Format Error\nline 516: end of file (a table of 513 values)";
}

// A refused file leaves the tables, the selector and the cells as they were.
void TestDspRam::firFileRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, box);

    SystemPage p;
    DspRamMonitorFirUnitWidget *ins1 = p.dsp()->firUnits()[1];
    auto *selector = ins1->findChild<QComboBox *>();
    QVERIFY(ins1->loadTableFile(writeFile(QStringLiteral("good.txt"), firFile({"G1", "G2"}))));
    // The second table is chosen so that a selector refilled or set back to its first entry would
    // be noticed.
    selector->setCurrentIndex(1);

    QVERIFY(!ins1->loadTableFile(writeFile(QStringLiteral("bad.txt"), file)));
    QCOMPARE(presenter_->texts(), QStringList{box});
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->currentIndex(), 1);
    QCOMPARE(cell(ins1, 0), QStringLiteral("00201"));
    // Switching back shows that the tables behind the selector are still those of the good file,
    // not just the cells on view.
    selector->setCurrentIndex(0);
    QCOMPARE(cell(ins1, 0), QStringLiteral("00001"));

    presenter_->boxes.clear();
    QVERIFY(!ins1->loadTableFile(QStringLiteral("no such file.txt")));
    QCOMPARE(presenter_->texts(), QStringList{"File Read Error\nno such file.txt"});
    QCOMPARE(cell(ins1, 0), QStringLiteral("00001"));
}

void TestDspRam::firWriteSendsTheTable()
{
    SystemPage p;
    DspRamMonitorFirUnitWidget *ins2 = p.dsp()->firUnits()[2];
    // Without a file the rows are empty, and the write is refused before even the target is sent.
    click(ins2, "writeButton");
    QCOMPARE(presenter_->texts(), QStringList{"Do not write Empty or Deficient Data"});
    QVERIFY(systemWrites(*instrument_).isEmpty());

    QVERIFY(ins2->loadTableFile(writeFile(QStringLiteral("table.txt"), firFile({"A"}))));
    click(ins2, "writeButton");
    // The target, which is the index of the unit, is sent once. Then 512 pairs of address and data
    // follow, 1025 writes in all.
    QList<Write> expected{{SYSTEM_FIR_TARGET, 2}};
    for (int i = 0; i < 512; ++i)
        expected << Write{SYSTEM_FIR_ADRS, i} << Write{SYSTEM_FIR_DATA, i + 1};
    QCOMPARE(systemWrites(*instrument_), expected);
    // A unit has 512 words of its own in the instrument: the last one of unit 2 is word 2 * 512 +
    // 511 = 1535.
    QCOMPARE(instrument_->systemValue(SYSTEM_FIR_DATA, 2 * 512 + 511), 512);
}

void TestDspRam::firRead()
{
    SystemPage p;
    DspRamMonitorFirUnitWidget *ins1 = p.dsp()->firUnits()[1];
    auto *selector = ins1->findChild<QComboBox *>();
    // Words 512 to 1023 belong to unit 1. The values count down from FFFFF, so row 511 must show
    // FFE00 and cannot be mistaken for the table loaded next.
    for (int i = 0; i < 512; ++i)
        instrument_->setSystemValue(SYSTEM_FIR_DATA, 512 + i, 0xFFFFF - i);
    QVERIFY(ins1->loadTableFile(writeFile(QStringLiteral("table.txt"), firFile({"A"}))));
    click(ins1, "readButton");
    QCOMPARE(cell(ins1, 0), QStringLiteral("FFFFF"));
    QCOMPARE(cell(ins1, 511), QStringLiteral("FFE00"));
    // The cells now come from the instrument and not from the file, so the selector no longer
    // names what is shown and is disabled.
    QVERIFY(!selector->isEnabled());
    QVERIFY(presenter_->boxes.isEmpty());

    instrument_->failReplies(3);
    click(ins1, "readButton");
    QCOMPARE(presenter_->texts(), QStringList{"Data Get Error"});
    // Three lost replies empty the whole table, the values of the earlier read included. A RAM
    // unit, in contrast, keeps the rows it has read.
    QCOMPARE(column(ins1), QStringList(512, QString()));
    QVERIFY(!selector->isEnabled());
}

void TestDspRam::firVerify_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("wrongReads"); // of word 5, before it reads right
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("match") << true << 0 << QStringList{"OK"};
    QTest::newRow("one mismatch, then a match") << true << 1 << QStringList{"OK"};
    // A word gets four reads before it counts as wrong: three bad ones followed by a good one
    // still give "OK", and a fourth bad one gives "NG".
    QTest::newRow("three mismatches, then a match") << true << 3 << QStringList{"OK"};
    QTest::newRow("four mismatches") << true << 4 << QStringList{"NG"};
    QTest::newRow("before any data") << false << 0 << QStringList{"NG"};
}

void TestDspRam::firVerify()
{
    QFETCH(bool, loaded);
    QFETCH(int, wrongReads);
    QFETCH(QStringList, boxes);

    SystemPage p;
    DspRamMonitorFirUnitWidget *ins3 = p.dsp()->firUnits()[3];
    constexpr int kWord = 3 * 512 + 5;
    // The same numbers that firFile() writes for its first block, so an undisturbed verification
    // matches.
    for (int i = 0; i < 512; ++i)
        instrument_->setSystemValue(SYSTEM_FIR_DATA, 3 * 512 + i, i + 1);
    if (loaded)
        QVERIFY(ins3->loadTableFile(writeFile(QStringLiteral("table.txt"), firFile({"A"}))));
    // Word 5 reads wrong the first times it is selected.
    int selections = 0;
    // The signal comes when the address is sent, before the data is asked for, so the test can
    // decide what the coming read will find.
    connect(p.container.get(), &kub::ted::data::PsDataContainer::sent, this,
            [&](PS::Category, uint psId) {
                // Word 5 holds 6 when right. With three wrong reads, selections 0, 1 and 2 find 0
                // and the fourth finds 6. This works because a repeated read selects the address
                // again.
                if (psId == SYSTEM_FIR_ADRS && p.container->value(psId, {}, 0) == 5)
                    instrument_->setSystemValue(SYSTEM_FIR_DATA, kWord, selections++ < wrongReads ? 0 : 6);
            });
    click(ins3, "verifyButton");
    QCOMPARE(presenter_->texts(), boxes);
    QCOMPARE(presenter_->boxes.last().title, QStringLiteral("Result of Verify"));
    // The progress window must be gone once the result has been shown, after a match as after a
    // mismatch.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ProgressBarForm *>(w));
    // With nothing to compare, the verification stops after the target: no address is sent.
    if (!loaded)
        QCOMPARE(systemWrites(*instrument_), (QList<Write>{{SYSTEM_FIR_TARGET, 3}}));
}

// The progress window's Cancel, confirmed, ends the verification between two words, with no result.
void TestDspRam::firVerifyCancel()
{
    SystemPage p;
    DspRamMonitorFirUnitWidget *ins0 = p.dsp()->firUnits()[0];
    for (int i = 0; i < 512; ++i)
        instrument_->setSystemValue(SYSTEM_FIR_DATA, i, i + 1);
    QVERIFY(ins0->loadTableFile(writeFile(QStringLiteral("table.txt"), firFile({"A"}))));
    // Confirms the question about cancelling and acknowledges anything else with Ok.
    presenter_->answer = [](const ScriptedPresenter::Content &box, QObject *, const char *) {
        return box.text == QLatin1String("Cancel ?") ? QMessageBox::Yes : QMessageBox::Ok;
    };
    int words = 0;
    connect(p.container.get(), &kub::ted::data::PsDataContainer::sent, this, [&](PS::Category, uint psId) {
        // Acts once, at the 20th address, well inside the 512 words.
        if (psId != SYSTEM_FIR_ADRS || ++words != 20)
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<ProgressBarForm *>(w)) {
                QVERIFY(progress->isVisible());
                QVERIFY(progress->isModal());
                // The click is queued rather than made here, inside the signal of a write that is
                // still going on. It runs when the verification next lets events through.
                QTimer::singleShot(0, progress->findChild<QPushButton *>(QStringLiteral("cancel")),
                                   &QPushButton::click);
            }
    });
    click(ins0, "verifyButton");
    QCOMPARE(presenter_->texts(), QStringList{"Cancel ?"});
    // At most one more word may start after the click. Neither "OK" nor "NG" is shown, as the list
    // of texts above proves.
    QVERIFY(words >= 20 && words <= 21);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ProgressBarForm *>(w));
}

TONALIS_TEST_MAIN(TestDspRam)
#include "tst_dspram.moc"
