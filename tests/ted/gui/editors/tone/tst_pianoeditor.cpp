// The Piano page on a Piano container filled from the simulated instrument's Work area: its form,
// its bindings, the layers' key selector retargeting the split units, copy and paste of one key's
// splits to a key or a range of keys, and what reaches the instrument.

#include <ted/gui/editors/tone/PianoEditorWidget.h>
#include <ted/gui/editors/tone/PianoLayerWidget.h>
#include <ted/gui/editors/tone/PianoSplitWidget.h>

#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using kub::skpr::sysex::BlockNumber;

namespace {

using enum kub::skpr::sysex::PsParam::Piano::Id;

constexpr int kArea = 0; // the Work area the containers and the instrument share

// Piano parameter ids the tests read.
constexpr int kLayerEnable = PIANO_PIANO_LAYER_ENABLE;
constexpr int kLayerVolume = PIANO_PIANO_LAYER_VOLUME;
constexpr int kRangeTop = PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP;
constexpr int kDamperDisable = PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_DAMPER_DISABLE;
constexpr int kSplitNumber = PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER;
constexpr int kSplitLevel = PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL;
// Four parameters on four splits make 16 values for each key, the count the paste tests expect in
// the instrument's writes.
constexpr int kSplitParameters[] = {kRangeTop, kDamperDisable, kSplitNumber, kSplitLevel};

// A distinct value of a split parameter of a seeded key.
int seededValue(int psId, int key, int split)
{
    // For key 21, split 2 this gives range top 41, damper 1, number 23 and level 81. Keys 21 and
    // 60 differ in parity, so on the same split even the on/off damper value tells the two apart.
    // The default branch serves kSplitLevel.
    switch (psId) {
    case kRangeTop:
        return (key + 10 * split) % 128;
    case kDamperDisable:
        return (key + split) % 2;
    // Not wrapped like the others: the highest seeded number is 60 + 3 = 63, well inside the 128
    // names of the split list.
    case kSplitNumber:
        return key + split;
    default:
        return (key + 30 * split) % 256;
    }
}

// A page filled with the given values, with shortcuts to the controls of one layer. A Page is
// built inside each test, so its container starts fresh there, while the instrument behind it is
// shared by all tests.
struct Page : FilledPage<PianoEditorWidget> {
    explicit Page(const QMap<QString, QString> &values) : FilledPage(PS::Piano, kArea, values) {}
    // Layers are found by class and numbered by their order in the object tree, so the page has to
    // create layer 0 before layer 1. A number past the last layer gives a null pointer.
    PianoLayerWidget *layer(int n) const { return page->findChildren<PianoLayerWidget *>().value(n); }
    // The search is recursive and takes the first match. Both layers and all four split units
    // reuse the same object names, so the caller has to pass the nearest owner as parent;
    // searching from the page would find the first layer's control.
    template <typename T>
    T *in(QObject *parent, const char *name) const
    {
        T *w = parent->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    QComboBox *keySelector(int n) const { return in<QComboBox>(layer(n), "keySelectComboBox"); }
    SimpleFader *keyFader(int n) const { return in<SimpleFader>(layer(n), "keySelectFader"); }
    QComboBox *regionLow(int n) const { return in<QComboBox>(layer(n), "regionLowKeySelectComboBox"); }
    QComboBox *regionHigh(int n) const { return in<QComboBox>(layer(n), "regionHighKeySelectComboBox"); }
    QLabel *label(int n, const char *name) const { return in<QLabel>(layer(n), name); }
    // Sends a real mouse press and release, so the button's own click handling runs instead of a
    // slot called directly.
    void click(int n, const char *button) const
    {
        QTest::mouseClick(in<QPushButton>(layer(n), button), Qt::LeftButton);
    }
    // Gives the value as the text the container holds, which for a split number can be a name; the
    // tests that need the number use container->value instead.
    QString splitValue(int psId, int layerNumber, int key, int split) const
    {
        return container->valueString(uint(psId), {quint16(layerNumber), quint16(key), quint16(split)}, 0);
    }
};

// Writes one name per line, so a name's line position is its value. The file is closed when the
// QFile goes out of scope, before the caller hands the returned path to the settings.
QString writeList(const QString &path, const QStringList &names)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text))
        file.write(names.join(u'\n').toUtf8());
    return path;
}

// Block numbers joined by colons, such as 1:60:2 for layer 1, key 60, split 2; a control without
// block numbers gives an empty string.
QString blockText(QWidget *w)
{
    return PsDataContainer::blockString(EditorWidgetBase::partPsBlock(w));
}

} // namespace

// All tests share one simulated instrument and one received snapshot, set_. A test compares its
// container with set_, so a test that leaves changed values in the instrument has to restore them
// before it ends. QTest runs the private slots in the order declared, each once for every row of
// its _data slot.
class TestPianoEditor : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; if a check in it fails, QTest runs none of them.
    void initTestCase();
    // Runs before every test row, not just once for each test function.
    void init();
    void cleanupTestCase();

    void formTree_data();
    void formTree();
    void pageBindings_data();
    void pageBindings();
    void layerBindings_data();
    void layerBindings();
    void itemLists();

    void keyChange_data();
    void keyChange();
    void keyChangeWritesNothing_data();
    void keyChangeWritesNothing();

    void copyAndPasteRegion();
    void pasteToTheSelectedKey();
    void regionSnapping_data();
    void regionSnapping();
    void pasteBeforeCopy();
    void pasteIsOneUndoEntry_data();
    void pasteIsOneUndoEntry();
    void numbersKeptWithoutSplitNames();
    void layerEnable_data();
    void layerEnable();

    void editReachesInstrumentAndUndoes_data();
    void editReachesInstrumentAndUndoes();

private:
    // Gives the instrument the received values again where a test wrote.
    void putBack(const QList<ParameterWrite> &writes);

    // Outlives the pages of all tests and is released by hand in cleanupTestCase, after the
    // communicator.
    std::unique_ptr<SimulatedInstrument> instrument_;
    // The settings hold paths into this directory, so it has to exist for as long as pages are
    // built from those settings.
    QTemporaryDir lists_;
    QMap<QString, QString> set_; // the Work area's values as a container received them
};

