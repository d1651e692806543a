#pragma once

// A small editor unit for one LFO wave parameter: a lookup box whose items carry a picture of
// their wave. Pages drop it into an empty container of their form and adopt it as a child
// editor. In the Tone category the value 15 stands for the wave of the tone's key-on timbre;
// the selector shows that wave, read from the instrument, and leaves 15 stored.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class LFOWaveSelectWidget;
}

namespace kub::ted::gui {

class LookupComboBox;

class LFOWaveSelectWidget : public EditorWidgetBase {
    Q_OBJECT

public:
    LFOWaveSelectWidget(int category, int psId, EditorWidgetBase *parent);
    ~LFOWaveSelectWidget() override;

    // A selector for the page's own wave parameter psId, adopted by the page and placed alone in
    // the empty container of its form.
    static LFOWaveSelectWidget *addToPage(EditorWidgetBase *page, int psId, QWidget *container);

    void setupEditor() override;
    void reloadLists() override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    LookupComboBox *waveList() const;

    // Pictures for the first items, in the order of the wave names.
    static const QStringList &wavePicturePaths();
    static constexpr int kPictureSize = 27;

private:
    // The value a Tone wave parameter holds when the timbre's own wave applies.
    static constexpr uint kTimbreWave = 15;

    // The timbre's own wave, vibrato or LFO, of the tone's key-on timbre; item 0 when it cannot
    // be told.
    uint resolveTimbreWave(bool vibrato);
    void applyWavePictures();

    int category_;
    int psId_;
    std::unique_ptr<Ui::LFOWaveSelectWidget> ui_;
};

} // namespace kub::ted::gui
