// The tab's data operations: which data item it edits and which the instrument plays (kept
// equal: the instrument is switched first), whole pages between the PC and the instrument's Work
// memory, the reaction to values changed on other tabs, and reset.

#include <ped/gui/ParameterEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/selector/EditDataSelector.h>

#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/InputInterlude.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsWholeSet.h>
#include <ted/data/byteimage/PsByteImage.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>
#include <ted/gui/framework/undo/UserAction.h>
#include <ted/gui/editors/zone/AssignAndPartLists.h>
#include <ted/gui/framework/undo/UndoStep.h>
#include <ted/gui/framework/undo/UndoWatch.h>
#include <ted/gui/framework/undo/InstrumentAction.h>
#include "ui_ParameterEditorWidget.h"

#include <QDebug>
#include <QLineEdit>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
namespace PsParam = skpr::sysex::PsParam;
using skpr::comm::CommandErrorCode::T;
using skpr::data::AreaSwitchInfo;
using skpr::data::DataCategory;
using skpr::gui::MessageDialog;
using skpr::gui::WaitingNotifierWindow;
using ted::comm::KeyboardCommunicatorTed;
using ted::data::PsDataContainer;
using ted::gui::EditorWidgetBase;

int ParameterEditorWidget::quietErrors = 0;
quint64 ParameterEditorWidget::keptCount = 0;

namespace {

// The instrument numbers a drum's user areas after this many presets.
constexpr int kDrumUserBase = 20;
// A stage setting's zones, each played by its tone tab.
constexpr int kZoneCount = 4;

KeyboardCommunicatorTed *tabCommunicator()
{
    return KeyboardCommunicatorTed::instance();
}

bool isZoneToneCategory(int category)
{
    return category == PS::Tone || category == PS::Drum || category == PS::LayerTone;
}

// The first editor of the page with the category; null when there is none.
EditorWidgetBase *pageEditorOf(ParameterEditorPage *page, int category)
{
    for (EditorWidgetBase *editor : page->editors) {
        if (editor->category() == category)
            return editor;
    }
    return nullptr;
}

// The bytes of a stage setting's image that hold a zone's copies of its tone's data.
QList<QPair<int, int>> zoneByteRanges(int zone)
{
    QList<QPair<int, int>> ranges;
    for (const int category : {int(PS::Tone), int(PS::LayerTone), int(PS::Drum)}) {
        const int offset = ParameterEditorWidget::zoneDataOffset(category, zone);
        const int size = ted::data::PsGetStructSize(category);
        if (offset >= 0 && size > 0)
            ranges.append({offset, size});
    }
    return ranges;
}

// The bits of a stage setting's image that say whether it holds copies of the zone's tone: they
// go with those bytes wherever the bytes go. None where the placement holds no such flag.
std::optional<ted::data::PlacedField> zoneSavedFlagField(int zone)
{
    const QString key = PsDataContainer::makeKey(PS::Patch, PsParam::Patch::PATCH_ETC_ZONE_TONEDATA_SAVED,
                                                 {quint16(zone)}, 0);
    const QString placement = skpr::sysex::PsGetBitPlacementPath(PS::Patch);
    for (const ted::data::PlacedField &field : ted::data::PsReadPlacement(placement))
        if (field.key == key)
            return field;
    return std::nullopt;
}

// The stage setting's image holds a copy of the zone's tone: one read or kept, never bytes the
// program did not read.
bool holdsZoneCopy(const QByteArray &image, int zone)
{
    const std::optional<ted::data::PlacedField> flag = zoneSavedFlagField(zone);
    return flag && skpr::sysex::readBitField(image, flag->first, flag->last) != 0;
}

// The zone's copies of its tone's data and the flag that says the image holds them, from one stage
// setting's image into another.
void copyZoneBytes(QByteArray &to, const QByteArray &from, int zone)
{
    for (const auto &[offset, size] : zoneByteRanges(zone)) {
        if (qsizetype(offset) + size <= to.size() && qsizetype(offset) + size <= from.size())
            to.replace(offset, size, from.constData() + offset, size);
    }
    if (const std::optional<ted::data::PlacedField> flag = zoneSavedFlagField(zone)) {
        const auto saved = quint32(skpr::sysex::readBitField(from, flag->first, flag->last));
        skpr::sysex::writeBitField(to, saved, flag->first, flag->last);
    }
}

// The zone's copies and their flag blanked: what is left are the stage setting's own values.
void blankZoneBytes(QByteArray &image, int zone)
{
    for (const auto &[offset, size] : zoneByteRanges(zone)) {
        if (qsizetype(offset) + size <= image.size())
            image.replace(offset, size, QByteArray(size, '\0'));
    }
    if (const std::optional<ted::data::PlacedField> flag = zoneSavedFlagField(zone))
        skpr::sysex::writeBitField(image, 0, flag->first, flag->last);
}

// The stage setting's image among an entry's; null when it has none.
QByteArray *patchImageOf(QList<QPair<int, QByteArray>> &images)
{
    const auto at = std::find_if(images.begin(), images.end(), [](const auto &image) { return image.first == PS::Patch; });
    return at != images.end() ? &at->second : nullptr;
}

// The tone a stage setting's image gives each zone; none without an image.
QList<int> zoneTonesOf(const QByteArray *patchImage)
{
    QList<int> tones;
    if (!patchImage)
        return tones;
    const QHash<QString, quint32> values = ted::data::PsUnpackByteImageToHash(PS::Patch, *patchImage);
    for (int zone = 0; zone < kZoneCount; ++zone)
        tones << int(values.value(
                     PsDataContainer::makeKey(PS::Patch, PsParam::Patch::PATCH_PART_TONE_NUM, {quint16(zone)}, 0)));
    return tones;
}

// Where a global tone number lies as a tone tab names it: the category of its page (a melody's is
// the Tone page), its memory and area; none for a number no tone has.
struct ToneArea {
    PS::Category category;
    PS::MemType memType;
    int area;
};
std::optional<ToneArea> toneAreaOf(int toneNumber)
{
    int category = PS::NoCategory;
    bool preset = false;
    int area = 0;
    if (!skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &category, &preset, &area))
        return std::nullopt;
    return ToneArea{category == PS::Melody ? PS::Tone : PS::Category(category), preset ? PS::Preset : PS::User, area};
}

// Sets the reload mode of the root for a scope and gives the old one back afterwards.
class ReloadModeScope
{
public:
    ReloadModeScope(ParameterEditorRootWidget *root, int mode) : root_(root)
    {
        if (root_) {
            previous_ = root_->reloadMode();
            root_->setReloadMode(mode);
        }
    }
    ~ReloadModeScope()
    {
        if (root_)
            root_->setReloadMode(previous_);
    }
    ReloadModeScope(const ReloadModeScope &) = delete;
    ReloadModeScope &operator=(const ReloadModeScope &) = delete;

private:
    ParameterEditorRootWidget *root_;
    int previous_ = 0;
};

} // namespace

// Reports ------------------------------------------------------------------------------------

void ParameterEditorWidget::reportCommandError(T code)
{
    if (quietErrors > 0) {
        qDebug() << objectName() << "data operation failed with code" << int(code);
        return;
    }
    // A failure the message service has no text for (an unset result, a busy queue) is still a
    // failure the user must hear of.
    if (code != skpr::comm::CommandErrorCode::None && code != skpr::comm::CommandErrorCode::Cancelled
        && MessageDialog::commandErrorMessageType(code) == MessageDialog::None) {
        MessageDialog::request(MessageDialog::CommunicationError);
        return;
    }
    MessageDialog::requestCommandError(code, QVariant());
}

ParameterEditorPage *ParameterEditorWidget::pageOrTrace(PS::Category category) const
{
    ParameterEditorPage *page = pagesByCategory.value(category);
    if (!page)
        qDebug() << objectName() << "has no page for category" << int(category);
    return page;
}

// Current areas --------------------------------------------------------------------------------

void ParameterEditorWidget::setPcCurrentArea(PS::Category category, PS::MemType memType, int area)
{
    ParameterEditorPage *oldPage = pagesByCategory.value(pcCategory);
    pcCategory = category;
    pcMemType = memType;
    pcArea = area;
    if (parameterEdited)
        markParameterEdited(false);
    else
        clearParameterEdited(false);
    updateDataButtonsEnabled();
    ParameterEditorPage *newPage = pagesByCategory.value(category);
    if (newPage) {
        form->pages->setCurrentWidget(newPage);
        numberPageContainers(newPage);
    }
    if (newPage != oldPage) {
        if (oldPage) {
            for (EditorWidgetBase *editor : oldPage->editors)
                editor->setDetachedWindowVisibles(false);
        }
        if (newPage) {
            for (EditorWidgetBase *editor : newPage->editors)
                editor->setDetachedWindowVisibles(true);
        }
    }
    if (DataCategory::isToneCategoryId(category))
        showFileButtons();
    emit pcCurrentAreaChanged(category, memType, area);
}

