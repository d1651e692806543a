/*
 * Puts a button in place of a stage-setting part's tone combo box, while the hidden combo box
 * stays the control that holds the tone. A click opens the tone selection, the choice becomes a
 * combo box index, and the index change in turn renews the button's text. The container's sent and
 * changed signals are filtered by part and passed on as signals of the unit. The wiring is made in
 * setupEditor, and only for a unit whose parent is the Stage Setting page.
 */
#include <ped/gui/publish/PatchPartUnitWidgetForPublish.h>

#include "ui_PatchPartUnitWidget.h"

#include <ped/gui/publish/PatchEditorWidgetForPublish.h>
#include <ted/gui/editors/zone/ZoneTones.h>

#include <ped/gui/selector/EditDataSelector.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

#include <QFontMetrics>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

constexpr int kPublishToneButtonLetters = 12;
constexpr int kPublishToneButtonPadding = 10;

} // namespace

PatchPartUnitWidgetForPublish::PatchPartUnitWidgetForPublish(int part, QWidget *parent)
    : PatchPartUnitWidget(part, parent)
{
}

void PatchPartUnitWidgetForPublish::setupEditor()
{
    // A fixed-pitch face, wide enough for a twelve-letter tone name.
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui()->toneSelect->setFont(font);
    // With a letter 8 pixels wide this gives 8 * 12 + 10 = 106 pixels.
    ui()->toneSelect->setFixedWidth(QFontMetrics(font).horizontalAdvance(QLatin1Char('M')) * kPublishToneButtonLetters
                                    + kPublishToneButtonPadding);

    PatchPartUnitWidget::setupEditor();

    // The parent is looked at during setup, so the unit must already sit directly in the page by
    // then. With another parent the combo box stays in use and nothing below is connected.
    if (!qobject_cast<PatchEditorWidgetForPublish *>(parentWidget()))
        return;
    ui()->tone->hide();
    ui()->toneSelect->show();
    connect(ui()->toneSelect, &QToolButton::clicked, this, &PatchPartUnitWidgetForPublish::onToneSelectClick);
    connect(ui()->tone, &QComboBox::currentIndexChanged, this,
            &PatchPartUnitWidgetForPublish::onToneComboBoxIndexChanged);
    data::PsDataContainer *container = psDataContainer();
    connect(container, &data::PsDataContainer::sent, this, &PatchPartUnitWidgetForPublish::onSentPsData);
    connect(container,
            qOverload<PS::Category, uint, skpr::sysex::BlockNumber, uint>(&data::PsDataContainer::changed), this,
            &PatchPartUnitWidgetForPublish::onChangedPsData);
}

int PatchPartUnitWidgetForPublish::currentToneNumber()
{
    // The number comes from the text of the chosen item, converted back through the parameter's
    // key, and not from the item's index.
    return int(psDataContainer()->valueFromStringByKey(ui()->tone->currentText(), psDataKey(ui()->tone)));
}

void PatchPartUnitWidgetForPublish::setPart1ToneAreaWithoutSend(int index)
{
    if (partIndex() != 0)
        return;
    // The scope holds until the end of the method and so covers the write that the index change
    // sets off.
    data::PsDataContainer::SendLevelScope unsent(psDataContainer());
    ui()->tone->setCurrentIndex(index);
}

void PatchPartUnitWidgetForPublish::onToneSelectClick()
{
    const std::optional<ped::gui::EditDataSelector::Selection> chosen =
        selectToneForZone(currentToneNumber(), partIndex());
    // An empty selection means that no tone was chosen. A chosen one is dropped as well while bulk
    // dumps are disabled.
    if (!chosen || !isBulkDumpEnabled())
        return;
    onSelectTone(chosen->memType == PS::Preset, PS::Category(chosen->category), chosen->number, chosen->name);
}

void PatchPartUnitWidgetForPublish::onSelectTone(bool preset, kub::skpr::sysex::PS::Category category, int number,
                                                 QString)
{
    if (number < 0)
        return;
    // The combo box writes and sends the part's tone number and renames the button.
    ui()->tone->setCurrentIndex(toneNumberOfSelection(preset, category, number, partIndex()));
}

void PatchPartUnitWidgetForPublish::onToneComboBoxIndexChanged(int)
{
    // The index argument is not needed: the combo box already shows the new item when it emits
    // this signal. The button gets two lines, the number above the name.
    const QPair<QString, QString> labelAndName = ped::gui::toneNumberAndName(currentToneNumber());
    ui()->toneSelect->setText(labelAndName.first + QLatin1Char('\n') + labelAndName.second);
}

void PatchPartUnitWidgetForPublish::onSentPsData(kub::skpr::sysex::PS::Category category, uint psId,
                                                 kub::skpr::sysex::BlockNumber block, uint)
{
    // The first block number is the part. It is read only after the check that there is one, and
    // only the unit of part 0 reports.
    if (category == PS::Patch && psId == PATCH_PART_TONE_NUM && !block.isEmpty() && block.first() == 0
        && partIndex() == 0)
        emit part1ToneSent();
}

void PatchPartUnitWidgetForPublish::onChangedPsData(kub::skpr::sysex::PS::Category category, uint psId,
                                                    kub::skpr::sysex::BlockNumber block, uint index)
{
    // The unit of part 2 passes on a change in block 2 and ignores one in block 0 or one without a
    // block. The value is read back from the container as text.
    if (category != PS::Patch || block.isEmpty() || block.first() != partIndex())
        return;
    emit part1234Changed(uint(partIndex()), psId, psDataContainer()->valueString(psId, block, index));
}

} // namespace kub::ted::gui

#include "moc_PatchPartUnitWidgetForPublish.cpp"