void TestPianoEditor::initTestCase()
{
    // The instrument is created before the communicator is first asked for, and the check stops
    // the run here when the two are not connected.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();

    // Name lists of their own for the split number and the tune table, registered by a page
    // before the set is received, as an editor form does.
    QVERIFY(lists_.isValid());
    QStringList splits;
    // Padded to three digits, from Split 000 to Split 127; keyChange builds the names it expects
    // in the same form.
    for (int i = 0; i < 128; ++i)
        splits << QStringLiteral("Split %1").arg(i, 3, 10, QLatin1Char('0'));
    // These settings belong to the whole process, so the paths stored here hold for every page
    // built later, until a test replaces them.
    auto &settings = kub::ted::data::EditorSettings::instance()->values;
    settings[kub::ted::data::EditorSettings::categoryKey(PS::Split, kub::ted::data::EditorSettings::PresetList)] =
        writeList(lists_.filePath("splits.lst"), splits);
    settings[QStringLiteral("StretchTuneListPath")] =
        writeList(lists_.filePath("stretch.lst"), {"Equal", "Stretch 1", "Stretch 2"});
    Page listsLoaded({});

    // Layer 1 enabled; keys 21 and 60 of layer 1 carry their own splits.
    auto &sim = *instrument_;
    sim.setValue(PS::Piano, PS::Work, kArea, kLayerEnable, {1}, 0, 1);
    // layerBindings looks for this 77 on layer 1, where it shows that the fader reads the value of
    // its own layer.
    sim.setValue(PS::Piano, PS::Work, kArea, kLayerVolume, {1}, 0, 77);
    // Seeds 2 keys x 4 splits x 4 parameters = 32 values. These two keys serve as the known
    // sources of the copies; the other keys keep what the instrument holds by itself.
    for (quint16 key : {21, 60})
        for (quint16 split = 0; split < 4; ++split)
            for (int psId : kSplitParameters)
                sim.setValue(PS::Piano, PS::Work, kArea, psId, {1, key, split}, 0, seededValue(psId, key, split));

    PsDataContainer received(PS::Piano);
    received.setLocation(PS::Work, kArea);
    received.endBusy();
    QCOMPARE_EQ(int(kub::ted::data::PsReceiveAllParameters(&received, PS::Work, kArea)), 0);
    set_ = received.data();
    // Two layers with 7 controls each give 14, two layers x 128 keys x 4 splits x 4 parameters
    // give 4096, and 19 more have no block numbers: 4129 in all. A set with fewer entries would
    // leave some test comparing against missing values.
    QCOMPARE(set_.size(), 2 * 7 + 2 * 128 * 4 * 4 + 19);
}

// Works from the writes a test caused, so just the parameters that were touched are set again,
// each to its text in set_.
void TestPianoEditor::putBack(const QList<ParameterWrite> &writes)
{
    PsDataContainer names(PS::Piano); // turns the received texts into values
    for (const ParameterWrite &w : writes) {
        // A split value is keyed by three numbers, layer, key and split, so the fourth one has to
        // go before the key is made or the lookup in set_ would miss.
        const BlockNumber block = w.blocks.mid(0, 3); // the messages carry four block numbers
        const QString text = set_.value(PsDataContainer::makeKey(PS::Piano, uint(w.psId), block, 0));
        // The instrument takes numbers while set_ may hold a name, so a text such as Split 060 has
        // to be turned back into 60 first.
        instrument_->setValue(PS::Piano, PS::Work, kArea, w.psId, block, 0,
                              int(names.valueFromString(text, uint(w.psId), block, 0)));
    }
}

void TestPianoEditor::init()
{
    // Taking the recorded writes also empties the record, so a test counts its own writes and none
    // left over from the test before or from the setup.
    takeParameterWrites(*instrument_);
}

