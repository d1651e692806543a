#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <optional>

#include <QSet>

class QAbstractButton;

namespace Ui {
class PatchZoneUnitWidget;
}

namespace kub::ted::gui {

class PartsSyncButton;
class PatchZoneWidget;

// One zone of the stage setting in a tall column: its tone (chosen in the data selector), enable
// switch, key and velocity ranges, mixer values, the switches that let the instrument's
// controllers act on it, its arpeggio or phrase and its MIDI output. On top of the framework's
// road it keeps the ranges in order, shows fine tune in cents and program change from 1, resets
// the instrument's controllers when a controller switch goes off, enables the return level only
// while the zone's tone has resonance, and mirrors what other pages change of the zone's tone
// and part values. The zone page constructs the four units with itself as parent.
class PatchZoneUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PatchZoneUnitWidget(int zone, QWidget *parent);
    ~PatchZoneUnitWidget() override;

    Ui::PatchZoneUnitWidget *form() const { return ui; }
    int zone() const { return zone_; }
    PartsSyncButton *syncButton() const { return syncButton_; }

    void setupEditor() override;
    // The base reload, then the zone's saved-tone flag (and, unless the model keeps it, the
    // cleared arpeggio flag) stored without sending.
    void reloadAllParts() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    // A tone change's undo entry also holds the three effect sends and the return level.
    QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
    // The zone's Work tone's sends and name, and the zone's part values from other pages.
    void applyPsDataChanged(data::PsDataContainer *changed, const QString &key) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    bool isResonanceReturnLevelEnabled() const;
    // Low box first, then the high box.
    void setKeyRange(int low, int high);
    // -1 for a box without a current item.
    void keyRange(int *low, int *high) const;
    bool isZoneEnabled() const;
    // Replaces the tone button's second line.
    void setToneNameSecondLine(const QString &name);
    // Whether the instrument's Work tone of the zone has string or damper resonance; a read
    // without answer shows "Communication Error" and answers false.
    bool readResonanceAvailability();
    // The zone's tone read again by its tab: whether it has string or damper resonance, and the
    // zone's return level as the instrument holds it (none when the read got no answer: the value
    // stays).
    void showToneResonance(bool resonates, std::optional<uint> returnLevel);

signals:
    // Declared for hosts; the unit emits neither, it relays part values in applyPsDataChanged.
    void allSyncStateChangeRequired(bool);
    void part1234Changed(uint part, uint psId, QString value);

public slots:
    void setSyncButtonState(bool b);

private slots:
    void on_mixerKeyRangeLow_currentIndexChanged(int index);
    void on_mixerKeyRangeHi_currentIndexChanged(int index);
    void on_zoneEnable_clicked();
    void on_arpNumButton_clicked();
    void on_phraseNumButton_clicked();
    void on_arpNumCombo_currentIndexChanged(int index);
    void on_phraseNumCombo_currentIndexChanged(int index);
    void arpggioTargetSelect(QString index);
    void onToneSelectClick();
    void onSelectTone(bool preset, kub::skpr::sysex::PS::Category category, int number, QString name);
    void onToneComboBoxIndexChanged(QString text);
    void copyCurrentPart();
    void pasteCurrentPart();
    void onChangedPsData(kub::skpr::sysex::PS::Category category, uint, kub::skpr::sysex::BlockNumber block, uint);

private:
    // The controller switches' groups: the first block number of their assignments.
    void markControllerBlocks();
    // Resets on the zone's channel the controllers the switch's assignments name.
    void resetAssignedControllers(QWidget *switchWidget);
    int toneNumber(const QString &text);
    // Sets a range control that a move put out of order back; true when it did.
    bool keepsRangeOrder(QWidget *moved);
    PatchZoneWidget *zonePage() const;
    // Whether the zone can take the tone of the copied part (none copied: true); a "Caution" box
    // says why not.
    bool takesCopiedTone();

    Ui::PatchZoneUnitWidget *ui;
    QWidget *zonePage_;
    int zone_;
    PartsSyncButton *syncButton_ = nullptr;
    QSet<QWidget *> knobSwitches_;
    QSet<QWidget *> sliderSwitches_;
    QSet<QWidget *> pedalSwitches_;
};

} // namespace kub::ted::gui
