// The stretch-tune pages (StretchTune, category 19, and ToneStretchTune, category 22) on
// containers filled from the simulated instrument's Work area: the key names, the three forms,
// the fader on the selected key, layer and split, "1 and 2" with its undo, the range modes, the
// edit-mode switch, the curve copies, the key strip and what the graph paints.

#include <ted/gui/editors/envelope/AbstractStretchTuneEditorWidget.h>
#include <ted/gui/editors/envelope/KeyNameList.h>
#include <ted/gui/editors/envelope/StretchTuneEditorWidget.h>
#include <ted/gui/editors/envelope/StretchTuneGraphWidget.h>
#include <ted/gui/editors/envelope/StretchTuneKeyUnitWidget.h>
#include <ted/gui/editors/envelope/StretchTuneKeyWidget.h>
#include <ted/gui/editors/envelope/StretchTuneLayerSplitWidget.h>
#include <ted/gui/editors/envelope/ToneStretchTuneEditorWidget.h>

#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <thread>
#include <vector>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using kub::skpr::sysex::BlockNumber;

namespace {

using enum kub::skpr::sysex::PsParam::StretchTune::Id;
using enum kub::skpr::sysex::PsParam::ToneStretchTune::Id;
using enum kub::skpr::sysex::PsParam::System::Id;

// The same area number goes into the simulator writes, the container's location and the values
// read back. All three have to agree, or a test would look at an area nothing was written to.
constexpr int kArea = 0;
// Held as int because QCOMPARE wants both sides of one type, and psId in a recorded write is
// compared as an int.
constexpr int kKeyTune = STRETCHTUNE_LAYER_SPLIT_KEYTUNE;
constexpr int kStretchTuningMode = SYSTEM_STRETCH_TUNING_MODE;

// The instrument's curves: StretchTune layer 0 / split 0, layer 1 / split 0 and layer 1 / split 2
// (the copy source); ToneStretchTune. Key 50 is never written.
constexpr int kUnwrittenKey = 50;
// One curve rises and the other falls, so reading the wrong layer gives a wrong number: key 3 is
// 403 in layer 0, 697 in layer 1 and 115 in the copy source. Layer 0 and the source meet at key 75
// (both 475), so a check that must tell them apart needs another key.
int layer0Tune(int key) { return 400 + key; }
int layer1Tune(int key) { return 700 - key; }
int sourceTune(int key) { return 100 + 5 * key; }
int toneTune(int key) { return 300 + 2 * key; }

// A page set up on a container as an editor form does it, then filled with the values read.
template <typename Editor>
struct Page {
    // The page is handed a raw pointer to the container. Members are destroyed in reverse order,
    // so with the container declared first it outlives the page; swapping the two would leave the
    // page with a dangling pointer.
    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<Editor> page = std::make_unique<Editor>();

