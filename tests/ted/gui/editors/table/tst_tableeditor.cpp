// The table page on Table sets of several areas, against the simulated instrument: the MIDI
// controls of the two user tables, the pixel heights of the first and last values, the table
// written from the curve, loading, and the arrange file.

#include <tests/support/FileSizeLimit.h>
#include <tests/support/TestMain.h>
#include "ui_TableEditorWidget.h"

#include <ted/gui/editors/table/TableEditorWidget.h>
#include <ted/gui/editors/table/TableGraph.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/SimpleFader.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/ted/gui/editors/table/CurvePage.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::System::Id;

namespace {

// Set keys, stored() and the instrument reads all use this one parameter, so a value can be
// followed from the set to the instrument under one name.
constexpr uint kValue = kub::skpr::sysex::PsParam::Table::TABLE_DAMPER;

// A negative block gives the empty block number and so the key of a table element: key(-1, 5) is
// "|TABLE_DAMPER|5". A block of 0 or more gives a key of the drawing data. There, as the tests
// below use it, key(0, 3) is the number of the last node, key(0, 4) and key(0, 5) the first and
// last value, key(0, 6) the test volume, and key(i, 1) and key(i, 2) the x and y of node i.
QString key(int block, int index)
{
    return PsDataContainer::makeKey(PS::Table, kValue, block < 0 ? kub::skpr::sysex::BlockNumber{}
                                                                 : kub::skpr::sysex::BlockNumber{quint16(block)},
                                    index);
}

// The table of values 0..127 in its elements.
QMap<QString, QString> rising()
{
    // The set holds elements but no drawing data, so a page opened on it alone has no nodes to
    // draw a curve from.
    QMap<QString, QString> set;
    for (int i = 0; i < 128; ++i)
        set.insert(key(-1, i), QString::number(i));
    return set;
}

// Binds the filled page to the Table set and gives short access to the form. The area picks the
// table: 0 and 1 are presets here, 2 and 3 the user tables.
struct Page : FilledPage<TableEditorWidget> {
    Page(int area, const QMap<QString, QString> &values = {}) : FilledPage(PS::Table, area, values) {}
    Ui::TableEditorWidget *ui() const { return page->form(); }
    // Reads the container, not the controls, so a check shows what was stored. An absent key gives
    // an empty string, which a text comparison tells apart from "0".
    QString stored(int block, int index) const { return container->data().value(key(block, index)); }
};

} // namespace

// The instrument and the data folder last for the whole run, while the presenter is new for each
// test or data row. A test that points the settings at another folder has to put dataFolder_ back,
// or later tests would write elsewhere.
class TestTableEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void midiControlsByArea_data();
    void midiControlsByArea();
    void midiTestSwitch();
    void endValuesAsPixelHeights();
    void loadingNodes_data();
    void loadingNodes();
    void nodeXStaysOnTheGraph_data();
    void nodeXStaysOnTheGraph();
    void arrangeFile();
    void arrangeFileNameStaysInTheDataFolder();
    void arrangeFileFailureShowsCaution();
    void arrangeFileCutShortShowsCaution();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    std::shared_ptr<ScriptedPresenter> presenter_;
    QTemporaryDir dataFolder_;
};

void TestTableEditor::initTestCase()
{
    // The simulated instrument is made before the communicator is asked for its connection. If the
    // check below fails, Qt Test runs none of the test functions.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    kub::skpr::etc::Settings::instance()->mainDataDirectory = dataFolder_.path();
}

void TestTableEditor::init()
{
    // Runs before every data row as well, so boxes starts empty and the tests can compare its size
    // with a fixed number.
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    // The result is dropped on purpose: this empties the record of writes, so a test counts its
    // own and not those of the row before.
    takeParameterWrites(*instrument_);
}

void TestTableEditor::cleanup()
{
    // Cleanup runs after a failed test too, so the dialog does not keep a presenter whose test is
    // over.
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
}

void TestTableEditor::cleanupTestCase()
{
    // The communicator goes first, while the instrument it talks to still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestTableEditor::midiControlsByArea_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("volumeId"); // -1: nothing sent

    QTest::newRow("preset 0") << 0 << "" << -1;
    QTest::newRow("preset 1") << 1 << "" << -1;
    // The cast is needed because Qt Test wants the data to have exactly the column's type, here
    // int and not the enum.
    QTest::newRow("user 2") << 2 << "MIDI L velo/vol" << int(SYSTEM_MIDI_TEST_VOL_L_OFFSET);
    QTest::newRow("user 3") << 3 << "MIDI R velo/vol" << int(SYSTEM_MIDI_TEST_VOL_R_OFFSET);
}

