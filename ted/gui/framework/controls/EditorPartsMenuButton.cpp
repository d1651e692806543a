/*
 * Forwards the part interface to a hidden menu part and passes that part's signals on as the
 * button's own. A pick in the menu is handled by the menu part, which first announces the action,
 * from which the button takes its text, and then reports the value, which the button reports in
 * turn. A value set from outside changes the text the same way but sends no data report.
 */
#include <ted/gui/framework/controls/EditorPartsMenuButton.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/controls/EditorPartsMenu.h>

#include <QMenu>

namespace kub::ted::gui {

// The menu part belongs to the button's parent when there is one, otherwise to the button.
EditorPartsMenuButton::EditorPartsMenuButton(QWidget *parent)
    : QToolButton(parent), menuPart(new EditorPartsMenu(parent ? parent : this))
{
    // The menu part is a bare widget beside the button: kept hidden so it never covers the
    // corner of the form it sits in and catches its clicks.
    menuPart->hide();
    setPopupMode(QToolButton::InstantPopup);
    kub::checkedConnect(menuPart, SIGNAL(psDataChangeRequired(QString)), this, SLOT(emitPsDataChangeRequired(QString)));
    kub::checkedConnect(menuPart, SIGNAL(currentActionChanged(QAction*)), this,
                        SIGNAL(currentActionChanged(QAction*)));
    kub::checkedConnect(menuPart, SIGNAL(currentActionChanged(QAction*)), this,
                        SLOT(setTextByAction(QAction*)));
}

void EditorPartsMenuButton::setMenu(QMenu *menu)
{
    // Both need the same tree: the part binds its actions, the tool button pops it up.
    menuPart->setMenu(menu);
    QToolButton::setMenu(menu);
}

void EditorPartsMenuButton::setTextByAction(QAction *action)
{
    // When the value matches no action, the null action makes the button read "/ERROR".
    setText(menuPart->menuPath(action).join(QStringLiteral(" > ")));
}

void EditorPartsMenuButton::setValue(const QString &value)
{
    menuPart->setValue(value);
}

void EditorPartsMenuButton::setValue(const QVariant &value)
{
    menuPart->setValue(value);
}

QWidget *EditorPartsMenuButton::widget()
{
    return this;
}

void EditorPartsMenuButton::setItemList(const QStringList &items)
{
    menuPart->setItemList(items);
}

QString EditorPartsMenuButton::valueString() const
{
    return menuPart->valueString();
}

void EditorPartsMenuButton::setParameterAttrib(const PsParameterAttrib *attrib)
{
    menuPart->setParameterAttrib(attrib);
}

int EditorPartsMenuButton::valueDistance(const QString &, const QString &) const
{
    return 0;
}

QString EditorPartsMenuButton::steppedValue(const QString &value, int) const
{
    return value;
}

void EditorPartsMenuButton::emitPsDataChangeRequired(QString text)
{
    emit psDataChangeRequired(text);
    lastValue = text;
}

} // namespace kub::ted::gui

#include "moc_EditorPartsMenuButton.cpp"
