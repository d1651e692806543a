#pragma once

// Value texts of the numeric parts (the slider, the dials, the fader's steps): signed decimal numbers.

#include <QString>

class QAbstractSlider;
class QEvent;
class QVariant;

namespace kub::ted::gui {

class EditorPartsMixin;

// Signed steps from one value text to another: 0 when from is no number; a to that is no number
// counts as 0.
int integerValueDistance(const QString &from, const QString &to);
// The value text moved by steps and kept within minimum and maximum; a text that is no number
// comes back unchanged.
QString steppedIntegerValue(const QString &value, int steps, int minimum, int maximum);
// Shows a variant on a slider part: an int or unsigned as the slider's value, a text through the
// part's own text operation, anything else not at all. The call reports exactly once: when the
// slider's value stayed, its valueChanged is emitted for it.
void setSliderPartVariant(QAbstractSlider *slider, EditorPartsMixin *part, const QVariant &value);
// The wheel, or a key that steps a slider or a list (an arrow, Page Up or Down, Home, End).
bool isStepInput(const QEvent *event);

} // namespace kub::ted::gui
