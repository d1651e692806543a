#pragma once

// The editor form's list of parameter-set files: one row per name, its position in column 0
// and the name in column 1, a name filter that ignores case, and a yellow background for the
// names with unsaved edits. Dragging with the button held neither drags nor extends the
// selection.

#include <QHash>
#include <QStringList>
#include <QTreeWidget>

namespace kub::ted::gui {

class PsListTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit PsListTreeWidget(QWidget *parent = nullptr);

    // Rebuilds the rows; a name that marked holds takes the look of its value.
    void setList(const QStringList &names, const QHash<QString, bool> &marked);
    void setItemHighlighted(QTreeWidgetItem *item, bool on);
    // Every row of exactly that name.
    void setItemHighlightedByName(const QString &name, bool on);

public slots:
    // Shows the rows whose name contains text, ignoring case; an empty text shows all.
    void changeItemVisibleByName(QString text);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace kub::ted::gui
