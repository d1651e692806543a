#include <ped/gui/ParameterEditorRootWidget.h>

#include <ped/gui/ParameterEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/publish/DrumEditorWidgetForPublish.h>
#include <ped/gui/publish/LayerToneEditorWidgetForPublish.h>
#include <ped/gui/publish/LayerToneSpecEditorWidget.h>
#include <ped/gui/publish/PatchEditorWidgetForPublish.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/gui/services/SheetLookStyle.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/byteimage/PsByteImage.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/patch/SpecEditorWidget.h>
#include <ted/gui/editors/patch/SpecPatchEditorWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/widgets/GroupBoxPaintCache.h>
#include "ui_ParameterEditorRootWidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>
#include <utility>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;

namespace {

// A page shows its main editor alone, edge to edge.
void holdAlone(ParameterEditorPage *page, QWidget *editor)
{
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
}

// A stage setting's copy of its zones' tones, or a flag that it holds one: the tone tabs show
// those, and the Stage Setting page sets the flags itself whenever it shows a stage setting.
bool isZoneCopyKey(const QString &key)
{
    static const QRegularExpression copy(
        QStringLiteral("\\|PATCH_(TONE|LAYERTONE|DRUM)_|\\|PATCH_ETC_ZONE_TONEDATA_SAVED\\|"));
    return copy.match(key).hasMatch();
}

} // namespace

ParameterEditorRootWidget::ParameterEditorRootWidget(QWidget *parent)
    : QWidget(parent), form(std::make_unique<Ui::ParameterEditorRootWidget>())
{
    form->setupUi(this);
    // The form's sheets draw the panes and tabs of the tab widgets. Where the form sets them they
    // would style every control of every page, so the panes take the root's sheet through a style
    // of their own and each tab bar takes the tab sheet itself.
    paneLook = new skpr::gui::SheetLookStyle(skpr::gui::SheetLookStyle::Kind::TabWidget, QStringLiteral("Fusion"),
                                             styleSheet(), this);
    tabBarSheet = form->tabWidget->styleSheet();
    setStyleSheet(QString());
    form->tabWidget->setStyleSheet(QString());
    applyTabLooks(form->tabWidget);
    idleBuild.setInterval(0);
    connect(&idleBuild, &QTimer::timeout, this, &ParameterEditorRootWidget::runNextBuildStep);
    allTabs = {form->tabPatch, form->tabTone1, form->tabTone2, form->tabTone3,
               form->tabTone4, form->tabMixer, form->tabSpec};
    toneTabs = {form->tabTone1, form->tabTone2, form->tabTone3, form->tabTone4};
    for (ParameterEditorWidget *tab : allTabs) {
        kub::checkedConnect(tab,
                            SIGNAL(keyboardCurrentAreaChanged(kub::skpr::sysex::PS::Category,
                                                              kub::skpr::sysex::PS::MemType, int)),
                            this,
                            SLOT(propagateKeyboardCurrentAreaChanging(kub::skpr::sysex::PS::Category,
                                                                      kub::skpr::sysex::PS::MemType, int)));
        tab->setRootWidget(this);
    }
    // The main window relays every connection after its first one; the Stage Setting tab then
    // reads the instrument again, and the tone tabs follow its zones.
    kub::checkedConnect(this, SIGNAL(midiDeviceConnectionSucceeded()), form->tabPatch, SLOT(reloadAfterConnection()));
}

ParameterEditorRootWidget::~ParameterEditorRootWidget() = default;

skpr::gui::DetachableTabWidget *ParameterEditorRootWidget::tabWidget() const
{
    return form->tabWidget;
}

void ParameterEditorRootWidget::applyTabLooks(QWidget *tree)
{
    for (QWidget *tabs : paneLook->applyTo(tree)) {
        // Setting a sheet repolishes the bar even when it is the same one.
        QTabBar *bar = static_cast<QTabWidget *>(tabs)->tabBar();
        if (bar->styleSheet() != tabBarSheet)
            bar->setStyleSheet(tabBarSheet);
    }
}

