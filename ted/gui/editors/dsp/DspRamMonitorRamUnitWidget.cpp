/*
 * Moves words between the instrument and a table widget: a read sends each address and requests
 * its data, a write sends the address and then the data. The faders give the start and length of a
 * read, while each row header keeps the address as text. A write takes its addresses from those
 * headers, so moving the start fader after a read does not redirect it. Whether the word is split
 * into halves decides the columns, the requests and the packing. Saving and writing work on rows
 * that a read has filled.
 */
#include <ted/gui/editors/dsp/DspRamMonitorRamUnitWidget.h>

#include "ui_DspRamMonitorRamUnitWidget.h"

#include <ted/gui/editors/dsp/RamMonitorAccess.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QTableWidgetItem>
#include <QTextStream>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::System::Id;

namespace {

// The limit of the range faders lies far above the 2048 words of the largest RAM, so a range past
// the end can be entered and the read loop has to catch it.
constexpr quint64 kFaderMaximum = 100000;

// The VARAM fields of a word's two halves: bits 15-14 of the high half, bits 13-4, then bits 3-0
// of the high half above the 16 bits of the low half.
struct VaRamField {
    const char *header;
    int width; // pixels
    int bits;
};
// The order is the column order that reading and writeVaRamRow index as 0, 1 and 2. The bits add
// up to the whole word: 2 + 10 + 20 = 32.
constexpr VaRamField kVaRamFields[] = {{"mode", 30, 2}, {"rate", 30, 10}, {"target", 40, 20}};

} // namespace

DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(std::make_unique<Ui::DspRamMonitorRamUnitWidget>())
{
    ui->setupUi(this);
}

DspRamMonitorRamUnitWidget::~DspRamMonitorRamUnitWidget() = default;

// The title needs the subclass's name and sizes, which are pure virtual here and cannot be called
// from this class's constructor. PRAM A gives "PRAM A -- 20x256".
void DspRamMonitorRamUnitWidget::setupEditor()
{
    ui->groupBox->setTitle(QStringLiteral("%1 -- %2x%3").arg(ramName()).arg(wordBits()).arg(wordCount()));
    for (SimpleFader *fader : {ui->adrsEdit, ui->sizeEdit}) {
        fader->setDisplayBase(SimpleFader::Hexadecimal);
        fader->setMaximum(kFaderMaximum);
        fader->setValue(fader->value());
    }
    QFont font(QStringLiteral("MS Gothic"));
    // Where MS Gothic is not installed, the hint steers Qt to another fixed-pitch face, so the
    // digits still line up.
    font.setStyleHint(QFont::TypeWriter);
    ui->tableWidget->setFont(font);
}

int DspRamMonitorRamUnitWidget::category() const
{
    return PS::System;
}

void DspRamMonitorRamUnitWidget::setReadAddress(uint address)
{
    ui->adrsEdit->setValue(address);
}

void DspRamMonitorRamUnitWidget::setReadSize(uint count)
{
    ui->sizeEdit->setValue(count);
}

uint DspRamMonitorRamUnitWidget::readAddress() const
{
    return uint(ui->adrsEdit->value());
}

uint DspRamMonitorRamUnitWidget::readSize() const
{
    return uint(ui->sizeEdit->value());
}

QString DspRamMonitorRamUnitWidget::dumpFileName() const
{
    return QStringLiteral("DSP_%1.txt").arg(ramName());
}

bool DspRamMonitorRamUnitWidget::isSplitWord() const
{
    // The address parameter alone marks VARAM; the other RAMs carry a word in one data parameter.
    return addressPsId() == SYSTEM_DSP_VARAM_ADRS;
}

void DspRamMonitorRamUnitWidget::prepareTable(int count)
{
    QTableWidget *table = ui->tableWidget;
    // clear() drops the row headers along with the cells, so rows that a broken read does not
    // reach have no address and hasRow turns them down.
    table->clear();
    table->setRowCount(count);
    if (!isSplitWord()) {
        table->setColumnCount(1);
        return;
    }
    table->setColumnCount(std::size(kVaRamFields));
    table->horizontalHeader()->setVisible(true);
    for (int c = 0; c < int(std::size(kVaRamFields)); ++c) {
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kVaRamFields[c].header)));
        table->setColumnWidth(c, kVaRamFields[c].width);
    }
}

