#pragma once

// Signal connections made by signature (SIGNAL()/SLOT()) that say so when they do not take: the
// failure is logged with qCritical in every build type, naming both ends, and the result is
// returned as QObject's own functions return it.

#include <QByteArray>
#include <QList>
#include <QObject>

namespace kub {

// QObject::connect. A Qt::UniqueConnection refused because it exists already is no failure.
QMetaObject::Connection checkedConnect(const QObject *sender, const char *signal, const QObject *receiver,
                                       const char *member, Qt::ConnectionType type = Qt::AutoConnection);
// QObject::disconnect. Finding nothing connected is no failure; a signature that names nothing is.
bool checkedDisconnect(const QObject *sender, const char *signal, const QObject *receiver, const char *member);

// Checked connections that are remembered, each with whether it took, for whoever wants to see
// afterwards what an object wired.
class ConnectionRecorder
{
public:
    struct Connection {
        const QObject *sender;
        QByteArray signal;
        const QObject *receiver;
        QByteArray member;
        bool made;
    };

    bool connect(const QObject *sender, const char *signal, const QObject *receiver, const char *member,
                 Qt::ConnectionType type = Qt::AutoConnection);
    const QList<Connection> &connections() const { return connections_; }

private:
    QList<Connection> connections_;
};

} // namespace kub