    // The page already exists when this body runs, through its member initializer, and its
    // category decides which container is made. Lists and editor are set up before the values
    // arrive, and the closing reload hands the page the filled container.
    explicit Page(const QMap<QString, QString> &values)
    {
        container = std::make_unique<PsDataContainer>(page->category());
        container->setLocation(PS::Work, kArea);
        page->setPsDataContainer(container.get());
        page->reloadListsRecursively();
        page->setupEditor();
        container->setLoading(true);
        container->endBusy();
        container->setAllData(values);
        container->setLoading(false);
        page->setPsDataContainerAndReload(container.get());
    }
    // Finds a descendant at any depth by object name and type. It returns null when the name is
    // missing or the type does not match, so a renamed widget makes the callers that dereference
    // the result crash rather than fail a comparison.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        // The template keyword is needed because the type of page depends on Editor; without it
        // the compiler would parse the angle bracket as a less-than sign.
        return page->template findChild<T *>(QLatin1String(name));
    }
    SimpleFader *fader() const { return child<SimpleFader>("Tuning"); }
    QComboBox *keyNumber() const { return child<QComboBox>("keyNumber"); }
    StretchTuneKeyUnitWidget *keyUnit() const { return page->keyUnit(); }
    // What the graph paints.
    QImage graph() const
    {
        // The image takes the widget's own size, so a column or row of the image is the same
        // number as an x or y in the widget. The pixel checks rely on that.
        StretchTuneGraphWidget *graph = keyUnit()->graphWidget();
        QImage image(graph->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // DrawChildren alone leaves out the window background, so whatever the graph does not
        // paint stays the white filled in above. isGrayish counts on this when it rejects white.
        graph->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

// The layer and split the fader is aimed at, as text: layer index 1 with split index 2 gives
// "1:2".
QString faderBlock(SimpleFader *fader)
{
    return PsDataContainer::blockString(fader->psBlock());
}

// The columns, left to right, of the pixels of colour in rows from..to.
QList<int> columnsOf(const QImage &image, const QColor &colour, int from, int to)
{
    // The break after the first hit lists a column once at most, and the outer loop keeps the list
    // ascending, so first() and last() are the edges of the coloured area. Both row bounds are
    // included. The match is exact: a blended edge pixel does not count.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = from; y <= to; ++y) {
            if (image.pixelColor(x, y) == colour) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

bool isGrayish(const QColor &c)
{
    // Gray means that neighbouring channels differ by less than 8, which lets slightly tinted or
    // blended line pixels pass. White is ruled out as background, black counts as gray, and pure
    // green or red fail by a difference of 255.
    return c != QColor(Qt::white) && qAbs(c.red() - c.green()) < 8 && qAbs(c.green() - c.blue()) < 8;
}

} // namespace

// One simulated instrument serves the whole run, while the tests that need a page build a fresh
// one from stretch_ or tone_. A container therefore starts with the values received at the
// beginning, but the instrument keeps what earlier tests wrote. Compare instrument values only
// where the same test has written them. Qt Test runs the slots in the order they are declared.
class TestStretchTune : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before every test function and again before every data row.
    void init();
    void cleanupTestCase();

    // First, while nothing has built the list yet.
    void keyNamesBuiltOnceFromManyThreads();
    void keyNames_data();
    void keyNames();

    void pageForm_data();
    void pageForm();
    void layerSplitForm_data();
    void layerSplitForm();
    void keyUnitForm();
    void pageKeepsItsSize();

    void afterSetUp();
    void keySelection_data();
    void keySelection();
    void layerAndSplitSelection();
    void retargetingWritesNothing();
    void faderWrites_data();
    void faderWrites();
    void bothLayersUndoneAsOne_data();
    void bothLayersUndoneAsOne();
    void undoAfterAnotherKey();
    void toneFaderWrites();
    void keyTuneValues();
    void unwrittenKeyReads512();
    void rangeModes_data();
    void rangeModes();
    void editMode();

    void bothLayersHidesTheOneLayerControls();
    void copyToAll();
    void copyToAllUndoneAsOne();
    void copyOneToOne_data();
    void copyOneToOne();

    void valueHeights_data();
    void valueHeights();
    void keyPositions_data();
    void keyPositions();
    void gridLines();
    void otherLayerCurve_data();
    void otherLayerCurve();
    void keyStripClick();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Filled once in initTestCase and only read afterwards. Tests compare a container's data with
    // this map to show that nothing was changed, so it must not be modified.
    QMap<QString, QString> stretch_; // the Work areas' values as a container received them
    QMap<QString, QString> tone_;
};

void TestStretchTune::initTestCase()
{
    // The simulated instrument is created before the communicator is asked for its connection;
    // cleanupTestCase takes the two down in the opposite order.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();

    auto &sim = *instrument_;
    for (int key = 0; key < 88; ++key) {
        // Leaves a gap in all four curves at key 50, which unwrittenKeyReads512 and
        // retargetingWritesNothing need.
        if (key == kUnwrittenKey)
            continue;
        // The braces hold the block, layer then split, both counted from 0, and the key is the
        // index inside that block. The tone curve has no layers or splits, so its block is empty.
        sim.setValue(PS::StretchTune, PS::Work, kArea, kKeyTune, {0, 0}, key, layer0Tune(key));
        sim.setValue(PS::StretchTune, PS::Work, kArea, kKeyTune, {1, 0}, key, layer1Tune(key));
        sim.setValue(PS::StretchTune, PS::Work, kArea, kKeyTune, {1, 2}, key, sourceTune(key));
        sim.setValue(PS::ToneStretchTune, PS::Work, kArea, TONESTRETCHTUNE_KEYTUNE, {}, key, toneTune(key));
    }
    // Reads each category back through a container instead of building the maps by hand, so the
    // pages are later fed exactly the keys and texts that a receive produces. A result of 0 is the
    // success the check asks for.
    for (auto [category, values] : {std::pair{PS::StretchTune, &stretch_}, std::pair{PS::ToneStretchTune, &tone_}}) {
        PsDataContainer received(category);
        received.setLocation(PS::Work, kArea);
        received.endBusy();
        QCOMPARE_EQ(int(kub::ted::data::PsReceiveAllParameters(&received, PS::Work, kArea)), 0);
        *values = received.data();
    }
    // The map key is block, parameter name and key index, separated by bars. Layer index 1, split
    // 0, key 3 holds 700 - 3 = 697. The tone entry starts with the bar because its block is empty,
    // and key 87 holds 300 + 2 * 87 = 474.
    QCOMPARE(stretch_.value(QStringLiteral("1:0|STRETCHTUNE_LAYER_SPLIT_KEYTUNE|3")), QStringLiteral("697"));
    QCOMPARE(tone_.value(QStringLiteral("|TONESTRETCHTUNE_KEYTUNE|87")), QStringLiteral("474"));
}

void TestStretchTune::init()
{
    // Taking the writes also clears them, so each test counts only the messages it caused itself.
    takeParameterWrites(*instrument_);
}

void TestStretchTune::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Key names ----------------------------------------------------------------------------------

void TestStretchTune::keyNamesBuiltOnceFromManyThreads()
{
    // The vector gets its full size before the first thread starts, because the threads keep
    // references to its elements and growth would move them. Each thread assigns only its own
    // element, so the lists themselves need no lock.
    std::vector<QStringList> lists(8);
    std::vector<std::thread> threads;
    for (auto &list : lists)
        threads.emplace_back([&list] { list = KeyNameList(); });
    // All threads are joined before the main thread reads the lists. The comparisons also stay in
    // the main thread, where a failing QCOMPARE can leave the test function.
    for (auto &t : threads)
        t.join();
    // A list seen half built or filled twice would differ in length from 88 or from the first
    // list. The call after the loop checks that later callers get the full list as well.
    for (const auto &list : lists) {
        QCOMPARE(list.size(), 88);
        QCOMPARE(list, lists.front());
    }
    QCOMPARE(KeyNameList().size(), 88);
}

void TestStretchTune::keyNames_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");

    // The note name is padded to two characters, then come a space and the octave, which gives "A
    // 0" with two spaces but "Bb 0" with one.
    QTest::newRow("A0") << 0 << "A  0";
    QTest::newRow("Bb0") << 1 << "Bb 0";
    QTest::newRow("B0") << 2 << "B  0";
    // The octave changes at C, not at A. The rows fit (key + 9) / 12 in whole numbers: key 2 gives
    // 0, key 3 gives 1, key 85 gives 7 and key 87 gives 8.
    QTest::newRow("C1") << 3 << "C  1";
    QTest::newRow("C#1") << 4 << "C# 1";
    QTest::newRow("Eb1") << 6 << "Eb 1";
    QTest::newRow("F#1") << 9 << "F# 1";
    QTest::newRow("Ab1") << 11 << "Ab 1";
    QTest::newRow("Bb7") << 85 << "Bb 7";
    QTest::newRow("B7") << 86 << "B  7";
    QTest::newRow("C8") << 87 << "C  8";
}

void TestStretchTune::keyNames()
{
    QFETCH(int, key);
    QFETCH(QString, name);
    // value() returns an empty string for an index outside the list, so a list that is too short
    // fails the comparison instead of asserting.
    QCOMPARE(KeyNameList().value(key), name);
}

// Forms --------------------------------------------------------------------------------------

void TestStretchTune::pageForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("text");

    QTest::newRow("parameter") << "parameter" << "QWidget" << "AbstractStretchTuneEditorWidget" << "";
    QTest::newRow("widget_2") << "widget_2" << "QWidget" << "parameter" << "";
    QTest::newRow("key label") << "label" << "QLabel" << "widget_2" << "Key Number";
    QTest::newRow("keyNumber") << "keyNumber" << "QComboBox" << "widget_2" << "";
    QTest::newRow("tuning label") << "label_3" << "QLabel" << "widget_2" << "Tuning";
    // The class name carries its namespace because it is compared with the name in the meta
    // object, which is fully qualified.
    QTest::newRow("Tuning") << "Tuning" << "kub::ted::gui::SimpleFader" << "widget_2" << "";
    QTest::newRow("layoutLayerSplit") << "layoutLayerSplit" << "QWidget" << "parameter" << "";
    QTest::newRow("widget") << "widget" << "QWidget" << "parameter" << "";
    QTest::newRow("enableEditMode") << "enableEditMode" << "QCheckBox" << "widget" << "EditMode";
    QTest::newRow("frame") << "frame" << "QFrame" << "widget" << "";
    QTest::newRow("range label") << "label_2" << "QLabel" << "frame" << "Range Mode";
    QTest::newRow("rangeMode") << "rangeMode" << "QComboBox" << "frame" << "";
    QTest::newRow("keyUnitWidget") << "keyUnitWidget" << "QWidget" << "AbstractStretchTuneEditorWidget" << "";
}

