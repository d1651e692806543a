#pragma once

// Where each section of the DSP program lies in six of the DSP's RAMs: per section the first
// word and the number of words in MPRAM, PRAM A, PRAM B, WRAM, DRAM and TRAM. The sections follow
// each other without gaps; DRAM and TRAM begin at word 64.

#include <QString>

#include <array>

namespace kub::ted::gui {

struct DspRamArea {
    struct Block {
        qint32 start;
        qint32 count;
    };
    enum Ram { MPRam, PARam, PBRam, WRam, DRam, TRam, RamCount };

    QString name;
    std::array<Block, RamCount> blocks;
};

// The 12 sections in program order: "mix", "sys0" to "sys2", "mas0" to "mas2", "adc0", "ins0" to
// "ins3".
const std::array<DspRamArea, 12> &dspRamAreaTable();

} // namespace kub::ted::gui
