// The parameter edit page as the program builds it, against the simulated instrument with its demo
// memory: what the tabs hold after start-up, the mixer's relays through the root, a stage setting
// chosen, edited and undone on the real page, and the tone tabs following it.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <ped/gui/publish/DrumEditorWidgetForPublish.h>
#include <ped/gui/publish/LayerToneEditorWidgetForPublish.h>
#include <ped/gui/publish/LayerToneSpecEditorWidget.h>
#include <ped/gui/publish/PatchEditorWidgetForPublish.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::gui::MessageDialog;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Patch::Id;

namespace {

// Plays the user of the data selector: picks a row of the list and confirms.
class RowPicker : public kub::ted::gui::EditorFormDialogs
{
public:
    // Runs in place of a shown dialog, so a click on "dataSelect" returns with the choice already
    // made. The row is made current before "ok" is clicked, since the click is what confirms it,
    // and the result passed back is the one the click left in the dialog. The dialog must contain
    // children named "dataList" and "ok".
    int exec(QDialog *dialog) override
    {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("dataList"));
        list->setCurrentItem(list->topLevelItem(row));
        dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        return dialog->result();
    }

    // Zero-based index into the top-level rows of the list. A test sets it before it clicks
    // "dataSelect"; init() makes a new picker for each test, so it starts at 0 again.
    int row = 0;
};

// Pages in the order of the stack, the ones behind the shown page included. A stack widget of
// another class gives a null entry, so positions in the list still match those in the stack.
QList<ParameterEditorPage *> stackedPages(ParameterEditorWidget *tab)
{
    QList<ParameterEditorPage *> pages;
    auto *stack = tab->findChild<QStackedWidget *>(QStringLiteral("pages"));
    for (int i = 0; i < stack->count(); ++i)
        pages << qobject_cast<ParameterEditorPage *>(stack->widget(i));
    return pages;
}

// The tone entry of a category's empty data file.
QByteArray templateTone(int categoryId)
{
    // Builds the reference bytes independently of the editors: an empty file of the category is
    // parsed from its template and the body of its first tone entry is taken. Drum and layer tone
    // files are expected to hold a tone entry too, which is what toneTabs() compares with.
    const kub::skpr::data::DataCategory *category = kub::skpr::data::DataCategory::fromCategoryId(categoryId);
    auto file = category->createFile().dynamicCast<kub::skpr::file::KtFile>();
    file->parse(category->emptyTemplateData(0));
    for (const kub::skpr::file::KtFile::Entry &entry : file->entries())
        if (entry.id == PS::Tone)
            return entry.body;
    // Without a tone entry the result is empty, which cannot equal the image of a filled tone
    // container.
    return {};
}

// Names of the tab's tool buttons that sit directly in the container called "widget".
// isVisibleTo() asks whether a button would show if the tab did, so the answer also holds for a
// tab that is not on the screen.
QStringList shownButtons(QWidget *tab)
{
    QStringList names;
    for (QToolButton *b : tab->findChildren<QToolButton *>())
        if (b->parentWidget()->objectName() == QLatin1String("widget") && b->isVisibleTo(tab))
            names << b->objectName();
    // Sorted, so the order in which findChildren() meets the buttons does not matter; a list
    // compared with this one must be in alphabetical order.
    names.sort();
    return names;
}

// The page's slider bound to the parameter of the zone.
kub::ted::gui::EditorPartsSlider *zoneSlider(EditorWidgetBase *editor, uint psId, int zone)
{
    // The parameter's id is kept in the slider's "PSID" property and the zone in the first number
    // of its block. Zones count from 0, so 1 finds the slider of zone 2.
    for (auto *slider : editor->findChildren<kub::ted::gui::EditorPartsSlider *>())
        if (slider->property("PSID").toUInt() == psId && slider->psBlock().value(0) == zone)
            return slider;
    return nullptr;
}

} // namespace

// All tests share one instrument, whose memory is filled once, while each test starts a root of
// its own. What a test leaves in the instrument is therefore there for the next one, and tests
// that check writes first empty the record of what was received.
class TestParameterPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void builtTabs();
    void mixerRelaysThroughTheRoot();
    void chosenStageSettingIsShown();
    void stageDialLandsAndUndoes();
    void systemSettingReloads();
    void toneTabs_data();
    void toneTabs();
    void toneTabsFollowTheChosenStageSetting();