void TestPianoEditor::cleanupTestCase()
{
    // The communicator goes first, while the instrument it is connected to still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Form -------------------------------------------------------------------------------------------

void TestPianoEditor::formTree_data()
{
    QTest::addColumn<int>("layer"); // -1: the page
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("text"); // title, label or button text

    QTest::newRow("layer area") << -1 << "oscillatorsGroupBox" << "QGroupBox" << "PianoEditorWidget" << "Layer";
    QTest::newRow("scrollArea") << -1 << "scrollArea" << "kub::ted::gui::GrabbableScrollArea"
                                << "oscillatorsGroupBox" << "";
    QTest::newRow("LFO") << -1 << "groupBox" << "QGroupBox" << "PianoEditorWidget" << "LFO";
    QTest::newRow("Vibrato") << -1 << "groupBox_2" << "QGroupBox" << "groupBox" << "Vibrato";
    QTest::newRow("Amp") << -1 << "lfoAmpGroupBox" << "QGroupBox" << "groupBox" << "Amp";
    QTest::newRow("[Amp]") << -1 << "label_24" << "QLabel" << "lfoAmpGroupBox" << "[Amp]";
    QTest::newRow("[Filter]") << -1 << "label_25" << "QLabel" << "lfoAmpGroupBox" << "[Filter]";
    QTest::newRow("layer 0") << 0 << "layerGroupBox" << "QGroupBox" << "PianoLayerWidget" << "Layer 0";
    QTest::newRow("layer 1") << 1 << "layerGroupBox" << "QGroupBox" << "PianoLayerWidget" << "Layer 1";
    QTest::newRow("enable") << 1 << "layerEnable" << "kub::ted::gui::EditorPartsCheckBox" << "PianoLayerWidget"
                            << "Layer Enable";
    QTest::newRow("pitch") << 0 << "label_2" << "QLabel" << "widget_6" << "-----Pitch Key Cent-----";
    // The names groupBox and groupBox_2 are used again here: on the page they are LFO and Vibrato,
    // inside a layer Key and Function. The parentName column and the root chosen by layer keep the
    // rows apart.
    QTest::newRow("Key") << 0 << "groupBox" << "QGroupBox" << "layerGroupBox" << "Key";
    QTest::newRow("Function") << 0 << "groupBox_2" << "QGroupBox" << "groupBox" << "Function";
    QTest::newRow("copy") << 0 << "copyButton" << "QPushButton" << "groupBox_2" << "Copy";
    QTest::newRow("paste") << 0 << "pasteButton" << "QPushButton" << "groupBox_2" << "Paste";
    QTest::newRow("region") << 0 << "pasteRegionButton" << "QPushButton" << "groupBox_2" << "Paste Region";
    QTest::newRow("To") << 0 << "label_8" << "QLabel" << "groupBox_2" << "To";
    QTest::newRow("error") << 0 << "errMsgLabel" << "QLabel" << "groupBox_2" << "ERROR";
    QTest::newRow("split panel") << 0 << "splitPanel" << "QWidget" << "groupBox" << "";
}

void TestPianoEditor::formTree()
{
    QFETCH(int, layer);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QString, text);

    Page p(set_);
    // The cast gives both branches of the conditional one type, since page and layer are different
    // widget classes.
    QWidget *root = layer < 0 ? static_cast<QWidget *>(p.page.get()) : p.layer(layer);
    QWidget *w = nullptr; // several forms share object names: the one under the parent named
    // The last match wins. This matters for the Vibrato row: searched from the page, the Function
    // group of each layer is also a groupBox_2 under a groupBox, so the row relies on the LFO
    // group coming after the layers in the object tree.
    for (QWidget *candidate : root->findChildren<QWidget *>(name))
        if (candidate->parentWidget()->objectName() == parentName)
            w = candidate;
    QVERIFY2(w, qPrintable(name));
    // Compares the name of the exact class, namespace included; a cast would also accept a
    // subclass or let a plain base widget go unnoticed.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QString shown;
    if (auto *box = qobject_cast<QGroupBox *>(w))
        shown = box->title();
    else if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    // A scroll area or plain widget matches none of the casts, so shown stays empty and equals the
    // empty text of its row.
    QCOMPARE(shown, text);
}

// Bindings ---------------------------------------------------------------------------------------

void TestPianoEditor::pageBindings_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("psId");

    // The position in this table is the expected position in parts(), which is not the parameter
    // id: id 18 is left out, so lfoAmpRate is at position 6 with id 19.
    const std::pair<const char *, int> rows[] = {
        {"lfoVibRate", 12},         {"lfoVibAutoDelay", 13},    {"lfoVibAutoRise", 14},
        {"lfoVibAutoDepth", 15},    {"lfoVibModDepth", 16},     {"lfoVibAfterDepth", 17},
        {"lfoAmpRate", 19},         {"lfoFilterAutoDelay", 20}, {"lfoFilterAutoRise", 21},
        {"lfoFilterAutoDepth", 22}, {"lfoFilterModDepth", 23},  {"lfoFilterAfterDepth", 24},
        {"lfoAmpAutoDelay", 25},    {"lfoAmpAutoRise", 26},     {"lfoAmpAutoDepth", 27},
        {"lfoAmpModDepth", 28},     {"lfoAmpAfterDepth", 29},
    };
    int order = 0;
    for (const auto &[name, psId] : rows) {
        QTest::newRow(name) << order << QString::fromLatin1(name) << psId;
        ++order;
    }
}

// The 17 LFO faders in their order, without blocks; the layers and the wave selectors adopted.
void TestPianoEditor::pageBindings()
{
    QFETCH(int, order);
    QFETCH(QString, name);
    QFETCH(int, psId);

    Page p(set_);
    const QList<EditorPartsMixin *> parts = p.page->parts();
    // Checked before parts is indexed: a failed QCOMPARE returns from the test, so a page with
    // fewer faders can't lead to an access past the end.
    QCOMPARE(parts.size(), 17);
    QWidget *w = parts[order]->widget();
    QCOMPARE(w->objectName(), name);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), QStringLiteral("kub::ted::gui::SimpleFader"));
    QCOMPARE(int(EditorWidgetBase::partPsId(w)), psId);
    QCOMPARE(blockText(w), QString());
    QCOMPARE(int(EditorWidgetBase::partPsIndex(w)), 0);
    // The static_cast relies on the class name check above. The value is compared with the
    // container, so the binding is tested by what it shows as well as by its id.
    QCOMPARE(static_cast<SimpleFader *>(w)->value(), quint64(p.container->value(uint(psId), {}, 0)));

    // The layers and wave selectors are editors in their own right, so they are counted here and
    // not among the 17 parts.
    const QList<EditorWidgetBase *> children = p.page->childEditors();
    QCOMPARE(children.size(), 4);
    QCOMPARE(children[0], p.layer(0));
    QCOMPARE(children[1], p.layer(1));
    auto *vibWave = p.page->findChild<QWidget *>(QStringLiteral("lfoVibWave"));
    auto *lfoWave = p.page->findChild<QWidget *>(QStringLiteral("lfoAmpWave"));
    // Each wave selector has to be the first item in the layout of its placeholder widget. The
    // pointer comparison proves it is the very object the page adopted, not a second one.
    QCOMPARE(vibWave->layout()->itemAt(0)->widget(), children[2]);
    QCOMPARE(lfoWave->layout()->itemAt(0)->widget(), children[3]);
    QCOMPARE(vibWave->contentsMargins(), QMargins());
    auto *layers = p.page->findChild<QWidget *>(QStringLiteral("layerPanel"))->layout();
    QCOMPARE(layers->itemAt(0)->widget(), p.layer(0));
    QCOMPARE(layers->itemAt(1)->widget(), p.layer(1));
}

void TestPianoEditor::layerBindings_data()
{
    QTest::addColumn<int>("layer");

    QTest::newRow("layer 0") << 0;
    QTest::newRow("layer 1") << 1;
}

