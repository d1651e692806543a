// Whole parameter sets against the simulated instrument: value by value with the priority pass,
// as bulk dumps, the bit-placement query and the Work-tone helpers.

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>
#include <ted/data/PsWholeSet.h>
#include <ted/data/byteimage/PsByteImage.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsParameterNames.h>

#include <tests/support/SilenceAfter.h>
#include <tests/support/TestMain.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace kub::ted::data;
using platform::instrument::SimulatedInstrument;
namespace sysex = kub::skpr::sysex;
namespace comm = kub::skpr::comm;

namespace {

// For tests that wait for an answer which never comes; with the default timeout each of them would
// take much longer.
constexpr int kShortTimeoutMs = 400;

// The parameter messages the instrument received, in order: 'W' for a write, 'R' for a read.
struct Received {
    char kind;
    sysex::ParameterHeader header;
    // Stays empty for a read, which carries no values.
    QVector<int> values;
};

// Turns the instrument's log into parameter messages by trying each entry as a write and then as a
// read. A decoder throws msg_error for a message of another kind, so the empty handlers mean "try
// the next", and whatever is neither is left out.
QList<Received> received(const SimulatedInstrument &instrument)
{
    QList<Received> messages;
    for (const auto &e : instrument.log()) {
        // Skips what the instrument itself sent, such as its answers.
        if (!e.incoming)
            continue;
        try {
            sysex::IPSDecoder ips;
            ips.decode(e.bytes);
            messages << Received{'W', ips.header(), ips.values()};
            // A message that decoded as a write must not be tried as a read as well.
            continue;
        } catch (const sysex::msg_error &) {
        }
        try {
            sysex::IPRDecoder ipr;
            ipr.decode(e.bytes);
            messages << Received{'R', ipr.header(), {}};
        } catch (const sysex::msg_error &) {
        }
    }
    return messages;
}

// Rebuilds the template key of a message. The header's block list is cut to the number of blocks
// the parameter really has; surplus entries would give a key that matches none of the template's.
QString keyOf(const Received &m)
{
    const auto &attrib = sysex::PsGetParameterAttrib(PS::Category(m.header.area.category), m.header.parameterId);
    return PsMakeDataKey(m.header.area.category, m.header.parameterId,
                         m.header.blocks.mid(0, qsizetype(attrib.blockSizes.size())), m.header.index);
}

// A container of the category with every element set to a value other than its default.
std::unique_ptr<PsDataContainer> filledContainer(int category, int memType, int number)
{
    auto container = std::make_unique<PsDataContainer>(category);
    // The steps here keep an order: the location and a send level of -1 come before the values, so
    // that filling the container sends nothing and the log holds only what a test causes.
    container->endBusy();
    container->setLocation(PS::MemType(memType), number);
    container->sendLevel = -1;
    for (const QString &key : PsGetTemplateKeys(category)) {
        const uint id = container->parameterIdOfKey(key);
        const auto &attrib = sysex::PsGetParameterAttrib(PS::Category(category), id);
        // The maximum is read as unsigned and the sum done in 64 bits, so a parameter that uses
        // all 32 bits gets its true range size, not a negative one.
        const qint64 span = qint64(quint32(attrib.max)) - attrib.min + 1;
        // Moves the default by 1 to 7, depending on the key, and wraps within the range. With
        // range 0 to 127, default 64 and a hash remainder of 3, that is (64 + 1 + 3) % 128 = 68.
        // The qMax keeps the divisor from becoming 0.
        const uint value = uint(attrib.min + (attrib.defaultValue - attrib.min + 1 + qHash(key) % 7) % qMax<qint64>(span, 1));
        container->setValueByKey(value, key);
    }
    // Put back so that a later PsSendAllParameters() on this container reaches the instrument.
    container->sendLevel = 0;
    return container;
}

} // namespace

