#pragma once

// The Drum page: the kit-wide LFOs and one drum instrument (one MIDI key) at a time. The "Edit
// Target" selector picks the key; the page then points its instrument controls and the pitch
// envelope window at that key's blocks. The key-and-cent pitch of the key is shown on a key fader
// and a cent fader.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class DrumEditorWidget;
}

namespace kub::ted::gui {

class DrumPitchEnvelopeEditorWidget;

class DrumEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DrumEditorWidget(QWidget *parent = nullptr);
    ~DrumEditorWidget() override;

    void setupEditor() override;
    void setPsDataContainerAndReload(data::PsDataContainer *container) override;
    void hidePopupWindows() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    virtual void reloadSplitNumberItems();

    Ui::DrumEditorWidget *form() const { return ui; }
    DrumPitchEnvelopeEditorWidget *pitchEnvelopeWindow() const { return pitchEnvelope; }

private slots:
    void changeInstBlock(int bn);
    void copyCurrentInstBlock();
    void pasteCurrentInstBlock();
    void on_pitchEnvButton_clicked();

private:
    // The controls that follow the selected key, in the order they are retargeted.
    QList<EditorPartsMixin *> keyParts() const;
    bool isPitchPart(const QWidget *widget) const;

    Ui::DrumEditorWidget *ui;
    DrumPitchEnvelopeEditorWidget *pitchEnvelope;
};

} // namespace kub::ted::gui
