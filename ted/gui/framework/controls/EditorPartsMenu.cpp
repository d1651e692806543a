/*
 * Keeps a tree of menus in step with one parameter value. Registering the tree clears the checks,
 * connects the actions and fills a map from value text to action. A click and a value set from
 * outside then both go through setValue(), which moves the checks and announces the action; a
 * click also reports the text as a data change. valueString() reads the value back by following
 * the checks down from the root.
 */
#include <ted/gui/framework/controls/EditorPartsMenu.h>

#include <sk/source/base/CheckedConnect.h>

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace kub::ted::gui {

namespace {

const char *const kValueProperty = "VALUE";

// The menu of the tree that shows the action; actions may be parented elsewhere, so the menus
// the action is added to decide, not its Qt parent.
QMenu *holdingMenu(const QAction *action)
{
    for (QObject *object : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(object))
            return menu;
    return nullptr;
}

// Checkable goes together with checked, so an entry turns back into a plain one when its check is
// taken away.
void setShownChecked(QAction *action, bool checked)
{
    action->setCheckable(checked);
    action->setChecked(checked);
}

} // namespace

EditorPartsMenu::EditorPartsMenu(QWidget *parent) : QWidget(parent)
{
}

void EditorPartsMenu::setMenu(QWidget *menu)
{
    rootMenu = menu;
    registerActions(menu);
}

void EditorPartsMenu::registerActions(QWidget *menu)
{
    if (!menu)
        return;
    for (QAction *action : menu->actions()) {
        setShownChecked(action, false);
        // Unique, so an action registered a second time still reports once per click.
        kub::checkedConnect(action, SIGNAL(triggered()), this,
                            SLOT(emitPsDataChangeRequired()), Qt::UniqueConnection);
        // When two actions carry the same text, the one registered last is found by setValue().
        valueToAction.insert(action->property(kValueProperty).toString(), action);
        if (QMenu *submenu = action->menu<QMenu *>())
            registerActions(submenu);
    }
}

QStringList EditorPartsMenu::menuPath(QAction *action) const
{
    if (!action)
        return {QStringLiteral("/ERROR")};
    QStringList path{action->text()};
    // For "Grand" in the submenu "Piano" of the root, the path starts as {Grand}, the holding menu
    // prepends "Piano", and the next holding menu is the root, which ends the loop without adding
    // a title.
    for (QMenu *menu = holdingMenu(action); menu && menu != rootMenu; menu = holdingMenu(menu->menuAction()))
        path.prepend(menu->menuAction()->text());
    return path;
}

void EditorPartsMenu::setValue(const QString &value)
{
    for (QAction *action : std::as_const(checkedActions))
        setShownChecked(action, false);
    checkedActions.clear();

    QAction *action = valueToAction.value(value);
    // The old checks are already gone here, so a text that no action carries leaves nothing
    // checked.
    if (!action) {
        emit currentActionChanged(nullptr);
        return;
    }
    setShownChecked(action, true);
    // Remembered together with the ancestors below, so that the next call can undo exactly these
    // checks without walking the tree.
    checkedActions.insert(action);
    currentAction = action;
    emit currentActionChanged(action);

    // The entries leading to the action, up to the top of the tree.
    for (QMenu *menu = holdingMenu(action); menu && menu != rootMenu; menu = holdingMenu(menu->menuAction())) {
        setShownChecked(menu->menuAction(), true);
        checkedActions.insert(menu->menuAction());
    }
}

void EditorPartsMenu::setValue(const QVariant &value)
{
    // A variant of another type leaves the checks as they are and announces nothing.
    if (value.typeId() == QMetaType::QString)
        setValue(value.toString());
}

QWidget *EditorPartsMenu::widget()
{
    return this;
}

void EditorPartsMenu::setItemList(const QStringList &)
{
}

QString EditorPartsMenu::valueString() const
{
    QWidget *menu = rootMenu;
    while (menu) {
        QAction *checked = nullptr;
        // Each level is followed through its first checked entry; a level without one ends the
        // search with an empty text.
        for (QAction *action : menu->actions()) {
            if (action->isChecked()) {
                checked = action;
                break;
            }
        }
        if (!checked)
            return {};
        if (QMenu *submenu = checked->menu<QMenu *>())
            menu = submenu;
        else
            return checked->property(kValueProperty).toString();
    }
    return {};
}

void EditorPartsMenu::setParameterAttrib(const PsParameterAttrib *)
{
}

int EditorPartsMenu::valueDistance(const QString &, const QString &) const
{
    return 0;
}

QString EditorPartsMenu::steppedValue(const QString &value, int) const
{
    return value;
}

void EditorPartsMenu::emitPsDataChangeRequired()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString value = action->property(kValueProperty).toString();
    // Triggering a checkable action toggles it first, so picking the current entry again has just
    // unchecked it; this call puts the check back.
    setValue(value);
    emitPsDataChangeRequired(value);
}

void EditorPartsMenu::emitPsDataChangeRequired(QString text)
{
    emit psDataChangeRequired(text);
    // Set after the signal, so lastValue still holds the earlier text while directly connected
    // receivers run.
    lastValue = text;
}

} // namespace kub::ted::gui

#include "moc_EditorPartsMenu.cpp"