void ParameterEditorWidget::numberPageContainers(ParameterEditorPage *page)
{
    // The base is the area the tab gives every container (the zone on a tone tab); the k-th
    // editor of a category gets base + k, set afresh each time rather than added up.
    QHash<int, int> seen;
    for (EditorWidgetBase *editor : page->editors) {
        PsDataContainer *container = editor->psDataContainer();
        if (!container || container->category() == PS::Spec)
            continue;
        const int k = seen.value(container->category(), 0);
        seen.insert(container->category(), k + 1);
        container->number = zoneIndex + k;
    }
}

int ParameterEditorWidget::keyboardNumberOfArea(PS::Category category, PS::MemType memType, int area,
                                                AreaSwitchInfo *areaSwitch) const
{
    if (memType == -1)
        return 0;
    int number = area;
    if (memType == PS::User) {
        if (category == PS::Tone) {
            const auto *tones = qobject_cast<const skpr::data::ToneDataCategory *>(DataCategory::fromCategoryId(PS::Tone, 0));
            number += tones ? tones->presetCount() : 0;
        } else if (category == PS::Drum) {
            number += kDrumUserBase;
        } else {
            number += skpr::sysex::PsGetCategoryInfo(category).preset.count;
        }
    }
    return areaSwitch ? areaSwitch->toKeyboardNumber(number) : number;
}

T ParameterEditorWidget::setKeyboardCurrentArea(PS::Category category, PS::MemType memType, int area)
{
    keyboardAreaChanging = true;
    switchSent = false;
    const auto done = qScopeGuard([this] { keyboardAreaChanging = false; });
    ParameterEditorPage *page = pageOrTrace(category);
    if (!page || !page->areaSwitch)
        return skpr::comm::CommandErrorCode::Communication;
    AreaSwitchInfo *areaSwitch = page->areaSwitch;
    if (!areaSwitch->isSwitchable())
        return skpr::comm::CommandErrorCode::None;
    KeyboardCommunicatorTed *communicator = tabCommunicator();
    if (const T code = communicator->checkBulkSessionEnabled(); code != skpr::comm::CommandErrorCode::None)
        return code;

    const int number = keyboardNumberOfArea(category, memType, area, areaSwitch);
    if (areaSwitch->switchesByMidi()) {
        if (const int code = areaSwitch->switchByMidi(number); code != 0)
            return T(code);
    } else {
        communicator->sendParameterValue(areaSwitch->numberParameterCategory(), areaSwitch->numberParameterId(),
                                         number, areaSwitch->numberParameterIndex(), 0,
                                         areaSwitch->numberParameterBlocks(), PS::Work);
    }
    switchSent = true;
    if (category == PS::Patch && rootWidget)
        rootWidget->forgetHeldValues();
    else
        forgetHeldValues();
    sendZoneSends(zoneSendsKept);
    const int readBack = areaSwitch->readCurrentNumber();
    if (readBack == -1) {
        // A stage setting recalled every zone's tone, which no tone tab follows now: each holds
        // none it read, its edits kept with the entry of the stage setting left where it took
        // them, else under its tone.
        if (category == PS::Patch && rootWidget) {
            for (ParameterEditorWidget *toneTab : rootWidget->toneEditorWidgets())
                toneTab->showNothingRead();
        }
        return skpr::comm::CommandErrorCode::Communication;
    }
    // Switched to, the data is recalled: the instrument's mark of it is clear.
    keyboardMarkTold = false;

    emit keyboardCurrentAreaChanged(category, memType, area);
    if (isZoneToneCategory(category)) {
        // A differing read-back leaves the stage setting showing what the instrument plays.
        announceZoneTone(readBack != number ? readBack : zoneToneNumber(category, memType, area), ZoneToneRoad::Chosen);
    }
    return readBack != number ? skpr::comm::CommandErrorCode::Communication : skpr::comm::CommandErrorCode::None;
}

int ParameterEditorWidget::zoneToneNumber(PS::Category category, PS::MemType memType, int area) const
{
    const DataCategory *dataCategory = DataCategory::fromCategoryId(category, 0);
    const int presets = memType != PS::Preset && dataCategory && skpr::data::currentKeyboardInfo
                            ? int(skpr::data::currentKeyboardInfo->presetNameList(dataCategory).size())
                            : 0;
    return skpr::data::ToneAreaSwitchInfo(category, zoneIndex).toKeyboardNumber(area + presets);
}

void ParameterEditorWidget::announceZoneTone(int toneNumber, ZoneToneRoad road)
{
    if (!rootWidget)
        return;
    QObject owner;
    auto *patch = new PsDataContainer(PS::Patch, &owner);
    patch->endBusy();
    const QString key = patch->key(PsParam::Patch::PATCH_PART_TONE_NUM, {quint16(zoneIndex)}, 0);
    {
        // The switch has written it already.
        const PsDataContainer::SendLevelScope unsent(patch);
        patch->setValueByKey(uint(toneNumber), key);
    }
    // Chosen, it is told as a value written to the instrument by the user's action, which it is
    // (the tab's selection, a store to another area, the tab sent): the zone's tone is the stage
    // setting's, so the Stage Setting tab takes it as an edit of its own. Read, it is only shown,
    // within whatever action the read serves.
    std::optional<ted::gui::UserAction> user;
    std::optional<ted::gui::UserAction::Aside> read;
    if (road == ZoneToneRoad::Chosen)
        user.emplace(ted::gui::UserAction::onNoPage);
    else
        read.emplace();
    rootWidget->broadcastPsDataChanged(patch, key);
}

T ParameterEditorWidget::changeKeyboardCurrentArea()
{
    return setKeyboardCurrentArea(pcCategory, pcMemType, pcArea);
}

bool ParameterEditorWidget::readKeyboardCurrentArea(PS::Category *category, PS::MemType *memType, int *area)
{
    ParameterEditorPage *page = currentPage();
    if (!page || !page->areaSwitch) {
        qDebug() << objectName() << "shows no page to read the instrument's current area for";
        return false;
    }
    const int current = page->areaSwitch->currentCategory();
    int mem = 0;
    int number = 0;
    if (current == PS::NoCategory || !page->areaSwitch->readCurrentArea(&mem, &number)) {
        reportCommandError(skpr::comm::CommandErrorCode::Communication);
        return false;
    }
    *category = PS::Category(current);
    *memType = PS::MemType(mem);
    *area = number;
    return true;
}

bool ParameterEditorWidget::checkBulkSession()
{
    const T code = tabCommunicator()->checkBulkSessionEnabled();
    if (code == skpr::comm::CommandErrorCode::None)
        return true;
    reportCommandError(code);
    return false;
}

// Selection ----------------------------------------------------------------------------------

bool ParameterEditorWidget::holdsStageSettingEdits() const
{
    if (parameterEdited)
        return true;
    if (pcArea < 0 || !rootWidget)
        return false;
    const QList<ParameterEditorWidget *> toneTabs = rootWidget->toneEditorWidgets();
    return std::any_of(toneTabs.cbegin(), toneTabs.cend(),
                       [](const ParameterEditorWidget *toneTab) { return toneTab->parameterEdited; });
}

bool ParameterEditorWidget::leaveEditedData(ParameterEditorPage *page, const QString &label)
{
    const bool cameBack = std::exchange(editsBackOf, QString()) == label;
    // "Not Selected" names no data: nothing is kept under it.
    if (!page || pcArea < 0)
        return false;
    return page->category == PS::Patch ? leaveStageSetting(page, label, cameBack)
                                       : leaveToneData(page, label, cameBack);
}

bool ParameterEditorWidget::leaveToneData(ParameterEditorPage *page, const QString &label, bool cameBack)
{
    if (changedSinceShown(page)) {
        StashedData entry = shownEntry(page);
        // An entry kept after what the tab showed (which it did not bring back) keeps all that the
        // user did not change here.
        if (const auto older = editedDataStash.constFind(label);
            older != editedDataStash.constEnd() && shownPart && shownPart->kept < older->kept)
            entry.images = changesOver(older->images, page);
        entry.kept = ++keptCount;
        editedDataStash.insert(label, entry);
        return true;
    }
    // Brought back by a stage setting's entry, the copy of the tone's edits is its newest unless
    // the tone's own entry was kept later. A Reset or Store of the tone elsewhere settled the
    // copies its tab showed then, not this one, which the user sees marked.
    const auto older = editedDataStash.constFind(label);
    const quint64 ownKept = older != editedDataStash.constEnd() ? older->kept : 0;
    if (parameterEdited && shownPart && shownPart->fromStageSetting && shownPart->edited
        && ownKept < shownPart->kept) {
        StashedData entry = shownEntry(page);
        entry.kept = shownPart->kept;
        editedDataStash.insert(label, entry);
        return true;
    }
    // What came back is gone from the tabs (reset): nothing to bring back again.
    if (cameBack && !parameterEdited)
        editedDataStash.remove(label);
    return false;
}