private:
    EditorWidgetBase *stageEditor(ParameterEditorRootWidget &root);

    std::unique_ptr<SimulatedInstrument> instrument_;
    // Shared with MessageDialog; kept here as well so that cleanup() can read which messages came
    // up.
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::shared_ptr<RowPicker> picker_;
};

void TestParameterPages::initTestCase()
{
    // The memory is filled before the connection is made. A failed check in initTestCase() makes
    // Qt Test skip the tests, so none runs against an instrument that is not connected.
    instrument_ = std::make_unique<SimulatedInstrument>();
    platform::instrument::fillDemoMemory(*instrument_);
    QVERIFY(connectParameterRoot(*instrument_));
    QVERIFY(useDescription(SimulatedInstrument::kRevision));
}

void TestParameterPages::init()
{
    // A new presenter starts with no recorded texts, so each test answers for its own messages
    // only.
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    picker_ = std::make_shared<RowPicker>();
    kub::ted::gui::EditorFormDialogs::set(picker_);
    instrument_->setBulkSessionEnabled(true);
}

void TestParameterPages::cleanup()
{
    // Comes before the comparison because a failing QCOMPARE returns at once, which would leave
    // the picker installed.
    kub::ted::gui::EditorFormDialogs::set(nullptr);
    // No test here expects a message, so one that appears fails the test it appeared in.
    QCOMPARE(presenter_->texts(), QStringList());
}

void TestParameterPages::cleanupTestCase()
{
    instrument_.reset();
}

EditorWidgetBase *TestParameterPages::stageEditor(ParameterEditorRootWidget &root)
{
    // value(0) gives null for a page without editors, where at(0) would assert.
    return shownPage(tab(root, "tabPatch"))->editors.value(0);
}

void TestParameterPages::builtTabs()
{
    // Empties the record left by earlier tests, so the writes looked at below are those of this
    // start-up.
    takeReceivedMessages(*instrument_);
    const auto root = startedRoot();
    // Building fills every editor from templates and writes nothing into the instrument's sets
    // (the zones' tone buttons only look up names).
    for (const ParameterWrite &write : takeParameterWrites(*instrument_))
        QCOMPARE(write.category, int(PS::System));

    // Stage Setting: the stage setting from its empty template, without the zones' copies.
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    ParameterEditorPage *stagePage = shownPage(stage);
    QCOMPARE(stagePage->category, PS::Patch);
    auto *editor = qobject_cast<kub::ted::gui::PatchEditorWidgetForPublish *>(stagePage->editors.value(0));
    QVERIFY(editor);
    QCOMPARE(stagePage->dataNameEdit, editor->nameLineEdit());
    PsDataContainer *stageData = editor->psDataContainer();
    QVERIFY(!stageData->data().isEmpty());
    QCOMPARE(stageData->valueStringByKey(stageData->key(PATCH_ETC_CHANGED, {}, 0)), QStringLiteral("1"));
    // The keys the stage setting's container must not hold. The check that there are some keeps
    // the loop below from passing without having compared anything.
    const QSet<QString> skipped = editor->psDataKeys();
    QVERIFY(!skipped.isEmpty());
    for (const QString &key : stageData->data().keys())
        QVERIFY2(!skipped.contains(key), qPrintable(key));
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));

    // Mixer and System Setting: no data selection, files, store or reset; no reload menu.
    const QStringList plain = {QStringLiteral("redo"), QStringLiteral("reloadData"), QStringLiteral("undo")};
    for (const char *name : {"tabMixer", "tabSpec"}) {
        QCOMPARE(shownButtons(tab(*root, name)), plain);
        QVERIFY(!button(tab(*root, name), "reloadData")->menu());
    }
    auto *mixer = shownPage(tab(*root, "tabMixer"))->editors.value(0);
    QVERIFY(qobject_cast<kub::ted::gui::MixerEditorWidget *>(mixer));
    // Unlike the Stage Setting page, the Mixer starts with an empty container.
    QVERIFY(mixer->psDataContainer()->data().isEmpty());

    ParameterEditorPage *setting = shownPage(tab(*root, "tabSpec"));
    QCOMPARE(setting->category, PS::Spec);
    QCOMPARE(setting->editors.size(), 2);
    QCOMPARE(setting->editors.at(0)->psDataContainer()->category(), PS::Spec);
    QCOMPARE(setting->editors.at(1)->psDataContainer()->category(), PS::Patch);
    // isHidden() is true for a child only if it was hidden explicitly. isVisible() would prove
    // nothing here, being false for any widget whose window is not shown.
    QVERIFY(setting->editors.at(1)->isHidden());
    QVERIFY(!setting->dataNameEdit);

    // Nothing the start-up filled in can be undone.
    for (const char *name : {"tabPatch", "tabMixer", "tabSpec"})
        QVERIFY(!button(tab(*root, name), "undo")->isEnabled());
}