// The seven layer controls on [layer], the four split units on [layer, 0, split], in order.
void TestPianoEditor::layerBindings()
{
    QFETCH(int, layer);

    Page p(set_);
    PianoLayerWidget *unit = p.layer(layer);
    const QString combo = QStringLiteral("kub::ted::gui::EditorPartsComboBox");
    const QString fader = QStringLiteral("kub::ted::gui::SimpleFader");
    const std::tuple<QString, QString, int> layerRows[] = {
        {QStringLiteral("layerEnable"), QStringLiteral("kub::ted::gui::EditorPartsCheckBox"), 0},
        {QStringLiteral("tuneTable"), combo, 1},
        {QStringLiteral("semitone"), fader, 2},
        {QStringLiteral("cent"), fader, 3},
        {QStringLiteral("layerVolume"), fader, 4},
        {QStringLiteral("pan"), fader, 5},
        {QStringLiteral("panKeyScaling"), combo, 6},
    };
    const QList<EditorPartsMixin *> parts = unit->parts();
    QCOMPARE(parts.size(), 7);
    // The row index is also the position in parts() and, for these seven controls, the parameter
    // id, so a control added in between would break every row after it.
    for (int i = 0; i < 7; ++i) {
        const auto &[name, className, psId] = layerRows[i];
        QWidget *w = parts[i]->widget();
        QCOMPARE(w->objectName(), name);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
        QCOMPARE(int(EditorWidgetBase::partPsId(w)), psId);
        QCOMPARE(blockText(w), QString::number(layer));
        QCOMPARE(int(EditorWidgetBase::partPsIndex(w)), 0);
    }
    // Layer 1 has to show the seeded 77 and layer 0 whatever was received for it, so a fader bound
    // to the wrong layer is noticed.
    QCOMPARE(p.in<SimpleFader>(unit, "layerVolume")->value(), layer == 1 ? 77u : quint64(p.container->value(4, {0}, 0)));
    // The pitch shows the semitone less its display offset, the cent as stored.
    QCOMPARE(p.in<QLineEdit>(p.in<SimpleFader>(unit, "semitone"), "lineEdit")->text(),
             QString::number(qint64(p.container->value(2, {quint16(layer)}, 0)) - 64));

    const QList<PianoSplitWidget *> splits = unit->splitUnits();
    QCOMPARE(splits.size(), 4);
    // Equal counts here mean that the split units are the layer's child editors, with no further
    // editor among them.
    QCOMPARE(unit->childEditors().size(), 4);
    auto *panel = p.in<QWidget>(unit, "splitPanel")->layout();
    // The order of the controls inside a split unit, which differs from the order in
    // kSplitParameters.
    const std::pair<QString, int> splitRows[] = {{QStringLiteral("splitNumber"), kSplitNumber},
                                                 {QStringLiteral("damperDisable"), kDamperDisable},
                                                 {QStringLiteral("velocityRangeTop"), kRangeTop},
                                                 {QStringLiteral("splitLevel"), kSplitLevel}};
    for (int s = 0; s < 4; ++s) {
        QCOMPARE(panel->itemAt(s)->widget(), splits[s]);
        QCOMPARE(p.in<QGroupBox>(splits[s], "groupBox")->title(), QStringLiteral("Split 0"));
        const QList<EditorPartsMixin *> splitParts = splits[s]->parts();
        QCOMPARE(splitParts.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QWidget *w = splitParts[i]->widget();
            QCOMPARE(w->objectName(), splitRows[i].first);
            QCOMPARE(int(EditorWidgetBase::partPsId(w)), splitRows[i].second);
            // A new page shows key 0, so split 2 of layer 1 starts at 1:0:2. The key in the middle
            // is the one number that a key change replaces.
            QCOMPARE(blockText(w), QStringLiteral("%1:0:%2").arg(layer).arg(s));
        }
    }
    QCOMPARE(QString::fromLatin1(p.in<QWidget>(splits[0], "splitNumber")->metaObject()->className()),
             QStringLiteral("kub::ted::gui::LookupComboBox"));

    // The labels of copy and paste start hidden; the key selectors hold the 128 note names.
    for (const char *name : {"cpPreResourceLabel", "cpResourceLabel", "cpPreDestLabel", "cpDestLabel", "errMsgLabel"})
        QVERIFY2(p.label(layer, name)->isHidden(), name);
    // Index equals key number, which lets the tests select a key by setCurrentIndex. The octave is
    // the key divided by 12, less one: 60 / 12 - 1 = 4, so key 60 is the C of octave 4, and key 21
    // the A of octave 0.
    for (QComboBox *box : {p.keySelector(layer), p.regionLow(layer), p.regionHigh(layer)}) {
        QCOMPARE(box->count(), 128);
        QCOMPARE(box->itemText(60), QStringLiteral("C  4"));
    }
    QCOMPARE(p.keyFader(layer)->maximum(), 127u);
    // The key fader picks which key is shown and stands for no parameter. Without a PSID it is not
    // bound to a value, so moving it can't count as an edit.
    QVERIFY(!p.keyFader(layer)->property("PSID").isValid());
}

// The tune table shows the stretch-tune names though the page registers the table names for it
// too; the split number the Split names.
void TestPianoEditor::itemLists()
{
    Page p(set_);
    auto &table = kub::ted::data::PsItemStringTable::instance();
    // Parameter 6 is panKeyScaling. Its names have to be non-empty, or the comparison further down
    // would also pass with two empty lists.
    const QStringList tables = table.items(PS::Piano, 6);
    QVERIFY(!tables.isEmpty());
    auto itemsOf = [](QComboBox *box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    };
    for (int layer = 0; layer < 2; ++layer) {
        QCOMPARE(itemsOf(p.in<QComboBox>(p.layer(layer), "tuneTable")), (QStringList{"Equal", "Stretch 1", "Stretch 2"}));
        QCOMPARE(itemsOf(p.in<QComboBox>(p.layer(layer), "panKeyScaling")), tables);
        QCOMPARE(p.in<QComboBox>(p.layer(layer), "tuneTable")->currentText(), QStringLiteral("Equal"));
    }
    // Key 0 is shown at the start and is not seeded; its split number is 0, which selects the
    // first name of the list.
    auto *splitNumber = p.in<QComboBox>(p.layer(1)->splitUnits()[2], "splitNumber");
    QCOMPARE(splitNumber->count(), 128);
    QCOMPARE(splitNumber->currentText(), QStringLiteral("Split 000"));
    // Parameters 11 and 18 offer the same names. The check after it rules out that they match just
    // because both are empty.
    QCOMPARE(table.items(PS::Piano, 18), table.items(PS::Piano, 11));
    QVERIFY(!table.items(PS::Piano, 11).isEmpty());
}

