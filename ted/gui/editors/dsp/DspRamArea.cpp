/*
 * Supplies the fixed RAM layout of the DSP program as one shared table, with one row per section
 * and one start and count pair per RAM, in the order of the Ram enum.
 */
#include <ted/gui/editors/dsp/DspRamArea.h>

namespace kub::ted::gui {

// Each start is the previous section's start plus its count: sys0 begins at MPRAM word 300 and has
// 130, so sys1 begins at 430. Changing a count therefore moves every later start in that column.
// An empty block shares its start with the next section, as mas0 and mas1 do at PRAM A word 54.
const std::array<DspRamArea, 12> &dspRamAreaTable()
{
    static const std::array<DspRamArea, 12> table{{
        {QStringLiteral("mix"), {{{0, 300}, {0, 7}, {0, 72}, {0, 36}, {64, 0}, {64, 0}}}},
        {QStringLiteral("sys0"), {{{300, 130}, {7, 8}, {72, 6}, {36, 12}, {64, 14}, {64, 14}}}},
        {QStringLiteral("sys1"), {{{430, 187}, {15, 37}, {78, 17}, {48, 20}, {78, 42}, {78, 42}}}},
        {QStringLiteral("sys2"), {{{617, 42}, {52, 2}, {95, 8}, {68, 4}, {120, 5}, {120, 5}}}},
        {QStringLiteral("mas0"), {{{659, 6}, {54, 0}, {103, 0}, {72, 4}, {125, 0}, {125, 0}}}},
        {QStringLiteral("mas1"), {{{665, 167}, {54, 6}, {103, 23}, {76, 10}, {125, 0}, {125, 0}}}},
        {QStringLiteral("mas2"), {{{832, 150}, {60, 0}, {126, 13}, {86, 14}, {125, 4}, {125, 4}}}},
        {QStringLiteral("adc0"), {{{982, 160}, {60, 26}, {139, 14}, {100, 26}, {129, 0}, {129, 0}}}},
        {QStringLiteral("ins0"), {{{1142, 200}, {86, 26}, {153, 24}, {126, 32}, {129, 20}, {129, 20}}}},
        {QStringLiteral("ins1"), {{{1342, 200}, {112, 26}, {177, 24}, {158, 32}, {149, 20}, {149, 20}}}},
        {QStringLiteral("ins2"), {{{1542, 200}, {138, 26}, {201, 24}, {190, 32}, {169, 20}, {169, 20}}}},
        {QStringLiteral("ins3"), {{{1742, 200}, {164, 26}, {225, 24}, {222, 32}, {189, 20}, {189, 20}}}},
    }};
    return table;
}

} // namespace kub::ted::gui
