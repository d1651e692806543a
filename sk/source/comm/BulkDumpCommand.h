#pragma once

#include <sk/source/comm/SystemParameterCommand.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/midi/sysex/SCMEncoder.h>

#include <QElapsedTimer>
#include <QHash>
#include <QIODevice>
#include <QList>

#include <initializer_list>
#include <memory>
#include <vector>


namespace kub::skpr::comm {

// What the target area of a bulk transfer must look like before the session opens.
struct AreaCheck {
    bool checkArea = false;
    bool exists = false;
    QString name;
    int size = 0;
};
// The name the lists use: the target area as a row showed it.
using AreaItem = AreaCheck;

// The engine of one bulk session: SBS, packets each acknowledged, ESS per area, EXI. A step
// waits at most stepTimeout for its reply; a missing or unreadable reply is answered with ERR
// and waited for again, at most three times, then the session is rejected (RJC).
class BulkDumpCommand : public SystemParameterCommand {
    Q_OBJECT

public:
    static constexpr int kDefaultStepTimeoutMs = 2500;
    static constexpr int kDefaultPacketSize = 152;
    static constexpr int kMinimumPacketSize = 32;
    static constexpr unsigned kMaxRetries = 3;

    enum State { Start = 0, WaitPacketAck = 1, WaitStartAck = 2, WaitEndAck = 4, Receiving = 5, Abort = 6, End = 7 };
    enum Direction { PcSends = 0, PcReceives = 1 };
    enum Option { OptionZoneNotice = 0, OptionZoneByMemoryWrite = 1, OptionZoneMemoryAddress = 2, OptionZone = 3 };

    struct Item {
        int direction = PcSends;
        int category = 0;
        int number = 0;
        int memType = 0;
        QByteArray data;      // what the PC sends
        int expectedSize = 0; // what the PC receives
    };

    BulkDumpCommand(midi::DeviceHandler *handler, int category, int number, QIODevice *device,
                    QObject *parent = nullptr);
    ~BulkDumpCommand() override;

    static bool isAnyRunning();
    // The step time-out of commands created from now on; tests shorten it.
    static void setDefaultStepTimeout(int ms);

    virtual void setItems(const QList<QByteArray> &items) { itemList_ = items; }
    virtual bool hasData(const Item &item) const = 0;

    // What the builders fill in before the command is queued.
    int memType = sysex::PS::User;
    AreaCheck areaCheck;
    QString lcdImagePath;
    QList<data::DataCategory::TransferItem> extraEntries;
    bool mainEntryFirst = true;
    QHash<int, QVariant> options;

    int category() const { return category_; }
    int number() const { return number_; }
    int state() const { return state_; }
    int quietLimitMs() const override;
    // The session ended because a step got no reply at all through its retries (a silent
    // instrument), not by broken replies or the instrument's own refusal. Read once the command
    // ended.
    bool wentUnanswered() const { return unanswered_; }

protected:
    void prepare() override;
    void finalize() override;
    QVariant result() const override { return result_; }

    void setState(int s);
    void restartStep();
    void sendMessage(const sysex::Encoder &message);
    QByteArray receiveNext();
    QByteArray waitReplyOf(std::initializer_list<int> kinds, int *kind = nullptr);
    bool checkReply(const QByteArray &reply);
    int bulkSessionEnableState();
    bool checkBulkSessionEnabled();
    QList<QByteArray> splitPackets(const QByteArray &data) const;
    int firstItemWithData(int from) const;
    Item &currentItem();
    QString readAreaName();
    // RJC for the current item, or for the command's own area when it has no items.
    sysex::RJCEncoder rejection() const;
    // Sends RJC for the current item, sets the error and aborts.
    void rejectSession(int errorCode);
    // Halves the packet size after an ERR from the instrument and sends the first packet again.
    void shrinkPackets();
    void sendFirstPacket();
    void addItem(const Item &item);
    int itemCount() const { return int(items_.size()); }

    QIODevice *device_;
    QList<QByteArray> packets_;
    int currentItemIndex_ = 0;
    qint64 bytesDone_ = 0;
    qint64 bytesTotal_ = 0;
    QVariant result_;

    // A time-out (0) or an unreadable reply (its msg_error code) awaits checkReply.
    void noteFault(int code);

private:

    int category_;
    int number_;
    std::atomic_int state_{Start}; // read by the keep-alive of a paused session
    QElapsedTimer stepTimer_;
    unsigned retryCount_ = 0;
    std::vector<std::unique_ptr<Item>> items_;
    QList<QByteArray> itemList_;
    bool faultPending_ = false;
    int faultCode_ = 0;
    bool abortForced_ = false;
    std::atomic_bool unanswered_{false};
    int stepTimeout_;
    int packetSize_ = kDefaultPacketSize;
};

} // namespace kub::skpr::comm
