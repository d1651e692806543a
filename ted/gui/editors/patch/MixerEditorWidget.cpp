#include <ted/gui/editors/patch/MixerEditorWidget.h>

#include "ui_MixerEditorWidget.h"

#include <ted/gui/editors/patch/MixerMasterUnitWidget.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/patch/MixerPartsSynchronizer.h>

#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsTemplate.h>

#include <QHBoxLayout>
#include <QMargins>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

constexpr int kMixerParts = 16;
constexpr int kLastRelayedPart = 3;

// A row of units at their minimum size, at the top of a vertical layout; the row widget gets
// the given parent.
QVBoxLayout *unitRow(const QList<QWidget *> &units, QWidget *rowParent, QWidget **row)
{
    auto *rowLayout = new QHBoxLayout;
    for (QWidget *unit : units)
        rowLayout->addWidget(unit);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    *row = new QWidget(rowParent);
    (*row)->setLayout(rowLayout);
    (*row)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    (*row)->resize((*row)->minimumSizeHint());
    (*row)->setMinimumSize((*row)->minimumSizeHint());
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(*row);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Expanding));
    return column;
}

} // namespace

MixerEditorWidget::MixerEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::MixerEditorWidget)
{
    ui->setupUi(this);
}

MixerEditorWidget::~MixerEditorWidget()
{
    delete ui;
}

int MixerEditorWidget::category() const
{
    return skpr::sysex::PS::Patch;
}

void MixerEditorWidget::setupEditor()
{
    setPartsSynchronizer(new MixerPartsSynchronizer(psDataContainer(), this));

    QList<QWidget *> row;
    for (int part = 0; part < kMixerParts; ++part) {
        auto *unit = new MixerPartUnitWidget(part, this);
        addChildEditor(unit);
        row << unit;
        units_ << unit;
        if (part == 0) {
            connect(this, &MixerEditorWidget::part1ToneAreaChangedFromExternal, unit,
                    &MixerPartUnitWidget::setPart1ToneAreaWithoutSend);
            connect(this, &MixerEditorWidget::part1DspLineChangedFromExternal, unit,
                    &MixerPartUnitWidget::setPart1DspLineWithoutSend);
        }
        if (part <= kLastRelayedPart) {
            connect(unit, &MixerPartUnitWidget::part1234Changed, this, &MixerEditorWidget::part1234ChangedFromInternal);
            connect(this, &MixerEditorWidget::part1234ChangedFromExternal, unit,
                    &MixerPartUnitWidget::setPart1234DataWithoutSend);
        }
    }
    QWidget *partRow = nullptr;
    ui->partWidget->setLayout(unitRow(row, ui->partWidget, &partRow));

    // The form has no place for the master controls (the System Setting page shows master volume
    // and pan); they stay bound but off screen, their row owned by the page.
    masterUnit_ = new MixerMasterUnitWidget(this);
    addChildEditor(masterUnit_);
    QWidget *masterRow = nullptr;
    auto *masterHolder = new QWidget(this);
    masterHolder->setLayout(unitRow({masterUnit_}, masterHolder, &masterRow));
    masterHolder->hide();

    ui->scrollArea->installFilterToChildren();
}

QSize MixerEditorWidget::sizeHint() const
{
    // A window that shows the page alone opens at its hint: with the scroll area's, a few parts and
    // a scroll bar even on a screen with room for all sixteen. The height keeps room for the
    // horizontal scroll bar a screen too narrow for the row brings, so the parts stay whole in height.
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * ui->scrollArea->frameWidth();
    const QSize parts = ui->partWidget->sizeHint() +
                        QSize(margins.left() + margins.right() + frame,
                              margins.top() + margins.bottom() + frame +
                                  ui->scrollArea->horizontalScrollBar()->sizeHint().height());
    return parts.expandedTo(EditorWidgetBase::sizeHint());
}

bool MixerEditorWidget::isPartResonanceReturnEnabled(int part) const
{
    return units_.value(part) && units_[part]->isResonanceReturnLevelEnabled();
}

void MixerEditorWidget::setAllPartSyncButtonState(bool on)
{
    for (MixerPartUnitWidget *unit : std::as_const(units_))
        unit->setSyncButtonState(on);
}

QSet<QString> MixerEditorWidget::psDataKeys() const
{
    // Built once, by whichever thread asks first (a function-local static).
    static const QSet<QString> keys = [this] {
        static const QRegularExpression partKey(QStringLiteral("^[\\d\\:]*\\|PATCH_PART_[A-Z0-9_]+\\|\\d+"));
        QSet<QString> kept;
        for (const QString &key : data::PsGetTemplateKeys(category()))
            if (!partKey.match(key).hasMatch())
                kept.insert(key);
        return kept;
    }();
    return keys;
}

} // namespace kub::ted::gui

#include "moc_MixerEditorWidget.cpp"
