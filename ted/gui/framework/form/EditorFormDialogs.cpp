/*
 * Gives the form's file, text and modal dialogs one shared access point whose implementation can
 * be exchanged at run time. Callers go through instance(), and the methods here simply forward to
 * Qt or the application's save dialog.
 */
#include <ted/gui/framework/form/EditorFormDialogs.h>

#include <sk/source/gui/services/SaveFileDialog.h>

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace kub::ted::gui {

namespace {

// Creates the default object on first use and returns the pointer by reference, so set() can
// replace it in place.
std::shared_ptr<EditorFormDialogs> &current()
{
    static std::shared_ptr<EditorFormDialogs> dialogs = std::make_shared<EditorFormDialogs>();
    return dialogs;
}

} // namespace

QString EditorFormDialogs::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                        const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString EditorFormDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                        const QString &filter)
{
    // A typed name gets the filter's suffix.
    return skpr::gui::saveFileName(parent, caption, folder, filter);
}

QString EditorFormDialogs::text(QWidget *parent, const QString &title, const QString &label, bool *ok)
{
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), ok);
}

int EditorFormDialogs::exec(QDialog *dialog)
{
    return dialog->exec();
}

void EditorFormDialogs::set(std::shared_ptr<EditorFormDialogs> dialogs)
{
    // Null restores a fresh default, so instance() always has an object to dereference. Replacing
    // may destroy the previous object, so references from instance() should not be kept.
    current() = dialogs ? std::move(dialogs) : std::make_shared<EditorFormDialogs>();
}

EditorFormDialogs &EditorFormDialogs::instance()
{
    return *current();
}

} // namespace kub::ted::gui
