#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchEtcSequencesUnitWidget;
}

namespace kub::ted::gui {

// The stage setting's sequence functions on one panel: tempo, step sequencer, arpeggio, phrase
// and looper. Only the tempo is bound; the other controls are laid out and edit nothing.
class PatchEtcSequencesUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchEtcSequencesUnitWidget(QWidget *parent = nullptr);
    ~PatchEtcSequencesUnitWidget() override;

    Ui::PatchEtcSequencesUnitWidget *form() const { return ui; }

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    int category() const override;

private slots:
    // The selectors are not wired to parameters yet: the slots are the places they will be.
    void on_stepSeqNumberButton_clicked();
    void on_arpeggioTypeButton_clicked();
    void on_phraseNumberButton_clicked();
    void on_stepSeqNumber_currentIndexChanged(int index);
    void on_arpeggioType_currentIndexChanged(int index);
    void on_phraseNumber_currentIndexChanged(int index);

private:
    Ui::PatchEtcSequencesUnitWidget *ui;
};

} // namespace kub::ted::gui
