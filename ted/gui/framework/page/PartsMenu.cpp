/*
 * Keeps a list of actions and builds the QMenu that shows them at the first call of menu(); an
 * action added after that goes into both the list and the built menu.
 */
#include <ted/gui/framework/page/PartsMenu.h>

#include <QAction>
#include <QMenu>

namespace kub::ted::gui {

PartsMenu::PartsMenu() = default;

// The menu goes before the actions it shows.
PartsMenu::~PartsMenu()
{
    menu_.reset();
}

QAction *PartsMenu::addAction(const QString &text)
{
    QAction *action = owned_.emplace_back(std::make_unique<QAction>(text)).get();
    addAction(action);
    return action;
}

void PartsMenu::addAction(QAction *action)
{
    actions_.append(action);
    if (menu_)
        menu_->addAction(action);
}

QMenu *PartsMenu::menu()
{
    if (!menu_) {
        menu_ = std::make_unique<QMenu>();
        menu_->addActions(actions_);
    }
    return menu_.get();
}

} // namespace kub::ted::gui
