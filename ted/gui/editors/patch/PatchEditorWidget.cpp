#include <ted/gui/editors/patch/PatchEditorWidget.h>

#include "ui_PatchEditorWidget.h"

#include <ted/gui/editors/zone/DataSelectorButtons.h>
#include <ted/gui/editors/patch/PatchCommonUnitWidget.h>
#include <ted/gui/editors/patch/PatchItemLists.h>
#include <ted/gui/editors/zone/PatchMasterEffectWidget.h>
#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>
#include <ted/gui/editors/zone/PatchZoneWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/NoteNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>

#include <functional>
#include <utility>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

constexpr int kToneNumbers = 2000;
constexpr int kArpeggioNumbers = 200;
constexpr int kMidiChannels = 16;

} // namespace

PatchEditorWidget::PatchEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::PatchEditorWidget)
{
    ui->setupUi(this);
}

PatchEditorWidget::~PatchEditorWidget()
{
    delete ui;
}

int PatchEditorWidget::category() const
{
    return PS::Patch;
}

void PatchEditorWidget::adoptIntoTab(EditorWidgetBase *child, QWidget *placeholder)
{
    // Its place in the adoption order among the units already adopted.
    qsizetype position = 0;
    for (const EditorWidgetBase *unit : units) {
        if (unit == child)
            break;
        if (unit && childEditors().contains(unit))
            ++position;
    }
    addChildEditor(child, position);
    auto *layout = new QHBoxLayout;
    layout->addWidget(child);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    placeholder->setLayout(layout);
    // The child's form measured its combo boxes in its scroll area before they had items, and a
    // combo box keeps the minimum it worked out first: with their items in, they work it out again.
    for (QComboBox *box : child->findChildren<QComboBox *>()) {
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(box, &styleChange);
    }
}

void PatchEditorWidget::setupEditor()
{
    ui->tabWidget->setMinimumSize(10, 10);

    // The adoption order is the order every walk of the page's children takes: System, Master,
    // Zone, Common. The tabs not on screen may be built later, where the host allows it, each
    // taking its place in that order.
    const std::pair<std::function<EditorWidgetBase *()>, QWidget *> tabs[] = {
        {[this] { return new PatchSystemEffectWidget(this); }, ui->system},
        {[this] { return new PatchMasterEffectWidget(this); }, ui->master},
        {[this] { return new PatchZoneWidget(this); }, ui->zone},
        {[this] { return new PatchCommonUnitWidget(this); }, ui->common},
    };
    for (std::size_t i = 0; i < std::size(tabs); ++i) {
        const auto adopt = [this, i, make = tabs[i].first, placeholder = tabs[i].second]() -> QWidget * {
            units[i] = make();
            adoptIntoTab(units[i], placeholder);
            return units[i];
        };
        if (tabs[i].second == ui->zone)
            adopt();
        else
            setupLater(tabs[i].second, adopt);
    }

    ui->tabWidget->setCurrentIndex(0);

    // The name follows the container like every bound control but is shown by the host, if at all.
    nameLineEdit_ = new DataNameLineEdit(this);
    registerParts(nameLineEdit_, PATCH_ETC_NAME, {}, 0);
    nameLineEdit_->hide();

    for (int i = 0; i < ui->tabWidget->count(); ++i)
        ui->tabWidget->setDetachedWindowTitle(ui->tabWidget->tabContainer(i),
                                              tr("Stage Setting") + ui->tabWidget->tabText(i) + tr("Tab"));
}

void PatchEditorWidget::reloadLists()
{
    registerSharedLists();
    // A unit left for later registers its lists now, as it would have: the values they name are
    // read and written before it is built.
    if (!units[0])
        PatchSystemEffectWidget::registerItemLists();
    if (!units[1])
        PatchMasterEffectWidget::registerItemLists();
    if (!units[3])
        PatchCommonUnitWidget::registerItemLists();
}

void PatchEditorWidget::registerSharedLists()
{
    auto &table = data::PsItemStringTable::instance();
    table.addItems(PS::Patch, PATCH_PART_TONE_NUM, decimalItems(kToneNumbers));
    table.addItems(PS::Patch, PATCH_ETC_ZONE_KEYRANGE_LOW, data::noteNames());
    table.addItems(PS::Patch, PATCH_ETC_ZONE_KEYRANGE_HI, data::noteNames());
    table.addItems(PS::Patch, PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER, decimalItems(kArpeggioNumbers));
    table.addItems(PS::Patch, PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER, decimalItems(kPhraseNumbers));
    QStringList channels;
    for (int channel = 1; channel <= kMidiChannels; ++channel)
        channels << QString::number(channel);
    table.addItems(PS::Patch, PATCH_ETC_MIDI_OUTCH, channels);
    table.addItems(PS::Patch, PATCH_ETC_MIDI_INCH, QStringList{tr("Off")} + channels);
}

void PatchEditorWidget::setDetachedWindowVisibles(bool visible)
{
    ui->tabWidget->setDetachedWindowVisibles(visible);
    EditorWidgetBase::setDetachedWindowVisibles(visible);
}

void PatchEditorWidget::resetWidgetTabPosition()
{
    ui->tabWidget->setCurrentIndex(0);
}

} // namespace kub::ted::gui

#include "moc_PatchEditorWidget.cpp"
