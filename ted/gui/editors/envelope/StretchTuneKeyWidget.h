#pragma once

// The stretch-tune pages' strip of 88 piano keys: a click selects the key on the page and
// highlights it here. A key chosen with the page's key selector moves the graph's marker only.

#include <ted/gui/editors/zone/KeyboadWidget.h>

namespace kub::ted::gui {

class StretchTuneKeyUnitWidget;

class StretchTuneKeyWidget : public KeyboadWidget
{
    Q_OBJECT

public:
    StretchTuneKeyWidget(StretchTuneKeyUnitWidget *unit, int whiteKeyWidth, int whiteKeyHeight, int blackKeyWidth,
                         int blackKeyHeight, int keyboardType);

    int category() const override;
    void keyClicked(int key) override;

    void keySizes(int *whiteKeyWidth, int *whiteKeyHeight, int *blackKeyWidth, int *blackKeyHeight) const;

private:
    StretchTuneKeyUnitWidget *unit;
};

} // namespace kub::ted::gui