QList<QPair<int, QByteArray>> ParameterEditorWidget::changesOver(const QList<QPair<int, QByteArray>> &older,
                                                                ParameterEditorPage *page) const
{
    QList<QPair<int, QByteArray>> images;
    QList<QPair<int, QByteArray>> unused = older;
    qsizetype shownAt = 0;
    for (EditorWidgetBase *editor : page->editors) {
        const int category = editor->category();
        const QByteArray now = ted::data::PsToByteImage(editor->psDataContainer());
        // The sets a part holds are compared as partSets lists them.
        const bool inPart = category != PS::Spec && editor->psDataContainer();
        const auto base = std::find_if(unused.begin(), unused.end(), [category](const auto &image) { return image.first == category; });
        if (!inPart || base == unused.end() || !shownPart || shownAt >= shownPart->sets.size()) {
            images.append({category, now});
            shownAt += inPart ? 1 : 0;
            continue;
        }
        QHash<QString, quint32> values = ted::data::PsUnpackByteImageToHash(category, base->second);
        unused.erase(base);
        const QHash<QString, quint32> shown =
            ted::data::PsUnpackByteImageToHash(category, partImage(category, shownPart->sets.at(shownAt++)));
        const QHash<QString, quint32> changed = ted::data::PsUnpackByteImageToHash(category, now);
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            if (shown.value(it.key()) != it.value())
                values.insert(it.key(), it.value());
        }
        images.append({category, ted::data::PsPackByteImage(category, values)});
    }
    return images;
}

bool ParameterEditorWidget::leaveStageSetting(ParameterEditorPage *page, const QString &label, bool cameBack)
{
    const QList<ParameterEditorWidget *> toneTabs =
        rootWidget ? rootWidget->toneEditorWidgets() : QList<ParameterEditorWidget *>();
    QList<bool> zoneChanged;
    for (const ParameterEditorWidget *toneTab : toneTabs)
        zoneChanged << toneTab->changedSinceShown(toneTab->pagesByCategory.value(toneTab->pcCategory));
    const bool stageChanged = changedSinceShown(page);
    if (!stageChanged && !zoneChanged.contains(true)) {
        // A stage setting's pending edits are those of every tab that shows it, its zones' tone
        // tabs too: gone from all of them, what came back is not brought back again.
        if (cameBack && !holdsStageSettingEdits())
            editedDataStash.remove(label);
        return false;
    }
    // Each part as the tabs show it: changed, kept now; unchanged, as it was last shown.
    const quint64 now = ++keptCount;
    StashedData shown = shownEntry(page);
    shown.marked = stageChanged || (parameterEdited && shownPart && shownPart->edited);
    shown.kept = stageChanged ? now : (shownPart ? shownPart->kept : 0);
    for (qsizetype zone = 0; zone < toneTabs.size(); ++zone) {
        const ParameterEditorWidget *toneTab = toneTabs.at(zone);
        const bool changed = zoneChanged.at(zone);
        // A zone whose tab holds no tone it read carries the stage setting's own copy: no mark.
        shown.zoneMarks[zone] = changed
                                || (toneTab->pcArea >= 0 && toneTab->parameterEdited && toneTab->shownPart
                                    && toneTab->shownPart->edited);
        shown.zoneKept << (changed ? now : (toneTab->shownPart ? toneTab->shownPart->kept : 0));
    }
    const auto olderAt = editedDataStash.constFind(label);
    if (olderAt == editedDataStash.constEnd()) {
        editedDataStash.insert(label, shown);
        return true;
    }
    // The parts the user did not change keep what the entry held. A zone changed on another tone
    // than the entry's belongs to the stage setting as shown, whose own values then go with it.
    StashedData older = *olderAt;
    const QByteArray *shownPatch = patchImageOf(shown.images);
    const QByteArray *olderPatch = patchImageOf(older.images);
    const QList<int> shownTones = zoneTonesOf(shownPatch);
    const QList<int> olderTones = zoneTonesOf(olderPatch);
    bool stageFromOlder = !stageChanged && shownPatch && olderPatch;
    for (qsizetype zone = 0; stageFromOlder && zone < toneTabs.size(); ++zone) {
        if (zoneChanged.at(zone) && shownTones.value(zone) != olderTones.value(zone))
            stageFromOlder = false;
    }
    StashedData entry = stageFromOlder ? older : shown;
    const QList<int> &entryTones = stageFromOlder ? olderTones : shownTones;
    QByteArray *entryPatch = patchImageOf(entry.images);
    entry.zoneMarks.resize(toneTabs.size());
    entry.zoneKept.resize(toneTabs.size());
    for (qsizetype zone = 0; zone < toneTabs.size() && entryPatch && olderPatch; ++zone) {
        const bool sameTone = entryTones.value(zone) == olderTones.value(zone);
        // An older entry that holds no copy of the zone (none was read when it was kept) keeps
        // none once the zone's tone it names has been read.
        const bool olderCopyStays =
            holdsZoneCopy(*olderPatch, int(zone)) || shownTones.value(zone) != entryTones.value(zone);
        StashedData &source = zoneChanged.at(zone) || !sameTone || !olderCopyStays ? shown : older;
        if (const QByteArray *sourcePatch = patchImageOf(source.images))
            copyZoneBytes(*entryPatch, *sourcePatch, int(zone));
        entry.zoneMarks[zone] = source.zoneMarks.value(zone);
        entry.zoneKept[zone] = source.zoneKept.value(zone);
    }
    editedDataStash.insert(label, entry);
    return true;
}

void ParameterEditorWidget::keepToneTabEdits(int stage)
{
    if (!rootWidget || !rootWidget->isStageSettingTab(this))
        return;
    for (ParameterEditorWidget *toneTab : rootWidget->toneEditorWidgets()) {
        ParameterEditorPage *page = toneTab->pagesByCategory.value(toneTab->pcCategory);
        if (toneTab->parameterEdited && page && (stage < 0 || toneTab->stageSettingOfData != stage))
            toneTab->leaveEditedData(page, toneTab->currentDataLabel());
    }
}

ParameterEditorWidget::KeptEntries::KeptEntries(const QList<ParameterEditorWidget *> &tabs)
{
    for (ParameterEditorWidget *tab : tabs)
        kept.append({tab, tab->editedDataStash, tab->editsBackOf});
}

void ParameterEditorWidget::KeptEntries::putBack() const
{
    for (const Kept &entries : kept) {
        entries.tab->editedDataStash = entries.stash;
        entries.tab->editsBackOf = entries.editsBackOf;
    }
}

void ParameterEditorWidget::settleStageSettingsCopy(int toneBefore)
{
    ParameterEditorWidget *stage = rootWidget ? rootWidget->stageSettingTab() : nullptr;
    if (!stage || stage == this)
        return;
    // An entry whose edits are not on the tabs waits for the user to choose it: nothing the tab
    // showed came from it.
    const QString label = stage->currentDataLabel();
    if (stage->editsBackOf != label)
        return;
    const auto entry = stage->editedDataStash.find(label);
    QByteArray *image = entry != stage->editedDataStash.end() ? patchImageOf(entry->images) : nullptr;
    if (!image)
        return;
    using namespace PsParam::Patch;
    const skpr::sysex::BlockNumber part{quint16(zoneIndex)};
    QHash<QString, quint32> values = ted::data::PsUnpackByteImageToHash(PS::Patch, *image);
    const QString toneKey = PsDataContainer::makeKey(PS::Patch, PATCH_PART_TONE_NUM, part, 0);
    // The entry's zone plays another tone: its edits are none of the tone's the tab shows.
    if (int(values.value(toneKey)) != toneBefore)
        return;
    values.insert(toneKey, uint(currentToneNumber()));
    values.insert(PsDataContainer::makeKey(PS::Patch, PATCH_ETC_ZONE_TONEDATA_SAVED, part, 0), 1);
    values.insert(zoneCopy());
    *image = ted::data::PsPackByteImage(PS::Patch, values);
    entry->zoneMarks.resize(qMax(entry->zoneMarks.size(), qsizetype(zoneIndex) + 1));
    entry->zoneMarks[zoneIndex] = false;
    if (!entry->marked && !entry->zoneMarks.contains(true))
        stage->editedDataStash.erase(entry);
}

