#pragma once

// Lists parameter-set files with unsaved changes, one check box each ("MyPiano.piano"), and lets
// the user choose which to save. The caller sets the files, runs the dialog and, when it is
// accepted, reads back the checked ones in the order given.

#include <sk/source/ps/PsCatalog.h>

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace Ui {
class UnsavedFileCheckForm;
}

class QCheckBox;

namespace kub::ted::gui {

class UnsavedFileCheckForm : public QDialog
{
    Q_OBJECT

public:
    // Base name and category.
    using File = QPair<QString, skpr::sysex::PS::Category>;

    explicit UnsavedFileCheckForm(QWidget *parent = nullptr);
    ~UnsavedFileCheckForm() override;

    void setFiles(const QList<File> &files);
    QList<File> checkedFiles() const;

private slots:
    void on_allCheck_clicked();
    void on_allUncheck_clicked();
    void on_invertCheck_clicked();
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    std::unique_ptr<Ui::UnsavedFileCheckForm> ui_;
    QWidget *fileListWidget = nullptr;
    QList<QCheckBox *> fileCheckBoxes;
};

} // namespace kub::ted::gui
