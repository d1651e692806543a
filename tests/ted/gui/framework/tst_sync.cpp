// Linking of like units: absolute and relative propagation on the four-unit mixer fixture, the
// sync buttons and their menu, the process-wide suspension, and a linked change's way to the
// simulated instrument and back through undo.

#include <tests/support/LinkedUnitsPage.h>
#include <tests/support/TestMain.h>

#include <tests/support/ParameterWrites.h>

#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/undo/UserAction.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <ted/data/PsItemStringTable.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace fixture;
using kub::ted::gui::EditorPartsUndoBufferItem;
using platform::instrument::SimulatedInstrument;

// The test tables carry their columns in QVariants, so the list type has to be known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// A control that cannot show anything: linking must skip it and go on.
class RefusingPart : public QWidget, public EditorPartsMixin {
public:
    explicit RefusingPart(QWidget *parent) : QWidget(parent) {}
    // Throws the QString itself. A handler for std::exception alone would not catch it.
    void setValue(const QString &value) override { throw value; }
    void setValue(const QVariant &) override {}
    QWidget *widget() override { return this; }
    void setItemList(const QStringList &) override {}
    QString valueString() const override { return {}; }
    void setParameterAttrib(const kub::skpr::sysex::PsParameterAttrib *) override {}
    int valueDistance(const QString &, const QString &) const override { return 0; }
    QString steppedValue(const QString &value, int) const override { return value; }
};

// An entry whose apply moves a fader as the user would, so that the fader reports the value.
class FaderMoveItem : public kub::ted::gui::UndoBufferItem {
public:
    FaderMoveItem(SimpleFader *fader, quint64 before, quint64 after) : fader(fader), before(before), after(after) {}
    // The copy is a new object that the caller has to take over. It points to the same fader and
    // carries only the two values, not the owner of the original.
    FaderMoveItem *clone() const override { return new FaderMoveItem(fader, before, after); }
    void apply(bool redo) override
    {
        // Must stand before setValue. The fader reports the move as if the user had made it, and
        // without the suspension that report could add an entry while another is being applied.
        const kub::ted::gui::UndoBuffer::Suspension quiet(owner);
        fader->setValue(redo ? after : before);
    }
    // Not owned: the fader has to live as long as the entry can still be applied.
    SimpleFader *fader;
    quint64 before, after;
};

// Finds an entry by its exact text, or gives null when there is none, which syncAllEntries checks
// before it triggers the action.
QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Reads the colour in view at the moment, whether the button is on or off. The caller compares it
// with the on or the off colour accordingly.
QColor onButtonColor(PartsSyncButton *b)
{
    return b->palette().color(QPalette::Button);
}

} // namespace

// Each test and each data row gets a mixer of its own from init, while the instrument is shared by
// the whole run.
class TestSync : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void propagation_data();
    void propagation();
    void ownControlIsSetOnce();
    void switchesStepRelatively();
    void affectedPartsFollowLinking_data();
    void affectedPartsFollowLinking();
    void buttonSwitchedOnLinksFromNextChange();
    void partRegisteredTwiceIsSetTwice();
    void throwingControlIsSkipped();
    void syncKeys_data();
    void syncKeys();
    void unregisteredGroupIsIgnored();

    void syncAllEntries_data();
    void syncAllEntries();
    void modeEntriesRecolourEveryButton_data();
    void modeEntriesRecolourEveryButton();
    void pageSwitchesAllButtons();
    void pageWithoutSynchronizer();

    void suspensionNests();
    void linkedDefaultWritesFirst();
    void fourLinkedFadersAndUndo();
    void undoAndRedoLinkNothing_data();
    void undoAndRedoLinkNothing();
    void relayedValueIsOnlyShown();
    void relayedValueIsTheUsersEditByHisActionAlone_data();
    void relayedValueIsTheUsersEditByHisActionAlone();
    void writeAroundIsShown_data();
    void writeAroundIsShown();

private:
    // Declared before mixer_, so it is destroyed after it and the mixer never outlives the
    // instrument it writes to.
    std::unique_ptr<SimulatedInstrument> instrument_;
    std::unique_ptr<LiveMixer> mixer_;
};