bool ParameterEditorWidget::keepsEditsOfStageSetting(int area) const
{
    const skpr::data::KeyboardInfo *info = skpr::data::currentKeyboardInfo;
    return area >= 0 && info && editedDataStash.contains(info->dataNumberText(PS::Patch, PS::User, area));
}

ParameterEditorWidget::PartSets ParameterEditorWidget::partSets(ParameterEditorPage *page) const
{
    // The sets' values as they are now: shared, not copied, until the set changes.
    PartSets sets;
    for (EditorWidgetBase *editor : page ? page->editors : QList<EditorWidgetBase *>()) {
        if (editor->category() != PS::Spec && editor->psDataContainer())
            sets << editor->psDataContainer()->data();
    }
    return sets;
}

bool ParameterEditorWidget::changedSinceShown(ParameterEditorPage *page) const
{
    if (!parameterEdited || !page)
        return false;
    if (!shownPart)
        return true;
    const PartSets now = partSets(page);
    if (now.size() != shownPart->sets.size())
        return true;
    qsizetype i = 0;
    for (EditorWidgetBase *editor : page->editors) {
        if (editor->category() == PS::Spec || !editor->psDataContainer())
            continue;
        // The same texts are the same values; other texts may still be (a value written as its
        // number, zone copies taken in): the images tell.
        const QMap<QString, QString> &shown = shownPart->sets.at(i);
        if (now.at(i) != shown && partImage(editor->category(), now.at(i)) != partImage(editor->category(), shown))
            return true;
        ++i;
    }
    return false;
}

QByteArray ParameterEditorWidget::partImage(int category, const QMap<QString, QString> &values)
{
    PsDataContainer set(category);
    const PsDataContainer::ChangeBlockScope unannounced(&set);
    set.setAllData(values);
    QByteArray image = ted::data::PsToByteImage(&set);
    if (category == PS::Patch) {
        for (int zone = 0; zone < kZoneCount; ++zone)
            blankZoneBytes(image, zone);
    }
    return image;
}

void ParameterEditorWidget::noteShown(ParameterEditorPage *page, bool edited, quint64 kept, bool fromStageSetting)
{
    shownPart = ShownPart{partSets(page), edited, kept, fromStageSetting};
}

void ParameterEditorWidget::noteRead(ParameterEditorPage *page, const PartSets &shownBefore)
{
    if (!parameterEdited)
        noteShown(page);
    else if (shownBefore.isEmpty() || partSets(page) != shownBefore)
        shownPart.reset();
}

void ParameterEditorWidget::noteStageSettingShown()
{
    if (!parameterEdited && pcArea >= 0 && pcCategory == PS::Patch)
        noteShown(pagesByCategory.value(PS::Patch));
}

ParameterEditorWidget::StashedData ParameterEditorWidget::shownEntry(ParameterEditorPage *page)
{
    // A stage setting carries its zones' tones, so that restoring it restores what they played,
    // their edits included.
    StashedData stashed;
    stashed.marked = parameterEdited;
    if (page->category == PS::Patch) {
        copyZoneDataToPatch();
        if (rootWidget) {
            for (const ParameterEditorWidget *toneTab : rootWidget->toneEditorWidgets())
                stashed.zoneMarks << toneTab->parameterEdited;
        }
        stashed.zoneSendEdits = zoneSendEdits;
    }
    for (EditorWidgetBase *editor : page->editors)
        stashed.images << qMakePair(editor->category(), ted::data::PsToByteImage(editor->psDataContainer()));
    return stashed;
}

bool ParameterEditorWidget::restoreEditedData(ParameterEditorPage *page, const QString &label)
{
    // As a loaded user data file: a stage setting with its copies of the zones' data, so that
    // every zone plays and shows what it did when the stage setting was left, its sends too
    // (switched to its tone, a zone plays the tone's own until the copy arrives).
    const StashedData stashed = editedDataStash.value(label);
    editsBackOf = label;
    // A tone tab that still shows edits of its own (made while this tab showed no stage setting
    // read, which no entry of one took) keeps them under its tone: the entry's copy of its zone
    // replaces what it shows.
    if (page->category == PS::Patch && rootWidget) {
        for (ParameterEditorWidget *toneTab : rootWidget->toneEditorWidgets())
            if (toneTab->parameterEdited)
                toneTab->leaveEditedData(toneTab->pagesByCategory.value(toneTab->pcCategory), toneTab->currentDataLabel());
    }
    QList<skpr::file::KtFile::Entry> entries;
    for (const auto &[category, image] : stashed.images)
        entries.append({category, image});
    if (!loadEntriesIntoPage(page, entries)) {
        editsBackOf.clear();
        return false;
    }
    // The tab's own mark as it was: a stage setting left with edits of its zones' tones alone
    // comes back unmarked, and the instrument, which the stage setting was sent to, is told so.
    if (stashed.marked)
        markParameterEdited(false);
    else
        clearParameterEdited(true);
    noteShown(page, stashed.marked, stashed.kept);
    if (page->category != PS::Patch)
        return true;
    zoneSendEdits = stashed.zoneSendEdits;
    if (!rootWidget)
        return true;
    // The applied copies would mark every zone whose data differs from what its tab showed; the
    // marks are those the zones had, and the instrument is told them, so that a reload agrees.
    const QList<ParameterEditorWidget *> toneTabs = rootWidget->toneEditorWidgets();
    for (qsizetype zone = 0; zone < toneTabs.size(); ++zone) {
        ParameterEditorWidget *toneTab = toneTabs.at(zone);
        const bool marked = stashed.zoneMarks.value(zone);
        if (marked)
            toneTab->markParameterEdited(true);
        else
            toneTab->clearParameterEdited(true);
        toneTab->noteShown(toneTab->pagesByCategory.value(toneTab->pcCategory), marked, stashed.zoneKept.value(zone),
                           true);
        // A tone's own edits kept after the stage setting's copy of it are its newest.
        toneTab->restoreNewerToneEdits();
    }
    return true;
}

bool ParameterEditorWidget::onSelectData(PS::Category category, PS::MemType memType, int area)
{
    // One action whichever road the choice comes by (the selector, the instrument's current area,
    // a script): however many of the reads it sets off fail, one wait and one box.
    const ted::gui::InstrumentAction action;
    return selectArea(category, memType, area, LeftEdits::Kept);
}

bool ParameterEditorWidget::selectArea(PS::Category category, PS::MemType memType, int area, LeftEdits leftEdits)
{
    if (category == PS::Melody)
        category = PS::Tone;
    if (area < 0)
        return false;
    ParameterEditorPage *page = pageOrTrace(category);
    if (!page)
        return false;
    WaitingNotifierWindow waiting;
    waiting.showIfPermitted();

    // Another item's data: what any tab could undo of the data it replaces is over, even where
    // a value reads the same.
    const ted::gui::UndoWatch::OtherData otherData(setsReplacedBy(page, category, memType, area));
    const QString oldLabel = currentDataLabel();
    QList<ParameterEditorWidget *> keeping{this};
    if (rootWidget && rootWidget->isStageSettingTab(this))
        keeping << rootWidget->toneEditorWidgets();
    const KeptEntries keptBefore(keeping);
    updateZoneSendEdit();
    if (leftEdits == LeftEdits::Kept)
        leaveEditedData(pagesByCategory.value(pcCategory), oldLabel);
    // Where no entry of the stage setting left takes the tone tabs' edits (none was shown, or its
    // read failed), each tone tab keeps its own.
    if (leftEdits == LeftEdits::Kept && category == PS::Patch && pcArea < 0)
        keepToneTabEdits();
    const PS::Category oldCategory = pcCategory;
    const PS::MemType oldMemType = pcMemType;
    const int oldArea = pcArea;
    setPcCurrentArea(category, memType, area);
    const QString newLabel = currentDataLabel();
    // Back on a tone with sends the stage setting kept, the zone plays them again; kept edits of
    // the tone itself bring their own.
    const bool sendsReturn = zoneSendsKept.isEmpty() && !editedDataStash.contains(newLabel);
    if (sendsReturn)
        zoneSendsKept = zoneSendEditOf(keyboardNumberOfArea(category, memType, area, page->areaSwitch));
    const auto returned = qScopeGuard([this, sendsReturn] {
        if (sendsReturn)
            zoneSendsKept.clear();
    });

    // A switch that went out recalled what it names, which the tab has not shown whole: a zone's
    // tone, or the stage setting's values on every page that holds them. The data left was kept
    // before the switch: nothing is kept again, least of all what the switch brought. A zone's
    // tone recalled leaves the zone's sends on the stage setting's pages unknown too.
    const auto showRecalledUnread = [this] {
        clearParameterEdited(false);
        showNotSelected();
        if (isZoneToneCategory(pcCategory) && rootWidget)
            rootWidget->stageSettingTab()->showNothingRead();
    };
    if (const T code = setKeyboardCurrentArea(category, memType, area); code != skpr::comm::CommandErrorCode::None) {
        setPcCurrentArea(oldCategory, oldMemType, oldArea);
        // Nothing was sent, so nothing recalled: the edits are still on the tabs, and the entries
        // are as they were before.
        if (!switchSent)
            keptBefore.putBack();
        else
            showRecalledUnread();
        reportCommandError(code);
        return false;
    }
    form->dataSelect->setText(newLabel);
    if (!editedDataStash.contains(newLabel)) {
        if (const T code = receivePageData(page); code != skpr::comm::CommandErrorCode::None) {
            showRecalledUnread();
            reportCommandError(code);
            return false;
        }
        clearParameterEdited(false);
        noteShown(page);
        if (isZoneToneCategory(category))
            stageSettingOfData = playedStageSetting();
        // The stage setting recalled every zone's tone, which shows its newest edits.
        if (category == PS::Patch && rootWidget) {
            for (ParameterEditorWidget *toneTab : rootWidget->toneEditorWidgets())
                toneTab->restoreNewerToneEdits();
        }
        return true;
    }
    // Sent back to the instrument, which notes the stage setting they belong to. Where they did
    // not reach it (the send reported why), the entry stays kept.
    if (!restoreEditedData(page, newLabel)) {
        showRecalledUnread();
        return false;
    }
    return true;
}

