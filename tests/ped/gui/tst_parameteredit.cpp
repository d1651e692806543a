// The parameter edit page: the root with its seven tabs and its start-up build, one tab's frame on
// a fixture tab (tool bar, pages, data-name area, shortcuts, editor wiring), its pages and the two
// home forms.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <ped/gui/home/ParameterEditorHomeWidget.h>

#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/gui/services/SheetLookStyle.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ped/gui/publish/DrumEditorUnitWidgetForPublish.h>
#include <ped/gui/publish/DrumEditorWidgetForPublish.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/OffscreenScreen.h>
#include <tests/support/TestMain.h>

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

using namespace kub::ped::gui;
using kub::skpr::gui::MessageDialog;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;

namespace {

// An editor that records what the tab does with it.
class RecordingEditor : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit RecordingEditor(int category = PS::Tone, QWidget *parent = nullptr)
        : EditorWidgetBase(parent), category_(category)
    {
    }

    int category() const override { return category_; }
    QSet<QString> psDataKeys() const override { return skipped; }
    void reloadLists() override { calls << QStringLiteral("reloadLists"); }
    void setupEditor() override
    {
        calls << QStringLiteral("setupEditor");
        boxStyleWhileBuilt = findChild<QGroupBox *>() ? findChild<QGroupBox *>()->style() : nullptr;
        // Set-up writes while the container is busy reach nothing.
        psDataContainer()->setValueString(QStringLiteral("7"), PsParam::Tone::TONE_TONE_LEVEL, {}, 0, false);
    }
    void setDetachedWindowVisibles(bool visible) override { detachedAsks << visible; }
    void resetWidgetTabPosition() override { ++tabResets; }

    QSet<QString> skipped;
    QStringList calls;
    QStyle *boxStyleWhileBuilt = nullptr;
    QList<bool> detachedAsks;
    int tabResets = 0;

private:
    int category_;
};

// A tab whose selected area a test sets, as the data selection does.
class SelectableTab : public ParameterEditorWidget
{
    Q_OBJECT

public:
    using ParameterEditorWidget::ParameterEditorWidget;

    void select(int area)
    {
        pcArea = area;
        updateDataButtonsEnabled();
    }
    PS::Category shownCategory() const { return pcCategory; }
    ParameterEditorPage *shownPage() const { return currentPage(); }
};

// A page holding one recording editor, prepared by the tab; optionally with a data-name edit.
ParameterEditorPage *recordingPage(ParameterEditorWidget &tab, PS::Category category, bool named)
{
    auto *page = new ParameterEditorPage(&tab);
    auto *editor = new RecordingEditor(category, page);
    tab.prepareEditor(editor);
    page->editors = {editor};
    page->setCategory(category, new kub::skpr::data::SettingAreaSwitchInfo(page));
    if (named) {
        page->dataNameEdit = new QLineEdit(page);
        page->dataNameEdit->hide();
    }
    return page;
}

RecordingEditor *editorOf(ParameterEditorPage *page)
{
    return static_cast<RecordingEditor *>(page->editors.first());
}

QToolButton *button(QWidget &tab, const char *name)
{
    return tab.findChild<QToolButton *>(QLatin1String(name));
}

} // namespace

class TestParameterEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Root.
    void rootForm();
    void initializeReportsProgressWithUndoSuspended_data();
    void initializeReportsProgressWithUndoSuspended();
    void anythingThatReachesTheTabsBuildsTheRest_data();
    void anythingThatReachesTheTabsBuildsTheRest();
    void aTabPickedEarlyIsBuiltAndShownFirst_data();
    void aTabPickedEarlyIsBuiltAndShownFirst();
    void stageSubTabsBuiltLaterShowEveryValue_data();
    void stageSubTabsBuiltLaterShowEveryValue();
    void aHalfBuiltTabIsFinishedByWhatReachesIt_data();
    void aHalfBuiltTabIsFinishedByWhatReachesIt();
    void tabStepsOutOfRangeChangeNothing_data();
    void tabStepsOutOfRangeChangeNothing();
    void detachedWindowsOfStageAndToneTabsOnly();
    void detachedToneTabShowsItsPagePlain();
    void detachedMixerTabShowsEveryPart();

    // Frame.
    void constructedFrame();
    void preparedEditorIsBuiltBeforeItsContainerWrites();
    void pagesAndDataNameArea();
    void editorErrorShowsOneBox_data();
    void editorErrorShowsOneBox();
    void eachEditorFollowsTheTabOnce();
    void reloadMenuNamesTheModel();
    void reloadShortcutClicksOnceTheMenuIsRemoved();
    void hiddenDataButtonsIgnoreTheirShortcuts_data();
    void hiddenDataButtonsIgnoreTheirShortcuts();
    void dspPageHidesDataButtonsDisabled();

    // Pages and home forms.
    void pagePresetNames_data();
    void pagePresetNames();
    void homeButtonsAnnounceTabs_data();
    void homeButtonsAnnounceTabs();
    void homeZoneBoxes();

private:
    // Built all at once, with the stage values received: what a root built later must show.
    ParameterEditorRootWidget &referenceRoot();

    std::shared_ptr<ScriptedPresenter> presenter_;
    std::unique_ptr<ParameterEditorRootWidget> reference_;
};

void TestParameterEdit::cleanupTestCase()
{
    reference_.reset();
}

void TestParameterEdit::initTestCase()
{
    QString model = QStringLiteral("QN-4T");
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::find(model, 35520);
    QVERIFY(kub::skpr::data::currentKeyboardInfo);
    MessageDialog::createInstance();
    MessageDialog::setEnabledGlobally(true);
}

