#pragma once

// The Inst page: pitch, wave, the two filters and the amplifier of one Inst set; the four
// envelopes are edited in separate windows the page owns, whose buttons only show them. The
// key-and-cent pitch is shown on a key fader and a cent fader, the resonance in its upper 7 bits.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class InstEditorWidget;
}

namespace kub::ted::gui {

class InstKffEnvelopeEditorWidget;
class InstPitchEnvelopeEditorWidget;
class InstTvaEnvelopeEditorWidget;
class InstTvfEnvelopeEditorWidget;

class InstEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit InstEditorWidget(QWidget *parent = nullptr);
    ~InstEditorWidget() override;

    void setupEditor() override;
    void setPsDataContainerAndReload(data::PsDataContainer *container) override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    Ui::InstEditorWidget *form() const { return ui; }
    // The windows in the order the page adopts them and hands them a container.
    QList<EditorWidgetBase *> windows() const;

private slots:
    void on_kffEnvButton_clicked();
    void on_tvaEnvButton_clicked();
    void on_pitchEnvButton_clicked();
    void on_tvfEnvButton_clicked();

private:
    bool isPitchPart(const QWidget *widget) const;

    Ui::InstEditorWidget *ui;
    InstKffEnvelopeEditorWidget *kffEnvelope;
    InstTvaEnvelopeEditorWidget *tvaEnvelope;
    InstTvfEnvelopeEditorWidget *tvfEnvelope;
    InstPitchEnvelopeEditorWidget *pitchEnvelope;
};

} // namespace kub::ted::gui
