/*
 * Edits the damper table as a curve drawn through two end values and a few nodes.
 * setPsDataContainerAndReload fills the fields and the graph from a set; edits to the end fields
 * move the outer nodes, and writeCurveToPsData turns curve points back into table values, four
 * graph pixels to one value. The two end heights and the output number live outside the class, so
 * all instances share them. For the two MIDI areas the page also sends a test volume and exports
 * the table to a file.
 */
#include <ted/gui/editors/table/TableEditorWidget.h>
#include "ui_TableEditorWidget.h"

#include <platform/win32/FileNames.h>
#include <platform/win32/WholeFile.h>
#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::System::Id;
constexpr uint kTableDamper = skpr::sysex::PsParam::Table::TABLE_DAMPER;
constexpr int kDamperMaximum = 127;
constexpr int kLeftArea = 2;
constexpr int kRightArea = 3;
// The volume fader stores 0..255 and shows -128..127.
constexpr quint64 kVolumeMaximum = 255;
// Stored 128 shows as 0, which is also what a set without a stored volume gets.
constexpr qint64 kVolumeOffset = 128;

// Heights in graph pixels, not table values. They hold whatever end field was handled last, in
// whichever instance.
int firstValueYOfClass = 0;
int lastValueYOfClass = 0;

QString &outputNumberOfClass()
{
    static QString text = QStringLiteral("---");
    return text;
}

void sendSystemValue(int psId, int value, const BlockNumber &blocks)
{
    data::keyboardCommunicatorTed()->sendParameterValue(PS::System, psId, value, 0, 0, blocks, PS::Work);
}

} // namespace

TableEditorWidget::TableEditorWidget(QWidget *parent) : CurveTableEditorWidget(parent), ui(new Ui::TableEditorWidget)
{
    ui->setupUi(this);
    setControls({ui->tableGraphWidget, ui->nodeWidget1, ui->nodeIndexWidget1, ui->nodePointMaxWidget,
                 ui->nodePointEditWidget, ui->outputCSourceNumberWidget, ui->firstValueEdit, ui->lastValueEdit,
                 ui->nodePointXValueEdit, ui->nodePointYValueEdit},
                kDamperMaximum);
    // Done before the fader is connected, so a value reported while the range is set does not
    // reach setMidiArrangeVol.
    prepareVolumeFader();
    kub::checkedConnect(ui->firstValueEdit, SIGNAL(textChanged(QString)), this, SLOT(setTableFirstValue(QString)));
    kub::checkedConnect(ui->lastValueEdit, SIGNAL(textChanged(QString)), this, SLOT(setTableLastValue(QString)));
    kub::checkedConnect(ui->midiarrangeVolFader, SIGNAL(valueChanged(QString)), this, SLOT(setMidiArrangeVol(QString)));
}

TableEditorWidget::~TableEditorWidget()
{
    delete ui;
}

int TableEditorWidget::category() const
{
    return PS::Table;
}

uint TableEditorWidget::tablePsId() const
{
    return kTableDamper;
}

TableGraph *TableEditorWidget::graph() const
{
    return ui->tableGraphWidget;
}

int TableEditorWidget::firstValueY()
{
    return firstValueYOfClass;
}

int TableEditorWidget::lastValueY()
{
    return lastValueYOfClass;
}

QString TableEditorWidget::outputCSourceNum()
{
    return outputNumberOfClass();
}

void TableEditorWidget::setOutputCSourceNum(const QString &text)
{
    outputNumberOfClass() = text;
}

void TableEditorWidget::prepareVolumeFader()
{
    ui->midiarrangeVolFader->setDisplayOffset(kVolumeOffset);
    ui->midiarrangeVolFader->setRange(0, kVolumeMaximum);
}

bool TableEditorWidget::isMidiTable() const
{
    // No container counts as area -1, so a true answer also means that there is a container.
    const int area = psDataContainer() ? psDataContainer()->number : -1;
    return area == kLeftArea || area == kRightArea;
}

void TableEditorWidget::setupEditor()
{
    CurveTableEditorWidget::setupEditor();
    // The form's own texts were set before the slots were connected, so the end heights are
    // computed here by direct calls.
    setTableFirstValue(ui->firstValueEdit->text());
    setTableLastValue(ui->lastValueEdit->text());
    refreshNodeEdit();
    prepareVolumeFader();
}

void TableEditorWidget::setTableFirstValue(const QString &text)
{
    // On a graph 512 high, a first value of 10 gives y 472.
    firstValueYOfClass = graphHeight() - 4 * number(text);
    setValueToGraph(0, firstValueYOfClass, 0);
}

void TableEditorWidget::setTableLastValue(const QString &text)
{
    // One value step higher than the first value's scale: on a graph 512 high, 127 gives 0, the
    // top edge, and 0 gives 508. The node index is the chosen node count plus 1, so a choice of 3
    // makes this node 4.
    lastValueYOfClass = graphHeight() - 4 * (number(text) + 1);
    setValueToGraph(512, lastValueYOfClass, number(ui->nodePointMaxWidget->currentText()) + 1);
}

void TableEditorWidget::setValueToGraph(int x, int y, int num)
{
    ui->tableGraphWidget->setNode(std::max(x, 0), std::min(y, 512), num);
}

