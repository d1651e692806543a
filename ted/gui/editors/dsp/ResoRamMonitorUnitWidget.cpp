/*
 * Moves a run of resonator values between the instrument and a table of hexadecimal texts. Read
 * selects a key, requests its value and fills a row until the run ends, a key is out of range or a
 * request fails. Write first has hasRows check the whole run, then sends each row to the key in
 * its header. The instrument holds one selected key, so the key must be sent before each request
 * or value.
 */
#include <ted/gui/editors/dsp/ResoRamMonitorUnitWidget.h>

#include "ui_ResoRamMonitorUnitWidget.h"

#include <ted/gui/editors/dsp/RamMonitorAccess.h>

#include <sk/source/ps/PsParameterNames.h>

#include <QTableWidgetItem>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::System::Id;

namespace {

constexpr quint64 kSizeMaximum = 100000;
constexpr int kDigits = 5;

} // namespace

ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(std::make_unique<Ui::ResoRamMonitorUnitWidget>())
{
    ui->setupUi(this);
}

ResoRamMonitorUnitWidget::~ResoRamMonitorUnitWidget() = default;

void ResoRamMonitorUnitWidget::setupEditor()
{
    ui->groupBox->setTitle(unitLabel());
    ui->sizeEdit->setDisplayBase(SimpleFader::Hexadecimal);
    ui->sizeEdit->setMaximum(kSizeMaximum);
    ui->sizeEdit->setValue(1);
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui->tableWidget->setFont(font);
    // A single value needs no run length: the entry is hidden and keeps the 1 set above.
    if (valueCount() == 1) {
        ui->sizeEdit->hide();
        ui->sizeLabel->hide();
    }
}

int ResoRamMonitorUnitWidget::category() const
{
    return PS::System;
}

void ResoRamMonitorUnitWidget::sendKey(unsigned key)
{
    ramMonitor::send(psDataContainer(), SYSTEM_RESO_KEY, key);
}

int ResoRamMonitorUnitWidget::readValue(int row, unsigned key, bool *ok)
{
    // The request names only the data parameter; which key it concerns is decided by this earlier
    // send.
    sendKey(key + unsigned(row));
    return int(ramMonitor::request(uint(dataPsId()), ok));
}

void ResoRamMonitorUnitWidget::on_readButton_clicked()
{
    const int size = int(ui->sizeEdit->value());
    const unsigned key = firstKey;
    QTableWidget *table = ui->tableWidget;
    // Drops the old items and headers too, so no stale key or value can be written back after a
    // shorter or failed Read.
    table->clear();
    table->setRowCount(size);
    table->setColumnCount(1);
    for (int row = 0; row < size; ++row) {
        // Widened to 64 bits so that a large first key plus the row cannot wrap round to a small,
        // valid-looking key.
        const quint64 k = quint64(key) + unsigned(row);
        if (k >= quint64(valueCount())) {
            ramMonitor::showCaution(tr("Do not read out-range data"));
            // Trims the table to the rows already filled. With 92 values and first key 90, row 2
            // would be key 92, so 92 - 90 = 2 rows remain; a first key of 92 leaves none.
            table->setRowCount(key >= unsigned(valueCount()) ? 0 : valueCount() - int(key));
            break;
        }
        bool ok = false;
        const int value = readValue(row, key, &ok);
        if (!ok) {
            ramMonitor::showCaution(tr("Data Get Error"));
            // The rows from here on keep no items, so hasRows refuses a Write that covers them.
            break;
        }
        table->setItem(row, 0, new QTableWidgetItem(ramMonitor::hexText(uint(value), kDigits)));
        table->setVerticalHeaderItem(row, new QTableWidgetItem(ramMonitor::hexText(k, kDigits)));
    }
    sendKey(key);
}

bool ResoRamMonitorUnitWidget::hasRows(int count) const
{
    const QTableWidget *table = ui->tableWidget;
    if (count > table->rowCount())
        return false;
    for (int row = 0; row < count; ++row) {
        if (!table->item(row, 0) || !table->verticalHeaderItem(row))
            return false;
        // A value wider than the parameter would reach the instrument cut.
        if (!ramMonitor::fits(uint(dataPsId()), ramMonitor::hexValue(table->item(row, 0)->text())))
            return false;
    }
    return true;
}

// Uses both items of the row without testing them, so hasRows must have accepted the row first.
void ResoRamMonitorUnitWidget::writeValue(int row)
{
    // The row goes to the key it was read from, whatever the window's first key is now.
    const QTableWidget *table = ui->tableWidget;
    const uint key = uint(ramMonitor::hexValue(table->verticalHeaderItem(row)->text()));
    const uint value = uint(ramMonitor::hexValue(table->item(row, 0)->text()));
    sendKey(key);
    ramMonitor::send(psDataContainer(), uint(dataPsId()), value);
}

void ResoRamMonitorUnitWidget::on_writeButton_clicked()
{
    const int size = int(ui->sizeEdit->value());
    // The whole run is checked before anything is sent, so a refused row never leaves the run half
    // written.
    if (!hasRows(size))
        ramMonitor::showCaution(tr("Do not write Empty or Deficient Data"));
    else
        for (int row = 0; row < size; ++row)
            writeValue(row);
    sendKey(firstKey);
}

} // namespace kub::ted::gui

#include "moc_ResoRamMonitorUnitWidget.cpp"
