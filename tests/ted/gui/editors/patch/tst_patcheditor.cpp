// The Stage Setting page against the simulated instrument: its tabs, detached windows, name edit
// and shared lists, and its Common tab: the assign editors' placement and the phrase chosen in
// the data selector (scripted, never shown) with the button that names it.

#include <tests/support/TestMain.h>
#include "ui_PatchCommonUnitWidget.h"
#include "ui_PatchEditorWidget.h"

#include <ted/gui/editors/patch/PatchCommonUnitWidget.h>
#include <ted/gui/editors/patch/PatchEditorWidget.h>
#include <ted/gui/editors/zone/PatchCommonKnobSliEditWidget.h>
#include <ted/gui/editors/zone/PatchCommonPedalEditWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/support/SilenceAfter.h>
#include <tests/ted/gui/editors/patch/ScriptedSelector.h>
#include <tests/ted/gui/editors/zone/InstrumentTraffic.h>
#include <tests/ted/gui/editors/zone/ZonePage.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::skpr::data::Vk451v0110Info;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Patch::Id;

namespace {

using Page = ZonePage<PatchEditorWidget>;

// Category number phraseLabel() hands to the keyboard model. The expected button texts are built
// with it, so it has to be the category the button itself uses for its label.
constexpr int kPhraseCategory = 35;

// Records what the page passes on to its child editors.
class ProbeEditor : public EditorWidgetBase
{
public:
    using EditorWidgetBase::EditorWidgetBase;
    int category() const override { return PS::Patch; }
    // Logs the call and does not pass it on to the base class, so the list holds one entry for
    // each call from the page, in order.
    void setDetachedWindowVisibles(bool visible) override { calls << visible; }
    // A zero hint keeps the probe from asking the page for any room.
    QSize minimumSizeHint() const override { return {0, 0}; }
    QList<bool> calls;
};

// The stage-setting writes among what the instrument received; naming a phrase selects the
// phrase through System writes.
QList<ParameterWrite> patchWrites(SimulatedInstrument &instrument)
{
    // Works on a local list of what the instrument received so far. Tests empty the traffic just
    // before the action they check, so that only writes caused by it are counted.
    QList<ParameterWrite> writes = takeParameterWrites(instrument);
    writes.removeIf([](const ParameterWrite &w) { return w.category != PS::Patch; });
    return writes;
}

QString phraseLabel(int number)
{
    // Reads the global model at the time of the call and does not check it for null, so the tests
    // call this only after makePage().
    return kub::skpr::data::currentKeyboardInfo->dataNumberText(kPhraseCategory, PS::User, number);
}

} // namespace

// One simulated instrument serves the whole run, while each test builds its own page and gets a
// new selector. Values and named areas put into the instrument are not reset between tests, so a
// test sets up the state it depends on.
class TestPatchEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The page.
    void tabsAndDetachedTitles();
    void comboBoxesFollowTheirItems();
    void nameEdit();
    void sharedLists_data();
    void sharedLists();
    void resetWidgetTabPosition();
    void detachedWindowsFollowThePage();
    void detachedCommonTabStillSends();

    // The Common tab.
    void commonBindingsAndAssignEditors();
    void pedalEditReachesTheInstrument();
    void phraseChosenInTheSelector();
    void cancelledSelectorChangesNothing();
    void buttonTextWithoutIndexOrAnswer();

private:
    std::unique_ptr<Page> makePage();
    // Found by adoption order: a detached tab's unit lives in a window of its own.
    PatchCommonUnitWidget *common(Page &page)
    {
        // Position 3 is the Common unit, although its tab has index 1. value() gives null when
        // there are fewer children and the cast gives null for another type. Callers use the
        // result unchecked, so a change in adoption order has to be followed here.
        return qobject_cast<PatchCommonUnitWidget *>(page.page->childEditors().value(3));
    }

    std::unique_ptr<SimulatedInstrument> instrument_;
    std::shared_ptr<ScriptedSelector> selector_;
};