void TestParameterPages::mixerRelaysThroughTheRoot()
{
    const auto root = startedRoot();
    auto *mixer = qobject_cast<kub::ted::gui::MixerEditorWidget *>(shownPage(tab(*root, "tabMixer"))->editors.value(0));
    QVERIFY(mixer);
    QSignalSpy out(root.get(), SIGNAL(mixerPart1234Changed(uint,uint,QString)));
    QSignalSpy partsIn(mixer, SIGNAL(part1234ChangedFromExternal(uint,uint,QString)));
    QSignalSpy toneIn(mixer, SIGNAL(part1ToneAreaChangedFromExternal(int)));
    QSignalSpy lineIn(mixer, SIGNAL(part1DspLineChangedFromExternal(bool)));

    // Emitting the mixer's signal stands in for a user's move on its page. The root must pass it
    // out through mixerPart1234Changed.
    emit mixer->part1234ChangedFromInternal(2, PATCH_PART_VOLUME, QStringLiteral("77"));
    // Invoked by name and argument types, as a string-based connection would; the call returns
    // false if the root has no such method, which QVERIFY reports.
    QVERIFY(QMetaObject::invokeMethod(root.get(), "zonePart1234Changed", Q_ARG(uint, 3), Q_ARG(uint, PATCH_PART_PAN),
                                      Q_ARG(QString, QStringLiteral("12"))));
    QVERIFY(QMetaObject::invokeMethod(root.get(), "part1ToneAreaChanged", Q_ARG(int, 25)));
    QVERIFY(QMetaObject::invokeMethod(root.get(), "toneDspLineSelectChanged", Q_ARG(bool, true)));

    // The counts also rule out echoes. The mixer's own change (2, volume, "77") goes out once and
    // must not come back to it, and the outside change (3, pan, "12") goes in once and must not go
    // out again; an echo would make either count 2.
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.at(0), (QVariantList{2u, uint(PATCH_PART_VOLUME), QStringLiteral("77")}));
    QCOMPARE(partsIn.size(), 1);
    QCOMPARE(partsIn.at(0), (QVariantList{3u, uint(PATCH_PART_PAN), QStringLiteral("12")}));
    // If the signal never came, value(0) yields an invalid variant that reads as 0 or false. The
    // values sent, 25 and true, differ from those, so a missing signal fails the comparison
    // instead of asserting.
    QCOMPARE(toneIn.value(0).value(0).toInt(), 25);
    QCOMPARE(lineIn.value(0).value(0).toBool(), true);
}

void TestParameterPages::chosenStageSettingIsShown()
{
    const auto root = startedRoot();
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    EditorWidgetBase *editor = stageEditor(*root);
    picker_->row = 2; // the demo's "Warm Pad Split"

    button(stage, "dataSelect")->click();

    QCOMPARE(button(stage, "dataSelect")->text(),
             kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Patch, PS::User, 2));
    // The name field shows twelve characters; the stage setting keeps all sixteen.
    QCOMPARE(shownPage(stage)->dataNameEdit->text().trimmed(), QStringLiteral("Warm Pad Spl"));
    PsDataContainer *data = editor->psDataContainer();
    // Index 13 is the last letter of "Warm Pad Split", two places past the twelve characters (0 to
    // 11) that the field shows. It proves that the container kept the full name.
    QCOMPARE(QChar(char16_t(data->value(PATCH_ETC_NAME, {}, 13))), u't');
    // Filling the name field with the shortened text must not count as an edit, or the instrument
    // would be sent the cut name.
    for (const ParameterWrite &write : takeParameterWrites(*instrument_))
        QVERIFY(write.psId != PATCH_ETC_NAME);
    for (int zone = 0; zone < 4; ++zone) {
        // The expected values come from the stored stage setting in the User area, not from the
        // Work area, so the page is compared with what was picked from the list.
        const int volume = instrument_->value(PS::Patch, PS::User, 2, PATCH_PART_VOLUME, {quint16(zone)}, 0);
        QCOMPARE(zoneSlider(editor, PATCH_PART_VOLUME, zone)->value(), volume);
        QCOMPARE(int(editor->psDataContainer()->value(PATCH_PART_TONE_NUM, {quint16(zone)}, 0)),
                 instrument_->value(PS::Patch, PS::User, 2, PATCH_PART_TONE_NUM, {quint16(zone)}, 0));
    }
    // A fresh receive leaves nothing to undo.
    QVERIFY(!button(stage, "undo")->isEnabled());
}

