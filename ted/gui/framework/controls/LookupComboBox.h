#pragma once

// An editable combo box for long item lists: while the user types, a list below the box offers
// the items whose text contains the typed text, ignoring case. Return takes the highlighted
// candidate; Escape, Tab or a click elsewhere closes the list and the box shows its current item
// again. Values, items and change reports are those of the plain combo box part.

#include <ted/gui/framework/controls/EditorPartsComboBox.h>

#include <QFont>
#include <QSharedPointer>

#include <optional>

class QListView;
class QSortFilterProxyModel;
class QStringListModel;

namespace kub::ted::gui {

class LookupComboBox : public EditorPartsComboBox {
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget *parent = nullptr);
    ~LookupComboBox() override;

    // For a box that decorates its items (pictures, data): it keeps a list model of its own.
    // Called before the box gets its first list.
    void keepOwnItems() { sharesItemLists_ = false; }

    // One font for the box, its candidate list and its edit field.
    void applyFont(const QFont &font);

    // Made on first use: most boxes of a page are never typed into.
    QListView *candidateView();
    bool isCandidateListShown() const { return candidatesShown_; }

    // The box's own drop-down; it closes the candidate list.
    void showPopup() override;

    // The candidate list's height below the box.
    static constexpr int kCandidateListHeight = 100;

protected:
    // Boxes given the same list share one model of it: a page holds many boxes of the same long
    // name list. The items are then read-only; a box filled item by item, or told to keep its
    // own items, has a model of its own.
    void replaceItems(const QStringList &items) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void decideCurrentCandidate();
    void changeSearchText(const QString &text);
    void showCandidate();

private:
    QListView *candidateView_ = nullptr;
    bool candidatesShown_ = false;
    QSortFilterProxyModel *candidateFilter_ = nullptr;
    // The font applyFont gave, for a candidate list made later.
    std::optional<QFont> candidateFont_;
    // Holds the shared model of the box's list; the last box to let go deletes it.
    QSharedPointer<QStringListModel> sharedItems_;
    bool sharesItemLists_ = true;
};

} // namespace kub::ted::gui