void TestStretchTune::pageForm()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QString, text);
    // Neither container nor setupEditor is involved here: the form is checked as the constructor
    // leaves it. The tone page stands in for both, since the names belong to the common form.
    ToneStretchTuneEditorWidget page;
    QCOMPARE(page.objectName(), QStringLiteral("AbstractStretchTuneEditorWidget"));
    QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
    auto *w = page.findChild<QWidget *>(name);
    QVERIFY(w);
    // The meta object gives the exact class, so a subclass with its own Q_OBJECT put in place of a
    // plain widget would fail here, though findChild<QWidget *> accepts it.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    // Text is compared for labels and check boxes only. Rows for other classes carry an empty text
    // that nothing looks at.
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    if (auto *box = qobject_cast<QCheckBox *>(w))
        QCOMPARE(box->text(), text);

    // The row order of the parameter row and the grid cells of the key and the fader.
    auto *row = qobject_cast<QHBoxLayout *>(page.findChild<QWidget *>("parameter")->layout());
    QVERIFY(row);
    QCOMPARE(row->count(), 4);
    QCOMPARE(row->itemAt(0)->widget()->objectName(), QStringLiteral("widget_2"));
    // spacerItem() is null for an item that holds a widget, so this proves that the second item is
    // the gap between the key controls and the layer controls.
    QVERIFY(row->itemAt(1)->spacerItem());
    QCOMPARE(row->itemAt(2)->widget()->objectName(), QStringLiteral("layoutLayerSplit"));
    QCOMPARE(row->itemAt(3)->widget()->objectName(), QStringLiteral("widget"));
    auto *grid = qobject_cast<QGridLayout *>(page.findChild<QWidget *>("widget_2")->layout());
    QVERIFY(grid);
    // Cells are given as row, then column. The key selector and the fader share column 2, and the
    // fader's label sits in column 0 of the fader's row.
    QCOMPARE(grid->itemAtPosition(2, 2)->widget()->objectName(), QStringLiteral("keyNumber"));
    QCOMPARE(grid->itemAtPosition(3, 2)->widget()->objectName(), QStringLiteral("Tuning"));
    QCOMPARE(grid->itemAtPosition(3, 0)->widget()->objectName(), QStringLiteral("label_3"));
}

void TestStretchTune::layerSplitForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row"); // in the copy grid; -1 elsewhere
    QTest::addColumn<int>("column");

    QTest::newRow("groupBox") << "groupBox" << "selectLayerSplit" << "Layer" << -1 << -1;
    QTest::newRow("layer1") << "layer1" << "groupBox" << "1" << -1 << -1;
    QTest::newRow("layer2") << "layer2" << "groupBox" << "2" << -1 << -1;
    QTest::newRow("layer1and2") << "layer1and2" << "groupBox" << "1 and 2" << -1 << -1;
    QTest::newRow("groupBox_2") << "groupBox_2" << "selectLayerSplit" << "Velocity Split" << -1 << -1;
    QTest::newRow("split4") << "split4" << "groupBox_2" << "4" << -1 << -1;
    QTest::newRow("label_4") << "label_4" << "widget_4" << "Layer" << -1 << -1;
    QTest::newRow("label_5") << "label_5" << "widget_4" << "VelSplit" << -1 << -1;
    // The Japanese captions are compared literally, so this source has to be read as UTF-8 by the
    // compiler.
    QTest::newRow("to all") << "label_6" << "widget_4" << "を全てへ" << -1 << -1;
    QTest::newRow("copybutton1") << "copybutton1" << "widget_4" << "Copy" << -1 << -1;
    QTest::newRow("label_13") << "label_13" << "copy_to_one_widget" << "Layer" << 1 << 0;
    QTest::newRow("copyLayer2") << "copyLayer2" << "copy_to_one_widget" << "" << 1 << 1;
    QTest::newRow("label_10") << "label_10" << "copy_to_one_widget" << "VelSplit" << 1 << 2;
    QTest::newRow("copySplit2") << "copySplit2" << "copy_to_one_widget" << "" << 1 << 3;
    QTest::newRow("from") << "label_9" << "copy_to_one_widget" << "から" << 1 << 5;
    QTest::newRow("label_7") << "label_7" << "copy_to_one_widget" << "Layer" << 2 << 0;
    QTest::newRow("copyLayer3") << "copyLayer3" << "copy_to_one_widget" << "" << 2 << 1;
    QTest::newRow("label_8") << "label_8" << "copy_to_one_widget" << "VelSplit" << 2 << 2;
    QTest::newRow("copySplit3") << "copySplit3" << "copy_to_one_widget" << "" << 2 << 3;
    QTest::newRow("to") << "label_12" << "copy_to_one_widget" << "へ" << 2 << 5;
    QTest::newRow("copybutton2") << "copybutton2" << "copy_to_one_widget" << "Copy" << 2 << 7;
}

void TestStretchTune::layerSplitForm()
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, column);
    // The layer/split unit is reached through a StretchTune page that has been fully set up;
    // keyUnitForm checks that the tone page leaves the same place empty.
    Page<StretchTuneEditorWidget> p(stretch_);
    StretchTuneLayerSplitWidget *unit = p.page->layerSplitUnit();
    QCOMPARE(unit->objectName(), QStringLiteral("StretchTuneLayerSplitWidget"));
    QCOMPARE(unit->parentWidget()->objectName(), QStringLiteral("layoutLayerSplit"));
    auto *w = unit->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    // QAbstractButton covers radio buttons, check boxes and push buttons in one test. A group box
    // is not a button, so its title is compared separately, and combo boxes match none of the
    // three.
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), text);
    if (auto *box = qobject_cast<QGroupBox *>(w))
        QCOMPARE(box->title(), text);
    // A row of -1 marks a widget outside the copy grid, for which no cell is checked.
    if (row >= 0) {
        auto *grid = qobject_cast<QGridLayout *>(unit->findChild<QWidget *>("copy_to_one_widget")->layout());
        QCOMPARE(grid->itemAtPosition(row, column)->widget(), w);
    }

    // The groups number their buttons from 0; the copy selectors list the layers and splits.
    auto *layers = unit->findChild<QButtonGroup *>("GroupLayer");
    auto *splits = unit->findChild<QButtonGroup *>("GroupSplit");
    // The ids are what the page uses as layer and split indexes, so the button captioned "2" must
    // have id 1 and split 4 must have id 3.
    QCOMPARE(layers->id(unit->findChild<QAbstractButton *>("layer2")), 1);
    QCOMPARE(splits->id(unit->findChild<QAbstractButton *>("split1")), 0);
    QCOMPARE(splits->id(unit->findChild<QAbstractButton *>("split4")), 3);
    QCOMPARE(splits->buttons().size(), 4);
    for (const char *box : {"copyLayer1", "copyLayer2", "copyLayer3"}) {
        auto *combo = unit->findChild<QComboBox *>(box);
        QCOMPARE(combo->count(), 2);
        // Index and caption are one apart, as with the buttons: item 1 reads "2". Tests that
        // select a source by index therefore use 1 and 2 for layer 2, split 3.
        QCOMPARE(combo->itemText(1), QStringLiteral("2"));
    }
    for (const char *box : {"copySplit1", "copySplit2", "copySplit3"}) {
        auto *combo = unit->findChild<QComboBox *>(box);
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(3), QStringLiteral("4"));
        QCOMPARE(combo->currentIndex(), 0);
    }
}

