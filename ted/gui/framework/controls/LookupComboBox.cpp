#include <ted/gui/framework/controls/LookupComboBox.h>

#include <sk/source/base/CheckedConnect.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QWeakPointer>

namespace kub::ted::gui {

namespace {

// The one model of each list that boxes show at the moment.
QSharedPointer<QStringListModel> sharedListModel(const QStringList &items)
{
    static QHash<QStringList, QWeakPointer<QStringListModel>> models;
    if (QSharedPointer<QStringListModel> model = models.value(items).toStrongRef())
        return model;
    // Later, as a box may let go of its model in the middle of its own signals.
    QSharedPointer<QStringListModel> model(new QStringListModel(items), &QObject::deleteLater);
    models.insert(items, model);
    models.removeIf([](const auto &entry) { return entry.value().isNull(); });
    return model;
}

} // namespace

LookupComboBox::LookupComboBox(QWidget *parent) : EditorPartsComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // the candidate list does the completing
    kub::checkedConnect(this, SIGNAL(editTextChanged(QString)), this, SLOT(changeSearchText(QString)));
}

LookupComboBox::~LookupComboBox()
{
    if (!candidateView_)
        return;
    // Hiding the list on the way out would set the current item of a box half destroyed.
    candidateView_->removeEventFilter(this);
    delete candidateView_;
}

QListView *LookupComboBox::candidateView()
{
    if (candidateView_)
        return candidateView_;
    candidateFilter_ = new QSortFilterProxyModel(this);
    candidateFilter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    candidateFilter_->setSourceModel(model());

    candidateView_ = new QListView;
    candidateView_->setModel(candidateFilter_);
    // Made a popup of this box from the start: turning a child of a large page into a window
    // walks the page's whole focus chain.
    candidateView_->setParent(this, Qt::Popup);
    candidateView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    candidateView_->setFocusProxy(this);
    candidateView_->installEventFilter(this);
    candidateView_->hide();
    if (candidateFont_)
        candidateView_->setFont(*candidateFont_);
    kub::checkedConnect(candidateView_, SIGNAL(clicked(QModelIndex)), this, SLOT(decideCurrentCandidate()));
    return candidateView_;
}

void LookupComboBox::replaceItems(const QStringList &items)
{
    if (!sharesItemLists_) {
        EditorPartsComboBox::replaceItems(items);
        return;
    }
    // As clearing would: no current item. A new model then makes its first item current, as
    // refilling an empty box would.
    setCurrentIndex(-1);
    QSharedPointer<QStringListModel> shared = sharedListModel(items);
    if (model() != shared.data()) {
        setModel(shared.data());
        if (candidateFilter_)
            candidateFilter_->setSourceModel(model());
    }
    sharedItems_ = shared;
    if (currentIndex() < 0 && count() > 0)
        setCurrentIndex(0);
}

void LookupComboBox::applyFont(const QFont &font)
{
    setFont(font);
    candidateFont_ = font;
    if (candidateView_)
        candidateView_->setFont(font);
    lineEdit()->setFont(font);
}

void LookupComboBox::changeSearchText(const QString &text)
{
    // Showing the current item's text (after setCurrentIndex) opens nothing.
    if (text != itemText(currentIndex()))
        showCandidate();
    if (candidatesShown_)
        candidateFilter_->setFilterFixedString(text);
}

void LookupComboBox::showCandidate()
{
    if (candidatesShown_ || !hasFocus())
        return;
    candidateView();
    candidateFilter_->setFilterFixedString(currentText());
    candidateView_->setCurrentIndex(candidateFilter_->index(0, 0));
    candidateView_->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(width(), kCandidateListHeight)));
    candidatesShown_ = true;
    candidateView_->show();
}

void LookupComboBox::decideCurrentCandidate()
{
    const int row = candidateFilter_->mapToSource(candidateView_->currentIndex()).row();
    if (row >= 0)
        setCurrentIndex(row);
    candidateView_->hide();
}

void LookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (candidatesShown_) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            decideCurrentCandidate();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::sendEvent(candidateView_, &copy);
            return;
        }
        default:
            break;
        }
    }
    EditorPartsComboBox::keyPressEvent(event);
}

void LookupComboBox::showPopup()
{
    if (candidateView_)
        candidateView_->hide();
    EditorPartsComboBox::showPopup();
}

bool LookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != candidateView_)
        return EditorPartsComboBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            candidateView_->hide();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            return false;
        default: {
            // Typing goes on in the edit field; Return and Enter reach keyPressEvent.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(this, &copy);
            return true;
        }
        }
    }
    case QEvent::MouseButtonPress:
        // A press on the pop-up window itself lies outside it; rows are pressed on the viewport.
        candidateView_->hide();
        return true;
    case QEvent::Hide:
        // Whatever closed the list, the edit field shows the current item again.
        setCurrentIndex(currentIndex());
        candidatesShown_ = false;
        break;
    default:
        break;
    }
    return EditorPartsComboBox::eventFilter(watched, event);
}

} // namespace kub::ted::gui

#include "moc_LookupComboBox.cpp"
