#pragma once

// The save-file dialogs of the program. The dialog of the toolkit adds no suffix to a typed name
// on every platform (the one on Linux adds none), so each save dialog gets the suffix of its
// filter as default: "My Gig" typed in the package dialog is saved as "My Gig.ZPK".

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace kub::skpr::gui {

// The suffix, without its dot, of the first pattern of a filter such as "Package Files (*.ZPK)";
// empty when the pattern names none ("All Files (*)").
QString defaultSuffixOfFilter(const QString &filter);

// The dialog saveFileName runs, built but not shown: accepting saves, asks before it replaces a
// file, and adds the filter's suffix to a name typed without one.
std::unique_ptr<QFileDialog> createSaveFileDialog(QWidget *parent, const QString &caption, const QString &proposed,
                                                  const QString &filter);

// Runs that dialog; the chosen path, or empty when cancelled.
QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);

} // namespace kub::skpr::gui