void TableEditorWidget::writeCurveToPsData(const QList<QPoint> &points, const QList<QPoint> &nodes)
{
    data::PsDataContainer *set = psDataContainer();
    const int height = graphHeight();
    const qsizetype count = points.size();
    // Undoes setTableFirstValue: y 472 at height 512 gives 10 again. This runs even when there are
    // no points.
    set->setValue(uint((height - firstValueYOfClass) / 4), kTableDamper, {}, 0, true);
    for (qsizetype i = 0; i < count; ++i) {
        // Uses the last value's scale: y 240 at height 512 gives 67, while y 512 gives -1 and is
        // clamped to 0.
        int value = std::clamp((height - points[i].y()) / 4 - 1, 0, kDamperMaximum);
        // The ends take the typed numbers instead of values read off the curve. The last point is
        // tested first, so a single point gets the last value.
        if (i == count - 1)
            value = number(ui->lastValueEdit->text());
        else if (i == 0)
            value = number(ui->firstValueEdit->text());
        set->setValue(uint(value), kTableDamper, {}, uint(i), true);
    }
    if (count > 0)
        set->setValue(uint((height - lastValueYOfClass) / 4 - 1), kTableDamper, {}, uint(count - 1), true);
    writeDrawingData(nodes);
}

void TableEditorWidget::setPsDataContainerAndReload(data::PsDataContainer *container)
{
    CurveTableEditorWidget::setPsDataContainerAndReload(container);
    const int area = container->number;
    ui->midiarrangeLabel->setText(area == kLeftArea    ? tr("MIDI L velo/vol")
                                  : area == kRightArea ? tr("MIDI R velo/vol")
                                                       : QString());
    const bool midi = isMidiTable();
    for (QWidget *control : {static_cast<QWidget *>(ui->miditestenableCheckBox),
                             static_cast<QWidget *>(ui->midiarrangeVolFader), static_cast<QWidget *>(ui->outarrangeButton)})
        control->setEnabled(midi);

    ui->tableGraphWidget->clearGraph();
    // The node count is chosen before the end fields are filled, because setTableLastValue derives
    // its node index from it.
    int count = 0;
    if (container->contains(kTableDamper, {0}, NodeCount))
        count = loadNodeCountChoice();
    else
        ui->nodePointMaxWidget->setCurrentIndex(1);
    ui->firstValueEdit->setText(storedFieldText(FirstText, QStringLiteral("0")));
    ui->lastValueEdit->setText(storedFieldText(LastText, QStringLiteral("127")));
    const bool hasVolume = container->contains(kTableDamper, {0}, kArrangeVolumeElement);
    ui->midiarrangeVolFader->setValue(
        hasVolume ? quint64(number(container->valueString(kTableDamper, {0}, kArrangeVolumeElement))) : 128);
    loadNodes(count);
    refreshNodeEdit();
    ui->tableGraphWidget->reloadCurveFromNodes();
}

// Only the user tables of the two MIDI sides have a test volume on the instrument.
void TableEditorWidget::setMidiArrangeVol(const QString &text)
{
    data::PsDataContainer *set = psDataContainer();
    if (!set)
        return;
    if (isMidiTable())
        sendSystemValue(set->number == kLeftArea ? SYSTEM_MIDI_TEST_VOL_L_OFFSET : SYSTEM_MIDI_TEST_VOL_R_OFFSET,
                        number(text), {0});
    // Reached for every area: outside the two MIDI sides the volume is stored in the set but not
    // sent.
    set->setValueString(text, kTableDamper, {0}, kArrangeVolumeElement, false);
}

void TableEditorWidget::on_miditestenableCheckBox_toggled(bool checked)
{
    sendSystemValue(SYSTEM_MIDI_TEST_CTRL_FLAG, checked ? 1 : 0, {});
}

QString TableEditorWidget::arrangeFilePath() const
{
    // Needs a container; the export calls this after isMidiTable() has confirmed one. The file is
    // named after the set, so sets with the same name share one file.
    const QString name = ToSafeFileName(psDataContainer()->name) + QStringLiteral(".dat");
    return QDir(skpr::etc::Settings::instance()->mainDataDirectory).filePath(name);
}

void TableEditorWidget::on_outarrangeButton_clicked()
{
    data::PsDataContainer *set = psDataContainer();
    if (!isMidiTable())
        return;
    const QString side = set->number == kLeftArea ? QStringLiteral("L") : QStringLiteral("R");
    QStringList values;
    for (uint i = 0; i < uint(tableSize); ++i) {
        if (!set->contains(kTableDamper, {}, 1) || !set->contains(kTableDamper, {}, 2))
            break;
        values << set->valueString(kTableDamper, {}, i);
    }
    // For the left side with values 0, 1, 2 and volume 128, the first line is var L_table = [0 , 1
    // , 2]; and the second var L_vol = 128;
    const QString text = QStringLiteral("var %1_table = [%2];\nvar %1_vol = %3;\n")
                             .arg(side, values.join(QStringLiteral(" , ")),
                                  set->valueString(kTableDamper, {0}, kArrangeVolumeElement));

    const QString path = arrangeFilePath();
    // The write needs its folder to exist. The result of mkpath is not looked at, since a missing
    // folder makes the write fail and brings up the message.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString failure;
    if (!writeWholeFile(path, text.toUtf8(), &failure))
        skpr::gui::MessageDialog::showCaution(
            tr("The MIDI arrange data could not be written to %1: %2").arg(QDir::toNativeSeparators(path), failure));
}

} // namespace kub::ted::gui

#include "moc_TableEditorWidget.cpp"
