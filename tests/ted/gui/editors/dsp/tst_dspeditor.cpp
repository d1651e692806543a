// The DSP page and its units on Work containers of both categories (Dsp and a tone's DSP block)
// against the simulated instrument: algorithm changes with their resets, the dynamic panning of
// the tone, undo of a change with the values it reset, the "Enable" bypass and what loading does
// to it, reloads that write nothing, the units' four states, the algorithm list read with the
// instrument's timbre, and the tone sub-page's "DSP EDIT" window.

#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>

#include <ted/gui/editors/dsp/DspAlgorithm.h>
#include <ted/gui/editors/dsp/DspEditorWidget.h>
#include <ted/gui/editors/dsp/DspParameterType.h>
#include <ted/gui/editors/dsp/DspParameterUnitWidgets.h>
#include <ted/gui/editors/dsp/ToneDspEditorWidget.h>
#include <ted/gui/editors/tone/ToneEditorWidgetSub.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/controls/DspLongParameterFader.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::DspAlgorithm;
using kub::ted::data::DspParameterDefinition;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

// Both areas serve twice: as the location of the container under test and as the area of direct
// requests to the instrument. The two must agree, or onInstrument() would read other memory than
// the page edits.
constexpr int kDspArea = 1;
constexpr int kToneArea = 3;

int areaOf(int category)
{
    return category == PS::Tone ? kToneArea : kDspArea;
}

// A DSP page of the category on a Work container, set up as a host does it.
struct DspPage {
    int category;
    // Declared before the page, so it is destroyed after it: the page holds a plain pointer to
    // this container.
    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<DspEditorWidget> page;
    // algorithm() hands out references into this list, so it is filled once in the constructor and
    // left alone afterwards.
    QList<DspAlgorithm> catalogue;

    // The location comes first, then the page gets the container, builds its lists and sets up its
    // editor. The container leaves its busy state before the parts are loaded from it, so a test
    // starts with units that show the container's values.
    explicit DspPage(int category) : category(category), container(std::make_unique<PsDataContainer>(category))
    {
        container->setLocation(PS::Work, areaOf(category));
        page.reset(category == PS::Tone ? new ToneDspEditorWidget : new DspEditorWidget);
        page->setPsDataContainer(container.get());
        page->reloadListsRecursively();
        page->setupEditor();
        container->endBusy();
        page->reloadAllParts();
        kub::ted::data::dspAlgorithmCatalogue(catalogue);
    }

    LookupComboBox *selector() const { return page->findChild<LookupComboBox *>(QStringLiteral("dspAlgorithm")); }
    QPushButton *enable() const { return page->findChild<QPushButton *>(QStringLiteral("enableButton")); }
    // As the user picks it.
    void choose(const QString &name) const { selector()->setCurrentIndex(selector()->findText(name)); }
    // The result of the lookup is dereferenced at once: the name has to be one of the catalogue's.
    const DspAlgorithm &algorithm(const QString &name) const { return *kub::ted::data::dspAlgorithmByName(catalogue, name); }

    // The page supplies the parameter ids, which differ between the two categories, so one test
    // body can serve both. Element j of the array behind an id belongs to unit j.
    uint p7() const { return page->parameter7PsId(); }
    uint p16() const { return page->parameter16PsId(); }
    uint value7(int j) const { return container->value(p7(), {}, uint(j)); }
    uint value16(int j) const { return container->value(p16(), {}, uint(j)); }
    QString algorithmText() const { return container->valueString(page->algorithmPsId(), {}, 0); }
    int undoIndex() const { return page->undoBuffer()->currentIndex(); }

    // Stores values as a set read from a file is stored: no signals, nothing sent.
    void store(const QList<QPair<uint, QPair<uint, QString>>> &values) const
    {
        container->setLoading(true);
        // An entry is (parameter id, (element index, text)), so {78, {0, "Chorus"}} stores
        // "Chorus" in element 0 of parameter 78.
        for (const auto &[psId, element] : values)
            container->setValueString(element.second, psId, {}, element.first, false);
        container->setLoading(false);
    }
};