void ParameterEditorWidget::on_dataSelect_clicked()
{
    if (!form->dataSelect->isVisibleTo(this))
        return;
    // A parentless owner, so the dialog is a window of its own and goes with it.
    auto owner = std::make_unique<QWidget>();
    auto *selector = new EditDataSelector(owner.get());
    if (pcCategory == PS::Dsp)
        selector->enableSpecialTone();
    QSet<QString> marked(editedDataStash.keyBegin(), editedDataStash.keyEnd());
    if (parameterEdited)
        marked.insert(currentDataLabel());
    selector->setMarkedLabels(marked);

    EditDataSelector::Selection preset;
    preset.memType = pcMemType;
    preset.category = unsigned(pcCategory == PS::Tone ? PS::Melody : pcCategory);
    preset.number = pcArea;
    if (pcCategory == PS::Patch) {
        selector->restrictToUserMemory();
        preset.memType = PS::User;
    } else if (isZoneToneCategory(pcCategory)) {
        selector->disableTimbresForZone(unsigned(zoneIndex));
    }
    selector->setCurrentData(&preset);

    if (ted::gui::EditorFormDialogs::instance().exec(selector) != QDialog::Accepted)
        return;
    const ted::gui::InstrumentAction action;
    if (!checkBulkSession())
        return;
    const EditDataSelector::Selection chosen = selector->selection();
    WaitingNotifierWindow waiting;
    waiting.showIfPermitted();
    onSelectData(PS::Category(chosen.category), PS::MemType(chosen.memType), chosen.number);
    emit resetWidgetTabPosition();
}

void ParameterEditorWidget::selectDataByKeyboardCurrent()
{
    PS::Category category = PS::NoCategory;
    PS::MemType memType = PS::Preset;
    int area = -1;
    if (readKeyboardCurrentArea(&category, &memType, &area))
        onSelectData(category, memType, area);
}

// Whole pages --------------------------------------------------------------------------------

QList<QByteArray> ParameterEditorWidget::receivePageImages(int *error, ParameterEditorPage *page)
{
    QList<ted::comm::TransferItem> requests;
    for (EditorWidgetBase *editor : page->editors)
        requests.append({editor->category(), PS::Work, editor->psDataContainer()->number, {}});
    QList<QByteArray> images;
    for (const auto &item : tabCommunicator()->receiveBulkData(error, requests))
        images << item.data;
    return images;
}

T ParameterEditorWidget::receivePageData(ParameterEditorPage *page, History history)
{
    int error = skpr::comm::CommandErrorCode::None;
    const QList<QByteArray> images = receivePageImages(&error, page);
    if (error == skpr::comm::CommandErrorCode::None
        && (images.size() != page->editors.size()
            || std::any_of(images.cbegin(), images.cend(), [](const QByteArray &image) { return image.isEmpty(); })))
        error = skpr::comm::CommandErrorCode::Communication;
    if (error == skpr::comm::CommandErrorCode::None) {
        for (qsizetype i = 0; i < images.size(); ++i)
            applyEditorImage(images.at(i), page->editors.at(i), history);
    }
    completeAdditionalData();
    if (error == skpr::comm::CommandErrorCode::None && rootWidget) {
        // Every page that holds values of a stage setting read here shows the read ones, and a
        // tone tab whose zone plays another tone than it shows follows it.
        for (qsizetype i = 0; i < images.size(); ++i) {
            if (page->editors.at(i)->category() == PS::Patch) {
                // The System Setting tab reads the stage setting's master values without knowing
                // which one it is.
                if (pcCategory == PS::Patch)
                    rootWidget->noteStageSettingRead(pcArea, images.at(i));
                rootWidget->showReadStageSetting(page->editors.at(i), images.at(i));
                rootWidget->followReadZoneTones(images.at(i));
            }
        }
    }
    return T(error);
}

void ParameterEditorWidget::followStageSetting(ParameterEditorPage *page)
{
    // Only the Stage Setting tab sends stage settings: the Mixer's has no data buttons.
    if (rootWidget && page && page->category == PS::Patch)
        rootWidget->readStageSettingFollowers();
}

void ParameterEditorWidget::applyEditorImage(const QByteArray &image, EditorWidgetBase *editor, History history)
{
    ted::gui::PartsSynchronizer::suspendAll();
    const auto resumeSync = qScopeGuard([] { ted::gui::PartsSynchronizer::resumeAll(); });
    {
        // Values the image brings mark the label but send no edited mark. Applied within the
        // user's action (a zone's tone chosen, read and shown), they are none of the user's edits.
        const EditFlagNotifyHold quiet;
        const ted::gui::UserAction::Aside notTheUsers;
        PsDataContainer *container = editor->psDataContainer();
        ted::data::PsApplyByteImage(container, image);
        editor->setPsDataContainerAndReload(container);
    }
    editor->setShowsUnreadData(false);
    if (history == History::Cleared)
        clearPageUndoBuffers();
    else
        setUndoRedoButtonEnabled();
    if (ParameterEditorPage *page = pagesByCategory.value(pcCategory); page && page->dataNameEdit)
        page->dataNameEdit->setEnabled(true);
}

void ParameterEditorWidget::completeAdditionalData()
{
    ParameterEditorPage *page = pagesByCategory.value(pcCategory);
    if (!page)
        return;
    // The image's completion, whichever action applied it: shown as the read data, no edit of the
    // instrument's data, so the instrument is told no edited mark for it.
    const ted::gui::UserAction::Aside notTheUsers;
    const EditFlagNotifyHold quiet;
    if (page->category == PS::Patch) {
        EditorWidgetBase *editor = pageEditorOf(page, PS::Patch);
        PsDataContainer *patch = editor ? editor->psDataContainer() : nullptr;
        using namespace PsParam::Patch;
        // A set that does not hold the version (the Mixer's holds its parts only) has nothing to
        // complete: the version would read as its default 0, and the completion would mark and
        // announce values the page never shows.
        if (!patch || !patch->contains(PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0)
            || patch->value(PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0) != 0)
            return;
        const PsDataContainer::SendLevelScope unsent(patch);
        const QString noiseKey = patch->key(PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME, {}, 0);
        patch->setValue(patch->defaultValue(noiseKey), PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME, {}, 0, true);
        patch->setValue(1, PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0, true);
        editor->reloadPartsByKey(noiseKey);
    } else if (page->category == PS::LayerTone) {
        EditorWidgetBase *toneEditor = pageEditorOf(page, PS::Tone);
        EditorWidgetBase *layerEditor = pageEditorOf(page, PS::LayerTone);
        PsDataContainer *tone = toneEditor ? toneEditor->psDataContainer() : nullptr;
        PsDataContainer *layer = layerEditor ? layerEditor->psDataContainer() : nullptr;
        using namespace PsParam::LayerTone;
        if (!tone || !layer || tone->value(PsParam::Tone::TONE_TONE_ADDITIONAL_DATA_VERSION, {}, 0) != 0)
            return;
        const PsDataContainer::SendLevelScope toneUnsent(tone);
        const PsDataContainer::SendLevelScope layerUnsent(layer);
        const QList<QPair<uint, uint>> copies = {
            {LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW},
            {LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE,
             LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE},
            {LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW},
            {LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE},
        };
        for (quint16 oscillator = 0; oscillator < 6; ++oscillator) {
            const skpr::sysex::BlockNumber block{oscillator};
            QList<uint> values;
            for (const auto &copy : copies)
                values << layer->value(copy.first, block, 0);
            for (qsizetype i = 0; i < copies.size(); ++i)
                layer->setValue(values.at(i), copies.at(i).second, block, 0, true);
            for (const auto &copy : copies)
                layerEditor->reloadPartsByKey(layer->key(copy.second, block, 0));
        }
        tone->setValue(1, PsParam::Tone::TONE_TONE_ADDITIONAL_DATA_VERSION, {}, 0, true);
    }
}

