/*
 * Binds the reverb type to the stage setting and keeps the caption of a DSP button in step with a
 * hidden combo box. A click on the button only emits a signal; the choice comes back through
 * setDspNumberWithoutSend, which moves the box, and the box's index change then rebuilds the
 * caption. That chain exists only once setupEditor has made the connections.
 */
#include <ted/gui/editors/patch/PatchEtcEffectUnitWidget.h>

#include "ui_PatchEtcEffectUnitWidget.h"

#include <ped/gui/selector/EditDataSelector.h>
#include <sk/source/base/CheckedConnect.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

constexpr int kDspCategory = 16;

} // namespace

PatchEtcEffectUnitWidget::PatchEtcEffectUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEtcEffectUnitWidget)
{
    ui->setupUi(this);
    ui->dspSetup->hide();
}

PatchEtcEffectUnitWidget::~PatchEtcEffectUnitWidget()
{
    delete ui;
}

int PatchEtcEffectUnitWidget::category() const
{
    return PS::Patch;
}

void PatchEtcEffectUnitWidget::setupEditor()
{
    registerParts(ui->revType, PATCH_SYS_REV_TYPE, {}, 0);
    // Signal and slot are matched as text at run time, so the types are spelled out with their
    // full namespaces, just as the slot is declared in the header.
    kub::checkedConnect(psDataContainer(),
                        SIGNAL(sent(kub::skpr::sysex::PS::Category,uint, kub::skpr::sysex::BlockNumber,uint)), this,
                        SLOT(onSentPsData(kub::skpr::sysex::PS::Category,uint, kub::skpr::sysex::BlockNumber,uint)));
    kub::checkedConnect(ui->dspSelect, SIGNAL(clicked()), this, SLOT(onDspSelectClicked()));
    kub::checkedConnect(ui->dspSetup, SIGNAL(currentIndexChanged(int)), this, SLOT(updateDspSelectorButtonText()));
}

void PatchEtcEffectUnitWidget::onSentPsData(PS::Category, uint, skpr::sysex::BlockNumber, uint)
{
}

void PatchEtcEffectUnitWidget::onDspSelectClicked()
{
    emit dspSelectRequired();
}

void PatchEtcEffectUnitWidget::setDspNumberWithoutSend(int number)
{
    // The scope object lives until the function returns, so the index change below happens inside
    // it.
    data::PsDataContainer::SendLevelScope unsent(psDataContainer());
    ui->dspSetup->setCurrentIndex(number);
}

void PatchEtcEffectUnitWidget::setDspLineWithoutSend(bool on)
{
    data::PsDataContainer::SendLevelScope unsent(psDataContainer());
    ui->lineSelect->setState(on);
}

// Item 0 is the tone's own DSP, item k user DSP k - 1. Without a current item the button keeps
// its text: there is no DSP to name.
void PatchEtcEffectUnitWidget::updateDspSelectorButtonText()
{
    const int index = ui->dspSetup->currentIndex();
    if (index < 0)
        return;
    if (index == 0) {
        ui->dspSelect->setText(tr("ton"));
        return;
    }
    if (!skpr::data::currentKeyboardInfo)
        return; // no model yet to label the number by
    // Item 0 is taken, so the user DSPs sit one place higher in the box than their own numbers:
    // item 5 looks up user DSP 4.
    const QPair<QString, QString> numberAndName =
        ped::gui::EditDataSelector::dataNumberAndName(kDspCategory, PS::User, index - 1);
    ui->dspSelect->setText(numberAndName.first + QLatin1Char('\n') + numberAndName.second);
}

} // namespace kub::ted::gui

#include "moc_PatchEtcEffectUnitWidget.cpp"
