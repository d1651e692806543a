// The MIDI calls over in-process devices: device lists, buffers, callbacks and their threads,
// closing while callbacks run; how a buffer is cut into whole messages for the ALSA encoder.

#include <tests/support/TestMain.h>

#include <platform/winmm/MidiMessages.h>
#include <platform/winmm/VirtualMidiDevice.h>
#include <platform/winmm/mmsystem.h>

#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using platform::winmm::VirtualMidiDevice;

namespace {

// An id is the device's current position in the list, so look it up after the devices a test needs
// exist. If two devices share a name, the lowest id wins. Without a match the result is -1, which
// the tests compare against directly.
int findInput(const QString &name)
{
    const UINT n = midiInGetNumDevs();
    for (UINT id = 0; id < n; ++id) {
        MIDIINCAPSW caps{};
        if (midiInGetDevCapsW(id, &caps, sizeof caps) == MMSYSERR_NOERROR
            && QString::fromUtf16(caps.szPname) == name)
            return int(id);
    }
    return -1;
}

int findOutput(const QString &name)
{
    const UINT n = midiOutGetNumDevs();
    for (UINT id = 0; id < n; ++id) {
        MIDIOUTCAPSW caps{};
        if (midiOutGetDevCapsW(id, &caps, sizeof caps) == MMSYSERR_NOERROR
            && QString::fromUtf16(caps.szPname) == name)
            return int(id);
    }
    return -1;
}

// An open input with one 256-byte buffer that is handed back in the callback, as the port does.
struct InputProbe {
    HMIDIIN handle = nullptr;
    MIDIHDR header{};
    char buffer[256] = {};
    QMutex mutex;
    QList<QByteArray> longData;
    QList<DWORD> shortData;
    // Written on the callback's thread and read by the test, hence atomic like the two counters
    // below.
    std::atomic<Qt::HANDLE> callbackThread{nullptr};
    std::atomic_int callbackSleepMs{0};
    std::atomic_int callbacks{0};

    static void callback(HMIDIIN h, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR)
    {
        auto *self = reinterpret_cast<InputProbe *>(instance);
        // Recorded before the count goes up, so a test that has seen the count change also sees
        // the thread.
        self->callbackThread = QThread::currentThreadId();
        // Counted before the sleep and before anything is stored: a count of 1 means that a
        // callback has begun, not that it has ended.
        ++self->callbacks;
        if (self->callbackSleepMs)
            QThread::msleep(self->callbackSleepMs);
        // Taken after the sleep, so that a slow callback does not block received() in the test
        // thread meanwhile.
        QMutexLocker lock(&self->mutex);
        if (msg == MIM_DATA) {
            self->shortData << DWORD(p1);
        } else if (msg == MIM_LONGDATA) {
            auto *hdr = reinterpret_cast<MIDIHDR *>(p1);
            // A buffer that comes back with nothing recorded is not queued again, so it stays out
            // of the device's hands and can be unprepared.
            if (hdr->dwBytesRecorded) {
                // The bytes are copied out first, because once the buffer is queued again the
                // device may overwrite it.
                self->longData << QByteArray(hdr->lpData, hdr->dwBytesRecorded);
                hdr->dwBytesRecorded = 0;
                // There is only this one buffer, so the rest of a message longer than 256 bytes
                // can arrive only after this call.
                midiInAddBuffer(h, hdr, sizeof *hdr);
            }
        }
    }

    // Opens, prepares, queues and starts, in that order, since a buffer must be prepared before it
    // can be queued. The result is the error of midiInOpen if that fails, otherwise the result of
    // midiInStart. The probe's own address becomes the callback instance, so the probe must not
    // move or die while the handle is open.
    MMRESULT open(int id)
    {
        MMRESULT r = midiInOpen(&handle, UINT(id), DWORD_PTR(&callback), DWORD_PTR(this), CALLBACK_FUNCTION);
        if (r != MMSYSERR_NOERROR)
            return r;
        header.lpData = buffer;
        header.dwBufferLength = sizeof buffer;
        midiInPrepareHeader(handle, &header, sizeof header);
        midiInAddBuffer(handle, &header, sizeof header);
        return midiInStart(handle);
    }

    // The reset has to come before the other two calls: while the buffer is queued, both
    // unpreparing and closing answer MIDIERR_STILLPLAYING.
    void close()
    {
        midiInStop(handle);
        midiInReset(handle);
        midiInUnprepareHeader(handle, &header, sizeof header);
        QCOMPARE(midiInClose(handle), MMSYSERR_NOERROR);
    }