void TestStretchTune::keyUnitForm()
{
    {
        ToneStretchTuneEditorWidget page;
        // The unit is a stack object with the page as its parent. It is declared after the page
        // and so is destroyed first, removing itself from the parent; the other way round the page
        // would delete an object it does not own.
        const StretchTuneKeyUnitWidget unit(&page);
        QCOMPARE(unit.objectName(), QStringLiteral("StretchTuneKeyUnitWidget"));
        QCOMPARE(unit.minimumHeight(), 420);
        QCOMPARE(unit.findChild<QWidget *>("graphWidget")->minimumHeight(), 140);
    }
    Page<ToneStretchTuneEditorWidget> p(tone_);
    StretchTuneKeyUnitWidget *unit = p.keyUnit();
    QCOMPARE(unit->parentWidget()->objectName(), QStringLiteral("keyUnitWidget"));
    QCOMPARE(unit->graphWidget()->parentWidget(), unit->findChild<QWidget *>("graphWidget"));
    QCOMPARE(unit->keyWidget()->parentWidget(), unit->findChild<QWidget *>("keyWidget"));
    // Strip and graph have the same width, so one x position per key serves both. The 832 pixels
    // are the 52 white keys of an 88-key piano at 16 pixels each.
    QCOMPARE(unit->keyWidget()->minimumSize(), QSize(832, 60));
    QCOMPARE(unit->graphWidget()->minimumSize(), QSize(832, 120));
    QCOMPARE(unit->graphWidget()->graphWidth, 832);
    QCOMPARE(unit->graphWidget()->graphHeight, 120);
    // The tone curve has neither layers nor splits, so the place for those controls stays without
    // children.
    QVERIFY(p.child("layoutLayerSplit")->findChildren<QWidget *>().isEmpty());
}

void TestStretchTune::pageKeepsItsSize()
{
    QWidget host; // before the page, which leaves it first
    Page<StretchTuneEditorWidget> p(stretch_);
    QCOMPARE(p.page->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(p.page->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(p.page->minimumSize(), QSize(918, 430));
    auto *layout = new QHBoxLayout(&host);
    layout->addWidget(p.page.get());
    // The host is made much larger than the page, so a page that stretched with its layout would
    // show up in the size checks below.
    host.resize(1600, 1000);
    host.show();
    // Sizes are read only after the window is exposed, when the layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(p.page->size(), p.page->sizeHint());
    // The lower bound is the minimum width. The upper bound leaves room for differing fonts and
    // styles but is far below the 1600 pixels a stretched page would take.
    QVERIFY(p.page->width() >= 918 && p.page->width() < 1100);
    QVERIFY(p.page->height() >= 430);
    QVERIFY(p.child("keyUnitWidget")->width() >= 900);
    QVERIFY(p.child("keyUnitWidget")->height() >= 300);
    // Nothing lies outside the page; the curve stands above the keys it belongs to.
    StretchTuneKeyUnitWidget *unit = p.keyUnit();
    const QList<QWidget *> shown{unit->keyWidget(), unit->graphWidget(), p.child("enableEditMode"),
                                 p.child("rangeMode"), p.child("copybutton1"), p.child("copybutton2"), p.fader()};
    for (QWidget *w : shown) {
        // Each rectangle is mapped to page coordinates first, because the widgets sit at different
        // depths and their own positions are relative to different parents.
        const QRect r(w->mapTo(p.page.get(), QPoint()), w->size());
        QVERIFY2(p.page->rect().contains(r), qPrintable(w->objectName()));
    }
    QCOMPARE(unit->graphWidget()->mapTo(p.page.get(), QPoint()).x(), unit->keyWidget()->mapTo(p.page.get(), QPoint()).x());
}

// The page ------------------------------------------------------------------------------------

void TestStretchTune::afterSetUp()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    QCOMPARE(p.keyNumber()->count(), 88);
    QCOMPARE(p.keyNumber()->currentIndex(), 0);
    QCOMPARE(p.page->stretchTuneKeyNum, 0);
    QCOMPARE(p.child<QComboBox>("rangeMode")->count(), 3);
    QCOMPARE(p.child<QComboBox>("rangeMode")->itemText(1), QStringLiteral("50% mode"));
    QCOMPARE(p.page->rangeSpan, 1024);
    QVERIFY(!p.child<QCheckBox>("enableEditMode")->isChecked());
    QCOMPARE(p.page->stretchTuneLayerNum, 0);
    QCOMPARE(p.page->stretchTuneSplitNum, 0);
    QVERIFY(!p.page->layer1and2);
    QVERIFY(p.child<QRadioButton>("layer1")->isChecked());
    QVERIFY(p.child<QRadioButton>("split1")->isChecked());
    // The fader works in quint64, and QCOMPARE needs the same type on both sides, hence the casts
    // here and in the other fader checks.
    QCOMPARE(p.fader()->maximum(), quint64(1023));
    QCOMPARE(p.fader()->value(), quint64(layer0Tune(0)));
    QCOMPARE(faderBlock(p.fader()), QStringLiteral("0:0"));
    QCOMPARE(p.keyUnit()->keyWidget()->selectedKey(), 0);
    // Building and filling a page sets many controls from code. None of that may reach the
    // instrument as if a user had changed a value.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestStretchTune::keySelection_data()
{
    QTest::addColumn<bool>("tone");
    QTest::newRow("StretchTune") << false;
    QTest::newRow("ToneStretchTune") << true;
}

void TestStretchTune::keySelection()
{
    QFETCH(bool, tone);
    // The lambda takes auto because the two page types have no common base. A failing QCOMPARE
    // inside it leaves only the lambda, so nothing that depends on its success should follow the
    // call.
    auto check = [&](auto &p, int expected) {
        p.keyNumber()->setCurrentIndex(87);
        QCOMPARE(p.keyNumber()->currentText(), QStringLiteral("C  8"));
        QCOMPARE(p.page->stretchTuneKeyNum, 87);
        QCOMPARE(EditorWidgetBase::partPsIndex(p.fader()), 87u);
        QCOMPARE(p.fader()->value(), quint64(expected));
        // The strip keeps its highlight: only a click moves it.
        QCOMPARE(p.keyUnit()->keyWidget()->selectedKey(), 0);
        // Setting the value on the fader counts as an edit, unlike the update caused by choosing a
        // key. Exactly one message must follow, aimed at key 87 and not at the key shown first.
        p.fader()->setValue(quint64(222));
        const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes[0].index, 87);
        QCOMPARE(writes[0].value, 222);
    };
    if (tone) {
        Page<ToneStretchTuneEditorWidget> p(tone_);
        check(p, toneTune(87));
    } else {
        Page<StretchTuneEditorWidget> p(stretch_);
        check(p, layer0Tune(87));
    }
}

void TestStretchTune::layerAndSplitSelection()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    // With key 3 kept throughout, each click changes one part of the address: first the layer (403
    // becomes 697), then the split (697 becomes 115).
    p.keyNumber()->setCurrentIndex(3);
    p.child<QRadioButton>("layer2")->click();
    QCOMPARE(p.page->stretchTuneLayerNum, 1);
    QCOMPARE(faderBlock(p.fader()), QStringLiteral("1:0"));
    QCOMPARE(p.fader()->value(), quint64(layer1Tune(3)));
    p.child<QRadioButton>("split3")->click();
    QCOMPARE(p.page->stretchTuneSplitNum, 2);
    QCOMPARE(faderBlock(p.fader()), QStringLiteral("1:2"));
    QCOMPARE(p.fader()->value(), quint64(sourceTune(3)));
    QCOMPARE(EditorWidgetBase::partPsIndex(p.fader()), 3u);
}

