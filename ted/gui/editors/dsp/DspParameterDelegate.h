#pragma once

// The item provider of a DSP page's 7-bit parameter array: what element j means depends on the
// algorithm in use, so the provider answers items, values, ranges and the default for the
// (algorithm, element) pair that the item table last pointed it at with update. Built once from
// a catalogue; only the current pair moves afterwards. GUI thread only.

#include <ted/data/PsItemStringTable.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kub::ted::data {
struct DspAlgorithm;
}

namespace kub::ted::gui {

class DspParameterDelegate : public data::PsItemStringTable::Delegate
{
public:
    QStringList items() const override;
    QList<uint> values() const override;
    QList<QPair<uint, uint>> ranges() const override;
    // The current pair becomes (the container's algorithm text, index); the blocks are not used.
    void update(data::PsDataContainer *container, const skpr::sysex::BlockNumber &block, uint index) override;
    bool hasDefaultValue() const override { return true; }
    // 0 for an element the algorithm has no row for.
    uint defaultValue() const override;
    // The parameter whose value text names the algorithm in use.
    virtual uint algorithmPsId() const;

    // Fills a new provider's tables: a default for every 7-bit row, items for the typed ones.
    void buildFromCatalogue(const QList<data::DspAlgorithm> &catalogue);

private:
    using Key = QPair<QString, int>;

    Key current_{QString(), 0};
    QHash<Key, QStringList> items_;
    QHash<Key, QList<uint>> values_;
    QHash<Key, QList<QPair<uint, uint>>> ranges_;
    QHash<Key, uint> defaults_;
};

// The same provider for the DSP block of a tone.
class ToneDspParameterDelegate : public DspParameterDelegate
{
public:
    uint algorithmPsId() const override;
};

} // namespace kub::ted::gui