// Asks the instrument itself, past the container, so a comparison with it shows that a value was
// really sent. A failed request gives -1, which none of the expected values equals.
int onInstrument(int category, uint psId, uint index)
{
    bool ok = false;
    const int value = kub::ted::data::keyboardCommunicatorTed()->requestParameterValue(
        category, int(psId), int(index), areaOf(category), {}, PS::Work, &ok);
    return ok ? value : -1;
}

// The page of a DspPage is not shown on screen, so isVisible() would be false for each part.
// isVisibleTo() tells whether the part would appear if its unit did.
bool shows(AbstractDspParameterUnitWidget *unit, EditorPartsMixin *part)
{
    return part->widget()->isVisibleTo(unit);
}

// A unit without a parameter hides its name as well as its dial, item box and long fader. One of
// them left visible is enough to make it count as not blank.
bool isBlank(AbstractDspParameterUnitWidget *unit)
{
    return !unit->findChild<QLabel *>(QStringLiteral("name"))->isVisibleTo(unit) && !shows(unit, unit->dialPart()) &&
           !shows(unit, unit->itemBoxPart()) && !shows(unit, unit->longFaderPart());
}

// Reads the text the user sees beside the fader, which is hexadecimal and shows the stored word,
// not the fader's own position.
QString faderText(AbstractDspParameterUnitWidget *unit)
{
    return unit->longFaderPart()->widget()->findChild<QLineEdit *>()->text();
}

} // namespace

// One simulated instrument serves the whole run, and values that one test leaves on it are not
// cleared by init(). Each test therefore builds its own page and container and chooses the
// algorithm it needs before it compares anything with the instrument.
class TestDspEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void algorithmChange_data();
    void algorithmChange();
    void sameAlgorithmResetsNothing();
    void receivedSetResetsNothing();
    void undoGivesBackResetValues_data();
    void undoGivesBackResetValues();
    void enableRestores_data();
    void enableRestores();
    void enableOnThroughWritesNothing();
    void loadingWhileBypassed_data();
    void loadingWhileBypassed();
    void reloadWritesNothing();
    void unitStates();
    void longFaderDefaultAction();
    void blankUnitReadsNothing();
    void algorithmListWithTheTimbre();
    void toneSubPageOpensThisPage();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

// The instrument is created before the communicator is asked for its connection, as the check
// needs something to be connected to.
void TestDspEditor::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestDspEditor::init()
{
    // Taking the writes also empties the record. The result is dropped here, so a test does not
    // count what the one before it sent.
    takeParameterWrites(*instrument_);
}

void TestDspEditor::cleanupTestCase()
{
    // The communicator goes before the instrument it talks to, the reverse of the order in which
    // they were set up.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestDspEditor::algorithmChange_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("algorithm");

    for (int category : {int(PS::Dsp), int(PS::Tone)}) {
        const char *set = category == PS::Dsp ? "Dsp" : "Tone";
        // Six algorithms for two categories give twelve rows. "Through" is among them because it
        // is the one for which the tone's dynamic panning is expected to be off. Qt Test turns the
        // plain C string into the QString of the column.
        for (const char *algorithm : {"Through", "Equalizer", "Delay", "Rotary", "Enhancer", "Piano Effect"})
            QTest::addRow("%s %s", set, algorithm) << category << algorithm;
    }
}