void TestStretchTune::retargetingWritesNothing()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    p.child<QCheckBox>("layer1and2")->click();
    // The fader shows 512 for this key although nothing is stored there. Showing it must not store
    // it, and with "1 and 2" ticked a stray write would hit both layers.
    p.keyNumber()->setCurrentIndex(kUnwrittenKey);
    p.child<QRadioButton>("split2")->click();
    p.keyNumber()->setCurrentIndex(20);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    // Compares the complete data, so a value added for the unwritten key would be noticed as well
    // as a changed one.
    QVERIFY(p.container->data() == stretch_);
}

void TestStretchTune::faderWrites_data()
{
    QTest::addColumn<bool>("bothLayers");
    QTest::addColumn<int>("layer");
    QTest::addColumn<QList<int>>("writtenLayers");

    QTest::newRow("layer 1") << false << 0 << QList<int>{0};
    QTest::newRow("layer 2") << false << 1 << QList<int>{1};
    // With both layers on, layer index 0 is expected first whichever layer is current; the order
    // of the list is part of the check.
    QTest::newRow("1 and 2 from layer 1") << true << 0 << QList<int>{0, 1};
    QTest::newRow("1 and 2 from layer 2") << true << 1 << QList<int>{0, 1};
}

void TestStretchTune::faderWrites()
{
    QFETCH(bool, bothLayers);
    QFETCH(int, layer);
    QFETCH(QList<int>, writtenLayers);
    Page<StretchTuneEditorWidget> p(stretch_);
    p.child<QRadioButton>(layer == 0 ? "layer1" : "layer2")->click();
    p.child<QRadioButton>("split2")->click();
    if (bothLayers)
        p.child<QCheckBox>("layer1and2")->click();
    p.keyNumber()->setCurrentIndex(10);
    // Drops whatever the preparation may have sent, so that the count below belongs to the fader
    // alone.
    takeParameterWrites(*instrument_);

    p.fader()->setValue(quint64(321));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // The sizes are compared first because the loop uses the index of writes for writtenLayers
    // too.
    QCOMPARE(writes.size(), writtenLayers.size());
    for (int i = 0; i < writes.size(); ++i) {
        QCOMPARE(writes[i].category, int(PS::StretchTune));
        QCOMPARE(writes[i].memType, int(PS::Work));
        // A message carries four block numbers, of which the first two are layer and split. The
        // button split2 is split index 1.
        QCOMPARE(writes[i].blocks.first(2), (BlockNumber{quint16(writtenLayers[i]), 1}));
        QCOMPARE(writes[i].index, 10);
        QCOMPARE(writes[i].value, 321);
        QCOMPARE(instrument_->value(PS::StretchTune, PS::Work, kArea, kKeyTune, {quint16(writtenLayers[i]), 1}, 10),
                 321);
    }
    // The fader still shows the current layer.
    QCOMPARE(faderBlock(p.fader()), QStringLiteral("%1:1").arg(layer));
}

void TestStretchTune::bothLayersUndoneAsOne_data()
{
    QTest::addColumn<int>("layer");
    QTest::newRow("layer 1 current") << 0;
    QTest::newRow("layer 2 current") << 1;
}

void TestStretchTune::bothLayersUndoneAsOne()
{
    QFETCH(int, layer);
    Page<StretchTuneEditorWidget> p(stretch_);
    p.child<QRadioButton>(layer == 0 ? "layer1" : "layer2")->click();
    p.child<QCheckBox>("layer1and2")->click();
    p.keyNumber()->setCurrentIndex(5);
    takeParameterWrites(*instrument_);

    // One fader movement stores 555 in both layers. That has to become two messages but a single
    // undo entry.
    p.fader()->setValue(quint64(555));
    QCOMPARE(takeParameterWrites(*instrument_).size(), 2);
    QCOMPARE(p.container->valueString(kKeyTune, {0, 0}, 5), QStringLiteral("555"));
    QCOMPARE(p.container->valueString(kKeyTune, {1, 0}, 5), QStringLiteral("555"));

    // The layers held different values before, 405 and 695, so the undo must restore each from its
    // own old value and send both to the instrument.
    p.page->undoCurrentData();
    QCOMPARE(p.container->valueString(kKeyTune, {0, 0}, 5), QString::number(layer0Tune(5)));
    QCOMPARE(p.container->valueString(kKeyTune, {1, 0}, 5), QString::number(layer1Tune(5)));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 2);
    QCOMPARE(instrument_->value(PS::StretchTune, PS::Work, kArea, kKeyTune, {0, 0}, 5), layer0Tune(5));
    QCOMPARE(instrument_->value(PS::StretchTune, PS::Work, kArea, kKeyTune, {1, 0}, 5), layer1Tune(5));
    QCOMPARE(p.fader()->value(), quint64(layer == 0 ? layer0Tune(5) : layer1Tune(5)));
    // A second entry left over here would mean that the two layers had been recorded as separate
    // steps.
    QVERIFY(!p.page->canUndo());

    p.page->redoCurrentData();
    QCOMPARE(takeParameterWrites(*instrument_).size(), 2);
    QCOMPARE(instrument_->value(PS::StretchTune, PS::Work, kArea, kKeyTune, {0, 0}, 5), 555);
    QCOMPARE(instrument_->value(PS::StretchTune, PS::Work, kArea, kKeyTune, {1, 0}, 5), 555);
    QCOMPARE(p.fader()->value(), quint64(555));
}

void TestStretchTune::undoAfterAnotherKey()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    p.keyNumber()->setCurrentIndex(7);
    // Key 7 goes from 407 to 1000, then the fader moves on to key 8. The undo must go to the key
    // the edit was made on and leave the fader at 408, the value of the key now selected.
    p.fader()->setValue(quint64(1000));
    p.keyNumber()->setCurrentIndex(8);
    takeParameterWrites(*instrument_);

    p.page->undoCurrentData();
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].index, 7);
    QCOMPARE(writes[0].value, layer0Tune(7));
    QCOMPARE(p.container->valueString(kKeyTune, {0, 0}, 8), QString::number(layer0Tune(8)));
    QCOMPARE(p.fader()->value(), quint64(layer0Tune(8)));
}