QList<ParameterEditorRootWidget::BuildStep> ParameterEditorRootWidget::buildSteps()
{
    // The Stage Setting tab ends at 0.3, which the first tone tab reports again as its start.
    QList<BuildStep> steps{{form->tabSpec, {0.0}, [this] { buildSettingPage(); }},
                           {form->tabPatch, {0.1}, [this] { buildPatchPage(); }}};
    for (int i = 0; i < toneTabs.size(); ++i) {
        const QList<double> progress = i == 0 ? QList<double>{0.3, 0.3} : QList<double>{0.15 * i + 0.3};
        steps << buildTonePages(toneTabs.at(i), uint(i), progress);
    }
    steps.append({form->tabMixer, {0.9}, [this] { buildMixerPage(); }});
    return steps;
}

void ParameterEditorRootWidget::initializeEditors()
{
    pendingBuilds = buildSteps();
    ensureEditorsBuilt();
}

void ParameterEditorRootWidget::initializeEditorsInIdleTurns()
{
    pendingBuilds = buildSteps();
    // Not on screen at first: the System Setting tab comes last.
    for (int i = 0; i < pendingBuilds.size(); ++i) {
        if (pendingBuilds.at(i).tab == form->tabSpec) {
            pendingBuilds.append(takeBuildStep(i));
            break;
        }
    }
    // A tab the user picks is built before it shows; the others keep their turns.
    connect(form->tabWidget, &QTabWidget::currentChanged, this, &ParameterEditorRootWidget::buildTabNow,
            Qt::UniqueConnection);
    bool stageSettingBuilt = false;
    while (!pendingBuilds.isEmpty() && !stageSettingBuilt) {
        stageSettingBuilt = pendingBuilds.first().tab == form->tabPatch;
        runNextBuildStep();
    }
    if (isVisible())
        idleBuild.start();
}

void ParameterEditorRootWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A zero timer fires once the event loop has nothing else to do, so the window is drawn and
    // answers first.
    if (!pendingBuilds.isEmpty())
        idleBuild.start();
}

void ParameterEditorRootWidget::ensureEditorsBuilt()
{
    // A page being built may itself reach the root; it meets the tabs as far as they are built,
    // as it always did.
    if (building)
        return;
    while (!pendingBuilds.isEmpty())
        runNextBuildStep();
}

ParameterEditorRootWidget::BuildStep ParameterEditorRootWidget::takeBuildStep(int index)
{
    BuildStep step = pendingBuilds.takeAt(index);
    if (index < pendingBuilds.size())
        pendingBuilds[index].progress = step.progress + pendingBuilds.at(index).progress;
    else
        trailingProgress += step.progress;
    step.progress.clear();
    return step;
}

void ParameterEditorRootWidget::buildTabNow(int index)
{
    if (building)
        return;
    QWidget *tab = form->tabWidget->widget(index);
    // A page's later steps come first; what an editor left for later belongs to no tab and waits
    // until it shows or for its turn.
    const auto next = [this, tab] {
        return std::find_if(pendingBuilds.cbegin(), pendingBuilds.cend(),
                            [tab](const BuildStep &step) { return step.tab == tab; })
               - pendingBuilds.cbegin();
    };
    for (qsizetype i = next(); i < pendingBuilds.size(); i = next())
        runBuildStep(takeBuildStep(int(i)));
}

void ParameterEditorRootWidget::allowLaterSetup(ted::gui::EditorWidgetBase *editor)
{
    // What a later step builds takes the looks the rest of the editor took in prepareEditor, and
    // keeps its pop-up windows hidden as the builders keep the editor's.
    editor->allowLaterSetup([this](QWidget *built) {
        applyTabLooks(built);
        ted::gui::GroupBoxPaintCache::installOn(built);
        if (auto *unit = qobject_cast<ted::gui::EditorWidgetBase *>(built))
            unit->hidePopupWindows();
    });
}

