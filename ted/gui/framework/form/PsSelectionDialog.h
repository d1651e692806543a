#pragma once

// Asks for one area of a category on the instrument: a memory type and a number within it. The
// memory type selector's index is the memory type (0 Preset, 1 User, 2 Preset2, 3 Work). The
// caller runs the dialog and, once it is accepted, reads the three selected fields.

#include <sk/source/ps/PsCatalog.h>

#include <QDialog>

#include <memory>

namespace Ui {
class PsSelectionDialog;
}

namespace kub::ted::gui {

class PsSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    PsSelectionDialog(int category, QWidget *parent = nullptr);
    ~PsSelectionDialog() override;

    // Set on OK; -1 before.
    int selectedCategory = -1;
    int selectedMemType = -1;
    int selectedNumber = -1;

private slots:
    void resetNumberFader();
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    int areaCount(int memType) const;

    std::unique_ptr<Ui::PsSelectionDialog> form;
    skpr::sysex::PsCategoryInfo categoryInfo;
};

} // namespace kub::ted::gui
