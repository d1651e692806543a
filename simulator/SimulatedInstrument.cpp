#include <simulator/SimulatedInstrument.h>

#include <simulator/EmptyBodies.h>
#include <simulator/LayerToneSplits.h>
#include <simulator/ToneNumbers.h>
#include <simulator/UserMemory.h>
#include <simulator/WordRegisters.h>
#include <simulator/ZoneCopies.h>

#include <platform/winmm/VirtualMidiDevice.h>

#include <sk/source/midi/sysex/Decoder.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>
#include <sk/source/midi/sysex/MessageFields.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsParameterNames.h>

#include <ted/data/byteimage/PsByteImage.h>
#include <ted/data/effectpresets/SystemEffectPresets.h>

#include <sk/source/midi/sysex/SysexFrame.h>

#include <QThread>

#include <algorithm>
#include <map>
#include <optional>

namespace platform::instrument {

using namespace kub::skpr::sysex;

namespace {

using enum PsParam::System::Id;

constexpr int kNameLength = 16;
constexpr int kUimModeChangeEvent = 21;
constexpr int kUimMidiSwitchMode = 2;
// The stage setting is chosen by NRPN 36/0 with data 64/n, or by bank 112/0 and program n.
constexpr int kStageNrpnMsb = 36;
constexpr int kStageNrpnLsb = 0;
constexpr int kStageDataMsb = 64;
constexpr int kStageBankMsb = 112;
constexpr int kSpecPatchNumber = PsParam::Spec::SPEC_PATCH_NUMBER;
constexpr int kSpecBasicCh = PsParam::Spec::SPEC_BASIC_CH;
constexpr int kZones = 4;
// A phrase names itself: "PVOR", then at byte 22 twelve characters.
constexpr char kPhraseTag[] = "PVOR";
constexpr int kPhraseNameOffset = 22;
constexpr int kPhraseNameLength = 12;

// Where a category's elements lie in its stored image, and the image of its defaults: read once
// from the placement files the program packs and unpacks with, so that a value written by a
// parameter message shows in a bulk read and the other way round.
struct ImageLayout {
    QHash<QString, QPair<quint32, quint32>> fields;
    QByteArray defaults;
    // Every key on the same bits (Inst, WaveParam, WaveData): the image cannot hold one value per
    // element, so parameter messages keep their values by element instead.
    bool shared = false;
};

const ImageLayout &layoutOf(int category)
{
    static std::mutex mutex;
    static std::map<int, ImageLayout> layouts; // references stay valid as layouts are added
    {
        std::lock_guard lock(mutex);
        const auto it = layouts.find(category);
        if (it != layouts.end())
            return it->second;
    }
    // Read without the lock, so that reading one category's placement keeps nobody from the
    // layouts already read (an identity request answered while the memory loads).
    ImageLayout layout;
    QHash<QString, quint32> defaults;
    // The program's own reading of the file, whose key texts the layout then shares.
    for (const auto &field : kub::ted::data::PsReadPlacement(PsGetBitPlacementPath(PS::Category(category)))) {
        layout.fields.insert(field.key, {field.first, field.last});
        const auto id = PsFindParameterId(PS::Category(category), field.key.section(u'|', 1, 1));
        defaults.insert(field.key, id ? quint32(PsGetParameterAttrib(PS::Category(category), quint32(*id)).defaultValue) : 0);
    }
    layout.defaults = kub::ted::data::PsPackByteImage(category, defaults);
    const QList<QPair<quint32, quint32>> bits = layout.fields.values();
    layout.shared = bits.size() > 1 && std::all_of(bits.begin(), bits.end(), [&](const auto &b) { return b == bits.first(); });
    std::lock_guard lock(mutex);
    return layouts.emplace(category, std::move(layout)).first->second; // the first one read, when two were
}

// The key of one element in the placement files: as many block numbers as the parameter has.
QString placementKey(int category, int parameterId, const BlockNumber &blocks, int index)
{
    const qsizetype depth = qsizetype(PsGetParameterAttrib(PS::Category(category), quint32(parameterId)).blockSizes.size());
    return kub::ted::data::PsMakeDataKey(category, uint(parameterId), blocks.mid(0, depth), uint(index));
}

// The parameter that holds a set's own name: the category's first one named "..._NAME" without
// blocks (TONE_TONE_NAME, PATCH_ETC_NAME, DSP_DSP_NAME); none when the category has no name.
std::optional<int> nameParameterOf(int category)
{
    for (const qint32 id : PsGetValidParameterIds(PS::Category(category))) {
        if (PsGetParameterName(PS::Category(category), quint32(id)).endsWith(QLatin1String("_NAME")) &&
            PsGetParameterAttrib(PS::Category(category), quint32(id)).blockSizes.empty())
            return id;
    }
    return std::nullopt;
}

// Writes name into a category's name parameter in data; false, writing nothing, when the data is
// too short to carry it (the instrument's own data always is long enough) or has no name.
bool writeName(QByteArray &data, int category, const QString &name)
{
    const ImageLayout &layout = layoutOf(category);
    const std::optional<int> nameId = nameParameterOf(category);
    const int count = nameId ? PsGetParameterAttrib(PS::Category(category), quint32(*nameId)).count : 0;
    const auto last =
        nameId ? layout.fields.constFind(placementKey(category, *nameId, {}, count - 1)) : layout.fields.cend();
    if (last == layout.fields.cend() || layout.shared || int(last->second / 8) >= data.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const auto field = layout.fields.constFind(placementKey(category, *nameId, {}, i));
        if (field != layout.fields.cend())
            writeBitField(data, quint32(i < name.size() ? name.at(i).toLatin1() : ' '), field->first, field->second);
    }
    return true;
}

// A request for the model name or the firmware revision, by which the program finds and accepts
// the instrument.
bool isIdentityRequest(const QByteArray &message)
{
    if (message.isEmpty() || quint8(message[0]) != 0xF0)
        return false;
    try {
        if (Decoder::commandOf(message) != Command::IPR)
            return false;
        IPRDecoder request;
        request.decode(message);
        const ParameterHeader h = request.header();
        return h.area.category == PS::System
               && (h.parameterId == SYSTEM_MODEL_NAME || h.parameterId == SYSTEM_VERSION_IROM_CURRENT_REVISION);
    } catch (const msg_error &) {
        return false;
    }
}

// What a clear writes into a user area of the category: its structure's defaults, or the body of
// the model's empty data file. Empty for the categories whose areas the librarian does not clear.
QByteArray clearedImage(int category)
{
    switch (category) {
    case PS::Patch: case PS::Tone: case PS::Drum: case PS::LayerTone:
        return layoutOf(category).defaults;
    case PS::ArpeggioDir: case PS::PhraseDir: case PS::SongDir:
        return emptyBody(category);
    default:
        return {};
    }
}

bool holdsClearedImage(int category, const QByteArray &data)
{
    const QByteArray cleared = clearedImage(category);
    return !cleared.isEmpty() && data == cleared;
}

// The other area of a user drum or layer tone: its tone's for its own, its own for its tone's.
std::optional<AreaAddress> otherPartOfTone(const AreaAddress &key)
{
    if (key.memType != PS::User)
        return std::nullopt;
    if (key.category == PS::Drum || key.category == PS::LayerTone)
        return AreaAddress{PS::Tone, PS::User, userToneArea(key.category, key.number)};
    if (key.category != PS::Tone)
        return std::nullopt;
    const std::optional<TonePlace> place = placeOfTone(userToneNumber(PS::Melody, 0) + key.number);
    if (!place || place->memType != PS::User || place->toneArea != key.number || place->timbreCategory == PS::Melody)
        return std::nullopt;
    return AreaAddress{place->timbreCategory, PS::User, place->timbreArea};
}

bool isToneCategory(int category)
{
    return category == PS::Tone || category == PS::Melody || category == PS::Drum || category == PS::LayerTone;
}

// The stage setting's parts, each playing the tone its number names in the Tone Work area of its
// index; the first kZones of them are the zones.
int partCount()
{
    const auto blocks = PsGetParameterAttrib(PS::Patch, quint32(PsParam::Patch::PATCH_PART_TONE_NUM)).blockSizes;
    return std::min(blocks.empty() ? 0 : int(blocks.front()), PsGetCategoryInfo(PS::Tone).work.count);
}

} // namespace

SimulatedInstrument::SimulatedInstrument(const QString &portName) : SimulatedInstrument(portName, {})
{
}

SimulatedInstrument::SimulatedInstrument(const QString &portName, PowerOn powerOn)
    : portName_(portName),
      bulk_({[this](const AreaKey &a) { return areaData(PS::Category(a.category), PS::MemType(a.memType), a.number); },
             [this](const AreaKey &a, const QByteArray &data) { storeBulkArea(a, data); }},
            [this](const QByteArray &m) { reply(m); })
{
    poweredOn_ = !powerOn; // before the ports exist, so no message can see it change
    setModelName(kModelName);
    setRevision(kRevision);
    setBulkSessionEnabled(true);
    device_ = createPorts();
    thread_ = std::thread([this, powerOn = std::move(powerOn)] {
        if (powerOn) {
            // Every category's layout read first, with no state held: an identity request
            // answered meanwhile then never waits for a layout read under the state's lock.
            for (int category = 0; category < PS::NoCategory; ++category)
                layoutOf(category);
            powerOn(*this);
            std::lock_guard lock(queueMutex_);
            poweredOn_ = true;
        }
        run();
    });
}

SimulatedInstrument::~SimulatedInstrument()
{
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    detachPorts();
}

std::shared_ptr<winmm::VirtualMidiDevice> SimulatedInstrument::createPorts()
{
    return winmm::VirtualMidiDevice::createTimed(
        portName_, portName_, [this](const QByteArray &m, std::chrono::steady_clock::time_point t) { receive(m, t); });
}

void SimulatedInstrument::detachPorts()
{
    std::shared_ptr<winmm::VirtualMidiDevice> gone;
    {
        std::lock_guard lock(deviceMutex_);
        gone = std::move(device_);
    }
    gone.reset(); // the last reference: returns once no message is being received any more
}

void SimulatedInstrument::attachPorts()
{
    std::lock_guard lock(deviceMutex_);
    if (!device_)
        device_ = createPorts();
}

bool SimulatedInstrument::isAttached() const
{
    std::lock_guard lock(deviceMutex_);
    return bool(device_);
}

void SimulatedInstrument::setModelName(const QByteArray &name)
{
    const int count = PsGetParameterAttrib(PS::System, SYSTEM_MODEL_NAME).count;
    for (int i = 0; i < count; ++i)
        setSystemValue(SYSTEM_MODEL_NAME, i, i < name.size() ? quint8(name[i]) : ' ');
}

void SimulatedInstrument::setRevision(int revision)
{
    // Five decimal digits as character codes; the sixth element stays 0.
    const QByteArray digits = QByteArray::number(revision).rightJustified(5, '0').right(5);
    for (int i = 0; i < 5; ++i)
        setSystemValue(SYSTEM_VERSION_IROM_CURRENT_REVISION, i, quint8(digits[i]));
}

void SimulatedInstrument::setBulkSessionEnabled(bool enabled)
{
    setSystemValue(SYSTEM_BULK_SESSION_ENABLE, 0, enabled ? 1 : 0);
}

int SimulatedInstrument::value(PS::Category category, PS::MemType memType, int number, int parameterId,
                               const BlockNumber &blocks, int index) const
{
    std::lock_guard lock(stateMutex_);
    return storedValue({category, memType, number, parameterId, fourBlocks(blocks), index});
}

void SimulatedInstrument::setValue(PS::Category category, PS::MemType memType, int number, int parameterId,
                                   const BlockNumber &blocks, int index, int value)
{
    std::lock_guard lock(stateMutex_);
    storeValue({category, memType, number, parameterId, fourBlocks(blocks), index}, value);
}

int SimulatedInstrument::systemValue(int parameterId, int index) const
{
    return value(PS::System, PS::Work, 0, parameterId, {}, index);
}

void SimulatedInstrument::setSystemValue(int parameterId, int index, int value)
{
    setValue(PS::System, PS::Work, 0, parameterId, {}, index, value);
}

void SimulatedInstrument::setArea(PS::Category category, PS::MemType memType, int number, bool exists,
                                  const QString &name, int size)
{
    std::lock_guard lock(stateMutex_);
    const AreaKey key{category, memType, number};
    if (!exists) {
        areas_.remove(key);
        return;
    }
    Area area{true, name, QByteArray(size, '\0')};
    if (writeName(area.data, category, name))
        area.name.clear();
    areas_.insert(key, area);
}

QByteArray SimulatedInstrument::areaData(PS::Category category, PS::MemType memType, int number) const
{
    std::lock_guard lock(stateMutex_);
    return areas_.value({category, memType, number}).data;
}

void SimulatedInstrument::setAreaData(PS::Category category, PS::MemType memType, int number, const QByteArray &data)
{
    storeArea({category, memType, number}, data);
}

bool SimulatedInstrument::areaExists(PS::Category category, PS::MemType memType, int number) const
{
    std::lock_guard lock(stateMutex_);
    return areas_.value({category, memType, number}).exists;
}

void SimulatedInstrument::storeArea(const AreaKey &key, const QByteArray &data)
{
    std::lock_guard lock(stateMutex_);
    Area &area = areas_[key];
    area.exists = true;
    area.data = data;
    area.name.clear(); // the name is now the one the data carries
}

// A bulk write. A user area left holding what a clear writes holds no data, as one never used. A
// Work area sent whole plays as one written value by value: a zone's tone and its part keep one
// send, the one just sent.
void SimulatedInstrument::storeBulkArea(const AreaKey &key, const QByteArray &data)
{
    storeArea(key, data);
    std::lock_guard lock(stateMutex_);
    if (key.memType == PS::User) {
        emptyIfCleared(key);
        return;
    }
    if (key.memType != PS::Work)
        return;
    if (key.category == PS::Tone && key.number >= 0 && key.number < kZones) {
        followToneSends(key.number);
    } else if (key.category == PS::Patch && key.number == 0) {
        for (int zone = 0; zone < kZones; ++zone)
            for (const int send : partSends().keys())
                followPartSend(zone, send);
    }
}

// A user drum or layer tone is two areas, its tone's and its own: it holds no data only once both
// hold what a clear writes, and then neither area does. Called with the state locked.
void SimulatedInstrument::emptyIfCleared(const AreaKey &key)
{
    const std::optional<AreaKey> other = otherPartOfTone(key);
    const auto otherArea = other ? areas_.find(*other) : areas_.end();
    if (!holdsClearedImage(key.category, areas_.value(key).data)
        || (otherArea != areas_.end() && !holdsClearedImage(other->category, otherArea->data)))
        return;
    areas_[key].exists = false;
    if (otherArea != areas_.end())
        otherArea->exists = false;
}

void SimulatedInstrument::selectStageSetting(int number)
{
    std::lock_guard lock(stateMutex_);
    recallStageSetting(number);
}

void SimulatedInstrument::editOnPanel(PS::Category category, int zone)
{
    std::lock_guard lock(stateMutex_);
    if (category == PS::Patch)
        storeValue({PS::System, PS::Work, 0, SYSTEM_UIM_PATCH_EDIT_FLAG, fourBlocks({}), 0}, 1);
    else if (isToneCategory(category) && zone >= 0 && zone < kZones)
        storeValue({PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, fourBlocks({}), zone}, 1);
}

void SimulatedInstrument::selectZoneTone(int zone, int toneNumber)
{
    std::lock_guard lock(stateMutex_);
    if (zone < 0 || zone >= kZones || !placeOfTone(toneNumber))
        return;
    const int part = PsParam::Patch::PATCH_PART_TONE_NUM;
    storeValue({PS::Patch, PS::Work, 0, part, fourBlocks({quint16(zone)}), 0}, toneNumber);
    recallZoneTone(zone, toneNumber, nullptr);
    followToneSends(zone);
    storeValue({PS::System, PS::Work, 0, SYSTEM_UIM_PATCH_EDIT_FLAG, fourBlocks({}), 0}, 1);
}

void SimulatedInstrument::switchInitByWave(bool on)
{
    std::lock_guard lock(stateMutex_);
    storeValue({PS::Spec, PS::Work, 0, PsParam::Spec::SPEC_INIT_BY_WAVE, fourBlocks({}), 0}, on ? 1 : 0);
}

void SimulatedInstrument::setMemorySize(PS::Category category, PS::MemType memType, int bytes)
{
    std::lock_guard lock(stateMutex_);
    memorySizes_.insert({category, memType}, bytes);
}

void SimulatedInstrument::setReplyFault(ReplyFault fault)
{
    setReplyFault(fault, 0);
}

void SimulatedInstrument::setReplyFault(ReplyFault fault, int properRepliesFirst, std::function<void()> beforeFault)
{
    if (properRepliesFirst <= 0 && beforeFault) {
        beforeFault();
        beforeFault = {};
    }
    std::lock_guard lock(stateMutex_);
    fault_ = fault;
    properRepliesLeft_ = properRepliesFirst;
    beforeFault_ = std::move(beforeFault);
}

void SimulatedInstrument::setQueryOverride(int parameterId, std::optional<int> value)
{
    std::lock_guard lock(stateMutex_);
    if (value)
        queryOverrides_.insert(parameterId, *value);
    else
        queryOverrides_.remove(parameterId);
}

void SimulatedInstrument::setReplyDelay(int ms)
{
    std::lock_guard lock(stateMutex_);
    replyDelayMs_ = ms;
}

QList<SimulatedInstrument::LogEntry> SimulatedInstrument::log() const
{
    std::lock_guard lock(stateMutex_);
    return log_;
}

void SimulatedInstrument::clearLog()
{
    std::lock_guard lock(stateMutex_);
    log_.clear();
}

QList<SimulatedInstrument::AreaQuery> SimulatedInstrument::areaQueries() const
{
    std::lock_guard lock(stateMutex_);
    return areaQueries_;
}

void SimulatedInstrument::clearAreaQueries()
{
    std::lock_guard lock(stateMutex_);
    areaQueries_.clear();
}

void SimulatedInstrument::failAreaQueries(int count)
{
    std::lock_guard lock(stateMutex_);
    areaQueriesToFail_ = qMax(count, 0);
}

void SimulatedInstrument::failReplies(int count)
{
    std::lock_guard lock(stateMutex_);
    repliesToFail_ = qMax(count, 0);
}

void SimulatedInstrument::failRequestsOf(int category, int parameterId, int count)
{
    std::lock_guard lock(stateMutex_);
    if (count > 0)
        requestsToFail_.insert({category, parameterId}, count);
    else
        requestsToFail_.remove({category, parameterId});
}

bool SimulatedInstrument::takeFailedRequestOf(int category, int parameterId)
{
    std::lock_guard lock(stateMutex_);
    const auto left = requestsToFail_.find({category, parameterId});
    if (left == requestsToFail_.end())
        return false;
    if (--*left == 0)
        requestsToFail_.erase(left);
    return true;
}

bool SimulatedInstrument::takeFailedReply()
{
    std::lock_guard lock(stateMutex_);
    if (repliesToFail_ == 0)
        return false;
    --repliesToFail_;
    return true;
}

bool SimulatedInstrument::noteAreaQuery(bool dropped)
{
    std::lock_guard lock(stateMutex_);
    const bool answered = areaQueriesToFail_ == 0 && !dropped;
    areaQueriesToFail_ = qMax(areaQueriesToFail_ - 1, 0);
    areaQueries_.append({selectedArea(), answered});
    return answered;
}

qint64 SimulatedInstrument::sinceStartUs(std::chrono::steady_clock::time_point t) const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(t - start_).count();
}