void ParameterEditorRootWidget::leaveForLater(ted::gui::EditorWidgetBase *editor)
{
    for (int i = editor->laterSetupSteps(); i > 0; --i)
        laterSteps.append({nullptr, {}, [editor] { editor->runLaterSetupStep(); }});
}

void ParameterEditorRootWidget::runNextBuildStep()
{
    if (!pendingBuilds.isEmpty())
        runBuildStep(pendingBuilds.takeFirst());
}

void ParameterEditorRootWidget::runBuildStep(const BuildStep &step)
{
    {
        // Filling the editors with their first data is nothing the user could undo.
        ted::gui::UndoBuffer::suspendAll();
        building = true;
        const auto resumeUndo = qScopeGuard([this] {
            building = false;
            ted::gui::UndoBuffer::resumeAll();
        });
        for (double progress : step.progress)
            emit signalInitializeProgress(progress);
        step.build();
        // What the step left for later comes next.
        pendingBuilds = std::exchange(laterSteps, {}) + pendingBuilds;
        if (!pendingBuilds.isEmpty())
            return;
        for (double progress : std::exchange(trailingProgress, {}))
            emit signalInitializeProgress(progress);
        emit signalInitializeProgress(1.0);
    }
    idleBuild.stop();
    disconnect(form->tabWidget, &QTabWidget::currentChanged, this, &ParameterEditorRootWidget::buildTabNow);
    initialized = true;
    for (int i = 0; i < form->tabWidget->count(); ++i)
        form->tabWidget->setDetachedWindowTitle(form->tabWidget->tabContainer(i),
                                                form->tabWidget->tabText(i) + QStringLiteral("Tab"));
}

QList<ParameterEditorWidget *> ParameterEditorRootWidget::toneEditorWidgets()
{
    ensureEditorsBuilt();
    return toneTabs;
}

ParameterEditorWidget *ParameterEditorRootWidget::stageSettingTab() const
{
    return form->tabPatch;
}

QSharedPointer<skpr::file::KtFile> ParameterEditorRootWidget::createInitialFile(int categoryId,
                                                                           const QByteArray &templateData)
{
    const skpr::data::DataCategory *category = skpr::data::DataCategory::fromCategoryId(categoryId);
    if (!category)
        return {};
    QSharedPointer<skpr::file::AbstractFile> file = category->createFile();
    // An empty template that does not parse leaves the file's own initial entries, which is
    // as good a start as any.
    file->parse(templateData);
    return file.dynamicCast<skpr::file::KtFile>();
}

void ParameterEditorRootWidget::setInitialData(ted::gui::EditorWidgetBase *editor,
                                               const QSharedPointer<skpr::file::KtFile> &file)
{
    ted::data::PsDataContainer *container = editor->psDataContainer();
    {
        // A template is no instrument data: while it fills the container no unit reacts by asking
        // the instrument (with none answering, each would end in a message box at start-up) and
        // no other page is told. The reload below shows every value.
        const ted::data::PsDataContainer::ChangeBlockScope quiet(container);
        if (file)
            applyFileEntry(container, file.data());
        else
            container->resetToInitialData(false);
        // What the template gave is what a reset of this editor returns to.
        container->initialData = container->data();
        container->resetToInitialData(false);
    }
    editor->setPsDataContainerAndReload(container);
}

void ParameterEditorRootWidget::applyFileEntry(ted::data::PsDataContainer *container, skpr::file::KtFile *file)
{
    QHash<int, QByteArray> bodies;
    for (const skpr::file::KtFile::Entry &entry : file->entries())
        bodies.insert(entry.id, entry.body);
    const auto body = bodies.constFind(container->category());
    if (body != bodies.constEnd())
        ted::data::PsApplyByteImage(container, *body);
}