void TestParameterEdit::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
}

// Root ------------------------------------------------------------------------------------------

void TestParameterEdit::rootForm()
{
    ParameterEditorRootWidget root;
    QTabWidget *tabs = root.tabWidget();
    QCOMPARE(tabs->objectName(), "tabWidget");
    QCOMPARE(tabs->property("ID").toString(), "ParameterEdit");
    QCOMPARE(tabs->iconSize(), QSize(16, 18));
    const QStringList texts = {" Stage Setting ", " Tone Z1 ", " Tone Z2 ", " Tone Z3 ", " Tone Z4 ", " Mixer ",
                               " System Setting "};
    const QStringList names = {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4", "tabMixer", "tabSpec"};
    QCOMPARE(tabs->count(), 7);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(tabs->tabText(i), texts.at(i));
        QCOMPARE(tabs->widget(i)->objectName(), names.at(i));
        QVERIFY(qobject_cast<ParameterEditorWidget *>(tabs->widget(i)));
        QVERIFY2(!tabs->tabIcon(i).pixmap(16, 18).isNull(), qPrintable(texts.at(i)));
    }
    QCOMPARE(tabs->currentIndex(), 0);
    const QList<ParameterEditorWidget *> tones = root.toneEditorWidgets();
    QCOMPARE(tones.size(), 4);
    for (int zone = 0; zone < 4; ++zone)
        QCOMPARE(tones.at(zone), tabs->widget(zone + 1));
    QVERIFY(!root.isInitialized());
}

namespace {

// The tabs that have their pages, by name.
QStringList builtTabs(ParameterEditorRootWidget &root)
{
    QStringList built;
    QTabWidget *tabs = root.tabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->findChild<QStackedWidget *>(QStringLiteral("pages"))->count() > 0)
            built << tabs->widget(i)->objectName();
    }
    return built;
}

const QStringList kAllTabs = {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4", "tabMixer", "tabSpec"};

} // namespace

void TestParameterEdit::initializeReportsProgressWithUndoSuspended_data()
{
    QTest::addColumn<bool>("inIdleTurns");
    QTest::newRow("all at once") << false;
    QTest::newRow("in idle turns") << true;
}