void SimulatedInstrument::setMinimumMessageInterval(int ms)
{
    std::lock_guard lock(queueMutex_);
    minimumMessageIntervalMs_ = qMax(ms, 0);
    lastHandOverMs_.reset();
}

int SimulatedInstrument::lostMessageCount() const
{
    std::lock_guard lock(queueMutex_);
    return lostMessages_;
}

void SimulatedInstrument::receive(const QByteArray &message, std::chrono::steady_clock::time_point handedOver)
{
    using namespace std::chrono;
    bool answerNow = false;
    {
        std::lock_guard lock(queueMutex_);
        // The MIDI layer's clock: whole milliseconds of the steady clock.
        const qint64 ms = duration_cast<milliseconds>(handedOver.time_since_epoch()).count();
        const bool tooClose = minimumMessageIntervalMs_ > 0 && lastHandOverMs_
                              && ms - *lastHandOverMs_ < minimumMessageIntervalMs_;
        lastHandOverMs_ = ms;
        if (tooClose) {
            ++lostMessages_;
            return;
        }
        answerNow = !poweredOn_ && isIdentityRequest(message);
        if (!answerNow)
            inbox_.push_back({sinceStartUs(handedOver), true, message});
    }
    // Identity needs no memory: a search asking while the memory still loads gets its answer
    // within its probe time however busy the machine is; everything else waits for the memory.
    if (answerNow) {
        handle({sinceStartUs(handedOver), true, message});
        return;
    }
    wake_.notify_one();
}

