// Storing the tab's data into a user area of the instrument: one bulk transfer of the page's
// images after the instrument's current data has been read back, and the zones' tone data copied
// into a stage setting first, since a stage setting carries its zones' tones.

#include <ped/gui/ParameterEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/selector/EditDataSelector.h>

#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/byteimage/PsByteImage.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/controls/EditorPartsLineEdit.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/InstrumentAction.h>

#include <QDebug>
#include <QLineEdit>
#include <QThread>

#include <memory>
#include <utility>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
namespace PsParam = skpr::sysex::PsParam;
using skpr::comm::BulkDumpCommand;
using skpr::data::DataCategory;
using skpr::gui::MessageDialog;
using ted::data::PsDataContainer;
using ted::gui::EditorWidgetBase;

int ParameterEditorWidget::storeSettleMs = ParameterEditorWidget::kDefaultStoreSettleMs;

namespace {

// The zone editors whose data the stage setting carries; a layer tone's spec is not among them.
bool patchCarriesZoneCategory(int category)
{
    return category == PS::Tone || category == PS::LayerTone || category == PS::Drum;
}

// The name as the data-name field shows it, so that a name the instrument holds compares with
// the field: the field shows a character the instrument's display has not (a line end, 0x7F) as
// "_" and holds only the first characters of a longer name.
QString asShownIn(const QLineEdit *edit, const QString &name)
{
    const auto *field = qobject_cast<const ted::gui::EditorPartsLineEdit *>(edit);
    return (field ? field->normalizedText(name) : name).left(edit->maxLength()).trimmed();
}

} // namespace

void ParameterEditorWidget::setStoreSettleMs(int ms)
{
    storeSettleMs = qMax(ms, 0);
}

QString ParameterEditorWidget::patchKeyOfZoneKey(int category, int zone, const QString &key)
{
    QString from;
    QString to;
    bool perZone = true;
    switch (category) {
    case PS::Tone:
        from = QStringLiteral("|TONE_TONE_");
        to = QStringLiteral("|PATCH_TONE_");
        break;
    case PS::LayerTone:
        from = QStringLiteral("|LAYERTONE_LAYERTONE_");
        to = QStringLiteral("|PATCH_LAYERTONE_");
        break;
    case PS::Drum:
        // The stage setting keeps one drum kit, zone 1's, without a zone block.
        from = QStringLiteral("|DRUM_DRUM_");
        to = QStringLiteral("|PATCH_DRUM_");
        perZone = false;
        break;
    default:
        return {};
    }
    QString patchKey = key;
    patchKey.replace(from, to, Qt::CaseSensitive);
    if (!perZone)
        return patchKey;
    // The zone becomes the first block number; a key without blocks begins with "|".
    const QString separator = key.startsWith(QLatin1Char('|')) ? QString() : QStringLiteral(":");
    return QString::number(zone) + separator + patchKey;
}