void ParameterEditorRootWidget::buildSettingPage()
{
    auto *page = new ParameterEditorPage(form->tabSpec->pageStack());
    auto *spec = new ted::gui::SpecEditorWidget(page);
    auto *holder = new ted::gui::SpecPatchEditorWidget(page);
    page->setCategory(PS::Category(spec->category()), new skpr::data::SettingAreaSwitchInfo(page));
    page->editors = {spec, holder};
    form->tabSpec->prepareEditor(spec);
    form->tabSpec->prepareEditor(holder);
    setInitialData(spec, {});
    setInitialData(holder, {});
    form->tabSpec->setupPage(page);
    form->tabSpec->hideDataButtons();
    form->tabSpec->removeReloadMenu();
    ted::gui::embedSpecPatchControls(spec, holder);
}

void ParameterEditorRootWidget::buildPatchPage()
{
    auto *page = new ParameterEditorPage(form->tabPatch->pageStack());
    auto *editor = new ted::gui::PatchEditorWidgetForPublish(page);
    // Its tabs behind the first are built after the window shows, or when they are picked.
    allowLaterSetup(editor);
    form->tabPatch->prepareEditor(editor);
    leaveForLater(editor);
    const skpr::data::DataCategory *category = skpr::data::DataCategory::fromCategoryId(editor->category());
    form->tabWidget->setTabIcon(form->tabWidget->indexOf(form->tabPatch), category->icon16());
    setInitialData(editor, createInitialFile(category->categoryId(), category->emptyTemplateData(0)));
    editor->hidePopupWindows();
    holdAlone(page, editor);
    page->setCategory(PS::Patch, new skpr::data::PerformanceAreaSwitchInfo(page));
    page->dataNameEdit = editor->nameLineEdit();
    page->dataNameEdit->hide();
    page->editors = {editor};
    form->tabPatch->setupPage(page);
    form->tabPatch->removeReloadMenu();
}

void ParameterEditorRootWidget::buildMixerPage()
{
    auto *page = new ParameterEditorPage(form->tabMixer->pageStack());
    auto *mixer = new ted::gui::MixerEditorWidget(page);
    // The mixer's parts are offered to the rest of the mode through the root.
    kub::checkedConnect(this, SIGNAL(part1ToneAreaChanged(int)), mixer, SIGNAL(part1ToneAreaChangedFromExternal(int)));
    kub::checkedConnect(this, SIGNAL(toneDspLineSelectChanged(bool)), mixer,
                        SIGNAL(part1DspLineChangedFromExternal(bool)));
    kub::checkedConnect(mixer, SIGNAL(part1234ChangedFromInternal(uint,uint,QString)), this,
                        SIGNAL(mixerPart1234Changed(uint,uint,QString)));
    kub::checkedConnect(this, SIGNAL(zonePart1234Changed(uint,uint,QString)), mixer,
                        SIGNAL(part1234ChangedFromExternal(uint,uint,QString)));
    form->tabMixer->prepareEditor(mixer);
    form->tabMixer->hideDataButtons();
    form->tabMixer->removeReloadMenu();
    mixer->hidePopupWindows();
    holdAlone(page, mixer);
    page->setCategory(PS::Patch, new skpr::data::PerformanceAreaSwitchInfo(page));
    page->editors = {mixer};
    form->tabMixer->setupPage(page);
}

QList<ParameterEditorRootWidget::BuildStep> ParameterEditorRootWidget::buildTonePages(ParameterEditorWidget *tab,
                                                                                    uint zone,
                                                                                    const QList<double> &progress)
{
    using MakeEditor = std::function<ted::gui::EditorWidgetBase *()>;
    QList<MakeEditor> mainEditors{[] { return new ted::gui::ToneEditorWidgetForPublish; }};
    if (zone == 0)
        mainEditors << [] { return new ted::gui::DrumEditorWidgetForPublish; };
    if (zone <= 1)
        mainEditors << [] { return new ted::gui::LayerToneEditorWidgetForPublish; };

    // A page in a few steps; the tab takes them all with the last.
    const auto built = std::make_shared<BuiltPages>();
    QList<BuildStep> steps;
    for (int i = 0; i < mainEditors.size(); ++i) {
        const auto page = std::make_shared<TonePage>();
        const QList<std::function<void()>> pageSteps = tonePageSteps(tab, int(zone), mainEditors.at(i), page);
        for (int k = 0; k < pageSteps.size(); ++k)
            steps.append({tab, i == 0 && k == 0 ? progress : QList<double>{}, pageSteps.at(k)});
        const bool last = i == mainEditors.size() - 1;
        steps.last().build = [=, pageDone = pageSteps.last()] {
            pageDone();
            built->pages << page->page;
            built->categories << page->page->category;
            if (!last)
                return;
            tab->setZoneIndex(int(zone));
            tab->setupPages(built->pages, built->categories);
            tab->removeReloadMenu();
        };
    }
    return steps;
}

