#include <ted/gui/framework/controls/ObsoleteLookupComboBox.h>

#include <QCompleter>

namespace kub::ted::gui {

ObsoleteLookupComboBox::ObsoleteLookupComboBox(QWidget *parent) : EditorPartsComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto *completer = new QCompleter(model(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(completer);
}

} // namespace kub::ted::gui

#include "moc_ObsoleteLookupComboBox.cpp"
