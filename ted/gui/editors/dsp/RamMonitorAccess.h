#pragma once

// What the RAM monitors share: a System parameter stored and sent, one read back with retries,
// the hexadecimal texts of their tables and their "Caution" warnings. The instrument reaches a
// word of its RAMs only through a select parameter and a data parameter of the System set.
// GUI thread only: the reads wait for the instrument.

#include <QString>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui::ramMonitor {

// Requests of one value before a read gives up.
constexpr int kReadAttempts = 3;

// Stores the value in the System container and sends it to the instrument.
void send(data::PsDataContainer *container, uint psId, uint value);
// The instrument's value of a System parameter (Work, area 0), asked up to kReadAttempts times;
// ok false and 0 when no request was answered.
uint request(uint psId, bool *ok);

// Whether value fits the bits of the System parameter; a wider one would reach the instrument cut.
bool fits(uint psId, quint64 value);

// value as digits upper-case hexadecimal digits with leading zeros ("%0*x").
QString hexText(quint64 value, int digits);
// A table text as a hexadecimal number: blanks around it and a "0x" prefix allowed, nothing else.
// A text that is no such number gives 0 and ok false.
quint64 hexValue(const QString &text, bool *ok = nullptr);
// How many decimal digits n has (the width of a RAM's address labels).
int decimalDigits(int n);

// The monitors' warning box: title "Caution", one OK button.
void showCaution(const QString &text);

} // namespace kub::ted::gui::ramMonitor