void TestDspEditor::algorithmChange()
{
    QFETCH(int, category);
    QFETCH(QString, algorithm);

    DspPage p(category);
    // A new container already stands on "Through", so choosing that at once would change nothing.
    // Starting from another algorithm makes the choice under test a real change, and "Flanger"
    // takes over should a row ever be "Chorus" itself.
    p.choose(algorithm == QLatin1String("Chorus") ? QStringLiteral("Flanger") : QStringLiteral("Chorus"));
    const int undoBefore = p.undoIndex();
    p.choose(algorithm);
    QCOMPARE(p.algorithmText(), algorithm);
    // The choice resets a whole set of values on top of the algorithm, yet it must count as one
    // undo step. The index was taken after the first choice, so that one is not included.
    QCOMPARE(p.undoIndex(), undoBefore + 1);

    const DspAlgorithm &a = p.algorithm(algorithm);
    const QList<DspParameter7UnitWidget *> units7 = p.page->parameter7Units();
    const QList<DspParameter16UnitWidget *> units16 = p.page->parameter16Units();
    QCOMPARE(units7.size(), 32);
    QCOMPARE(units16.size(), 16);
    for (int j = 0; j < units7.size(); ++j) {
        // The page has a fixed 32 short and 16 long units. Those past the end of the algorithm's
        // parameter list have to be blank, not left with the controls of the algorithm before.
        if (j >= a.parameters7.size()) {
            QVERIFY2(isBlank(units7[j]), qPrintable(QString::number(j)));
            continue;
        }
        const DspParameterDefinition &row = a.parameters7[j];
        // The row's type decides the control: an item box for values with names, a dial for plain
        // numbers. Exactly one of the two may show, and the long fader is kept for the 16 long
        // units.
        const bool items = row.type->hasItems();
        QCOMPARE(shows(units7[j], units7[j]->itemBoxPart()), items);
        QCOMPARE(shows(units7[j], units7[j]->dialPart()), !items);
        QVERIFY(!shows(units7[j], units7[j]->longFaderPart()));
        QCOMPARE(p.value7(j), uint(row.defaultValue));
        // The reset has to reach the instrument as well as the container. Otherwise the new
        // algorithm would sound with the values of the old one while the page shows defaults.
        QCOMPARE(onInstrument(category, p.p7(), uint(j)), row.defaultValue);
    }
    for (int j = 0; j < units16.size(); ++j) {
        if (j >= a.parameters16.size()) {
            QVERIFY(isBlank(units16[j]));
            continue;
        }
        QVERIFY(shows(units16[j], units16[j]->longFaderPart()));
        QVERIFY(!shows(units16[j], units16[j]->dialPart()));
        QCOMPARE(p.value16(j), uint(a.parameters16[j].defaultValue));
        QCOMPARE(onInstrument(category, p.p16(), uint(j)), a.parameters16[j].defaultValue);
    }
    if (category == PS::Tone) {
        // Choosing "Through" switches the tone's dynamic panning to 0, and the other algorithms of
        // the table switch it to 1. The Dsp category is left out, as this parameter belongs to the
        // tone.
        const uint panning = algorithm == QLatin1String("Through") ? 0 : 1;
        QCOMPARE(p.container->value(kub::skpr::sysex::PsParam::Tone::TONE_TONE_DYNAMIC_PANNING, {}, 0), panning);
        QCOMPARE(onInstrument(PS::Tone, kub::skpr::sysex::PsParam::Tone::TONE_TONE_DYNAMIC_PANNING, 0), int(panning));
    }
}

void TestDspEditor::sameAlgorithmResetsNothing()
{
    DspPage p(PS::Dsp);
    p.choose(QStringLiteral("Delay"));
    // 50 is not the default of Delay's first parameter, which is 96 in the tone sub-page test
    // below, so an unwanted reset would be noticed.
    p.page->parameter7Units()[0]->dialPart()->setValue(QVariant(50));
    QCOMPARE(p.value7(0), 50u);
    takeParameterWrites(*instrument_);
    const int undoBefore = p.undoIndex();

    // The selector reports the same choice again.
    p.selector()->setValue(QVariant(QStringLiteral("Delay")));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // The algorithm itself is sent once more, but that is the single write: no parameter follows
    // it, the 50 stays and no undo step is added.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(uint(writes[0].psId), p.page->algorithmPsId());
    QCOMPARE(p.value7(0), 50u);
    QCOMPARE(p.undoIndex(), undoBefore);
}

