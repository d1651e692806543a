/*
 * Adapts the general keyboard widget to the stretch-tune pages: it fills in the inherited key
 * measures, forwards clicks to the key unit and lends its measures to the graph.
 */
#include <ted/gui/editors/envelope/StretchTuneKeyWidget.h>

#include <ted/gui/editors/envelope/StretchTuneKeyUnitWidget.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {
// 52 white keys of 16 by 60 pixels. The size does not follow the constructor's arguments.
constexpr QSize stripSize(832, 60);
} // namespace

StretchTuneKeyWidget::StretchTuneKeyWidget(StretchTuneKeyUnitWidget *unit, int whiteKeyWidth, int whiteKeyHeight,
                                           int blackKeyWidth, int blackKeyHeight, int keyboardType)
    : KeyboadWidget(unit), unit(unit)
{
    resize(stripSize);
    setMinimumSize(stripSize);
    // The parameters hide the inherited members of the same names, so without this-> each line
    // would assign a parameter to itself.
    this->whiteKeyWidth = whiteKeyWidth;
    this->whiteKeyHeight = whiteKeyHeight;
    this->blackKeyWidth = blackKeyWidth;
    this->blackKeyHeight = blackKeyHeight;
    this->keyboardType = keyboardType;
}

int StretchTuneKeyWidget::category() const
{
    return PS::StretchTune;
}

void StretchTuneKeyWidget::keyClicked(int key)
{
    // The page learns of the key first; then the strip marks it and asks for a repaint.
    unit->selectKey(key);
    setSelectedKey(key);
    update();
}

// All four pointers are written without a check, so none may be null.
void StretchTuneKeyWidget::keySizes(int *whiteKeyWidth, int *whiteKeyHeight, int *blackKeyWidth,
                                    int *blackKeyHeight) const
{
    *whiteKeyWidth = this->whiteKeyWidth;
    *whiteKeyHeight = this->whiteKeyHeight;
    *blackKeyWidth = this->blackKeyWidth;
    *blackKeyHeight = this->blackKeyHeight;
}

} // namespace kub::ted::gui

#include "moc_StretchTuneKeyWidget.cpp"
