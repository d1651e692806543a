/*
 * Builds both fine-tune tables at compile time with integer arithmetic alone, so the lookups need
 * only clamp their argument and index. The static assertions pin the ends and centre of each
 * table.
 */
#include <ted/gui/framework/converters/FineTune.h>

#include <algorithm>
#include <array>

namespace kub::ted::gui {

namespace {

constexpr int kMinCent = -100;
constexpr int kMaxCent = 100;
constexpr int kValueCount = 1024;

// min(16383, nearest integer to 8192 + 81.92 × c); 81.92 × c is exactly 2048 × c / 25, never a tie.
constexpr std::array<qint16, kMaxCent - kMinCent + 1> makeCentToValue()
{
    std::array<qint16, kMaxCent - kMinCent + 1> t{};
    for (int c = kMinCent; c <= kMaxCent; ++c) {
        const int scaled = 2048 * c;
        // Adding 12, half of 25 rounded down, rounds the magnitude to nearest: c = -1 gives 2060 /
        // 25 = 82, so the entry is 8192 - 82 = 8110.
        const int rounded = scaled >= 0 ? (scaled + 12) / 25 : -((-scaled + 12) / 25);
        t[c - kMinCent] = qint16(std::min(16383, 8192 + rounded));
    }
    return t;
}

// ceil((16 × i − 8192) / 81.92) = ceil((i − 512) × 25 / 128), limited to -99..+99, kept as cent + 99.
// Entry 937 holds 83 as on the instrument, one below the formula.
constexpr std::array<quint8, kValueCount> makeValueToCent()
{
    std::array<quint8, kValueCount> t{};
    for (int i = 0; i < kValueCount; ++i) {
        const int n = (i - 512) * 25;
        // Integer division truncates toward zero, which is already the ceiling for negatives: i =
        // 511 gives 0, i = 513 gives 152 / 128 = 1.
        const int ceiled = n >= 0 ? (n + 127) / 128 : -(-n / 128);
        t[i] = quint8(std::clamp(ceiled, -99, 99) + 99);
    }
    t[937] = 83 + 99;
    return t;
}

constexpr auto kCentToValue = makeCentToValue();
constexpr auto kValueToCent = makeValueToCent();

static_assert(kCentToValue[0] == 0 && kCentToValue[100] == 8192 && kCentToValue[199] == 16302 &&
              kCentToValue[200] == 16383);
static_assert(kValueToCent[5] == 0 && kValueToCent[6] == 1 && kValueToCent[512] == 99 &&
              kValueToCent[513] == 100 && kValueToCent[1014] == 198 && kValueToCent[1013] == 197);

} // namespace

int FineTuneValueToCent(int value)
{
    return int(kValueToCent[std::clamp(value, 0, kValueCount - 1)]) - 99;
}

int CentToFineTuneValue(int cent)
{
    // Entries have 14 bits; the shift leaves 10: cent 1 is 8274, giving 517.
    return kCentToValue[std::clamp(cent, kMinCent, kMaxCent) - kMinCent] >> 4;
}

} // namespace kub::ted::gui
