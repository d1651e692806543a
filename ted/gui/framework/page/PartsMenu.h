#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace kub::ted::gui {

// A part's own context menu. It keeps the part's actions; the menu that shows them, without a
// parent, is made the first time it is asked for, as most parts never open theirs.
class PartsMenu
{
public:
    PartsMenu();
    ~PartsMenu();
    PartsMenu(const PartsMenu &) = delete;
    PartsMenu &operator=(const PartsMenu &) = delete;

    // A new action with the text, owned by the menu.
    QAction *addAction(const QString &text);
    // An action its caller owns; it must outlive the menu.
    void addAction(QAction *action);
    QList<QAction *> actions() const { return actions_; }

    QMenu *menu();

private:
    QList<QAction *> actions_;
    std::vector<std::unique_ptr<QAction>> owned_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace kub::ted::gui