QList<std::function<void()>> ParameterEditorRootWidget::tonePageSteps(ParameterEditorWidget *tab, int area,
                                                                      const std::function<ted::gui::EditorWidgetBase *()> &make,
                                                                      const std::shared_ptr<TonePage> &built)
{
    QList<std::function<void()>> steps;
    // The page and its editor, whose units may follow in steps of their own.
    steps << [=, this] {
        auto *page = built->page = new ParameterEditorPage(tab->pageStack());
        ted::gui::EditorWidgetBase *editor = built->editor = make();
        holdAlone(page, editor);
        allowLaterSetup(editor);
        tab->prepareEditor(editor, area);
        leaveForLater(editor);
        const auto categoryId = PS::Category(editor->category());
        const skpr::data::DataCategory *category = skpr::data::DataCategory::fromCategoryId(categoryId);
        editor->hidePopupWindows();

        if (editor->layout())
            editor->layout()->setContentsMargins(0, 0, 0, 0);
        page->setCategory(categoryId, new skpr::data::ToneAreaSwitchInfo(categoryId, area, page));
        page->editors = {editor};
        built->file = createInitialFile(category->categoryId(), category->emptyTemplateData(0));
    };
    // Its first data; units left for later read it from the container when they are built.
    steps << [built] { setInitialData(built->editor, built->file); };
    steps << [=] {
        ParameterEditorPage *page = built->page;
        ted::gui::EditorWidgetBase *editor = built->editor;
        if (auto *timbre = dynamic_cast<ted::gui::TimbreEditorWidgetForPublishMixin *>(editor)) {
            // The drum and layer-tone pages show the zone's tone controls from a companion tone
            // page, which lives hidden in the page and takes the template's tone entry.
            auto *companion = new ted::gui::ToneEditorWidgetForPublish(page);
            companion->hide();
            tab->prepareEditor(companion, area);
            companion->hidePopupWindows();
            page->editors << companion;
            page->dataNameEdit = companion->nameLineEdit();
            timbre->setCompanionToneEditor(companion);
            setInitialData(companion, built->file);
        } else {
            page->dataNameEdit = static_cast<ted::gui::ToneEditorWidgetForPublish *>(editor)->nameLineEdit();
        }
        page->dataNameEdit->hide();
    };
    steps << [=] {
        if (auto *layerTone = qobject_cast<ted::gui::LayerToneEditorWidgetForPublish *>(built->editor)) {
            // The layer-tone spec is the instrument's one set, never numbered by zone.
            ParameterEditorPage *page = built->page;
            auto *spec = new ted::gui::LayerToneSpecEditorWidget(page);
            spec->hide();
            page->editors << spec;
            tab->prepareEditor(spec);
            setInitialData(spec, {});
            layerTone->setLayerToneSpecEditor(spec);
        }
    };
    return steps;
}

void ParameterEditorRootWidget::setEditorTab(uint num)
{
    // A tab made current before its turn is built then.
    if (num < uint(form->tabWidget->count()))
        form->tabWidget->setCurrentIndex(int(num));
}

void ParameterEditorRootWidget::setEditorTabNext()
{
    setEditorTab(uint(form->tabWidget->currentIndex() + 1));
}

