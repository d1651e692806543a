/*
 * Turns a category and memory type into file names and a declaration mode, then has the source
 * text written into memory and saved as whole files. PsOutputCSource ties these together: it
 * checks the category's setting, maps the memory type's name to its number, and saves first the
 * source, then the group header. Failures in saving are thrown as a QString.
 */
#include <ted/gui/framework/form/PsSourceOutput.h>

#include <ted/gui/framework/form/PsSourceData.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/data/EditorSettings.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace kub::ted::gui {

using data::EditorSettings;
namespace PS = skpr::sysex::PS;

namespace {

QString lowerCategoryName(int category)
{
    return skpr::sysex::PsGetCategoryInfo(PS::Category(category)).name.toLower();
}

QString lowerMemTypeName(int memType)
{
    return skpr::sysex::PsGetMemTypeName(PS::MemType(memType)).toLower();
}

bool categorySetting(int category, EditorSettings::CategoryItem item)
{
    return EditorSettings::instance()->values[EditorSettings::categoryKey(category, item)].toBool();
}

// Through a temporary file beside the target, so that a failed export leaves the old file whole.
void saveWhole(const QString &path, const QByteArray &bytes)
{
    // A folder that cannot be made is not reported here; the write into it then fails and gives
    // the error text.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString failure;
    if (!writeWholeFile(path, bytes, &failure))
        throw failure;
}

QString &outputNumber()
{
    static QString text = QStringLiteral("---");
    return text;
}

} // namespace

QString PsSourceOutputNumber()
{
    return outputNumber();
}

void setPsSourceOutputNumber(const QString &text)
{
    outputNumber() = text;
}

int PsSourceMemType(const QString &memTypeName)
{
    static const QStringList names{QStringLiteral("preset"), QStringLiteral("user"), QStringLiteral("preset2"),
                                   QStringLiteral("work")};
    // The position in the list is the memory type, so the order must stay: "User" is lowered to
    // "user" and gives 1.
    const qsizetype index = names.indexOf(memTypeName.toLower());
    return index < 0 ? int(PS::NoMemType) : int(index);
}

QString PsSourceFileName(int category, int memType)
{
    const QString c = lowerCategoryName(category);
    const QString m = lowerMemTypeName(memType);
    // ExtTbl names carry either the category or the memory type, not both, and a number only when
    // one was chosen.
    if (category == PS::ExtTbl) {
        const QString front = QStringLiteral("ps_") + (memType == PS::Preset ? c : m);
        const QString number = PsSourceOutputNumber();
        return number == QLatin1String("---") ? front + QStringLiteral(".c") : front + u'_' + number + QStringLiteral(".c");
    }
    return memType == PS::Preset ? QStringLiteral("ps_%1.c").arg(c) : QStringLiteral("ps_%1_%2.c").arg(m, c);
}

QString PsSourceGroupHeaderFileName(int category, int memType)
{
    return QStringLiteral("ps_%1_%2_group.h").arg(lowerCategoryName(category), lowerMemTypeName(memType));
}

int PsSourceConstMode(int category, int memType)
{
    // The order of the tests counts: ExtTbl in Work is plain, and ExtTbl in User falls through to
    // the setting.
    if (memType == PS::Work)
        return PsSourcePlain;
    if (category == PS::ExtTbl && memType == PS::Preset)
        return PsSourceConstPlaced;
    return categorySetting(category, EditorSettings::ConstPresetData) ? PsSourceConstUnlessWin32 : PsSourcePlain;
}

void PsSaveSourceData(int category, int memType, const QStringList &files, const QString &path, int constMode)
{
    // The text is finished in memory first, so an exception from the writer comes before the
    // target is touched.
    QBuffer source;
    PsWriteSourceData(category, memType, files, &source, constMode);
    saveWhole(path, source.data());
}

bool PsOutputCSource(int category, const QString &memTypeName, const QStringList &files,
                     const data::PsListFile &list)
{
    if (!categorySetting(category, EditorSettings::GenerateSource))
        return false;
    const int memType = PsSourceMemType(memTypeName);
    const QDir folder(EditorSettings::instance()->values[QStringLiteral("SourceOutputPath")].toString());
    PsSaveSourceData(category, memType, files, folder.absoluteFilePath(PsSourceFileName(category, memType)),
                     PsSourceConstMode(category, memType));
    QBuffer header;
    PsWriteSourceGroupHeader(category, memType, list, &header);
    // An empty buffer means a list without groups, and no header is saved. The source is already
    // in place by now, so a failure here leaves it replaced.
    if (!header.data().isEmpty())
        saveWhole(folder.absoluteFilePath(PsSourceGroupHeaderFileName(category, memType)), header.data());
    return true;
}

} // namespace kub::ted::gui