// Key change -------------------------------------------------------------------------------------

void TestPianoEditor::keyChange_data()
{
    QTest::addColumn<bool>("byFader"); // else the note name box

    QTest::newRow("note name box") << false;
    QTest::newRow("key fader") << true;
}

// Key 60 on layer 1: the split units show [1, 60, 0] ... [1, 60, 3]; the box and the fader agree.
void TestPianoEditor::keyChange()
{
    QFETCH(bool, byFader);

    Page p(set_);
    // One control is moved and the other has to follow, so each row tests one direction of the
    // link between the box and the fader.
    if (byFader)
        p.keyFader(1)->setValue(60);
    else
        p.keySelector(1)->setCurrentIndex(60);

    QCOMPARE(p.keySelector(1)->currentIndex(), 60);
    QCOMPARE(p.keyFader(1)->value(), 60u);
    QCOMPARE(p.layer(1)->currentKey(), 60);
    const QList<PianoSplitWidget *> splits = p.layer(1)->splitUnits();
    for (int s = 0; s < 4; ++s) {
        // All four controls of a unit have to move to the new key together; one left behind would
        // edit the key shown before.
        for (EditorPartsMixin *part : splits[s]->parts())
            QCOMPARE(blockText(part->widget()), QStringLiteral("1:60:%1").arg(s));
        // With key 60, split 3 shows range top 90, level 150, damper on (63 is odd) and number 63,
        // so no split can pass with the values of another.
        QCOMPARE(p.in<SimpleFader>(splits[s], "velocityRangeTop")->value(),
                 quint64(seededValue(kRangeTop, 60, s)));
        QCOMPARE(p.in<SimpleFader>(splits[s], "splitLevel")->value(), quint64(seededValue(kSplitLevel, 60, s)));
        QCOMPARE(p.in<QCheckBox>(splits[s], "damperDisable")->isChecked(), seededValue(kDamperDisable, 60, s) == 1);
        // 60 + s stays within 60 to 63, so the one leading zero in the pattern gives the three
        // digits of the list's names.
        QCOMPARE(p.in<QComboBox>(splits[s], "splitNumber")->currentText(), QStringLiteral("Split 0%1").arg(60 + s));
    }
    // Layer 0 and the layer controls stay where they were.
    QCOMPARE(blockText(p.layer(0)->splitUnits()[2]->parts()[0]->widget()), QStringLiteral("0:0:2"));
    for (EditorPartsMixin *part : p.layer(1)->parts())
        QCOMPARE(blockText(part->widget()), QStringLiteral("1"));
    // The whole set is compared, so a value stored by accident under any key would show, not just
    // one under key 60.
    QCOMPARE(p.container->data(), set_);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestPianoEditor::keyChangeWritesNothing_data()
{
    QTest::addColumn<bool>("filled"); // else an empty container: every key is one never set

    QTest::newRow("values of every key") << true;
    QTest::newRow("keys never set") << false;
}

// A key change only shows another key: it neither sends nor stores, not even defaults.
void TestPianoEditor::keyChangeWritesNothing()
{
    QFETCH(bool, filled);

    const QMap<QString, QString> values = filled ? set_ : QMap<QString, QString>();
    Page p(values);
    // Two seeded keys, then the highest key and back to the lowest. Layer 0 is driven by its box
    // and layer 1 by its fader, so both ways of changing the key are covered.
    for (int key : {60, 21, 127, 0}) {
        p.keySelector(0)->setCurrentIndex(key);
        p.keyFader(1)->setValue(quint64(key));
    }
    // Loading a key changes the values of the controls, which must not be taken for edits. In the
    // empty row even a single stored default would make the maps differ.
    QCOMPARE(p.container->data(), values);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    // Defaults are shown for keys never set.
    if (!filled)
        QCOMPARE(p.in<SimpleFader>(p.layer(1)->splitUnits()[3], "splitLevel")->value(), 128u);
}

// Copy and paste ---------------------------------------------------------------------------------

// Copy key 21 of layer 1, paste region 24..26 while key 25 is shown: keys 24-26 take key 21's
// four splits (48 values), in the container and the instrument; the layer reloads.
void TestPianoEditor::copyAndPasteRegion()
{
    Page p(set_);
    p.keySelector(1)->setCurrentIndex(21);
    p.click(1, "copyButton");
    QVERIFY(!p.label(1, "cpResourceLabel")->isHidden());
    QVERIFY(!p.label(1, "cpPreResourceLabel")->isHidden());
    // The source label names key 21, the key shown at the moment of the copy.
    QCOMPARE(p.label(1, "cpResourceLabel")->text(), QStringLiteral("A  0"));
    QVERIFY(p.label(1, "cpDestLabel")->isHidden());
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());

    // Moves off the copied key, so the paste has to use the key remembered by Copy and not the one
    // shown when the button is pressed.
    p.keySelector(1)->setCurrentIndex(25);
    // High is set before low: a low key above the high one snaps back to it, so in the other order
    // 24 might not be accepted.
    p.regionHigh(1)->setCurrentIndex(26);
    p.regionLow(1)->setCurrentIndex(24);
    p.click(1, "pasteRegionButton");

    QVERIFY(!p.label(1, "cpPreDestLabel")->isHidden());
    QVERIFY(!p.label(1, "cpDestLabel")->isHidden());
    QCOMPARE(p.label(1, "cpDestLabel")->text(), QStringLiteral("C  1 - D  1"));
    QVERIFY(p.label(1, "errMsgLabel")->isHidden());

    // Starts from the received set and replaces the values of keys 24 to 26 by the texts of key
    // 21. Comparing the complete maps also proves that key 23, key 27 and layer 0 were left alone.
    QMap<QString, QString> expected = set_;
    for (int key = 24; key <= 26; ++key)
        for (int s = 0; s < 4; ++s)
            for (int psId : kSplitParameters)
                expected.insert(PsDataContainer::makeKey(PS::Piano, uint(psId), {1, quint16(key), quint16(s)}, 0),
                                p.splitValue(psId, 1, 21, s));
    QCOMPARE(p.container->data(), expected);

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // 3 keys x 4 splits x 4 parameters; a larger number would mean that values are sent twice, for
    // example when the layer reloads.
    QCOMPARE(writes.size(), 48);
    for (const ParameterWrite &w : writes) {
        QCOMPARE(w.category, int(PS::Piano));
        QCOMPARE(w.memType, int(PS::Work));
        QCOMPARE(w.blocks.value(0), 1);
        QVERIFY(w.blocks.value(1) >= 24 && w.blocks.value(1) <= 26);
    }
    // Read back from the instrument as numbers and compared with the seeding formula, so this
    // check does not depend on the container.
    for (int key = 24; key <= 26; ++key)
        for (quint16 s = 0; s < 4; ++s)
            for (int psId : kSplitParameters)
                QCOMPARE(instrument_->value(PS::Piano, PS::Work, kArea, psId, {1, quint16(key), s}, 0),
                         seededValue(psId, 21, s));

    // Key 25 shows what it took.
    const QList<PianoSplitWidget *> splits = p.layer(1)->splitUnits();
    // Key 25 lies inside the region but is neither its end nor the copied key, so its faders are
    // right only if the layer reloaded after the paste.
    for (int s = 0; s < 4; ++s)
        QCOMPARE(p.in<SimpleFader>(splits[s], "splitLevel")->value(), quint64(seededValue(kSplitLevel, 21, s)));

    // The container ends with its page, but the instrument goes on to the next test and has to
    // hold the received values again.
    putBack(writes);
}

