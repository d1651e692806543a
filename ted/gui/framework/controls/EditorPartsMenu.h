#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;

namespace kub::ted::gui {

// Binds a tree of menus to an enumerated parameter. Every action carries the value text it
// stands for in its "VALUE" property; showing a value checks its action and the entries of the
// submenus leading to it, so the open menu shows the path to the current value.
class EditorPartsMenu : public QWidget, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsMenu(QWidget *parent = nullptr);

    // Takes the tree as it is now; actions added later are not seen.
    void setMenu(QWidget *menu);
    void registerActions(QWidget *menu);
    // The titles of the submenus holding the action, outermost first, then the action's text;
    // "/ERROR" alone for no action.
    QStringList menuPath(QAction *action) const;

    void setValue(const QString &value) override;
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;

signals:
    void psDataChangeRequired(QString value);
    void currentActionChanged(QAction *action);

private slots:
    void emitPsDataChangeRequired(QString text);
    void emitPsDataChangeRequired();

private:
    QWidget *rootMenu = nullptr;
    QMap<QString, QAction *> valueToAction;
    QSet<QAction *> checkedActions;
    QAction *currentAction = nullptr;
};

} // namespace kub::ted::gui
