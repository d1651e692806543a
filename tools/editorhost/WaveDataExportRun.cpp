#include <tools/editorhost/WaveDataExportRun.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/form/WaveDataExport.h>

#include <QTextStream>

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
        err << "the wave data export failed with code " << code << '\n';
        return 1;
    } catch (const QString &text) {
        err << "the wave data export failed: " << text << '\n';
        return 1;
    }
    return 0;
}