void TestPatchEditor::initTestCase()
{
    // The instrument has to exist before the connection is checked. A failure here ends the run,
    // since Qt Test skips the test functions when initTestCase() fails.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestPatchEditor::init()
{
    // A new selector for each test starts its run counter afresh, which is why the tests can
    // expect exactly one run. The member keeps a share, so a test can script the answer and then
    // read what the page asked for.
    selector_ = std::make_shared<ScriptedSelector>();
    EditorFormDialogs::set(selector_);
    takeInstrumentTraffic(*instrument_);
}

void TestPatchEditor::cleanup()
{
    // Takes the selector out of the global slot again. Qt Test calls cleanup() even after a failed
    // comparison has left the test early, so neither this nor the silence set by
    // buttonTextWithoutIndexOrAnswer() reaches the next test.
    EditorFormDialogs::set(nullptr);
    answerAgain(*instrument_);
}

void TestPatchEditor::cleanupTestCase()
{
    instrument_.reset();
}

std::unique_ptr<Page> TestPatchEditor::makePage()
{
    // Passes a function that creates the widget instead of a finished one, so ZonePage decides at
    // which point of its own setup the editor is built.
    return std::make_unique<Page>(Vk451v0110Info::instance(), [] { return new PatchEditorWidget; });
}

// The page ------------------------------------------------------------------------------------

void TestPatchEditor::tabsAndDetachedTitles()
{
    // An editor that was never set up already knows its category; no container or instrument data
    // is needed for that.
    PatchEditorWidget bare;
    QCOMPARE(bare.category(), int(PS::Patch));
    auto page = makePage();
    auto *tabs = page->page->form()->tabWidget;
    QCOMPARE(page->page->category(), int(PS::Patch));
    QCOMPARE(tabs->property("ID").toString(), QStringLiteral("StageSettingEdit"));
    QCOMPARE(tabs->currentIndex(), 0);
    const QStringList texts{" Zone ", " Common ", " System ", " Master "};
    const QStringList titles{"Stage Setting Zone Tab", "Stage Setting Common Tab", "Stage Setting System Tab",
                             "Stage Setting Master Tab"};
    QCOMPARE(tabs->count(), texts.size());
    // The same index is used before and after detaching, and the count is read again on each pass.
    // The loop therefore relies on a detached tab keeping its place in the tab widget.
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->tabText(i), texts[i]);
        tabs->detachTab(i, false);
        QCOMPARE(tabs->tabContainer(i)->windowTitle(), titles[i]);
    }
    // The children in adoption order, each alone in its tab's placeholder.
    const QList<EditorWidgetBase *> children = page->page->childEditors();
    // Adoption order is System, Master, Zone, Common, whereas the tabs read Zone, Common, System,
    // Master. common() depends on this order, so the checks below pin it.
    QCOMPARE(children.size(), 4);
    // Compares class names as text, since QCOMPARE compares C strings by content.
    QCOMPARE(children[0]->metaObject()->className(), "kub::ted::gui::PatchSystemEffectWidget");
    QCOMPARE(children[1]->metaObject()->className(), "kub::ted::gui::PatchMasterEffectWidget");
    QCOMPARE(children[2]->metaObject()->className(), "kub::ted::gui::PatchZoneWidget");
    QCOMPARE(page->page->form()->zone->layout()->itemAt(0)->widget(), children[2]);
    QCOMPARE(children[3], common(*page));
    // The cast gives null for any other kind of layout, so the check after it must come before the
    // layout is used.
    auto *layout = qobject_cast<QHBoxLayout *>(page->page->form()->common->layout());
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 2);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->itemAt(0)->widget(), common(*page));
}

// The forms measure their combo boxes before the items come; once shown, each box is as wide as its
// items ask, its minimum included (on its own a combo box keeps the minimum it worked out first).
void TestPatchEditor::comboBoxesFollowTheirItems()
{
    auto page = makePage();
    auto *tabs = page->page->form()->tabWidget;
    // The size hints matter only once the page is on screen, so it is shown here, unlike in most
    // other tests.
    page->page->show();
    int boxes = 0;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Waits on each pass, after the tab was switched, so the boxes are measured while their
        // own tab is the current one.
        QVERIFY(QTest::qWaitForWindowExposed(page->page.get()));
        for (const QComboBox *box : tabs->widget(i)->findChildren<QComboBox *>()) {
            // Leaves out boxes whose sizes say nothing about their items: those hidden on the
            // page, those with a fixed minimum number of characters, and those still empty.
            if (!box->isVisibleTo(page->page.get()) || box->minimumContentsLength() > 0 || box->count() == 0)
                continue;
            // A minimum worked out before the items arrived would be smaller than the size hint.
            // The object name goes into the message, because otherwise a failure in the loop would
            // not tell which box it was.
            QVERIFY2(box->minimumSizeHint() == box->sizeHint(), qPrintable(box->objectName()));
            ++boxes;
        }
    }
    // Guards against a loop that passes because it skipped nearly everything.
    QVERIFY(boxes > 10);
}

