// The parameter edit mode's Stage Setting editor and its part unit against the simulated
// instrument: the edited mark after a reload, the keys kept out of applied stage settings, the
// tone number list, and the part unit's tone button, selector and relays.

#include <tests/support/TestMain.h>
#include "ui_PatchPartUnitWidget.h"

#include <ped/gui/publish/PatchCommonUnitWidgetForPublish.h>
#include <ped/gui/publish/PatchEditorWidgetForPublish.h>
#include <ped/gui/publish/PatchMasterEffectWidgetForPublish.h>
#include <ped/gui/publish/PatchPartUnitWidgetForPublish.h>
#include <ped/gui/publish/PatchSystemEffectWidgetForPublish.h>

#include <ped/gui/selector/EditDataSelector.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>

#include <tests/ted/gui/editors/zone/InstrumentTraffic.h>
#include <tests/ted/gui/editors/zone/ZonePage.h>

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace kub::ted::gui;
using kub::ped::gui::EditDataSelector;
using kub::skpr::data::ToneAreaSwitchInfo;
using kub::skpr::data::Vk451v0110Info;
using kub::skpr::sysex::BlockNumber;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Patch::Id;

// Lets a BlockNumber travel inside a QVariant, which the "block" column of partChangesReported
// needs for addColumn and QFETCH.
Q_DECLARE_METATYPE(BlockNumber)

namespace {

using PublishPage = ZonePage<PatchEditorWidgetForPublish>;

// Tone numbers count from 0, so 895 is the last one with an item and 896 is the first without.
constexpr int kToneAreas = 896;

// Answers the selector as a user would: chooses an item (or cancels) and records which timbres
// the selector left open.
struct ScriptedToneChoice : EditorFormDialogs {
    std::optional<EditDataSelector::Selection> choice; // none cancels
    // Counts the dialogs opened, so a test can tell a button that opened no selector (0) from one
    // that opened it exactly once (1).
    int runs = 0;
    bool drumOpen = false;
    bool layerOpen = false;

    // Replaces the modal loop: it clicks the selector's own ok or cancel button, so the dialog
    // closes through its normal handling and its result goes back to the caller. The dialog must
    // be an EditDataSelector whose buttons carry the object names looked up here.
    int exec(QDialog *dialog) override
    {
        ++runs;
        auto *selector = qobject_cast<EditDataSelector *>(dialog);
        // Both flags are read before the choice is applied, so they show the state in which the
        // part unit opened the selector.
        drumOpen = selector->findChild<QRadioButton *>(QStringLiteral("pcmDrum"))->isEnabled();
        layerOpen = selector->findChild<QRadioButton *>(QStringLiteral("stackLayer"))->isEnabled();
        if (choice) {
            selector->setCurrentData(&*choice);
            selector->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        } else {
            selector->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        }
        return selector->result();
    }
};

// A page with four publish part units beside its own tabs, set up and shown from the container.
template <typename Page>
QList<PatchPartUnitWidgetForPublish *> addPartUnits(Page &page)
{
    QList<PatchPartUnitWidgetForPublish *> units;
    for (int part = 0; part < 4; ++part) {
        // The page becomes the Qt parent and owns the unit; the returned list only borrows the
        // pointers, which must not be used once the page is gone. Parts count from 0, so units[0]
        // belongs to zone 1.
        units << new PatchPartUnitWidgetForPublish(part, page.page.get());
        page.page->addChildEditor(units.last());
        // The container may have been filled before the unit existed, so the unit has to load the
        // present values itself before a test looks at its controls.
        units.last()->reloadAllParts();
    }
    return units;
}

QString toneKey(int part)
{
    // The part is the only block number and the element is 0, so each zone's tone number has a key
    // of its own in the one container.
    return PsDataContainer::makeKey(PS::Patch, PATCH_PART_TONE_NUM, {quint16(part)}, 0);
}

} // namespace

// One simulated instrument serves the whole run, while the scripted selector is new for each test
// and each test builds its own page. Most tests follow one pattern: seed the container, add the
// units, drop the traffic so far, act once, then compare the container, the signals and the writes
// that reached the instrument.
class TestPatchEditorPublish : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The editor.
    void reloadMarksEditedWithoutSending_data();
    void reloadMarksEditedWithoutSending();
    void embeddedTimbreKeys_data();
    void embeddedTimbreKeys();
    void keySetOfThePatchTemplate();
    void toneNumberItems_data();
    void toneNumberItems();
    void unitVariantsAreTheirBases();

    // The part unit.
    void partUnitOutsideThePublishPage();
    void toneButtonShowsTheTone();
    void toneChosenInTheSelector_data();
    void toneChosenInTheSelector();
    void toneAreaWithoutSend_data();
    void toneAreaWithoutSend();
    void partChangesReported_data();
    void partChangesReported();
    void zoneOneToneSent_data();
    void zoneOneToneSent();