bool ParameterEditorWidget::copyZoneDataToPatch()
{
    ParameterEditorPage *page = pagesByCategory.value(pcCategory);
    if (!page || page->category != PS::Patch || page->editors.isEmpty() || !rootWidget)
        return true;
    PsDataContainer *patch = page->editors.first()->psDataContainer();
    if (!patch)
        return true;
    using namespace PsParam::Patch;
    QMap<QString, QString> data = patch->data();
    const auto &recalledStageSetting = rootWidget->recalledStageSetting();
    QHash<QString, quint32> recalled;
    bool known = true;
    for (ParameterEditorWidget *toneTab : rootWidget->toneEditorWidgets()) {
        const skpr::sysex::BlockNumber zone{quint16(toneTab->zoneIndex)};
        const QString saved = patch->key(PATCH_ETC_ZONE_TONEDATA_SAVED, zone, 0);
        if (toneTab->pcArea >= 0) {
            // The numbers, not the item names: the stage setting's parameters have items of their
            // own.
            data.insert(saved, QStringLiteral("1"));
            const QHash<QString, quint32> copy = toneTab->zoneCopy();
            for (auto it = copy.cbegin(); it != copy.cend(); ++it)
                data.insert(it.key(), QString::number(it.value()));
            continue;
        }
        // A zone whose tab read no tone keeps what the stage setting holds of it, as the instrument
        // recalled it or the program sent it, while the zone still plays the tone named there.
        // Given another since, the zone plays that tone's own data, of which the stage setting
        // holds no copy: the program cannot know what the zone's copy would be.
        const QString tone = patch->key(PATCH_PART_TONE_NUM, zone, 0);
        if (recalled.isEmpty() && recalledStageSetting && recalledStageSetting->area == pcArea)
            recalled = ted::data::PsUnpackByteImageToHash(PS::Patch, recalledStageSetting->image);
        if (!recalled.contains(tone) || recalled.value(tone) != patch->valueByKey(tone)) {
            data.insert(saved, QStringLiteral("0"));
            known = false;
            continue;
        }
        data.insert(saved, QString::number(recalled.value(saved)));
        // The copy as a tone tab would take it (loadZoneOfPatch), under the keys its own copy has.
        for (const int category : {int(PS::Tone), int(PS::LayerTone), int(PS::Drum)}) {
            const QByteArray copy = zoneDataImage(recalledStageSetting->image, category, toneTab->zoneIndex);
            if (copy.isEmpty())
                continue;
            const QHash<QString, quint32> values = ted::data::PsUnpackByteImageToHash(category, copy);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                data.insert(patchKeyOfZoneKey(category, toneTab->zoneIndex, it.key()), QString::number(it.value()));
        }
    }
    // The values reach the instrument with the next image of the stage setting.
    const PsDataContainer::ChangeBlockScope unannounced(patch);
    patch->setAllData(data);
    return known;
}

QHash<QString, quint32> ParameterEditorWidget::zoneCopy()
{
    QHash<QString, quint32> copy;
    ParameterEditorPage *page = currentPage();
    for (EditorWidgetBase *editor : page ? page->editors : QList<EditorWidgetBase *>()) {
        PsDataContainer *container = editor->psDataContainer();
        if (!container || !patchCarriesZoneCategory(container->category()))
            continue;
        const QStringList keys = container->data().keys();
        for (const QString &key : keys)
            copy.insert(patchKeyOfZoneKey(container->category(), zoneIndex, key), container->valueByKey(key));
    }
    return copy;
}

bool ParameterEditorWidget::checkKeyboardCurrentDataName()
{
    const DataCategory *dataCategory = DataCategory::fromCategoryId(pcCategory, 0);
    ParameterEditorPage *page = currentPage();
    if (!dataCategory || !page) {
        qDebug() << objectName() << "has no data whose name it could compare";
        showCommunicationError();
        return false;
    }
    const int category = dataCategory->numberingCategoryIds().value(dataCategory->globalLevel());
    bool ok = false;
    const QString name =
        skpr::comm::KeyboardCommunicator::instance()->requestAreaName(&ok, category, zoneIndex, PS::Work);
    if (!ok) {
        showCommunicationError();
        return false;
    }
    const QLineEdit *edit = page->dataNameEdit;
    const QString shown = edit ? asShownIn(edit, edit->text()) : QString();
    const QString onInstrument = edit ? asShownIn(edit, name) : name.trimmed();
    if (shown == onInstrument)
        return true;
    MessageDialog::request(MessageDialog::PianoDataIsDifferent);
    return false;
}

