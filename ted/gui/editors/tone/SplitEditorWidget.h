#pragma once

// The Split page: pitch, the two filters and the amplifier of one Split set. The wave splits and
// the four envelopes are edited in separate windows the page owns; each window's button stays
// disabled while its window is open. The fine pitch shows the stored cent itself, the resonance
// its upper 7 bits.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class SplitEditorWidget;
}

namespace kub::ted::gui {

class SplitKffEnvelopeEditorWidget;
class SplitPitchEnvelopeEditorWidget;
class SplitTvaEnvelopeEditorWidget;
class SplitTvfEnvelopeEditorWidget;
class WaveSplitEditorWidget;

class SplitEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SplitEditorWidget(QWidget *parent = nullptr);
    ~SplitEditorWidget() override;

    void setupEditor() override;
    void setPsDataContainerAndReload(data::PsDataContainer *container) override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    Ui::SplitEditorWidget *form() const { return ui; }
    // The windows in the order the page creates, adopts and hands them a container.
    QList<EditorWidgetBase *> windows() const;

private slots:
    void on_dcoPitchEnvButton_clicked();
    void on_kffEnvButton_clicked();
    void on_tvfEnvButton_clicked();
    void on_tvaEnvButton_clicked();
    void on_waveSplitButton_clicked();

private:
    Ui::SplitEditorWidget *ui;
    WaveSplitEditorWidget *waveSplit;
    SplitKffEnvelopeEditorWidget *kffEnvelope;
    SplitTvaEnvelopeEditorWidget *tvaEnvelope;
    SplitTvfEnvelopeEditorWidget *tvfEnvelope;
    SplitPitchEnvelopeEditorWidget *pitchEnvelope;
};

} // namespace kub::ted::gui
