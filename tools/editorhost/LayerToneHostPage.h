#pragma once

#include <ted/gui/editors/envelope/LayerToneEditorWidget.h>

namespace kub::ted::gui {

// The layer-tone page on a sample layer tone: it first writes six differing oscillators into the
// instrument's Work area, reads the whole set back once the host has ended the container's busy
// state, opens the amplifier envelope panels and scrolls the oscillators to them.
class LayerToneHostPage : public LayerToneEditorWidget
{
    Q_OBJECT

public:
    explicit LayerToneHostPage(QWidget *parent = nullptr);

    void setupEditor() override;
    // Wide enough for the six units on the virtual screen of the screenshots.
    QSize sizeHint() const override { return {1250, 770}; }

private:
    void seedInstrument();
    void loadFromInstrument();
};

} // namespace kub::ted::gui