bool ParameterEditorWidget::sendPageData(ParameterEditorPage *page)
{
    QList<ted::data::PsBulkSendItem> items;
    for (EditorWidgetBase *editor : page->editors) {
        if (editor->category() == PS::Spec)
            continue;
        if (editor->sendsPsDataSeparately())
            editor->sendPsDataByBulkDump();
        else
            items.append({editor->psDataContainer(), PS::Work, editor->psDataContainer()->number});
    }
    const T code = ted::data::PsSendAllByBulkDump(items, {});
    if (code == skpr::comm::CommandErrorCode::None)
        return true;
    reportCommandError(code);
    return false;
}

int ParameterEditorWidget::readKeyboardEditFlag(int zone, bool *edited)
{
    *edited = false;
    const skpr::data::KeyboardInfo *info = skpr::data::currentKeyboardInfo;
    int psId = 0;
    int index = 0;
    if (!info || !info->sendsEditFlags() || !editFlagParameter(zone, &psId, &index))
        return 0;
    bool ok = false;
    const int value = tabCommunicator()->requestParameterValue(PS::System, psId, index, 0, {}, PS::Work, &ok);
    if (!ok)
        return 1;
    *edited = value != 0;
    return 0;
}

// Reloads ------------------------------------------------------------------------------------

ParameterEditorPage *ParameterEditorWidget::readKeyboardCurrentPage(PS::Category *category, PS::MemType *memType,
                                                                   int *area)
{
    if (!readKeyboardCurrentArea(category, memType, area))
        return nullptr;
    if (*category == PS::Melody)
        *category = PS::Tone;
    // A tone the tab has no page for (a drum on zone 3) is no data the tab could show.
    return pageOrTrace(*category);
}

bool ParameterEditorWidget::reloadKeyboardToPc()
{
    PS::Category category = PS::NoCategory;
    PS::MemType memType = PS::Preset;
    int area = -1;
    ParameterEditorPage *page = readKeyboardCurrentPage(&category, &memType, &area);
    // A tab that cannot tell which data the instrument plays holds none it read.
    if (!page) {
        showNothingRead();
        return false;
    }
    // The instrument plays another stage setting than the one whose edits the tab shows (its
    // panel chose it): the edits stay with their own stage setting, the zones' tones as the tone
    // tabs show them still, as choosing another keeps them; chosen again, it comes back as it was.
    const bool sameItem = isPcCurrentArea(category, memType, area);
    if (category == PS::Patch && !form->dataSelect->isHidden() && !sameItem) {
        leaveEditedData(page, currentDataLabel());
        // No entry of a stage setting takes them where the tab shows none: each tone tab read on
        // another stage setting keeps its own.
        if (pcArea < 0)
            keepToneTabEdits(area);
    }
    const bool zoneTone = isZoneToneCategory(category);
    const int stage = zoneTone ? playedStageSetting() : -1;
    History history = History::Cleared;
    if (zoneTone && sameItem) {
        // Read again for another tab on the stage setting and the tone it was made on, the
        // history goes on: the read ends only the steps whose values it changes.
        if (following == Follow::Read && stage >= 0 && stage == stageSettingOfData)
            history = History::Kept;
    } else if (zoneTone && pcArea >= 0) {
        leaveFollowedTone(stage);
    }
    const PS::Category oldCategory = pcCategory;
    const PS::MemType oldMemType = pcMemType;
    const int oldArea = pcArea;
    // Only edited data needs what it showed before: a read that changes none of it keeps what was
    // shown last.
    const PartSets shownBefore = parameterEdited && sameItem && page == currentPage() ? partSets(page) : PartSets();
    // The instrument plays another item than the tab showed: the read replaces that item's data.
    const ted::gui::UndoWatch::OtherData otherData(setsReplacedBy(page, category, memType, area));
    setPcCurrentArea(category, memType, area);
    if (const T code = receivePageData(page, history); code != skpr::comm::CommandErrorCode::None) {
        setPcCurrentArea(oldCategory, oldMemType, oldArea);
        // The page holds what the tab showed, which is not what the instrument plays now.
        showNothingRead();
        reportCommandError(code);
        return false;
    }
    if (zoneTone)
        stageSettingOfData = stage;
    {
        const ReloadModeScope mode(rootWidget, 0);
        if (category != oldCategory || memType != oldMemType || area != oldArea)
            emit keyboardCurrentAreaChanged(category, memType, area);
    }
    // Pages that show no stage setting read learn nothing of its zones: they read it whole first.
    const bool stageShown = rootWidget && rootWidget->stageSettingTab()->pcArea >= 0;
    if (const int toneNumber = zoneToneNumber(category, memType, area);
        zoneTone && stageShown && !rootWidget->showsZoneTone(zoneIndex, toneNumber)) {
        // The other pages show the zone's tone the read found (the panel may have chosen
        // another); the tab, which holds it already, does not follow its own announcement.
        const bool changing = std::exchange(keyboardAreaChanging, true);
        const auto done = qScopeGuard([this, changing] { keyboardAreaChanging = changing; });
        announceZoneTone(toneNumber, ZoneToneRoad::Read);
    } else if (zoneTone && stageShown && following == Follow::None) {
        // The same tone, read again: the zone's units see no announcement, but its data may
        // resonate otherwise now (the panel).
        showZoneResonance();
    }
    // The data came whole: a mark that could not be read is unknown, and the tab keeps what it
    // read and the user's edits as any read tab does (a Store asks the instrument's mark first).
    const std::optional<bool> edited = readKeyboardMark();
    if (!edited) {
        if (!sameItem)
            clearParameterEdited(false);
        keyboardMarkTold = true;
    } else if (*edited) {
        markParameterEdited(false);
    } else {
        clearParameterEdited(false);
    }
    noteRead(page, shownBefore);
    return true;
}

bool ParameterEditorWidget::followKeyboardZone()
{
    const Follow before = std::exchange(following, Follow::Read);
    const auto done = qScopeGuard([this, before] { following = before; });
    return reloadKeyboardToPc();
}

void ParameterEditorWidget::showZoneResonance()
{
    ParameterEditorPage *page = pagesByCategory.value(pcCategory);
    EditorWidgetBase *tone = page ? pageEditorOf(page, PS::Tone) : nullptr;
    if (!rootWidget || !tone || !tone->psDataContainer())
        return;
    // The switches from the tone the tab just read; the return level, one read for both units.
    using namespace PsParam::Tone;
    PsDataContainer *set = tone->psDataContainer();
    const bool resonates = set->value(TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE, {}, 0) != 0
                           || set->value(TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE, {}, 0) != 0;
    bool ok = false;
    const int returnLevel = tabCommunicator()->requestParameterValue(
        PS::Patch, PsParam::Patch::PATCH_PART_RESONANCE_RETURN_LEVEL, 0, 0, {quint16(zoneIndex)}, PS::Work, &ok);
    if (!ok)
        reportCommandError(skpr::comm::CommandErrorCode::Communication);
    rootWidget->showZoneResonance(zoneIndex, resonates, ok ? std::optional<uint>(uint(returnLevel)) : std::nullopt);
}

int ParameterEditorWidget::playedStageSetting() const
{
    const ParameterEditorWidget *stage = rootWidget ? rootWidget->stageSettingTab() : nullptr;
    if (!stage)
        return -1;
    if (stage->pcArea >= 0)
        return stage->pcArea;
    // No tab shows one: the instrument is asked.
    const ParameterEditorPage *page = stage->pagesByCategory.value(PS::Patch);
    int memType = PS::User;
    int area = -1;
    if (!page || !page->areaSwitch || !page->areaSwitch->readCurrentArea(&memType, &area))
        return -1;
    return area;
}

