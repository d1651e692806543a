/*
 * Runs the common part of a stretch-tune page around two shared values, the selected key and the
 * graph's span. A key choice enters setStretchTuneKeyNum, where the subclass repoints the fader
 * before the key unit is repainted. A fader change enters setPsDataValueFromParts, which compares
 * the elements before and after the write to build the undo entry. The subclass must call
 * addKeyUnit itself; until then there is no key unit.
 */
#include <ted/gui/editors/envelope/AbstractStretchTuneEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/envelope/KeyNameList.h>
#include <ted/gui/editors/envelope/StretchTuneKeyUnitWidget.h>
#include "ui_AbstractStretchTuneEditorWidget.h"

#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {
constexpr int fullSpan = 1024;
constexpr int halfSpan = 512;
constexpr int quarterSpan = 256;
} // namespace

AbstractStretchTuneEditorWidget::AbstractStretchTuneEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::AbstractStretchTuneEditorWidget)
{
    ui->setupUi(this);
    kub::checkedConnect(ui->keyNumber, SIGNAL(currentIndexChanged(int)), this, SLOT(setStretchTuneKeyNum(int)));
}

AbstractStretchTuneEditorWidget::~AbstractStretchTuneEditorWidget()
{
    delete ui;
}

void AbstractStretchTuneEditorWidget::setupEditor()
{
    // The first name selects key 0 through the selector's signal.
    ui->keyNumber->addItems(KeyNameList());
    // The order is fixed: on_rangeMode_currentIndexChanged picks the span by item index.
    ui->rangeMode->addItems({tr("full mode"), tr("50% mode"), tr("25% mode")});
    rangeSpan = fullSpan;
}

void AbstractStretchTuneEditorWidget::addKeyUnit()
{
    keyUnit_ = new StretchTuneKeyUnitWidget(this);
    addChildEditor(keyUnit_);
    installUnit(ui->keyUnitWidget, keyUnit_);
}

void AbstractStretchTuneEditorWidget::installUnit(QWidget *place, QWidget *unit)
{
    // The constructor installs the layout on place, which must therefore have none yet.
    auto *layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(unit);
}

QSize AbstractStretchTuneEditorWidget::sizeHint() const
{
    // Takes the larger of each dimension: contents of 600x300 with a minimum of 500x400 give
    // 600x400.
    return minimumSizeHint().expandedTo(minimumSize());
}

void AbstractStretchTuneEditorWidget::reloadAllParts()
{
    EditorWidgetBase::reloadAllParts();
    repaintKeyUnit();
}

void AbstractStretchTuneEditorWidget::repaintKeyUnit()
{
    ui->keyUnitWidget->update();
}

void AbstractStretchTuneEditorWidget::reloadTuning()
{
    reloadPartIfRegistered(ui->Tuning);
}

void AbstractStretchTuneEditorWidget::setStretchTuneKeyNum(int key)
{
    // A combo box reports -1 when nothing is selected; the previous key then stays.
    if (key < 0 || key >= KeyCount)
        return;
    stretchTuneKeyNum = key;
    {
        // The key may come from the strip, so the selector has to follow; unblocked, its signal
        // would enter this slot again.
        const QSignalBlocker quiet(ui->keyNumber);
        ui->keyNumber->setCurrentIndex(key);
    }
    changeTuningKey();
    repaintKeyUnit();
}

int AbstractStretchTuneEditorWidget::keyTune(const BlockNumber &block, int key)
{
    return psDataContainer()->valueString(KeyTunePsId, block, uint(key)).toInt();
}

bool AbstractStretchTuneEditorWidget::setPsDataValueFromParts(QWidget *partWidget, const QString &value)
{
    if (partWidget != ui->Tuning)
        return EditorWidgetBase::setPsDataValueFromParts(partWidget, value);
    data::PsDataContainer *container = psDataContainer();
    // The old texts must be taken before the write, after which the container holds only the new
    // ones.
    QList<PastedValue> entries;
    for (const QString &key : tuningWriteKeys())
        entries.append({key, container->valueStringByKey(key), QString()});
    setPsDataValue(partWidget, value);
    bool changed = false;
    for (PastedValue &entry : entries) {
        // Read back from the container, since one fader value can change several elements.
        entry.newText = container->valueStringByKey(entry.key);
        changed = changed || entry.newText != entry.oldText;
    }
    // If one element changed, the unchanged ones are recorded too; if none did, no undo step
    // appears.
    if (changed)
        appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, entries));
    // Recorded here: the framework's entry would hold the fader's one element only.
    return false;
}

void AbstractStretchTuneEditorWidget::on_enableEditMode_toggled()
{
    // Fire and forget: nothing is stored, and a failure is the command layer's to report.
    data::keyboardCommunicatorTed()->sendParameterValue(PS::System,
                                                         skpr::sysex::PsParam::System::SYSTEM_STRETCH_TUNING_MODE,
                                                         ui->enableEditMode->isChecked() ? 1 : 0, 0, 0, {}, PS::Work);
}

void AbstractStretchTuneEditorWidget::on_rangeMode_currentIndexChanged(int index)
{
    // A smaller span magnifies the curve: a difference of 64 takes 1/16 of the height at 1024 but
    // 1/4 at 256. Any other index, -1 included, means the full span.
    switch (index) {
    case 1:
        rangeSpan = halfSpan;
        break;
    case 2:
        rangeSpan = quarterSpan;
        break;
    default:
        rangeSpan = fullSpan;
        break;
    }
    repaintKeyUnit();
}

} // namespace kub::ted::gui

#include "moc_AbstractStretchTuneEditorWidget.cpp"