// Loading sends the stored volume (128 without one); a change sends the new one. Only the user
// tables have a test volume.
void TestTableEditor::midiControlsByArea()
{
    QFETCH(int, area);
    QFETCH(QString, label);
    QFETCH(int, volumeId);
    Page p(area);
    auto *ui = p.ui();
    QCOMPARE(ui->midiarrangeLabel->text(), label);
    const bool midi = volumeId >= 0;
    QCOMPARE(ui->miditestenableCheckBox->isEnabled(), midi);
    QCOMPARE(ui->midiarrangeVolFader->isEnabled(), midi);
    QCOMPARE(ui->outarrangeButton->isEnabled(), midi);
    // The default volume is stored for the presets too, although their fader is off.
    QCOMPARE(p.stored(0, 6), QStringLiteral("128"));

    // Setting the value from code also works on a disabled fader, so the preset rows store 140 as
    // well. What sets them apart is that nothing is sent.
    ui->midiarrangeVolFader->setValue(140);
    QCOMPARE(p.stored(0, 6), QStringLiteral("140"));
    const QList<ParameterWrite> writes = curvepage::writesOf(*instrument_, PS::System);
    if (!midi) {
        QVERIFY(writes.isEmpty());
        return;
    }
    // Loading may send the volume more than once, so the checks below count from the end of the
    // list.
    QVERIFY(writes.size() >= 2);
    for (const ParameterWrite &write : writes) {
        QCOMPARE(write.psId, volumeId);
        QCOMPARE(write.blocks.value(0), 0);
    }
    // The change adds a single write, so the write before the last is still the 128 from loading.
    QCOMPARE(writes[writes.size() - 2].value, 128);
    QCOMPARE(writes.last().value, 140);
    QCOMPARE(instrument_->systemValue(volumeId), 140);
}

void TestTableEditor::midiTestSwitch()
{
    // A user table is needed: on a preset the check box is off and a click would do nothing.
    Page p(2);
    // Drops what loading sent, so the two writes counted below are the two clicks.
    curvepage::writesOf(*instrument_, PS::System);
    p.ui()->miditestenableCheckBox->click();
    QCOMPARE(instrument_->systemValue(SYSTEM_MIDI_TEST_CTRL_FLAG), 1);
    p.ui()->miditestenableCheckBox->click();
    const QList<ParameterWrite> writes = curvepage::writesOf(*instrument_, PS::System);
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].psId, int(SYSTEM_MIDI_TEST_CTRL_FLAG));
    QCOMPARE(writes[0].value, 1);
    QCOMPARE(writes[1].value, 0);
}

// With the form's field texts first 128 lies at the top and last 0 four pixels above the bottom;
// the first element keeps the typed 128 although the curve's values stop at 127.
void TestTableEditor::endValuesAsPixelHeights()
{
    Page p(0);
    auto *ui = p.ui();
    ui->firstValueEdit->setText(QStringLiteral("128"));
    ui->lastValueEdit->setText(QStringLiteral("0"));
    QCOMPARE(TableEditorWidget::firstValueY(), 0);
    QCOMPARE(TableEditorWidget::lastValueY(), 508);
    curvepage::writesOf(*instrument_, PS::Table);

    ui->straightButton->click();
    TableGraph *graph = p.page->graph();
    // The middle node lies halfway between the ends: x is 512 / 2 = 256 and y is (0 + 508) / 2 =
    // 254.
    QCOMPARE(graph->nodes(), (QList<QPoint>{{0, 0}, {256, 254}, {512, 508}}));
    QCOMPARE(graph->curve().size(), 128);
    QCOMPARE(p.stored(-1, 0), QStringLiteral("128"));
    QCOMPARE(p.stored(-1, 127), QStringLiteral("0"));
    for (int i = 1; i < 127; ++i) {
        const int value = p.stored(-1, i).toInt();
        // The line falls by about one per element, with one step allowed for rounding: element 64
        // may hold 62, 63 or 64.
        QVERIFY2(value >= 0 && value <= 127 && qAbs(value - (127 - i)) <= 1, qPrintable(QString::number(i)));
    }
    // Three nodes are stored as 2, the number of the last one.
    QCOMPARE(p.stored(0, 3), QStringLiteral("2"));
    QCOMPARE(p.stored(0, 4), QStringLiteral("128"));
    QCOMPARE(p.stored(0, 5), QStringLiteral("0"));
    QCOMPARE(p.stored(2, 2), QStringLiteral("508"));

    // Element 0 first, then every element once, then the last element again; drawing data unsent.
    const QList<ParameterWrite> writes = curvepage::writesOf(*instrument_, PS::Table);
    QCOMPARE(writes.size(), 1 + 128 + 1);
    QCOMPARE(writes[0].index, 0);
    QCOMPARE(writes[0].value, 128);
    QCOMPARE(writes[129].index, 127);
    // Whatever the order of the writes, the instrument must end with the same table as the
    // container, element 0 with its 128 included.
    for (int i = 0; i < 128; ++i)
        QCOMPARE(instrument_->value(PS::Table, PS::Work, 0, kValue, {}, i), p.stored(-1, i).toInt());
}

