#pragma once

// A QN-4T inside this process, behind a virtual MIDI port pair: it answers parameter requests,
// takes parameter writes, keeps a value for every element of every parameter set it is asked
// about, and answers the System parameters through which the program identifies the instrument
// and asks about its memory areas. Tests tell it to misbehave; the program talks to it when no
// real instrument is connected.

#include <simulator/BulkResponder.h>
#include <simulator/PresetNames.h>
#include <simulator/UserMemory.h>

#include <sk/source/midi/sysex/MessageFields.h>
#include <sk/source/ps/PsCatalog.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::winmm {
class VirtualMidiDevice;
}

namespace platform::instrument {

namespace PS = kub::skpr::sysex::PS;
using kub::skpr::sysex::BlockNumber;
using kub::skpr::sysex::ParameterHeader;

class SimulatedInstrument {
public:
    static inline const QString kDefaultPortName = QStringLiteral("QN-4T MIDI (simulated)");
    static inline const QByteArray kModelName = QByteArrayLiteral("QN-4T   ");
    static constexpr int kRevision = 35520; // firmware 1.10
    static constexpr int kRevisionFirmware100 = 35517; // the first release: no high key follow
    static constexpr int kDefaultAreaBytes = 0x30000;

    // How replies to parameter requests go wrong.
    enum class ReplyFault {
        None,
        Silent,  // no reply at all
        Foreign,      // a well-formed reply about another area
        ForeignFirst, // a reply about another area, then the right one
        Garbled, // a reply with a broken header
        Short,   // a reply one byte short
    };

    struct LogEntry {
        qint64 timeUs; // since the instrument was created
        bool incoming; // true: from the program
        QByteArray bytes;
    };
    // Every message appears in the log once it has taken effect. A message from the program is
    // stamped when the program handed it to its port, so that its pauses show as it made them
    // however late the delivery; a message to the program when it was sent.

    // What an instrument does when switched on, such as loading its memory.
    using PowerOn = std::function<void(SimulatedInstrument &)>;

    explicit SimulatedInstrument(const QString &portName = kDefaultPortName);
    // powerOn runs on the instrument's own thread before it takes its first message; messages
    // the program sends meanwhile wait for it, but for identity requests (model name, revision),
    // which are answered at once.
    SimulatedInstrument(const QString &portName, PowerOn powerOn);
    ~SimulatedInstrument();

    SimulatedInstrument(const SimulatedInstrument &) = delete;
    SimulatedInstrument &operator=(const SimulatedInstrument &) = delete;

    QString portName() const { return portName_; }

    // Identity, as the System parameters report it.
    void setModelName(const QByteArray &name);
    void setRevision(int revision);
    void setBulkSessionEnabled(bool enabled);

    // One element of one parameter of one area; unwritten elements hold their default.
    int value(PS::Category category, PS::MemType memType, int number, int parameterId, const BlockNumber &blocks,
              int index) const;
    void setValue(PS::Category category, PS::MemType memType, int number, int parameterId, const BlockNumber &blocks,
                  int index, int value);
    // The same for System parameters (work memory, area 0, no blocks).
    int systemValue(int parameterId, int index = 0) const;
    void setSystemValue(int parameterId, int index, int value);

    // What the area queries report about one area: its data zero-filled to size, carrying the
    // name in its name parameter where the data is long enough to hold it. The size of a
    // category's memory; by default the model's limit (the phrase memory), else that of all its
    // areas of the memory type, full. An area without data takes what the category's empty area
    // takes (a phrase area 44 bytes) and reports that as its size.
    void setArea(PS::Category category, PS::MemType memType, int number, bool exists, const QString &name, int size);
    void setMemorySize(PS::Category category, PS::MemType memType, int bytes);
    // The bytes of an area, as a bulk session moves them; setting them makes the area exist.
    QByteArray areaData(PS::Category category, PS::MemType memType, int number) const;
    void setAreaData(PS::Category category, PS::MemType memType, int number, const QByteArray &data);
    bool areaExists(PS::Category category, PS::MemType memType, int number) const;

