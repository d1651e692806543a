#pragma once

// The editors' error log: one process-wide window listing incidents as "At" and "Incident" rows,
// with buttons that empty the list and copy the selected rows as tab-separated lines.

#include <QWidget>

#include <memory>

namespace Ui {
class ErrorLogForm;
}

class QTreeWidget;

namespace kub::ted::gui {

class ErrorLogForm : public QWidget
{
    Q_OBJECT

public:
    // Created hidden on first use; deleted when the application object goes.
    static ErrorLogForm *instance();
    // Called after a control failed to show a value (reported on the debug output).
    static void onErrorLogged();

    explicit ErrorLogForm(QWidget *parent = nullptr);
    ~ErrorLogForm() override;

    QTreeWidget *log() const;

private slots:
    void on_clearButton_clicked();
    void on_copyButton_clicked();

private:
    std::unique_ptr<Ui::ErrorLogForm> ui_;
};

} // namespace kub::ted::gui
