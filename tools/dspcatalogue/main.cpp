// Prints the DSP algorithm catalogue as CSV, one line per parameter row, for checking it against
// the instrument's algorithm tables (not installed):
//   build/tools/dspcatalogue/dspcatalogue > dsp.csv
// Columns: id, key, name, array (7 or long), element, key, label, type, min, max, center, default.

#include <ted/gui/editors/dsp/DspAlgorithm.h>
#include <ted/gui/editors/dsp/DspParameterType.h>

#include <QTextStream>

using namespace kub::ted::data;

namespace {

// The registry answers by name only; the tool names the types by asking for each.
QString typeName(const DspParameterType *type)
{
    static const char *const names[] = {"00_7F",
                                        "40Center",
                                        "DelayFeedbackType",
                                        "DelayTempoSync",
                                        "DelayTempoSyncDummy",
                                        "DistortionRouting",
                                        "DistortionSpeaker",
                                        "EqFrequency",
                                        "EqGain",
                                        "LfoWaveformSinTri",
                                        "LfoWaveformSinTriRnd",
                                        "LfoWaveformSinTriTra",
                                        "LidType",
                                        "OnOff",
                                        "PitchShifterFineTune",
                                        "PitchShifterPitch",
                                        "PlusMinus",
                                        "RotaryBrake",
                                        "RotarySpeed",
                                        "RotaryVibCho"};
    for (const char *name : names)
        if (type && dspParameterTypeByName(QString::fromLatin1(name)) == type)
            return QString::fromLatin1(name);
    return QString();
}

} // namespace

int main()
{
    QList<DspAlgorithm> catalogue;
    dspAlgorithmCatalogue(catalogue);
    QTextStream out(stdout);
    out << "id,algorithmKey,name,array,element,key,label,type,min,max,center,default\n";
    for (const DspAlgorithm &algorithm : std::as_const(catalogue)) {
        const auto print = [&](const QList<DspParameterDefinition> &rows, const char *array) {
            for (int j = 0; j < rows.size(); ++j) {
                const DspParameterDefinition &row = rows.at(j);
                out << algorithm.id << ',' << algorithm.key << ',' << algorithm.name << ',' << array << ',' << j << ','
                    << row.key << ',' << row.label << ',' << typeName(row.type) << ',' << row.min << ',' << row.max
                    << ',' << row.center << ',' << row.defaultValue << '\n';
            }
        };
        if (algorithm.parameters7.isEmpty() && algorithm.parameters16.isEmpty())
            out << algorithm.id << ',' << algorithm.key << ',' << algorithm.name << ",,,,,,,,,\n";
        print(algorithm.parameters7, "7");
        print(algorithm.parameters16, "long");
    }
    return 0;
}
