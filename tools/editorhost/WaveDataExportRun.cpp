#include <tools/editorhost/WaveDataExportRun.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/form/WaveDataExport.h>

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString quoted(const QString &path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

// Why a file in folder could not be written, where the folder tells: it is missing, no folder,
// or not writable; empty when it looks writable.
QString folderReason(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral(" (no folder %1)").arg(quoted(folder));
    if (!info.isDir())
        return QStringLiteral(" (%1 is no folder)").arg(quoted(folder));
    if (!info.isWritable())
        return QStringLiteral(" (the folder %1 is not writable)").arg(quoted(folder));
    return {};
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
        err << "the wave data export failed with code " << code << ": " << failedOutput(parser, code) << '\n';
        return 1;
    } catch (const QString &text) {
        err << "the wave data export failed: the C source " << quoted(parser.value(cSource))
            << " cannot be written: " << text << '\n';
        return 1;
    }
    return 0;
}

QString WaveDataExportRun::failedOutput(const QCommandLineParser &parser, int code) const
{
    switch (code) {
    case 1: {
        const QString folder = parser.value(output);
        QStringList images;
        for (const kub::ted::data::WaveDataOutputFile &file : kub::ted::data::waveDataOutputFiles())
            images << quoted(QDir(folder).filePath(file.name));
        return QStringLiteral("the image %1 cannot be written").arg(images.join(QLatin1String(", ")))
               + folderReason(folder);
    }
    case 2:
        return QStringLiteral("a wave's WaveData set cannot be saved in a work folder under %1")
            .arg(quoted(QDir::tempPath()));
    case 3: {
        const QString log = parser.value(fillLog);
        return QStringLiteral("the fill log %1 cannot be written").arg(quoted(log))
               + folderReason(QFileInfo(log).absolutePath());
    }
    default:
        return QStringLiteral("unknown failure");
    }
}