void TestParameterPages::stageDialLandsAndUndoes()
{
    const auto root = startedRoot();
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    picker_->row = 0;
    button(stage, "dataSelect")->click();
    auto *volume = zoneSlider(stageEditor(*root), PATCH_PART_VOLUME, 1);
    QVERIFY(volume);
    const int before = volume->value();
    takeReceivedMessages(*instrument_);

    // Needs a starting volume at least 7 above the slider's minimum, since setValue() clamps. From
    // 100, say, Work must hold 93 after this and 100 again after the undo.
    volume->setValue(before - 7);
    takeReceivedMessages(*instrument_);
    // The edit is looked for in the Work area, set 0; block {1} is zone 2, the zone of the slider.
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_VOLUME, {1}, 0), before - 7);
    QVERIFY(button(stage, "undo")->isEnabled());

    button(stage, "undo")->click();
    takeReceivedMessages(*instrument_);
    // Undo has to reach both sides: the instrument's value here and the slider on the page next.
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_VOLUME, {1}, 0), before);
    QCOMPARE(volume->value(), before);
    QVERIFY(button(stage, "redo")->isEnabled());
}

void TestParameterPages::systemSettingReloads()
{
    const auto root = startedRoot();
    ParameterEditorWidget *setting = tab(*root, "tabSpec");
    EditorWidgetBase *spec = shownPage(setting)->editors.value(0);
    const uint filter = kub::skpr::sysex::PsParam::Spec::SPEC_PATCH_FILTER;
    // Read from the instrument before the reload, so the reload itself cannot influence the value
    // it is judged by.
    const int stored = instrument_->value(PS::Spec, PS::Work, 0, int(filter), {}, 0);

    QVERIFY(setting->reloadKeyboardToPc());
    QCOMPARE(int(spec->psDataContainer()->value(filter, {}, 0)), stored);
}

void TestParameterPages::toneTabs_data()
{
    // "zone" counts from 0 while the tab names count from 1. "categories" lists the tab's pages in
    // stack order: a drum page on zone 1 only, a layer tone page on zones 1 and 2, and the tone
    // page first on each tab.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QList<int>>("categories");
    QTest::newRow("zone 1") << "tabTone1" << 0 << QList<int>{PS::Tone, PS::Drum, PS::LayerTone};
    QTest::newRow("zone 2") << "tabTone2" << 1 << QList<int>{PS::Tone, PS::LayerTone};
    QTest::newRow("zone 3") << "tabTone3" << 2 << QList<int>{PS::Tone};
    QTest::newRow("zone 4") << "tabTone4" << 3 << QList<int>{PS::Tone};
}

