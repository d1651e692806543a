#pragma once

// The base of every librarian list: the command source the progress panel follows, and the
// senders whose signals cancel and suspend the commands the list starts. The dragging, dropping
// and reloading rules come with the lists that use them.

#include <DataCategory.h>

#include <QStringList>
#include <QTreeView>
#include <QVariant>

class QStandardItemModel;

namespace kub::skpr::comm {
class KeyboardCommunicator;
}

namespace kub::skpr::gui {

class BaseTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit BaseTreeView(QWidget *parent = nullptr);

    void setCommunicator(comm::KeyboardCommunicator *communicator) { this->communicator = communicator; }

    QObject *cancelSender = nullptr;
    const char *cancelSignal = "";
    QObject *suspendSender = nullptr;
    const char *suspendSignal = "";
    const data::DataCategory *category = nullptr;

signals:
    void commandStarted(QVariant info);
    void commandProgress(int current, int max);
    void commandFinished(QVariant result);
    void newCommandRegistered();

protected:
    // An empty list that already shows its columns.
    void setColumns(const QStringList &headers);

    comm::KeyboardCommunicator *communicator = nullptr;
    QStandardItemModel *rows = nullptr;
};

} // namespace kub::skpr::gui