void SimulatedInstrument::run()
{
    std::unique_lock lock(queueMutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !inbox_.empty(); });
        if (stopping_)
            return;
        const LogEntry incoming = inbox_.front();
        inbox_.pop_front();
        lock.unlock();
        handle(incoming);
        lock.lock();
    }
}

void SimulatedInstrument::handle(const LogEntry &incoming)
{
    const QByteArray &message = incoming.bytes;
    if (!message.isEmpty() && quint8(message[0]) != 0xF0) {
        takeChannelMessage(message);
        logIncoming(incoming);
        return;
    }
    try {
        const int command = Decoder::commandOf(message);
        if (command == Command::IPS) {
            takeWrite(incoming);
            return;
        }
        logIncoming(incoming);
        if (command == Command::IPR)
            answerRequest(message);
        else
            bulk_.handle(command, message);
    } catch (const msg_error &) {
        logIncoming(incoming); // the instrument ignores what it cannot read
    }
}

void SimulatedInstrument::logIncoming(const LogEntry &incoming)
{
    std::lock_guard lock(stateMutex_);
    log_.append(incoming);
}

void SimulatedInstrument::answerRequest(const QByteArray &message)
{
    IPRDecoder request;
    request.decode(message);
    const ParameterHeader h = request.header();
    const PsParameterAttrib &attrib = PsGetParameterAttrib(PS::Category(h.area.category), h.parameterId);
    if (attrib.bitWidth == 0)
        return;
    const bool dropped = takeFailedReply() || takeFailedRequestOf(h.area.category, h.parameterId);
    if (h.area.category == PS::System && h.parameterId == SYSTEM_CURRENT_PS_EXISTENCE && !noteAreaQuery(dropped))
        return;
    if (dropped)
        return;

    IPSEncoder answer(h.area.category, h.area.memType);
    answer.setNumber(h.area.number);
    answer.setBlocks(h.blocks);
    answer.setParameterId(h.parameterId);
    answer.setIndex(h.index);
    {
        std::lock_guard lock(stateMutex_);
        for (int i = 0; i <= h.length; ++i) {
            const int index = h.index + i;
            answer.appendValue(h.area.category == PS::System ? queriedValue(h.parameterId, index)
                                                             : storedValue(messageKey(h, index)));
        }
    }
    // A request for more than one message can carry (mutated bytes, a wrong length) gets no
    // answer, as the encoder sends nothing over-long.
    if (!answer.fits())
        return;
    const QByteArray proper = answer.encode();
    answer.setNumber(quint16(h.area.number + 1));
    const QByteArray foreign = answer.encode();
    switch (replyFault()) {
    case ReplyFault::Foreign:
        reply(foreign);
        break;
    case ReplyFault::ForeignFirst:
        reply(foreign);
        reply(proper);
        break;
    default:
        reply(proper);
        break;
    }
}

