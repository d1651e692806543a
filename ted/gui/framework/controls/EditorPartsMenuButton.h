#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QToolButton>

class QAction;
class QMenu;

namespace kub::ted::gui {

class EditorPartsMenu;

// A tool button that opens a menu tree bound to a parameter and shows the path to the current
// value as its text ("Piano > Grand"). The work is done by an EditorPartsMenu it creates.
class EditorPartsMenuButton : public QToolButton, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsMenuButton(QWidget *parent = nullptr);

    void setMenu(QMenu *menu);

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
    void setTextByAction(QAction *action);

private:
    EditorPartsMenu *menuPart;
};

} // namespace kub::ted::gui