private:
    // The values are container keys with their strings, given to the page when it is built. The
    // caller owns the page, so it goes away with its container and units when the test function
    // returns, also after a failed check.
    std::unique_ptr<PublishPage> makePage(const QMap<QString, QString> &values = {})
    {
        return std::make_unique<PublishPage>(Vk451v0110Info::instance(),
                                             [] { return new PatchEditorWidgetForPublish; }, values);
    }

    std::unique_ptr<SimulatedInstrument> instrument_;
    // Shared with EditorFormDialogs: the test sets the choice and reads the counters through this
    // pointer while the dialog code calls exec on the same object.
    std::shared_ptr<ScriptedToneChoice> selector_;
};

void TestPatchEditorPublish::initTestCase()
{
    // The instrument has to exist before the connection is checked, as the communicator is
    // expected to have found it by then. A failure here makes Qt Test skip all test functions.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestPatchEditorPublish::init()
{
    // A fresh object gives each test, and each data row, a run count of 0 and no choice, which
    // means cancel unless the test sets one.
    selector_ = std::make_shared<ScriptedToneChoice>();
    EditorFormDialogs::set(selector_);
    instrument_->setBulkSessionEnabled(true);
    // The result is dropped on purpose: taking the traffic here keeps writes of an earlier test
    // out of this one's counts.
    takeInstrumentTraffic(*instrument_);
}

void TestPatchEditorPublish::cleanup()
{
    // Qt Test calls cleanup even when a check has failed and left the test early, so the scripted
    // dialogs and a disabled bulk session do not reach the next test.
    EditorFormDialogs::set(nullptr);
    instrument_->setBulkSessionEnabled(true);
}

void TestPatchEditorPublish::cleanupTestCase()
{
    instrument_.reset();
}

// The editor ----------------------------------------------------------------------------------

void TestPatchEditorPublish::reloadMarksEditedWithoutSending_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("changeSignals");
    // The mark goes from 0 to 1 and is reported once; in the next row it is 1 already, so setting
    // it again must stay silent.
    QTest::newRow("unmarked data") << "0" << 1;
    QTest::newRow("already marked") << "1" << 0;
}

void TestPatchEditorPublish::reloadMarksEditedWithoutSending()
{
    QFETCH(QString, held);
    QFETCH(int, changeSignals);
    const QString changedKey = PsDataContainer::makeKey(PS::Patch, PATCH_ETC_CHANGED, {}, 0);
    auto page = makePage();
    // New data arrives in the container, then the page shows it.
    page->container->setAllData({{changedKey, held}});
    // The spy starts after setAllData, so it records only what the reload itself changes. The
    // overload has to be named because changed exists with more than one signature.
    QSignalSpy changes(page->container.get(), qOverload<PsDataContainer *, QString>(&PsDataContainer::changed));
    takeInstrumentTraffic(*instrument_);

    page->page->reloadAllParts();

    QCOMPARE(page->container->valueStringByKey(changedKey), QStringLiteral("1"));
    // A reload may report other keys too, so only the signals whose second argument is the mark's
    // key are counted.
    int markChanges = 0;
    for (const QList<QVariant> &change : changes)
        markChanges += change.at(1).toString() == changedKey;
    QCOMPARE(markChanges, changeSignals);
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

// A key reads blocks|NAME|element, with the block numbers joined by colons or left empty. The
// rejected rows cover two kinds: well-formed keys of other parameters, among them one with TONE
// further back in its name, and keys malformed in case, blocks or element.
void TestPatchEditorPublish::embeddedTimbreKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("embedded");
    QTest::newRow("tone, no blocks") << "|PATCH_TONE_TONE_LEVEL|0" << true;
    QTest::newRow("tone, blocks") << "1:2|PATCH_TONE_OSC_LEVEL|3" << true;
    QTest::newRow("drum, no blocks") << "|PATCH_DRUM_INST_LEVEL|0" << true;
    QTest::newRow("drum, blocks") << "3:127|PATCH_DRUM_INST_PAN|0" << true;
    QTest::newRow("layer tone, no blocks") << "|PATCH_LAYERTONE_NAME|11" << true;
    QTest::newRow("layer tone, blocks") << "0|PATCH_LAYERTONE_OSC_SPLIT|0" << true;
    QTest::newRow("part tone number") << PsDataContainer::makeKey(PS::Patch, PATCH_PART_TONE_NUM, {0}, 0) << false;
    QTest::newRow("name") << PsDataContainer::makeKey(PS::Patch, PATCH_ETC_NAME, {}, 0) << false;
    QTest::newRow("changed mark") << PsDataContainer::makeKey(PS::Patch, PATCH_ETC_CHANGED, {}, 0) << false;
    QTest::newRow("system chorus tone") << PsDataContainer::makeKey(PS::Patch, PATCH_SYS_CHO_TONE, {}, 0) << false;
    QTest::newRow("lower case prefix") << "|patch_tone_level|0" << false;
    QTest::newRow("letters in the blocks") << "a|PATCH_TONE_LEVEL|0" << false;
    QTest::newRow("no element") << "|PATCH_TONE_LEVEL|" << false;
}

