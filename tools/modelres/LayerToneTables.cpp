/*
 * Builds two text tables in memory: a list of 440 splits, and 800 rows of 39 starting values, one
 * for each split number. The first four rows are fixed; every later row comes from a generator
 * seeded with its own row number, so no row depends on another. Both functions return the finished
 * bytes and keep no state between calls.
 */
#include <tools/modelres/LayerToneTables.h>

#include <QList>

#include <array>

namespace modelres {

namespace {

constexpr int kSplitListLines = 440;
constexpr int kFirstSplitNumber = 4;
constexpr int kLastSplitNumber = 707;
constexpr int kInitByWaveLines = 800;

// The sound families the instrument's split list runs through, in its order.
constexpr std::array<const char *, 16> kFamilies{"Piano L", "Piano R", "Attack",  "E.Piano", "Clav",   "Organ",
                                                 "Strings", "Voice",   "Brass",   "Winds",   "Bass",   "Guitar",
                                                 "Synth",   "GM",      "SFX",     "Wave"};

// A small deterministic generator, so that every build writes the same bytes.
class Lcg {
public:
    explicit Lcg(quint32 seed) : state_(seed * 2654435761u + 12345u) {}
    int between(int low, int high) // inclusive
    {
        // The low bits of such a generator repeat after few steps, so the lowest eight are
        // dropped. high must not be below low.
        state_ = state_ * 1664525u + 1013904223u;
        return low + int((state_ >> 8) % quint32(high - low + 1));
    }

private:
    quint32 state_;
};

QList<int> repeated(int value, int count)
{
    // The parentheses matter: braces would make a two-element list of count and value.
    return QList<int>(count, value);
}

// The rows the instrument's table opens with: no split, a plain wave, a wave with a pitch
// swoop, and one tuned 403 cent down.
QList<int> fixedRow(int row)
{
    const QList<int> sustained{0, 400, 400, 400, 400, 700, 500};
    const QList<int> sustainedLevels{16256, 16256, 16256, 16256, 16256, 0, 0};
    QList<int> r{127, 0, 0, 64, row == 3 ? 65133 : 0};
    if (row == 2)
        r << QList<int>{0, 25, 25} << QList<int>{2048, 16256, 16256};
    else
        r << repeated(512, 3) << repeated(8192, 3);
    r << repeated(512, 7) << repeated(0, 7);
    if (row == 0)
        r << QList<int>{0, 100, 100, 100, 100, 100, 100} << repeated(0, 7);
    else
        r << sustained << sustainedLevels;
    return r;
}

QList<int> placeholderRow(int row)
{
    Lcg g{quint32(row)};
    static constexpr std::array<int, 3> filterTypes{0, 1, 4};
    QList<int> r;
    // Each draw advances the generator, so adding or reordering draws changes every later value of
    // the row.
    r << g.between(40, 127) << g.between(0, 78) * 128 << filterTypes[size_t(g.between(0, 2))] << g.between(44, 98);
    // The mask gives the 16-bit two's complement: -403 becomes 65133, as in fixed row 3.
    r << (g.between(-403, 150) & 0xFFFF);
    for (int i = 0; i < 3; ++i)
        r << g.between(0, 1023);
    for (int i = 0; i < 3; ++i)
        r << (g.between(0, 3) == 0 ? g.between(0, 127) * 128 : 8192);
    for (int i = 0; i < 7; ++i)
        r << g.between(0, 1023);
    for (int i = 0; i < 7; ++i)
        r << g.between(0, 127) * 128;
    for (int i = 0; i < 7; ++i)
        r << g.between(0, 1023);
    for (int i = 0; i < 6; ++i)
        r << g.between(0, 127) * 128;
    r << 0; // the amplifier's last step always ends silent
    return r;
}

} // namespace

QByteArray layerToneSplits()
{
    QByteArray text;
    for (int i = 0; i < kSplitListLines; ++i) {
        const int number = kFirstSplitNumber + i * (kLastSplitNumber - kFirstSplitNumber) / (kSplitListLines - 1);
        const QByteArray name = QByteArray(kFamilies[size_t(i * int(kFamilies.size()) / kSplitListLines)]) + ' '
            + QByteArray::number(number).rightJustified(3, '0');
        text += QByteArray::number(i) + '\t' + name + '\t' + QByteArray::number(number) + "\t0\t0\r\n";
    }
    return text;
}

QByteArray initByWaveTable()
{
    QByteArray text;
    for (int row = 0; row < kInitByWaveLines; ++row) {
        // The split list starts at number 4, so the splits it names all get placeholder rows.
        for (const int value : row <= 3 ? fixedRow(row) : placeholderRow(row))
            text += QByteArray::number(value) + ',';
        text += "\r\n";
    }
    return text;
}

} // namespace modelres
