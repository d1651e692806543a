#pragma once

// The DSP algorithms the instrument knows, as compiled-in data: for each algorithm its number,
// identifier and display name, and one row per 7-bit and per long parameter it uses. Row j of an
// algorithm's 7-bit (long) rows describes element j of the 7-bit (long) parameter array.
//
// A 7-bit row's numbers are stored values. A long row's min and max bound the position of the
// long fader, its center is the fader's offset (stored word = position + center, modulo 2^20),
// and its defaultValue is a stored word.

#include <QList>
#include <QString>

#include <optional>

namespace kub::ted::data {

class DspParameterType;

struct DspParameterDefinition {
    QString key;   // shown as the unit's caption
    QString label; // spaced wording; equals key in the long rows
    int min = 0;
    int max = 0;
    int center = 0;
    int defaultValue = 0;
    const DspParameterType *type = nullptr; // every 7-bit row has one, no long row
    bool isLong = false;
};

struct DspAlgorithm {
    int id = 0; // the stored value of the algorithm parameter
    QString key = QStringLiteral("//NA");
    QString name; // the algorithm parameter's item text
    QList<DspParameterDefinition> parameters7;
    QList<DspParameterDefinition> parameters16;
};

// Replaces the list's content with the 21 algorithms, position = id. Pointers into the old
// content become invalid.
void dspAlgorithmCatalogue(QList<DspAlgorithm> &catalogue);
// The first algorithm with that id, or null.
const DspAlgorithm *dspAlgorithmById(const QList<DspAlgorithm> &catalogue, int id);
// The first algorithm whose display name equals name exactly, or null; the key is never compared.
const DspAlgorithm *dspAlgorithmByName(const QList<DspAlgorithm> &catalogue, const QString &name);
// The stored value a 7-bit element's value text stands for under the algorithm: the value of its
// item on a row with items, else the number; none when the text is neither.
std::optional<uint> dspParameter7Value(const DspAlgorithm &algorithm, int element, const QString &text);
// The registered type of that name, or null for a name that is not registered.
void setDspParameterType(DspParameterDefinition &row, const QString &typeName);

} // namespace kub::ted::data