// Paste writes the copied key's splits into the selected key, split s onto split s.
void TestPianoEditor::pasteToTheSelectedKey()
{
    Page p(set_);
    p.keySelector(1)->setCurrentIndex(60);
    p.click(1, "copyButton");
    p.keySelector(1)->setCurrentIndex(21);
    p.click(1, "pasteButton");
    // A paste to one key shows a single note name, where a region shows two with a dash.
    QCOMPARE(p.label(1, "cpDestLabel")->text(), QStringLiteral("A  0"));
    QVERIFY(!p.label(1, "cpDestLabel")->isHidden());
    for (int s = 0; s < 4; ++s)
        for (int psId : kSplitParameters)
            QCOMPARE(int(p.container->value(uint(psId), {1, 21, quint16(s)}, 0)), seededValue(psId, 60, s));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // One key with 4 splits x 4 parameters; the loop after it checks that each write went to layer
    // 1, key 21.
    QCOMPARE(writes.size(), 16);
    for (const ParameterWrite &w : writes)
        QCOMPARE(w.blocks.mid(0, 2), (BlockNumber{1, 21}));
    // On split 3 the range top goes from 21 + 30 = 51 to 60 + 30 = 90, so the fader shows whether
    // the selected key was reloaded.
    QCOMPARE(p.in<SimpleFader>(p.layer(1)->splitUnits()[3], "velocityRangeTop")->value(),
             quint64(seededValue(kRangeTop, 60, 3)));
    putBack(writes);
}

void TestPianoEditor::regionSnapping_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<bool>("moveLow"); // else the high selector moves
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expectedLow");
    QTest::addColumn<int>("expectedHigh");

    // The selector that moves is the one corrected, and the other stays: low moved to 40 with high
    // at 30 ends at 30, and high moved to 20 with low at 50 ends at 50. Equal ends are allowed and
    // make a region of one key.
    QTest::newRow("low above high snaps back") << 10 << 30 << true << 40 << 30 << 30;
    QTest::newRow("low up to high") << 10 << 30 << true << 30 << 30 << 30;
    QTest::newRow("low down") << 10 << 30 << true << 5 << 5 << 30;
    QTest::newRow("high below low snaps up") << 50 << 60 << false << 20 << 50 << 50;
    QTest::newRow("high down to low") << 50 << 60 << false << 50 << 50 << 50;
    QTest::newRow("high up") << 50 << 60 << false << 127 << 50 << 127;
}

void TestPianoEditor::regionSnapping()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(bool, moveLow);
    QFETCH(int, to);
    QFETCH(int, expectedLow);
    QFETCH(int, expectedHigh);

    Page p(set_);
    // High first, so that the low key is not snapped while the start is set up; the two checks
    // after it confirm the start before the move under test.
    p.regionHigh(0)->setCurrentIndex(high);
    p.regionLow(0)->setCurrentIndex(low);
    QCOMPARE(p.regionLow(0)->currentIndex(), low);
    QCOMPARE(p.regionHigh(0)->currentIndex(), high);
    (moveLow ? p.regionLow(0) : p.regionHigh(0))->setCurrentIndex(to);
    QCOMPARE(p.regionLow(0)->currentIndex(), expectedLow);
    QCOMPARE(p.regionHigh(0)->currentIndex(), expectedHigh);
}

