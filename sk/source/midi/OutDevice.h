#pragma once

#include <sk/source/midi/AbstractOutDevice.h>

#include <platform/winmm/mmsystem.h>

#include <QRecursiveMutex>

#include <atomic>
#include <list>

namespace kub::skpr::midi {

// An output port of the system. Every message, channel messages too, goes out as a long message;
// its buffer stays alive until the system reports it done.
class OutDevice : public AbstractOutDevice {
    Q_OBJECT

public:
    explicit OutDevice(const OutDeviceInfo &info, QObject *parent = nullptr);
    // Closes an open port, so that the system never calls back into a destroyed object.
    ~OutDevice() override;

    bool open() override;
    void close() override;
    bool isUnmapped() override;
    // Messages handed to the system and not yet reported done.
    qsizetype pendingCount();

public slots:
    void send(QByteArray message) override;

private:
    struct Pending {
        QByteArray bytes;
        MIDIHDR header{};
    };

    static void midiOutCallback(HMIDIOUT handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

    HMIDIOUT handle_ = nullptr;
    QRecursiveMutex portMutex_;
    // Read by the callback without the port mutex, like the input port's closing flag.
    std::atomic_bool opened_{false};
    std::list<Pending> pending_;
};

} // namespace kub::skpr::midi
