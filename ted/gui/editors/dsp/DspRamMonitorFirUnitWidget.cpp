/*
 * Shows the words of one FIR table as hex text in a single column, fills them from a file or by
 * reading the hardware, and writes or verifies them. Word access goes through three system
 * parameters in a fixed order: the target once per job, then for each word its address, then its
 * data. The grid is the state the buttons share: Write and Verify take their values from the
 * cells, not from the loaded file data.
 */
#include <ted/gui/editors/dsp/DspRamMonitorFirUnitWidget.h>

#include "ui_DspRamMonitorFirUnitWidget.h"

#include <ted/gui/editors/dsp/FirTableFile.h>
#include <ted/gui/editors/dsp/RamMonitorAccess.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/HeavyProcessMessenger.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/windows/ProgressBarForm.h>

#include <QCoreApplication>
#include <QDebug>
#include <QSignalBlocker>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::System::Id;
using skpr::gui::MessageDialog;

namespace {

// Mismatches of one word in a row that Verify reads again before it gives up.
constexpr int kVerifyRetries = 3;

} // namespace

DspRamMonitorFirUnitWidget::DspRamMonitorFirUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(std::make_unique<Ui::DspRamMonitorFirUnitWidget>())
{
    ui->setupUi(this);
    // The on_..._clicked slots can be bound by setupUi through their names; this slot's name does
    // not follow that pattern, so it is connected by hand.
    kub::checkedConnect(ui->comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(changeTableType(int)));
}

// Defaulted here, where the generated ui header is included, because deleting the form needs its
// complete type.
DspRamMonitorFirUnitWidget::~DspRamMonitorFirUnitWidget() = default;

void DspRamMonitorFirUnitWidget::setupEditor()
{
    ui->groupBox->setTitle(QStringLiteral("%1 -- %2x%3").arg(name()).arg(wordBits()).arg(wordCount()));
    prepareTable();
    // There is nothing to choose before a file is loaded; loadTableFile enables the selector.
    ui->comboBox->setEnabled(false);
    QFont font(QStringLiteral("MS Gothic"));
    // If the font is not installed, the hint makes Qt look for a typewriter face, which keeps the
    // hex digits aligned.
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui->tableWidget->setFont(font);
}

int DspRamMonitorFirUnitWidget::category() const
{
    return PS::System;
}

// Leaves every cell without an item, which is the state hasAllValues recognises as a missing
// value. Only the row headers are filled.
void DspRamMonitorFirUnitWidget::prepareTable()
{
    QTableWidget *table = ui->tableWidget;
    table->clearContents();
    table->setColumnCount(1);
    table->setRowCount(int(wordCount()));
    const int digits = ramMonitor::decimalDigits(int(wordCount()));
    for (int row = 0; row < int(wordCount()); ++row)
        table->setVerticalHeaderItem(row, new QTableWidgetItem(ramMonitor::hexText(uint(row), digits)));
}

// Both failures return before anything is assigned, so a bad file leaves the previous table,
// selector and grid as they were.
bool DspRamMonitorFirUnitWidget::loadTableFile(const QString &path)
{
    const FirTableFile file = FirTableFile::read(path, int(wordCount()), int(wordBits()));
    if (file.result == FirTableFile::ReadError) {
        MessageDialog::showNow(MessageDialog::FileReadError, path);
        return false;
    }
    if (file.result == FirTableFile::FormatError) {
        MessageDialog::showNow(MessageDialog::FileFormatError, file.errorLine);
        return false;
    }
    tableData = file.values;
    {
        // Refilling the selector would otherwise emit currentIndexChanged and redraw the grid
        // midway. The direct changeTableType call below does it once, when everything is in place.
        const QSignalBlocker blocker(ui->comboBox);
        ui->comboBox->clear();
        ui->comboBox->addItems(file.names);
        ui->comboBox->setCurrentIndex(file.names.isEmpty() ? -1 : 0);
    }
    ui->comboBox->setEnabled(true);
    changeTableType(0);
    return true;
}

void DspRamMonitorFirUnitWidget::on_openButton_clicked()
{
    const QString path =
        EditorFormDialogs::instance().openFileName(this, tr("Select Table Data File"), QString(), QString());
    if (!path.isEmpty())
        loadTableFile(path);
}

// tableData holds the tables one after another: with 128 words each, type 2 starts at entry 256. A
// negative index, meaning no selection, leaves the grid empty, and data that ends early leaves the
// last rows empty.
void DspRamMonitorFirUnitWidget::changeTableType(int typenum)
{
    prepareTable();
    if (typenum < 0)
        return;
    const qsizetype first = qsizetype(typenum) * wordCount();
    for (int row = 0; row < int(wordCount()) && first + row < tableData.size(); ++row)
        ui->tableWidget->setItem(row, 0, new QTableWidgetItem(tableData.at(first + row)));
}

// The address must go out before the request, since it selects the word that the data parameter
// stands for. The result counts only when ok is true.
uint DspRamMonitorFirUnitWidget::readWord(uint address, bool *ok)
{
    ramMonitor::send(psDataContainer(), SYSTEM_FIR_ADRS, address);
    return ramMonitor::request(SYSTEM_FIR_DATA, ok);
}