void ParameterEditorRootWidget::setEditorTabPrev()
{
    // From the first tab this asks for an index out of range, which changes nothing.
    setEditorTab(uint(form->tabWidget->currentIndex() - 1));
}

bool ParameterEditorRootWidget::isLoadingFromFile() const
{
    return property("LOADFROMFILE").toBool();
}

void ParameterEditorRootWidget::propagateKeyboardCurrentAreaChanging(skpr::sysex::PS::Category category,
                                                                     skpr::sysex::PS::MemType, int)
{
    // A stage setting loaded from a file sets up the tone tabs itself, once it has been sent.
    if (category != skpr::sysex::PS::Patch || isLoadingFromFile())
        return;
    ensureEditorsBuilt();
    for (ParameterEditorWidget *tab : toneTabs) {
        if (toneEditsKept_ && tab->isParameterEdited())
            tab->reloadPcToKeyboard();
        else
            tab->followKeyboardZone();
    }
}

void ParameterEditorRootWidget::forgetHeldValues()
{
    ensureEditorsBuilt();
    for (ParameterEditorWidget *tab : allTabs)
        tab->forgetHeldValues();
    // Recalled, the stage setting's Work copies of its zones are the stored ones again.
    recalledStageSetting_.reset();
}

void ParameterEditorRootWidget::noteStageSettingRead(int area, const QByteArray &image)
{
    if (area >= 0 && (!recalledStageSetting_ || recalledStageSetting_->area != area))
        recalledStageSetting_ = RecalledStageSetting{area, image};
}

void ParameterEditorRootWidget::readStageSettingFollowers()
{
    using enum skpr::sysex::PsParam::Patch::Id;
    ensureEditorsBuilt();
    const auto pageOf = [](ParameterEditorWidget *tab) {
        const auto *stack = qobject_cast<QStackedWidget *>(tab->pageStack());
        return stack ? qobject_cast<ParameterEditorPage *>(stack->currentWidget()) : nullptr;
    };
    ParameterEditorPage *mixerPage = pageOf(form->tabMixer);
    ParameterEditorPage *settingPage = pageOf(form->tabSpec);
    ted::gui::EditorWidgetBase *mixer = mixerPage ? mixerPage->editors.value(0) : nullptr;
    ted::gui::EditorWidgetBase *holder = nullptr;
    for (ted::gui::EditorWidgetBase *editor : settingPage ? settingPage->editors : QList<ted::gui::EditorWidgetBase *>())
        if (editor->category() == PS::Patch)
            holder = editor;
    if (!mixer)
        return;
    // A value the instrument does not answer for stays as it was.
    const auto show = [](const QList<ted::gui::EditorWidgetBase *> &editors, uint psId,
                         const skpr::sysex::BlockNumber &block) {
        bool ok = false;
        const int value = ted::comm::KeyboardCommunicatorTed::instance()->requestParameterValue(PS::Patch, int(psId), 0,
                                                                                                 0, block, PS::Work, &ok);
        for (ted::gui::EditorWidgetBase *editor : editors)
            if (ok && editor)
                editor->showRelayedValue(ted::data::PsDataContainer::makeKey(PS::Patch, psId, block, 0), uint(value));
    };
    show({mixer, holder}, PATCH_MASTER_VOLUME, {});
    show({mixer, holder}, PATCH_MASTER_PAN, {});
    for (const ted::gui::MixerPartUnitWidget *unit : mixer->findChildren<ted::gui::MixerPartUnitWidget *>()) {
        const skpr::sysex::BlockNumber part{quint16(unit->part())};
        show({mixer}, PATCH_PART_BEND_RANGE, part);
        // A zone part's bend range undone puts the zone's two ranges back: they must be the Work ones.
        if (unit->isZonePart()) {
            show({mixer}, PATCH_ETC_ZONE_BENDRANGE_HI, part);
            show({mixer}, PATCH_ETC_ZONE_BENDRANGE_LOW, part);
        }
    }
}

