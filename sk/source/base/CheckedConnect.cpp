/*
 * Wraps QObject's signature-based connect and disconnect and decides whether a false result
 * deserves a log entry. Qt returns false for a bad signature but also when a unique connection
 * exists already or nothing was connected, so resolves() repeats the lookup to tell these cases
 * apart. Real failures go to report(), which names both ends through the describe() overloads.
 * ConnectionRecorder connects by the same path and keeps a list of its attempts.
 */
#include <sk/source/base/CheckedConnect.h>

#include <QDebug>
#include <QMetaObject>

namespace kub {

namespace {

// Qt's codes in front of a SIGNAL() or SLOT() signature.
constexpr char kSlotCode = '1';
constexpr char kSignalCode = '2';

// Whether the signal and the member are methods of their objects with arguments that fit, the
// conditions QObject checks before it connects by signature.
bool resolves(const QObject *sender, const char *signal, const QObject *receiver, const char *member)
{
    // The member may carry the signal code too, since Qt lets one signal trigger another.
    if (!sender || !receiver || !signal || !member || signal[0] != kSignalCode
        || (member[0] != kSlotCode && member[0] != kSignalCode))
        return false;
    // The code digit is skipped and the rest normalized, because the index lookups compare exact
    // text: "2moved( int )" is looked up as "moved(int)".
    const QByteArray signalSignature = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray memberSignature = QMetaObject::normalizedSignature(member + 1);
    const QMetaObject *receiverMeta = receiver->metaObject();
    const int memberIndex = member[0] == kSlotCode ? receiverMeta->indexOfSlot(memberSignature)
                                                   : receiverMeta->indexOfSignal(memberSignature);
    // The member may take fewer arguments than the signal: finished(QString) fits done(), but not
    // the other way round.
    return sender->metaObject()->indexOfSignal(signalSignature) >= 0 && memberIndex >= 0
        && QMetaObject::checkConnectArgs(signalSignature, memberSignature);
}

QString describe(const QObject *object)
{
    if (!object)
        return QStringLiteral("(null)");
    const QLatin1String className(object->metaObject()->className());
    if (object->objectName().isEmpty())
        return className;
    return QStringLiteral("%1 \"%2\"").arg(className, object->objectName());
}

QString describe(const char *signature)
{
    if (!signature || !*signature)
        return QStringLiteral("(null)");
    if (signature[0] == kSignalCode)
        return QStringLiteral("signal ") + QLatin1String(signature + 1);
    if (signature[0] == kSlotCode)
        return QStringLiteral("slot ") + QLatin1String(signature + 1);
    return QLatin1String(signature);
}

void report(const char *what, const QObject *sender, const char *signal, const QObject *receiver, const char *member)
{
    // One arg() call fills all the places in a single pass, so a "%1" inside an object name is not
    // replaced in turn.
    qCritical().noquote() << QStringLiteral("Failed to %1 %2, %3 with %4, %5")
                                 .arg(QLatin1String(what), describe(sender), describe(signal), describe(receiver),
                                      describe(member));
}

} // namespace

QMetaObject::Connection checkedConnect(const QObject *sender, const char *signal, const QObject *receiver,
                                       const char *member, Qt::ConnectionType type)
{
    QMetaObject::Connection made = QObject::connect(sender, signal, receiver, member, type);
    if (!made && !((type & Qt::UniqueConnection) && resolves(sender, signal, receiver, member)))
        report("connect", sender, signal, receiver, member);
    return made;
}

bool checkedDisconnect(const QObject *sender, const char *signal, const QObject *receiver, const char *member)
{
    const bool done = QObject::disconnect(sender, signal, receiver, member);
    if (!done && !resolves(sender, signal, receiver, member))
        report("disconnect", sender, signal, receiver, member);
    return done;
}

bool ConnectionRecorder::connect(const QObject *sender, const char *signal, const QObject *receiver,
                                 const char *member, Qt::ConnectionType type)
{
    const bool made = bool(checkedConnect(sender, signal, receiver, member, type));
    // Failed attempts are recorded as well, with made false. The signatures are copied, but the
    // object pointers are neither owned nor reset when an object is destroyed.
    connections_.append({sender, signal, receiver, member, made});
    return made;
}

} // namespace kub