void TestSync::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestSync::init()
{
    mixer_ = std::make_unique<LiveMixer>();
    // Building the mixer may already send values. Taking them here lets a test count only its own
    // writes.
    takeParameterWrites(*instrument_);
}

void TestSync::cleanup()
{
    // The mixer goes first, so the check also covers what its destruction does. The suspension
    // holds for the whole process, and one left open here would silence linking in the tests that
    // follow.
    mixer_.reset();
    QVERIFY(PartsSynchronizer::isEnabled());
}

// Propagation ---------------------------------------------------------------------------------

void TestSync::propagation_data()
{
    // Mode 0 copies the value and mode 1 passes on the step. The lists before and after hold one
    // volume for each unit, and unit names the fader that is moved.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("linked");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("after");

    QTest::newRow("absolute copies") << 0 << QList<int>{0, 1} << QList<int>{90, 64, 64, 64} << 0 << 100
                                     << QList<int>{100, 100, 64, 64};
    QTest::newRow("absolute to every lit unit") << 0 << QList<int>{0, 1, 2, 3} << QList<int>{1, 2, 3, 4} << 2 << 0
                                                << QList<int>{0, 0, 0, 0};
    // Unit 0 goes from 90 to 100, a step of +10. Unit 1 would reach 130 and stops at 127, unit 2
    // goes from 50 to 60, and unit 3 is not linked and keeps 64.
    QTest::newRow("relative steps, each within its range")
        << 1 << QList<int>{0, 1, 2} << QList<int>{90, 120, 50, 64} << 0 << 100 << QList<int>{100, 127, 60, 64};
    // The step is -10: 5 stops at 0, 40 becomes 30, and 0 stays where it is.
    QTest::newRow("relative down stops at 0")
        << 1 << QList<int>{0, 1, 2, 3} << QList<int>{10, 5, 40, 0} << 0 << 0 << QList<int>{0, 0, 30, 0};
    QTest::newRow("unlit unit does not follow") << 0 << QList<int>{0, 2} << QList<int>{90, 64, 64, 64} << 0 << 100
                                                << QList<int>{100, 64, 100, 64};
    // Linking needs the moved unit to be lit too. Units 1 and 2 are linked with each other, but a
    // change of unit 0 does not reach them.
    QTest::newRow("unlit unit does not lead") << 0 << QList<int>{1, 2} << QList<int>{90, 64, 64, 64} << 0 << 100
                                              << QList<int>{100, 64, 64, 64};
    QTest::newRow("one lit unit is alone") << 0 << QList<int>{0} << QList<int>{90, 64, 64, 64} << 0 << 100
                                           << QList<int>{100, 64, 64, 64};
}

void TestSync::propagation()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, linked);
    QFETCH(QList<int>, before);
    QFETCH(int, unit);
    QFETCH(int, value);
    QFETCH(QList<int>, after);

    // The start values go into the container and are then shown by the reload, before the units
    // are linked. Moving the faders one by one with linking on would let each start value
    // overwrite the others.
    for (int i = 0; i < kUnits; ++i)
        mixer_->container.setValueStringByKey(mixer_->volumeKey(i), QString::number(before[i]));
    mixer_->page.reloadAllParts();
    mixer_->linkUnits(linked);
    mixer_->page.partsSynchronizer()->setMode(mode);

    // This counts as the user's move: the fader reports it, and linking starts from that report.
    mixer_->page.units[unit]->fader->setValue(quint64(value));

    for (int i = 0; i < kUnits; ++i) {
        // Fader and container are both checked, as a partner has to show the new value and also
        // store it.
        QCOMPARE(mixer_->page.units[i]->fader->value(), quint64(after[i]));
        QCOMPARE(mixer_->volume(i), QString::number(after[i]));
    }
}

void TestSync::ownControlIsSetOnce()
{
    mixer_->linkUnits({0, 1});
    SimpleFader *own = mixer_->page.units[0]->fader;
    QSignalSpy reports(own, SIGNAL(psDataChangeRequired(QString)));
    own->setValue(quint64(100));
    // The synced parts of a fader include the fader itself. It must be passed over when the value
    // is handed out, or it would report a second time.
    QCOMPARE(reports.size(), 1);
    QCOMPARE(mixer_->volume(1), QStringLiteral("100"));
}

