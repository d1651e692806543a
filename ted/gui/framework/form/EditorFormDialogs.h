#pragma once

// The questions an editor form asks besides message boxes: file names, a new name, and the modal
// dialogs it runs (the area selection, the unsaved-file check). One process-wide object answers
// them, the standard dialogs unless a test puts in its own.

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace kub::ted::gui {

class EditorFormDialogs
{
public:
    virtual ~EditorFormDialogs() = default;

    // The empty text when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter);
    // ok false when cancelled.
    virtual QString text(QWidget *parent, const QString &title, const QString &label, bool *ok);
    // Runs the dialog modally; its result code.
    virtual int exec(QDialog *dialog);

    // Null brings the standard dialogs back.
    static void set(std::shared_ptr<EditorFormDialogs> dialogs);
    static EditorFormDialogs &instance();
};

} // namespace kub::ted::gui
