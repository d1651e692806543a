#pragma once

// The file operations the Windows shell performs for the PC folder lists: delete into the
// trash, copy with a question before a file is replaced, rename under the file-name rules.
// GUI thread only.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

// Moves the file into the user's trash, without a question; true on success.
bool moveToRecycleBin(const QString &path);

// What a copy asks and tells the user. The shell has its own boxes for these; here the program's
// message service answers them once it is plugged in.
struct ShellCopyPrompts {
    // Asked before a file replaces an existing one of the same name: Yes or No for this file,
    // YesToAll or NoToAll for it and every later one of the copy, anything else cancels the copy.
    std::function<QMessageBox::StandardButton(const QString &targetPath)> askOverwrite;
    // A file could not be copied; the copy ends with it.
    std::function<void(const QString &sourcePath, const QString &targetPath)> showCopyError;
};
// Until they are set, a copy keeps every existing file and only logs its errors.
void setShellCopyPrompts(ShellCopyPrompts prompts);

// Copies the files, in list order, into the target folder under their own names. A replaced
// file is written whole beside its target before it takes its place. False for an empty list, a
// cancelled copy or a file that could not be copied; a file kept at the user's answer is no failure.
bool shellCopyFiles(const QStringList &files, const QString &targetFolder);

// Renames the file at oldPath to newPath unless the new file name breaks the file-name rules (one
// character, or dots followed by one character, or any name ToSafeFileName would change) or
// newPath exists already; true when the file has its new name.
bool renameFileChecked(const QString &oldPath, const QString &newPath);
