/*
 * Plays the instrument's half of a bulk session, driven one message at a time through handle().
 * SBS sets the mode; HBS packets then gather per area in incoming_ until ESS writes them to
 * memory, or HBR loads an area that leaves one packet per ACK. The test faults are atomics and the
 * hook has a mutex, but the session buffers have no lock, so handle() must not run on two threads
 * at once.
 */
#include <simulator/BulkResponder.h>

#include <sk/source/midi/sysex/ControlEncoders.h>
#include <sk/source/midi/sysex/HBSDecoder.h>
#include <sk/source/midi/sysex/HBSEncoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SCMDecoder.h>
#include <sk/source/midi/sysex/SCMEncoder.h>
#include <sk/source/midi/sysex/SysexBits.h>
#include <sk/source/midi/sysex/SysexFrame.h>

#include <QThread>

namespace platform::instrument {

using namespace kub::skpr::sysex;

namespace {

constexpr int kSendMode = 3;    // the program sends
constexpr int kReceiveMode = 2; // the program receives

AreaAddress addressOf(const AreaBody &a)
{
    return {a.category, a.memType, a.number};
}

} // namespace

BulkResponder::BulkResponder(Memory memory, Send send) : memory_(std::move(memory)), send_(std::move(send)) {}

void BulkResponder::reply(const QByteArray &message)
{
    // Taking and clearing the delay in one step makes it count for one reply and loses none set
    // meanwhile by another thread.
    if (const int delay = delayMs_.exchange(0); delay > 0)
        QThread::msleep(ulong(delay));
    send_(message);
}

bool BulkResponder::handle(int command, const QByteArray &message)
{
    if (silent_)
        return command != Command::IPR && command != Command::IPS;
    switch (command) {
    case Command::SBS: {
        mode_ = readByte(message, kBodyOffset);
        // A new session drops an unfinished send, so a late ACK cannot push the old area on.
        outgoingOffset_ = -1;
        reply(ACKEncoder(0, 0, 0).encode());
        return true;
    }
    case Command::HBS: {
        if (mode_ != kSendMode)
            return true;
        HBSDecoder packet;
        // A packet that fails to decode has added nothing to incoming_, so its repeat is not
        // stored twice.
        try {
            packet.decode(message);
        } catch (const msg_error &e) {
            reply(ERREncoder(e.code()).encode());
            return true;
        }
        if (isSilentArea(addressOf(packet.area())))
            return true;
        // The hook runs before the fault counter is read, so a setErrorReplies(1) made inside it
        // hits this very packet.
        callPacketHook(addressOf(packet.area()), true);
        if (takeErrorReply())
            return true;
        incoming_[addressOf(packet.area())].append(packet.data());
        acknowledge(addressOf(packet.area()));
        return true;
    }
    case Command::ESS: {
        SCMDecoder end;
        end.decode(message);
        const AreaAddress area = addressOf(end.area());
        // An ESS without packets is acknowledged but writes nothing; otherwise it would replace
        // the area with empty data.
        if (incoming_.contains(area))
            memory_.write(area, incoming_.take(area));
        acknowledge(area);
        return true;
    }
    case Command::HBR: {
        SCMDecoder request;
        request.decode(message);
        if (mode_ == kReceiveMode && !isSilentArea(addressOf(request.area())))
            startSending(addressOf(request.area()));
        return true;
    }
    case Command::ACK:
        if (outgoingOffset_ < 0)
            return true;
        if (endSent_) {
            outgoingOffset_ = -1; // the program has the whole area
        } else {
            // The step is a full packet even after a short one: 200 bytes go at offsets 0 and 152,
            // and at 304 ESS follows.
            outgoingOffset_ += kPacketSize;
            sendCurrentPacket();
        }
        return true;
    case Command::ERR:
        if (outgoingOffset_ >= 0 && !endSent_)
            sendCurrentPacket(); // the program could not read it: once more
        return true;
    case Command::RJC:
        reject();
        return true;
    case Command::EXI:
        return true; // keep-alive or end of the exchange: what was stored stays stored
    case Command::EBS:
        ++seriesEnds_;
        reject();
        return true;
    default:
        return false;
    }
}

void BulkResponder::setPacketHook(PacketHook hook)
{
    QMutexLocker lock(&hookMutex_);
    packetHook_ = std::move(hook);
}

void BulkResponder::callPacketHook(const AreaAddress &area, bool fromProgram)
{
    // The lock is held while the hook runs: a hook that calls setPacketHook() would deadlock, and
    // replacing a hook waits until the running call is over.
    QMutexLocker lock(&hookMutex_);
    if (packetHook_)
        packetHook_(area, fromProgram);
}

bool BulkResponder::takeErrorReply()
{
    if (errorReplies_ <= 0)
        return false;
    --errorReplies_;
    reply(ERREncoder(0).encode());
    return true;
}

void BulkResponder::acknowledge(const AreaAddress &area)
{
    reply(ACKEncoder(area.category, area.memType, quint16(area.number)).encode());
}

void BulkResponder::startSending(const AreaAddress &area)
{
    outgoingArea_ = area;
    outgoing_ = memory_.read(area);
    // The cut is limited to the area's size; an area left empty is sent as ESS alone.
    outgoing_.chop(std::min<qsizetype>(shortBy_, outgoing_.size()));
    outgoingOffset_ = 0;
    endSent_ = false;
    sendCurrentPacket();
}

void BulkResponder::sendCurrentPacket()
{
    if (outgoingOffset_ >= outgoing_.size()) {
        endSent_ = true;
        reply(ESSEncoder(outgoingArea_.category, outgoingArea_.memType, quint16(outgoingArea_.number)).encode());
        return;
    }
    callPacketHook(outgoingArea_, false);
    HBSEncoder packet(outgoingArea_.category, outgoingArea_.memType,
                      quint16(outgoingArea_.number + (foreignPackets_ ? 1 : 0)));
    packet.setData(outgoing_.mid(outgoingOffset_, kPacketSize));
    QByteArray bytes = packet.encode();
    if (corruptPackets_ > 0) {
        --corruptPackets_;
        // Only the encoded copy is changed, so a repeat after ERR is built afresh from outgoing_.
        bytes[bytes.size() - 2] = char(bytes[bytes.size() - 2] ^ 0x01); // in the CRC field
    }
    reply(bytes);
}

namespace {

qint64 packArea(const AreaAddress &area)
{
    // Category 1, memory type 2, number 3 give 0x10200000003. The quint32 cast keeps a negative
    // number from spreading its sign over the upper fields.
    return (qint64(area.category) << 40) | (qint64(area.memType) << 32) | quint32(area.number);
}

} // namespace

void BulkResponder::setSilentArea(std::optional<AreaAddress> area)
{
    silentArea_ = area ? packArea(*area) : -1;
}

bool BulkResponder::isSilentArea(const AreaAddress &area) const
{
    return silentArea_ == packArea(area);
}

void BulkResponder::reject()
{
    incoming_.clear();
    outgoingOffset_ = -1;
    mode_ = 0;
}

} // namespace platform::instrument
