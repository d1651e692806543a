#include <sk/source/midi/DeviceSearcher.h>

#include <sk/source/midi/IMidiInHandler.h>
#include <sk/source/midi/InDevice.h>
#include <sk/source/midi/OutDevice.h>

#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsCatalog.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace kub::skpr::midi {

namespace {

// Any well-formed parameter reply about the element asked counts, whatever its area.
bool isReplyTo(const QByteArray &message, int element)
{
    if (message.isEmpty())
        return false;
    try {
        sysex::IPSDecoder decoder;
        decoder.decode(message);
        return !decoder.values().isEmpty() && decoder.header().index == element;
    } catch (const sysex::msg_error &) {
        return false; // not a parameter reply: not the instrument
    }
}

// What the inputs of one round have heard, shared with their receiving threads.
struct RoundState {
    std::mutex mutex;
    std::condition_variable_any changed;
    std::vector<bool> answered;
};

// One input port listening during a round.
class Listener final : public IMidiInHandler {
public:
    Listener(const InDeviceInfo &info, RoundState &state, int index, int element)
        : port(info), state_(state), index_(index), element_(element)
    {
    }

    void handleMidiIn() override
    {
        if (!isReplyTo(port.takeMessage(), element_))
            return;
        std::lock_guard lock(state_.mutex);
        state_.answered[size_t(index_)] = true;
        state_.changed.notify_all();
    }

    InDevice port;

private:
    RoundState &state_;
    int index_;
    int element_;
};

} // namespace

bool DeviceSearcher::search(const InDeviceInfoList &inputs, const OutDeviceInfoList &outputs, InDeviceInfo *in,
                            OutDeviceInfo *out, std::stop_token stop) const
{
    QList<InDeviceInfo> ins;
    for (const InDeviceInfo &i : inputs) {
        if (i.isUnmapped())
            ins << i;
    }
    QList<OutDeviceInfo> outs;
    for (const OutDeviceInfo &o : outputs) {
        if (o.isUnmapped())
            outs << o;
    }
    if (ins.isEmpty() || outs.isEmpty())
        return false;

    // The first output that gets an answer lies within the first `answering` outputs and beyond
    // the first `silent` ones.
    int round = 0;
    const auto nextElement = [&round] { return round++ % kModelNameLength; };
    if (probeRound(outs, ins, nextElement(), false, stop).isEmpty())
        return false;
    qsizetype silent = 0;
    qsizetype answering = outs.size();
    while (answering - silent > 1) {
        const qsizetype middle = (silent + answering) / 2;
        if (probeRound(outs.first(middle), ins, nextElement(), false, stop).isEmpty())
            silent = middle;
        else
            answering = middle;
        if (stop.stop_requested())
            return false;
    }
    const QList<int> heard = probeRound({outs.at(answering - 1)}, ins, nextElement(), true, stop);
    if (heard.isEmpty())
        return false; // it stopped answering meanwhile
    *in = ins.at(heard.first());
    *out = outs.at(answering - 1);
    return true;
}

QList<int> DeviceSearcher::probeRound(const QList<OutDeviceInfo> &outputs, const QList<InDeviceInfo> &inputs,
                                      int element, bool firstOnly, const std::stop_token &stop) const
{
    RoundState state;
    state.answered.assign(size_t(inputs.size()), false);
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < inputs.size(); ++i) {
        auto listener = std::make_unique<Listener>(inputs.at(i), state, i, element);
        if (listener->port.open()) {
            listener->port.setHandler(listener.get());
            listeners.push_back(std::move(listener));
        }
    }
    std::vector<std::unique_ptr<OutDevice>> ports;
    for (const OutDeviceInfo &info : outputs) {
        auto port = std::make_unique<OutDevice>(info);
        if (port->open())
            ports.push_back(std::move(port));
    }

    QList<int> heard;
    if (!listeners.empty() && !ports.empty()) {
        // The model name of System (work memory, area 0): any instrument answers it.
        sysex::IPREncoder request(sysex::PS::System, sysex::PS::Work);
        request.setIndex(quint16(element));
        QByteArray message;
        request.encode(message);
        for (const auto &port : ports)
            port->send(message);

        // A later input wins only once every earlier one has had its whole probe time.
        const auto decided = [&] {
            for (bool answered : state.answered) {
                if (answered)
                    return true;
                if (firstOnly)
                    return false;
            }
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(probeTimeoutMs_);
        std::unique_lock lock(state.mutex);
        state.changed.wait_until(lock, stop, deadline, decided);
        for (int i = 0; i < inputs.size(); ++i) {
            if (state.answered[size_t(i)])
                heard << i;
        }
    }

    // A reply after this point finds no handler and is dropped with the port.
    for (const auto &listener : listeners)
        listener->port.setHandler(nullptr);
    return heard;
}

} // namespace kub::skpr::midi
