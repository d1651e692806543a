// Loading a user data file into a tab: the file's bodies go into the shown page's editors and on
// to the instrument's Work memory. A stage setting also sets up the four tone tabs: each zone gets
// the tone the stage setting names, with the zone's own data where the stage setting carries it.

#include <ped/gui/ParameterEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>

#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/FileResult.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/byteimage/PsByteImage.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoWatch.h>
#include <ted/gui/framework/undo/InstrumentAction.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
namespace PsParam = skpr::sysex::PsParam;
using skpr::file::KtFile;
using skpr::gui::MessageDialog;
using ted::gui::EditorWidgetBase;

namespace {

// Offsets of the zones' data inside a stage setting image, by (category, zone), looked up once
// per process: the placement table does not change while the program runs.
struct LoadZoneOffsetCache {
    QMutex mutex;
    QHash<QPair<int, int>, int> offsets;
};

LoadZoneOffsetCache &loadZoneOffsetCache()
{
    static LoadZoneOffsetCache cache;
    return cache;
}

// Selects the first placement line of the zone's data: the zone's block leads the key of a tone
// or a layer tone; the drum kit (zone 1 only) has no zone block. Empty for anything else.
QString loadZoneKeyPattern(int category, int zone)
{
    switch (category) {
    case PS::Tone: return QStringLiteral("^%1[0-9:]*\\|PATCH_TONE_").arg(zone);
    case PS::LayerTone: return QStringLiteral("^%1[0-9:]*\\|PATCH_LAYERTONE_").arg(zone);
    // Asked for another zone it would give zone 1's kit.
    case PS::Drum: return zone == 0 ? QStringLiteral("\\|PATCH_DRUM_") : QString();
    default: return {};
    }
}

// The byte of the first placement line that matches; -1 when none does.
int loadFindZoneOffset(const QRegularExpression &key)
{
    QFile placement(skpr::sysex::PsGetBitPlacementPath(PS::Patch));
    if (!placement.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "the stage setting's placement cannot be read:" << placement.fileName();
        return -1;
    }
    while (!placement.atEnd()) {
        const QByteArray line = placement.readLine().trimmed();
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() >= 2 && key.match(QString::fromLatin1(fields.at(0))).hasMatch()) {
            bool ok = false;
            const uint firstBit = fields.at(1).trimmed().toUInt(&ok);
            return ok ? int(firstBit / 8) : -1;
        }
    }
    return -1;
}

} // namespace

int ParameterEditorWidget::zoneDataOffset(int category, int zone)
{
    LoadZoneOffsetCache &cache = loadZoneOffsetCache();
    const QMutexLocker lock(&cache.mutex);
    const QPair<int, int> pair(category, zone);
    if (const auto known = cache.offsets.constFind(pair); known != cache.offsets.constEnd())
        return *known;
    const QString pattern = loadZoneKeyPattern(category, zone);
    const int offset = pattern.isEmpty() ? -1 : loadFindZoneOffset(QRegularExpression(pattern));
    cache.offsets.insert(pair, offset);
    return offset;
}

QByteArray ParameterEditorWidget::zoneDataImage(const QByteArray &image, int category, int zone)
{
    const int offset = zoneDataOffset(category, zone);
    const int size = ted::data::PsGetStructSize(category);
    // A file's image may be shorter than the stage setting's: then it carries no such data.
    if (offset < 0 || size <= 0 || qsizetype(offset) + size > image.size())
        return {};
    return image.mid(offset, size);
}

void ParameterEditorWidget::on_loadFromFile_clicked()
{
    const skpr::data::DataCategory *category = skpr::data::DataCategory::fromCategoryId(pcCategory, 0);
    const QSharedPointer<KtFile> file = category ? category->createFile().dynamicCast<KtFile>() : nullptr;
    if (!file)
        return;
    const ted::gui::InstrumentAction action;
    const QString folder = skpr::etc::Settings::instance()->mainDataDirectory;
    skpr::etc::Settings::createDirectoryIfMissing(folder);
    const QString filter = QStringLiteral("%1 (*%2)").arg(file->description(), category->fileExtension());
    const QString path =
        ted::gui::EditorFormDialogs::instance().openFileName(this, tr("Open User Data File"), folder, filter);
    if (path.isEmpty() || !checkBulkSession())
        return;

    skpr::gui::WaitingNotifierWindow waiting;
    waiting.showIfPermitted();
    const int result = file->load(path);
    // A file of another model (owner id) is named without its folder; other failures by path.
    if (!file->isValid()) {
        MessageDialog::request(MessageDialog::FileFormatError, QFileInfo(path).fileName());
        return;
    }
    if (result != skpr::file::FileResult::Ok) {
        MessageDialog::requestFileError(result, path);
        return;
    }
    // The data goes to an area of the instrument; area 0 when none was selected.
    if (pcArea < 0)
        setPcCurrentArea(pcCategory, pcMemType, 0);
    // A file's data replaces what the tab showed: what any tab could undo of that is over.
    const ted::gui::UndoWatch::OtherData fileData;
    loadDataFile(file.data());
    emit resetWidgetTabPosition();
}