void TestPatchEditorPublish::embeddedTimbreKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, embedded);
    QCOMPARE(PatchEditorWidgetForPublish::isEmbeddedTimbreKey(key), embedded);
}

void TestPatchEditorPublish::keySetOfThePatchTemplate()
{
    PatchEditorWidgetForPublish editor;
    const QSet<QString> keys = editor.psDataKeys();
    QSet<QString> expected;
    for (const QString &key : kub::ted::data::PsGetTemplateKeys(PS::Patch))
        if (PatchEditorWidgetForPublish::isEmbeddedTimbreKey(key))
            expected.insert(key);
    // Equality catches missing as well as surplus keys. The expected set uses the same predicate
    // as the table test above, so the fixed keys checked next keep the test from passing on two
    // empty sets.
    QCOMPARE(keys, expected);
    // The stage setting carries its zones' tone, layer-tone and drum copies.
    for (const uint copied : {uint(PATCH_TONE_LEVEL), uint(PATCH_LAYERTONE_VOLUME),
                              uint(PATCH_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT)})
        QVERIFY2(keys.contains(PsDataContainer::makeKey(PS::Patch, copied, {0}, 0)),
                 qPrintable(kub::skpr::sysex::PsGetParameterName(PS::Patch, copied)));
    // A zone's own tone number belongs to the stage setting itself, not to a copied timbre, so it
    // has to stay out of this set, as does the name.
    QVERIFY(!keys.contains(toneKey(0)));
    QVERIFY(!keys.contains(PsDataContainer::makeKey(PS::Patch, PATCH_ETC_NAME, {}, 0)));
    // The same set for every editor.
    PatchEditorWidgetForPublish other;
    QCOMPARE(other.psDataKeys(), keys);
}

void TestPatchEditorPublish::toneNumberItems_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<bool>("named");
    // The rows sit on both sides of the limit: 895 still has an item, 896 has none, and 1999 shows
    // that numbers well past the end are refused too.
    QTest::newRow("first") << 0u << true;
    QTest::newRow("last tone area") << uint(kToneAreas - 1) << true;
    QTest::newRow("one beyond") << uint(kToneAreas) << false;
    QTest::newRow("far beyond") << 1999u << false;
}

void TestPatchEditorPublish::toneNumberItems()
{
    QFETCH(uint, value);
    QFETCH(bool, named);
    auto page = makePage();
    auto &table = kub::ted::data::PsItemStringTable::instance();
    QCOMPARE(table.items(PS::Patch, PATCH_PART_TONE_NUM).size(), kToneAreas);
    bool ok = false;
    const QString text = table.itemString(PS::Patch, PATCH_PART_TONE_NUM, value, &ok);
    // For a number without an item only the ok flag counts; the text is left unchecked. A named
    // number must survive the round trip, for example 895 to "895" and back to 895.
    QCOMPARE(ok, named);
    if (named) {
        QCOMPARE(text, QString::number(value));
        QCOMPARE(table.valueOf(PS::Patch, PATCH_PART_TONE_NUM, text), value);
    }
}