void TestTableEditor::loadingNodes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("nodeCount");
    QTest::addColumn<int>("tableWrites");

    // nodeCount is not the length of the node list: it is 2 here with no nodes at all, 2 again for
    // three nodes and 11 for twelve.
    QTest::newRow("none") << 0 << 2 << 0;
    QTest::newRow("one node: no samples, only the first element") << 1 << 0 << 1;
    QTest::newRow("three nodes") << 3 << 2 << 1 + 128 + 1;
    QTest::newRow("fourteen: cut at degree 11") << 14 << 11 << 1 + 128 + 1;
}

// Loaded nodes give the node count and a curve that writes the table again.
void TestTableEditor::loadingNodes()
{
    QFETCH(int, stored);
    QFETCH(int, nodeCount);
    QFETCH(int, tableWrites);
    QMap<QString, QString> set = rising();
    // Without stored nodes the drawing data is left out altogether, rather than stored with a
    // count of 0.
    if (stored > 0) {
        set.insert(key(0, 3), QString::number(stored - 1));
        // The last node a curve can use lies at the right edge.
        const int last = qBound(1, stored - 1, 11);
        for (int i = 0; i < stored; ++i) {
            // For three nodes x is 0, 256 and 512. For fourteen, node 11 reaches 512, and nodes 12
            // and 13, which would come to 558 and 605, are held there.
            const int x = qMin(i * 512 / last, 512);
            set.insert(key(i, 1), QString::number(x));
            // y counts down from the top, so 512 - x draws a rising line, in keeping with the
            // rising values of the set.
            set.insert(key(i, 2), QString::number(512 - x));
        }
    }
    Page p(0, set);
    TableGraph *graph = p.page->graph();
    QCOMPARE(graph->nodes().size(), qMin(stored, 12));
    QCOMPARE(graph->nodeCount(), nodeCount);
    QCOMPARE(curvepage::writesOf(*instrument_, PS::Table).size(), tableWrites);
    // The set has no key(0, 4) or key(0, 5), so the fields show the first and last elements of the
    // table.
    QCOMPARE(p.ui()->firstValueEdit->text(), QStringLiteral("0"));
    QCOMPARE(p.ui()->lastValueEdit->text(), QStringLiteral("127"));
    graph->setNodeCount(2);
}

// A node typed or loaded beyond the graph's right edge sits on the edge: the curve ends at element
// 127, which is written, and nothing beyond the table's 128 elements is stored or sent.
void TestTableEditor::nodeXStaysOnTheGraph_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("nodeX");
    // Both edges belong to the graph: 0 and 512 are kept as typed, -1 moves to 0 and 2000 to 512.
    QTest::newRow("typed -1") << -1 << false << 0;
    QTest::newRow("typed 0") << 0 << false << 0;
    QTest::newRow("typed 511") << 511 << false << 511;
    QTest::newRow("typed 512") << 512 << false << 512;
    QTest::newRow("typed 2000") << 2000 << false << 512;
    QTest::newRow("loaded 2000") << 2000 << true << 512;
}

void TestTableEditor::nodeXStaysOnTheGraph()
{
    QFETCH(int, x);
    QFETCH(bool, loaded);
    QFETCH(int, nodeX);
    constexpr int kMidiLeftArea = 2;
    QMap<QString, QString> set = rising();
    if (loaded) {
        // Just the middle node is out of range; the ends span the full width, so a curve over them
        // reaches element 127.
        const QList<QPoint> nodes{{0, 512}, {x, 256}, {512, 0}};
        set.insert(key(0, 3), QString::number(nodes.size() - 1));
        for (int i = 0; i < nodes.size(); ++i) {
            set.insert(key(i, 1), QString::number(nodes[i].x()));
            set.insert(key(i, 2), QString::number(nodes[i].y()));
        }
    }
    Page p(kMidiLeftArea, set);
    auto *ui = p.ui();
    if (!loaded) {
        // Makes the three nodes whose middle one is then moved. The writes of this step are
        // dropped, so those checked below come from setting the node.
        ui->straightButton->click();
        curvepage::writesOf(*instrument_, PS::Table);
        ui->nodePointEditWidget->setCurrentIndex(0); // node 1
        ui->nodePointXValueEdit->setText(QString::number(x));
        ui->nodePointYValueEdit->setText(QStringLiteral("256"));
        ui->setnodeButton->click();
    }
    QCOMPARE(p.page->graph()->nodes().value(1).x(), nodeX);
    const QList<ParameterWrite> writes = curvepage::writesOf(*instrument_, PS::Table);
    // An empty list would pass the loop below unchecked and leave no last write to look at.
    QVERIFY(!writes.isEmpty());
    for (const ParameterWrite &write : writes) {
        QVERIFY2(write.index < 128, qPrintable(QString::number(write.index)));
        QCOMPARE(write.number, kMidiLeftArea);
    }
    // Table elements are keyed "|TABLE_DAMPER|<element>"; the drawing data carries a block too.
    for (const QString &k : p.container->data().keys()) {
        // An element key has an empty block part and two bars, so section 2 is the element number:
        // "|TABLE_DAMPER|127" gives 127. Drawing data keys start with their block and are passed
        // over.
        const bool element = k.startsWith(QStringLiteral("|TABLE_DAMPER|")) && k.count(u'|') == 2;
        QVERIFY2(!element || k.section(u'|', 2).toInt() < 128, qPrintable(k));
    }
    QCOMPARE(writes.last().index, 127);
    QCOMPARE(instrument_->value(PS::Table, PS::Work, kMidiLeftArea, kValue, {}, 127), p.stored(-1, 127).toInt());
}