// Until a layer unit has copied, its pastes show the error and write nothing, whatever the other
// layer copied; its first copy hides the error again.
void TestPianoEditor::pasteBeforeCopy()
{
    Page p(set_);
    // A copy on layer 0 must not make a paste possible on layer 1: what was copied belongs to the
    // layer unit that copied it.
    p.keySelector(0)->setCurrentIndex(60);
    p.click(0, "copyButton");
    // With high at the top key no low key can lie above it, so the region itself gives no cause
    // for the error.
    p.regionHigh(1)->setCurrentIndex(127);
    for (const char *button : {"pasteButton", "pasteRegionButton"}) {
        p.click(1, button);
        QVERIFY(!p.label(1, "errMsgLabel")->isHidden());
        for (const char *name : {"cpPreResourceLabel", "cpResourceLabel", "cpPreDestLabel", "cpDestLabel"})
            QVERIFY2(p.label(1, name)->isHidden(), name);
    }
    QCOMPARE(p.container->data(), set_);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    // The error belongs to the layer whose paste failed; layer 0 has copied and shows none.
    QVERIFY(p.label(0, "errMsgLabel")->isHidden());

    p.click(1, "copyButton");
    QVERIFY(p.label(1, "errMsgLabel")->isHidden());
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestPianoEditor::pasteIsOneUndoEntry_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("low"); // the keys pasted into
    QTest::addColumn<int>("high");

    // Key 21 has seeded values of its own, so undo has something distinct to bring back. The
    // region row puts it in the middle, between two keys that were not seeded.
    QTest::newRow("Paste") << "pasteButton" << 21 << 21;
    QTest::newRow("Paste Region") << "pasteRegionButton" << 20 << 22;
}

// Edit A (the layer volume), paste key 60 over B (keys of layer 1), Undo: A stays, B's old values
// are back in the container, the instrument and the split units; Redo pastes again.
void TestPianoEditor::pasteIsOneUndoEntry()
{
    QFETCH(QString, button);
    QFETCH(int, low);
    QFETCH(int, high);

    Page p(set_);
    // An edit made before the paste, taking the volume from 77 to 50; the undo of the paste has to
    // stop short of it.
    p.in<SimpleFader>(p.layer(1), "layerVolume")->setValue(50);
    p.keySelector(1)->setCurrentIndex(60);
    p.click(1, "copyButton");
    p.keySelector(1)->setCurrentIndex(low);
    // High before low again, or the low key could snap to the old high one.
    p.regionHigh(1)->setCurrentIndex(high);
    p.regionLow(1)->setCurrentIndex(low);
    // Drops the write of the volume edit, so the count after the click is that of the paste alone.
    takeParameterWrites(*instrument_);
    // The count is taken after the volume edit and compared as a difference, so the test does not
    // depend on how many entries were there before.
    const int entries = int(p.page->undoBuffer()->items().size());

    p.click(1, qPrintable(button));
    // 16 values for each key: 16 for Paste on key 21, 48 for Paste Region on keys 20 to 22.
    // However many values change, they have to form a single undo entry.
    const int pasted = 16 * (high - low + 1);
    QCOMPARE(takeParameterWrites(*instrument_).size(), pasted);
    QCOMPARE(int(p.page->undoBuffer()->items().size()), entries + 1);

    p.page->undoCurrentData();
    QMap<QString, QString> expected = set_;
    // After one undo the volume edit is the sole difference from the received set.
    expected.insert(PsDataContainer::makeKey(PS::Piano, kLayerVolume, {1}, 0), QStringLiteral("50"));
    QCOMPARE(p.container->data(), expected);
    QCOMPARE(takeParameterWrites(*instrument_).size(), pasted);
    // The map comparison above has shown the container to be right, so here it serves as the
    // reference for the instrument and the fader.
    QCOMPARE(instrument_->value(PS::Piano, PS::Work, kArea, kSplitLevel, {1, quint16(low), 2}, 0),
             p.splitValue(kSplitLevel, 1, low, 2).toInt());
    QCOMPARE(p.in<SimpleFader>(p.layer(1)->splitUnits()[2], "splitLevel")->value(),
             quint64(p.splitValue(kSplitLevel, 1, low, 2).toULongLong()));
    QVERIFY(p.page->canUndo()); // the volume's entry is still there

    p.page->redoCurrentData();
    // Looks at the highest key pasted into, which for the region row is not the key shown, so redo
    // has to cover the region to its end.
    for (int s = 0; s < 4; ++s)
        QCOMPARE(int(p.container->value(kSplitNumber, {1, quint16(high), quint16(s)}, 0)), seededValue(kSplitNumber, 60, s));
    putBack(takeParameterWrites(*instrument_));
    // The first undo takes back the repeated paste, the second the volume edit. The volume is not
    // among the writes put back so far, because its write was dropped before the paste, so this
    // undo is what brings 77 back to the instrument.
    p.page->undoCurrentData();
    p.page->undoCurrentData();
    putBack(takeParameterWrites(*instrument_));
}

// Without a Split name list the split number boxes offer the numbers: key 60's stored split
// numbers are shown, and a paste sends them, never the default.
void TestPianoEditor::numbersKeptWithoutSplitNames()
{
    // A fresh directory, so the path set below points to a list that does not exist.
    QTemporaryDir empty;
    auto &settings = kub::ted::data::EditorSettings::instance()->values;
    QVariant &splitList =
        settings[kub::ted::data::EditorSettings::categoryKey(PS::Split, kub::ted::data::EditorSettings::PresetList)];
    // The setting is shared with the other tests, so its value is kept here and restored at the
    // end.
    const QVariant listBefore = splitList;
    splitList = empty.filePath(QStringLiteral("List/PresetSplit.lst"));
    // Key 60's split numbers stored as numbers, as a set read without names holds them.
    QMap<QString, QString> values = set_;
    // Replaces names such as Split 060 by plain 60, since without the list there is no name to
    // match them with.
    for (int s = 0; s < 4; ++s)
        values.insert(PsDataContainer::makeKey(PS::Piano, kSplitNumber, {1, 60, quint16(s)}, 0),
                      QString::number(seededValue(kSplitNumber, 60, s)));
    {
        // The inner scope ends this page before the setting is restored and another page is built.
        Page p(values);
        QVERIFY(!QFile::exists(splitList.toString())); // only read: a missing list stays missing
        p.keySelector(1)->setCurrentIndex(60);
        for (int s = 0; s < 4; ++s)
            QCOMPARE(p.in<QComboBox>(p.layer(1)->splitUnits()[s], "splitNumber")->currentText(),
                     QString::number(seededValue(kSplitNumber, 60, s)));
        p.click(1, "copyButton");
        p.keySelector(1)->setCurrentIndex(21);
        p.click(1, "pasteButton");
        QList<int> sent;
        const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
        // The paste sends four parameters for each split; the numbers alone are picked out, in the
        // order they were sent.
        for (const ParameterWrite &w : writes)
            if (w.psId == kSplitNumber)
                sent << w.value;
        // Four different numbers in split order. A paste that took the default for a text it could
        // not resolve would send the same number four times.
        QCOMPARE(sent, (QList<int>{60, 61, 62, 63}));
        putBack(writes);
    }
    // The setting has to be restored before the next page is built, because a page registers the
    // name lists from the settings as they are at that moment.
    splitList = listBefore;
    Page listsBack({}); // the item lists follow the settings again
}