void TestDspEditor::receivedSetResetsNothing()
{
    DspPage p(PS::Tone);
    p.choose(QStringLiteral("Rotary"));
    // The instrument holds a Delay whose first parameter is no default, and no dynamic panning.
    auto *communicator = kub::ted::data::keyboardCommunicatorTed();
    // These go straight to the instrument, so the container still holds the Rotary when the
    // receive begins. The algorithm therefore changes during the receive, which is just when a
    // reset could wrongly start. 19 is the number of Delay.
    communicator->sendParameterValue(PS::Tone, int(p.page->algorithmPsId()), 19, 0, kToneArea, {}, PS::Work);
    communicator->sendParameterValue(PS::Tone, int(p.p7()), 33, 0, kToneArea, {}, PS::Work);
    communicator->sendParameterValue(PS::Tone, kub::skpr::sysex::PsParam::Tone::TONE_TONE_DYNAMIC_PANNING, 0, 0,
                                     kToneArea, {}, PS::Work);
    takeParameterWrites(*instrument_);

    // Read whole, the values are stored one by one with their change signals, but not sent.
    QCOMPARE(kub::ted::data::PsReceiveAllParameters(p.container.get(), PS::Work, kToneArea),
             kub::skpr::comm::CommandErrorCode::None);
    // The three values sent above were taken out of the record beforehand, so anything found here
    // would have been written by the page in answer to the change signals.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(p.algorithmText(), QStringLiteral("Delay"));
    QCOMPARE(p.value7(0), 33u);
    // Had the user picked Delay, the panning would now be 1. A received set keeps its own 0, just
    // as its first parameter stays at 33.
    QCOMPARE(p.container->value(kub::skpr::sysex::PsParam::Tone::TONE_TONE_DYNAMIC_PANNING, {}, 0), 0u);
}

void TestDspEditor::undoGivesBackResetValues_data()
{
    QTest::addColumn<int>("category");
    QTest::newRow("Dsp") << int(PS::Dsp);
    QTest::newRow("Tone") << int(PS::Tone);
}

void TestDspEditor::undoGivesBackResetValues()
{
    QFETCH(int, category);

    DspPage p(category);
    p.choose(QStringLiteral("Rotary"));
    auto *unit2 = p.page->parameter7Units()[2];
    auto *long0 = p.page->parameter16Units()[0];
    auto *long1 = p.page->parameter16Units()[1];
    unit2->dialPart()->setValue(QVariant(50));
    long0->longFaderPart()->setValue(QVariant(100000));
    // The fader takes a position while the container keeps the word: 1000 + 524288 = 525288,
    // compared on the next line.
    long1->longFaderPart()->setValue(QVariant(1000)); // "PhaserManual": word = position + 0x80000
    QCOMPARE(p.value16(1), 525288u);

    p.choose(QStringLiteral("Delay"));
    // 64 is Delay's default in the place where the Rotary had 50. This confirms that the change
    // overwrote something, without which the undo would prove nothing.
    QCOMPARE(p.value7(2), 64u);

    // A single undo has to bring back the algorithm together with the values it reset. If the
    // return to Rotary started a reset of its own that ran last, the 50 and the two long values
    // would end up as Rotary's defaults.
    p.page->undoCurrentData();
    QCOMPARE(p.algorithmText(), QStringLiteral("Rotary"));
    QCOMPARE(p.selector()->currentText(), QStringLiteral("Rotary"));
    QCOMPARE(p.value7(2), 50u);
    QCOMPARE(p.value16(0), 100000u);
    QCOMPARE(p.value16(1), 525288u);
    // 11 is the number of Rotary. The instrument has to follow the undo too, values included.
    QCOMPARE(onInstrument(category, p.page->algorithmPsId(), 0), 11);
    QCOMPARE(onInstrument(category, p.p7(), 2), 50);
    QCOMPARE(onInstrument(category, p.p16(), 0), 100000);
    QCOMPARE(onInstrument(category, p.p16(), 1), 525288);
    // The text is the word and not the position: 525288 is 803E8 in hexadecimal, while the
    // position 1000 would be 3E8.
    QCOMPARE(faderText(long1), QStringLiteral("803E8"));
    // Unit 0 shows an item text again, so the undo has also set up the units for the Rotary's rows
    // and not just put numbers back.
    QCOMPARE(p.page->parameter7Units()[0]->itemBoxPart()->valueString(), QStringLiteral("Fast"));

    // A redo repeats the change with its resets, so the third parameter returns to 64 and is sent
    // again.
    p.page->redoCurrentData();
    QCOMPARE(p.algorithmText(), QStringLiteral("Delay"));
    QCOMPARE(p.value7(2), 64u);
    QCOMPARE(onInstrument(category, p.p7(), 2), 64);
}