void TestSync::switchesStepRelatively()
{
    mixer_->linkUnits({0, 1, 2});
    mixer_->page.partsSynchronizer()->setMode(PartsSynchronizer::Relative);
    // Unit 2 starts on, so the step of +1 finds it at its upper end already and has to leave it on
    // rather than toggle it.
    const QString bypass = mixer_->container.key(kPartDspBypass, {2}, 0);
    mixer_->container.setValueStringByKey(bypass, QStringLiteral("1"));
    mixer_->page.reloadAllParts();

    mixer_->page.units[0]->lamp->setState(true); // off to on: +1
    for (int i = 0; i < 3; ++i)
        QVERIFY(mixer_->page.units[i]->lamp->state());
    QVERIFY(!mixer_->page.units[3]->lamp->state());
    // Unit 1 was off and followed by one step. Its stored text is checked as well as its lamp.
    QCOMPARE(mixer_->container.valueStringByKey(mixer_->container.key(kPartDspBypass, {1}, 0)), QStringLiteral("1"));
}

void TestSync::affectedPartsFollowLinking_data()
{
    QTest::addColumn<QList<int>>("linked");
    // The list contains unit 0 in each row, because a changed fader affects itself even when it is
    // not linked.
    QTest::addColumn<QList<int>>("affected"); // the units whose fader a change of unit 0 affects

    QTest::newRow("unlinked") << QList<int>{} << QList<int>{0};
    QTest::newRow("two linked") << QList<int>{0, 3} << QList<int>{0, 3};
    QTest::newRow("others linked, not this one") << QList<int>{1, 2} << QList<int>{0};
}

void TestSync::affectedPartsFollowLinking()
{
    QFETCH(QList<int>, linked);
    QFETCH(QList<int>, affected);
    mixer_->linkUnits(linked);
    QSet<EditorPartsMixin *> expected;
    // Collected in a set, so neither the order of the parts nor a repeated part matters in the
    // comparison.
    for (int i : affected)
        expected.insert(mixer_->page.units[i]->fader);
    QCOMPARE(mixer_->page.affectedParts(mixer_->page.units[0]->fader), expected);
}

void TestSync::buttonSwitchedOnLinksFromNextChange()
{
    // Unit 0 is lit alone, so its move to 70 leaves unit 1 at 100.
    mixer_->linkUnits({0});
    mixer_->page.units[0]->fader->setValue(quint64(70));
    QCOMPARE(mixer_->volume(1), QStringLiteral("100"));

    QTest::mousePress(mixer_->page.units[1]->syncButton, Qt::LeftButton); // a press toggles
    // The group is named by the unit's part number as text, and the press on the button has to
    // reach the synchronizer under that name.
    QVERIFY(mixer_->page.partsSynchronizer()->groupSyncState(QStringLiteral("1")));
    // Unit 1 takes over 80 from this move. The earlier 70 was made before it was linked and never
    // reached it.
    mixer_->page.units[0]->fader->setValue(quint64(80));
    QCOMPARE(mixer_->volume(1), QStringLiteral("80"));
}

void TestSync::partRegisteredTwiceIsSetTwice()
{
    MixerUnit *twice = mixer_->page.units[1];
    // The fader is in group 1 already, and registering it again adds a second entry instead of
    // replacing the first.
    mixer_->page.partsSynchronizer()->registerParts({twice->fader}, QStringLiteral("1"));
    mixer_->linkUnits({0, 1});
    // Relative mode is what makes the double entry visible in the value. In absolute mode the
    // second setting would only repeat the first.
    mixer_->page.partsSynchronizer()->setMode(PartsSynchronizer::Relative);
    mixer_->container.setValueStringByKey(mixer_->volumeKey(1), QStringLiteral("50"));
    mixer_->page.reloadAllParts();

    QCOMPARE(mixer_->page.partsSynchronizer()->syncedParts(mixer_->page.units[0]->fader).count(twice->fader), 2);
    QSignalSpy reports(twice->fader, SIGNAL(psDataChangeRequired(QString)));
    // The step of +10 is applied once for each entry: 50 becomes 60 and then 70, with one report
    // each time.
    mixer_->page.units[0]->fader->setValue(quint64(110)); // +10 from 100
    QCOMPARE(reports.size(), 2);
    QCOMPARE(mixer_->volume(1), QStringLiteral("70"));
}