void DspRamMonitorRamUnitWidget::widenFieldColumns()
{
    // The fields' widths hold the digits of a small fixed-pitch face; a larger one gets room.
    QTableWidget *table = ui->tableWidget;
    // Columns only grow here: one 30 pixels wide stays at 30 if its contents need 24 and becomes
    // 42 if they need 42. prepareTable sets the narrow widths again for the next read.
    for (int c = 0; c < table->columnCount(); ++c) {
        const int width = table->columnWidth(c);
        table->resizeColumnToContents(c);
        table->setColumnWidth(c, qMax(width, table->columnWidth(c)));
    }
}

uint DspRamMonitorRamUnitWidget::readWord(int offset, uint start, bool *ok)
{
    // The address must go out first, because the request names the data parameter and not the word
    // wanted.
    ramMonitor::send(psDataContainer(), uint(addressPsId()), start + uint(offset));
    return ramMonitor::request(uint(dataPsId()), ok);
}

// One address serves both halves, requested high then low. A half that fails is left out, so the
// positions in the list mean something only when it holds two entries; the caller has to check the
// size first.
QList<uint> DspRamMonitorRamUnitWidget::readWordParts(int offset, uint start)
{
    ramMonitor::send(psDataContainer(), uint(addressPsId()), start + uint(offset));
    QList<uint> parts;
    for (int psId : {dataHighPsId(), dataLowPsId()}) {
        bool ok = false;
        const uint value = ramMonitor::request(uint(psId), &ok);
        if (ok)
            parts << value;
    }
    return parts;
}

void DspRamMonitorRamUnitWidget::setAddressHeader(int row, uint address)
{
    // This text is more than a label: the write methods parse it back with hexValue to find the
    // row's address, so it must stay hexadecimal.
    ui->tableWidget->setVerticalHeaderItem(
        row, new QTableWidgetItem(ramMonitor::hexText(address, ramMonitor::decimalDigits(wordCount()))));
}

// Reads row by row and stops at the first failure, keeping the rows already read. Running past the
// RAM's end also cuts the table to the rows that exist: with 256 words, start 250 and count 10,
// row 6 would be address 256, so the caution appears and 256 - 250 = 6 rows remain. A start beyond
// the end leaves none.
void DspRamMonitorRamUnitWidget::on_readButton_clicked()
{
    const uint start = readAddress();
    const int count = int(readSize());
    prepareTable(count);
    QTableWidget *table = ui->tableWidget;
    for (int j = 0; j < count; ++j) {
        const uint address = start + uint(j);
        if (address >= uint(wordCount())) {
            ramMonitor::showCaution(tr("Do not read out-range data"));
            table->setRowCount(start >= uint(wordCount()) ? 0 : wordCount() - int(start));
            return;
        }
        if (isSplitWord()) {
            const QList<uint> parts = readWordParts(j, start);
            if (parts.size() < 2) {
                ramMonitor::showCaution(tr("Cannot read from KeyBoard"));
                return;
            }
            // Example: high 0x8123 and low 0x4567 give mode 2, rate 0x012 and target 0x34567, the
            // 3 being the low four bits of the high half.
            const uint high = parts[0];
            const uint low = parts[1];
            table->setItem(j, 0, new QTableWidgetItem(ramMonitor::hexText((high >> 14) & 3, 1)));
            table->setItem(j, 1, new QTableWidgetItem(ramMonitor::hexText((high >> 4) & 0x3FF, 3)));
            table->setItem(j, 2, new QTableWidgetItem(ramMonitor::hexText((high & 0xF) * 65536 + low, 5)));
            widenFieldColumns();
        } else {
            bool ok = false;
            const uint value = readWord(j, start, &ok);
            if (!ok) {
                ramMonitor::showCaution(tr("Data Get Error"));
                return;
            }
            table->setItem(j, 0, new QTableWidgetItem(ramMonitor::hexText(value, wordBits() / 4)));
        }
        // The address is set last, once the cells are filled, so a read that fails on this row
        // leaves it without a header.
        setAddressHeader(j, address);
    }
}

