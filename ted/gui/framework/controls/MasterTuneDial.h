#pragma once

#include <ted/gui/framework/controls/EditorPartsDial2.h>

namespace kub::ted::gui {

// The master tuning as a frequency in hertz with one decimal ("440.0"); the box takes one too.
class MasterTuneDial : public EditorPartsDial2
{
    Q_OBJECT

public:
    explicit MasterTuneDial(QWidget *parent = nullptr);

    // The stored value of 0 Hz: the tuning's display offset less 4400 tenths of a hertz.
    int baseValue() const { return baseValue_; }

    // Shows the frequency of the dial's value, whatever the text.
    void setLineEditText(const QString &text) override;
    QString valueText(int value) const override;

protected slots:
    // A frequency, taken to the nearest tenth of a hertz; a text that is no number only hides the box.
    void onLineEditEditingFinished() override;

private:
    int baseValue_;
};

} // namespace kub::ted::gui