void ParameterEditorRootWidget::showReadStageSetting(const ted::gui::EditorWidgetBase *reader, const QByteArray &image)
{
    using enum skpr::sysex::PsParam::Patch::Id;
    ensureEditorsBuilt();
    QHash<QString, quint32> read = ted::data::PsUnpackByteImageToHash(PS::Patch, image);
    const auto commonKey = [](uint psId) { return ted::data::PsDataContainer::makeKey(PS::Patch, psId, {}, 0); };
    if (read.value(commonKey(PATCH_ETC_ADDITIONAL_DATA_VERSION)) == 0) {
        read.remove(commonKey(PATCH_ETC_ADDITIONAL_DATA_VERSION));
        read.remove(commonKey(PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME));
    }
    for (ted::gui::EditorWidgetBase *editor : stageSettingEditors()) {
        ted::data::PsDataContainer *shown = editor->psDataContainer();
        // The controls of the other pages take the read values as a read of their own would,
        // the unchanged ones too (read from another stage setting, each is replaced), and so
        // do the controls whose values a set does not hold (the Mixer's and the System Setting
        // tab's master dials, which an applied image leaves out); other values where they
        // differ. Each is stored, so the undo watch sees the replaced ones, but a control is
        // redrawn only where its value changes or where it shows another.
        QSet<QString> controls;
        for (ted::gui::EditorPartsMixin *part : editor->allParts())
            controls.insert(editor->psDataKey(part->widget()));
        const QMap<QString, QString> held = shown->data();
        QSet<QString> keys(held.keyBegin(), held.keyEnd());
        keys.unite(controls);
        // A Mixer zone part's step puts the zone's two ranges back with its own: they must be the
        // ones read, though no control shows them.
        for (const ted::gui::MixerPartUnitWidget *unit : editor->findChildren<ted::gui::MixerPartUnitWidget *>()) {
            if (!unit->isZonePart())
                continue;
            const skpr::sysex::BlockNumber part{quint16(unit->part())};
            for (const uint psId : {PATCH_ETC_ZONE_BENDRANGE_HI, PATCH_ETC_ZONE_BENDRANGE_LOW})
                keys.insert(ted::data::PsDataContainer::makeKey(PS::Patch, psId, part, 0));
        }
        for (const QString &key : std::as_const(keys)) {
            const auto value = read.constFind(key);
            if (value == read.constEnd() || isZoneCopyKey(key))
                continue;
            const bool control = controls.contains(key) && (editor != reader || !held.contains(key));
            if (control || shown->valueByKey(key) != *value)
                editor->showReadValue(key, *value);
        }
        // Its values are the instrument's now, as a read of its own would make them: a step
        // puts back what the page shows.
        editor->setShowsUnreadData(false);
    }
    form->tabPatch->noteStageSettingShown();
}

void ParameterEditorRootWidget::followReadZoneTones(const QByteArray &image)
{
    if (isLoadingFromFile())
        return;
    ensureEditorsBuilt();
    using skpr::sysex::PsParam::Patch::PATCH_PART_TONE_NUM;
    const QHash<QString, quint32> read = ted::data::PsUnpackByteImageToHash(PS::Patch, image);
    for (int zone = 0; zone < toneTabs.size(); ++zone) {
        const skpr::sysex::BlockNumber block{quint16(zone)};
        const auto tone = read.constFind(ted::data::PsDataContainer::makeKey(PS::Patch, PATCH_PART_TONE_NUM, block, 0));
        if (tone == read.constEnd())
            continue;
        // A tone tab that reads its zone within the same action (here or as the stage setting's
        // other followers make it) takes the zone's tone from this read.
        ted::comm::KeyboardCommunicatorTed::noteValueRead(PS::Patch, PATCH_PART_TONE_NUM, 0, 0, block, PS::Work,
                                                          int(*tone));
        // A tab that shows no tone yet has nothing the read could leave behind.
        const int shown = toneTabs.at(zone)->currentToneNumber();
        if (shown >= 0 && int(*tone) != shown)
            toneTabs.at(zone)->followKeyboardZone();
    }
}

