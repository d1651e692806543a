/*
 * Builds and runs a save dialog whose default suffix is read from its filter text. saveFileName()
 * runs what createSaveFileDialog() has set up and returns the first selected path.
 */
#include <sk/source/gui/services/SaveFileDialog.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace kub::skpr::gui {

QString defaultSuffixOfFilter(const QString &filter)
{
    // Takes what follows the first "*." up to a space, semicolon, bracket or wildcard: "Images
    // (*.png *.jpg)" gives png, while "(*.*)" gives nothing.
    static const QRegularExpression firstPattern(QStringLiteral("\\*\\.([^\\s;)*?]+)"));
    const QRegularExpressionMatch match = firstPattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

std::unique_ptr<QFileDialog> createSaveFileDialog(QWidget *parent, const QString &caption, const QString &proposed,
                                                  const QString &filter)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, QString(), filter);
    // The toolkit's own dialog on every platform, so the suffix is added wherever it runs.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(defaultSuffixOfFilter(filter));
    // The proposal is a folder, or a file to place in its folder.
    const QFileInfo place(proposed);
    // isDir() is true only for a folder that exists; any other proposal is split into its folder
    // and a file name. An empty one leaves the dialog's own start folder.
    if (!proposed.isEmpty() && place.isDir()) {
        dialog->setDirectory(place.absoluteFilePath());
    } else if (!proposed.isEmpty()) {
        dialog->setDirectory(place.absolutePath());
        dialog->selectFile(place.fileName());
    }
    return dialog;
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    const std::unique_ptr<QFileDialog> dialog = createSaveFileDialog(parent, caption, proposed, filter);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog->selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace kub::skpr::gui
