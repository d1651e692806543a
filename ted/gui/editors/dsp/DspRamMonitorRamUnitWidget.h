#pragma once

// One RAM of the DSP in the RAM monitor: reads a range of words into a table (shown in
// hexadecimal, the address in each row's header), saves the table to "DSP_<name>.txt" in the
// working folder and writes rows back to the addresses in their headers. A word is selected by
// sending its address, then read with up to three requests or written with one send. VARAM words
// come in two 16-bit halves and show as mode, rate and target. The subclasses name the RAM.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class DspRamMonitorRamUnitWidget;
}

namespace kub::ted::gui {

class DspRamMonitorRamUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DspRamMonitorRamUnitWidget(QWidget *parent = nullptr);
    ~DspRamMonitorRamUnitWidget() override;

    void setupEditor() override;
    int category() const override;

    // The read range the faders hold; the faders bring a value into their range.
    void setReadAddress(uint address);
    void setReadSize(uint count);
    uint readAddress() const;
    uint readSize() const;
    int ramWordCount() const { return wordCount(); }
    // "DSP_<name>.txt", relative to the working folder.
    QString dumpFileName() const;

    virtual QString ramName() const = 0;
    virtual int addressPsId() const = 0;
    virtual int dataPsId() const { return 0; }
    virtual int dataLowPsId() const { return 0; }
    virtual int dataHighPsId() const { return 0; }
    virtual int wordBits() const = 0;
    virtual int wordCount() const = 0;
    virtual void writeRow(int row);

private slots:
    void on_readButton_clicked();
    void on_saveButton_clicked();
    void on_writeButton_clicked();

private:
    bool isSplitWord() const;
    // Clears the table to count rows of one column, or of the three VARAM fields.
    void prepareTable(int count);
    void widenFieldColumns();
    uint readWord(int offset, uint start, bool *ok);
    QList<uint> readWordParts(int offset, uint start);
    void setAddressHeader(int row, uint address);
    // Whether the row has its address and every field; hasRows: rows 0 to count - 1.
    bool hasRow(int row) const;
    bool hasRows(int count) const;
    // Whether the values of rows 0 to count - 1 fit their words: a wider value would reach the
    // instrument cut, a VARAM field would spill into its neighbour in the high half.
    bool valuesFit(int count) const;
    void writeVaRamRow(int row);
    quint64 cellValue(int row, int column) const;

    std::unique_ptr<Ui::DspRamMonitorRamUnitWidget> ui;
};

} // namespace kub::ted::gui
