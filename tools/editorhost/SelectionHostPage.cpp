/*
 * Shows a selection dialog and a filterable name list side by side in one page. newDialog makes
 * the embedded dialog and ties its finished signal to showAnswer, which writes the result and puts
 * another dialog from newDialog in its place, so the cycle can repeat. dialog_ points at the
 * dialog now in the layout.
 */
#include <tools/editorhost/SelectionHostPage.h>

#include <sk/source/base/CheckedConnect.h>

#include <ted/gui/framework/form/PsListTreeWidget.h>
#include <ted/gui/framework/form/PsSelectionDialog.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

SelectionHostPage::SelectionHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int SelectionHostPage::category() const
{
    return PS::Tone;
}

void SelectionHostPage::setupEditor()
{
    auto *layout = new QHBoxLayout(this);

    auto *dialogBox = new QGroupBox(QStringLiteral("PsSelectionDialog"), this);
    auto *dialogLayout = new QVBoxLayout(dialogBox);
    dialog_ = newDialog();
    dialogLayout->addWidget(dialog_);
    answer_ = new QLabel(QStringLiteral("No answer yet"), dialogBox);
    dialogLayout->addWidget(answer_);
    layout->addWidget(dialogBox);

    auto *listBox = new QGroupBox(QStringLiteral("PsListTreeWidget"), this);
    auto *listLayout = new QVBoxLayout(listBox);
    auto *filter = new QLineEdit(listBox);
    filter->setPlaceholderText(QStringLiteral("Filter"));
    auto *list = new PsListTreeWidget(listBox);
    list->setHeaderLabels({QStringLiteral("No"), QStringLiteral("File Name")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The "//NA" entries fill positions 5 to 9, counted from 0, so "Choir" is at 10. The second
    // argument marks two entries by name, so its spelling must match the list.
    list->setList({"Piano1", "GrandPiano", "Organ", "EPiano", "Strings", "//NA", "//NA", "//NA", "//NA", "//NA",
                   "Choir", "Brass"},
                  {{"GrandPiano", true}, {"Strings", true}});
    // SIGNAL and SLOT are matched as text at run time; a renamed slot still compiles.
    kub::checkedConnect(filter, SIGNAL(textChanged(QString)), list, SLOT(changeItemVisibleByName(QString)));
    listLayout->addWidget(filter);
    listLayout->addWidget(list);
    layout->addWidget(listBox);
}

PsSelectionDialog *SelectionHostPage::newDialog()
{
    auto *dialog = new PsSelectionDialog(category(), this);
    // Qt::Widget replaces the dialog's window flags, so it is laid out as a child and not opened
    // as a window of its own.
    dialog->setWindowFlags(Qt::Widget);
    // Queued: the dialog closes itself after it has reported.
    kub::checkedConnect(dialog, SIGNAL(finished(int)), this, SLOT(showAnswer()), Qt::QueuedConnection);
    return dialog;
}

void SelectionHostPage::showAnswer()
{
    // The old dialog still exists here, as it is deleted only further down, so its result and
    // selected fields can be read.
    if (dialog_->result() == QDialog::Accepted)
        answer_->setText(QStringLiteral("%1 %2 %3")
                             .arg(skpr::sysex::PsGetCategoryInfo(PS::Category(dialog_->selectedCategory)).name,
                                  skpr::sysex::PsGetMemTypeName(PS::MemType(dialog_->selectedMemType)))
                             .arg(dialog_->selectedNumber));
    else
        answer_->setText(QStringLiteral("Cancelled"));
    // A fresh dialog, as the forms make one per question.
    PsSelectionDialog *next = newDialog();
    // The dialog lies in the group box's layout, not the page's; the answer label shares that box
    // and leads to it.
    answer_->parentWidget()->layout()->replaceWidget(dialog_, next);
    // Deletion waits for the event loop, and dialog_ moves on to the new dialog so that the next
    // answer is read from it.
    dialog_->deleteLater();
    dialog_ = next;
}

} // namespace kub::ted::gui

#include "moc_SelectionHostPage.cpp"