void ParameterEditorRootWidget::showZoneResonance(int zone, bool resonates, std::optional<uint> returnLevel)
{
    ensureEditorsBuilt();
    for (ted::gui::EditorWidgetBase *editor : stageSettingEditors()) {
        for (ted::gui::PatchZoneUnitWidget *unit : editor->findChildren<ted::gui::PatchZoneUnitWidget *>())
            if (unit->zone() == zone)
                unit->showToneResonance(resonates, returnLevel);
        for (ted::gui::MixerPartUnitWidget *unit : editor->findChildren<ted::gui::MixerPartUnitWidget *>())
            if (unit->part() == zone)
                unit->showToneResonance(resonates, returnLevel);
    }
}

bool ParameterEditorRootWidget::showsZoneTone(int zone, int toneNumber) const
{
    const QString key = ted::data::PsDataContainer::makeKey(
        PS::Patch, skpr::sysex::PsParam::Patch::PATCH_PART_TONE_NUM, {quint16(zone)}, 0);
    bool shown = false;
    for (ted::data::PsDataContainer *set : stageSettingSets()) {
        if (!set->containsKey(key))
            continue;
        if (int(set->valueByKey(key)) != toneNumber)
            return false;
        shown = true;
    }
    return shown;
}

bool ParameterEditorRootWidget::followKeyboardStageSetting()
{
    ensureEditorsBuilt();
    return form->tabPatch->followKeyboardStageSetting();
}

QList<ted::gui::EditorWidgetBase *> ParameterEditorRootWidget::stageSettingEditors() const
{
    QList<ted::gui::EditorWidgetBase *> editors;
    for (ParameterEditorWidget *tab : allTabs) {
        const auto *stack = qobject_cast<QStackedWidget *>(tab->pageStack());
        const auto *page = stack ? qobject_cast<ParameterEditorPage *>(stack->currentWidget()) : nullptr;
        for (ted::gui::EditorWidgetBase *editor : page ? page->editors : QList<ted::gui::EditorWidgetBase *>())
            if (editor->category() == PS::Patch && editor->psDataContainer())
                editors << editor;
    }
    return editors;
}

QList<ted::data::PsDataContainer *> ParameterEditorRootWidget::stageSettingSets() const
{
    QList<ted::data::PsDataContainer *> sets;
    for (const ted::gui::EditorWidgetBase *editor : stageSettingEditors())
        sets << editor->psDataContainer();
    return sets;
}

bool ParameterEditorRootWidget::isStageSettingTab(const ParameterEditorWidget *tab) const
{
    return tab == form->tabPatch;
}

void ParameterEditorRootWidget::broadcastPsDataChanged(ted::data::PsDataContainer *container, QString key)
{
    ensureEditorsBuilt();
    // Nested broadcasts stack the suspension; recording resumes with the outermost.
    ted::gui::UndoBuffer::suspendAll();
    const auto resumeUndo = qScopeGuard([] { ted::gui::UndoBuffer::resumeAll(); });
    const ted::gui::HeldWork::Scope broadcasting(afterBroadcast);
    for (ParameterEditorWidget *tab : allTabs)
        tab->applyBroadcastChange(container, key);
}

void ParameterEditorRootWidget::runWhenBroadcast(ParameterEditorWidget *tab, const std::function<void()> &work)
{
    afterBroadcast.run(tab, work);
}

void ParameterEditorRootWidget::setDetachedWindowVisibles(bool b)
{
    // A tab not built yet has no detached window.
    form->tabWidget->setDetachedWindowVisibles(b);
    form->tabPatch->setDetachedWindowVisibles(b);
    for (ParameterEditorWidget *tab : toneTabs)
        tab->setDetachedWindowVisibles(b);
}

} // namespace kub::ped::gui

#include "moc_ParameterEditorRootWidget.cpp"