void SimulatedInstrument::takeWrite(const LogEntry &incoming)
{
    IPSDecoder write;
    write.decode(incoming.bytes);
    const ParameterHeader h = write.header();
    std::lock_guard lock(stateMutex_);
    // Logged with the write in effect, so that whoever sees it in the log also sees the value.
    log_.append(incoming);
    if (h.area.category == PS::System && h.parameterId == SYSTEM_CLEAR_IPS_TEST_BUFFER) {
        for (int i = 0; i < PsGetParameterAttrib(PS::System, SYSTEM_IPS_TEST_BUFFER).count; ++i)
            values_.remove({PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, fourBlocks({}), i});
        return;
    }
    const QVector<int> &values = write.values();
    for (int i = 0; i < values.size(); ++i)
        storeValue(messageKey(h, h.index + i), values[i]);
    followWorkWrite(h, values);
    // The mode-change event takes the user interface to the mode in which MIDI switches areas.
    if (h.area.category == PS::System && h.parameterId == SYSTEM_UIM_EVENT && values.value(0) == kUimModeChangeEvent
        && !uimModeStuck_)
        storeValue({PS::System, PS::Work, 0, SYSTEM_UIM_MODE, fourBlocks({}), 0}, kUimMidiSwitchMode);
}

void SimulatedInstrument::setUimModeStuck(bool stuck)
{
    std::lock_guard lock(stateMutex_);
    uimModeStuck_ = stuck;
}