void TestSync::throwingControlIsSkipped()
{
    // A child of the unit, so Qt deletes it together with the unit.
    auto *refusing = new RefusingPart(mixer_->page.units[1]);
    // Given the same parameter, block and index as the fader of unit 1, so that it counts as its
    // like and is reached when unit 0 moves.
    refusing->setProperty(kub::ted::gui::kPsIdProperty, kPartVolume);
    refusing->setPsBlock({1});
    refusing->setProperty(kub::ted::gui::kPsIndexProperty, 0);
    PartsSynchronizer *s = mixer_->page.partsSynchronizer();
    s->registerParts({refusing}, QStringLiteral("1"));
    mixer_->linkUnits({0, 1, 2});

    mixer_->page.units[0]->fader->setValue(quint64(30));
    QCOMPARE(mixer_->volume(1), QStringLiteral("30"));
    // Unit 2 gets its value although a part of unit 1 threw, so one failing control does not end
    // the round.
    QCOMPARE(mixer_->volume(2), QStringLiteral("30"));
    // The applying mark has to be cleared after an exception too. If it stayed set, the
    // synchronizer would look as if it were still busy with this change.
    QVERIFY(!s->isApplying());
}

void TestSync::syncKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("syncKey");

    // The part before the first bar names the blocks and is cut off. What remains is the same for
    // like controls of different units, and that is how they find each other.
    QTest::newRow("one block") << "3|PATCH_PART_VOLUME|0" << "PATCH_PART_VOLUME|0";
    // Two blocks are joined by a colon, so they still form one field and go together. The index
    // after the second bar stays.
    QTest::newRow("two blocks") << "1:3|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|2" << "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|2";
    QTest::newRow("no blocks") << "|PATCH_MASTER_VOLUME|0" << "PATCH_MASTER_VOLUME|0";
    QTest::newRow("no bar: whole key") << "PATCH_MASTER_VOLUME" << "PATCH_MASTER_VOLUME";
}

void TestSync::syncKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, syncKey);
    QCOMPARE(mixer_->page.partsSynchronizer()->syncKey(key), syncKey);
}

void TestSync::unregisteredGroupIsIgnored()
{
    PartsSynchronizer *s = mixer_->page.partsSynchronizer();
    // No part was registered under 7, so the call leaves no trace and the group still reads as
    // off.
    s->setGroupSyncState(QStringLiteral("7"), true);
    QVERIFY(!s->groupSyncState(QStringLiteral("7")));
    mixer_->linkUnits({0});
    // With no partner lit, the list holds just the fader that was asked about.
    QCOMPARE(s->syncedParts(mixer_->page.units[0]->fader), QList<EditorPartsMixin *>{mixer_->page.units[0]->fader});
}

// Buttons and their menu ----------------------------------------------------------------------

void TestSync::syncAllEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<int>>("linkedBefore");
    QTest::addColumn<bool>("on");

    // The start differs from the result in both rows: one unit lit before switching on, and four
    // lit before switching off.
    QTest::newRow("Sync All On") << "Sync All On" << QList<int>{1} << true;
    QTest::newRow("Sync All Off") << "Sync All Off" << QList<int>{0, 1, 2, 3} << false;
}

void TestSync::syncAllEntries()
{
    QFETCH(QString, entry);
    QFETCH(QList<int>, linkedBefore);
    QFETCH(bool, on);

    mixer_->linkUnits(linkedBefore);
    // The menu comes from the button of unit 2 but acts on the whole page. It has to be kept until
    // the action is triggered, since the menu holds its actions.
    std::unique_ptr<QMenu> menu = mixer_->page.units[2]->syncButton->createContextMenu();
    QAction *action = menuEntry(menu.get(), entry);
    QVERIFY(action);
    action->trigger();

    // The as_const keeps the loop from detaching the Qt container, which a loop over a non-const
    // one could do.
    for (MixerUnit *unit : std::as_const(mixer_->page.units)) {
        // The button and the synchronizer each hold a state, and the two have to agree.
        QCOMPARE(unit->syncButton->state(), on);
        QCOMPARE(mixer_->page.partsSynchronizer()->groupSyncState(QString::number(unit->part)), on);
    }
}