    BulkResponder &bulk() { return bulk_; }

    // What a musician does on the instrument's own panel: selecting a user stage setting recalls
    // it and its zones' tones into the Work areas; an edit of a zone's tone (category Tone,
    // Melody, Drum or LayerTone) or of the stage setting (Patch) sets its edited mark.
    void selectStageSetting(int number);
    void editOnPanel(PS::Category category, int zone = 0);
    // A tone chosen for a zone (0 to 3) on the panel: the stage setting's part names it, the zone
    // plays it as a written tone number does (recalled with its sends), and the stage setting is
    // edited. A number that names no tone changes nothing.
    void selectZoneTone(int zone, int toneNumber);
    // Init By Wave switched on the panel: a system setting, which no edited mark follows.
    void switchInitByWave(bool on);

    // The user-interface mode stays where it is, whatever events the program sends.
    void setUimModeStuck(bool stuck);

    void setReplyFault(ReplyFault fault);
    // The fault starts after this many more replies have gone out properly. beforeFault, when
    // given, runs on the instrument's thread just before the last proper reply goes out (at once
    // when there is none), so a test can prepare for the fault without racing the program.
    void setReplyFault(ReplyFault fault, int properRepliesFirst, std::function<void()> beforeFault = {});
    // The System queries answer value for the parameter instead of what the memory gives, as a
    // misreporting instrument would; nullopt ends that.
    void setQueryOverride(int parameterId, std::optional<int> value);
    void setReplyDelay(int ms);
    // Loses every message the program hands over less than ms after the one before (counted in
    // the whole milliseconds of the MIDI layer's clock, as its send pacing counts them), like an
    // instrument whose input overflows; 0 loses nothing. Lost messages take no effect and are
    // not logged.
    void setMinimumMessageInterval(int ms);
    int lostMessageCount() const;

    // Unplugging: the ports leave the system's port lists, ports the program still holds open
    // carry nothing any more; replies still being made are lost. Attaching brings the ports back
    // under the same names, with the instrument's memory as it was.
    void detachPorts();
    void attachPorts();
    bool isAttached() const;

    QList<LogEntry> log() const;
    // Now, on the clock the log's stamps count.
    qint64 nowUs() const { return sinceStartUs(std::chrono::steady_clock::now()); }
    void clearLog();

    // The area queries (the existence of the selected area, which every area read asks first),
    // in the order they came, with whether they were answered.
    struct AreaQuery {
        AreaAddress area;
        bool answered = true;
        friend bool operator==(const AreaQuery &, const AreaQuery &) = default;
    };
    QList<AreaQuery> areaQueries() const;
    void clearAreaQueries();
    // The next count area queries go unanswered; the other replies are not touched.
    void failAreaQueries(int count);
    // The next count parameter requests, of any kind, go unanswered; then it answers again.
    void failReplies(int count);
    // The next count requests of one parameter go unanswered (a reply lost on its way back, as
    // a switch's read-back); 0 answers them again.
    void failRequestsOf(int category, int parameterId, int count);

private:
    struct ValueKey {
        int category, memType, number, parameterId;
        BlockNumber blocks;
        int index;
        friend bool operator==(const ValueKey &, const ValueKey &) = default;
        friend size_t qHash(const ValueKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.category, k.memType, k.number, k.parameterId, k.blocks, k.index);
        }
    };
    using AreaKey = AreaAddress;
    // An area's stored image; it exists for the area queries once data was stored or it was set
    // up as existing (a parameter write alone does not make it exist). Its name is the one its
    // data carries, but for a name set up with data too short to carry it.
    struct Area {
        bool exists = false;
        QString name;
        QByteArray data;
    };

