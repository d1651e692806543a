#pragma once

// One value of the resonator RAM in its monitor: reads the values of a run of keys, from the
// window's first key on, into a table (hexadecimal, the key in each row's header) and writes the
// rows back, each to the key in its header. A key is selected by sending it before its value is
// requested or sent; the first key is sent again after every Read and Write, so the instrument is
// left where the window points. Values held once, not per key, have a table of one row.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class ResoRamMonitorUnitWidget;
}

namespace kub::ted::gui {

class ResoRamMonitorUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ResoRamMonitorUnitWidget(QWidget *parent = nullptr);
    ~ResoRamMonitorUnitWidget() override;

    void setupEditor() override;
    int category() const override;

    void setReadKey(unsigned key) { firstKey = key; }
    unsigned readKey() const { return firstKey; }

    virtual QString unitLabel() const = 0;
    virtual int dataPsId() const = 0;
    // Keys 0 to valueCount() - 1 hold a value.
    virtual int valueCount() const = 0;

private slots:
    void on_readButton_clicked();
    void on_writeButton_clicked();

private:
    int readValue(int row, unsigned key, bool *ok);
    void writeValue(int row);
    // Whether rows 0 to count - 1 have their key and a value that fits the parameter.
    bool hasRows(int count) const;
    void sendKey(unsigned key);

    std::unique_ptr<Ui::ResoRamMonitorUnitWidget> ui;
    unsigned firstKey = 0;
};

} // namespace kub::ted::gui
