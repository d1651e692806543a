/*
 * Converts a name to device characters first and then hands it to the base line edit, whose own
 * normalization thus works on the converted text.
 */
#include <ted/gui/framework/controls/DataNameLineEdit.h>

#include <sk/source/file/FileUtil.h>

namespace kub::ted::gui {

DataNameLineEdit::DataNameLineEdit(QWidget *parent) : EditorPartsLineEdit(parent)
{
}

QString DataNameLineEdit::normalizedText(const QString &text) const
{
    return EditorPartsLineEdit::normalizedText(skpr::file::ToDeviceCharacters(text));
}

} // namespace kub::ted::gui

#include "moc_DataNameLineEdit.cpp"