void SimulatedInstrument::takeChannelMessage(const QByteArray &message)
{
    std::lock_guard lock(stateMutex_);
    const int status = quint8(message[0]);
    const int channel = status & 0x0F;
    ChannelState &c = channels_[channel];
    if ((status & 0xF0) == 0xB0 && message.size() >= 3) {
        const int value = quint8(message[2]);
        switch (quint8(message[1])) {
        case 99: c.nrpnMsb = value; break;
        case 98: c.nrpnLsb = value; break;
        case 6: c.dataMsb = value; break;
        case 38:
            if (c.nrpnMsb == kStageNrpnMsb && c.nrpnLsb == kStageNrpnLsb && c.dataMsb == kStageDataMsb)
                switchStageSetting(channel, value);
            break;
        case 0: c.bankMsb = value; break;
        case 32: c.bankLsb = value; break;
        default: break;
        }
    } else if ((status & 0xF0) == 0xC0 && message.size() >= 2 && c.bankMsb == kStageBankMsb && c.bankLsb == 0) {
        switchStageSetting(channel, quint8(message[1]));
    }
}

// Called with the state locked. A split chosen by its place in the split list sets the
// oscillator's split number; with Init By Wave on, the oscillator also takes over the split's
// sound, converted as the editor converts it.
void SimulatedInstrument::followSplitChoice(int area, int oscillator, int uiNumber)
{
    using enum PsParam::LayerTone::Id;
    const std::optional<int> split = splitNumberAt(uiNumber);
    if (!split)
        return;
    const BlockNumber osc{quint16(oscillator)};
    storeValue({PS::LayerTone, PS::Work, area, LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, fourBlocks(osc), 0}, *split);
    if (storedValue({PS::Spec, PS::Work, 0, PsParam::Spec::SPEC_INIT_BY_WAVE, fourBlocks({}), 0}) == 0)
        return;
    const std::optional<kub::ted::data::SplitSound> sound = soundOfSplit(*split);
    if (!sound)
        return;
    for (const kub::ted::data::OscillatorValue &v : kub::ted::data::oscillatorFromSplit(*sound, oscillator))
        storeValue({PS::LayerTone, PS::Work, area, int(v.psId), fourBlocks(v.blocks), 0}, int(v.value));
}

// Called with the state locked.
void SimulatedInstrument::switchStageSetting(int channel, int number)
{
    const int basicChannel = storedValue({PS::Spec, PS::Work, 0, kSpecBasicCh, fourBlocks({}), 0}) & 0x0F;
    if (channel == basicChannel)
        recallStageSetting(number);
}

// The key under which a message's element is kept: a data register that selects a word keeps
// one value per word. Called with the state locked.
SimulatedInstrument::ValueKey SimulatedInstrument::messageKey(const ParameterHeader &h, int index) const
{
    if (h.area.category == PS::System) {
        const std::optional<int> word = selectedWord(h.parameterId, [this](int id) { return selectionRegister(id); });
        if (word)
            return {PS::System, PS::Work, 0, h.parameterId, fourBlocks({}), *word};
    }
    return {h.area.category, h.area.memType, h.area.number, h.parameterId, fourBlocks(h.blocks), index};
}