void TestParameterPages::toneTabs()
{
    QFETCH(QString, name);
    QFETCH(int, zone);
    QFETCH(QList<int>, categories);
    const auto root = startedRoot();
    ParameterEditorWidget *toneTab = tab(*root, qPrintable(name));
    QCOMPARE(root->toneEditorWidgets().value(zone), toneTab);

    const QList<ParameterEditorPage *> pages = stackedPages(toneTab);
    QList<int> shown;
    for (ParameterEditorPage *page : pages)
        shown << int(page->category);
    // Comes before pages.first(), which needs a list that is not empty; matching the expected
    // categories guarantees that.
    QCOMPARE(shown, categories);
    QCOMPARE(shownPage(toneTab), pages.first());
    QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
    QVERIFY(!button(toneTab, "undo")->isEnabled());

    for (ParameterEditorPage *page : pages) {
        // The page's main editor first; the companion tone page of a drum or layer tone next, its
        // name the page's name; the layer-tone spec last, the instrument's one set.
        QList<int> editorCategories;
        for (EditorWidgetBase *editor : page->editors) {
            editorCategories << editor->psDataContainer()->category();
            // Tone, drum and layer tone containers carry the number of their zone, so zone 2's are
            // number 1, while the spec container is number 0 on each tab.
            QCOMPARE(editor->psDataContainer()->number, editor->psDataContainer()->category() == PS::Spec ? 0 : zone);
        }
        // Builds the editors' order from the page's category: a tone page gives {Tone}, a drum
        // page {Drum, Tone}, a layer tone page {LayerTone, Tone, Spec}.
        QList<int> expected{int(page->category)};
        if (page->category != PS::Tone)
            expected << PS::Tone;
        if (page->category == PS::LayerTone)
            expected << PS::Spec;
        QCOMPARE(editorCategories, expected);
        // The tone's position is taken from the expected order: 0 on a tone page, 1 on a drum or
        // layer tone page.
        auto *tone = qobject_cast<kub::ted::gui::ToneEditorWidgetForPublish *>(page->editors.value(expected.indexOf(PS::Tone)));
        QVERIFY(tone);
        QCOMPARE(page->dataNameEdit, tone->nameLineEdit());
        // Each page's tone is the tone of its own category's empty file.
        QCOMPARE(kub::ted::data::PsToByteImage(tone->psDataContainer()), templateTone(page->category));
    }
}

void TestParameterPages::toneTabsFollowTheChosenStageSetting()
{
    const auto root = startedRoot();
    picker_->row = 0; // "Grand Stage": a drum kit on zone 1, a layer tone on zone 2
    // Discards the writes of the start-up, so the loop below sees only what the choice caused.
    takeParameterWrites(*instrument_);
    button(tab(*root, "tabPatch"), "dataSelect")->click();
    // Choosing data edits nothing: no edited mark reaches the instrument.
    for (const ParameterWrite &write : takeParameterWrites(*instrument_))
        QVERIFY(write.category != PS::System || (write.psId != kub::skpr::sysex::PsParam::System::SYSTEM_UIM_TONE_EDIT_FLAG
                                                 && write.psId != kub::skpr::sysex::PsParam::System::SYSTEM_UIM_PATCH_EDIT_FLAG));

    const kub::skpr::data::KeyboardInfo *info = kub::skpr::data::currentKeyboardInfo;
    // For each zone, the page that must come to the front, the User area its label must name, and
    // the data's name. An empty name means that the name is not compared.
    const struct {
        const char *name;
        PS::Category category;
        int area;
        QString dataName;
    } expected[] = {
        {"tabTone1", PS::Drum, 0, QStringLiteral("Studio Kit")},
        {"tabTone2", PS::LayerTone, 0, QString()},
        {"tabTone3", PS::Tone, 0, QString()},
        {"tabTone4", PS::Tone, 8, QString()},
    };
    for (const auto &zone : expected) {
        ParameterEditorWidget *toneTab = tab(*root, zone.name);
        ParameterEditorPage *page = shownPage(toneTab);
        QCOMPARE(page->category, zone.category);
        // A tone page's category is Tone, but the label numbers its data as Melody; drum kits and
        // layer tones are listed under their own category. Zone 4 thus expects the text of Melody,
        // User, 8.
        const PS::Category listed = zone.category == PS::Tone ? PS::Melody : zone.category;
        // Nothing is edited yet: no mark on the label.
        QCOMPARE(button(toneTab, "dataSelect")->text(), info->dataNumberText(listed, PS::User, zone.area));
        if (!zone.dataName.isEmpty())
            QCOMPARE(page->dataNameEdit->text().trimmed(), zone.dataName);
        // The tone arrived with the stage setting and not by an edit on this tab, so it must leave
        // no undo step here.
        QVERIFY(!button(toneTab, "undo")->isEnabled());
    }
}

TONALIS_TEST_MAIN(TestParameterPages)

#include "tst_parameterpages.moc"