// All tests use one simulated instrument and one communicator, and areas written by one test stay
// in the instrument. The tests mostly use user numbers of their own, from 40 up, to keep out of
// each other's way.
class TestPsWholeSet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void sendAllParametersPriorityFirst();
    void receiveAllParameters();
    void receiveReadsTheSkipSetToo();
    void receiveStopsAtTheFirstSilence();
    void failedReceiveLeavesTheContainerAsItWas_data();
    void failedReceiveLeavesTheContainerAsItWas();
    void bulkDumpRoundTrip();
    void bulkDumpOfAnEmptyImageSendsNothing();
    void bitPlacementOfTone();
    void bitPlacementOfATwoBlockKey();
    void workToneHelpers();
    void invalidItemValues();

private:
    // Must outlive communicator_, which has its ports open; cleanupTestCase() ends them in that
    // order.
    std::unique_ptr<SimulatedInstrument> instrument_;
    comm::KeyboardCommunicator *communicator_ = nullptr;
};

void TestPsWholeSet::initTestCase()
{
    // Comes first, because the communicator connects to the ports that this object provides.
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_->isConnected());
    // Bulk sends check the connected model, as the main window sets it.
    QString model = QStringLiteral("QN-4T");
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QVERIFY(kub::skpr::data::currentKeyboardInfo);
}

void TestPsWholeSet::init()
{
    // Answers get the instrument's own time; a test that awaits silence shortens it.
    comm::AbstractCommand::setDefaultReplyTimeout(comm::AbstractCommand::kDefaultReplyTimeoutMs);
    // Undoes the silence that a previous test may have switched on; otherwise the next test's
    // reads would all time out.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    // Many tests compare exact message counts, so each one starts with an empty log.
    instrument_->clearLog();
}

void TestPsWholeSet::cleanupTestCase()
{
    delete communicator_;
    instrument_.reset();
}

void TestPsWholeSet::sendAllParametersPriorityFirst()
{
    const int keyOn = sysex::PsGetParameterId(PS::Tone, QStringLiteral("TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL"));
    const int keyOff = sysex::PsGetParameterId(PS::Tone, QStringLiteral("TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL"));
    // The registration is global and is not taken back, so it still holds for the tests that
    // follow.
    PsAddPriorityParameter(PS::Tone, keyOn);
    PsAddPriorityParameter(PS::Tone, keyOff);
    auto container = filledContainer(PS::Tone, PS::User, 40);
    PsSendAllParameters(container.get());

    const QStringList keys = PsGetTemplateKeys(PS::Tone);
    // Rebuilds the wanted order in two passes over the template: first the priority keys, then all
    // others, each pass in template order. Every key lands in exactly one of them.
    QStringList expected;
    for (bool pass : {true, false})
        for (const QString &key : keys)
            if (PsIsPriorityParameter(PS::Tone, int(container->parameterIdOfKey(key))) == pass)
                expected << key;
    // Makes sure there really are priority keys at the front; with none registered the two passes
    // would give plain template order and prove nothing.
    QCOMPARE(expected.mid(0, 6).filter(QStringLiteral("PITCH_ENV_LEVEL")).size(), 6);
    // Sending returns before the instrument has received everything, so the count is polled until
    // all have arrived.
    QTRY_COMPARE(received(*instrument_).size(), keys.size());
    QStringList sent;
    for (const Received &m : received(*instrument_)) {
        QCOMPARE(m.kind, 'W');
        QCOMPARE(int(m.header.area.number), 40);
        sent << keyOf(m);
    }
    QCOMPARE(sent, expected);
    // Everything arrived: the instrument's image is the container's.
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 40), PsToByteImage(container.get()));
}

void TestPsWholeSet::receiveAllParameters()
{
    auto source = filledContainer(PS::Melody, PS::User, 41);
    // The image goes straight into the instrument's memory and causes no messages, so the log
    // shows only the reads.
    instrument_->setAreaData(PS::Melody, PS::User, 41, PsToByteImage(source.get()));
    PsDataContainer target(PS::Melody);
    target.endBusy();
    QCOMPARE(int(PsReceiveAllParameters(&target, PS::User, 41)), 0);
    for (const QString &key : PsGetTemplateKeys(PS::Melody))
        QCOMPARE(target.valueStringByKey(key), source->valueStringByKey(key));
    // One read for each key and nothing else: no retries and no writes back.
    QCOMPARE(received(*instrument_).size(), PsGetTemplateKeys(PS::Melody).size());
}