void TestStretchTune::toneFaderWrites()
{
    Page<ToneStretchTuneEditorWidget> p(tone_);
    p.keyNumber()->setCurrentIndex(40);
    p.fader()->setValue(quint64(9));
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].category, int(PS::ToneStretchTune));
    QCOMPARE(writes[0].blocks, (BlockNumber{0, 0, 0, 0})); // a message always carries four
    QCOMPARE(writes[0].index, 40);
    QCOMPARE(instrument_->value(PS::ToneStretchTune, PS::Work, kArea, TONESTRETCHTUNE_KEYTUNE, {}, 40), 9);

    // The selector leaves key 40 before the undo, so the old value 300 + 2 * 40 = 380 must return
    // to key 40 and not to the key now selected.
    p.keyNumber()->setCurrentIndex(41);
    p.page->undoCurrentData();
    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].index, 40);
    QCOMPARE(instrument_->value(PS::ToneStretchTune, PS::Work, kArea, TONESTRETCHTUNE_KEYTUNE, {}, 40), toneTune(40));
}

void TestStretchTune::keyTuneValues()
{
    Page<StretchTuneEditorWidget> stretch(stretch_);
    // The value -7 lies outside the tuning range of 0 to 1023, so an element that still holds it
    // was not filled in.
    int values[2] = {-7, -7};
    // The result is the index of the current layer, while the two values stay in layer order.
    // Choosing layer 2 changes the result from 0 to 1 but does not swap the values.
    QCOMPARE(stretch.page->keyTuneValues(12, values), 0);
    QCOMPARE(values[0], layer0Tune(12));
    QCOMPARE(values[1], layer1Tune(12));
    stretch.child<QRadioButton>("layer2")->click();
    QCOMPARE(stretch.page->keyTuneValues(12, values), 1);
    // A text that is no number reads 0.
    stretch.container->setValueString(QStringLiteral("sharp"), kKeyTune, {0, 0}, 12, false);
    QCOMPARE(stretch.page->keyTuneValues(12, values), 1);
    QCOMPARE(values[0], 0);

    Page<ToneStretchTuneEditorWidget> tone(tone_);
    int toneValues[2] = {-7, -7};
    // A result of -1 says that there are no layers. Only the first element is filled and the
    // second keeps its marker, so callers must not read it in that case.
    QCOMPARE(tone.page->keyTuneValues(12, toneValues), -1);
    QCOMPARE(toneValues[0], toneTune(12));
    QCOMPARE(toneValues[1], -7);
}

void TestStretchTune::unwrittenKeyReads512()
{
    // From the instrument and from an empty container.
    const QMap<QString, QString> empty;
    // The loop runs over pointers so that the maps are not copied. as_const gives both entries the
    // same pointer-to-const type, without which the braced list would not compile.
    for (const QMap<QString, QString> *values : {&std::as_const(stretch_), &empty}) {
        Page<StretchTuneEditorWidget> stretch(*values);
        // Starting from 0 shows that 512 was really delivered. It is the middle of the 1024 steps,
        // so a key without a value stands at mid-height.
        int v[2] = {0, 0};
        stretch.page->keyTuneValues(kUnwrittenKey, v);
        QCOMPARE(v[0], 512);
        QCOMPARE(v[1], 512);
        stretch.keyNumber()->setCurrentIndex(kUnwrittenKey);
        QCOMPARE(stretch.fader()->value(), quint64(512));
    }
    for (const QMap<QString, QString> *values : {&std::as_const(tone_), &empty}) {
        Page<ToneStretchTuneEditorWidget> tone(*values);
        int v[2] = {0, 0};
        tone.page->keyTuneValues(kUnwrittenKey, v);
        QCOMPARE(v[0], 512);
    }
}

void TestStretchTune::rangeModes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("span");

    QTest::newRow("full mode") << 0 << 1024;
    QTest::newRow("50% mode") << 1 << 512;
    QTest::newRow("25% mode") << 2 << 256;
    // Index -1 means that the combo box has no selection. The span then falls back to that of the
    // full mode.
    QTest::newRow("emptied") << -1 << 1024;
}

void TestStretchTune::rangeModes()
{
    QFETCH(int, index);
    QFETCH(int, span);
    Page<ToneStretchTuneEditorWidget> p(tone_);
    auto *modes = p.child<QComboBox>("rangeMode");
    // A combo box reports only a real change. Going to 25% first (span 256) makes the step to
    // index 0 a change; without it the first row would pass even if nothing handled the selection.
    modes->setCurrentIndex(2);
    modes->setCurrentIndex(index);
    QCOMPARE(p.page->rangeSpan, span);
    // The key unit holds its own span for the graph, which must follow the page's.
    QCOMPARE(p.keyUnit()->rangeSpan(), span);
}

void TestStretchTune::editMode()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    auto *box = p.child<QCheckBox>("enableEditMode");
    // The first click ticks the box and must send 1, the second clears it and must send 0.
    for (int expected : {1, 0}) {
        box->click();
        const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
        QCOMPARE(writes.size(), 1);
        // The switch belongs to the System category, not to the page's own. It goes straight to
        // the instrument, and the page's container must stay untouched, as the last line checks.
        QCOMPARE(writes[0].category, int(PS::System));
        QCOMPARE(writes[0].psId, kStretchTuningMode);
        QCOMPARE(writes[0].memType, int(PS::Work));
        QCOMPARE(writes[0].number, 0);
        QCOMPARE(writes[0].value, expected);
        QCOMPARE(instrument_->systemValue(kStretchTuningMode), expected);
    }
    QVERIFY(p.container->data() == stretch_);
}

// The layer/split unit -------------------------------------------------------------------------

void TestStretchTune::bothLayersHidesTheOneLayerControls()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    auto *box = p.child<QCheckBox>("layer1and2");
    // The page is never shown in this test, so isVisible() would be false throughout. isHidden()
    // reports an explicit hide and works without a window.
    const QList<QWidget *> oneLayer{p.child("layer1"), p.child("layer2"), p.child("copy_to_one_widget")};
    for (QWidget *w : oneLayer)
        QVERIFY(!w->isHidden());
    box->click();
    QVERIFY(p.page->layer1and2);
    for (QWidget *w : oneLayer)
        QVERIFY(w->isHidden());
    box->click();
    QVERIFY(!p.page->layer1and2);
    for (QWidget *w : oneLayer)
        QVERIFY(!w->isHidden());
}

