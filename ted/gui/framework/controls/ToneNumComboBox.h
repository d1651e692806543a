#pragma once

// The tone number of a stage-setting part or zone. Relative steps stay inside the tone group of
// the tone and walk the group's preset tones and then its user tones as one sequence.

#include <ted/gui/framework/controls/PsLookupComboBox.h>

namespace kub::ted::gui {

class ToneNumComboBox : public PsLookupComboBox {
    Q_OBJECT

public:
    explicit ToneNumComboBox(QWidget *parent = nullptr);

    // 0 when either text names no item or the two tones lie in different groups.
    int valueDistance(const QString &from, const QString &to) const override;
    // The text unchanged when it names no item or no tone group holds it.
    QString steppedValue(const QString &value, int steps) const override;
};

} // namespace kub::ted::gui