void TestSync::modeEntriesRecolourEveryButton_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QColor>("onColor");
    QTest::addColumn<QColor>("offColor");
    QTest::addColumn<QColor>("onText");

    // The colours depend on mode and state: reds for relative, greens for absolute, and in each
    // mode a bright one for on and a dull one for off.
    QTest::newRow("Relative Mode") << "Relative Mode" << 1 << QColor(255, 16, 16) << QColor(112, 48, 48)
                                   << QColor(255, 224, 224);
    QTest::newRow("Absolute Mode") << "Absolute Mode" << 0 << QColor(0, 224, 0) << QColor(80, 112, 16)
                                   << QColor(255, 255, 255);
}

void TestSync::modeEntriesRecolourEveryButton()
{
    QFETCH(QString, entry);
    QFETCH(int, mode);
    QFETCH(QColor, onColor);
    QFETCH(QColor, offColor);
    QFETCH(QColor, onText);

    // Starts in the other mode, as 1 - mode turns 0 into 1 and 1 into 0, so the entry has a real
    // change to make.
    mixer_->page.partsSynchronizer()->setMode(1 - mode);
    mixer_->linkUnits({0, 2});
    // Taken from unit 3, which is not lit. The entry works from there too and recolours the
    // buttons of the other units.
    std::unique_ptr<QMenu> menu = mixer_->page.units[3]->syncButton->createContextMenu();
    menuEntry(menu.get(), entry)->trigger();

    QCOMPARE(mixer_->page.partsSynchronizer()->mode(), mode);
    for (MixerUnit *unit : std::as_const(mixer_->page.units)) {
        PartsSyncButton *b = unit->syncButton;
        const bool on = unit->part == 0 || unit->part == 2;
        QCOMPARE(onButtonColor(b), on ? onColor : offColor);
        // Qt uses the Inactive group for windows without the focus. Both groups are set, so the
        // text keeps its colour when the window loses the focus. The off text is the same grey in
        // both modes.
        QCOMPARE(b->palette().color(QPalette::Active, QPalette::ButtonText), on ? onText : QColor(204, 204, 204));
        QCOMPARE(b->palette().color(QPalette::Inactive, QPalette::ButtonText), on ? onText : QColor(204, 204, 204));
        // A menu is made anew for each button, and its marks have to show the mode that holds now,
        // including on buttons whose menu was not used.
        std::unique_ptr<QMenu> own = b->createContextMenu();
        QVERIFY(menuEntry(own.get(), entry)->isChecked());
        QVERIFY(!menuEntry(own.get(), mode ? QStringLiteral("Absolute Mode") : QStringLiteral("Relative Mode"))
                     ->isChecked());
    }
}

void TestSync::pageSwitchesAllButtons()
{
    const QList<PartsSyncButton *> buttons = mixer_->page.syncButtons();
    QCOMPARE(buttons.size(), kUnits);
    // The list follows the order of the units, so a button can be found by its unit's index.
    for (int i = 0; i < kUnits; ++i)
        QCOMPARE(buttons[i], mixer_->page.units[i]->syncButton);

    mixer_->page.setAllSyncButtonState(true);
    // Unit 3 leads here, which shows that the lead is not tied to the first unit.
    mixer_->page.units[3]->fader->setValue(quint64(12));
    for (int i = 0; i < kUnits; ++i)
        QCOMPARE(mixer_->volume(i), QStringLiteral("12"));

    mixer_->page.setAllSyncButtonState(false);
    for (PartsSyncButton *b : buttons)
        QVERIFY(!b->state());
    mixer_->page.units[3]->fader->setValue(quint64(13));
    // Unit 3 went on to 13 alone, so unit 0 still has the 12 from the time they were linked.
    QCOMPARE(mixer_->volume(0), QStringLiteral("12"));
}