    // Returns a copy made under the lock, so a test can poll it while callbacks are still adding
    // messages.
    QList<QByteArray> received()
    {
        QMutexLocker lock(&mutex);
        return longData;
    }
};

// Fills with 0x11, a plain data byte below 0x80, between F0 and F7: sysex(4) is F0 11 11 F7. The
// length must be at least 2 to hold both end bytes.
QByteArray sysex(int length)
{
    QByteArray m(length, '\x11');
    m[0] = char(0xF0);
    m[length - 1] = char(0xF7);
    return m;
}

} // namespace

// Each test creates its own virtual device under a name of its own and finds it by that name, so
// other devices in the list do not disturb it.
class TestWinmm : public QObject {
    Q_OBJECT

private slots:
    void devicesAppearAndLeave();
    void longMessagesFillBuffersInTurn();
    void shortMessagesAreNotLongData();
    void nothingArrivesWithoutABuffer();
    void sentMessagesReachTheDevice();
    void closeRefusesWhileBuffersArePending();
    void aDeviceOpensOnce();
    void closeWaitsForARunningCallback();
    void clockCountsMilliseconds();
    void buffersBecomeWholeMessages_data();
    void buffersBecomeWholeMessages();
};

void TestWinmm::devicesAppearAndLeave()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Sim In"), QStringLiteral("Sim Out"), {});
    // The last argument comes back as wMid; the device above, created without it, reports
    // MM_UNMAPPED.
    auto registered = VirtualMidiDevice::create(QStringLiteral("Maker In"), QString(), {}, 0x0041);
    const int in = findInput(QStringLiteral("Sim In"));
    const int out = findOutput(QStringLiteral("Sim Out"));
    QVERIFY(in >= 0);
    QVERIFY(out >= 0);
    MIDIINCAPSW caps{};
    QCOMPARE(midiInGetDevCapsW(UINT(in), &caps, sizeof caps), MMSYSERR_NOERROR);
    QCOMPARE(caps.wMid, MM_UNMAPPED);
    QCOMPARE(midiInGetDevCapsW(UINT(findInput(QStringLiteral("Maker In"))), &caps, sizeof caps), MMSYSERR_NOERROR);
    QCOMPARE(caps.wMid, WORD(0x0041));
    QCOMPARE(findOutput(QStringLiteral("Maker In")), -1); // input only
    // Ids run from 0 to the count less one, so the count itself is the first invalid id.
    QCOMPARE(midiInGetDevCapsW(midiInGetNumDevs(), &caps, sizeof caps), MMSYSERR_BADDEVICEID);

    // Destroying the object takes its input and its output off the lists together.
    device.reset();
    QCOMPARE(findInput(QStringLiteral("Sim In")), -1);
    QCOMPARE(findOutput(QStringLiteral("Sim Out")), -1);
}

void TestWinmm::longMessagesFillBuffersInTurn()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Long In"), QString(), {});
    InputProbe probe;
    QCOMPARE(probe.open(findInput(QStringLiteral("Long In"))), MMSYSERR_NOERROR);
    QVERIFY(device->isInputOpen());

    // The 192 bytes fit into one buffer. The next message does not use the 64 bytes left over but
    // starts in a fresh buffer, and its 300 bytes arrive as 256 and then 44: three callbacks in
    // all.
    device->send(sysex(192));
    device->send(sysex(300));
    QTRY_COMPARE(probe.received().size(), 3);
    const QList<QByteArray> got = probe.received();
    QCOMPARE(got[0], sysex(192));
    QCOMPARE(got[1].size(), 256);
    QCOMPARE(got[2].size(), 44);
    QCOMPARE(got[1] + got[2], sysex(300));
    QVERIFY(probe.callbackThread != QThread::currentThreadId());
    probe.close();
    QVERIFY(!device->isInputOpen());
}

void TestWinmm::shortMessagesAreNotLongData()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Short In"), QString(), {});
    InputProbe probe;
    QCOMPARE(probe.open(findInput(QStringLiteral("Short In"))), MMSYSERR_NOERROR);
    device->send(QByteArray("\x90\x3C\x40", 3));
    QTRY_COMPARE(probe.callbacks.load(), 1);
    QCOMPARE(probe.received().size(), 0);
    // The three bytes are packed with the status lowest: 0x90 | 0x3C << 8 | 0x40 << 16 is
    // 0x403C90.
    QCOMPARE(probe.shortData, QList<DWORD>{0x403C90});
    probe.close();
}

