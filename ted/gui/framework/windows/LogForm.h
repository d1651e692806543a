#pragma once

// A log viewer for the editors: one row per appended line in a fixed-pitch font, byte arrays as
// upper-case hexadecimal bytes. A case-insensitive regular expression either shows only the rows
// it finds or hides them; filtered rows stay in the list, hidden.

#include <QWidget>

#include <memory>

namespace Ui {
class LogForm;
}

class QListWidgetItem;
class QRegularExpression;

namespace kub::ted::gui {

class LogForm : public QWidget
{
    Q_OBJECT

public:
    explicit LogForm(QWidget *parent = nullptr);
    ~LogForm() override;

public slots:
    void append(QString text);
    void append(QByteArray bytes);

private slots:
    void filtering(QString pattern);
    void on_filterBehavior_currentIndexChanged(int index);
    void on_clear_clicked();

private:
    void filterRow(QListWidgetItem *row, const QRegularExpression &expression) const;

    std::unique_ptr<Ui::LogForm> ui_;
};

} // namespace kub::ted::gui