void TestPianoEditor::layerEnable_data()
{
    QTest::addColumn<bool>("enabled");

    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

// The layer group follows the enable box; a partly checked box changes nothing.
void TestPianoEditor::layerEnable()
{
    QFETCH(bool, enabled);

    QMap<QString, QString> values = set_;
    // Only layer 0 is varied; layer 1 stays enabled and shows at the end that each group follows
    // its own box.
    values.insert(PsDataContainer::makeKey(PS::Piano, kLayerEnable, {0}, 0), enabled ? "1" : "0");
    Page p(values);
    auto *box = p.in<QCheckBox>(p.layer(0), "layerEnable");
    auto *group = p.in<QGroupBox>(p.layer(0), "layerGroupBox");
    QCOMPARE(box->isChecked(), enabled);
    QCOMPARE(group->isEnabled(), enabled);
    {
        PsDataContainer::BusyScope busy(p.container.get());
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
    // Checked in both rows, because the partial state must neither enable nor disable. Code that
    // took any non-zero state as checked would fail in the disabled row, since
    // Qt::PartiallyChecked is 1.
    QCOMPARE(group->isEnabled(), enabled);
    QCOMPARE(p.in<QGroupBox>(p.layer(1), "layerGroupBox")->isEnabled(), true); // layer 1 enabled in the set
}

// Edits ------------------------------------------------------------------------------------------

void TestPianoEditor::editReachesInstrumentAndUndoes_data()
{
    QTest::addColumn<int>("layer"); // -1: the page's LFO fader
    QTest::addColumn<int>("split"); // -1: a layer control
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("psId");

    // The rows cover each depth of block numbers: none for the page, one for a layer control, and
    // three for a split control, on both layers.
    QTest::newRow("LFO rate") << -1 << -1 << "lfoAmpRate" << 19;
    QTest::newRow("layer volume") << 1 << -1 << "layerVolume" << kLayerVolume;
    QTest::newRow("split level of key 60") << 1 << 2 << "splitLevel" << kSplitLevel;
    QTest::newRow("range top of key 60, layer 0") << 0 << 3 << "velocityRangeTop" << kRangeTop;
}

// A fader moved on key 60 reaches the instrument; after a change to key 70 an undo puts the old
// value back in the container and the instrument, on key 60.
void TestPianoEditor::editReachesInstrumentAndUndoes()
{
    QFETCH(int, layer);
    QFETCH(int, split);
    QFETCH(QString, name);
    QFETCH(int, psId);

    Page p(set_);
    // The fader is searched under its own unit, because the four split units use the same names.
    QWidget *owner = p.page.get();
    BlockNumber block;
    if (layer >= 0) {
        p.keySelector(layer)->setCurrentIndex(60);
        owner = split < 0 ? static_cast<QWidget *>(p.layer(layer)) : p.layer(layer)->splitUnits()[split];
        // The block the edit should land on, kept for the whole test, so the undo is still checked
        // on key 60 after key 70 has been selected.
        block = split < 0 ? BlockNumber{quint16(layer)} : BlockNumber{quint16(layer), 60, quint16(split)};
    }
    auto *fader = p.in<SimpleFader>(owner, qPrintable(name));
    const QString before = p.container->valueString(uint(psId), block, 0);
    // Setting a fader to the value it already has would be no edit, so 6 is used when the old
    // value is 5.
    const quint64 moved = before.toULongLong() == 5 ? 6 : 5;
    fader->setValue(moved);

    QCOMPARE(p.container->valueString(uint(psId), block, 0), QString::number(moved));
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, psId);
    // The message carries more numbers than a layer control or page fader has, so just the leading
    // ones that matter are compared.
    QCOMPARE(writes[0].blocks.mid(0, block.size()), block);
    QCOMPARE(instrument_->value(PS::Piano, PS::Work, kArea, psId, block, 0), int(moved));

    // The split units now show another key. An undo that wrote through the current target of the
    // fader would change key 70 instead of key 60.
    if (layer >= 0)
        p.keySelector(layer)->setCurrentIndex(70);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    p.page->undoCurrentData();
    QCOMPARE(p.container->valueString(uint(psId), block, 0), before);
    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].blocks.mid(0, block.size()), block);
    // The undo itself brings the instrument back to its received value, so this test has no need
    // of putBack.
    QCOMPARE(instrument_->value(PS::Piano, PS::Work, kArea, psId, block, 0), before.toInt());
    if (split >= 0) {
        QCOMPARE(p.container->data(), set_);
        // The fader has to stay on the value of key 70: undoing an edit on a key that is not shown
        // must not put its old value on the screen.
        QCOMPARE(fader->value(), quint64(p.container->value(uint(psId), {quint16(layer), 70, quint16(split)}, 0)));
    }
}

TONALIS_TEST_MAIN(TestPianoEditor)
#include "tst_pianoeditor.moc"