bool ParameterEditorWidget::checkKeyboardCurrentArea()
{
    // The stage setting is read through the Stage Setting page's switch, whichever tab asks: a
    // zone's data belongs to it too. A tab outside the page (a tool's) has no stage setting.
    const ParameterEditorWidget *stage = rootWidget ? rootWidget->stageSettingTab() : this;
    const ParameterEditorPage *stagePage = stage->pagesByCategory.value(PS::Patch);
    const skpr::data::KeyboardInfo *info = skpr::data::currentKeyboardInfo;
    const auto refuse = [](const QString &played) {
        // The read-back would take the other data over in place of the user's edits.
        MessageDialog::request(MessageDialog::PianoDataIsDifferent, played);
        return false;
    };
    const auto failed = [this] {
        reportCommandError(skpr::comm::CommandErrorCode::Communication);
        return false;
    };
    const bool toneTab = DataCategory::isToneCategoryId(pcCategory);
    if (stagePage && stagePage->areaSwitch) {
        int memType = PS::User;
        int area = -1;
        if (!stagePage->areaSwitch->readCurrentArea(&memType, &area))
            return failed();
        // A tone tab's data belongs to the stage setting the instrument played when the tab read
        // it, also where no tab shows one.
        const int held = stage == this || !toneTab || stageSettingOfData < 0 ? stage->pcArea : stageSettingOfData;
        if (held >= 0 && area != held)
            return refuse(info ? info->dataNumberText(PS::Patch, memType, area) : QString());
    }
    // The zones whose data would be stored: the tab's own, or on the Stage Setting tab every zone
    // whose tone tab holds edits (the stage setting stores its copy of them).
    QList<ParameterEditorWidget *> zones;
    if (toneTab) {
        zones << this;
    } else if (pcCategory == PS::Patch && rootWidget && stage == this) {
        for (ParameterEditorWidget *zoneTab : rootWidget->toneEditorWidgets())
            if (zoneTab->parameterEdited && zoneTab->currentToneNumber() >= 0)
                zones << zoneTab;
    }
    for (const ParameterEditorWidget *zone : std::as_const(zones)) {
        const ParameterEditorPage *page = zone->pagesByCategory.value(zone->pcCategory);
        if (!page || !page->areaSwitch)
            continue;
        const int number = page->areaSwitch->readCurrentNumber();
        if (number == -1)
            return failed();
        if (number != zone->currentToneNumber())
            return refuse(zoneToneText(zone->zoneIndex, number));
    }
    // The same numbers, but the instrument reports unedited what it was told is edited: the panel
    // recalled the stored data (away and back), which a store would take for the user's.
    if (!info || !info->sendsEditFlags())
        return true;
    QList<ParameterEditorWidget *> marked = zones;
    if (!toneTab)
        marked.prepend(this);
    for (ParameterEditorWidget *tab : std::as_const(marked)) {
        if (!tab->parameterEdited || !tab->keyboardMarkTold)
            continue;
        bool edited = false;
        if (tab->readKeyboardEditFlag(tab->zoneIndex, &edited) != 0)
            return failed();
        if (!edited)
            return refuse(tab->pcCategory == PS::Patch
                              ? currentDataLabel()
                              : zoneToneText(tab->zoneIndex, tab->currentToneNumber()));
    }
    return true;
}

bool ParameterEditorWidget::readBackForWriting(ParameterEditorPage *page, skpr::gui::WaitingNotifierWindow &waiting)
{
    if (!checkKeyboardCurrentArea() || !checkKeyboardCurrentDataName() || !checkBulkSession())
        return false;
    waiting.showIfPermitted();
    if (!reloadKeyboardToPc())
        return false;
    if (currentPage() == page)
        return true;
    // Same name, other kind of data (a drum kit where a melody tone was shown): the page's
    // data is not what the instrument plays.
    MessageDialog::request(MessageDialog::PianoDataIsDifferent);
    return false;
}

