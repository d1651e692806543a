#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QList>

namespace Ui {
class SpecEditorWidget;
}

namespace kub::ted::gui {

class EditorPartsIlluminatedSwitchButton;

// The keyboard settings (the Spec set): MIDI, sound generator, temperament, phrase recording,
// general settings and the Stage Setting Filter. Two flag words are shown as rows of switches,
// one a bit; the pedal filter selectors also drive two hidden bits of the filter word. Turning
// Local Control off silences every channel and has the instrument apply each Work tone's
// portamento again; a Transpose change is followed by the temperament type.
class SpecEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SpecEditorWidget(QWidget *parent = nullptr);
    ~SpecEditorWidget() override;

    // The master volume and pan holder embeds its dials into the form's rows.
    Ui::SpecEditorWidget *form() const { return ui; }
    EditorPartsIlluminatedSwitchButton *pedalFilterFlag(int pedal) const;

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    void reloadWidget(EditorPartsMixin *part) override;
    // Init By Wave, which the layer-tone pages write and read through Spec sets of their own,
    // is held here as the instrument holds it: shown, not sent again, no edit of this set.
    void applyPsDataChanged(data::PsDataContainer *changed, const QString &key) override;
    int category() const override;

private:
    // A switch standing for one bit of a flag word; in a list its position is its bit.
    struct FlagBit {
        EditorPartsMixin *part;
        int bit;
    };

    void registerPatchFilterBit(EditorPartsMixin *part, int bit);
    void registerMidiRxFlagBit(EditorPartsMixin *part, int bit);
    // The word the switches show, over the stored bits no switch shows; written through writer.
    void writeFlagWord(const QList<FlagBit> &bits, EditorPartsMixin *writer);
    void silenceAndRefreshPortamento();

    Ui::SpecEditorWidget *ui;
    EditorPartsIlluminatedSwitchButton *pedal1FilterFlag;
    EditorPartsIlluminatedSwitchButton *pedal2FilterFlag;
    QList<FlagBit> patchFilterParts;
    QList<FlagBit> midiRxFlagParts;
};

} // namespace kub::ted::gui