void TestPatchEditorPublish::unitVariantsAreTheirBases()
{
    auto page = makePage();
    // The two arrays run in parallel, so a variant added here needs its base at the same position
    // below and a higher loop limit.
    EditorWidgetBase *const variants[] = {new PatchCommonUnitWidgetForPublish(page->page.get()),
                                          new PatchSystemEffectWidgetForPublish(page->page.get()),
                                          new PatchMasterEffectWidgetForPublish(page->page.get())};
    const char *const bases[] = {"kub::ted::gui::PatchCommonUnitWidget", "kub::ted::gui::PatchSystemEffectWidget",
                                 "kub::ted::gui::PatchMasterEffectWidget"};
    for (int i = 0; i < 3; ++i) {
        // Compares the direct base class only, so a class inserted between a variant and its base
        // would fail here.
        QCOMPARE(variants[i]->metaObject()->superClass()->className(), bases[i]);
        // Checked before addChildEditor, so the parent seen here is the one passed to the
        // constructor.
        QCOMPARE(variants[i]->parentWidget(), page->page.get());
        page->page->addChildEditor(variants[i]);
        QCOMPARE(variants[i]->category(), int(PS::Patch));
        QVERIFY(!variants[i]->parts().isEmpty());
    }
}

// The part unit -------------------------------------------------------------------------------

void TestPatchEditorPublish::partUnitOutsideThePublishPage()
{
    // The host is the plain patch editor, not the publish one. There the unit must keep the base
    // behaviour: the combo box is shown, the tone button is hidden and inert, and the additional
    // signals stay silent.
    ZonePage<PatchEditorWidget> page(Vk451v0110Info::instance(), [] { return new PatchEditorWidget; });
    const QList<PatchPartUnitWidgetForPublish *> units = addPartUnits(page);
    Ui::PatchPartUnitWidget *form = units[0]->ui();
    // isHidden reports an explicit hide, unlike isVisible, which would also depend on whether the
    // parent widgets are on screen.
    QVERIFY(!form->tone->isHidden());
    QVERIFY(form->toneSelect->isHidden());
    QCOMPARE(form->toneSelect->minimumWidth(), form->toneSelect->maximumWidth());
    QCOMPARE(form->toneSelect->font().family(), QStringLiteral("MS Gothic"));

    QSignalSpy changes(units[0], &PatchPartUnitWidget::part1234Changed);
    QSignalSpy sent(units[0], &PatchPartUnitWidgetForPublish::part1ToneSent);
    // A hidden but enabled button still emits clicked when click is called, so a run count of 0
    // shows that the unit itself opens no selector here.
    form->toneSelect->click();
    QCOMPARE(selector_->runs, 0);
    form->tone->setCurrentIndex(7);
    QCOMPARE(page.container->valueStringByKey(toneKey(0)), QStringLiteral("7"));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(sent.size(), 0);
}

void TestPatchEditorPublish::toneButtonShowsTheTone()
{
    auto page = makePage({{toneKey(1), QStringLiteral("12")}});
    const QList<PatchPartUnitWidgetForPublish *> units = addPartUnits(*page);
    Ui::PatchPartUnitWidget *form = units[1]->ui();
    QVERIFY(form->tone->isHidden());
    QVERIFY(!form->toneSelect->isHidden());
    const QPair<QString, QString> tone = kub::ped::gui::toneNumberAndName(12);
    // Without this check, an empty lookup would give a bare line break on both sides at worst, and
    // the comparison below would prove little.
    QVERIFY(!tone.first.isEmpty());
    QCOMPARE(form->toneSelect->text(), tone.first + QLatin1Char('\n') + tone.second);
}

void TestPatchEditorPublish::toneChosenInTheSelector_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("bulkEnabled");
    QTest::addColumn<int>("memType");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("drumOpen");
    QTest::addColumn<bool>("layerOpen");
    QTest::addColumn<bool>("chosen");
    // Checks the numbering independently of the decoding: drum user 5 is expected at area 25,
    // which puts 20 preset areas before the user ones, while layer preset 3 is simply area 3.
    QTest::addColumn<int>("area"); // of the category, user areas after the presets; -1 not checked
    // The flags in the rows show which timbres each zone may choose: zone 1 drum and layer, zone 2
    // layer only, and zones 3 and 4 neither.
    QTest::newRow("zone 1, drum user 5") << 0 << true << true << 1 << int(PS::Drum) << 5 << true << true << true
                                         << 25;
    QTest::newRow("zone 2, layer preset 3") << 1 << true << true << 0 << int(PS::LayerTone) << 3 << false << true
                                            << true << 3;
    QTest::newRow("zone 4, melody user 0") << 3 << true << true << 1 << int(PS::Melody) << 0 << false << false
                                           << true << -1;
    QTest::newRow("cancelled") << 0 << false << true << 1 << int(PS::Drum) << 5 << true << true << false << -1;
    // The user accepts, yet the tone must stay as it was because the instrument refuses the bulk
    // session; accept and chosen are separate columns for this case.
    QTest::newRow("bulk dump disabled") << 2 << true << false << 0 << int(PS::Melody) << 4 << false << false << false
                                        << -1;
}