void ParameterEditorWidget::on_saveToMemory_clicked()
{
    ParameterEditorPage *page = currentPage();
    const DataCategory *dataCategory = page ? DataCategory::fromCategoryId(page->category, 0) : nullptr;
    if (!dataCategory)
        return;
    const int row = pcMemType == PS::User ? pcArea : 0;
    const unsigned selectorCategory = unsigned(page->category == PS::Tone ? PS::Melody : page->category);
    // A parentless owner, so the dialog is a window of its own and goes with it.
    auto owner = std::make_unique<QWidget>();
    auto *selector = new EditDataSelector(owner.get());
    selector->setModal(true);
    selector->setCurrentUserArea(selectorCategory, row);
    if (ted::gui::EditorFormDialogs::instance().exec(selector) != QDialog::Accepted)
        return;
    const ted::gui::InstrumentAction action;
    skpr::gui::WaitingNotifierWindow waiting;
    if (!readBackForWriting(page, waiting))
        return;

    const EditDataSelector::Selection chosen = selector->selection();
    // One area per numbering level: a drum or layer tone is stored as its own area and as the
    // tone area that belongs to it. The page's editors come in that order; a layer tone's spec
    // editor after them is not stored.
    const QList<int> levels = dataCategory->numberingCategoryIds();
    const QList<int> numbers = dataCategory->numberPath(dataCategory->localLevel(), chosen.number);
    QList<ted::data::PsBulkSendItem> items;
    QByteArray storedStageSetting;
    for (qsizetype i = 0; i < levels.size() && i < numbers.size() && i < page->editors.size(); ++i) {
        EditorWidgetBase *editor = page->editors.at(i);
        if (editor->category() == PS::Patch) {
            // A zone copy the program cannot know would be stored as another tone's, or as none.
            if (!copyZoneDataToPatch()) {
                reportCommandError(skpr::comm::CommandErrorCode::Communication);
                return;
            }
            storedStageSetting = ted::data::PsToByteImage(editor->psDataContainer());
        }
        items.append({editor->psDataContainer(), PS::User, numbers.at(i)});
    }
    const skpr::data::KeyboardInfo *info = skpr::data::currentKeyboardInfo;
    const QHash<int, QVariant> options = {
        {BulkDumpCommand::OptionZoneNotice, DataCategory::isToneCategoryId(page->category)},
        {BulkDumpCommand::OptionZoneByMemoryWrite, info && info->writesCurrentZoneToMemory()},
        {BulkDumpCommand::OptionZoneMemoryAddress, info ? info->currentZoneMemoryAddress() : 0u},
        {BulkDumpCommand::OptionZone, uint(zoneIndex)},
    };
    const skpr::comm::CommandErrorCode::T code = ted::data::PsSendAllByBulkDump(items, options);
    QThread::msleep(ulong(storeSettleMs));
    if (code != skpr::comm::CommandErrorCode::None) {
        reportCommandError(code);
        return;
    }

    // The stored area is what the tab edits from now on, unedited; edits kept for the new label
    // would bring back what the store has replaced, and those of the old one are stored where
    // they came back to the tabs. An old label's edits that did not (the panel brought its data
    // back, a read took it over) are still the user's, kept for a choice.
    const QString oldLabel = currentDataLabel();
    const int oldArea = pcArea;
    const int oldTone = currentToneNumber();
    const PS::Category storedCategory =
        chosen.category == unsigned(PS::Melody) ? PS::Tone : PS::Category(chosen.category);
    setPcCurrentArea(storedCategory, PS::MemType(chosen.memType), chosen.number);
    if (std::exchange(editsBackOf, QString()) == oldLabel)
        editedDataStash.remove(oldLabel);
    editedDataStash.remove(currentDataLabel());
    clearParameterEdited(false);
    noteShown(page);
    // A tone stored is the zone's copy in the stage setting's entry too, with the zone's new tone.
    if (oldTone >= 0)
        settleStageSettingsCopy(oldTone);
    // The stored stage setting holds the tone tabs' data as they show it.
    if (page->category == PS::Patch && rootWidget) {
        for (ParameterEditorWidget *toneTab : rootWidget->toneEditorWidgets())
            if (toneTab->stageSettingOfData == oldArea)
                toneTab->stageSettingOfData = pcArea;
    }
    // The instrument plays the stored area from now on too, so that a later read-back (a save, a
    // reload) finds the area the tab names rather than the one the edit began from. Its Work data
    // already is what was stored, with the tone tabs' data as they show it: tabs with edits keep
    // them. A tone stored gives its zone a new tone number, which the Stage Setting tab takes as
    // an edit of the stage setting.
    if (rootWidget)
        rootWidget->setToneEditsKept(true);
    const skpr::comm::CommandErrorCode::T switched = changeKeyboardCurrentArea();
    if (rootWidget)
        rootWidget->setToneEditsKept(false);
    if (switched != skpr::comm::CommandErrorCode::None) {
        reportCommandError(switched);
        return;
    }
    if (!storedStageSetting.isEmpty() && rootWidget)
        rootWidget->noteStageSettingSent(pcArea, storedStageSetting);
    followStageSetting(page);
}

} // namespace kub::ped::gui