// A container's skip set steers only a whole-set apply: a read of every parameter asks for and
// stores every key, those of the skip set included, as the set the instrument holds.
void TestPsWholeSet::receiveReadsTheSkipSetToo()
{
    auto source = filledContainer(PS::Melody, PS::User, 43);
    instrument_->setAreaData(PS::Melody, PS::User, 43, PsToByteImage(source.get()));
    const QStringList keys = PsGetTemplateKeys(PS::Melody);
    PsDataContainer target(PS::Melody);
    target.endBusy();
    // Puts two of every three keys into the skip set, so skipped and normal keys alternate over
    // the whole list.
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (i % 3 != 0)
            target.skipKeys.insert(keys.at(i));
    // A copy taken before the read, to show at the end that the read leaves the skip set itself
    // unchanged.
    const QSet<QString> skipped = target.skipKeys;
    QCOMPARE(int(PsReceiveAllParameters(&target, PS::User, 43)), 0);
    QStringList asked;
    for (const Received &m : received(*instrument_)) {
        QCOMPARE(m.kind, 'R');
        asked << keyOf(m);
    }
    QCOMPARE(asked, keys);
    QStringList held = target.data().keys();
    QStringList all = keys;
    // Sorted on both sides because the container's map orders keys by their text, while the
    // template has an order of its own.
    held.sort();
    all.sort();
    QCOMPARE(held, all);
    for (const QString &key : keys)
        QCOMPARE(target.valueStringByKey(key), source->valueStringByKey(key));
    QCOMPARE(target.skipKeys, skipped);
}

void TestPsWholeSet::receiveStopsAtTheFirstSilence()
{
    // Three reads are answered and the fourth is not, hence the four messages expected below.
    silenceAfter(*instrument_, 3, kShortTimeoutMs);
    PsDataContainer target(PS::Patch); // 8615 keys
    target.endBusy();
    QElapsedTimer t;
    t.start();
    QCOMPARE(int(PsReceiveAllParameters(&target, PS::User, 42)), 1);
    QCOMPARE(received(*instrument_).size(), 4);
    // Bounds the time as well: going on through the remaining keys at 400 ms each would take close
    // to an hour.
    QVERIFY(t.elapsed() < 3 * comm::AbstractCommand::kDefaultReplyTimeoutMs); // not a read more
}

void TestPsWholeSet::failedReceiveLeavesTheContainerAsItWas_data()
{
    QTest::addColumn<int>("answered");
    const int keys = int(PsGetTemplateKeys(PS::Melody).size());
    QTest::newRow("silent half-way") << keys / 2;
    // The hardest case: all values but one have arrived, and still none of them may be stored.
    QTest::newRow("silent at the last key") << keys - 1;
}

void TestPsWholeSet::failedReceiveLeavesTheContainerAsItWas()
{
    QFETCH(int, answered);
    auto source = filledContainer(PS::Melody, PS::User, 47);
    instrument_->setAreaData(PS::Melody, PS::User, 47, PsToByteImage(source.get()));
    // The target holds one value of its own; the instrument's differ from it and from the defaults.
    auto target = std::make_unique<PsDataContainer>(PS::Melody);
    target->endBusy();
    target->sendLevel = -1;
    // One stored value that is not the instrument's, so an overwritten or emptied container would
    // show.
    target->setValueStringByKey(PsGetTemplateKeys(PS::Melody).last(), QStringLiteral("1"));
    target->sendLevel = 0;
    const QMap<QString, QString> before = target->data();
    // Connected only after the container is prepared, so it counts just the signals of the
    // receive.
    QSignalSpy changed(target.get(), SIGNAL(changed()));
    silenceAfter(*instrument_, answered, kShortTimeoutMs);
    QCOMPARE(int(PsReceiveAllParameters(target.get(), PS::User, 47)), 1);
    QCOMPARE(received(*instrument_).size(), answered + 1);
    // The values answered before the silence must not have reached the container, not even for a
    // moment, as the missing changed() signal shows.
    QCOMPARE(target->data(), before);
    QCOMPARE(changed.size(), 0);
}

