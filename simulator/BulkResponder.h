#pragma once

// The instrument's side of a bulk session. In a session opened by SBS mode 3 the program sends
// packets (HBS), each acknowledged, and ends each area with ESS, which stores the area; in one
// opened by mode 2 the program asks for an area (HBR) and the instrument sends it in packets,
// each acknowledged by the program, then ESS. EXI inside a session is only a keep-alive; RJC
// discards what was not yet stored.

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <atomic>
#include <functional>
#include <optional>

namespace platform::instrument {

struct AreaAddress {
    int category = 0;
    int memType = 0;
    int number = 0;
    friend bool operator==(const AreaAddress &, const AreaAddress &) = default;
    friend size_t qHash(const AreaAddress &a, size_t seed = 0) { return qHashMulti(seed, a.category, a.memType, a.number); }
};

class BulkResponder {
public:
    static constexpr int kPacketSize = 152;

    struct Memory {
        std::function<QByteArray(const AreaAddress &)> read;
        std::function<void(const AreaAddress &, const QByteArray &)> write;
    };
    using Send = std::function<void(const QByteArray &)>;

    BulkResponder(Memory memory, Send send);

    // Handles one bulk message; false when the message is no bulk message.
    bool handle(int command, const QByteArray &message);

    // Faults, for tests: the next n packets are answered with ERR; the next n packets sent are
    // given a wrong CRC; areas sent are cut short by n bytes; bulk messages go unanswered.
    void setErrorReplies(int n) { errorReplies_ = n; }
    void setSilent(bool silent) { silent_ = silent; }
    // The next bulk reply comes this late.
    void delayNextReply(int ms) { delayMs_ = ms; }
    // Packets sent name the next area instead of the one asked for.
    void setForeignPackets(bool foreign) { foreignPackets_ = foreign; }
    void setCorruptPackets(int n) { corruptPackets_ = n; }
    void setShortBy(int bytes) { shortBy_ = bytes; }
    // Requests for this area and packets sent to it go unanswered (as the instrument stalls on
    // one area); the other areas are answered. Nullopt ends it.
    void setSilentArea(std::optional<AreaAddress> area);

    // Called on the instrument's thread before each packet it takes or sends, with the packet's
    // area, so that a test can lay a fault on that very packet (through the setters above).
    using PacketHook = std::function<void(const AreaAddress &area, bool fromProgram)>;
    void setPacketHook(PacketHook hook);

    bool inSession() const { return mode_ != 0; }
    int seriesEnds() const { return seriesEnds_; }

private:
    bool takeErrorReply();
    void acknowledge(const AreaAddress &area);
    void startSending(const AreaAddress &area);
    void sendCurrentPacket();
    void reject();

    Memory memory_;
    Send send_;
    // 0 outside a session, else the SBS mode; written on the instrument's thread, read by tests.
    std::atomic_int mode_{0};
    QHash<AreaAddress, QByteArray> incoming_; // received, not yet stored by ESS

    // The area being sent to the program and where it stands.
    AreaAddress outgoingArea_;
    QByteArray outgoing_;
    qsizetype outgoingOffset_ = -1; // -1: nothing being sent
    bool endSent_ = false;

    void reply(const QByteArray &message);

    std::atomic_bool silent_{false};
    std::atomic_int delayMs_{0};
    std::atomic_bool foreignPackets_{false};
    std::atomic_int errorReplies_{0};
    std::atomic_int corruptPackets_{0};
    std::atomic_int shortBy_{0};
    std::atomic_int seriesEnds_{0};
    std::atomic<qint64> silentArea_{-1}; // category, memory type and number packed; -1 for none
    bool isSilentArea(const AreaAddress &area) const;
    QMutex hookMutex_;
    PacketHook packetHook_;
    void callPacketHook(const AreaAddress &area, bool fromProgram);
};

} // namespace platform::instrument