// Clicks the tone button with a scripted answer, then follows the choice into the container, to
// the instrument and back to the button's text. When no tone is chosen, all three must be as
// before.
void TestPatchEditorPublish::toneChosenInTheSelector()
{
    QFETCH(int, part);
    QFETCH(bool, accept);
    QFETCH(bool, bulkEnabled);
    QFETCH(int, memType);
    QFETCH(int, category);
    QFETCH(int, number);
    QFETCH(bool, drumOpen);
    QFETCH(bool, layerOpen);
    QFETCH(bool, chosen);
    QFETCH(int, area);
    auto page = makePage({{toneKey(part), QStringLiteral("1")}});
    const QList<PatchPartUnitWidgetForPublish *> units = addPartUnits(*page);
    Ui::PatchPartUnitWidget *form = units[part]->ui();
    const QString buttonBefore = form->toneSelect->text();
    if (accept)
        selector_->choice = EditDataSelector::Selection{memType, unsigned(category), number, {}};
    // Switched only after the page and its units are set up, so a refused session affects the
    // choice and not the setup.
    instrument_->setBulkSessionEnabled(bulkEnabled);
    takeInstrumentTraffic(*instrument_);

    // The scripted exec returns without waiting for a user, so the whole selection has finished
    // when click returns and the results can be read at once.
    form->toneSelect->click();

    QCOMPARE(selector_->runs, 1);
    QCOMPARE(selector_->drumOpen, drumOpen);
    QCOMPARE(selector_->layerOpen, layerOpen);
    QList<ParameterWrite> writes = takeInstrumentTraffic(*instrument_).writes;
    // Only Patch writes matter here; choosing a tone may cause traffic in other categories, which
    // must not upset the count of one below.
    writes.removeIf([](const ParameterWrite &w) { return w.category != PS::Patch; });
    if (!chosen) {
        QCOMPARE(page->container->valueStringByKey(toneKey(part)), QStringLiteral("1"));
        QCOMPARE(form->toneSelect->text(), buttonBefore);
        QVERIFY(writes.isEmpty());
        return;
    }
    // The tone number names the chosen item: its category, its memory and its index there.
    const int tone = page->container->valueByKey(toneKey(part));
    int toneCategory = -1;
    bool preset = false;
    int index = -1;
    // Decodes the stored number back to category, memory and index, so the test does not depend on
    // fixed tone numbers for the chosen items.
    QVERIFY(ToneAreaSwitchInfo::toneNumberToArea(tone, &toneCategory, &preset, &index));
    QCOMPARE(toneCategory, category);
    QCOMPARE(preset, memType == PS::Preset);
    QCOMPARE(index, number);
    if (area >= 0)
        QCOMPARE(tone, ToneAreaSwitchInfo(category, part).toKeyboardNumber(area));
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(PATCH_PART_TONE_NUM));
    QCOMPARE(writes[0].blocks.value(0), quint16(part));
    QCOMPARE(writes[0].value, tone);
    const QPair<QString, QString> shown = kub::ped::gui::toneNumberAndName(tone);
    QCOMPARE(form->toneSelect->text(), shown.first + QLatin1Char('\n') + shown.second);
}

void TestPatchEditorPublish::toneAreaWithoutSend_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("zoneOneTone");
    // Each row starts with zone 1 on tone 3 and passes 40: only the unit of part 1 takes it, so
    // the other three rows still expect 3.
    QTest::newRow("part 1 follows") << 0 << "40";
    QTest::newRow("part 2 ignores") << 1 << "3";
    QTest::newRow("part 3 ignores") << 2 << "3";
    QTest::newRow("part 4 ignores") << 3 << "3";
}

