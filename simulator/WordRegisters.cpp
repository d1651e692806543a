/*
 * Works out which word a data register currently stands for, when the word is picked by writing an
 * address to another register first. A table pairs the data registers with their address
 * registers, and the lookup reads the current selection through the caller's function at the
 * moment of asking, keeping no state of its own.
 */
#include <simulator/WordRegisters.h>

#include <sk/source/ps/PsParameterNames.h>

#include <array>

namespace platform::instrument {

using enum kub::skpr::sysex::PsParam::System::Id;

namespace {

struct WordRegister {
    int data;
    int address;
    int words;
    // With -1 the lookup takes table 0 and reads no second register.
    int table = -1; // the register that picks one of several tables of `words` words, if any
    int tables = 1;
};

constexpr int kDspWords = 256;
constexpr int kMpramWords = 2048;
constexpr int kFirWords = 512;
constexpr int kFirTables = 4;
constexpr int kResonatorKeys = 92;

// Data registers may share an address register, as the two VARAM ones do, so one selection moves
// them together.
constexpr std::array<WordRegister, 19> kRegisters{{
    {SYSTEM_DSP_PARAM_DATA, SYSTEM_DSP_PARAM_ADRS, kDspWords},
    {SYSTEM_DSP_PBRAM_DATA, SYSTEM_DSP_PBRAM_ADRS, kDspWords},
    {SYSTEM_DSP_WRAM_DATA, SYSTEM_DSP_WRAM_ADRS, kDspWords},
    {SYSTEM_DSP_DRAM_DATA, SYSTEM_DSP_DRAM_ADRS, kDspWords},
    {SYSTEM_DSP_TRAM_DATA, SYSTEM_DSP_TRAM_ADRS, kDspWords},
    {SYSTEM_DSP_MPRAM_DATA, SYSTEM_DSP_MPRAM_ADRS, kMpramWords},
    {SYSTEM_DSP_VARAM_DATA_H, SYSTEM_DSP_VARAM_ADRS, kDspWords},
    {SYSTEM_DSP_VARAM_DATA_L, SYSTEM_DSP_VARAM_ADRS, kDspWords},
    {SYSTEM_FIR_DATA, SYSTEM_FIR_ADRS, kFirWords, SYSTEM_FIR_TARGET, kFirTables},
    {SYSTEM_RESO_DAMPER_ENVELOPE_CURRENT, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_DAMPER_ENVELOPE_TARGET, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_DAMPER_ENVELOPE_RATE, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_RESONANCE_ENVELOPE_CURRENT, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_RESONANCE_ENVELOPE_RATE, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_HIGH_PASS_FILTER, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_COMB_FILTER_WRITE_ADDRESS, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_COMB_FILTER_READ_ADDRESS, SYSTEM_RESO_KEY, kResonatorKeys},
    {SYSTEM_RESO_COMB_FILTER_FEEDBACK, SYSTEM_RESO_KEY, kResonatorKeys},
    // The resonator's single values (linear bias, attack, total volume) need no selection.
}};

} // namespace

std::optional<int> selectedWord(int parameterId, const std::function<int(int)> &registerValue)
{
    for (const WordRegister &r : kRegisters) {
        if (r.data != parameterId)
            continue;
        const int address = registerValue(r.address);
        const int table = r.table < 0 ? 0 : registerValue(r.table);
        // The -1 marks a known data register whose selection is out of range, such as resonator
        // key 92 of 0 to 91; nullopt is kept for parameters that are not in the table.
        if (address < 0 || address >= r.words || table < 0 || table >= r.tables)
            return -1;
        // The tables lie end to end: FIR table 2 at address 10 gives 2 * 512 + 10 = 1034, and the
        // four tables fill 0 to 2047 without overlap.
        return table * r.words + address;
    }
    return std::nullopt;
}

} // namespace platform::instrument