// Call only after the target was sent and both hasAllValues and valuesFit were true: rowValue uses
// the cell without a null check, and the cast to uint would drop the upper bits of a larger
// number.
void DspRamMonitorFirUnitWidget::writeWord(int row)
{
    const uint value = uint(rowValue(row));
    ramMonitor::send(psDataContainer(), SYSTEM_FIR_ADRS, uint(row));
    ramMonitor::send(psDataContainer(), SYSTEM_FIR_DATA, value);
}

bool DspRamMonitorFirUnitWidget::hasAllValues() const
{
    for (int row = 0; row < int(wordCount()); ++row)
        if (!ui->tableWidget->item(row, 0))
            return false;
    return true;
}

// Needs hasAllValues first, because rowValue dereferences each cell's item.
bool DspRamMonitorFirUnitWidget::valuesFit() const
{
    for (int row = 0; row < int(wordCount()); ++row)
        if (!ramMonitor::fits(SYSTEM_FIR_DATA, rowValue(row)))
            return false;
    return true;
}

// Returns 64 bits so that valuesFit can still see and refuse an entry too large for a word.
quint64 DspRamMonitorFirUnitWidget::rowValue(int row) const
{
    return ramMonitor::hexValue(ui->tableWidget->item(row, 0)->text());
}

void DspRamMonitorFirUnitWidget::on_readButton_clicked()
{
    ramMonitor::send(psDataContainer(), SYSTEM_FIR_TARGET, firTarget());
    // Emptied first, so that after a failed read the remaining rows have no item and Write refuses
    // the partial table.
    prepareTable();
    for (int row = 0; row < int(wordCount()); ++row) {
        bool ok = false;
        const uint value = readWord(uint(row), &ok);
        if (!ok) {
            ramMonitor::showCaution(tr("Data Get Error"));
            break;
        }
        // One hex digit covers four bits, so 24-bit words are given 6 digits.
        ui->tableWidget->setItem(row, 0, new QTableWidgetItem(ramMonitor::hexText(value, int(wordBits() / 4))));
    }
    // The grid no longer shows a table of the file, so the selector stays off until a file is
    // loaded again.
    ui->comboBox->setEnabled(false);
}

void DspRamMonitorFirUnitWidget::on_writeButton_clicked()
{
    // The order matters: the short circuit keeps valuesFit away from cells without an item.
    // Everything is checked before the first send, so a refused table changes nothing.
    if (!hasAllValues() || !valuesFit()) {
        ramMonitor::showCaution(tr("Do not write Empty or Deficient Data"));
        return;
    }
    ramMonitor::send(psDataContainer(), SYSTEM_FIR_TARGET, firTarget());
    for (int row = 0; row < int(wordCount()); ++row)
        writeWord(row);
}

void DspRamMonitorFirUnitWidget::on_verifyButton_clicked()
{
    // The window stays live between words: the bar moves and its Cancel is heard, while the
    // progress window, modal, keeps every other window from starting a second job.
    data::HeavyProcessMessenger messenger(nullptr);
    auto progress = std::make_unique<ProgressBarForm>();
    progress->setWindowFlag(Qt::Window);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->connectMessenger(&messenger);
    bool cancelled = false;
    // The sender is a local object, so the connection ends with this function and the captured
    // reference cannot outlive the flag.
    connect(&messenger, &data::HeavyProcessMessenger::cancelSignal, this, [&cancelled] { cancelled = true; });
    progress->show();

    ramMonitor::send(psDataContainer(), SYSTEM_FIR_TARGET, firTarget());
    // With a cell missing, the loop is skipped and the result is NG without reading a word.
    bool good = hasAllValues();
    int mismatches = 0;
    for (int i = 0; good && i < int(wordCount()); ++i) {
        QCoreApplication::processEvents();
        if (cancelled)
            break;
        bool ok = false;
        const uint value = readWord(uint(i), &ok);
        if (!ok) {
            ramMonitor::showCaution(tr("Data Get Error"));
            good = false;
            break;
        }
        // Compared without narrowing, so an oversized cell counts as a mismatch instead of being
        // cut down to a match.
        const quint64 expected = rowValue(i);
        if (expected == value) {
            mismatches = 0;
        } else {
            ++mismatches;
            qDebug() << "FIR Read Error" << i - 1 << value << expected;
            // Cancels the loop's increment so the same word is read again. With three retries, the
            // fourth mismatch in a row ends the run as NG; a match resets the count for the next
            // word.
            --i;
            if (mismatches > kVerifyRetries) {
                good = false;
                break;
            }
        }
        // After a mismatch on word 0 the index is -1, which would report negative progress.
        if (i >= 0)
            emit messenger.progressSignal(double(i) / wordCount());
    }
    // Takes the application-modal progress window away before the result message opens.
    progress.reset();
    // A cancelled run leaves good true, so without this return it would be reported as OK.
    if (cancelled)
        return;
    MessageDialog::presenter().exec({QMessageBox::Information, tr("Result of Verify"),
                                     good ? QStringLiteral("OK") : QStringLiteral("NG"), QMessageBox::Ok,
                                     QMessageBox::NoButton});
}

} // namespace kub::ted::gui

#include "moc_DspRamMonitorFirUnitWidget.cpp"