void TestSync::pageWithoutSynchronizer()
{
    // A unit on its own, built with a null second argument and not taken from the mixer page. It
    // has no sync buttons to offer.
    MixerUnit lone(0, nullptr);
    QVERIFY(lone.syncButtons().isEmpty());
    lone.setAllSyncButtonState(true); // nothing to switch, nothing breaks
}

// Suspension and the change path --------------------------------------------------------------

void TestSync::suspensionNests()
{
    mixer_->linkUnits({0, 1});
    PartsSynchronizer::suspendAll();
    PartsSynchronizer::suspendAll();
    PartsSynchronizer::resumeAll();
    // Suspensions are counted: two calls less one resume leave one open, so linking stays off.
    QVERIFY(!PartsSynchronizer::isEnabled());
    mixer_->page.units[0]->fader->setValue(quint64(33));
    QCOMPARE(mixer_->volume(1), QStringLiteral("100"));
    PartsSynchronizer::resumeAll();
    PartsSynchronizer::resumeAll(); // never below 0
    QVERIFY(PartsSynchronizer::isEnabled());
    // Shows that the surplus resume was not counted. Had it taken the count to -1, this one call
    // would only bring it back to 0 and linking would still be on.
    PartsSynchronizer::suspendAll();
    QVERIFY(!PartsSynchronizer::isEnabled());
    PartsSynchronizer::resumeAll();
    mixer_->page.units[0]->fader->setValue(quint64(34));
    QCOMPARE(mixer_->volume(1), QStringLiteral("34"));
}

void TestSync::linkedDefaultWritesFirst()
{
    mixer_->linkUnits({0, 1, 2, 3});
    // Gives the units 10, 11, 12 and 13, so each of them has to change to arrive at the default of
    // 100.
    for (int i = 0; i < kUnits; ++i)
        mixer_->container.setValueStringByKey(mixer_->volumeKey(i), QString::number(10 + i));
    mixer_->page.reloadAllParts();
    takeParameterWrites(*instrument_);
    kub::ted::gui::UndoBuffer *buffer = mixer_->page.undoBuffer();
    const int entries = buffer->items().size();

    // Resets the fader of unit 1 only. The other three arrive at 100 through linking.
    mixer_->page.units[1]->partsToDefault(mixer_->page.units[1]->fader);

    for (int i = 0; i < kUnits; ++i)
        QCOMPARE(mixer_->volume(i), QStringLiteral("100"));
    // The reset and the linked changes form one entry, so a single undo takes back the whole step.
    QCOMPARE(buffer->items().size(), entries + 1);
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), kUnits); // the first write is stored without sending
}

void TestSync::fourLinkedFadersAndUndo()
{
    mixer_->linkUnits({0, 1, 2, 3});
    // Four different values, so that a value restored to the wrong unit would show after the undo.
    const QList<int> before{90, 120, 50, 64};
    for (int i = 0; i < kUnits; ++i)
        mixer_->container.setValueStringByKey(mixer_->volumeKey(i), QString::number(before[i]));
    mixer_->page.reloadAllParts();
    takeParameterWrites(*instrument_);
    kub::ted::gui::UndoBuffer *buffer = mixer_->page.undoBuffer();
    QSignalSpy appended(&mixer_->page, SIGNAL(undoBufferAppended()));

    mixer_->page.units[0]->fader->setValue(quint64(100));

    // One write for each linked unit. The instrument is then asked block by block, which shows
    // that each write went to its own unit.
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), kUnits);
    for (int i = 0; i < kUnits; ++i) {
        QCOMPARE(writes[i].psId, int(kPartVolume));
        QCOMPARE(writes[i].value, 100);
        QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, kPartVolume, {quint16(i)}, 0), 100);
    }
    // Four faders changed, but only one entry is announced.
    QCOMPARE(appended.size(), 1);
    // The buffer holds entries by their base type, and only this kind lists its parts. A null
    // result means that the change was recorded as something else.
    auto *entry = dynamic_cast<EditorPartsUndoBufferItem *>(buffer->items().last().get());
    QVERIFY(entry);
    QCOMPARE(entry->entries().size(), kUnits);
    for (const EditorPartsUndoBufferItem::Entry &e : entry->entries()) {
        // The unit is found through the part itself, so the test does not depend on the order in
        // which the entry lists the faders.
        auto *unit = static_cast<MixerUnit *>(e.part->owner);
        QCOMPARE(e.part, static_cast<EditorPartsMixin *>(unit->fader));
        QCOMPARE(e.oldValue, QString::number(before[unit->part]));
        QCOMPARE(e.newValue, QStringLiteral("100"));
    }

    // Linking has to rest during the undo. Otherwise each fader set back would hand its old value
    // to the other three, and the last one would win.
    mixer_->page.undoCurrentData();

    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), kUnits); // no partner followed
    for (int i = 0; i < kUnits; ++i) {
        QCOMPARE(mixer_->volume(i), QString::number(before[i]));
        QCOMPARE(mixer_->page.units[i]->fader->value(), quint64(before[i]));
        QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, kPartVolume, {quint16(i)}, 0), before[i]);
    }
    // The single entry is used up in the one direction and available in the other, and the undo
    // itself has added no new one.
    QVERIFY(!mixer_->page.canUndo());
    QVERIFY(mixer_->page.canRedo());
    QCOMPARE(appended.size(), 1);

    mixer_->page.redoCurrentData();
    for (int i = 0; i < kUnits; ++i)
        QCOMPARE(mixer_->volume(i), QStringLiteral("100"));
}

