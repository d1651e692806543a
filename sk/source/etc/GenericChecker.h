#pragma once

// The question a bulk send asks, on the communication thread, before it overwrites an area that
// already holds data. The question is a BulkSendCommandResult naming the area.

#include <QObject>
#include <QVariant>

namespace kub::skpr::etc {

class GenericChecker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // May block until answered, emitting waitRequired() while it waits.
    virtual bool check(const QVariant &question) = 0;

signals:
    // The asker keeps its session alive meanwhile.
    void waitRequired();
};

// Answers yes at once to every question.
class AlwaysYesChecker : public GenericChecker
{
    Q_OBJECT

public:
    using GenericChecker::GenericChecker;
    bool check(const QVariant &question) override;
};

} // namespace kub::skpr::etc