void TestPsWholeSet::bulkDumpRoundTrip()
{
    auto tone = filledContainer(PS::Tone, PS::User, 43);
    // A second category with user areas of its own (the DSP has none).
    auto layerTone = filledContainer(PS::LayerTone, PS::User, 44);
    QCOMPARE(int(PsSendByBulkDump(tone.get(), PS::User, 43)), 0);
    // The target area comes from each entry, not from the container's own location: the tone made
    // for number 43 is sent to 45 as well.
    QCOMPARE(int(PsSendAllByBulkDump({{layerTone.get(), PS::User, 44}, {tone.get(), PS::User, 45}}, {})), 0);
    for (const auto &[container, number] : {std::pair{tone.get(), 43}, {layerTone.get(), 44}, {tone.get(), 45}}) {
        // Starts at -1 so that a success has to be reported and can't be left over.
        int error = -1;
        const QByteArray image = communicator_->receiveBulkDataOne(&error, container->category(), number, PS::User);
        QCOMPARE(error, 0);
        PsDataContainer back(container->category());
        back.endBusy();
        PsApplyByteImage(&back, image);
        // Every placed element came back (the image holds no others).
        QCOMPARE(PsToByteImage(&back), PsToByteImage(container));
        // Compares one value directly too, so the test does not rest only on two images made by
        // the same function.
        QCOMPARE(back.valueStringByKey(PsGetTemplateKeys(container->category()).first()),
                 container->valueStringByKey(PsGetTemplateKeys(container->category()).first()));
    }
}

void TestPsWholeSet::bulkDumpOfAnEmptyImageSendsNothing()
{
    auto tone = filledContainer(PS::Tone, PS::User, 46);
    PsDataContainer setup(PS::NoCategory); // no structure: its image is empty
    setup.endBusy();
    // Let what earlier tests queued (series ends) reach the instrument first.
    bool ok = false;
    // Commands are handled in order, so once this request has its answer, everything queued
    // earlier has gone out. Only then does clearing the log give a clean start.
    communicator_->requestSingleValue(&ok, PS::System, 0);
    instrument_->clearLog();
    // The first entry could be sent, but the empty second one makes the whole call fail with 1
    // before anything goes out.
    QCOMPARE(int(PsSendAllByBulkDump({{tone.get(), PS::User, 46}, {&setup, PS::User, 0}}, {})), 1);
    QCOMPARE(int(PsSendByBulkDump(&setup, PS::User, 0)), 1);
    // Gives a wrongly queued message time to arrive before the log is checked.
    QTest::qWait(50);
    QVERIFY(instrument_->log().isEmpty());
    QVERIFY(!instrument_->areaExists(PS::Tone, PS::User, 46));
}

void TestPsWholeSet::bitPlacementOfTone()
{
    QFile file(sysex::PsGetBitPlacementPath(PS::Tone));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    bool ok = false;
    // The query works the placement out by asking the instrument, and its lines must match the
    // stored file in content and order.
    QCOMPARE(PsQueryBitPlacement(PS::Tone, &ok), lines);
    QVERIFY(ok);
}