void TestSync::undoAndRedoLinkNothing_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

void TestSync::undoAndRedoLinkNothing()
{
    QFETCH(bool, redo);
    mixer_->linkUnits({0, 1, 2, 3});
    MixerPage &page = mixer_->page;
    // Carries 20 for undo and 30 for redo. Both differ from the 100 the units start with, so the
    // direction taken can be read from unit 0.
    page.appendUndoBufferItem(FaderMoveItem(page.units[0]->fader, 20, 30));
    // Index 0 stands before the entry, which leaves it to be redone.
    if (redo)
        page.undoBuffer()->setCurrentIndex(0);
    const int entries = page.undoBuffer()->items().size();

    redo ? page.redoCurrentData() : page.undoCurrentData();

    QCOMPARE(mixer_->volume(0), redo ? QStringLiteral("30") : QStringLiteral("20"));
    // The fader reported its move like a user's, yet the linked partners keep 100, so the page
    // must suspend linking while it applies an entry.
    for (int i = 1; i < kUnits; ++i)
        QCOMPARE(mixer_->volume(i), QStringLiteral("100"));
    // Nothing was added, as the entry suspends the buffer around its own move.
    QCOMPARE(page.undoBuffer()->items().size(), entries);
    QVERIFY(PartsSynchronizer::isEnabled());
}

// Values from elsewhere -----------------------------------------------------------------------

void TestSync::relayedValueIsOnlyShown()
{
    mixer_->linkUnits({0, 1, 2, 3});
    QSignalSpy announced(&mixer_->container, SIGNAL(changed()));
    const qsizetype entries = mixer_->page.undoBuffer()->items().size();

    // The value comes from outside: it reaches the fader and the container, but none of the steps
    // that follow an edit may run. No partner follows, and nothing is announced, recorded or sent.
    mixer_->page.units[1]->showRelayedValue(mixer_->volumeKey(1), 77);

    QCOMPARE(mixer_->page.units[1]->fader->value(), quint64(77));
    QCOMPARE(mixer_->volume(1), QStringLiteral("77"));
    for (int i : {0, 2, 3})
        QCOMPARE(mixer_->volume(i), QStringLiteral("100"));
    QCOMPARE(announced.size(), 0);
    QCOMPARE(mixer_->page.undoBuffer()->items().size(), entries);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QVERIFY(PartsSynchronizer::isEnabled());
}

void TestSync::relayedValueIsTheUsersEditByHisActionAlone_data()
{
    // The name of the road also controls the test, which looks for whole names, for aside within
    // the name and for unsent at its end. A new row has to be worded with that in mind.
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("announced");
    QTest::newRow("no action") << "none" << false;
    QTest::newRow("the user's action") << "action" << true;
    QTest::newRow("the user's action, the set's sending held") << "action, unsent" << true;
    QTest::newRow("an image applied within the action") << "aside" << false;
    QTest::newRow("an action opened within an image") << "action within aside" << true;
    QTest::newRow("shown first by a relay of the same action") << "shown first" << true;
    QTest::newRow("shown by a relay of an earlier action") << "shown before" << false;
}

