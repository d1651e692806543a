#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchEtcEffectUnitWidget;
}

namespace kub::ted::gui {

// The stage setting's effects on one panel: reverb, chorus, the DSP choice and the master EQ.
// Only the reverb type is bound. The DSP button shows the DSP a hidden box holds and asks the
// host to choose one; the host moves the box and the DSP line switch without sending.
class PatchEtcEffectUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchEtcEffectUnitWidget(QWidget *parent = nullptr);
    ~PatchEtcEffectUnitWidget() override;

    Ui::PatchEtcEffectUnitWidget *form() const { return ui; }

    void setupEditor() override;
    int category() const override;

signals:
    void dspSelectRequired();

public slots:
    void onSentPsData(kub::skpr::sysex::PS::Category category, uint, kub::skpr::sysex::BlockNumber block, uint);
    void setDspNumberWithoutSend(int number);
    void setDspLineWithoutSend(bool on);

private slots:
    void onDspSelectClicked();
    void updateDspSelectorButtonText();

private:
    Ui::PatchEtcEffectUnitWidget *ui;
};

} // namespace kub::ted::gui