QString ParameterEditorWidget::zoneToneText(int zone, int toneNumber) const
{
    const skpr::data::KeyboardInfo *info = skpr::data::currentKeyboardInfo;
    const std::optional<ToneArea> at = toneAreaOf(toneNumber);
    const QString tone =
        info && at ? info->dataNumberText(at->category, at->memType, at->area) : QString::number(toneNumber);
    return tr("Zone %1: %2").arg(zone + 1).arg(tone);
}

void ParameterEditorWidget::on_reloadData_clicked()
{
    if (reloadBusy)
        return;
    reloadBusy = true;
    const auto done = qScopeGuard([this] { reloadBusy = false; });
    // One action, as a change is: input given while it runs comes once it is over, each an action
    // of its own (a change reads first where the Reload left nothing read), and a second Reload
    // still finds this one running.
    const skpr::gui::InputInterlude::Hold waitedInput;
    const ted::gui::InstrumentAction action;
    if (!checkBulkSession())
        return;
    WaitingNotifierWindow waiting;
    waiting.showIfPermitted();
    // What the read brings belongs to the stage setting the instrument plays, which the Stage
    // Setting tab shows first (its own Reload takes it over by itself).
    if (rootWidget && !rootWidget->isStageSettingTab(this) && !rootWidget->followKeyboardStageSetting())
        return;
    reloadKeyboardToPc();
}

bool ParameterEditorWidget::followKeyboardStageSetting()
{
    // Nothing selected: the tab holds no stage setting of its own that a read could reach.
    ParameterEditorPage *page = pagesByCategory.value(PS::Patch);
    if (pcArea < 0 || pcCategory != PS::Patch || !page || !page->areaSwitch)
        return true;
    int memType = 0;
    int area = 0;
    if (!page->areaSwitch->readCurrentArea(&memType, &area)) {
        reportCommandError(skpr::comm::CommandErrorCode::Communication);
        return false;
    }
    return isPcCurrentArea(PS::Patch, PS::MemType(memType), area) || reloadKeyboardToPc();
}

void ParameterEditorWidget::reloadAfterConnection()
{
    if (pcArea < 0)
        return;
    ++quietErrors;
    const auto loud = qScopeGuard([] { --quietErrors; });
    on_reloadData_clicked();
}

bool ParameterEditorWidget::reloadPcToKeyboard()
{
    return reloadPcToKeyboard(2);
}

bool ParameterEditorWidget::reloadPcToKeyboard(int reloadMode)
{
    WaitingNotifierWindow waiting;
    waiting.showIfPermitted();
    if (!pageOrTrace(pcCategory))
        return false;
    if (pcArea < 0)
        setPcCurrentArea(pcCategory, pcMemType, 0);
    ParameterEditorPage *page = currentPage();
    T code = skpr::comm::CommandErrorCode::None;
    {
        const ReloadModeScope mode(rootWidget, reloadMode);
        code = setKeyboardCurrentArea(pcCategory, pcMemType, pcArea);
    }
    if (code != skpr::comm::CommandErrorCode::None) {
        reportCommandError(code);
        return false;
    }
    const bool sent = page && sendPageData(page);
    // Whatever arrived, the instrument's Work data now differs from what it has stored.
    notifyKeyboardEditFlag(zoneIndex, true);
    if (sent && isZoneToneCategory(pcCategory))
        stageSettingOfData = playedStageSetting();
    if (sent)
        followStageSetting(page);
    return sent;
}

void ParameterEditorWidget::applyBroadcastChange(PsDataContainer *container, const QString &key)
{
    ParameterEditorPage *page = pagesByCategory.value(pcCategory);
    // The read replaces the whole page: relayed meanwhile, the part's sends would pass for an
    // edit of a tone the zone no longer holds.
    if (!page || toneReadDue)
        return;
    for (EditorWidgetBase *editor : page->editors) {
        if (editor->isNotPropagating(key))
            editor->propagatePsDataChanged(container, key);
    }
    if (keyboardAreaChanging || container->category() != PS::Patch)
        return;
    ted::data::PsDataKey parts;
    if (!container->splitKey(key, parts))
        return;
    const bool zoneTone = parts.psId == PsParam::Patch::PATCH_PART_TONE_NUM && !parts.block.isEmpty()
                          && parts.block.first() == zoneIndex && rootWidget
                          && rootWidget->toneEditorWidgets().contains(this);
    // The zone's tone number written recalls a tone, the same one too.
    if (zoneTone)
        forgetHeldValues();
    // The root's flag last: a property looked up by name, for every change on every tab.
    if (zoneTone && DataCategory::isToneCategoryId(pcCategory) && !rootWidget->isLoadingFromFile()) {
        // A tone the user wrote for the zone on another page (its selector, Default, a paste, a
        // linked zone, an undo or redo of one) keeps the tab's edits as a data selection does.
        // Any other road (a read, an image a selection or reset applies) only reloads: the tab
        // shows what the instrument plays and sends nothing.
        const bool chosen = ted::gui::UserAction::isRunning();
        // A tab that shows no tone it read has nothing a read could leave behind: it reads its
        // zone when it is first changed.
        if (!chosen && pcArea < 0)
            return;
        toneReadDue = true;
        // A choice on the Mixer is announced again by the Stage Setting tab's relay of it: the
        // tab reads the tone once, when every tab holds the choice. An undone or redone choice
        // writes the part's sends after the tone, and the instrument copies them into it: the
        // tab reads the tone when all of them are in.
        rootWidget->runWhenBroadcast(this, [this, chosen] {
            ted::gui::UndoStep::runWhenApplied(this, [this, chosen] {
                toneReadDue = false;
                if (chosen)
                    followZoneToneChoice();
                else
                    followKeyboardZone();
            });
        });
    }
}

void ParameterEditorWidget::followZoneToneChoice()
{
    // The units that showed the choice checked the tone's resonance themselves.
    const Follow before = std::exchange(following, Follow::Choice);
    const auto done = qScopeGuard([this, before] { following = before; });
    updateZoneSendEdit();
    leaveEditedData(pagesByCategory.value(pcCategory), currentDataLabel());
    // Back on a tone with sends the stage setting kept, the zone plays them again: given back
    // before the tone is read, as a reset gives them.
    const ZoneSends *kept = stageZoneSendEdits();
    if (kept && std::any_of(kept->keyBegin(), kept->keyEnd(), [this](const auto &key) { return key.first == zoneIndex; })) {
        ParameterEditorPage *page = pagesByCategory.value(pcCategory);
        if (page && page->areaSwitch)
            sendZoneSends(zoneSendEditOf(page->areaSwitch->readCurrentNumber()));
    }
    if (!reloadKeyboardToPc()) {
        // The zone's part sends reach the other pages only with the tone read: what they show of
        // them is the tone's before, which the instrument no longer plays.
        if (rootWidget)
            rootWidget->stageSettingTab()->showNothingRead();
        return;
    }
    restoreShownDataEdits();
}

bool ParameterEditorWidget::restoreShownDataEdits()
{
    const QString label = currentDataLabel();
    ParameterEditorPage *page = currentPage();
    if (!page || !editedDataStash.contains(label) || restoreEditedData(page, label))
        return true;
    // Kept edits that did not reach the instrument are no data it plays; they stay kept.
    showNotSelected();
    return false;
}

void ParameterEditorWidget::restoreNewerToneEdits()
{
    const auto entry = editedDataStash.constFind(currentDataLabel());
    if (pcArea >= 0 && entry != editedDataStash.constEnd() && entry->kept > (shownPart ? shownPart->kept : 0))
        restoreShownDataEdits();
}

void ParameterEditorWidget::leaveFollowedTone(int stage)
{
    // With none shown then, a fresh start, no stage setting's entry took the edits.
    const ParameterEditorWidget *stageTab = rootWidget ? rootWidget->stageSettingTab() : nullptr;
    if (!(stageTab && stage != stageSettingOfData && stageTab->keepsEditsOfStageSetting(stageSettingOfData)))
        leaveEditedData(pagesByCategory.value(pcCategory), currentDataLabel());
}

