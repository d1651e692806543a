#pragma once

// One FIR coefficient table of the DSP in the RAM monitor: loads the tables of a coefficient file
// and shows one at a time, writes the shown table into the instrument, reads the instrument's
// table back and verifies it word by word. The instrument's table is picked by a target, a word by
// its address; both are System parameters sent before the data. The subclasses name the target.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QStringList>

#include <memory>

namespace Ui {
class DspRamMonitorFirUnitWidget;
}

namespace kub::ted::gui {

class DspRamMonitorFirUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DspRamMonitorFirUnitWidget(QWidget *parent = nullptr);
    ~DspRamMonitorFirUnitWidget() override;

    void setupEditor() override;
    int category() const override;

    virtual QString name() const = 0;
    virtual uint firTarget() const = 0;
    virtual uint wordBits() const { return 20; }
    virtual uint wordCount() const { return 512; }

    // Takes the file's tables and shows the first; a file that cannot be read or is not wholly a
    // coefficient file is refused with a message and changes nothing.
    bool loadTableFile(const QString &path);

private slots:
    void on_openButton_clicked();
    void on_readButton_clicked();
    void on_writeButton_clicked();
    void on_verifyButton_clicked();
    void changeTableType(int typenum);

private:
    // One column of wordCount labelled rows, all empty.
    void prepareTable();
    uint readWord(uint address, bool *ok);
    void writeWord(int row);
    bool hasAllValues() const;
    // Whether every row's value fits a word; a wider one would reach the instrument cut.
    bool valuesFit() const;
    quint64 rowValue(int row) const;

    std::unique_ptr<Ui::DspRamMonitorFirUnitWidget> ui;
    QStringList tableData;
};

} // namespace kub::ted::gui
