#pragma once

// The tone page of a zone in the parameter edit mode: effect sends, pan, portamento, the pitch,
// filter and amp envelopes with their graphs, the tone's DSP and the two LFOs, on the zone's Work
// tone. The envelope dials show their offsets on -64..63 and the cutoff and resonance on 0..127
// (converted both ways here); the zone's effect sends follow the stage setting's. A drum or
// layer-tone page takes a second page of this class as its companion and shows some of its
// widgets, which stay bound to this page's container.

#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/page/SpreadUndoRecorder.h>

namespace Ui {
class ToneEditorWidgetForPublish;
}

namespace kub::ted::gui {

class DataNameLineEdit;
class EditorPartsDial2;

class ToneEditorWidgetForPublish : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ToneEditorWidgetForPublish(QWidget *parent = nullptr);
    ~ToneEditorWidgetForPublish() override;

    // Points past the envelope's last answer (uint)-1; another kind 0.
    uint envelopePointPart(uint point, uint envelopeKind, bool level) override;
    void setupEditor() override;
    void reloadAllParts() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    // An envelope dial's change is one undo entry of every block it wrote; a whole drag is one.
    bool setPsDataValueFromParts(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    // The stage setting's effect sends of this zone's part, stored in the tone and shown.
    void applyPsDataChanged(data::PsDataContainer *changed, const QString &key) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    // What a tone zone tab and the companion's drum or layer-tone page take.
    DataNameLineEdit *nameLineEdit() const { return nameLineEdit_; }
    QWidget *toneBaseWidget() const;
    QWidget *dspWidget() const;
    QWidget *portamentoWidget() const;
    // The layout the layer-tone page wants of the widgets it takes.
    void arrangeForLayerTone();
    // A companion's tabs keep their detach state apart from the zone's own tone page.
    void setDummyTabId();

public slots:
    // This page has no timbre number boxes; the tone page of the editor windows has.
    virtual void reloadKeyOnTimbreNumberWidget(QString typeText);
    virtual void reloadKeyOffTimbreNumberWidget(QString typeText);
    void setDetachedWindowVisibles(bool visible) override;
    void resetWidgetTabPosition() override;

private slots:
    // The end of an envelope dial's drag: what it wrote is recorded, also when the dial's own
    // block came back to where it started and the dial reported nothing more.
    void recordEnvelopeDrag();

private:
    void registerEnvelopeDial(EditorPartsDial2 *dial, uint psId, quint16 block);
    static void halveDial(EditorPartsDial2 *dial);
    EditorPartsMixin *envelopePart(QWidget *partWidget) const;
    bool isHalvedDial(const QWidget *partWidget) const;
    // The text an envelope dial's value stores.
    static QString storedEnvelopeText(EditorPartsMixin *part, const QString &shown);
    // The keys an envelope dial's change writes.
    QStringList envelopeKeys(EditorPartsMixin *part) const;
    int storedToneValue(uint psId, quint16 block);

    Ui::ToneEditorWidgetForPublish *ui;
    QList<EditorPartsMixin *> envelopeParts;
    DataNameLineEdit *nameLineEdit_ = nullptr;
    SpreadUndoRecorder envelopeUndo_;
};

} // namespace kub::ted::gui
