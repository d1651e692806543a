#include "DeviceSearcher.h"

#include "InDevice.h"
#include "OutDevice.h"

#include <IPREncoder.h>
#include <IPSDecoder.h>
#include <MsgError.h>
#include <PsCatalog.h>

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

namespace kub::skpr::midi {

bool DeviceSearcher::search(const InDeviceInfoList &inputs, const OutDeviceInfoList &outputs, InDeviceInfo *in,
                            OutDeviceInfo *out)
{
    for (const OutDeviceInfo &outInfo : outputs) {
        OutDevice outPort(outInfo);
        if (!outPort.isUnmapped())
            continue;
        for (const InDeviceInfo &inInfo : inputs) {
            InDevice inPort(inInfo);
            if (inPort.isUnmapped() && probe(inPort, outPort)) {
                *in = inInfo;
                *out = outInfo;
                return true;
            }
        }
    }
    return false;
}

bool DeviceSearcher::probe(AbstractInDevice &in, AbstractOutDevice &out)
{
    bool answered = false;
    if (in.open() && out.open()) {
        found_ = false;
        {
            QMutexLocker lock(&mutex_);
            underProbe_ = &in;
        }
        in.setHandler(this);

        // The model name of System (work memory, area 0), element 0: any instrument answers it.
        sysex::IPREncoder request(sysex::PS::System, sysex::PS::Work);
        QByteArray message;
        request.encode(message);
        out.send(message);

        QElapsedTimer timer;
        timer.start();
        while (!found_ && timer.elapsed() < probeTimeoutMs_)
            QThread::yieldCurrentThread();
        answered = found_;
    }
    {
        QMutexLocker lock(&mutex_);
        in.setHandler(nullptr);
        underProbe_ = nullptr;
    }
    in.close();
    out.close();
    return answered;
}

void DeviceSearcher::handleMidiIn()
{
    // The probe may be ending and holding the lock: then the reply is too late anyway.
    if (!mutex_.tryLock())
        return;
    if (underProbe_)
        examineReply();
    mutex_.unlock();
}

void DeviceSearcher::examineReply()
{
    const QByteArray message = underProbe_->takeMessage();
    if (message.isEmpty())
        return;
    try {
        sysex::IPSDecoder decoder;
        decoder.decode(message);
        if (!decoder.values().isEmpty())
            found_ = true;
    } catch (const sysex::msg_error &) {
        // Not a parameter reply: not the instrument.
    }
}

} // namespace kub::skpr::midi