void ParameterEditorWidget::loadDataFile(KtFile *file)
{
    loadPsDataEntries(file->entries());
    // Every part the file wrote is the user's change, whatever it holds.
    shownPart.reset();
    if (pcCategory == PS::Patch && rootWidget) {
        for (ParameterEditorWidget *toneTab : rootWidget->toneEditorWidgets())
            toneTab->shownPart.reset();
    }
}

void ParameterEditorWidget::loadPsDataEntries(const QList<KtFile::Entry> &entries)
{
    if (ParameterEditorPage *page = currentPage())
        loadEntriesIntoPage(page, entries);
}

bool ParameterEditorWidget::loadEntriesIntoPage(ParameterEditorPage *page, const QList<KtFile::Entry> &entries)
{
    // Bodies are paired by category, never by position: a table may list them in any order, and
    // a body the page has no editor for must not land in another editor.
    QList<EditorWidgetBase *> open;
    for (EditorWidgetBase *editor : page->editors) {
        if (editor->category() != PS::Spec)
            open << editor;
    }
    bool patchLoaded = false;
    for (const KtFile::Entry &entry : entries) {
        const auto match = std::find_if(open.begin(), open.end(),
                                        [&entry](EditorWidgetBase *editor) { return editor->category() == entry.id; });
        if (match == open.end()) {
            // The layer-tone spec is the instrument's one set; no file or stash gives it.
            if (entry.id != PS::Spec)
                qDebug() << objectName() << "has no editor for a body of category" << entry.id;
            continue;
        }
        EditorWidgetBase *editor = *match;
        open.erase(match);
        if (entry.id == PS::Patch) {
            loadPatchData(editor, entry.body);
            patchLoaded = true;
        } else {
            applyEditorImage(entry.body, editor);
        }
    }
    completeAdditionalData();
    // A stage setting went to the instrument with its zones.
    return patchLoaded || reloadPcToKeyboard();
}

void ParameterEditorWidget::loadPatchData(EditorWidgetBase *editor, const QByteArray &body)
{
    // The image's zones play the sends it holds.
    zoneSendEdits.clear();
    {
        // Meanwhile the tone tabs do not read the zone tones the image changes: they are set up
        // below.
        if (rootWidget)
            rootWidget->setProperty("LOADFROMFILE", true);
        const auto loaded = qScopeGuard([this] {
            if (rootWidget)
                rootWidget->setProperty("LOADFROMFILE", false);
        });
        applyEditorImage(body, editor);
        reloadPcToKeyboard();
    }
    if (!rootWidget)
        return;
    // What the stage setting holds of its zones is the body's, whatever the instrument's Work
    // copies (the set sent holds none of them).
    rootWidget->noteStageSettingSent(pcArea, body);
    // The zones as the body gives them: the stage setting's page marks every zone's data saved
    // as soon as it shows the stage setting.
    const QHash<QString, quint32> stage = ted::data::PsUnpackByteImageToHash(PS::Patch, body);
    const QList<ParameterEditorWidget *> toneTabs = rootWidget->toneEditorWidgets();
    for (int zone = 0; zone < toneTabs.size(); ++zone)
        toneTabs.at(zone)->loadZoneOfPatch(stage, body, zone);
}

void ParameterEditorWidget::loadZoneOfPatch(const QHash<QString, quint32> &stage, const QByteArray &body, int zone)
{
    using namespace PsParam::Patch;
    const skpr::sysex::BlockNumber block{quint16(zone)};
    const auto stageValue = [&stage, &block](uint psId) {
        return stage.value(ted::data::PsMakeDataKey(PS::Patch, psId, block, 0));
    };
    const int toneNumber = int(stageValue(PATCH_PART_TONE_NUM));
    int categoryId = PS::NoCategory;
    bool preset = false;
    int number = 0;
    if (!skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &categoryId, &preset, &number)) {
        qDebug() << objectName() << "skips zone" << zone << "of the stage setting: no tone has number" << toneNumber;
        return;
    }
    const auto category = PS::Category(categoryId == PS::Melody ? PS::Tone : categoryId);
    // A timbre this zone has no page for (a drum on zone 3) is left out, traced once.
    if (!pageOrTrace(category))
        return;
    const PS::MemType memType = preset ? PS::Preset : PS::User;
    setPcCurrentArea(category, memType, number);
    // A failed switch shows in the reads and sends that follow.
    setKeyboardCurrentArea(category, memType, number);

    if (stageValue(PATCH_ETC_ZONE_TONEDATA_SAVED) == 0) {
        reloadKeyboardToPc();
        return;
    }
    ParameterEditorPage *page = currentPage();
    if (!page)
        return;
    bool applied = false;
    for (EditorWidgetBase *editor : page->editors) {
        if (editor->category() == PS::Spec)
            continue;
        const QByteArray image = zoneDataImage(body, editor->category(), zone);
        if (image.isEmpty())
            continue;
        applyEditorImage(image, editor);
        applied = true;
    }
    if (!applied) {
        // The image is too short to hold the zone's data: the zone shows what it plays.
        reloadKeyboardToPc();
        return;
    }
    // The zone's page completes its own data and goes to the instrument once, whole.
    completeAdditionalData();
    reloadPcToKeyboard();
}

} // namespace kub::ped::gui
