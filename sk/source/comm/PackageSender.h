#pragma once

// Sends a package file to the instrument: checks it was made for the connected model and that
// the phrase memory can hold it, then queues one bulk send per item that holds data.

#include <sk/source/comm/KeyboardCommunicator.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/PackageFile.h>

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTemporaryFile>

namespace kub::skpr::comm {

class PackageSender : public QObject {
    Q_OBJECT

public:
    enum Result {
        Done = 0,
        SizesNotRead = 1,
        DoesNotFit = 2,
        CannotOpen = 4,
        CannotParse = 5,
        OtherModel = 6,
        NoCommunicator = 7,
    };
    // What an item in the package counts beyond its body in the instrument's memory.
    static constexpr int kPhraseHeaderBytes = 28;

    explicit PackageSender(KeyboardCommunicator *communicator, QObject *parent = nullptr);

    void setReceiver(QObject *receiver, const char *startedSlot, const char *finishedSlot, const char *progressMember,
                     const char *newCommandMember);

    int send(const QString &path);
    int check(const QString &path);

    QStringList readFailures() const { return readFailures_; }
    QStringList formatFailures() const { return formatFailures_; }

    QObject *cancelSource = nullptr;
    const char *cancelSignal = nullptr;
    QObject *suspendSource = nullptr;
    const char *suspendSignal = nullptr;
    bool skipCheck = false;

    // Whether the group's items (or, for empty or missing slots, what the instrument holds now)
    // stay below the capacity.
    static bool fitsMemory(const file::PackageFile::Group *group, const QList<unsigned> &sizes, unsigned capacity,
                           int headerSize);

signals:
    void newCommandRegistered();

private:
    // One item's bulk send, with the index of its area among the category's user areas.
    struct ItemSend {
        int index = 0;
        QList<data::DataCategory::TransferItem> items;
        QString title;
    };

    int loadPackage(const QString &path, file::PackageFile &package);
    int checkPackage(const file::PackageFile &package);
    int sendPackage(const file::PackageFile &package);
    // The sends of a category's items in index order; unusable items go to the failure lists.
    QList<ItemSend> itemSends(const file::PackageFile &package, const data::KeyboardInfo::AreaRecord &record,
                              const data::KeyboardInfo &info);
    // The sizes the instrument holds in the category's areas: those this send's check read, else
    // read now.
    QList<unsigned> instrumentSizes(const data::DataCategory *category);
    // The sends that take no more than their area holds now (sizes) first, each part in its order.
    static void putFreeingFirst(QList<ItemSend> &sends, const QList<unsigned> &sizes);

    KeyboardCommunicator *communicator_;
    KeyboardCommunicator::ReceiverSlots to_;
    QTemporaryFile packageCopy_;
    QStringList readFailures_;
    QStringList formatFailures_;
    QHash<const data::DataCategory *, QList<unsigned>> instrumentSizes_;
};

} // namespace kub::skpr::comm