// Nine values, the undo history of every buffer suspended while they are reported and resumed
// afterwards; every tab then has its detached-window title. In idle turns the window comes up
// with the Stage Setting tab alone, and the rest follows once the root is shown and the event
// loop is idle.
void TestParameterEdit::initializeReportsProgressWithUndoSuspended()
{
    QFETCH(bool, inIdleTurns);
    ParameterEditorRootWidget root;
    QList<double> values;
    QList<bool> suspended;
    connect(&root, &ParameterEditorRootWidget::signalInitializeProgress, this, [&](double value) {
        values << value;
        suspended << kub::ted::gui::UndoBuffer::isAllSuspended();
    });
    if (inIdleTurns) {
        root.initializeEditorsInIdleTurns();
        QCOMPARE(builtTabs(root), QStringList{"tabPatch"});
        QVERIFY(!root.isInitialized());
        QVERIFY(!kub::ted::gui::UndoBuffer::isAllSuspended());
        QTest::qWait(50);
        QCOMPARE(builtTabs(root).size(), 1); // nothing more until the root is shown
        root.show();
        QTRY_VERIFY(root.isInitialized());
        QCOMPARE(builtTabs(root), kAllTabs);
    } else {
        root.initializeEditors();
    }

    const QList<double> expected = {0, 0.1, 0.3, 0.3, 0.45, 0.6, 0.75, 0.9, 1.0};
    QCOMPARE(values.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(qAbs(values.at(i) - expected.at(i)) < 1e-9, qPrintable(QString::number(values.at(i))));
    QCOMPARE(suspended, QList<bool>(9, true));
    QVERIFY(!kub::ted::gui::UndoBuffer::isAllSuspended());
    QVERIFY(root.isInitialized());

    // Every group box, pane and tab of every page has its look, and no sheet lies over the pages'
    // controls.
    QVERIFY(root.styleSheet().isEmpty());
    QVERIFY(root.tabWidget()->styleSheet().isEmpty());
    const QList<QGroupBox *> boxes = root.findChildren<QGroupBox *>();
    QVERIFY(boxes.size() > 100);
    for (const QGroupBox *box : boxes)
        QVERIFY2(box->style() == kub::skpr::gui::modelGroupBoxLook(), qPrintable(box->objectName()));
    const QList<QTabWidget *> tabWidgets = root.findChildren<QTabWidget *>();
    QVERIFY(tabWidgets.size() > 1);
    for (const QTabWidget *tabWidget : tabWidgets) {
        QVERIFY2(dynamic_cast<kub::skpr::gui::SheetLookStyle *>(tabWidget->style()), qPrintable(tabWidget->objectName()));
        QVERIFY(tabWidget->tabBar()->styleSheet().contains(QLatin1String("QTabBar::tab:selected")));
    }

    kub::skpr::gui::DetachableTabWidget *tabs = root.tabWidget();
    tabs->detachTab(1, false);
    QCOMPARE(tabs->tabContainer(1)->windowTitle(), " Tone Z1 Tab");
    tabs->detachTab(0, false);
    QCOMPARE(tabs->tabContainer(0)->windowTitle(), " Stage Setting Tab");
}

// Whatever reaches every tab through the root before its idle turn finds every tab built, as
// after a build all at once.
void TestParameterEdit::anythingThatReachesTheTabsBuildsTheRest_data()
{
    QTest::addColumn<QString>("what");
    for (const char *what : {"broadcast", "stage setting switch", "tone tabs asked for"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

void TestParameterEdit::anythingThatReachesTheTabsBuildsTheRest()
{
    QFETCH(QString, what);
    ParameterEditorRootWidget root;
    root.initializeEditorsInIdleTurns();
    QCOMPARE(builtTabs(root).size(), 1);
    if (what == "broadcast") {
        PsDataContainer container(PS::Patch);
        root.broadcastPsDataChanged(&container, PsDataContainer::makeKey(PS::Patch, 0, {0}, 0));
    } else if (what == "stage setting switch") {
        root.propagateKeyboardCurrentAreaChanging(PS::Patch, PS::User, 0);
    } else {
        QCOMPARE(root.toneEditorWidgets().size(), 4);
    }
    QVERIFY(root.isInitialized());
    QCOMPARE(builtTabs(root), kAllTabs);
    // Each tone tab took the switch and asked the instrument for its zone; none answers here.
    if (what == "stage setting switch")
        QTRY_COMPARE(presenter_->texts(), QStringList(4, QStringLiteral("Communication Error")));
}

namespace {

// Which tabs were built when a tab page was first drawn.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *page, ParameterEditorRootWidget &root) : root(root) { page->installEventFilter(this); }
    QStringList builtThen;
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            builtThen = builtTabs(root);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    ParameterEditorRootWidget &root;
};

} // namespace

// A tab picked right after the window shows, before its idle turn, is built and drawn before the
// tabs still waiting, which follow in their turns; user input elsewhere builds nothing. The
// progress keeps its nine values in order.
void TestParameterEdit::aTabPickedEarlyIsBuiltAndShownFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("index");
    QTest::newRow("click on the last tab") << QStringLiteral("click") << 6;
    QTest::newRow("click on a tone tab") << QStringLiteral("click") << 3;
    // Its drum page leaves its units for steps of their own, built when their row shows.
    QTest::newRow("click on the first tone tab") << QStringLiteral("click") << 1;
    QTest::newRow("tab chosen") << QStringLiteral("choose") << 5;
}

void TestParameterEdit::aTabPickedEarlyIsBuiltAndShownFirst()
{
    QFETCH(QString, how);
    QFETCH(int, index);
    ParameterEditorRootWidget root;
    QList<double> values;
    connect(&root, &ParameterEditorRootWidget::signalInitializeProgress, this,
            [&values](double value) { values << value; });
    root.resize(900, 600);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QTabWidget *tabs = root.tabWidget();
    QWidget *picked = tabs->widget(index);
    FirstPaint firstPaint(picked, root);
    // As the window comes up: the rest waits for idle turns, and the user acts before the first.
    root.initializeEditorsInIdleTurns();

    QTest::keyClick(&root, Qt::Key_A);
    QTabBar *bar = tabs->tabBar();
    if (how == "click")
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    else
        root.setEditorTab(uint(index));
    QCOMPARE(tabs->currentIndex(), index);
    const QStringList builtAtOnce = builtTabs(root);
    QVERIFY(builtAtOnce.contains(picked->objectName()));
    QVERIFY2(builtAtOnce.size() < 4, qPrintable(builtAtOnce.join(u' ')));
    QVERIFY(!root.isInitialized());
    if (auto *drum = picked->findChild<kub::ted::gui::DrumEditorWidgetForPublish *>()) {
        // Its units wait for their row to show, and come in order then.
        QVERIFY(drum->isVisible() || drum->laterSetupSteps() > 0);
        auto *pages = picked->findChild<QStackedWidget *>(QStringLiteral("pages"));
        for (QWidget *page = drum; page; page = page->parentWidget())
            if (page->parentWidget() == pages)
                pages->setCurrentWidget(page);
        QVERIFY(drum->isVisible());
        QCOMPARE(drum->laterSetupSteps(), 0);
        QCOMPARE(drum->childEditors(), (QList<EditorWidgetBase *>(drum->units().cbegin(), drum->units().cend())));
        QCOMPARE(drum->units().size(), kub::ted::gui::DrumEditorWidgetForPublish::kUnitCount);
        for (int i = 0; i < drum->units().size(); ++i)
            QCOMPARE(drum->units().at(i)->instrumentNumber() % kub::ted::gui::DrumEditorWidgetForPublish::kUnitCount, i);
    }

    QTRY_VERIFY(root.isInitialized());
    QCOMPARE(builtTabs(root), kAllTabs);
    QVERIFY(firstPaint.painted);
    QVERIFY2(firstPaint.builtThen.size() < kAllTabs.size(), qPrintable(firstPaint.builtThen.join(u' ')));
    QVERIFY(firstPaint.builtThen.contains(picked->objectName()));
    const QList<double> expected = {0, 0.1, 0.3, 0.3, 0.45, 0.6, 0.75, 0.9, 1.0};
    QCOMPARE(values.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(qAbs(values.at(i) - expected.at(i)) < 1e-9, qPrintable(QString::number(values.at(i))));
}

namespace {

kub::ted::gui::EditorWidgetBase *mainEditorOf(ParameterEditorRootWidget &root, int tabIndex, int pageIndex = 0)
{
    const auto *stack = root.tabWidget()->widget(tabIndex)->findChild<QStackedWidget *>(QStringLiteral("pages"));
    const auto *page = qobject_cast<ParameterEditorPage *>(stack->widget(pageIndex));
    return page ? page->editors.value(0) : nullptr;
}

QTabWidget *stageSubTabs(ParameterEditorRootWidget &root)
{
    return mainEditorOf(root, 0)->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
}

// The stage-setting sub-tabs (Zone, Common, System, Master) that hold their unit.
QList<bool> builtStageSubTabs(ParameterEditorRootWidget &root)
{
    QList<bool> built;
    QTabWidget *tabs = stageSubTabs(root);
    for (int i = 0; i < tabs->count(); ++i)
        built << (tabs->widget(i)->findChild<EditorWidgetBase *>() != nullptr);
    return built;
}

// What every bound control of an editor and its units shows, in the order its walks take.
QStringList shownValues(const EditorWidgetBase *editor)
{
    QStringList shown;
    for (kub::ted::gui::EditorPartsMixin *part : editor->allParts())
        shown << part->widget()->objectName() + u'=' + part->valueString();
    return shown;
}

// One value on each sub-tab built later: System, Master and Common.
const QList<QPair<uint, uint>> kStageValues = {{PsParam::Patch::PATCH_SYS_CHO_TYPE, 3},
                                               {PsParam::Patch::PATCH_MAS_EQ_LOW_GAIN, 5},
                                               {PsParam::Patch::PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD, 2}};

QString stageKey(uint psId)
{
    return PsDataContainer::makeKey(PS::Patch, psId, {}, 0);
}

void receiveStageValues(ParameterEditorRootWidget &root)
{
    for (const auto &[psId, value] : kStageValues)
        mainEditorOf(root, 0)->showRelayedValue(stageKey(psId), value);
}

} // namespace

ParameterEditorRootWidget &TestParameterEdit::referenceRoot()
{
    if (!reference_) {
        reference_ = std::make_unique<ParameterEditorRootWidget>();
        reference_->initializeEditors();
        receiveStageValues(*reference_);
    }
    return *reference_;
}

// The Stage Setting tab comes up with its Zone sub-tab alone; Common, System and Master follow in
// idle turns, or at once when picked. Whatever reached the stage setting before they were built
// shows on them as on a page built all at once, in the same order of units.
void TestParameterEdit::stageSubTabsBuiltLaterShowEveryValue_data()
{
    QTest::addColumn<QString>("what");
    for (const char *what : {"received value", "broadcast", "stage setting switch", "sub-tab picked"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

void TestParameterEdit::stageSubTabsBuiltLaterShowEveryValue()
{
    QFETCH(QString, what);
    ParameterEditorRootWidget &reference = referenceRoot();

    ParameterEditorRootWidget root;
    root.resize(900, 600);
    if (what == "sub-tab picked") {
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }
    root.initializeEditorsInIdleTurns();
    QCOMPARE(builtStageSubTabs(root), (QList<bool>{true, false, false, false}));
    QCOMPARE(stageSubTabs(root)->currentIndex(), 0);

    if (what == "broadcast") {
        // Stage-setting values another tab wrote to the instrument.
        PsDataContainer other(PS::Patch);
        other.endBusy();
        for (const auto &[psId, value] : kStageValues) {
            {
                const PsDataContainer::SendLevelScope unsent(&other);
                const PsDataContainer::ChangeBlockScope quiet(&other);
                other.setValueByKey(value, stageKey(psId));
            }
            root.broadcastPsDataChanged(&other, stageKey(psId));
        }
    } else {
        receiveStageValues(root);
    }
    if (what == "stage setting switch") {
        root.propagateKeyboardCurrentAreaChanging(PS::Patch, PS::User, 0);
        QVERIFY(root.isInitialized());
    }
    if (what == "sub-tab picked") {
        // As a click on its tab does, before the page has been laid out.
        stageSubTabs(root)->setCurrentIndex(2);
        // Built as it showed, before any idle turn.
        QCOMPARE(builtStageSubTabs(root), (QList<bool>{true, false, true, false}));
        QVERIFY(stageSubTabs(root)->widget(2)->findChild<EditorWidgetBase *>()->isVisible());
        QVERIFY(!root.isInitialized());
    }
    if (what != "broadcast" && what != "stage setting switch")
        QVERIFY(!root.isInitialized());
    root.ensureEditorsBuilt();

    QCOMPARE(builtStageSubTabs(root), QList<bool>(4, true));
    const QStringList shown = shownValues(mainEditorOf(root, 0));
    QCOMPARE(shown, shownValues(mainEditorOf(reference, 0)));
    for (const auto &[psId, value] : kStageValues)
        QCOMPARE(mainEditorOf(root, 0)->psDataContainer()->valueByKey(stageKey(psId)), value);
    // The adoption order every walk of the page takes, whatever order the units were built in.
    QStringList units;
    for (const EditorWidgetBase *unit : mainEditorOf(root, 0)->childEditors())
        units << QString::fromLatin1(unit->metaObject()->className());
    QCOMPARE(units, (QStringList{"kub::ted::gui::PatchSystemEffectWidget", "kub::ted::gui::PatchMasterEffectWidget",
                                 "kub::ted::gui::PatchZoneWidget", "kub::ted::gui::PatchCommonUnitWidget"}));
}

// A tone tab whose drum page is half built (some of its instrument units still waiting for their
// idle turns) is finished by whatever reaches it, and then shows what a tab built at once shows.
void TestParameterEdit::aHalfBuiltTabIsFinishedByWhatReachesIt_data()
{
    QTest::addColumn<QString>("what");
    for (const char *what : {"broadcast", "stage setting switch", "tone tabs asked for", "tab picked", "tab set"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

void TestParameterEdit::aHalfBuiltTabIsFinishedByWhatReachesIt()
{
    QFETCH(QString, what);
    ParameterEditorRootWidget root;
    root.resize(900, 600);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    root.initializeEditorsInIdleTurns();
    // An idle turn at a time, until the drum page has some of its units and waits for others.
    kub::ted::gui::DrumEditorWidgetForPublish *drum = nullptr;
    QElapsedTimer clock;
    clock.start();
    while (!(drum && drum->laterSetupSteps() > 0 && drum->units().size() > 0) && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        drum = root.tabWidget()->widget(1)->findChild<kub::ted::gui::DrumEditorWidgetForPublish *>();
    }
    QVERIFY(drum);
    QVERIFY2(drum->units().size() < kub::ted::gui::DrumEditorWidgetForPublish::kUnitCount,
             qPrintable(QString::number(drum->units().size())));
    QVERIFY(!builtTabs(root).contains("tabTone1"));

    if (what == "broadcast") {
        PsDataContainer container(PS::Patch);
        root.broadcastPsDataChanged(&container, PsDataContainer::makeKey(PS::Patch, 0, {0}, 0));
        QVERIFY(root.isInitialized());
    } else if (what == "stage setting switch") {
        root.propagateKeyboardCurrentAreaChanging(PS::Patch, PS::User, 0);
        QVERIFY(root.isInitialized());
    } else if (what == "tone tabs asked for") {
        QCOMPARE(root.toneEditorWidgets().size(), 4);
        QVERIFY(root.isInitialized());
    } else if (what == "tab picked") {
        QTabBar *bar = root.tabWidget()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(root.tabWidget()->currentIndex(), 1);
        QVERIFY(!root.isInitialized());
    } else {
        root.setEditorTab(1);
        QCOMPARE(root.tabWidget()->currentIndex(), 1);
        QVERIFY(!root.isInitialized());
    }
    QVERIFY(builtTabs(root).contains("tabTone1"));
    QCOMPARE(drum->laterSetupSteps(), 0);
    QCOMPARE(drum->units().size(), kub::ted::gui::DrumEditorWidgetForPublish::kUnitCount);
    QCOMPARE(drum->childEditors(), (QList<EditorWidgetBase *>(drum->units().cbegin(), drum->units().cend())));

    ParameterEditorRootWidget &reference = referenceRoot();
    for (int page = 0; page < 3; ++page)
        QCOMPARE(shownValues(mainEditorOf(root, 1, page)), shownValues(mainEditorOf(reference, 1, page)));
    QTRY_VERIFY(root.isInitialized());
}

void TestParameterEdit::tabStepsOutOfRangeChangeNothing_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("expected");

    QTest::newRow("to 7") << 3 << "7" << 3;
    QTest::newRow("to 6") << 3 << "6" << 6;
    QTest::newRow("next on the last") << 6 << "next" << 6;
    QTest::newRow("next") << 2 << "next" << 3;
    QTest::newRow("previous on the first") << 0 << "prev" << 0;
    QTest::newRow("previous") << 2 << "prev" << 1;
}

void TestParameterEdit::tabStepsOutOfRangeChangeNothing()
{
    QFETCH(int, from);
    QFETCH(QString, step);
    QFETCH(int, expected);
    ParameterEditorRootWidget root;
    root.setEditorTab(uint(from));
    if (step == "next")
        root.setEditorTabNext();
    else if (step == "prev")
        root.setEditorTabPrev();
    else
        root.setEditorTab(step.toUInt());
    QCOMPARE(root.tabWidget()->currentIndex(), expected);
}

void TestParameterEdit::detachedWindowsOfStageAndToneTabsOnly()
{
    ParameterEditorRootWidget root;
    QList<ParameterEditorPage *> pages;
    for (const char *name : {"tabPatch", "tabTone2", "tabMixer", "tabSpec"}) {
        auto *tab = root.findChild<ParameterEditorWidget *>(QLatin1String(name));
        pages << recordingPage(*tab, PS::Patch, false);
        tab->setupPage(pages.last());
    }
    root.setDetachedWindowVisibles(false);
    QCOMPARE(editorOf(pages.at(0))->detachedAsks, QList<bool>{false});
    QCOMPARE(editorOf(pages.at(1))->detachedAsks, QList<bool>{false});
    QVERIFY(editorOf(pages.at(2))->detachedAsks.isEmpty());
    QVERIFY(editorOf(pages.at(3))->detachedAsks.isEmpty());
}

// A detached tone tab opens as large as its page asks, as far as the screen allows, with its tab
// widgets drawn plain in its own window; back in the root they have the root's panes and tabs again.
void TestParameterEdit::detachedToneTabShowsItsPagePlain()
{
    ParameterEditorRootWidget root;
    root.initializeEditors();
    root.resize(1200, 900);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    kub::skpr::gui::DetachableTabWidget *tabs = root.tabWidget();
    QWidget *page = tabs->widget(3);
    const QList<QTabWidget *> inner = page->findChildren<QTabWidget *>();
    QVERIFY(!inner.isEmpty());
    const QSize room = tabs->screen()->availableGeometry().size();

    tabs->detachTab(3, true);
    QWidget *window = tabs->tabContainer(3);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), window->sizeHint().boundedTo(room).expandedTo(window->minimumSize()));
    // The whole page's width where the screen has it: the editor, not a strip of it.
    QVERIFY2(window->width() >= qMin(window->sizeHint().width(), room.width()) && window->width() > 600,
             qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
    for (const QTabWidget *tabWidget : inner) {
        QCOMPARE(tabWidget->window(), window);
        QVERIFY2(!dynamic_cast<kub::skpr::gui::SheetLookStyle *>(tabWidget->style()), qPrintable(tabWidget->objectName()));
        QVERIFY(tabWidget->tabBar()->styleSheet().isEmpty());
    }
    for (const QGroupBox *box : window->findChildren<QGroupBox *>())
        QCOMPARE(box->style(), kub::skpr::gui::modelGroupBoxLook());

    window->close();
    for (const QTabWidget *tabWidget : inner) {
        QCOMPARE(tabWidget->window(), &root);
        QVERIFY(dynamic_cast<kub::skpr::gui::SheetLookStyle *>(tabWidget->style()));
        QVERIFY(tabWidget->tabBar()->styleSheet().contains(QLatin1String("QTabBar::tab:selected")));
    }
}

// A detached Mixer tab first opens showing its sixteen parts side by side where the screen has
// room for them, not the few a scroll area asks room for.
void TestParameterEdit::detachedMixerTabShowsEveryPart()
{
    ParameterEditorRootWidget root;
    root.initializeEditors();
    root.resize(1200, 900);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    kub::skpr::gui::DetachableTabWidget *tabs = root.tabWidget();
    const int mixerTab = tabs->indexOf(root.findChild<QWidget *>(QStringLiteral("tabMixer")));

    tabs->detachTab(mixerTab, true);
    QWidget *window = tabs->tabContainer(mixerTab);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const auto *mixer = window->findChild<kub::ted::gui::MixerEditorWidget *>();
    QVERIFY(mixer);
    const QScrollArea *area = mixer->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    const QList<kub::ted::gui::MixerPartUnitWidget *> &parts = mixer->partUnits();
    QCOMPARE(parts.size(), 16);
    // The offscreen screen main() sets up has room; a real one may not.
    const QSize room = tabs->screen()->availableGeometry().size();
    const QSize needed = area->widget()->sizeHint() + QSize(100, 100);
    if (room.width() < needed.width() || room.height() < needed.height())
        QSKIP("the screen has no room for sixteen parts");
    const QRect shown = area->viewport()->rect();
    for (const QWidget *part : parts) {
        const QRect placed(part->mapTo(area->viewport(), QPoint(0, 0)), part->size());
        QVERIFY2(shown.contains(placed), qPrintable(QStringLiteral("part %1 at %2,%3 beyond %4x%5")
                                                        .arg(parts.indexOf(part) + 1)
                                                        .arg(placed.right())
                                                        .arg(placed.bottom())
                                                        .arg(shown.width())
                                                        .arg(shown.height())));
    }
    window->close();
}

// Frame -----------------------------------------------------------------------------------------

void TestParameterEdit::constructedFrame()
{
    ParameterEditorWidget tab;
    QCOMPARE(button(tab, "dataSelect")->text(), "Not Selected");
    QVERIFY(button(tab, "dataSelect")->isEnabled());
    for (const char *name : {"loadFromFile", "saveToFile", "saveToMemory", "reset"})
        QVERIFY2(!button(tab, name)->isEnabled(), name);
    QVERIFY(button(tab, "exportToSource")->isHidden());
    QVERIFY(button(tab, "exportToPsFile")->isHidden());
    QVERIFY(button(tab, "reloadData")->menu());
    for (const char *name : {"undo", "redo", "loadFromFile", "saveToFile", "saveToMemory", "reset", "reloadData"}) {
        QCOMPARE(button(tab, name)->minimumSize(), QSize(34, 34));
        QCOMPARE(button(tab, name)->maximumSize(), QSize(34, 34));
        QCOMPARE(button(tab, name)->iconSize(), QSize(24, 24));
        QVERIFY2(!button(tab, name)->icon().pixmap(24, 24).isNull(), name);
    }
    QCOMPARE(button(tab, "saveToMemory")->toolTip(), "Save as User Data (Ctrl + W)");

    // Where nothing covers it, the tab is painted light grey.
    tab.resize(600, 300);
    const QImage picture = tab.grab().toImage();
    QCOMPARE(picture.pixelColor(300, 250), QColor(247, 247, 247));
}

// The editor gets a container of its own for the area, with the editor's skip set; its lists come
// before its set-up, and the container stays busy until the editor is built.
void TestParameterEdit::preparedEditorIsBuiltBeforeItsContainerWrites()
{
    ParameterEditorWidget tab;
    QWidget page;
    RecordingEditor editor(PS::Drum, &page);
    auto *box = new QGroupBox(QStringLiteral("Pitch"), &editor);
    const QString skippedKey = PsDataContainer::makeKey(PS::Drum, 0, {1}, 0);
    editor.skipped = {skippedKey};
    tab.prepareEditor(&editor, 2);

    PsDataContainer *container = editor.psDataContainer();
    QVERIFY(container);
    QCOMPARE(container->parent(), &editor);
    QCOMPARE(container->category(), PS::Drum);
    QCOMPARE(container->number, 2);
    QCOMPARE(container->memType, PS::Work);
    QCOMPARE(container->skipKeys, QSet<QString>{skippedKey});
    QCOMPARE(editor.calls, (QStringList{"reloadLists", "setupEditor"}));
    QVERIFY(container->data().isEmpty());
    QVERIFY(!container->isBusy());
    QCOMPARE(editor.windowType(), Qt::Widget);
    // The boxes have the model's group-box look while the editor is built (it keeps the sizes it
    // measures) and afterwards; no sheet lies over the editor's every control.
    QCOMPARE(editor.boxStyleWhileBuilt, kub::skpr::gui::modelGroupBoxLook());
    QCOMPARE(box->style(), kub::skpr::gui::modelGroupBoxLook());
    QVERIFY(editor.styleSheet().isEmpty());
}

void TestParameterEdit::pagesAndDataNameArea()
{
    SelectableTab tab;
    ParameterEditorPage *unnamed = recordingPage(tab, PS::Melody, false);
    ParameterEditorPage *named = recordingPage(tab, PS::Tone, true);
    tab.setupPages({unnamed, named}, {PS::Melody, PS::Tone});
    tab.show();

    // The first page is current; it has no name edit, so the area stays empty.
    QCOMPARE(tab.shownPage(), unnamed);
    QCOMPARE(tab.shownCategory(), PS::Melody);
    QWidget *area = tab.findChild<QWidget *>(QStringLiteral("dataNameBaseWidget"));
    QCOMPARE(area->layout()->count(), 0);

    auto *stack = tab.findChild<QStackedWidget *>(QStringLiteral("pages"));
    stack->setCurrentWidget(named);
    QCOMPARE(tab.shownCategory(), PS::Tone);
    QLineEdit *edit = named->dataNameEdit;
    QCOMPARE(edit->parentWidget(), area);
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->maxLength(), 12);
    QCOMPARE(edit->width(), 14 * QFontMetrics(edit->font()).horizontalAdvance(QLatin1Char('M')));
    QCOMPARE(edit->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(edit->toolTip(), "Data Name");

    // Back on the page without one: the area keeps the edit it shows.
    stack->setCurrentWidget(unnamed);
    QCOMPARE(tab.shownCategory(), PS::Melody);
    QCOMPARE(area->layout()->count(), 1);
    QVERIFY(edit->isVisible());

    // Another edit takes its place; the old one is hidden.
    QLineEdit other;
    tab.showDataNameEdit(&other);
    QCOMPARE(area->layout()->count(), 1);
    QVERIFY(edit->isHidden());
    QVERIFY(other.isVisible());
    tab.showDataNameEdit(nullptr);
    QVERIFY(other.isVisible());
    area->layout()->removeWidget(&other);
}

void TestParameterEdit::editorErrorShowsOneBox_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("text");

    QTest::newRow("communication") << QByteArray("communicationErrorOccured") << "Communication Error";
    QTest::newRow("bulk dump disabled") << QByteArray("bulkDumpDisalbedErrorOccured") << "Bulk Dump is Disabled";
}

void TestParameterEdit::editorErrorShowsOneBox()
{
    QFETCH(QByteArray, signal);
    QFETCH(QString, text);
    ParameterEditorWidget tab;
    ParameterEditorPage *page = recordingPage(tab, PS::Tone, false);
    tab.setupPages({page}, {PS::Tone});

    QVERIFY(QMetaObject::invokeMethod(editorOf(page), signal.constData()));
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(presenter_->texts(), QStringList{text});
}

void TestParameterEdit::eachEditorFollowsTheTabOnce()
{
    ParameterEditorWidget tab;
    ParameterEditorPage *first = recordingPage(tab, PS::Tone, false);
    ParameterEditorPage *second = recordingPage(tab, PS::Drum, false);
    tab.setupPages({first, second}, {PS::Tone, PS::Drum});
    // A second page set never doubles the shortcuts.
    tab.setupPage(recordingPage(tab, PS::LayerTone, false));
    QCOMPARE(tab.findChildren<QShortcut *>().size(), 8);

    emit tab.resetWidgetTabPosition();
    QCOMPARE(editorOf(first)->tabResets, 1);
    QCOMPARE(editorOf(second)->tabResets, 1);

    // Only the shown page's editors are asked about their detached windows.
    tab.setDetachedWindowVisibles(true);
    QCOMPARE(editorOf(first)->detachedAsks, QList<bool>{true});
    QVERIFY(editorOf(second)->detachedAsks.isEmpty());
}

void TestParameterEdit::reloadMenuNamesTheModel()
{
    ParameterEditorWidget tab;
    QMenu *menu = button(tab, "reloadData")->menu();
    QMetaObject::invokeMethod(&tab, "setupReloadMenu");
    QMetaObject::invokeMethod(&tab, "setupReloadMenu");
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{"Send to QN-4T", "Receive from QN-4T"}));

    tab.removeReloadMenu();
    QVERIFY(!button(tab, "reloadData")->menu());
    QCOMPARE(menu->parent(), &tab);
}

// The one test here that waits for real time: an animated click lands after its animation.
void TestParameterEdit::reloadShortcutClicksOnceTheMenuIsRemoved()
{
    ParameterEditorWidget tab;
    tab.setupPage(recordingPage(tab, PS::Tone, false));
    tab.removeReloadMenu();
    tab.show();
    QApplication::setActiveWindow(&tab);
    QVERIFY(QTest::qWaitForWindowActive(&tab));
    QSignalSpy clicked(button(tab, "reloadData"), &QToolButton::clicked);

    QTest::keyClick(&tab, Qt::Key_E, Qt::ControlModifier);
    QTRY_COMPARE(clicked.size(), 1);
}

void TestParameterEdit::hiddenDataButtonsIgnoreTheirShortcuts_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("clicks");

    QTest::newRow("shown, area selected") << false << 3 << true;
    QTest::newRow("shown, nothing selected") << false << -1 << false;
    QTest::newRow("hidden, area selected") << true << 3 << false;
    QTest::newRow("hidden, nothing selected") << true << -1 << false;
}

// A shortcut starts an animated click, which presses the button at once and clicks it when the
// animation ends; a button that is not pressed is never clicked.
void TestParameterEdit::hiddenDataButtonsIgnoreTheirShortcuts()
{
    QFETCH(bool, hidden);
    QFETCH(int, area);
    QFETCH(bool, clicks);
    SelectableTab tab;
    tab.setupPage(recordingPage(tab, PS::Tone, false));
    tab.removeReloadMenu();
    if (hidden)
        tab.hideDataButtons();
    tab.select(area);
    tab.show();
    QApplication::setActiveWindow(&tab);
    QVERIFY(QTest::qWaitForWindowActive(&tab));

    const QList<QPair<Qt::Key, const char *>> shortcuts = {
        {Qt::Key_S, "saveToFile"}, {Qt::Key_W, "saveToMemory"}, {Qt::Key_O, "loadFromFile"}, {Qt::Key_R, "reset"}};
    for (const auto &[key, name] : shortcuts) {
        QTest::keyClick(&tab, key, Qt::ControlModifier);
        QCOMPARE(button(tab, name)->isDown(), clicks);
        button(tab, name)->setDown(false);
    }
    QTest::keyClick(&tab, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(button(tab, "dataSelect")->isDown(), !hidden);
}

void TestParameterEdit::dspPageHidesDataButtonsDisabled()
{
    SelectableTab tab;
    tab.select(0);
    QMetaObject::invokeMethod(&tab, "setWidgetVisiblesForDsp", Q_ARG(bool, false));
    for (const char *name : {"dataSelect", "loadFromFile", "saveToFile", "saveToMemory"}) {
        QVERIFY2(button(tab, name)->isHidden(), name);
        QVERIFY2(!button(tab, name)->isEnabled(), name);
    }
    QVERIFY(tab.findChild<QWidget *>(QStringLiteral("dataNameBaseWidget"))->isHidden());
    QVERIFY(button(tab, "reset")->isEnabled());

    QMetaObject::invokeMethod(&tab, "setWidgetVisiblesForDsp", Q_ARG(bool, true));
    for (const char *name : {"dataSelect", "loadFromFile", "saveToFile", "saveToMemory"})
        QVERIFY2(button(tab, name)->isEnabled(), name);
}

// Pages and home forms ----------------------------------------------------------------------------

void TestParameterEdit::pagePresetNames_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");

    QTest::newRow("Spec") << int(PS::Spec) << 0 << "";
    QTest::newRow("Patch") << int(PS::Patch) << 0 << "";
    QTest::newRow("Melody") << int(PS::Melody) << 300 << "Melody 001";
    QTest::newRow("Drum") << int(PS::Drum) << 20 << "Drum 001";
}

void TestParameterEdit::pagePresetNames()
{
    QFETCH(int, category);
    QFETCH(int, count);
    QFETCH(QString, first);
    ParameterEditorPage page;
    QVERIFY(!page.dataNameEdit);
    auto *areaSwitch = new kub::skpr::data::SettingAreaSwitchInfo(&page);
    page.setCategory(PS::Category(category), areaSwitch);
    QCOMPARE(page.presetNames.size(), count);
    QCOMPARE(page.presetNames.value(0), first);
    QCOMPARE(page.category, PS::Category(category));
    QCOMPARE(page.areaSwitch, areaSwitch);
}

void TestParameterEdit::homeButtonsAnnounceTabs_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QList<uint>>("announced");

    QTest::newRow("Mixer") << "mixerButton" << QList<uint>{5};
    QTest::newRow("Setting") << "settingButton" << QList<uint>{6};
    QTest::newRow("Zone Edit") << "zoneEditButton" << QList<uint>{};
    QTest::newRow("System Effect") << "systemEffectButton" << QList<uint>{};
    QTest::newRow("Master Effect") << "masterEffectButton" << QList<uint>{};
}

void TestParameterEdit::homeButtonsAnnounceTabs()
{
    QFETCH(QString, buttonName);
    QFETCH(QList<uint>, announced);
    ParameterEditorHomeWidget home;
    QList<uint> tabs;
    connect(&home, &ParameterEditorHomeWidget::emitEditorTab, this, [&tabs](uint num) { tabs << num; });
    home.findChild<QPushButton *>(buttonName)->click();
    QCOMPARE(tabs, announced);
}

void TestParameterEdit::homeZoneBoxes()
{
    ParameterEditorHomeWidget home;
    auto *zoneArea = home.findChild<QWidget *>(QStringLiteral("zoneWidget"));
    QVERIFY(!zoneArea->layout());
    home.createZoneWidgets();
    QCOMPARE(zoneArea->layout()->count(), 4);
    QCOMPARE(zoneArea->contentsMargins(), QMargins());
    for (int i = 0; i < 4; ++i) {
        QWidget *box = zoneArea->layout()->itemAt(i)->widget();
        QCOMPARE(box->parentWidget(), zoneArea);
        QCOMPARE(box->findChild<QGroupBox *>()->title(), " Zone");
        QCOMPARE(box->findChildren<QPushButton *>().size(), 2);
    }
}

// A screen with room for a detached Mixer's sixteen parts side by side.
TONALIS_TEST_MAIN_WRAPPER(TestParameterEdit, if (!useOffscreenScreenOfSize(QSize(2560, 1440))) return 1;
                          QTEST_MAIN_SETUP())
#include "tst_parameteredit.moc"