void ParameterEditorWidget::showNothingRead()
{
    ParameterEditorPage *page = currentPage();
    ParameterEditorWidget *unread = nullptr;
    if (isZoneToneCategory(pcCategory))
        unread = this;
    else if (page && rootWidget
             && std::any_of(page->editors.cbegin(), page->editors.cend(),
                            [](const EditorWidgetBase *editor) { return editor->category() == PS::Patch; }))
        unread = rootWidget->stageSettingTab();
    if (!unread)
        return;
    // What the tab showed is left as leaving keeps it, so the failure loses nothing.
    if (unread->pcArea >= 0 && isZoneToneCategory(unread->pcCategory))
        unread->leaveFollowedTone(unread->playedStageSetting());
    else if (unread->pcArea >= 0)
        unread->leaveEditedData(unread->currentPage(), unread->currentDataLabel());
    unread->showNotSelected();
}

void ParameterEditorWidget::showNotSelected()
{
    ParameterEditorPage *page = currentPage();
    if (!page)
        return;
    const bool stageSetting = rootWidget && rootWidget->isStageSettingTab(this);
    // The stage setting's values are unread on every page that holds them.
    for (EditorWidgetBase *editor : stageSetting ? rootWidget->stageSettingEditors() : page->editors) {
        editor->clearUndoBuffer();
        editor->setShowsUnreadData(true);
    }
    setUndoRedoButtonEnabled();
    clearParameterEdited(false);
    shownPart.reset();
    stageSettingOfData = -1;
    setPcCurrentArea(pcCategory, pcMemType, -1);
}

ted::gui::EditorWidgetBase::BeforeChange ParameterEditorWidget::readBeforeChange(EditorWidgetBase *editor)
{
    using BeforeChange = EditorWidgetBase::BeforeChange;
    if (!rootWidget)
        return BeforeChange::Ready;
    // A page a tone tab no longer shows (the read before an earlier step found the zone playing a
    // tone of another kind) holds no data the tab read: a change made there writes nothing.
    const auto onShownPage = [this, editor] {
        const ParameterEditorPage *page = currentPage();
        return page && (page->editors.contains(editor) || page->isAncestorOf(editor));
    };
    if (isZoneToneCategory(pcCategory) && !onShownPage())
        return BeforeChange::Refused;
    // A value of the stage setting belongs to the one the Stage Setting tab shows, on whichever
    // page it is changed; a tone tab's, to its zone's tone. The System Setting tab's own settings
    // belong to no data the instrument switches.
    ParameterEditorWidget *reader = editor->category() == PS::Patch ? rootWidget->stageSettingTab()
                                    : isZoneToneCategory(pcCategory) ? this
                                                                     : nullptr;
    if (!reader || reader->pcArea >= 0)
        return BeforeChange::Ready;
    // One wait and one box at most, within the change's action where the change path holds one;
    // the write after it, on data read, asks nothing.
    const ted::gui::InstrumentAction action;
    if (!KeyboardCommunicatorTed::isAnswering() || KeyboardCommunicatorTed::WaitOnce::asksNothing())
        return BeforeChange::Refused;
    WaitingNotifierWindow waiting;
    waiting.showIfPermitted();
    // Read as the reader's Reload reads it; the data's kept edits come back as a choice brings them.
    if (!reader->reloadKeyboardToPc())
        return BeforeChange::Refused;
    if (!reader->restoreShownDataEdits())
        return BeforeChange::Refused;
    // The zone plays a tone of another kind than the page the change was made on.
    return onShownPage() ? BeforeChange::Read : BeforeChange::Refused;
}

QList<QPair<uint, uint>> ParameterEditorWidget::zoneSendsShown() const
{
    QList<QPair<uint, uint>> sends;
    ParameterEditorPage *page = pagesByCategory.value(pcCategory);
    EditorWidgetBase *tone = page ? pageEditorOf(page, PS::Tone) : nullptr;
    if (!tone || !tone->psDataContainer())
        return sends;
    using namespace PsParam::Tone;
    for (const uint toneSend : {TONE_TONE_SYS_FX_SEND_CHO_SEND, TONE_TONE_SYS_FX_SEND_REV_SEND,
                                TONE_TONE_SYS_FX_SEND_DEL_SEND}) {
        if (const std::optional<uint> partSend = ted::gui::partSendOfToneSend(toneSend))
            sends.append({*partSend, tone->psDataContainer()->value(toneSend, {}, 0)});
    }
    return sends;
}

void ParameterEditorWidget::forgetHeldValues()
{
    for (ParameterEditorPage *page : std::as_const(pagesByCategory))
        for (EditorWidgetBase *editor : page->editors)
            editor->forgetHeldValues();
}

int ParameterEditorWidget::currentToneNumber() const
{
    ParameterEditorPage *page = pagesByCategory.value(pcCategory);
    if (!isZoneToneCategory(pcCategory) || pcArea < 0 || !page)
        return -1;
    return keyboardNumberOfArea(pcCategory, pcMemType, pcArea, page->areaSwitch);
}

ParameterEditorWidget::ZoneSends *ParameterEditorWidget::stageZoneSendEdits() const
{
    ParameterEditorWidget *stage = rootWidget ? rootWidget->stageSettingTab() : nullptr;
    return stage && stage != this && isZoneToneCategory(pcCategory) ? &stage->zoneSendEdits : nullptr;
}

void ParameterEditorWidget::keepZoneSendEdit()
{
    ParameterEditorWidget *stage = rootWidget ? rootWidget->stageSettingTab() : nullptr;
    const int toneNumber = currentToneNumber();
    if (stage && stage != this && stage->parameterEdited && toneNumber >= 0)
        stage->zoneSendEdits.insert({zoneIndex, toneNumber}, zoneSendsShown());
}

void ParameterEditorWidget::updateZoneSendEdit()
{
    ZoneSends *kept = stageZoneSendEdits();
    if (!kept)
        return;
    if (const auto edit = kept->find({zoneIndex, currentToneNumber()}); edit != kept->end())
        *edit = zoneSendsShown();
}

QList<QPair<uint, uint>> ParameterEditorWidget::zoneSendEditOf(int toneNumber) const
{
    const ZoneSends *kept = stageZoneSendEdits();
    return kept && toneNumber >= 0 ? kept->value({zoneIndex, toneNumber}) : QList<QPair<uint, uint>>();
}

void ParameterEditorWidget::sendZoneSends(const QList<QPair<uint, uint>> &sends) const
{
    for (const auto &[psId, send] : sends)
        tabCommunicator()->sendParameterValue(PS::Patch, int(psId), int(send), 0, 0, {quint16(zoneIndex)}, PS::Work);
}

// Reset --------------------------------------------------------------------------------------

void ParameterEditorWidget::on_reset_clicked()
{
    if (!MessageDialog::askResetCurrentData())
        return;
    const ted::gui::InstrumentAction action;
    if (!checkBulkSession())
        return;
    WaitingNotifierWindow waiting;
    waiting.showIfPermitted();

    const QString label = currentDataLabel();
    const bool hadStash = editedDataStash.contains(label);
    const StashedData stash = editedDataStash.take(label);
    const bool wasEdited = parameterEdited;
    const ZoneSends sendEdits = zoneSendEdits;
    clearParameterEdited(false);

    bool selected = false;
    if (pcCategory == PS::Patch) {
        // The recall filter off, so that the instrument recalls the whole stage setting; its
        // old value comes back whatever the recall did.
        bool ok = false;
        const int filter = tabCommunicator()->requestSingleValue(&ok, PS::Spec, PsParam::Spec::SPEC_PATCH_FILTER);
        if (!ok) {
            reportCommandError(skpr::comm::CommandErrorCode::Communication);
        } else {
            tabCommunicator()->sendParameterValue(PS::Spec, PsParam::Spec::SPEC_PATCH_FILTER, 0, 0, 0, {}, PS::Work);
            selected = selectArea(pcCategory, pcMemType, pcArea, LeftEdits::Dropped);
            tabCommunicator()->sendParameterValue(PS::Spec, PsParam::Spec::SPEC_PATCH_FILTER, filter, 0, 0, {},
                                                  PS::Work);
            emit resetWidgetTabPosition();
        }
    } else {
        // Switched to again to be recalled, a zone's tone brings its own sends; the zone plays its
        // stage setting's, which the reset of a tone leaves as they were.
        zoneSendsKept = zoneSendsShown();
        const auto kept = qScopeGuard([this] { zoneSendsKept.clear(); });
        selected = selectArea(pcCategory, pcMemType, pcArea, LeftEdits::Dropped);
        if (selected) {
            keepZoneSendEdit();
            // The zone's edits are thrown away where the stage setting shown keeps them too.
            settleStageSettingsCopy(currentToneNumber());
        }
        emit resetWidgetTabPosition();
    }
    if (!selected) {
        if (wasEdited)
            markParameterEdited(false);
        zoneSendEdits = sendEdits;
        if (hadStash)
            editedDataStash.insert(label, stash);
    }
}

} // namespace kub::ped::gui