void TestStretchTune::copyToAll()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    // The selectors count from 0, so indexes 1 and 2 choose block {1, 2}, the only one filled with
    // the sourceTune curve.
    p.child<QComboBox>("copyLayer1")->setCurrentIndex(1);
    p.child<QComboBox>("copySplit1")->setCurrentIndex(2);
    p.child<QPushButton>("copybutton1")->click();

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // Two layers with four splits make 8 blocks. Without the source there are 7, and 7 * 88 keys =
    // 616 messages, key 50 included.
    QCOMPARE(writes.size(), 616);
    for (const ParameterWrite &w : writes)
        QVERIFY(w.blocks.first(2) != (BlockNumber{1, 2}));
    // Runs over the source block too, which must still hold its own curve. The counters are
    // quint16 because a wider type in the braces of a block number would be a narrowing
    // conversion.
    for (quint16 layer = 0; layer < 2; ++layer) {
        for (quint16 split = 0; split < 4; ++split) {
            for (int key : {0, 33, 87}) {
                QCOMPARE(p.container->valueString(kKeyTune, {layer, split}, key), QString::number(sourceTune(key)));
                QCOMPARE(instrument_->value(PS::StretchTune, PS::Work, kArea, kKeyTune, {layer, split}, key),
                         sourceTune(key));
            }
        }
    }
    // The fader shows the copied value of its key.
    QCOMPARE(p.fader()->value(), quint64(sourceTune(0)));
}

// Edit A (key 0 of the source pair), copy to all over B (the other pairs), Undo: A stays, B's old
// values are back in the container and the instrument; Redo copies again, one entry each way.
void TestStretchTune::copyToAllUndoneAsOne()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    // Aims the fader at the block that is copied later, so that the edit changes the source
    // itself.
    p.child<QAbstractButton>("layer2")->click();
    p.child<QAbstractButton>("split3")->click();
    // Key 0 of the source held 100. The 300 makes the edited curve recognisable in the targets,
    // where key 0 must read 300 after the copy.
    p.fader()->setValue(300);
    QCOMPARE(p.container->valueString(kKeyTune, {1, 2}, 0), QStringLiteral("300"));
    // A sample of all 8 blocks, taken after the edit and before the copy. The source entry for key
    // 0 is therefore 300, and the undo of the copy must leave it so.
    QMap<QString, QString> before;
    for (quint16 layer = 0; layer < 2; ++layer)
        for (quint16 split = 0; split < 4; ++split)
            for (int key : {0, 33, 87})
                before.insert(QStringLiteral("%1:%2:%3").arg(layer).arg(split).arg(key),
                              p.container->valueString(kKeyTune, {layer, split}, uint(key)));
    p.child<QComboBox>("copyLayer1")->setCurrentIndex(1);
    p.child<QComboBox>("copySplit1")->setCurrentIndex(2);
    takeParameterWrites(*instrument_);
    // The edit has already made an entry, so the copy is measured as an increase of one rather
    // than as a total.
    const qsizetype entries = p.page->undoBuffer()->items().size();

    p.child<QPushButton>("copybutton1")->click();
    QCOMPARE(takeParameterWrites(*instrument_).size(), 616);
    QCOMPARE(p.page->undoBuffer()->items().size(), entries + 1);
    QCOMPARE(p.container->valueString(kKeyTune, {0, 0}, 0), QStringLiteral("300"));

    p.page->undoCurrentData();
    // Undoing sends every overwritten value again, so the instrument gets as many messages as the
    // copy itself caused.
    QCOMPARE(takeParameterWrites(*instrument_).size(), 616);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Splits the text built above back into layer, split and key.
        const QStringList at = it.key().split(u':');
        const BlockNumber block{quint16(at[0].toUInt()), quint16(at[1].toUInt())};
        QCOMPARE(p.container->valueString(kKeyTune, block, at[2].toUInt()), it.value());
        QCOMPARE(instrument_->value(PS::StretchTune, PS::Work, kArea, kKeyTune, block, at[2].toInt()),
                 it.value().toInt());
    }
    QCOMPARE(p.fader()->value(), quint64(300)); // A is intact and shown
    // The edit made before the copy has its own entry, which one undo must not consume.
    QVERIFY(p.page->canUndo());

    p.page->redoCurrentData();
    // The last key of the last split shows that the redo covers the whole range; sourceTune(87) is
    // 535.
    QCOMPARE(p.container->valueString(kKeyTune, {0, 3}, 87), QString::number(sourceTune(87)));
    QCOMPARE(takeParameterWrites(*instrument_).size(), 616);
    // The first undo takes back the copy, the second the edit, which returns the blocks to the
    // values they had at the start of the test.
    p.page->undoCurrentData();
    p.page->undoCurrentData();
    takeParameterWrites(*instrument_);
}

void TestStretchTune::copyOneToOne_data()
{
    QTest::addColumn<int>("targetLayer");
    QTest::addColumn<int>("targetSplit");
    QTest::addColumn<int>("writeCount");

    // A single block is one curve, hence 88 messages. When source and target are the same block,
    // nothing may be written.
    QTest::newRow("to layer 1, split 4") << 0 << 3 << 88;
    QTest::newRow("onto itself") << 1 << 2 << 0;
}

void TestStretchTune::copyOneToOne()
{
    QFETCH(int, targetLayer);
    QFETCH(int, targetSplit);
    QFETCH(int, writeCount);
    Page<StretchTuneEditorWidget> p(stretch_);
    p.child<QComboBox>("copyLayer2")->setCurrentIndex(1);
    p.child<QComboBox>("copySplit2")->setCurrentIndex(2);
    p.child<QComboBox>("copyLayer3")->setCurrentIndex(targetLayer);
    p.child<QComboBox>("copySplit3")->setCurrentIndex(targetSplit);
    // A value the fader has not shown yet: the copy reloads it in any case.
    p.container->setValueString(QStringLiteral("77"), kKeyTune, {0, 0}, 0, false);
    // The fader stands on layer index 0, split 0, key 0, which neither target block covers. It can
    // therefore show 77 only through the reload after the copy, even when the copy wrote nothing.
    p.child<QPushButton>("copybutton2")->click();

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), writeCount);
    for (const ParameterWrite &w : writes)
        QCOMPARE(w.blocks.first(2), (BlockNumber{quint16(targetLayer), quint16(targetSplit)}));
    // Without any writes the instrument may still hold something from an earlier test, so it is
    // looked at only when the copy had an effect.
    if (writeCount)
        QCOMPARE(instrument_->value(PS::StretchTune, PS::Work, kArea, kKeyTune,
                                    {quint16(targetLayer), quint16(targetSplit)}, 87),
                 sourceTune(87));
    QCOMPARE(p.fader()->value(), quint64(77));
    QCOMPARE(p.page->canUndo(), writeCount > 0); // a copy that wrote is one undo entry
}

// The graph and the key strip -------------------------------------------------------------------

