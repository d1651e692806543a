#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <optional>

namespace Ui {
class MixerPartUnitWidget;
}

namespace kub::ted::gui {

class PartsSyncButton;

// One part of the stage setting as a mixer column: enable, tone (chosen in the data selector),
// pitch, effect sends, resonance, pan and volume. Fine tune shows cents; the bend range also
// stores the zone's bend range on the four zone parts. The unit mirrors what other pages change
// of its part (part values, the zone's tone, the zone tone's sends and name) and enables the
// return level only while the part's tone has resonance. The mixer page constructs the sixteen
// units with itself as parent.
class MixerPartUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    MixerPartUnitWidget(int part, QWidget *parent);
    ~MixerPartUnitWidget() override;

    Ui::MixerPartUnitWidget *form() const { return ui; }
    int part() const { return part_; }
    // Parts 1-4 play the zones: they alone have zone keys (the zone's bend ranges among them).
    bool isZonePart() const;
    PartsSyncButton *syncButton() const { return syncButton_; }

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    // A tone change's undo entry also holds the three effect sends and the return level.
    QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
    void applyPsDataChanged(data::PsDataContainer *changed, const QString &key) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    bool isResonanceReturnLevelEnabled() const;
    // Replaces the tone button's second line.
    void setToneNameSecondLine(const QString &name);
    // Whether the instrument's Work tone of the part has string or damper resonance; always
    // false from part 5 up. A read without answer shows "Communication Error" and answers false.
    bool readResonanceAvailability();
    // The zone's tone read again by its tab: whether it has string or damper resonance, and the
    // zone's return level as the instrument holds it (none when the read got no answer: the value
    // stays).
    void showToneResonance(bool resonates, std::optional<uint> returnLevel);
    // A tone from the selector: memory type 0 preset, else user; a negative number does nothing.
    void applySelectedTone(int memType, int category, int number);

signals:
    // Declared for the page's relay; the unit never emits it.
    void part1234Changed(uint part, uint psId, QString value);

public slots:
    void setSyncButtonState(bool on);
    // Part 1 only: the tone number stored and shown, not sent.
    void setPart1ToneAreaWithoutSend(int index);
    void setPart1DspLineWithoutSend(bool on);
    // This part's mixer value of another page, stored and shown, not sent.
    void setPart1234DataWithoutSend(uint part, uint psId, QString value);

private slots:
    void onToneSelectClicked();
    void setToneNameTextFromToneComboBoxText(QString text);
    void onChangedPsData(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block,
                         uint index);

private:
    int toneNumber(const QString &text);
    // Whether a tone change needs the instrument's consent first.
    bool toneChangeNeedsBulkCheck() const;
    // Reads a Patch value of this part; a read without answer shows "Communication Error".
    bool readPartValue(uint psId, int *value);

    Ui::MixerPartUnitWidget *ui;
    QWidget *mixerPage_;
    int part_;
    PartsSyncButton *syncButton_ = nullptr;
};

} // namespace kub::ted::gui