void TestDspEditor::enableRestores_data()
{
    undoGivesBackResetValues_data();
}

void TestDspEditor::enableRestores()
{
    QFETCH(int, category);
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_DYNAMIC_PANNING;

    DspPage p(category);
    p.choose(QStringLiteral("Rotary"));
    p.page->parameter7Units()[2]->dialPart()->setValue(QVariant(50));
    p.page->parameter16Units()[0]->longFaderPart()->setValue(QVariant(100000));
    // A letter is put into the name so that the test can tell whether the bypass gives back the
    // name along with the parameters.
    p.container->setValue(81, p.page->namePsId(), {}, 0, true); // "Q"
    const int undoBefore = p.undoIndex();

    p.enable()->click();
    // A checked button means bypassed. The container then really holds "Through", and the selector
    // is locked so that no other algorithm can be picked until the bypass ends.
    QVERIFY(p.enable()->isChecked());
    QCOMPARE(p.algorithmText(), QStringLiteral("Through"));
    QCOMPARE(onInstrument(category, p.page->algorithmPsId(), 0), 0);
    QVERIFY(!p.selector()->isEnabled());
    // Going into the bypass is one undo step, however many values it changes.
    QCOMPARE(p.undoIndex(), undoBefore + 1);
    if (category == PS::Tone)
        QCOMPARE(onInstrument(category, TONE_TONE_DYNAMIC_PANNING, 0), 0);

    p.enable()->click();
    QVERIFY(!p.enable()->isChecked());
    QVERIFY(p.selector()->isEnabled());
    // Back from "Through" the saved values have to win over the defaults that a change to Rotary
    // would normally set: 50 and 100000 return in the container, in the controls and on the
    // instrument.
    QCOMPARE(p.algorithmText(), QStringLiteral("Rotary"));
    QCOMPARE(p.selector()->currentText(), QStringLiteral("Rotary"));
    QCOMPARE(p.value7(2), 50u);
    QCOMPARE(p.value16(0), 100000u);
    QCOMPARE(p.container->value(p.page->namePsId(), {}, 0), 81u);
    QCOMPARE(onInstrument(category, p.page->algorithmPsId(), 0), 11);
    QCOMPARE(onInstrument(category, p.p7(), 2), 50);
    QCOMPARE(onInstrument(category, p.p16(), 0), 100000);
    QCOMPARE(onInstrument(category, p.page->namePsId(), 0), 81);
    if (category == PS::Tone)
        QCOMPARE(onInstrument(category, TONE_TONE_DYNAMIC_PANNING, 0), 1);
    QCOMPARE(p.page->parameter7Units()[2]->dialPart()->valueString(), QStringLiteral("50"));
}

void TestDspEditor::enableOnThroughWritesNothing()
{
    DspPage p(PS::Tone);
    QCOMPARE(p.algorithmText(), QStringLiteral("Through"));
    takeParameterWrites(*instrument_);
    p.enable()->click();
    // The page already stands on "Through", so going into the bypass has nothing to change and
    // must send nothing. The lock of the selector still follows the button.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QVERIFY(!p.selector()->isEnabled());
    p.enable()->click();
    QVERIFY(p.selector()->isEnabled());
    QCOMPARE(p.algorithmText(), QStringLiteral("Through"));
}

