#pragma once

// The LM piano page: tuning, two LFOs and the two channels, each with the eight split slots of
// its selected key, in a scroll area.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class LMPianoEditorWidget;
}

namespace kub::ted::gui {

class LMPianoLayerWidget;

class LMPianoEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit LMPianoEditorWidget(QWidget *parent = nullptr);
    ~LMPianoEditorWidget() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

    Ui::LMPianoEditorWidget *form() const { return ui; }
    QList<LMPianoLayerWidget *> channels() const { return channelWidgets; }

private:
    Ui::LMPianoEditorWidget *ui;
    QList<LMPianoLayerWidget *> channelWidgets;
};

} // namespace kub::ted::gui