void TestStretchTune::valueHeights_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("y");

    // The rows follow 120 - (value - (512 - span / 2)) * 120 / span. Value 512 is at y 60 in every
    // mode, and a smaller span enlarges the distance from it.
    QTest::newRow("full, 0") << 1024 << 0 << 120;
    QTest::newRow("full, 512") << 1024 << 512 << 60;
    // The exact height is 120 - 1023 * 120 / 1024, about 0.12, and the fraction is cut off at the
    // end. Truncating the product before the subtraction would give 1.
    QTest::newRow("full, 1023 truncated") << 1024 << 1023 << 0;
    QTest::newRow("50%, 768") << 512 << 768 << 0;
    // Half the range shows the values 256 to 768, a quarter 384 to 640; these ends fall on the top
    // and bottom edges.
    QTest::newRow("50%, 256") << 512 << 256 << 120;
    QTest::newRow("25%, 640") << 256 << 640 << 0;
    QTest::newRow("25%, 384") << 256 << 384 << 120;
    // The result is not limited to the widget. Here 120 - 616 * 120 / 256 = -168.75, cut toward
    // zero to -168, so the curve leaves the graph at the right slope instead of running along its
    // edge.
    QTest::newRow("25%, 1000 above the widget") << 256 << 1000 << -168;
    QTest::newRow("25%, 0 below the widget") << 256 << 0 << 300;
}

void TestStretchTune::valueHeights()
{
    QFETCH(int, span);
    QFETCH(int, value);
    QFETCH(int, y);
    // The function depends on its arguments only, so no page is needed; 120 is the height of the
    // graph.
    QCOMPARE(StretchTuneGraphWidget::valueY(value, span, 120), y);
}

void TestStretchTune::keyPositions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("x");

    // White keys are centred at 8 + 16 * n, where n counts white keys from A0, and black keys lie
    // on the border between two of them. Bb0 is therefore at 16, while B0 at 24 and C1 at 40 have
    // no key between them. C8 is n = 51, so 51 * 16 + 8 = 824.
    QTest::newRow("A0") << 0 << 8;
    QTest::newRow("Bb0") << 1 << 16;
    QTest::newRow("B0") << 2 << 24;
    QTest::newRow("C1") << 3 << 40;
    QTest::newRow("C#1") << 4 << 48;
    QTest::newRow("Ab1") << 11 << 112;
    QTest::newRow("A1") << 12 << 120;
    QTest::newRow("C8") << 87 << 824;
}

void TestStretchTune::keyPositions()
{
    QFETCH(int, key);
    QFETCH(int, x);
    Page<ToneStretchTuneEditorWidget> p(tone_);
    QCOMPARE(p.keyUnit()->graphWidget()->keyX(key), x);
}

void TestStretchTune::gridLines()
{
    // All values at mid-height keep the curves and the marker off the rows counted.
    Page<ToneStretchTuneEditorWidget> p({});
    // The container is empty, so every value reads 512 and the curve runs at y 60. The rows
    // examined below end at 39.
    const QImage image = p.graph();
    QList<int> runs; // the first column of each run of columns with gray in the top rows
    // With -2 as the start, a gray column 0 would still begin a new run, since previous + 1 is -1.
    int previous = -2;
    for (int x = 0; x < image.width(); ++x) {
        bool gray = false;
        for (int y = 2; y < 40 && !gray; ++y)
            gray = isGrayish(image.pixelColor(x, y));
        // A line that covers several adjoining columns counts once, so the number of runs is the
        // number of lines whatever their width.
        if (gray && x != previous + 1)
            runs << x;
        if (gray)
            previous = x;
    }
    // One line for each key. Neighbouring keys are at least 8 pixels apart, so their lines stay
    // separate runs.
    QCOMPARE(runs.size(), 88);
    QVERIFY(runs.first() >= 6 && runs.first() <= 8);   // under A0 at 8
    QVERIFY(runs.last() >= 822 && runs.last() <= 824); // under C8 at 824
    // The curve lies at mid-height in green.
    QVERIFY(!columnsOf(image, QColor(Qt::green), 59, 61).isEmpty());
}

void TestStretchTune::otherLayerCurve_data()
{
    QTest::addColumn<bool>("tone");
    QTest::addColumn<bool>("grayCurve");
    QTest::newRow("StretchTune draws the other layer") << false << true;
    QTest::newRow("ToneStretchTune draws one curve") << true << false;
}

void TestStretchTune::otherLayerCurve()
{
    QFETCH(bool, tone);
    QFETCH(bool, grayCurve);
    // Layer 1 (and the tone curve) at 512, layer 2 at 900: y 14 in full mode.
    QMap<QString, QString> values;
    // Only layer index 1 gets values. Layer 0 has none and reads 512, which keeps the current
    // curve at y 60, well away from the other one.
    for (int key = 0; key < 88; ++key)
        values.insert(PsDataContainer::makeKey(PS::StretchTune, kKeyTune, {1, 0}, key), QStringLiteral("900"));
    QImage image;
    if (tone) {
        Page<ToneStretchTuneEditorWidget> p({});
        image = p.graph();
    } else {
        Page<StretchTuneEditorWidget> p(values);
        image = p.graph();
    }
    // Between the grid lines of A0 (8) and Bb0 (16).
    bool gray = false;
    // Column 12 avoids the gray grid lines, which would otherwise pass for the curve. The rows
    // reach two pixels to either side of y 14, from 120 - 900 * 120 / 1024 = 14.5 cut off.
    for (int y = 12; y <= 16; ++y)
        gray = gray || isGrayish(image.pixelColor(12, y));
    QCOMPARE(gray, grayCurve);
    // The current curve must be there in both cases; a graph that painted nothing would satisfy
    // the tone row's check for no gray.
    QVERIFY(!columnsOf(image, QColor(Qt::green), 59, 61).isEmpty());
}

void TestStretchTune::keyStripClick()
{
    Page<StretchTuneEditorWidget> p(stretch_);
    StretchTuneKeyWidget *strip = p.keyUnit()->keyWidget();
    // The point x 16 is the centre of key 1, a black key on the border of two white ones, and y 10
    // is near the top of the 60-pixel strip. The click must find the black key and not a white
    // neighbour.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(16, 10));
    QCOMPARE(p.page->stretchTuneKeyNum, 1);
    QCOMPARE(p.keyNumber()->currentIndex(), 1);
    QCOMPARE(strip->selectedKey(), 1);
    QCOMPARE(p.fader()->value(), quint64(layer0Tune(1)));
    QCOMPARE(EditorWidgetBase::partPsIndex(p.fader()), 1u);

    // The marker: an 8-pixel red square centred on x 16.
    QList<int> red = columnsOf(p.graph(), QColor(Qt::red), 0, 119);
    QVERIFY(!red.isEmpty());
    // Eight columns centred on 16 are 12 to 19, and (12 + 19 + 1) / 2 = 16. The added 1 makes up
    // for the even width, where no single column is the middle.
    QCOMPARE((red.first() + red.last() + 1) / 2, 16);

    // A key chosen in the selector moves the marker, not the strip's highlight.
    p.keyNumber()->setCurrentIndex(87);
    red = columnsOf(p.graph(), QColor(Qt::red), 0, 119);
    // The marker now covers columns 820 to 827, which gives 824, the x position of key 87.
    QCOMPARE((red.first() + red.last() + 1) / 2, 824);
    QCOMPARE(strip->selectedKey(), 1);
    // Clicking the strip and choosing a key only select; neither may send a tuning value.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

TONALIS_TEST_MAIN(TestStretchTune)
#include "tst_stretchtune.moc"