void TestDspEditor::loadingWhileBypassed_data()
{
    QTest::addColumn<bool>("newContainer");
    QTest::newRow("loaded into the container") << false;
    QTest::newRow("a new container") << true;
}

void TestDspEditor::loadingWhileBypassed()
{
    QFETCH(bool, newContainer);

    DspPage p(PS::Dsp);
    p.choose(QStringLiteral("Rotary"));
    // This Rotary with its 50 is what the bypass saves. It must not come back once another set has
    // been loaded.
    p.page->parameter7Units()[2]->dialPart()->setValue(QVariant(50));
    p.enable()->click();
    QVERIFY(!p.selector()->isEnabled());

    // Another set: a Delay with its first parameter at 33.
    auto other = std::make_unique<PsDataContainer>(PS::Dsp);
    other->setLocation(PS::Work, kDspArea);
    other->endBusy();
    other->setLoading(true);
    other->setValueString(QStringLiteral("Delay"), p.page->algorithmPsId(), {}, 0, false);
    other->setValueString(QStringLiteral("33"), p.p7(), {}, 0, false);
    other->setLoading(false);
    takeParameterWrites(*instrument_);
    if (newContainer) {
        p.page->setPsDataContainerAndReload(other.get());
        // The page already points to the new container, and swapping the pointers moves neither
        // object. Afterwards p owns the one its page uses, and the old one dies with this
        // function. Without the swap the new container would be destroyed before the page.
        std::swap(p.container, other);
    } else {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.txt"));
        other->save(path);
        p.container->load(path, QStringLiteral("Other"), PS::Work, kDspArea);
        // Loading replaces the values inside the same container, so the pointer is no sign of a
        // new set. Handing it to the page again makes the page drop its bypass and show what was
        // loaded.
        p.page->setPsDataContainerAndReload(p.container.get());
    }
    QVERIFY(!p.enable()->isChecked());
    QVERIFY(p.selector()->isEnabled());
    QCOMPARE(p.selector()->currentText(), QStringLiteral("Delay"));
    // Ending the bypass this way restores nothing: the saved Rotary is dropped without a write,
    // and the loaded Delay stays as it is.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(p.algorithmText(), QStringLiteral("Delay"));
    QCOMPARE(p.value7(0), 33u);
    QCOMPARE(p.page->parameter7Units()[0]->dialPart()->valueString(), QStringLiteral("33"));

    // The page goes on with the new set: a bypass now saves and gives back its items.
    p.enable()->click();
    QCOMPARE(p.algorithmText(), QStringLiteral("Through"));
    p.enable()->click();
    QCOMPARE(p.algorithmText(), QStringLiteral("Delay"));
    QCOMPARE(p.value7(0), 33u);
}

void TestDspEditor::reloadWritesNothing()
{
    DspPage p(PS::Tone);
    auto *long0 = p.page->parameter16Units()[0];
    auto *fader = static_cast<DspLongParameterFader *>(long0->longFaderPart());

    p.store({{78, {0, QStringLiteral("Chorus")}}, {80, {0, QStringLiteral("700")}}});
    takeParameterWrites(*instrument_);
    p.page->reloadAllParts();
    // The range belongs to Chorus's row, and the stored 700 lies within it, so position and word
    // are the same here.
    QCOMPARE(std::make_pair(fader->minimum(), fader->maximum()), std::make_pair(quint64(513), quint64(1023)));
    QCOMPARE(fader->value(), quint64(700));

    p.store({{78, {0, QStringLiteral("Enhancer")}}, {80, {0, QStringLiteral("589824")}}});
    p.page->reloadAllParts();
    // The new range shares nothing with the old one: 700 is below the new minimum of 32769, and
    // 65536 is above the old maximum of 1023. Any clamping on the way must not be stored as an
    // edit.
    QCOMPARE(std::make_pair(fader->minimum(), fader->maximum()), std::make_pair(quint64(32769), quint64(524288)));
    // The position is the stored word less 0x80000: 589824 - 524288 = 65536. The text keeps the
    // whole word, 90000 in hexadecimal.
    QCOMPARE(fader->value(), quint64(65536));
    QCOMPARE(faderText(long0), QStringLiteral("90000"));
    QCOMPARE(long0->findChild<QLabel *>(QStringLiteral("name"))->text(), QStringLiteral("LowPhase"));
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(p.container->valueString(80, {}, 0), QStringLiteral("589824"));
}

