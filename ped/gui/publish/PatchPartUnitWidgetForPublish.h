#pragma once

#include <ted/gui/editors/patch/PatchPartUnitWidget.h>

#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

// A stage-setting part whose tone is chosen in the data selector from a button that shows the
// tone's number and name, and which reports changes of its part and the sending of zone 1's
// tone. Only inside the parameter edit mode's Stage Setting page; elsewhere it is its base.
class PatchPartUnitWidgetForPublish : public PatchPartUnitWidget
{
    Q_OBJECT

public:
    PatchPartUnitWidgetForPublish(int part, QWidget *parent);

    void setupEditor() override;

signals:
    void part1ToneSent();

public slots:
    // Only the unit of part 0 reacts; the tone is stored and shown, not sent.
    void setPart1ToneAreaWithoutSend(int index);

private slots:
    void onToneSelectClick();
    void onSelectTone(bool preset, kub::skpr::sysex::PS::Category category, int number, QString name);
    void onToneComboBoxIndexChanged(int index);
    void onSentPsData(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block,
                      uint index);
    void onChangedPsData(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block,
                         uint index);

private:
    int currentToneNumber();
};

} // namespace kub::ted::gui
