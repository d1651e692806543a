#pragma once

// One drum instrument (one MIDI key) of the drum page in the parameter edit mode: the instrument
// to play, note-off mode and assign group, effect sends, pitch, filter and amp with their
// envelopes in fold-out panels beside read-only graphs. The envelope, cutoff, resonance and volume
// dials show half the stored value; coarse and fine tune share the key-and-cent pitch; the pitch
// attack time is a signed time on a curve over the stored rate. The page retargets the unit to
// another key; its sync group keeps the number it was built with.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QStringList>

class QAbstractButton;

namespace Ui {
class DrumEditorUnitWidgetForPublish;
}

namespace kub::ted::gui {

class DrumEditorWidgetForPublish;
class EditorPartsDial2;
class PartsSyncButton;

class DrumEditorUnitWidgetForPublish : public EditorWidgetBase
{
    Q_OBJECT

public:
    DrumEditorUnitWidgetForPublish(int instNumber, DrumEditorWidgetForPublish *owner);
    ~DrumEditorUnitWidgetForPublish() override;

    uint envelopePointPart(uint point, uint envelopeKind, bool level) override;
    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    // Registers the process-wide instrument names as the instrument parameter's items, reading
    // them on first use.
    virtual void loadDrumInstList();

    int instrumentNumber() const { return instNumber; }
    // Points every part at key n (keeping a part's second block number) and shows its values.
    void setInstNumber(int n);

    // Open or close one envelope panel of this unit; the page keeps its units in step.
    void togglePitchEnvelope();
    void toggleFilterEnvelope();
    void toggleAmpEnvelope();

    Ui::DrumEditorUnitWidgetForPublish *form() const { return ui; }
    PartsSyncButton *syncControl() const { return syncButton; }
    // The drum instrument names, line by line of the model's list; empty when it cannot be read.
    static QStringList drumInstrumentNames();

private slots:
    void on_pitchEnvelopeButton_clicked();
    void on_filterEnvelopeButton_clicked();
    void on_ampEnvelopeButton_clicked();

private:
    struct Panel {
        QWidget *panel;
        QAbstractButton *button;
        int openHeight;
        QWidget *envelopeBox;
        QWidget *sectionBox;
    };

    void registerHalfScaleDial(EditorPartsDial2 *dial, uint psId, const BlockNumber &block);
    void toggleEnvelope(const Panel &panel);
    bool isTunePart(const QWidget *partWidget) const;
    bool isHalfScaleDial(QWidget *partWidget) const;
    // The stored value under a part's key.
    int storedValue(QWidget *partWidget) const;
    // Tells an instrument of the first firmware which key the instrument choice is for; false,
    // with the message shown, when it is not that instrument or does not take the key.
    bool writeDrumKeyToMemory(QWidget *partWidget);

    DrumEditorWidgetForPublish *ownerEditor;
    Ui::DrumEditorUnitWidgetForPublish *ui;
    int instNumber;
    QStringList keyNames;
    QList<QWidget *> halfScaleDials;
    PartsSyncButton *syncButton = nullptr;
};

} // namespace kub::ted::gui