void TestDspEditor::unitStates()
{
    DspPage p(PS::Dsp);
    p.choose(QStringLiteral("Equalizer"));
    auto *unit0 = p.page->parameter7Units()[0];
    auto *unit1 = p.page->parameter7Units()[1];
    QCOMPARE(unit0->findChild<QLabel *>(QStringLiteral("name"))->text(), QStringLiteral("Eq1Frequency"));
    auto *box = static_cast<LookupComboBox *>(unit0->itemBoxPart());
    QCOMPARE(box->count(), 20);
    // The position in the list is not the value: entry 11 of the 20 shows "1.3kHz", while the
    // instrument holds 1 for it.
    QCOMPARE(box->currentIndex(), 11);
    QCOMPARE(p.container->valueString(p.p7(), {}, 0), QStringLiteral("1.3kHz"));
    QCOMPARE(onInstrument(PS::Dsp, p.p7(), 0), 1);
    auto *dial = static_cast<EditorPartsDial2 *>(unit1->dialPart());
    // The range reaches 12 to either side of the centre: 64 - 12 = 52 and 64 + 12 = 76.
    QCOMPARE(std::make_tuple(dial->minimum(), dial->maximum(), dial->value(), dial->centerValue()),
             std::make_tuple(52, 76, 64, 64));

    // The same unit as a long fader: hexadecimal, the stored word above the fader's maximum.
    p.choose(QStringLiteral("Enhancer"));
    auto *long0 = p.page->parameter16Units()[0];
    QCOMPARE(faderText(long0), QStringLiteral("90000"));
    QCOMPARE(p.value16(0), 589824u);
    QCOMPARE(onInstrument(PS::Dsp, p.p16(), 0), 589824);
    // And from a dial to an item box and back: nothing of the old row stays.
    p.choose(QStringLiteral("Delay"));
    QVERIFY(shows(unit0, unit0->dialPart()));
    // This is the dial fetched while Equalizer was chosen. Units keep their controls through a
    // change of algorithm and give them new ranges, so the pointer still holds.
    QCOMPARE(std::make_pair(dial->minimum(), dial->maximum()), std::make_pair(0, 127));
    QCOMPARE(p.page->parameter7Units()[8]->itemBoxPart()->valueString(), QStringLiteral("Off"));
}

void TestDspEditor::longFaderDefaultAction()
{
    DspPage p(PS::Dsp);
    p.choose(QStringLiteral("Compressor"));
    auto *rate = p.page->parameter16Units()[1];
    QCOMPARE(p.value16(1), 524160u);
    // The long array has no provider: its default is the attribute's, whatever the algorithm.
    rate->partsToDefault(rate->longFaderPart());
    // Compressor's own default for this parameter is the 524160 seen above. The default action
    // gives 0 instead, and sends it.
    QCOMPARE(p.value16(1), 0u);
    QCOMPARE(onInstrument(PS::Dsp, p.p16(), 1), 0);
    QCOMPARE(faderText(rate), QStringLiteral("0"));
    // A 7-bit default follows the algorithm's row.
    auto *release = p.page->parameter7Units()[1];
    release->dialPart()->setValue(QVariant(3));
    // The dial is moved to 3 first, so that the return to 126 is a real change and not the value
    // left from choosing the algorithm.
    release->partsToDefault(release->dialPart());
    QCOMPARE(p.value7(1), 126u);
}