void TestTableEditor::arrangeFile()
{
    Page p(2, rising());
    // The container's name becomes the file name, here T2.dat.
    p.container->name = QStringLiteral("T2");
    p.ui()->outarrangeButton->click();
    QFile written(QDir(dataFolder_.path()).filePath(QStringLiteral("T2.dat")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(TONALIS_TEST_SOURCE_DIR "/golden/T2.dat"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // Both files are opened without text translation, so line ends have to match as well.
    QCOMPARE(written.readAll(), golden.readAll());
    QVERIFY(presenter_->boxes.isEmpty());

    // Not a user table: nothing is written.
    Page other(1, rising());
    other.container->name = QStringLiteral("T1");
    other.page->setEnabled(true);
    // The button is off for a preset, so a click would not get through. Calling the slot by name
    // tests the area check inside it.
    QMetaObject::invokeMethod(other.page.get(), "on_outarrangeButton_clicked");
    QVERIFY(!QFile::exists(QDir(dataFolder_.path()).filePath(QStringLiteral("T1.dat"))));
}

void TestTableEditor::arrangeFileNameStaysInTheDataFolder()
{
    Page p(3, rising());
    // The name has a step to the parent folder, a colon and a slash, each of which could change
    // where a plain join of folder and name leads.
    p.container->name = QStringLiteral("../up:and/over");
    const QString path = p.page->arrangeFilePath();
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(dataFolder_.path()).absolutePath());
    p.ui()->outarrangeButton->click();
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile(path).size() > 0);
}

void TestTableEditor::arrangeFileFailureShowsCaution()
{
    QTemporaryDir folder;
    const QString blocker = QDir(folder.path()).filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    kub::skpr::etc::Settings::instance()->mainDataDirectory = blocker; // a file where the folder should be
    Page p(2, rising());
    p.container->name = QStringLiteral("T2");
    p.ui()->outarrangeButton->click();
    // Put back before the checks, because a failing QCOMPARE returns at once and later tests would
    // be left with the wrong folder.
    kub::skpr::etc::Settings::instance()->mainDataDirectory = dataFolder_.path();
    QCOMPARE(presenter_->boxes.size(), 1);
    QCOMPARE(presenter_->boxes[0].title, QStringLiteral("Caution"));
    QVERIFY(presenter_->boxes[0].text.contains(QStringLiteral("T2.dat")));
}

// An arrange file cut short part-way (it is always below Qt's write buffer): a caution, the old
// file as it was.
void TestTableEditor::arrangeFileCutShortShowsCaution()
{
    Page p(2, rising());
    p.container->name = QStringLiteral("T2");
    // The callback saves to the path it is given and reports whether just one caution came up. The
    // page builds its own path from folder and name, so the file name passed below has to match
    // the container's "T2".
    checkCutShortWrite(
        [&](const QString &path) {
            // The presenter is shared by all calls within the test, so each call starts its count
            // from none.
            presenter_->boxes.clear();
            kub::skpr::etc::Settings::instance()->mainDataDirectory = QFileInfo(path).absolutePath();
            p.ui()->outarrangeButton->click();
            kub::skpr::etc::Settings::instance()->mainDataDirectory = dataFolder_.path();
            return presenter_->boxes.size() == 1 && presenter_->boxes[0].title == QLatin1String("Caution");
        },
        QStringLiteral("T2.dat"), false);
}

TONALIS_TEST_MAIN(TestTableEditor)
#include "tst_tableeditor.moc"