void TestPatchEditor::nameEdit()
{
    PatchEditorWidget bare;
    // The name edit comes with the page's setup; before that the accessor returns null.
    QVERIFY(!bare.nameLineEdit());

    auto page = makePage();
    DataNameLineEdit *edit = page->page->nameLineEdit();
    QVERIFY(edit);
    QVERIFY(edit->isHidden());
    QCOMPARE(edit->parentWidget(), page->page.get());
    // The edit is a child of the page but sits in none of its layout's places, which is what index
    // -1 means. It is still a bound part and so is reloaded with the others.
    QCOMPARE(page->page->layout()->indexOf(edit), -1);
    QCOMPARE(EditorWidgetBase::partPsId(edit), uint(PATCH_ETC_NAME));
    QVERIFY(page->page->parts().contains(edit));

    const QString name = QStringLiteral("Live Rig");
    // A name is stored as one value for each character, with the position as index: "L" goes to
    // index 0 and the final "g" of the eight characters to index 7.
    for (int i = 0; i < name.size(); ++i)
        page->container->setValue(name[i].unicode(), PATCH_ETC_NAME, {}, uint(i), false);
    page->page->reloadAllParts();
    // Only the first eight characters are written, so only the beginning of the text is compared.
    QVERIFY2(edit->text().startsWith(name), qPrintable(edit->text()));
}

void TestPatchEditor::sharedLists_data()
{
    QTest::addColumn<uint>("psId");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("tone numbers") << uint(PATCH_PART_TONE_NUM) << 2000 << "0" << "1999";
    // Both key lists cover notes 0 to 127. With twelve keys to an octave from C -1, G 9 lands at
    // 10 * 12 + 7 = 127, the last position.
    QTest::newRow("low key") << uint(PATCH_ETC_ZONE_KEYRANGE_LOW) << 128 << "C -1" << "G  9";
    QTest::newRow("high key") << uint(PATCH_ETC_ZONE_KEYRANGE_HI) << 128 << "C -1" << "G  9";
    QTest::newRow("arpeggio numbers") << uint(PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER) << 200 << "0" << "199";
    QTest::newRow("zone phrase numbers") << uint(PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER) << 1000 << "0" << "999";
    QTest::newRow("MIDI out channel") << uint(PATCH_ETC_MIDI_OUTCH) << 16 << "1" << "16";
    // The leading "Off" makes 17 items out of 16 channels and moves the channels up by one: "16"
    // is at position 16 here but at position 15 in the out list.
    QTest::newRow("MIDI in channel, Off first") << uint(PATCH_ETC_MIDI_INCH) << 17 << "Off" << "16";
    QTest::newRow("arpeggio hold") << uint(PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD) << 3 << "Off" << "Hold";
    QTest::newRow("phrase numbers") << uint(PATCH_ETC_PHRASE_SEQ_NUMBER) << 1000 << "0" << "999";
}

void TestPatchEditor::sharedLists()
{
    QFETCH(uint, psId);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    auto page = makePage();
    // Read from the table that all pages share, after the page has been made, and not from a combo
    // box.
    const QStringList items = kub::ted::data::PsItemStringTable::instance().items(PS::Patch, int(psId));
    QCOMPARE(items.size(), count);
    QCOMPARE(items.first(), first);
    QCOMPARE(items.last(), last);
    // The value of an item is its position.
    QCOMPARE(page->container->valueFromString(first, psId, {0}, 0), 0u);
}

void TestPatchEditor::resetWidgetTabPosition()
{
    auto page = makePage();
    auto *tabs = page->page->form()->tabWidget;
    // Moves away from the first tab, where a new page starts; otherwise the reset would have
    // nothing to change.
    tabs->setCurrentIndex(2);
    page->page->resetWidgetTabPosition();
    QCOMPARE(tabs->currentIndex(), 0);
}

void TestPatchEditor::detachedWindowsFollowThePage()
{
    auto page = makePage();
    auto *tabs = page->page->form()->tabWidget;
    // The page is the probe's parent and deletes it. Being a parent is not enough to get the
    // page's calls, so it is added as a child editor too.
    auto *probe = new ProbeEditor(page->page.get());
    page->page->addChildEditor(probe);
    tabs->detachTab(1, true);
    QWidget *window = tabs->tabContainer(1);
    QVERIFY(window->isVisible());

    page->page->setDetachedWindowVisibles(false);
    QVERIFY(!window->isVisible());
    // One call reaches the probe for each call on the page. The tab's window and the child editors
    // are told separately, so both are checked.
    QCOMPARE(probe->calls, QList<bool>{false});
    page->page->setDetachedWindowVisibles(true);
    QVERIFY(window->isVisible());
    QCOMPARE(probe->calls, (QList<bool>{false, true}));
}