void TestPsWholeSet::bitPlacementOfATwoBlockKey()
{
    // The tenth Inst key is the first with two block numbers; the instrument falls silent after it.
    const QStringList keys = PsGetTemplateKeys(PS::Inst);
    QCOMPARE(keys[9].section(u'|', 0, 0).count(u':'), 1);
    // Every key takes two answered reads, so twenty answers are enough for exactly ten keys.
    silenceAfter(*instrument_, 2 * 10, kShortTimeoutMs);
    // Starts true, so the query must clear it. The lines already found for the first ten keys are
    // dropped, not returned in part.
    bool ok = true;
    QVERIFY(PsQueryBitPlacement(PS::Inst, &ok).isEmpty());
    QVERIFY(!ok);
    const QList<Received> messages = received(*instrument_);
    // Keys 0..8 have one block each (four writes and two reads); key 9 has five writes.
    const QList<Received> key9 = messages.mid(9 * 6, 7);
    QString kinds;
    for (const Received &m : key9)
        kinds += QLatin1Char(m.kind);
    // Five writes and two reads: a second block number costs one write more than the keys before
    // it.
    QCOMPARE(kinds, QStringLiteral("WWWWWRR"));
    using enum sysex::PsParam::System::Id;
    QCOMPARE(int(key9[3].header.parameterId), int(SYSTEM_PS_BLOCK));
    QCOMPARE(int(key9[4].header.parameterId), int(SYSTEM_PS_BLOCK));
    // The two block numbers go to the same system parameter, told apart by index: the first write
    // has 0 and the second 1.
    QCOMPARE(int(key9[4].header.index), 1);
    QCOMPARE(int(key9[6].header.index), 1);
    QCOMPARE(messages.size(), 9 * 6 + 7 + 5 + 1); // and the next (two-block) key's writes and its unanswered read
}

void TestPsWholeSet::workToneHelpers()
{
    const int timbre = sysex::PsGetParameterId(PS::Tone, QStringLiteral("TONE_TONE_KEYON_TIMBRE_TYPE"));
    const int portamento = sysex::PsGetParameterId(PS::Tone, QStringLiteral("TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF"));
    // Set inside the instrument without a message, so the helpers have to fetch these values.
    instrument_->setValue(PS::Tone, PS::Work, 20, timbre, {}, 0, 5);
    instrument_->setValue(PS::Tone, PS::Work, 20, portamento, {}, 0, 1);
    QCOMPARE(PsGetWorkToneTimbreType(20), 5);
    instrument_->clearLog();
    QVERIFY(PsRefreshWorkTonePortamento(20));
    QTRY_COMPARE(received(*instrument_).size(), 2); // the read and the write back
    // The log also holds what the instrument sent: the read, its answer, the channel message and
    // the write back. That puts the channel message at position 2.
    QTRY_VERIFY(instrument_->log().size() >= 4);
    const auto log = instrument_->log();
    // In MIDI, 0xBF is a control change on the last of sixteen channels. Work tone 20 has no
    // channel of its own, so that one is used.
    QCOMPARE(log[2].bytes, QByteArray("\xBF\x79\x00", 3)); // channel 15: the channel is clamped
    // The value written back is the 1 that was read, so the refresh leaves the setting as it was.
    QCOMPARE(received(*instrument_).last().values, QVector<int>{1});

    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs); // silence is awaited
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    // Without an answer the result is -1, which can't be mistaken for a timbre type.
    QCOMPARE(PsGetWorkToneTimbreType(20), -1);
    QVERIFY(!PsRefreshWorkTonePortamento(20));
}

void TestPsWholeSet::invalidItemValues()
{
    const QString key = PsGetTemplateKeys(PS::Melody).first();
    PsDataContainer melody(PS::Melody);
    melody.endBusy();
    melody.sendLevel = -1;
    const int psId = int(melody.parameterIdOfKey(key));
    // Goes into the shared item table and stays there, so a test added after this one would find
    // these names for the first Melody key.
    PsItemStringTable::instance().addItems(PS::Melody, psId, {QStringLiteral("Off"), QStringLiteral("On")});
    QVERIFY(PsFindInvalidItemValues(&melody).isEmpty()); // nothing stored
    melody.setValueStringByKey(key, QStringLiteral("On"));
    QVERIFY(PsFindInvalidItemValues(&melody).isEmpty());
    // Storing does not check the text against the item names, so a wrong one is only found by the
    // search below.
    melody.setValueStringByKey(key, QStringLiteral("on")); // item names match exactly
    // The result names the key together with the text as stored, not a corrected one.
    const QList<QPair<QString, QString>> invalid{{key, QStringLiteral("on")}};
    QCOMPARE(PsFindInvalidItemValues(&melody), invalid);
}

TONALIS_TEST_GUILESS_MAIN(TestPsWholeSet)
#include "tst_pswholeset.moc"