    void receive(const QByteArray &message, std::chrono::steady_clock::time_point handedOver);
    qint64 sinceStartUs(std::chrono::steady_clock::time_point t) const;
    void run();
    void handle(const LogEntry &incoming);
    void logIncoming(const LogEntry &incoming);
    void answerRequest(const QByteArray &message);
    // Logs an area query; false when it is to go unanswered.
    bool noteAreaQuery(bool dropped);
    bool takeFailedReply();
    bool takeFailedRequestOf(int category, int parameterId);
    void takeWrite(const LogEntry &incoming);
    void takeChannelMessage(const QByteArray &message);
    void switchStageSetting(int channel, int number);
    void reply(QByteArray message);
    ReplyFault replyFault() const;
    int storedValue(const ValueKey &key) const;
    void storeValue(const ValueKey &key, int value);
    int queriedValue(int parameterId, int index) const;
    int areaNameCode(const AreaKey &key, const Area &area, int index) const;
    ValueKey messageKey(const ParameterHeader &h, int index) const;
    void followWorkWrite(const ParameterHeader &h, const QVector<int> &values);
    void followSplitChoice(int area, int oscillator, int uiNumber);
    static const QHash<int, int> &partSends();
    void followPartSend(int zone, int patchSendId);
    void followToneSends(int zone);
    void followBendRange(int zone, int patchId, int value);
    void recallStageSetting(int number);
    void recallZoneTone(int zone, int toneNumber, const QByteArray *savedIn);
    QByteArray storedImage(const AreaKey &key) const;
    void putWorkArea(int category, int zone, const QByteArray &data);
    int memorySize(int category, int memType) const;
    int placementBit(int index) const;
    int selectionRegister(int parameterId, int index = 0) const;
    AreaKey selectedArea() const;
    int emptyAreaBytes(const AreaKey &key) const;
    int occupiedBytes(const AreaKey &key, const Area *area) const;
    int freeBytes(int category, int memType) const;
    void storeArea(const AreaKey &key, const QByteArray &data);
    void storeBulkArea(const AreaKey &key, const QByteArray &data);
    void emptyIfCleared(const AreaKey &key);

    QString portName_;
    const PresetNames presetNames_;
    const QHash<int, UserMemoryRule> userMemory_ = userMemoryRules();
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::shared_ptr<winmm::VirtualMidiDevice> createPorts();

    mutable std::mutex deviceMutex_; // guards device_; sending under it only posts the message
    std::shared_ptr<winmm::VirtualMidiDevice> device_;

    mutable std::mutex stateMutex_;
    QHash<ValueKey, int> values_;
    QHash<AreaKey, Area> areas_;
    QHash<QPair<int, int>, int> memorySizes_;
    ReplyFault fault_ = ReplyFault::None;
    int properRepliesLeft_ = 0;
    std::function<void()> beforeFault_;
    QHash<int, int> queryOverrides_;
    bool uimModeStuck_ = false;
    // Controller state per channel, for NRPN and bank select.
    struct ChannelState {
        int nrpnMsb = 127, nrpnLsb = 127, dataMsb = 0, bankMsb = 0, bankLsb = 0;
    };
    ChannelState channels_[16];
    int replyDelayMs_ = 0;
    QList<LogEntry> log_;
    QList<AreaQuery> areaQueries_;
    int areaQueriesToFail_ = 0;
    int repliesToFail_ = 0;
    // By (category, parameter id).
    QHash<QPair<int, int>, int> requestsToFail_;
    BulkResponder bulk_; // used on the instrument's thread only, but for its fault settings

    mutable std::mutex queueMutex_;
    std::condition_variable wake_;
    std::deque<LogEntry> inbox_;
    bool stopping_ = false;
    bool poweredOn_ = false; // until then only identity requests are answered, at once
    // The input's overflow, on the delivery thread under queueMutex_.
    int minimumMessageIntervalMs_ = 0;
    std::optional<qint64> lastHandOverMs_;
    int lostMessages_ = 0;
    std::thread thread_;
};

} // namespace platform::instrument