void TestPatchEditor::detachedCommonTabStillSends()
{
    auto page = makePage();
    page->page->form()->tabWidget->detachTab(1, true);
    // Drops what building the page and detaching the tab caused, so the single write counted below
    // comes from the tempo dial.
    takeInstrumentTraffic(*instrument_);
    common(*page)->form()->tempo->setValue(142);
    const auto writes = patchWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(PATCH_ETC_TEMPO));
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_ETC_TEMPO, {}, 0), 142);
}

// The Common tab ------------------------------------------------------------------------------

void TestPatchEditor::commonBindingsAndAssignEditors()
{
    auto page = makePage();
    PatchCommonUnitWidget *unit = common(*page);
    Ui::PatchCommonUnitWidget *ui = unit->form();
    QList<uint> bound;
    for (EditorPartsMixin *part : unit->parts()) {
        bound << EditorWidgetBase::partPsId(part->widget());
        QVERIFY(EditorWidgetBase::partPsBlock(part->widget()).isEmpty());
    }
    // Compares the whole list, so an additional binding or a changed order fails as well as a
    // missing one. The inner parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(bound, (QList<uint>{PATCH_ETC_TEMPO, PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD, PATCH_ETC_PHRASE_SEQ_NUMBER,
                                 PATCH_ETC_HAMMER_RESPONSE}));
    // The hidden combo box is the bound control that holds the phrase number; the button only
    // shows it and opens the selector.
    QVERIFY(ui->phraseCombo->isHidden());
    QCOMPARE(ui->phraseButton->font().family(), QStringLiteral("MS Gothic"));
    QVERIFY(ui->phraseButton->styleSheet().startsWith(QStringLiteral("QToolButton {")));

    auto knobAt = [](QLayout *layout, int i) {
        return qobject_cast<PatchCommonKnobSliEditWidget *>(layout->itemAt(i)->widget());
    };
    QLayout *knobs = ui->knobEditWidget->layout();
    QCOMPARE(knobs->count(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(knobAt(knobs, i)->index(), i);
        QCOMPARE(knobAt(knobs, i)->kind(), int(PatchCommonKnobSliEditWidget::Knob));
    }
    QCOMPARE(knobs->contentsMargins(), QMargins(3, 3, 3, 3));
    auto *sliders = qobject_cast<QGridLayout *>(ui->sliderEditWidget->layout());
    QVERIFY(sliders);
    auto sliderAt = [&](int row, int column) {
        return qobject_cast<PatchCommonKnobSliEditWidget *>(sliders->itemAtPosition(row, column)->widget());
    };
    // The sliders count row by row with three to a row: row 1, column 1 gives 1 * 3 + 1 = 4, and
    // row 0, column 2 gives 2.
    QCOMPARE(sliderAt(1, 1)->index(), 4);
    QCOMPARE(sliderAt(0, 2)->index(), 2);
    QCOMPARE(sliderAt(0, 2)->kind(), int(PatchCommonKnobSliEditWidget::Slider));
    QCOMPARE(ui->modEditWidget->layout()->count(), 1);
    QCOMPARE(knobAt(ui->modEditWidget->layout(), 0)->kind(), int(PatchCommonKnobSliEditWidget::Modulation));
    QLayout *pedals = ui->pedalEditWidget->layout();
    QCOMPARE(pedals->count(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(qobject_cast<PatchCommonPedalEditWidget *>(pedals->itemAt(i)->widget())->pedalIndex(), i);
    // Four knobs, one modulation editor and two pedals make seven, which leaves six for the slider
    // grid.
    QCOMPARE(unit->childEditors().size(), 13);
    for (EditorWidgetBase *editor : unit->childEditors())
        QCOMPARE(editor->psDataContainer(), page->container.get());
}

void TestPatchEditor::pedalEditReachesTheInstrument()
{
    auto page = makePage();
    auto *pedal = common(*page)->form()->pedalEditWidget->layout()->itemAt(0)->widget();
    auto *onRate = pedal->findChild<EditorPartsDial2 *>(QStringLiteral("onRate"));
    // Chooses a value the dial does not have yet, 31 if it stands at 30 and 30 otherwise, so the
    // value found in the instrument must come from this edit.
    const int value = onRate->value() == 30 ? 31 : 30;
    onRate->setValue(value);
    takeParameterWrites(*instrument_);
    // Parameter and block are taken from the dial's own binding, so the test follows the form if
    // the pedal is bound elsewhere.
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, int(EditorWidgetBase::partPsId(onRate)),
                                EditorWidgetBase::partPsBlock(onRate), 0),
             value);
}

