/*
 * Lays twelve drum units side by side and retargets them instead of building one per key.
 * setupEditor creates the synchronizer, then queues one set-up step per unit and a last one that
 * numbers the group buttons and shows group 0. From then on a button click runs changeInstNumber,
 * which gives the units their keys and records the change for undo. Envelope toggles come in from
 * one unit and go out to the whole row, and setCompanionToneEditor places widgets of the tone page
 * into this form.
 */
#include <ped/gui/publish/DrumEditorWidgetForPublish.h>
#include "ui_DrumEditorWidgetForPublish.h"

#include <ped/gui/publish/DrumEditorUnitWidgetForPublish.h>
#include <ped/gui/publish/DrumPartsSynchronizer.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/undo/DrumAssignKeyUndoBufferItem.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>

namespace kub::ted::gui {

namespace {

constexpr int kDrumLastKey = 127;
constexpr int kDrumKeysPerGroup = 12;

const QString &drumSelectedGroupStyle()
{
    static const QString sheet = QStringLiteral(
        "QPushButton {     border: 1px solid gray;     border-radius: 1px;     background-color: #C8D5FF;     "
        "color: black;     font: bold;}QPushButton::hover {     border: 1px solid gray;     border-radius: 1px;     "
        "background-color: #D8E5FF;     color: black;     font: bold;}");
    return sheet;
}

const QString &drumOtherGroupStyle()
{
    static const QString sheet = QStringLiteral(
        "QPushButton {     border: 1px solid gray;     border-radius: 1px;     background-color: #A9A9A9;     "
        "color: black;}QPushButton::hover {     border: 1px solid gray;     border-radius: 1px;     "
        "background-color: #B9B9B9;     color: black;     font: bold;}");
    return sheet;
}

} // namespace

DrumEditorWidgetForPublish::DrumEditorWidgetForPublish(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::DrumEditorWidgetForPublish)
{
    ui->setupUi(this);
    // The button id arrives as the key group, which holds once the last set-up step has numbered
    // the buttons.
    kub::checkedConnect(ui->buttonGroup, SIGNAL(idClicked(int)), this, SLOT(changeInstNumber(int)));
}

DrumEditorWidgetForPublish::~DrumEditorWidgetForPublish()
{
    delete ui;
}

int DrumEditorWidgetForPublish::category() const
{
    return skpr::sysex::PS::Drum;
}

void DrumEditorWidgetForPublish::setupEditor()
{
    // Comes before the units are built: a unit that finds no synchronizer in its setupEditor goes
    // without a sync button.
    setPartsSynchronizer(new DrumPartsSynchronizer(psDataContainer(), this));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    ui->mainWidget->setLayout(row);
    ui->mainWidget->setContentsMargins(0, 0, 0, 0);
    // A unit a step where the host spreads the set-up: the twelve together hold the event loop too
    // long. The row shows only once they are all built, in their order.
    for (int i = 0; i < kUnitCount; ++i) {
        setupLater(ui->mainWidget, [this, row, i]() -> QWidget * {
            auto *unit = new DrumEditorUnitWidgetForPublish(i, this);
            addChildEditor(unit);
            row->addWidget(unit);
            units_ << unit;
            return unit;
        });
    }
    // Queued after the units because changeInstNumber walks units_. Ids follow the order of
    // buttons(), 0 for the first, and serve as group numbers.
    setupLater(ui->mainWidget, [this]() -> QWidget * {
        const QList<QAbstractButton *> buttons = ui->buttonGroup->buttons();
        for (int id = 0; id < buttons.size(); ++id)
            ui->buttonGroup->setId(buttons[id], id);
        changeInstNumber(0);
        ui->scrollArea->installFilterToChildren();
        return nullptr;
    });

    const int area = psDataContainer() ? psDataContainer()->number : 0;
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        // The first tab's text is replaced by a space, so area 0 gives it the title "Drum Z1 Tab".
        const QString middle = i == 0 ? QStringLiteral(" ") : ui->tabWidget->tabText(i);
        ui->tabWidget->setDetachedWindowTitle(ui->tabWidget->tabContainer(i),
                                              QStringLiteral("Drum Z%1%2Tab").arg(area + 1).arg(middle));
    }
}

// A unit keeps its place in the octave: unit 3 shows key 27 in group 2. Group 10 starts at 120, so
// units 0 to 7 get keys 120 to 127 and the last four are hidden.
void DrumEditorWidgetForPublish::changeInstNumber(int g)
{
    // Kept for the undo item, as group is overwritten next.
    const int previous = group;
    group = g;
    const QList<QAbstractButton *> buttons = ui->buttonGroup->buttons();
    for (int p = 0; p < buttons.size(); ++p)
        buttons[p]->setStyleSheet(p == g ? drumSelectedGroupStyle() : drumOtherGroupStyle());
    // A unit that stays shown is not hidden meanwhile: hiding and showing twelve units lays out
    // the whole page again, which took longer than the retargeting itself.
    for (int u = 0; u < units_.size(); ++u) {
        DrumEditorUnitWidgetForPublish *unit = units_[u];
        const int key = kDrumKeysPerGroup * g + u;
        unit->setVisible(key <= kDrumLastKey);
        // A hidden unit keeps its former key until another group brings it back.
        if (key <= kDrumLastKey)
            unit->setInstNumber(key);
    }
    appendUndoBufferItem(DrumAssignKeyUndoBufferItem(ui->buttonGroup, previous, g));
}

void DrumEditorWidgetForPublish::togglePitchEnvelopes()
{
    toggleEnvelopes(&DrumEditorUnitWidgetForPublish::togglePitchEnvelope);
}

void DrumEditorWidgetForPublish::toggleFilterEnvelopes()
{
    toggleEnvelopes(&DrumEditorUnitWidgetForPublish::toggleFilterEnvelope);
}

void DrumEditorWidgetForPublish::toggleAmpEnvelopes()
{
    toggleEnvelopes(&DrumEditorUnitWidgetForPublish::toggleAmpEnvelope);
}

// Each unit flips from its own panel's state; they stay in step because all start folded and are
// toggled together here.
void DrumEditorWidgetForPublish::toggleEnvelopes(void (DrumEditorUnitWidgetForPublish::*toggle)())
{
    for (DrumEditorUnitWidgetForPublish *unit : std::as_const(units_))
        (unit->*toggle)();
    // Done after the loop, when the units have their new heights.
    adjustMinimumHeight(ui->mainWidget);
}

void DrumEditorWidgetForPublish::setCompanionToneEditor(ToneEditorWidgetForPublish *companion)
{
    placeCompanionWidget(ui->toneBase, companion->toneBaseWidget());
    placeCompanionWidget(ui->dspEditorWidgetForPublish, companion->dspWidget());
    // Sized after the DSP widget is in place, so that the hint can take it into account.
    ui->dspEditorWidgetForPublish->resize(ui->dspEditorWidgetForPublish->minimumSizeHint());
    companion->setDummyTabId();
}

void DrumEditorWidgetForPublish::setDetachedWindowVisibles(bool visible)
{
    ui->tabWidget->setDetachedWindowVisibles(visible);
    EditorWidgetBase::setDetachedWindowVisibles(visible);
}

void DrumEditorWidgetForPublish::resetWidgetTabPosition()
{
    ui->tabWidget->setCurrentIndex(0);
}

} // namespace kub::ted::gui

#include "moc_DrumEditorWidgetForPublish.cpp"
