#pragma once

// The tone page's second page, shown inside it on the same Tone container: level and touch
// sensitivities, effect sends, portamento, octave shift and stretch tuning, the filter and KFF
// offsets with their key-off depths and touch tables, the two LFOs with their wave selectors and
// the button that opens the DSP window. The envelope knobs and graph places of its form stay
// unbound: the tone page's envelope windows edit those offsets.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class ToneEditorWidgetSub;
}

namespace kub::ted::gui {

class ToneDspEditorWidget;

class ToneEditorWidgetSub : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ToneEditorWidgetSub(QWidget *parent = nullptr);
    ~ToneEditorWidgetSub() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

private slots:
    void on_dspEditButton_clicked();

private:
    Ui::ToneEditorWidgetSub *ui;
    ToneDspEditorWidget *dspEditor;
};

} // namespace kub::ted::gui