void TestDspEditor::blankUnitReadsNothing()
{
    DspPage p(PS::Dsp);
    p.choose(QStringLiteral("Delay"));
    auto *blank = p.page->parameter7Units()[20];
    QVERIFY(isBlank(blank));
    auto *dial = static_cast<EditorPartsDial2 *>(blank->dialPart());
    {
        // With its signals blocked, the dial can be given a marker without the page storing 99 in
        // the container.
        const QSignalBlocker quiet(dial);
        dial->setValue(99);
    }
    p.container->setValue(5, p.p7(), {}, 20, false);
    p.page->reloadAllParts();
    // The container now has 5 for this element. A blank unit that still read its value would show
    // 5, so the marker 99 proves that the reload passed it by.
    QCOMPARE(dial->value(), 99);
    QVERIFY(isBlank(blank));
}

void TestDspEditor::algorithmListWithTheTimbre()
{
    DspPage p(PS::Tone);
    p.choose(QStringLiteral("Phaser"));
    QCOMPARE(p.selector()->count(), 21);

    // The reload below waits for an answer that does not come. The shorter timeout keeps that wait
    // brief.
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(100);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    p.page->reloadAlgorithmList();
    // Fault and timeout are put back before the checks, because a failed QCOMPARE leaves the
    // function at once and the later tests would then meet a silent instrument.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kub::skpr::comm::AbstractCommand::kDefaultReplyTimeoutMs);
    // Without the timbre the list still has its 21 entries and the choice is kept.
    QCOMPARE(p.selector()->count(), 21);
    QCOMPARE(p.selector()->currentText(), QStringLiteral("Phaser"));

    takeParameterWrites(*instrument_);
    p.page->reloadAlgorithmList();
    QCOMPARE(p.selector()->count(), 21);
    QCOMPARE(p.selector()->currentText(), QStringLiteral("Phaser"));
    QCOMPARE(p.algorithmText(), QStringLiteral("Phaser"));
}

void TestDspEditor::toneSubPageOpensThisPage()
{
    // Declared before the page that points to it, so it outlives the page.
    PsDataContainer container(PS::Tone);
    container.setLocation(PS::Work, kToneArea);
    ToneEditorWidgetSub sub;
    sub.setPsDataContainer(&container);
    sub.reloadListsRecursively();
    sub.setupEditor();
    container.endBusy();
    sub.reloadAllParts();
    // Unlike the tests on a DspPage, this one needs the page on screen: it clicks with the mouse
    // and asks for real visibility.
    sub.show();

    auto *button = sub.findChild<QPushButton *>(QStringLiteral("dspEditButton"));
    // value(0) gives null for an empty list, and the cast gives null for an editor of another
    // type. The check below covers both.
    auto *window = dynamic_cast<ToneDspEditorWidget *>(sub.childEditors().value(0));
    QVERIFY(window);
    QVERIFY(window->isWindow());
    // The window exists, hidden, before the button is first pressed. The click merely shows it,
    // and the button stays disabled until it closes, so it cannot be opened twice.
    QVERIFY(!window->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(window->isVisible());
    QVERIFY(!button->isEnabled());
    QCOMPARE(window->windowTitle(), QStringLiteral("DSP Editor Wdiget"));
    QCOMPARE(window->parameter7Units().size(), 32);
    // The window works on the sub-page's own container, so its edits need no copying back.
    QCOMPARE(window->psDataContainer(), &container);

    // It edits the tone's DSP block.
    auto *selector = window->findChild<LookupComboBox *>(QStringLiteral("dspAlgorithm"));
    selector->setCurrentIndex(selector->findText(QStringLiteral("Delay")));
    QCOMPARE(container.valueString(kub::skpr::sysex::PsParam::Tone::TONE_TONE_DSP_ALGORITHM, {}, 0),
             QStringLiteral("Delay"));
    // Choosing Delay here runs the same resets as on the page itself: its first parameter arrives
    // on the instrument with the default 96.
    QCOMPARE(onInstrument(PS::Tone, kub::skpr::sysex::PsParam::Tone::TONE_TONE_DSP_PARAMETER7, 0), 96);

    window->close();
    QVERIFY(button->isEnabled());
}

TONALIS_TEST_MAIN(TestDspEditor)
#include "tst_dspeditor.moc"