// A value relayed from another page: announced (so its tab marks it) when the user's action
// wrote it, whatever else holds meanwhile and whether or not a relay of the action stored it
// first; only shown on any other road. Never sent, never recorded, linking nothing.
void TestSync::relayedValueIsTheUsersEditByHisActionAlone()
{
    using kub::ted::gui::UserAction;
    QFETCH(QString, road);
    QFETCH(bool, announced);
    mixer_->linkUnits({0, 1, 2, 3});
    const QString key = mixer_->volumeKey(1);
    EditorWidgetBase *unit = mixer_->page.units[1];
    // This action ends with its block, before the spy is made. When the later action relays the
    // same 77, the container already has it from another action, so there is nothing to announce.
    if (road == QLatin1String("shown before")) {
        const UserAction earlier(UserAction::onNoPage);
        unit->showRelayedValue(key, 77);
    }
    QSignalSpy changes(&mixer_->container, SIGNAL(changed()));
    const qsizetype entries = mixer_->page.undoBuffer()->items().size();
    {
        // The optionals let each road open just the scopes it needs. They close in reverse order
        // at the end of the block, so an inner action ends before the aside, and the aside before
        // the outer action.
        std::optional<UserAction> action;
        if (road != QLatin1String("none"))
            action.emplace(UserAction::onNoPage);
        std::optional<UserAction::Aside> aside;
        if (road.contains(QLatin1String("aside")))
            aside.emplace();
        std::optional<UserAction> inner;
        // The aside sets the outer action aside, and an action opened within it counts as the
        // user's again. That is why this road is announced and the plain aside is not.
        if (road == QLatin1String("action within aside"))
            inner.emplace(UserAction::onNoPage);
        const PsDataContainer::SendLevelScope unsent(road.endsWith(QLatin1String("unsent")) ? &mixer_->container
                                                                                          : nullptr);
        if (road == QLatin1String("shown first"))
            unit->showRelayedValue(key, 77);
        // Showing alone announces nothing, even within an action. The change counted after the
        // block therefore comes from relayValue.
        QCOMPARE(changes.size(), 0);
        unit->relayValue(key, 77);
    }
    QCOMPARE(changes.size(), announced ? 1 : 0);
    QCOMPARE(mixer_->volume(1), QStringLiteral("77"));
    QCOMPARE(mixer_->page.units[1]->fader->value(), quint64(77));
    for (int i : {0, 2, 3})
        QCOMPARE(mixer_->volume(i), QStringLiteral("100"));
    QCOMPARE(mixer_->page.undoBuffer()->items().size(), entries);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestSync::writeAroundIsShown_data()
{
    // Says whether the value may go to the instrument. The fader shows 55 if so and otherwise
    // stays at its 100.
    QTest::addColumn<bool>("sent");
    QTest::addColumn<quint64>("shown");
    // A value the program wrote to the instrument for another page of the container shows; one
    // stored without sending (an image applied, a relay) is shown by whoever stores it.
    QTest::newRow("written to the instrument") << true << quint64(55);
    QTest::newRow("stored unsent") << false << quint64(100);
}

void TestSync::writeAroundIsShown()
{
    QFETCH(bool, sent);
    QFETCH(quint64, shown);
    const QString key = mixer_->volumeKey(2);
    {
        // Has to cover both calls below, because the page decides while it handles the change
        // whether to show the value.
        const PsDataContainer::SendLevelScope unsent(sent ? nullptr : &mixer_->container);
        // Stored straight in the container, around the fader, so the fader can only learn of it
        // through the page's handling in the next call.
        mixer_->container.setValue(55, kPartVolume, {2}, 0, true);
        mixer_->page.propagatePsDataChanged(&mixer_->container, key);
    }
    QCOMPARE(mixer_->page.units[2]->fader->value(), shown);
    // The container holds 55 in both rows. Only what the fader shows depends on the sending.
    QCOMPARE(mixer_->volume(2), QStringLiteral("55"));
}

TONALIS_TEST_MAIN(TestSync)
#include "tst_sync.moc"