// What a write into Work sets going: a part's tone number recalls that tone into the part, whose
// effect sends become the tone's; a part's effect send and its zone tone's send follow each
// other, whichever is written; a chorus or reverb type brings its preset. Called
// with the state locked.
void SimulatedInstrument::followWorkWrite(const ParameterHeader &h, const QVector<int> &values)
{
    if (h.area.memType != PS::Work || values.isEmpty())
        return;
    if (h.area.category == PS::LayerTone
        && h.parameterId == PsParam::LayerTone::LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER) {
        followSplitChoice(h.area.number, h.blocks.value(0), values[0]);
        return;
    }
    if (h.area.category == PS::Tone && h.area.number < kZones) {
        const int patchSendId = partSends().key(int(h.parameterId), -1);
        if (patchSendId >= 0)
            storeValue({PS::Patch, PS::Work, 0, patchSendId, fourBlocks({quint16(h.area.number)}), 0}, values[0]);
        return;
    }
    if (h.area.category != PS::Patch || h.area.number != 0)
        return;
    if (const QList<kub::ted::data::PresetValue> preset =
            kub::ted::data::systemEffectTypePreset(uint(h.parameterId), uint(values[0]));
        !preset.isEmpty()) {
        for (const kub::ted::data::PresetValue &v : preset)
            storeValue({PS::Patch, PS::Work, 0, int(v.psId), fourBlocks({}), 0}, v.value);
        return;
    }
    const int zone = h.blocks.value(0);
    if (zone < 0 || zone >= partCount())
        return;
    if (h.parameterId == PsParam::Patch::PATCH_PART_TONE_NUM) {
        recallZoneTone(zone, values[0], nullptr);
        // The part plays with the sends its new tone brings.
        if (zone < kZones)
            followToneSends(zone);
    } else if (partSends().contains(h.parameterId))
        followPartSend(zone, h.parameterId);
    else if (zone < kZones)
        followBendRange(zone, int(h.parameterId), values[0]);
}

// A zone's bend range and its part's follow each other: the part takes the larger of the zone's
// two, and a part's range written is both of the zone's. Called with the state locked.
void SimulatedInstrument::followBendRange(int zone, int patchId, int value)
{
    using enum PsParam::Patch::Id;
    const auto key = [zone](int id) { return ValueKey{PS::Patch, PS::Work, 0, id, fourBlocks({quint16(zone)}), 0}; };
    if (patchId == PATCH_ETC_ZONE_BENDRANGE_HI || patchId == PATCH_ETC_ZONE_BENDRANGE_LOW) {
        storeValue(key(PATCH_PART_BEND_RANGE),
                   qMax(storedValue(key(PATCH_ETC_ZONE_BENDRANGE_HI)), storedValue(key(PATCH_ETC_ZONE_BENDRANGE_LOW))));
    } else if (patchId == PATCH_PART_BEND_RANGE) {
        storeValue(key(PATCH_ETC_ZONE_BENDRANGE_HI), value);
        storeValue(key(PATCH_ETC_ZONE_BENDRANGE_LOW), value);
    }
}

// The stage setting's effect sends of a part and the zone tone's sends that follow them.
const QHash<int, int> &SimulatedInstrument::partSends()
{
    using enum PsParam::Patch::Id;
    using enum PsParam::Tone::Id;
    static const QHash<int, int> sends{{PATCH_PART_CHO_SEND, TONE_TONE_SYS_FX_SEND_CHO_SEND},
                                       {PATCH_PART_REV_SEND, TONE_TONE_SYS_FX_SEND_REV_SEND},
                                       {PATCH_PART_DEL_SEND, TONE_TONE_SYS_FX_SEND_DEL_SEND}};
    return sends;
}

// Called with the state locked.
void SimulatedInstrument::followPartSend(int zone, int patchSendId)
{
    const int send = storedValue({PS::Patch, PS::Work, 0, patchSendId, fourBlocks({quint16(zone)}), 0});
    storeValue({PS::Tone, PS::Work, zone, partSends().value(patchSendId), fourBlocks({}), 0}, send);
}

// Called with the state locked.
void SimulatedInstrument::followToneSends(int zone)
{
    for (auto send = partSends().cbegin(); send != partSends().cend(); ++send) {
        const int value = storedValue({PS::Tone, PS::Work, zone, send.value(), fourBlocks({}), 0});
        storeValue({PS::Patch, PS::Work, 0, send.key(), fourBlocks({quint16(zone)}), 0}, value);
    }
}

// The image an area holds; its category's defaults (the empty template) when it holds none, named
// from the preset lists for a preset area.
QByteArray SimulatedInstrument::storedImage(const AreaKey &key) const
{
    const auto area = areas_.constFind(key);
    if (area != areas_.constEnd())
        return area->data;
    QByteArray image = layoutOf(key.category).defaults;
    if (const QString name = key.memType == PS::Preset ? presetNames_.name(key.category, key.number) : QString();
        !name.isEmpty())
        writeName(image, key.category, name);
    return image;
}

void SimulatedInstrument::putWorkArea(int category, int zone, const QByteArray &data)
{
    areas_.insert({category, PS::Work, zone}, {true, {}, data});
}

// A stage setting recalled from user memory into Work, then its parts' tones: the copies it saved
// of its zones' tones, or else the tones its numbers name. A number beyond the user areas changes
// nothing. Called with the state locked.
void SimulatedInstrument::recallStageSetting(int number)
{
    if (number < 0 || number >= PsGetCategoryInfo(PS::Patch).user.count)
        return;
    storeValue({PS::Spec, PS::Work, 0, kSpecPatchNumber, fourBlocks({}), 0}, number);
    const QByteArray image = storedImage({PS::Patch, PS::User, number});
    putWorkArea(PS::Patch, 0, image);
    storeValue({PS::System, PS::Work, 0, SYSTEM_UIM_PATCH_EDIT_FLAG, fourBlocks({}), 0}, 0);
    using enum PsParam::Patch::Id;
    for (int zone = 0; zone < partCount(); ++zone) {
        const int tone = storedValue({PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, fourBlocks({quint16(zone)}), 0});
        // Only the zones keep copies of their tones.
        const ValueKey savedFlag{PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_TONEDATA_SAVED, fourBlocks({quint16(zone)}), 0};
        const bool saved = zone < kZones && storedValue(savedFlag) != 0;
        recallZoneTone(zone, tone, saved ? &image : nullptr);
        // The zone plays with its part's sends, whatever the tone brought.
        for (const int send : partSends().keys())
            followPartSend(zone, send);
    }
}

