/*
 * Builds the fixed name and id tables that several editor units draw on and hands them out by
 * value. Control change names are composed once per style from a sparse table of short names and a
 * padding rule, then kept in function-local statics. The effect sends of tones and parts sit in
 * one table of pairs that is searched from either side, so the two lookups stay inverse to each
 * other.
 */
#include <ted/gui/editors/zone/AssignAndPartLists.h>

#include <sk/source/ps/PsParameterNames.h>

#include <QHash>

namespace kub::ted::gui {

namespace {

using enum skpr::sysex::PsParam::Patch::Id;

// The named control changes; 98 to 101 are named in style 2 only.
const QHash<int, QString> &controlChangeShortNames()
{
    static const QHash<int, QString> names{
        {0, QStringLiteral("Bank MSB")},  {1, QStringLiteral("Modulat")},     {5, QStringLiteral("PortaTime")},
        {6, QStringLiteral("Data MSB")},  {7, QStringLiteral("Volume")},      {10, QStringLiteral("Pan")},
        {11, QStringLiteral("Express")},  {32, QStringLiteral("Bank LSB")},   {38, QStringLiteral("Data LSB")},
        {64, QStringLiteral("Hold 1")},   {65, QStringLiteral("PortaOn/Off")}, {66, QStringLiteral("Sostenuto")},
        {67, QStringLiteral("Soft")},     {71, QStringLiteral("Resonance")},  {72, QStringLiteral("Release")},
        {73, QStringLiteral("Attack")},   {74, QStringLiteral("Cutoff")},     {76, QStringLiteral("Vib Rate")},
        {77, QStringLiteral("Vib Depth")}, {78, QStringLiteral("Vib Delay")}, {91, QStringLiteral("Reverb")},
        {93, QStringLiteral("Chorus")},   {94, QStringLiteral("Delay")},      {98, QStringLiteral("NRPN LSB")},
        {99, QStringLiteral("NRPN MSB")}, {100, QStringLiteral("RPN LSB")},   {101, QStringLiteral("RPN MSB")},
    };
    return names;
}

// The numbers written space-padded ("CC 12:") in style 2, zero-padded elsewhere.
bool isPaddedRun(int n)
{
    // Not every unnamed number falls in these runs: 2 and 68 have no short name either, yet style
    // 2 writes them zero-padded as "CC002:" and "CC068:".
    return (n >= 12 && n <= 31) || (n >= 33 && n <= 37) || (n >= 39 && n <= 63) || (n >= 79 && n <= 90);
}

QStringList buildControlChangeNames(int style)
{
    // Style 1 stops at 97, so two digits are enough; style 2 runs to 101 and needs three.
    const int count = style == 1 ? 98 : 102;
    const int digits = style == 1 ? 2 : 3;
    QStringList names;
    names.reserve(count);
    // Entry n must stay control change n: assignTargets derives its target values from the
    // position in this list.
    for (int n = 0; n < count; ++n) {
        const QLatin1Char pad(style == 2 && isPaddedRun(n) ? ' ' : '0');
        // A number missing from the table yields an empty name, so its entry ends at the colon.
        // Style 2 turns 7 into "CC007:Volume" and 12 into "CC 12:", where style 1 gives
        // "CC07:Volume" and "CC12:".
        names << QStringLiteral("CC%1:").arg(n, digits, 10, pad) + controlChangeShortNames().value(n);
    }
    return names;
}

} // namespace

QStringList controlChangeNames(int style)
{
    // Function-local statics are built once, on their first request, under the lock the
    // language gives them.
    switch (style) {
    case 1: {
        static const QStringList names = buildControlChangeNames(1);
        return names;
    }
    case 2: {
        static const QStringList names = buildControlChangeNames(2);
        return names;
    }
    default:
        return {};
    }
}

QList<int> part1234ParameterIds()
{
    static const QList<int> ids{PATCH_PART_VOLUME,           PATCH_PART_PAN,
                                PATCH_PART_FINE_TUNE,        PATCH_PART_COARSE_TUNE,
                                PATCH_PART_RESONANCE_ENABLE, PATCH_PART_RESONANCE_RETURN_LEVEL};
    return ids;
}

namespace {

const QList<QPair<uint, uint>> &toneAndPartSends()
{
    using namespace skpr::sysex::PsParam;
    // A pair added here serves both directions. An id must stay unique on its side, because either
    // search stops at the first match.
    static const QList<QPair<uint, uint>> sends{
        {Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND, Patch::PATCH_PART_CHO_SEND},
        {Tone::TONE_TONE_SYS_FX_SEND_REV_SEND, Patch::PATCH_PART_REV_SEND},
        {Tone::TONE_TONE_SYS_FX_SEND_DEL_SEND, Patch::PATCH_PART_DEL_SEND}};
    return sends;
}

} // namespace

std::optional<uint> partSendOfToneSend(uint toneSendId)
{
    for (const auto &[tone, part] : toneAndPartSends())
        if (tone == toneSendId)
            return part;
    return std::nullopt;
}

std::optional<uint> toneSendOfPartSend(uint partSendId)
{
    for (const auto &[tone, part] : toneAndPartSends())
        if (part == partSendId)
            return tone;
    return std::nullopt;
}

} // namespace kub::ted::gui