void TestPatchEditorPublish::toneAreaWithoutSend()
{
    QFETCH(int, part);
    QFETCH(QString, zoneOneTone);
    // For part 1 the second entry seeds part 2 instead, so the map does not hold the same key
    // twice.
    auto page = makePage({{toneKey(0), QStringLiteral("3")}, {toneKey(part == 0 ? 1 : part), QStringLiteral("3")}});
    const QList<PatchPartUnitWidgetForPublish *> units = addPartUnits(*page);
    QSignalSpy sent(units[0], &PatchPartUnitWidgetForPublish::part1ToneSent);
    takeInstrumentTraffic(*instrument_);
    // Remembered because the call must leave the container's send level as it found it; otherwise
    // later edits would be handled at a different level.
    const int sendLevel = page->container->sendLevel;

    units[part]->setPart1ToneAreaWithoutSend(40);

    QCOMPARE(page->container->valueStringByKey(toneKey(0)), zoneOneTone);
    // The combo box is hidden on this page but still has to follow the container, so its text is
    // checked along with the stored value.
    QCOMPARE(units[0]->ui()->tone->currentText(), zoneOneTone);
    if (part != 0)
        QCOMPARE(page->container->valueStringByKey(toneKey(part)), QStringLiteral("3"));
    QCOMPARE(page->container->sendLevel, sendLevel);
    QCOMPARE(sent.size(), 0);
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestPatchEditorPublish::partChangesReported_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<uint>("psId");
    QTest::addColumn<BlockNumber>("block");
    QTest::addColumn<bool>("reported");
    // A unit reports a change when the first block number is its own part: {0, 1} belongs to unit
    // 0 whatever the second number is, {2} means nothing to unit 3, and a parameter without blocks
    // belongs to no unit.
    QTest::newRow("volume of its part") << 2 << uint(PATCH_PART_VOLUME) << BlockNumber{2} << true;
    QTest::newRow("key range of its zone") << 1 << uint(PATCH_ETC_ZONE_KEYRANGE_LOW) << BlockNumber{1} << true;
    QTest::newRow("assign of its block") << 0 << uint(PATCH_ETC_KNOB_ASSIGNABLE_MIN) << BlockNumber{0, 1} << true;
    QTest::newRow("another part") << 3 << uint(PATCH_PART_VOLUME) << BlockNumber{2} << false;
    QTest::newRow("no blocks") << 0 << uint(PATCH_MASTER_VOLUME) << BlockNumber{} << false;
}

void TestPatchEditorPublish::partChangesReported()
{
    QFETCH(int, unit);
    QFETCH(uint, psId);
    QFETCH(BlockNumber, block);
    QFETCH(bool, reported);
    auto page = makePage();
    const QList<PatchPartUnitWidgetForPublish *> units = addPartUnits(*page);
    QSignalSpy changes(units[unit], &PatchPartUnitWidget::part1234Changed);

    page->container->setValueString(QStringLiteral("70"), psId, block, 0, false);

    QCOMPARE(changes.size(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(changes[0][0].toUInt(), uint(unit));
        QCOMPARE(changes[0][1].toUInt(), psId);
        // Compared with what the container now holds rather than with "70", so the check stays
        // right for a parameter whose stored text differs from the text set.
        QCOMPARE(changes[0][2].toString(), page->container->valueString(psId, block, 0));
    }
}

void TestPatchEditorPublish::zoneOneToneSent_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("toneSentSignals");
    QTest::newRow("zone 1") << 0 << 1;
    QTest::newRow("zone 2") << 1 << 0;
}

void TestPatchEditorPublish::zoneOneToneSent()
{
    QFETCH(int, zone);
    QFETCH(int, toneSentSignals);
    auto page = makePage();
    const QList<PatchPartUnitWidgetForPublish *> units = addPartUnits(*page);
    // QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers to the
    // spies, in the same order as the units.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (PatchPartUnitWidgetForPublish *unit : units)
        spies << std::make_shared<QSignalSpy>(unit, &PatchPartUnitWidgetForPublish::part1ToneSent);

    // Drives the hidden combo box directly, which reaches the container without going through the
    // selector.
    units[zone]->ui()->tone->setCurrentIndex(9);

    QCOMPARE(page->container->valueStringByKey(toneKey(zone)), QStringLiteral("9"));
    QCOMPARE(spies[0]->size(), toneSentSignals);
    // Starts at 1 because the signal speaks for zone 1 alone: the other units must stay silent
    // even when their own tone is the one that changed.
    for (int other = 1; other < 4; ++other)
        QCOMPARE(spies[other]->size(), 0);
}

// The test class is declared in this .cpp with Q_OBJECT, so its moc output has to be included
// below, after the class is complete.
TONALIS_TEST_MAIN(TestPatchEditorPublish)
#include "tst_patcheditorpublish.moc"