// A tone recalled into a part's Work areas (a zone's, for the first four): its Tone data and, for
// a drum or a layer tone on a zone that can play one, the data of its own category; from a stage
// setting's saved copies when savedIn is given. The Work tone's timbre type says which. Called
// with the state locked.
void SimulatedInstrument::recallZoneTone(int zone, int toneNumber, const QByteArray *savedIn)
{
    const std::optional<TonePlace> place = placeOfTone(toneNumber);
    if (!place)
        return;
    const auto imageOf = [&](int category, int area) {
        const QByteArray copy = savedIn ? zoneCopy(*savedIn, category, zone) : QByteArray();
        return !copy.isEmpty() ? copy : storedImage({category, place->memType, area});
    };
    putWorkArea(PS::Tone, zone, imageOf(PS::Tone, place->toneArea));
    using enum PsParam::Tone::Id;
    const ValueKey timbre{PS::Tone, PS::Work, zone, TONE_TONE_KEYON_TIMBRE_TYPE, fourBlocks({}), 0};
    const int type = storedValue(timbre);
    const bool melodyType = type != 2 && type != 5;
    if (place->timbreCategory == PS::Melody ? !melodyType : type != place->timbreType)
        storeValue(timbre, place->timbreType);
    if (place->timbreCategory != PS::Melody && zone < PsGetCategoryInfo(PS::Category(place->timbreCategory)).work.count)
        putWorkArea(place->timbreCategory, zone, imageOf(place->timbreCategory, place->timbreArea));
    if (zone < kZones)
        storeValue({PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, fourBlocks({}), zone}, 0);
}

SimulatedInstrument::ReplyFault SimulatedInstrument::replyFault() const
{
    std::lock_guard lock(stateMutex_);
    return properRepliesLeft_ > 0 ? ReplyFault::None : fault_;
}

void SimulatedInstrument::reply(QByteArray message)
{
    int delay;
    ReplyFault fault;
    std::function<void()> beforeFault;
    {
        std::lock_guard lock(stateMutex_);
        delay = replyDelayMs_;
        fault = properRepliesLeft_ > 0 ? ReplyFault::None : fault_;
        if (properRepliesLeft_ == 1)
            beforeFault = std::exchange(beforeFault_, {});
        properRepliesLeft_ = qMax(properRepliesLeft_ - 1, 0);
    }
    if (beforeFault)
        beforeFault();
    switch (fault) {
    case ReplyFault::Silent:
        return;
    case ReplyFault::Garbled:
        message[2] = char(message[2] ^ 0x01);
        break;
    case ReplyFault::Short:
        message.remove(message.size() - 2, 1);
        break;
    case ReplyFault::None:
    case ReplyFault::Foreign:
    case ReplyFault::ForeignFirst:
        break;
    }
    if (delay > 0)
        QThread::msleep(ulong(delay));
    {
        std::lock_guard lock(stateMutex_);
        log_.append({sinceStartUs(std::chrono::steady_clock::now()), false, message});
    }
    // Under the lock, so that once detachPorts() has returned the ports are gone for good.
    std::lock_guard lock(deviceMutex_);
    if (device_)
        device_->send(message);
}

int SimulatedInstrument::storedValue(const ValueKey &key) const
{
    const ImageLayout &layout = layoutOf(key.category);
    const auto field = layout.fields.constFind(placementKey(key.category, key.parameterId, key.blocks, key.index));
    if (field != layout.fields.constEnd() && !layout.shared) {
        const AreaKey areaKey{key.category, key.memType, key.number};
        const auto area = areas_.constFind(areaKey);
        // A preset area nobody stored still carries its preset's name.
        const QByteArray image = area != areas_.constEnd() ? area->data
                                 : key.memType == PS::Preset ? storedImage(areaKey)
                                                             : layout.defaults;
        return int(quint32(readBitField(image, field->first, field->second)));
    }
    const auto it = values_.constFind(key);
    if (it != values_.constEnd())
        return *it;
    return PsGetParameterAttrib(PS::Category(key.category), key.parameterId).defaultValue;
}

void SimulatedInstrument::storeValue(const ValueKey &key, int value)
{
    const ImageLayout &layout = layoutOf(key.category);
    const auto field = layout.fields.constFind(placementKey(key.category, key.parameterId, key.blocks, key.index));
    if (field == layout.fields.constEnd() || layout.shared) {
        values_.insert(key, value);
        return;
    }
    auto area = areas_.find({key.category, key.memType, key.number});
    if (area == areas_.end())
        area = areas_.insert({key.category, key.memType, key.number}, {false, {}, layout.defaults});
    writeBitField(area->data, quint32(value), field->first, field->second);
}

int SimulatedInstrument::selectionRegister(int parameterId, int index) const
{
    return storedValue({PS::System, PS::Work, 0, parameterId, fourBlocks({}), index});
}

SimulatedInstrument::AreaKey SimulatedInstrument::selectedArea() const
{
    return {selectionRegister(SYSTEM_PS_CATEGORY), selectionRegister(SYSTEM_PS_MEMORY),
            selectionRegister(SYSTEM_PS_NUMBER)};
}