// Each complete row becomes one line: its cells joined by spaces, then "//" and the address.
// Without a complete row the text is empty, but the file is still written.
void DspRamMonitorRamUnitWidget::on_saveButton_clicked()
{
    QString text;
    QTextStream out(&text);
    const QTableWidget *table = ui->tableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        // A row a broken read left empty is skipped; a VARAM line holds all three fields.
        if (!hasRow(row))
            continue;
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(row, c)->text();
        out << cells.join(QLatin1Char(' ')) << "  //  " << table->verticalHeaderItem(row)->text() << '\n';
    }
    out.flush();
    // Written beside the old dump and put in its place only when whole.
    if (!writeWholeFile(dumpFileName(), text.toUtf8()))
        skpr::gui::MessageDialog::showNow(skpr::gui::MessageDialog::FileWriteError, dumpFileName());
}

// Guards the code that dereferences items: cellValue and the write methods take the header and the
// cells without a null check, so rows must pass here before their values are used.
bool DspRamMonitorRamUnitWidget::hasRow(int row) const
{
    const QTableWidget *table = ui->tableWidget;
    if (row >= table->rowCount() || !table->verticalHeaderItem(row))
        return false;
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->item(row, c))
            return false;
    return true;
}

bool DspRamMonitorRamUnitWidget::hasRows(int count) const
{
    for (int row = 0; row < count; ++row)
        if (!hasRow(row))
            return false;
    return true;
}

bool DspRamMonitorRamUnitWidget::valuesFit(int count) const
{
    // A field is too wide when anything is left after shifting out its bits: for mode, 3 >> 2 is 0
    // and passes, 4 >> 2 is 1 and fails. Single words are checked against their data parameter
    // instead.
    for (int row = 0; row < count; ++row) {
        if (!isSplitWord()) {
            if (!ramMonitor::fits(uint(dataPsId()), cellValue(row, 0)))
                return false;
            continue;
        }
        for (int c = 0; c < int(std::size(kVaRamFields)); ++c)
            if (cellValue(row, c) >> kVaRamFields[c].bits)
                return false;
    }
    return true;
}

quint64 DspRamMonitorRamUnitWidget::cellValue(int row, int column) const
{
    return ramMonitor::hexValue(ui->tableWidget->item(row, column)->text());
}

// Writes as many rows from the top as the size fader says now, which may differ from the size last
// read; more than the table holds is refused. Every row is checked before the first send, so a bad
// value further down does not leave the RAM half written. The order of the two checks matters, as
// valuesFit reads cells that hasRows has found present. Size 0 sends nothing.
void DspRamMonitorRamUnitWidget::on_writeButton_clicked()
{
    const int size = int(readSize());
    if (!hasRows(size) || !valuesFit(size)) {
        ramMonitor::showCaution(tr("Do not write Empty or Deficient Data"));
        return;
    }
    for (int row = 0; row < size; ++row) {
        if (isSplitWord())
            writeVaRamRow(row);
        else
            writeRow(row);
    }
}

void DspRamMonitorRamUnitWidget::writeRow(int row)
{
    const uint address = uint(ramMonitor::hexValue(ui->tableWidget->verticalHeaderItem(row)->text()));
    ramMonitor::send(psDataContainer(), uint(addressPsId()), address);
    ramMonitor::send(psDataContainer(), uint(dataPsId()), uint(cellValue(row, 0)));
}

void DspRamMonitorRamUnitWidget::writeVaRamRow(int row)
{
    const uint address = uint(ramMonitor::hexValue(ui->tableWidget->verticalHeaderItem(row)->text()));
    const uint mode = uint(cellValue(row, 0));
    const uint rate = uint(cellValue(row, 1));
    const uint target = uint(cellValue(row, 2));
    ramMonitor::send(psDataContainer(), uint(addressPsId()), address);
    // Reverses the split made on reading: mode 2, rate 0x012 and target 0x34567 give 0x8000 |
    // 0x0120 | 0x3 = 0x8123 here and 0x4567 below. The fields are joined unmasked, so valuesFit
    // must have passed.
    ramMonitor::send(psDataContainer(), uint(dataHighPsId()), (mode << 14 | rate << 4 | target >> 16) & 0xFFFF);
    ramMonitor::send(psDataContainer(), uint(dataLowPsId()), target & 0xFFFF);
}

} // namespace kub::ted::gui

#include "moc_DspRamMonitorRamUnitWidget.cpp"
