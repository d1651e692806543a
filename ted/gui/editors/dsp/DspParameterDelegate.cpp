/*
 * Answers what a 7-bit DSP element means from hash tables keyed by algorithm name and row number.
 * buildFromCatalogue fills the tables, update moves the current key, and the getters look up
 * whatever that key points at. A caller must therefore call update for an element before asking
 * about it. A key without an entry gives empty lists and a default of 0.
 */
#include <ted/gui/editors/dsp/DspParameterDelegate.h>

#include <ted/gui/editors/dsp/DspAlgorithm.h>
#include <ted/gui/editors/dsp/DspParameterType.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

QStringList DspParameterDelegate::items() const
{
    return items_.value(current_);
}

QList<uint> DspParameterDelegate::values() const
{
    return values_.value(current_);
}

QList<QPair<uint, uint>> DspParameterDelegate::ranges() const
{
    return ranges_.value(current_);
}

void DspParameterDelegate::update(data::PsDataContainer *container, const skpr::sysex::BlockNumber &, uint index)
{
    QString name;
    if (container) {
        // This text is half of the hash key, so it has to equal the catalogue's algorithm name
        // exactly.
        name = container->valueString(algorithmPsId(), {}, 0);
        if (name.isEmpty())
            name = container->defaultValueString(container->key(algorithmPsId(), {}, 0));
    }
    current_ = {name, int(index)};
}

uint DspParameterDelegate::defaultValue() const
{
    return defaults_.value(current_, 0);
}

uint DspParameterDelegate::algorithmPsId() const
{
    return skpr::sysex::PsParam::Dsp::DSP_DSP_ALGORITHM;
}

void DspParameterDelegate::buildFromCatalogue(const QList<data::DspAlgorithm> &catalogue)
{
    for (const data::DspAlgorithm &algorithm : catalogue) {
        for (int j = 0; j < algorithm.parameters7.size(); ++j) {
            const data::DspParameterDefinition &row = algorithm.parameters7.at(j);
            const Key key{algorithm.name, j};
            defaults_.insert(key, uint(row.defaultValue));
            // Such a row keeps only its default, so items, values and ranges stay empty for it.
            if (!row.type || !row.type->hasItems())
                continue;
            QStringList texts;
            QList<uint> values;
            QList<QPair<uint, uint>> ranges;
            // Both ends count: a row from 0 to 19 gives twenty items. For the EqFrequency type, k
            // = 0 yields "100Hz" with value 8 and range 8 to 8.
            for (int k = 0; k <= row.max - row.min; ++k) {
                const int value = row.type->valueOfIndex(k);
                const QPair<int, int> range = row.type->valueRange(value);
                texts << row.type->itemString(k);
                values << uint(value);
                ranges << qMakePair(uint(range.first), uint(range.second));
            }
            items_.insert(key, texts);
            values_.insert(key, values);
            ranges_.insert(key, ranges);
        }
    }
}

uint ToneDspParameterDelegate::algorithmPsId() const
{
    return skpr::sysex::PsParam::Tone::TONE_TONE_DSP_ALGORITHM;
}

} // namespace kub::ted::gui