// A category's memory holds all its areas of the memory type, each as large as its data, unless a
// test gave it another size; the model's limit where it has one; a category without a stored
// structure gets a fixed size.
int SimulatedInstrument::memorySize(int category, int memType) const
{
    const auto set = memorySizes_.constFind({category, memType});
    if (set != memorySizes_.constEnd())
        return *set;
    if (memType == PS::User && userMemory_.value(category).capacity > 0)
        return userMemory_.value(category).capacity;
    const PsCategoryInfo &info = PsGetCategoryInfo(PS::Category(category));
    const PsAreaRange ranges[] = {info.preset, info.user, info.preset2, info.work};
    const int count = memType >= 0 && memType < 4 ? ranges[memType].count : 0;
    const int size = kub::ted::data::PsGetStructSize(category);
    return layoutOf(category).fields.isEmpty() || size <= 0 ? kDefaultAreaBytes : count * size;
}

// What an area that holds no data takes all the same: a phrase area keeps its empty phrase.
int SimulatedInstrument::emptyAreaBytes(const AreaKey &key) const
{
    return key.memType == PS::User ? userMemory_.value(key.category).emptyBytesOf(key.number) : 0;
}

// What an area takes of its category's memory: its data, or what it takes empty. An area holding
// its category's empty template, as a clear leaves it, holds no data.
int SimulatedInstrument::occupiedBytes(const AreaKey &key, const Area *area) const
{
    const bool holdsData = area && area->exists && area->data != layoutOf(key.category).defaults;
    return holdsData ? int(area->data.size()) : emptyAreaBytes(key);
}

int SimulatedInstrument::freeBytes(int category, int memType) const
{
    const UserMemoryRule rule = memType == PS::User ? userMemory_.value(category) : UserMemoryRule{};
    int used = rule.emptyAreaBytes * rule.areaCount;
    for (auto it = areas_.cbegin(); it != areas_.cend(); ++it) {
        if (it.key().category == category && it.key().memType == memType)
            used += occupiedBytes(it.key(), &*it) - emptyAreaBytes(it.key());
    }
    return memorySize(category, memType) - used;
}

// The name an area's data carries: its name parameter; a drum's or a layer tone's is that of its
// tone; a phrase's is in its header. A name set up with data too short to carry it comes first.
int SimulatedInstrument::areaNameCode(const AreaKey &key, const Area &area, int index) const
{
    if (index >= kNameLength)
        return ' ';
    if (!area.name.isEmpty())
        return index < area.name.size() ? area.name.at(index).toLatin1() : ' ';
    if (key.category == PS::PhraseDir) {
        const bool named = area.data.startsWith(kPhraseTag) && area.data.size() >= kPhraseNameOffset + kPhraseNameLength;
        return named && index < kPhraseNameLength ? quint8(area.data.at(kPhraseNameOffset + index)) : ' ';
    }
    if ((key.category == PS::Drum || key.category == PS::LayerTone) && key.memType == PS::User) {
        const AreaKey tone{PS::Tone, PS::User, userToneArea(key.category, key.number)};
        return areaNameCode(tone, areas_.value(tone), index);
    }
    if ((key.category == PS::Drum || key.category == PS::LayerTone) && key.memType == PS::Work) {
        const AreaKey tone{PS::Tone, PS::Work, key.number};
        return areaNameCode(tone, areas_.value(tone), index);
    }
    const std::optional<int> nameId = nameParameterOf(key.category);
    if (!nameId || index >= PsGetParameterAttrib(PS::Category(key.category), quint32(*nameId)).count)
        return ' ';
    return storedValue({key.category, key.memType, key.number, *nameId, fourBlocks({}), index});
}

// Element 0 (first bit) or 1 (last bit) of where the element chosen by the selection registers
// lies in its category's image; 0 for an element that is not placed.
int SimulatedInstrument::placementBit(int index) const
{
    const int category = selectionRegister(SYSTEM_PS_CATEGORY);
    const int parameterId = selectionRegister(SYSTEM_PS_ID);
    BlockNumber blocks;
    for (int level = 0; level < 4; ++level)
        blocks << quint16(selectionRegister(SYSTEM_PS_BLOCK, level));
    const ImageLayout &layout = layoutOf(category);
    const auto field =
        layout.fields.constFind(placementKey(category, parameterId, blocks, selectionRegister(SYSTEM_PS_INDEX)));
    if (field == layout.fields.constEnd())
        return 0;
    return int(index == 0 ? field->first : field->second);
}

// The System parameters that describe the selected area and its category's memory.
int SimulatedInstrument::queriedValue(int parameterId, int index) const
{
    const auto overridden = queryOverrides_.constFind(parameterId);
    if (overridden != queryOverrides_.constEnd())
        return *overridden;
    const AreaKey sel = selectedArea();
    const auto area = areas_.constFind(sel);
    const bool exists = area != areas_.constEnd() && area->exists;
    switch (parameterId) {
    case SYSTEM_CURRENT_PS_EXISTENCE:
        return exists ? 1 : 0;
    case SYSTEM_CURRENT_PS_SIZE:
        return exists ? int(area->data.size()) : emptyAreaBytes(sel);
    case SYSTEM_CURRENT_PS_NAME:
        return exists ? areaNameCode(sel, *area, index) : ' ';
    case SYSTEM_PARAMETER_BIT_PLACEMENT:
        return placementBit(index);
    case SYSTEM_AREA_SIZE:
        return memorySize(sel.category, sel.memType);
    case SYSTEM_FREE_SIZE:
        return freeBytes(sel.category, sel.memType);
    case SYSTEM_AVAILABLE_SIZE:
        return freeBytes(sel.category, sel.memType) + occupiedBytes(sel, exists ? &*area : nullptr);
    case SYSTEM_MAX_PS_NUMBER: {
        const PsCategoryInfo &info = PsGetCategoryInfo(PS::Category(sel.category));
        const PsAreaRange ranges[] = {info.preset, info.user, info.preset2, info.work};
        return sel.memType >= 0 && sel.memType < 4 ? ranges[sel.memType].count : 0;
    }
    default:
        return storedValue(messageKey({{PS::System, PS::Work, 0}, {}, quint16(parameterId), quint16(index), 0}, index));
    }
}

} // namespace platform::instrument
