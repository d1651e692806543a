#pragma once

// Asks the user, on the GUI thread, whether a bulk send may overwrite an instrument area, while
// the asking command waits on the communication thread. A Yes to All or No to All answers every
// further question until clearLastSelected().

#include <sk/source/etc/GenericChecker.h>

#include <QMessageBox>
#include <QRecursiveMutex>

#include <atomic>

namespace kub::skpr::gui {

class DataReplaceUserConfirmChecker : public etc::GenericChecker
{
    Q_OBJECT

public:
    using GenericChecker::GenericChecker;

    // question: the BulkSendCommandResult of the target area; anything else is refused.
    bool check(const QVariant &question) override;
    // The text of the question: the category's name, " Area " and the area's number label; empty
    // when the area names no category of the current model.
    static QString areaText(const QVariant &question);

public slots:
    // The end of a batch: the next check asks again.
    void clearLastSelected();

private:
    // Held for a whole question, so questions never overlap.
    QRecursiveMutex mutex_;
    // Cleared without the mutex: the GUI thread must never wait for a question it has to answer.
    std::atomic_int lastSelected_{QMessageBox::NoButton};
};

} // namespace kub::skpr::gui
