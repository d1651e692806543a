/*
 * Builds the Common tab from four directly bound controls and thirteen child editors for the
 * controllers. Each child is created, handed to addChildEditor and placed in a layout that fills a
 * placeholder of the form. The phrase value sits in a hidden combo box: the button opens the
 * selector for it, and the combo box's index signal writes the button's text.
 */
#include <ted/gui/editors/patch/PatchCommonUnitWidget.h>

#include "ui_PatchCommonUnitWidget.h"

#include <ted/gui/editors/zone/DataSelectorButtons.h>
#include <ted/gui/editors/patch/PatchItemLists.h>
#include <ted/gui/editors/zone/PatchCommonKnobSliEditWidget.h>
#include <ted/gui/editors/zone/PatchCommonPedalEditWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>

#include <QGridLayout>
#include <QHBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

constexpr int kKnobs = 4;
constexpr int kSliders = 6;
constexpr int kSliderColumns = 3;
constexpr int kPedals = 2;
constexpr int kAssignMargin = 3;

} // namespace

PatchCommonUnitWidget::PatchCommonUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchCommonUnitWidget)
{
    // setupUi also connects the two on_ slots by name. Renaming a slot, or the widget it is named
    // after, cuts that connection without a compile error.
    ui->setupUi(this);
    ui->phraseCombo->hide();
    // Number and name line up in a fixed-pitch face.
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui->phraseButton->setFont(font);
}

PatchCommonUnitWidget::~PatchCommonUnitWidget()
{
    delete ui;
}

int PatchCommonUnitWidget::category() const
{
    return PS::Patch;
}

void PatchCommonUnitWidget::reloadLists()
{
    registerItemLists();
}

void PatchCommonUnitWidget::registerItemLists()
{
    auto &table = data::PsItemStringTable::instance();
    // The texts are translated at the moment of the call, so another reloadLists registers them in
    // the language then in use.
    table.addItems(PS::Patch, PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD, {tr("Off"), tr("On"), tr("Hold")});
    table.addItems(PS::Patch, PATCH_ETC_PHRASE_SEQ_NUMBER, decimalItems(kPhraseNumbers));
}

void PatchCommonUnitWidget::setupEditor()
{
    registerParts(ui->tempo, PATCH_ETC_TEMPO, {}, 0);
    registerParts(ui->arpCombo, PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD, {}, 0);
    registerParts(ui->phraseCombo, PATCH_ETC_PHRASE_SEQ_NUMBER, {}, 0);
    registerParts(ui->hammerresponse, PATCH_ETC_HAMMER_RESPONSE, {}, 0);

    auto *knobs = new QHBoxLayout;
    for (int i = 0; i < kKnobs; ++i) {
        auto *knob = new PatchCommonKnobSliEditWidget(this, i, PatchCommonKnobSliEditWidget::Knob);
        addChildEditor(knob);
        knobs->addWidget(knob);
    }
    knobs->setContentsMargins(kAssignMargin, kAssignMargin, kAssignMargin, kAssignMargin);
    // Setting the layout makes the placeholder the Qt parent of the editors in it, although they
    // were constructed with this widget as parent. The three groups below work the same way.
    ui->knobEditWidget->setLayout(knobs);

    auto *sliders = new QGridLayout;
    for (int i = 0; i < kSliders; ++i) {
        auto *slider = new PatchCommonKnobSliEditWidget(this, i, PatchCommonKnobSliEditWidget::Slider);
        addChildEditor(slider);
        // Division gives the row and the remainder the column: slider 4 lands in row 1, column 1,
        // so six sliders fill two rows of three.
        sliders->addWidget(slider, i / kSliderColumns, i % kSliderColumns);
    }
    sliders->setContentsMargins(kAssignMargin, kAssignMargin, kAssignMargin, kAssignMargin);
    ui->sliderEditWidget->setLayout(sliders);

    auto *modulation = new QHBoxLayout;
    // The wheel uses the same editor class as knobs and sliders; there is just one, so its index
    // is 0.
    auto *wheel = new PatchCommonKnobSliEditWidget(this, 0, PatchCommonKnobSliEditWidget::Modulation);
    addChildEditor(wheel);
    modulation->addWidget(wheel);
    modulation->setContentsMargins(kAssignMargin, kAssignMargin, kAssignMargin, kAssignMargin);
    ui->modEditWidget->setLayout(modulation);

    auto *pedals = new QHBoxLayout;
    for (int i = 0; i < kPedals; ++i) {
        auto *pedal = new PatchCommonPedalEditWidget(this, i);
        addChildEditor(pedal);
        pedals->addWidget(pedal);
    }
    pedals->setContentsMargins(kAssignMargin, kAssignMargin, kAssignMargin, kAssignMargin);
    ui->pedalEditWidget->setLayout(pedals);

    // The assign editors scroll by dragging too.
    ui->scrollArea->installFilterToChildren();
    ui->phraseButton->setStyleSheet(partsStyleSheet(QStringLiteral("QToolButton")));
}

void PatchCommonUnitWidget::on_phraseButton_clicked()
{
    // The choice goes to the hidden combo box, not to the button, whose text follows through the
    // slot below.
    selectDataForComboBox(PS::PhraseDir, ui->phraseCombo);
}

// Every index change rewrites the button: the selector's choice, reloads, undo and redo alike.
void PatchCommonUnitWidget::on_phraseCombo_currentIndexChanged(int index)
{
    updateSelectorButtonText(index, PS::PhraseDir, ui->phraseButton);
}

} // namespace kub::ted::gui

#include "moc_PatchCommonUnitWidget.cpp"
