#include <tools/editorhost/WaveDataExportRun.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/form/WaveDataExport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString quoted(const QString &path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

// Why a file in folder cannot be written, where the folder tells: it is missing, no folder, or
// not writable; empty when it looks writable.
QString folderReason(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("no folder %1").arg(quoted(folder));
    if (!info.isDir())
        return QStringLiteral("%1 is no folder").arg(quoted(folder));
    if (!info.isWritable())
        return QStringLiteral("the folder %1 is not writable").arg(quoted(folder));
    return {};
}

// Why the file at path cannot be written: its folder's reason, else the system's (said by the
// export, or got by trying to open the file as the export does, leaving no new file behind).
QString writeReason(const QString &path, const QString &systemText = {})
{
    if (const QString reason = folderReason(QFileInfo(path).path()); !reason.isEmpty())
        return reason;
    if (!systemText.isEmpty())
        return systemText;
    QFile probe(path);
    const bool existed = probe.exists();
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        return probe.errorString();
    probe.close();
    if (!existed)
        probe.remove();
    return QStringLiteral("it failed while the export ran");
}

QString cannotBeWritten(const QString &what, const QString &path, const QString &reason)
{
    return QStringLiteral("the %1 %2 cannot be written: %3").arg(what, quoted(path), reason);
}

} // namespace

void WaveDataExportRun::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({run, samples, output, cSource, fillLog, offset});
}

int WaveDataExportRun::exec(const QCommandLineParser &parser, QTextStream &err) const
{
    const QStringList sets = parser.positionalArguments();
    for (const QCommandLineOption &required : {samples, output, cSource, fillLog}) {
        if (!parser.isSet(required)) {
            err << "--" << required.names().first() << " is missing\n";
            return 2;
        }
    }
    using namespace kub::ted::data;
    PsItemStringTable::instance().addBuiltInItems();
    EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")] = parser.value(offset);
    try {
        exportWaveData(sets, parser.value(samples), parser.value(output), parser.value(cSource), parser.value(fillLog),
                       nullptr);
    } catch (int code) {
        err << "the wave data export failed: " << failedOutput(parser, code) << '\n';
        return 1;
    } catch (const QString &text) {
        err << "the wave data export failed: "
            << cannotBeWritten(QStringLiteral("C source"), parser.value(cSource), writeReason(parser.value(cSource), text))
            << '\n';
        return 1;
    }
    return 0;
}

QString WaveDataExportRun::failedOutput(const QCommandLineParser &parser, int code) const
{
    switch (code) {
    case 1: {
        // The image files lie in the output folder; the first is the one opened first.
        const QString image = QDir(parser.value(output)).filePath(kub::ted::data::waveDataOutputFiles().constFirst().name);
        return cannotBeWritten(QStringLiteral("image"), image, writeReason(image));
    }
    case 2:
        return cannotBeWritten(QStringLiteral("work folder under"), QDir::tempPath(),
                               QStringLiteral("a wave's WaveData set could not be saved there"));
    case 3:
        return cannotBeWritten(QStringLiteral("fill log"), parser.value(fillLog), writeReason(parser.value(fillLog)));
    default:
        return QStringLiteral("unknown failure %1").arg(code);
    }
}