void TestWinmm::nothingArrivesWithoutABuffer()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Bare In"), QString(), {});
    HMIDIIN handle = nullptr;
    // Serves only as the callback's instance; its open() is not used because that would queue a
    // buffer.
    InputProbe probe;
    QCOMPARE(midiInOpen(&handle, UINT(findInput(QStringLiteral("Bare In"))), DWORD_PTR(&InputProbe::callback),
                        DWORD_PTR(&probe), CALLBACK_FUNCTION),
             MMSYSERR_NOERROR);
    midiInStart(handle);
    device->send(sysex(10));
    // Callbacks come on another thread, so a wrong one needs time to show up before the count is
    // checked.
    QTest::qWait(50);
    QCOMPARE(probe.callbacks.load(), 0);
    // Closes without a reset, since no buffer was ever queued.
    QCOMPARE(midiInClose(handle), MMSYSERR_NOERROR);
}

void TestWinmm::sentMessagesReachTheDevice()
{
    QMutex mutex;
    QList<QByteArray> arrived;
    auto device = VirtualMidiDevice::create(QString(), QStringLiteral("Send Out"), [&](const QByteArray &m) {
        QMutexLocker lock(&mutex);
        arrived << m;
    });
    struct Done {
        std::atomic_int count{0};
        std::atomic<Qt::HANDLE> thread{nullptr};
        static void callback(HMIDIOUT, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR)
        {
            auto *self = reinterpret_cast<Done *>(instance);
            // Counts a message only if its header is already marked done when MOM_DONE arrives.
            if (msg == MOM_DONE && (reinterpret_cast<MIDIHDR *>(p1)->dwFlags & MHDR_DONE)) {
                self->thread = QThread::currentThreadId();
                ++self->count;
            }
        }
    } done;
    HMIDIOUT handle = nullptr;
    QCOMPARE(midiOutOpen(&handle, UINT(findOutput(QStringLiteral("Send Out"))), DWORD_PTR(&Done::callback),
                         DWORD_PTR(&done), CALLBACK_FUNCTION),
             MMSYSERR_NOERROR);
    QByteArray bytes = sysex(25);
    MIDIHDR hdr{};
    // The header points into the byte array, which must stay alive and unchanged until the message
    // is done.
    hdr.lpData = bytes.data();
    hdr.dwBufferLength = DWORD(bytes.size());
    QCOMPARE(midiOutLongMsg(handle, &hdr, sizeof hdr), MIDIERR_UNPREPARED);
    QCOMPARE(midiOutPrepareHeader(handle, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    QCOMPARE(midiOutLongMsg(handle, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    QTRY_COMPARE(done.count.load(), 1);
    QVERIFY(done.thread != QThread::currentThreadId());
    {
        QMutexLocker lock(&mutex);
        QCOMPARE(arrived, QList<QByteArray>{bytes});
    }

    // A refused message stays the caller's: not queued, so close need not wait for it.
    device->setSendFails(true);
    QVERIFY(midiOutLongMsg(handle, &hdr, sizeof hdr) != MMSYSERR_NOERROR);
    QVERIFY(!(hdr.dwFlags & MHDR_INQUEUE));
    QCOMPARE(midiOutUnprepareHeader(handle, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    QCOMPARE(midiOutClose(handle), MMSYSERR_NOERROR);
    QCOMPARE(done.count.load(), 1);
    // A closed handle is recognised and refused, not closed a second time.
    QCOMPARE(midiOutClose(handle), MMSYSERR_INVALHANDLE);
}

void TestWinmm::closeRefusesWhileBuffersArePending()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Pending In"), QString(), {});
    InputProbe probe;
    QCOMPARE(probe.open(findInput(QStringLiteral("Pending In"))), MMSYSERR_NOERROR);
    QCOMPARE(midiInClose(probe.handle), MIDIERR_STILLPLAYING);
    QCOMPARE(midiInUnprepareHeader(probe.handle, &probe.header, sizeof probe.header), MIDIERR_STILLPLAYING);
    // The reset takes the buffer out of the queue and marks it done with zero bytes, after which
    // unpreparing and closing succeed.
    QCOMPARE(midiInReset(probe.handle), MMSYSERR_NOERROR);
    QVERIFY(probe.header.dwFlags & MHDR_DONE);
    QCOMPARE(probe.header.dwBytesRecorded, 0u);
    QCOMPARE(probe.callbacks.load(), 0); // buffers handed back by a reset are not reported
    probe.close();
}

void TestWinmm::aDeviceOpensOnce()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Once In"), QStringLiteral("Once Out"), {});
    const int in = findInput(QStringLiteral("Once In"));
    const int out = findOutput(QStringLiteral("Once Out"));
    HMIDIIN first = nullptr, second = nullptr;
    QCOMPARE(midiInOpen(&first, UINT(in), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    QCOMPARE(midiInOpen(&second, UINT(in), 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    QCOMPARE(midiInClose(first), MMSYSERR_NOERROR);
    QCOMPARE(midiInOpen(&second, UINT(in), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    QCOMPARE(midiInClose(second), MMSYSERR_NOERROR);

    // The second argument makes opening the output fail. The failed attempt must not leave the
    // device taken, or the open after it would be refused.
    device->setOpenFails(false, true);
    HMIDIOUT o = nullptr;
    QVERIFY(midiOutOpen(&o, UINT(out), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR);
    device->setOpenFails(false, false);
    QCOMPARE(midiOutOpen(&o, UINT(out), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    QCOMPARE(midiOutClose(o), MMSYSERR_NOERROR);
}

void TestWinmm::closeWaitsForARunningCallback()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Slow In"), QString(), {});
    auto probe = std::make_unique<InputProbe>();
    QCOMPARE(probe->open(findInput(QStringLiteral("Slow In"))), MMSYSERR_NOERROR);
    probe->callbackSleepMs = 100;
    device->send(sysex(20));
    // The count rises before the callback's 100 ms sleep, so the stop below meets a callback that
    // is still running.
    QTRY_COMPARE(probe->callbacks.load(), 1);
    midiInStop(probe->handle); // returns only once the callback has finished
    // Compared at once, without polling: the stored message proves that the stop waited for the
    // callback to end.
    QCOMPARE(probe->received().size(), 1);
    // Sent after the stop, so a callback for it would have to come before the close returns or not
    // at all.
    device->send(sysex(20));
    midiInReset(probe->handle);
    midiInUnprepareHeader(probe->handle, &probe->header, sizeof probe->header);
    QCOMPARE(midiInClose(probe->handle), MMSYSERR_NOERROR);
    probe.reset(); // a late callback would now touch freed memory
    QTest::qWait(50);
}

void TestWinmm::clockCountsMilliseconds()
{
    const DWORD start = timeGetTime();
    QThread::msleep(20);
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF8 to 0x0000000C gives
    // 20.
    const DWORD elapsed = timeGetTime() - start;
    // One millisecond of slack below 20 allows for rounding; the upper limit would catch a clock
    // that counts in a finer unit.
    QVERIFY(elapsed >= 19 && elapsed < 1000);
}

void TestWinmm::buffersBecomeWholeMessages_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("two messages") << QByteArray::fromHex("903c64b00740") << QStringList{"903c64", "b00740"};
    // The data bytes 3e 64 have no status of their own, so the earlier 90 is put in front of them.
    QTest::newRow("running status") << QByteArray::fromHex("903c643e64") << QStringList{"903c64", "903e64"};
    QTest::newRow("program, tune request") << QByteArray::fromHex("c07ff6") << QStringList{"c07f", "f6"};
    // A new status byte ends an open sysex, and the missing F7 is added.
    QTest::newRow("sysex without F7, then a note") << QByteArray::fromHex("f00102903c64")
                                                  << QStringList{"f00102f7", "903c64"};
    QTest::newRow("sysex without F7 at the end") << QByteArray::fromHex("f007") << QStringList{"f007f7"};
    QTest::newRow("stray data bytes") << QByteArray::fromHex("4064903c64") << QStringList{"903c64"};
    // The note has only one of its two data bytes when b0 arrives, so it is dropped and the
    // controller message survives.
    QTest::newRow("cut short") << QByteArray::fromHex("903cb00740") << QStringList{"b00740"};
    // The f8 comes out first, because the sysex around it is complete only at its F7.
    QTest::newRow("real time inside sysex") << QByteArray::fromHex("f001f802f7") << QStringList{"f8", "f00102f7"};
    QTest::newRow("lone F7, undefined bytes") << QByteArray::fromHex("f7f4fd903c64f9") << QStringList{"903c64"};
    // The sysex cancels running status, so 40 64 no longer belongs to the earlier 90 and is
    // dropped.
    QTest::newRow("no running status after sysex") << QByteArray::fromHex("903c64f07ef74064") << QStringList{"903c64", "f07ef7"};
}

void TestWinmm::buffersBecomeWholeMessages()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QStringList, messages);
    QList<QByteArray> expected;
    for (const QString &m : messages)
        expected << QByteArray::fromHex(m.toLatin1());
    QCOMPARE(platform::winmm::wholeMidiMessages(buffer), expected);
}

TONALIS_TEST_MAIN(TestWinmm)
#include "tst_winmm.moc"