void TestPatchEditor::phraseChosenInTheSelector()
{
    // Names the phrase in the instrument before the page is made; the second line of the button
    // text is expected to be this name.
    instrument_->setArea(PS::PhraseDir, PS::User, 17, true, QStringLiteral("Blues Walk"), 4096);
    auto page = makePage();
    Ui::PatchCommonUnitWidget *ui = common(*page)->form();
    // Starts from a known phrase, which the selector should open on and undo should return to.
    ui->phraseCombo->setCurrentIndex(4);
    takeInstrumentTraffic(*instrument_);

    // The row the script will choose. The checks follow the click without waiting, so the whole
    // choice has to be finished when click() returns.
    selector_->row = 17;
    ui->phraseButton->click();
    QCOMPARE(selector_->runs, 1);
    QVERIFY(selector_->memoryChoiceHidden);
    QCOMPARE(selector_->presetRow, 4);
    QCOMPARE(ui->phraseCombo->currentIndex(), 17);
    // The choice is followed along its way: from the combo box to the container, then to the
    // instrument's work area, and last to the button's two lines.
    QCOMPARE(page->container->valueString(PATCH_ETC_PHRASE_SEQ_NUMBER, {}, 0), QStringLiteral("17"));
    takeParameterWrites(*instrument_);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_ETC_PHRASE_SEQ_NUMBER, {}, 0), 17);
    QCOMPARE(ui->phraseButton->text(), phraseLabel(17) + QStringLiteral("\nBlues Walk"));

    // Undo goes back to the phrase before, and so does the button.
    page->page->undoCurrentData();
    QCOMPARE(ui->phraseCombo->currentIndex(), 4);
    // The test gives phrase 4 no name, so only the number line and the line break are compared.
    QVERIFY(ui->phraseButton->text().startsWith(phraseLabel(4) + QLatin1Char('\n')));
}

void TestPatchEditor::cancelledSelectorChangesNothing()
{
    auto page = makePage();
    Ui::PatchCommonUnitWidget *ui = common(*page)->form();
    ui->phraseCombo->setCurrentIndex(2);
    const QString text = ui->phraseButton->text();
    takeInstrumentTraffic(*instrument_);

    // Row -1 stands for a selector closed without a choice. It has still been run once, which
    // tells a cancelled selector from one that never opened.
    selector_->row = -1;
    ui->phraseButton->click();
    QCOMPARE(selector_->runs, 1);
    QCOMPARE(ui->phraseCombo->currentIndex(), 2);
    QCOMPARE(ui->phraseButton->text(), text);
    // Looks at stage-setting writes only, because System writes that select a phrase for naming
    // are no edit of the stage setting.
    QVERIFY(patchWrites(*instrument_).isEmpty());
}

void TestPatchEditor::buttonTextWithoutIndexOrAnswer()
{
    auto page = makePage();
    Ui::PatchCommonUnitWidget *ui = common(*page)->form();
    ui->phraseCombo->setCurrentIndex(6);
    const QString text = ui->phraseButton->text();
    QVERIFY(text.startsWith(phraseLabel(6)));
    // With no current item there is no phrase to name, so the button keeps the last text and is
    // not cleared.
    ui->phraseCombo->setCurrentIndex(-1);
    QCOMPARE(ui->phraseButton->text(), text);

    // Shortens the wait for the answer that will not come. The setting is static and is not put
    // back, which is one reason to keep this test last in the class.
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(100);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    ui->phraseCombo->setCurrentIndex(9);
    // The number comes from the keyboard model and needs no answer. Only the name is lost, so the
    // line break stays with nothing after it.
    QCOMPARE(ui->phraseButton->text(), phraseLabel(9) + QLatin1Char('\n'));
}

TONALIS_TEST_MAIN(TestPatchEditor)
#include "tst_patcheditor.moc"
