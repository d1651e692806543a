// ALSA sequencer ports through RtMidi.
//
// Port names: RtMidi names an ALSA port "client:port client-number:port-number". The numbers
// change from one boot or plug-in to the next, so they are dropped: a name saved in the settings
// then finds the same device again.
//
// Manufacturer ids: ALSA has none. A USB-MIDI instrument shows up on Windows with the unmapped
// id, which is what the instrument search probes; here every ALSA port counts as unmapped except
// the kernel's "Midi Through" loop-back, which only echoes what it is sent.

#include <platform/winmm/MidiEndpoint.h>
#include <platform/winmm/MidiMessages.h>

#include <QFile>
#include <QRegularExpression>

#include <rtmidi/RtMidi.h>

#include <mutex>

namespace platform::winmm {

namespace {

constexpr const char *kClientName = "Tonalis";
constexpr WORD kRegisteredMaker = 1;

bool sequencerPresent()
{
    return QFile::exists(QStringLiteral("/dev/snd/seq"));
}

QString normalizedName(const std::string &raw)
{
    static const QRegularExpression numbers(QStringLiteral("\\s+\\d+:\\d+$"));
    return QString::fromStdString(raw).remove(numbers);
}

WORD manufacturerOf(const QString &name)
{
    return name.startsWith(QStringLiteral("Midi Through")) ? kRegisteredMaker : MM_UNMAPPED;
}

// RtMidi reports through this callback instead of throwing once it is set: warnings are dropped,
// failures are noted in the flag the callback was given.
void noteErrors(RtMidiError::Type type, const std::string &, void *failed)
{
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
        *static_cast<bool *>(failed) = true;
}

// Index of the first port of api whose normalised name is name, or -1.
int findPort(RtMidi &api, const QString &name)
{
    const unsigned int n = api.getPortCount();
    for (unsigned int i = 0; i < n; ++i) {
        if (normalizedName(api.getPortName(i)) == name)
            return int(i);
    }
    return -1;
}

class AlsaInput final : public InputEndpoint {
public:
    explicit AlsaInput(QString name) : name_(std::move(name)) {}
    ~AlsaInput() override { close(); }
    QString name() const override { return name_; }
    WORD manufacturerId() const override { return manufacturerOf(name_); }

    bool open(MessageSink sink) override
    {
        close();
        try {
            auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kClientName);
            bool failed = false;
            in->setErrorCallback(noteErrors, &failed);
            const int port = findPort(*in, name_);
            if (port < 0)
                return false;
            {
                std::lock_guard lock(mutex_);
                sink_ = std::move(sink);
            }
            in->ignoreTypes(false, true, true); // system exclusive wanted; timing and sensing not
            in->setCallback(&AlsaInput::received, this);
            in->openPort(unsigned(port), kClientName);
            if (failed || !in->isPortOpen()) {
                std::lock_guard lock(mutex_);
                sink_ = nullptr;
                return false;
            }
            in->setErrorCallback(); // back to throwing; nothing else reports through it
            in_ = std::move(in);
            return true;
        } catch (const RtMidiError &) {
            std::lock_guard lock(mutex_);
            sink_ = nullptr;
            return false;
        }
    }

    void close() override
    {
        // Deleting the RtMidi object joins its thread, so no callback runs after this.
        in_.reset();
        std::lock_guard lock(mutex_);
        sink_ = nullptr;
    }

private:
    static void received(double, std::vector<unsigned char> *message, void *self)
    {
        auto *input = static_cast<AlsaInput *>(self);
        MessageSink sink;
        {
            std::lock_guard lock(input->mutex_);
            sink = input->sink_;
        }
        if (sink && message && !message->empty())
            sink(QByteArray(reinterpret_cast<const char *>(message->data()), qsizetype(message->size())));
    }

    QString name_;
    std::unique_ptr<RtMidiIn> in_;
    std::mutex mutex_;
    MessageSink sink_;
};

class AlsaOutput final : public OutputEndpoint {
public:
    explicit AlsaOutput(QString name) : name_(std::move(name)) {}
    QString name() const override { return name_; }
    WORD manufacturerId() const override { return manufacturerOf(name_); }

    bool open() override
    {
        close();
        try {
            auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kClientName);
            bool failed = false;
            out->setErrorCallback(noteErrors, &failed);
            const int port = findPort(*out, name_);
            if (port < 0)
                return false;
            out->openPort(unsigned(port), kClientName);
            if (failed || !out->isPortOpen())
                return false;
            out->setErrorCallback();
            std::lock_guard lock(mutex_);
            out_ = std::move(out);
            return true;
        } catch (const RtMidiError &) {
            return false;
        }
    }

    void close() override
    {
        std::lock_guard lock(mutex_);
        out_.reset();
    }

    bool send(const QByteArray &bytes) override
    {
        std::lock_guard lock(mutex_);
        if (!out_)
            return false;
        try {
            // Whole messages only, so that a malformed buffer leaves nothing half-read in the
            // encoder and holds back none of its whole messages.
            for (const QByteArray &message : wholeMidiMessages(bytes))
                out_->sendMessage(reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()));
            return true;
        } catch (const RtMidiError &) {
            return false; // a device that went away, as on a pulled cable
        }
    }

private:
    QString name_;
    std::mutex mutex_;
    std::unique_ptr<RtMidiOut> out_;
};

template <typename Api>
QStringList portNames()
{
    QStringList names;
    if (!sequencerPresent())
        return names;
    try {
        Api api(RtMidi::LINUX_ALSA, kClientName);
        bool failed = false;
        api.setErrorCallback(noteErrors, &failed);
        const unsigned int n = api.getPortCount();
        for (unsigned int i = 0; i < n; ++i)
            names << normalizedName(api.getPortName(i));
        if (failed)
            names.clear();
    } catch (const RtMidiError &) {
        names.clear();
    }
    return names;
}

} // namespace

InputList alsaInputs()
{
    InputList list;
    for (const QString &name : portNames<RtMidiIn>())
        list.push_back(std::make_shared<AlsaInput>(name));
    return list;
}

OutputList alsaOutputs()
{
    OutputList list;
    for (const QString &name : portNames<RtMidiOut>())
        list.push_back(std::make_shared<AlsaOutput>(name));
    return list;
}

} // namespace platform::winmm
