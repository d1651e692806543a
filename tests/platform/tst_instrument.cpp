// The simulated instrument as the program meets it through the device handler: parameter reads
// and writes, the System parameters that identify it and describe its areas, and its faults.

#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/InDevice.h>
#include <sk/source/midi/sysex/ControlEncoders.h>
#include <sk/source/midi/sysex/HBSDecoder.h>
#include <sk/source/midi/sysex/HBSEncoder.h>
#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SCMEncoder.h>
#include <sk/source/midi/sysex/SysexFrame.h>
#include <sk/source/ps/PsParameterNames.h>
#include <tests/support/TestMain.h>


#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/PhraseEngineState.h>
#include <sk/source/etc/PhraseRecordBuffer.h>
#include <sk/source/file/AbstractFile.h>
#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <simulator/ToneNumbers.h>
#include <simulator/ZoneCopies.h>
#include <ted/data/byteimage/PsByteImage.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTest>

#include <sched.h>

#include <atomic>
#include <thread>

using namespace kub::skpr;
using platform::instrument::SimulatedInstrument;
namespace PS = sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::System::Id;
using enum kub::skpr::sysex::PsParam::Tone::Id;

// A reply the instrument owes may be held up by a busy machine; silence is waited out for less.
constexpr int kReplyWaitMs = 10000;
// A check that expects no answer spends this time in full, so it is paid once per expected
// failure: repliesGoMissingForAWhile reads three times into silence and takes about 900 ms for it.
constexpr int kSilenceWaitMs = 300;

} // namespace

// The tests are private slots, which QtTest runs one by one, with the rows that a slot of the same
// name ending in _data supplies. Each gets its own instrument and handler from init. The helpers
// encode a message, send it through handler_ to the instrument's ports and take the reply from the
// handler's queue, while direct calls on instrument_ prepare its memory or look at it without
// going over the ports. A test that checks both ways shows that the reply and the memory agree.
class TestInstrument : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsDefaultsAndWrites();
    void keepsEveryElementOfASharedPlacement();
    void answersEveryElementAsked();
    void keepsToneEditorSetsApart_data();
    void keepsToneEditorSetsApart();
    void identifiesItself();
    void readsWholeMessagesAfterMalformedOnes();
    void describesTheSelectedArea();
    void clearsTheTestBuffer();
    void testBufferKeepsTheLastValueOfEveryElement();
    void losesMessagesSentTooCloseTogether();
    void faultyReplies_data();
    void faultyReplies();
    void repliesGoMissingForAWhile();
    void logsBothDirections();
    void unpluggedPortsVanishAndComeBack();

    void bulkWriteStoresOnEnd();
    void bulkWriteAnswersBrokenPacketsWithErr();
    void rejectDiscardsWhatWasNotStored();
    void bulkReadSendsTheArea();
    void bulkFaults();
    void seriesEnd();
    void parametersAndBulkShareTheImage();
    void stageSettingHoldsTheZoneToneImage();

    void switchRecallsTheStageSetting_data();
    void switchRecallsTheStageSetting();
    void switchToAMissingStageSettingKeepsWork();
    void toneNumberWriteRecallsTheZone();
    void bendRangesFollowEachOther();
    void recalledPresetCarriesItsName_data();
    void recalledPresetCarriesItsName();
    void stageSettingRecallsEveryPart();
    void savedZoneDataIsRecalled();
    void recalledZonesPlayWithTheirPartSends();
    void marksAndFilterAnswerPerIndex();
    void namesFollowTheData();
    void memoryFollowsWhatTheAreasHold();
    void phraseMemoryIsTheModels();
    void clearedAreasHoldNoData_data();
    void clearedAreasHoldNoData();
    void registersSelectAWord_data();
    void registersSelectAWord();
    void demoMemory();
    void answersOnlyOncePoweredOn();
    void identifiesItselfWhilePoweringOn();
    void searchFindsItUnderLoad();
    void searchFindsItJustSwitchedOn();

private:
    // Sends a message and returns the instrument's first reply (empty after waitMs).
    QByteArray exchange(const QByteArray &message, int waitMs = kReplyWaitMs);
    QByteArray nextReply(int waitMs);
    // The command is the sixth byte of a message. A shorter message, and with it the empty one
    // that stands for no reply, gives -1, so a comparison with a command fails without reading
    // past the end.
    static int kindOf(const QByteArray &message) { return message.size() > 5 ? quint8(message[5]) : -1; }
    // Reads one area by bulk; acknowledges every packet unless it fails to decode.
    QByteArray bulkRead(PS::Category category, PS::MemType memType, int number, int *errorsSent = nullptr);
    // Writes the items' bodies into their user areas in one bulk session, as the librarian sends a
    // data file.
    void bulkWrite(const QList<data::DataCategory::TransferItem> &items);

    // Reads count values and returns them, empty when no acceptable reply came within waitMs.
    QVector<int> read(PS::Category category, PS::MemType memType, int number, int id, int index = 0, int count = 1,
                      sysex::BlockNumber blocks = {}, int waitMs = kReplyWaitMs);
    void write(PS::Category category, PS::MemType memType, int number, int id, int index, QVector<int> values,
               const sysex::BlockNumber &blocks = {});
    // Writes one value to element 0 of a System parameter. Nothing is awaited; the tests rely on a
    // read sent later over the same ports being handled after it.
    void writeSystem(int id, int value) { write(PS::System, PS::Work, 0, id, 0, {value}); }
    QString readText(int id, int count);
    // Writes values into an area's image and makes the area hold it, as data stored there.
    void storeTone(int toneArea, const QString &name, int timbreType, int level);
    QString areaName(PS::Category category, PS::MemType memType, int number);
    int systemQuery(PS::Category category, PS::MemType memType, int number, int id);
    void sendChannelMessages(const QList<QByteArray> &messages);

    // Declared before handler_, so that members going out of scope drop the handler first, while
    // the ports it has open still exist. cleanup and the power-on tests keep the same order.
    std::unique_ptr<SimulatedInstrument> instrument_;
    std::unique_ptr<midi::DeviceHandler> handler_;
};

// QtTest calls this before each test function and each data row, so no test sees what another
// wrote. If a check in here fails, the test function itself is not run.
void TestInstrument::init()
{
    // A global, so it is assigned again for each test. The preset names, tone numbers and phrase
    // capacity that the tests compare with are read from it too.
    data::currentKeyboardInfo = data::KeyboardInfo::defaultInfo(); // the librarian's templates
    // The instrument comes first because openByNames below looks for its ports, which have to be
    // there by then. Input and output go by the same name.
    instrument_ = std::make_unique<SimulatedInstrument>();
    handler_ = std::make_unique<midi::DeviceHandler>();
    QVERIFY(handler_->openByNames(instrument_->portName(), instrument_->portName()));
}

// Runs after each test, also one that has dropped the pair itself, as the search tests do;
// resetting an empty unique_ptr does nothing.
void TestInstrument::cleanup()
{
    handler_.reset();
    instrument_.reset();
}

// Encodes the request, sends it and tries each message that arrives until the decoder accepts one
// as the answer. A message refused with msg_error is skipped and does not end the read, so a
// foreign or damaged reply costs only time.
QVector<int> TestInstrument::read(PS::Category category, PS::MemType memType, int number, int id, int index, int count,
                                  sysex::BlockNumber blocks, int waitMs)
{
    sysex::IPREncoder request(category, memType);
    request.setNumber(quint16(number));
    request.setParameterId(quint16(id));
    request.setIndex(quint16(index));
    // The length field holds the count less one: a single value is sent as 0 and eight values as
    // 7. A count of 0 would wrap to 65535, so callers ask for at least one.
    request.setLength(quint16(count - 1));
    // Callers give no block, one, or up to three, while the next line uses entries 0 to 3, so the
    // list has to be brought to four entries first.
    blocks = sysex::fourBlocks(blocks);
    request.setBlocks(blocks[0], blocks[1], blocks[2], blocks[3]);
    const QByteArray bytes = request.encode();
    // Replies left over from an earlier request go before the new one is sent. Clearing after the
    // send could throw away the very reply that is waited for.
    handler_->clearReceived();
    handler_->send(bytes);
    sysex::IPSDecoder reply;
    // The decoder is given the request as sent, so that it can hold a reply against what was
    // asked.
    reply.setRequest(bytes);
    // One deadline covers the whole loop, not each message: with 300 ms to wait, a message refused
    // after 120 ms leaves 180 ms for the next. Once it has passed, nextReply still takes what is
    // already queued, then returns empty and ends the loop.
    const QDeadlineTimer deadline(waitMs);
    for (QByteArray m = nextReply(waitMs); !m.isEmpty(); m = nextReply(int(deadline.remainingTime()))) {
        try {
            reply.decode(m);
            return reply.values();
        } catch (const sysex::msg_error &) {
        }
    }
    return {};
}

// The values go to consecutive elements from index on, so index 250 with six values fills 250 to
// 255. The instrument does not acknowledge a parameter write; a test sees its effect with a later
// read or by polling the instrument with QTRY_COMPARE.
void TestInstrument::write(PS::Category category, PS::MemType memType, int number, int id, int index,
                           QVector<int> values, const sysex::BlockNumber &blocks)
{
    sysex::IPSEncoder ips(category, memType);
    ips.setNumber(quint16(number));
    ips.setParameterId(quint16(id));
    ips.setIndex(quint16(index));
    ips.setBlocks(blocks);
    ips.setValues(values);
    handler_->send(ips.encode());
}

// Each value is the code of one character. Padding spaces are kept, so callers compare with the
// full width, and a read without an answer gives an empty string. The id is a plain number:
// identifiesItself reads the model name from 0 and the revision from 4.
QString TestInstrument::readText(int id, int count)
{
    QString text;
    for (int v : read(PS::System, PS::Work, 0, id, 0, count))
        text.append(QChar(v));
    return text;
}

void TestInstrument::readsDefaultsAndWrites()
{
    // Volume is kept per part, so an address is made of the area and a block. The test writes
    // block 3 of area 5 and expects block 2 of the same area and block 3 of area 6 to stay at the
    // default, 100.
    const int volume = sysex::PsGetParameterId(PS::Patch, QStringLiteral("PATCH_PART_VOLUME"));
    QCOMPARE(read(PS::Patch, PS::User, 5, volume, 0, 1, {3}), QVector<int>{100});
    write(PS::Patch, PS::User, 5, volume, 0, {42}, {3});
    QCOMPARE(read(PS::Patch, PS::User, 5, volume, 0, 1, {3}), QVector<int>{42});
    QCOMPARE(read(PS::Patch, PS::User, 5, volume, 0, 1, {2}), QVector<int>{100}); // other block
    QCOMPARE(read(PS::Patch, PS::User, 6, volume, 0, 1, {3}), QVector<int>{100}); // other area
    // Looks at the memory directly, which shows that the replies above came from what is stored
    // there.
    QCOMPARE(instrument_->value(PS::Patch, PS::User, 5, volume, {3}, 0), 42);
}

void TestInstrument::keepsEveryElementOfASharedPlacement()
{
    // Inst places every key on the same eight bits; its elements still keep their own values.
    const int level = sysex::PsGetParameterId(PS::Inst, QStringLiteral("INST_TVA_ENV_STEP_RATE_LEVEL_LEVEL"));
    const int pitch = sysex::PsGetParameterId(PS::Inst, QStringLiteral("INST_PITCH_ENV_LEVEL"));
    // Both values are wider than eight bits. Cut to the low eight, 12800 (50 * 256) would read
    // back as 0 and 8064 (31 * 256 + 128) as 128, so a value squeezed into the shared place would
    // show.
    write(PS::Inst, PS::Work, 0, level, 0, {12800}, {0, 3});
    write(PS::Inst, PS::Work, 0, pitch, 0, {8064}, {2});
    QCOMPARE(read(PS::Inst, PS::Work, 0, level, 0, 1, {0, 3}), QVector<int>{12800});
    QCOMPARE(read(PS::Inst, PS::Work, 0, level, 0, 1, {0, 2}), QVector<int>{0});
    QCOMPARE(read(PS::Inst, PS::Work, 0, pitch, 0, 1, {2}), QVector<int>{8064});
    QCOMPARE(instrument_->value(PS::Inst, PS::Work, 0, level, {0, 3}, 0), 12800);
}

void TestInstrument::answersEveryElementAsked()
{
    // Writes elements 4 to 6 and reads 3 to 7, so the spaces at either end show that the untouched
    // neighbours are answered with their default and that the answer starts at the element asked
    // for.
    write(PS::Tone, PS::Work, 0, TONE_TONE_NAME, 4, {'A', 'B', 'C'});
    QCOMPARE(read(PS::Tone, PS::Work, 0, TONE_TONE_NAME, 3, 5), (QVector<int>{' ', 'A', 'B', 'C', ' '}));
    // A 32-bit array: the full range survives the five-byte number fields.
    write(PS::Tone, PS::Work, 0, TONE_TONE_DSP_PARAMETER16, 2, {-1, 0x12345678});
    // Five bytes of seven bits carry 35 bits, enough for all 32. -1 has every bit set and must
    // come back negative, while 0x12345678 would show bytes that changed places.
    QCOMPARE(read(PS::Tone, PS::Work, 0, TONE_TONE_DSP_PARAMETER16, 2, 2), (QVector<int>{-1, 0x12345678}));
}

// The category travels as an int and is cast back in the test. A row whose otherBlocks equals
// blocks is for a parameter used without a block number; the test then leaves out the comparison
// between blocks.
void TestInstrument::keepsToneEditorSetsApart_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<sysex::BlockNumber>("blocks");
    QTest::addColumn<sysex::BlockNumber>("otherBlocks");
    QTest::addColumn<int>("value");

    // The two block lists differ in the middle number alone, 60 against 61, so each level of the
    // address has to count, not just the first or the last.
    QTest::newRow("piano split level") << int(PS::Piano) << "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL"
                                       << sysex::BlockNumber{1, 60, 3} << sysex::BlockNumber{1, 61, 3} << 200;
    QTest::newRow("piano layer volume") << int(PS::Piano) << "PIANO_PIANO_LAYER_VOLUME" << sysex::BlockNumber{1}
                                        << sysex::BlockNumber{0} << 17;
    QTest::newRow("melody split") << int(PS::Melody) << "MELODY_MELODY_SPLITS_NUMBER" << sysex::BlockNumber{7}
                                  << sysex::BlockNumber{6} << 9000;
    QTest::newRow("split cent") << int(PS::Split) << "SPLIT_PITCH_KEYCENT_PITCH_CENT" << sysex::BlockNumber{}
                                << sysex::BlockNumber{} << 65280;
    QTest::newRow("split wave split") << int(PS::Split) << "SPLIT_WAVE_SPLITS_KEY_HIGH" << sysex::BlockNumber{15}
                                      << sysex::BlockNumber{14} << 100;
    QTest::newRow("split envelope") << int(PS::Split) << "SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL"
                                    << sysex::BlockNumber{3, 6} << sysex::BlockNumber{2, 6} << 16000;
    // 0x8000 is 32768, the first value a signed 16-bit number cannot hold.
    QTest::newRow("inst pitch") << int(PS::Inst) << "INST_PITCH_KEYCENT_PITCH_KEY_CENT" << sysex::BlockNumber{}
                                << sysex::BlockNumber{} << 0x8000;
    QTest::newRow("inst resonance") << int(PS::Inst) << "INST_TVF_RESONANCE" << sysex::BlockNumber{}
                                    << sysex::BlockNumber{} << 16256;
}

// The sets the tone editors' pages edit answer reads and keep each write apart by memory type,
// area and blocks.
void TestInstrument::keepsToneEditorSetsApart()
{
    QFETCH(int, category);
    QFETCH(QString, name);
    QFETCH(sysex::BlockNumber, blocks);
    QFETCH(sysex::BlockNumber, otherBlocks);
    QFETCH(int, value);

    const auto c = PS::Category(category);
    const int id = sysex::PsGetParameterId(c, name);
    // Stops at a name the table does not know; a negative id would otherwise be cut to quint16 in
    // the request and ask for some other parameter.
    QVERIFY(id >= 0);
    const QVector<int> defaults{sysex::PsGetParameterAttrib(c, id).defaultValue};
    // A row whose value equals the default could not tell a stored write from a lost one.
    QVERIFY(defaults[0] != value);
    write(c, PS::User, 5, id, 0, {value}, blocks);
    QCOMPARE(read(c, PS::User, 5, id, 0, 1, blocks), QVector<int>{value});
    // From here each read changes one part of the address only: first the memory type, then the
    // area, then the blocks. All of them must still give the default.
    QCOMPARE(read(c, PS::Work, 5, id, 0, 1, blocks), defaults);
    QCOMPARE(read(c, PS::User, 6, id, 0, 1, blocks), defaults);
    if (otherBlocks != blocks)
        QCOMPARE(read(c, PS::User, 5, id, 0, 1, otherBlocks), defaults);
    QCOMPARE(instrument_->value(c, PS::User, 5, id, blocks, 0), value);
    // A value set directly is what a read answers.
    instrument_->setValue(c, PS::Work, 1, id, blocks, 0, value);
    QCOMPARE(read(c, PS::Work, 1, id, 0, 1, blocks), QVector<int>{value});
}

// The name is padded to the eight characters asked for: "QN-4T" comes with three spaces and "QN-9"
// with four. The setters take effect on the next read, over ports that stay open all along.
void TestInstrument::identifiesItself()
{
    QCOMPARE(readText(0, 8), QStringLiteral("QN-4T   "));
    QCOMPARE(readText(4, 5), QStringLiteral("35520"));
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_BULK_SESSION_ENABLE), QVector<int>{1});

    instrument_->setModelName("QN-9");
    instrument_->setRevision(35517);
    instrument_->setBulkSessionEnabled(false);
    QCOMPARE(readText(0, 8), QStringLiteral("QN-9    "));
    QCOMPARE(readText(4, 5), QStringLiteral("35517"));
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_BULK_SESSION_ENABLE), QVector<int>{0});
}

// The strings break off in different places: a SysEx start without its end, data bytes without a
// status, a whole SysEx followed by the start of another, a status byte alone. The read sent after
// them must still be recognised as a message of its own and be answered.
void TestInstrument::readsWholeMessagesAfterMalformedOnes()
{
    // As the test controller's manual line may send them.
    for (const char *malformed : {"f00102", "4064", "f007", "f07e7f0901f7f07e7f", "90"})
        handler_->send(QByteArray::fromHex(malformed));
    QCOMPARE(readText(0, 8), QStringLiteral("QN-4T   "));
}

void TestInstrument::describesTheSelectedArea()
{
    // Gives the area a name and a size without any data behind them. The size asked for below is
    // this figure, and the free memory is what is left of the total: 10000 - 1204 = 8796.
    instrument_->setArea(PS::Tone, PS::User, 7, true, QStringLiteral("Bright Grand"), 1204);
    instrument_->setMemorySize(PS::Tone, PS::User, 10000);
    // The area queries carry no address of their own. They are about the area that these three
    // System parameters select, so the three writes have to come before the reads.
    writeSystem(SYSTEM_PS_MEMORY, PS::User);
    writeSystem(SYSTEM_PS_CATEGORY, PS::Tone);
    writeSystem(SYSTEM_PS_NUMBER, 7);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_CURRENT_PS_EXISTENCE), QVector<int>{1});
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_CURRENT_PS_SIZE), QVector<int>{1204});
    // The name has 16 characters and is read in two halves, elements 0 to 7 and 8 to 15. "Bright
    // Grand" takes 12 of them, and the other four are spaces.
    QString name;
    for (int part = 0; part < 2; ++part)
        for (int v : read(PS::System, PS::Work, 0, SYSTEM_CURRENT_PS_NAME, part * 8, 8))
            name.append(QChar(v));
    QCOMPARE(name, QStringLiteral("Bright Grand    "));
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_AREA_SIZE), QVector<int>{10000});
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_FREE_SIZE), QVector<int>{10000 - 1204});
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_MAX_PS_NUMBER), QVector<int>{350});

    // Only the number is written again; memory type and category stay selected. Area 8 was never
    // set up, so it must answer 0 for both existence and size and keep nothing of area 7.
    writeSystem(SYSTEM_PS_NUMBER, 8);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_CURRENT_PS_EXISTENCE), QVector<int>{0});
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_CURRENT_PS_SIZE), QVector<int>{0});
}

void TestInstrument::clearsTheTestBuffer()
{
    // Six values from 250 on reach exactly to the last of the 256 elements. The read starts two
    // elements earlier, so the two zeros in front show where the write began.
    write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 250, {1, 2, 3, 4, 5, 6});
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 248, 8), (QVector<int>{0, 0, 1, 2, 3, 4, 5, 6}));
    // Writing 1 to this parameter is the command that empties the buffer; the buffer itself is not
    // addressed.
    writeSystem(SYSTEM_CLEAR_IPS_TEST_BUFFER, 1);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 248, 8), QVector<int>(8, 0));
}

// Writes each element three times in a row and expects the last value to stay. Element 130 gets 0,
// then 9, then 2 (130 % 128). Odd elements get 0 twice, so a repeated value comes up as well.
// These are 768 writes without a pause, and the reads start only after the last of them.
void TestInstrument::testBufferKeepsTheLastValueOfEveryElement()
{
    for (int e = 0; e < 256; ++e) {
        write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, e, {0});
        write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, e, {e % 2 ? 0 : 9});
        write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, e, {e % 128});
    }
    // 32 reads of eight elements each cover the whole buffer.
    for (int first = 0; first < 256; first += 8) {
        QVector<int> expected;
        for (int e = first; e < first + 8; ++e)
            expected << e % 128;
        QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, first, 8), expected);
    }
}

void TestInstrument::losesMessagesSentTooCloseTogether()
{
    // Back to back, far below the interval: only the first write takes effect.
    instrument_->setMinimumMessageInterval(1000);
    write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 0, {5});
    write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 1, {6});
    write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 2, {7});
    // The writes get no answer, so the count is polled until the instrument has seen and dropped
    // both.
    QTRY_COMPARE(instrument_->lostMessageCount(), 2);
    // Lifted only after both losses are counted. A write still on its way would otherwise be
    // accepted, and with the interval still at 1000 the read below could be lost itself.
    instrument_->setMinimumMessageInterval(0);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 0, 3), (QVector<int>{5, 0, 0}));

    // Paced at the interval by the port layer's own clock: nothing is lost, however late the
    // machine runs.
    instrument_->setMinimumMessageInterval(20);
    // The handler now leaves as much time between messages as the instrument asks for. The read is
    // paced like the writes, and the lost count must stay at the 2 from above. Element 0 still
    // holds the 5 of the first part.
    handler_->outWaitTime = 20;
    write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 1, {6});
    write(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 2, {7});
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_IPS_TEST_BUFFER, 0, 3), (QVector<int>{5, 6, 7}));
    QCOMPARE(instrument_->lostMessageCount(), 2);
}

void TestInstrument::faultyReplies_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("silent") << int(SimulatedInstrument::ReplyFault::Silent);
    QTest::newRow("foreign") << int(SimulatedInstrument::ReplyFault::Foreign);
    QTest::newRow("garbled") << int(SimulatedInstrument::ReplyFault::Garbled);
    QTest::newRow("short") << int(SimulatedInstrument::ReplyFault::Short);
}

// Whatever the fault puts on the wire, read must come back empty when its time is up. The same
// request must then be answered over the same ports once the fault is taken away, so a bad reply
// leaves nothing behind that blocks the next one.
void TestInstrument::faultyReplies()
{
    QFETCH(int, fault);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault(fault));
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_MODEL_NAME, 0, 8, {}, kSilenceWaitMs), QVector<int>{});
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_MODEL_NAME, 0, 8).size(), 8);
}

// A few replies go missing, whatever was asked; then the instrument answers again.
void TestInstrument::repliesGoMissingForAWhile()
{
    // The three failures are used up by the three reads that follow. The write between them is
    // owed no reply and uses up none, so the fourth read is answered.
    instrument_->failReplies(3);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_MODEL_NAME, 0, 8, {}, kSilenceWaitMs), QVector<int>{});
    writeSystem(SYSTEM_PS_CATEGORY, PS::Tone);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_CURRENT_PS_EXISTENCE, 0, 1, {}, kSilenceWaitMs), QVector<int>{});
    QCOMPARE(read(PS::Tone, PS::Work, 0, TONE_TONE_NAME, 0, 1, {}, kSilenceWaitMs), QVector<int>{});
    QCOMPARE(read(PS::Tone, PS::Work, 0, TONE_TONE_NAME, 0, 1), QVector<int>{' '});
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_MODEL_NAME, 0, 8).size(), 8);
    // Only the existence query counts as an area query; the name reads do not. It is recorded
    // although its reply went missing, and marked as unanswered.
    QCOMPARE(instrument_->areaQueries().size(), 1);
    QVERIFY(!instrument_->areaQueries().first().answered);
}

// The log is cleared first because opening the ports may already have left entries. One read must
// then give exactly two: the request with command byte 0, and the reply with 1 and a time not
// earlier than the request's.
void TestInstrument::logsBothDirections()
{
    instrument_->clearLog();
    const QVector<int> v = read(PS::System, PS::Work, 0, SYSTEM_BULK_SESSION_ENABLE);
    QCOMPARE(v.size(), 1);
    const auto log = instrument_->log();
    QCOMPARE(log.size(), 2);
    QVERIFY(log[0].incoming);
    QVERIFY(!log[1].incoming);
    QCOMPARE(quint8(log[0].bytes[5]), quint8(0));
    QCOMPARE(quint8(log[1].bytes[5]), quint8(1));
    QVERIFY(log[1].timeUs >= log[0].timeUs);
}

// Looks into the queue before it waits, so a message that came in before the call is returned at
// once. The time left is worked out anew for each wait, so waking up without a message does not
// prolong the whole. Returns an empty array when the time is up.
QByteArray TestInstrument::nextReply(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    do {
        const QByteArray m = handler_->takeReceived();
        if (!m.isEmpty())
            return m;
    } while (handler_->waitForReceived(int(deadline.remainingTime())));
    return {};
}

// Returns whatever message arrives first, without holding it against what was sent. That suits the
// bulk messages, where the kind of the reply is the result; callers look at it with kindOf.
QByteArray TestInstrument::exchange(const QByteArray &message, int waitMs)
{
    handler_->clearReceived();
    handler_->send(message);
    return nextReply(waitMs);
}

// Opens a session, asks for the area and answers each data packet until the end message comes.
// Each exchange acknowledges one packet and brings the next message. A session that is not
// acknowledged gives an empty result, as does an area without data, so a test of an empty area
// cannot tell the two apart by the result.
QByteArray TestInstrument::bulkRead(PS::Category category, PS::MemType memType, int number, int *errorsSent)
{
    if (kindOf(exchange(sysex::SBSEncoder(2).encode())) != sysex::Command::ACK)
        return {};
    QByteArray data;
    QByteArray m = exchange(sysex::HBREncoder(category, memType, quint16(number)).encode());
    while (kindOf(m) == sysex::Command::HBS) {
        sysex::HBSDecoder packet;
        try {
            // decode throws before anything is appended, so a damaged packet adds nothing to the
            // data.
            packet.decode(m);
            data += packet.data();
            m = exchange(sysex::ACKEncoder(category, memType, quint16(number)).encode());
        } catch (const sysex::msg_error &e) {
            if (errorsSent)
                ++*errorsSent;
            // Reports the decoder's error code and goes on with the next message, where the packet
            // is expected again. The loop therefore ends with the complete data, and errorsSent
            // tells how often this happened.
            m = exchange(sysex::ERREncoder(e.code()).encode());
        }
    }
    // The loop also ends when no reply came in time, since kindOf gives -1 for that. Only an end
    // message makes the gathered data count as the area; a part of it is never returned.
    if (kindOf(m) != sysex::Command::ESS)
        return {};
    // These two close the read without waiting for an answer. Whatever may still arrive is dropped
    // by the clearReceived at the start of the next read or exchange.
    handler_->send(sysex::ACKEncoder(category, memType, quint16(number)).encode());
    handler_->send(sysex::EXIEncoder().encode());
    return data;
}

// Test data in which a misplaced piece shows. The bytes run 3, 10, 17 and so on, and because 7 is
// odd they repeat only after 256. A second packet starting at 152 begins with 43 (152 * 7 + 3 =
// 1067, less 1024) and not with 3, so packets lost, doubled or swapped change the result.
QByteArray sequence(int length)
{
    QByteArray data(length, '\0');
    for (int i = 0; i < length; ++i)
        data[i] = char(i * 7 + 3);
    return data;
}

// One data packet for one area. Splitting longer data is left to the caller; bulkWrite cuts it
// into pieces of 152 bytes.
QByteArray packet(PS::Category category, PS::MemType memType, int number, const QByteArray &data)
{
    sysex::HBSEncoder hbs(category, memType, quint16(number));
    hbs.setData(data);
    return hbs.encode();
}

// Unplugging takes the ports out of the lists and silences those still open; plugging in again
// brings them back with the memory as it was.
void TestInstrument::unpluggedPortsVanishAndComeBack()
{
    // Refreshes the handler's lists on each call, since they are snapshots, and tells for input
    // and output separately whether a port with the instrument's name is there.
    const auto listed = [this] {
        handler_->refreshDeviceLists();
        const auto in = std::find_if(handler_->inDeviceInfoList.cbegin(), handler_->inDeviceInfoList.cend(),
                                     [this](const auto &i) { return i.name() == instrument_->portName(); });
        const auto out = std::find_if(handler_->outDeviceInfoList.cbegin(), handler_->outDeviceInfoList.cend(),
                                      [this](const auto &o) { return o.name() == instrument_->portName(); });
        return QPair<bool, bool>(in != handler_->inDeviceInfoList.cend(), out != handler_->outDeviceInfoList.cend());
    };
    const int volume = sysex::PsGetParameterId(PS::Patch, QStringLiteral("PATCH_PART_VOLUME"));
    // Written before the unplugging, so that the last read of this test can show that the memory
    // outlived it.
    write(PS::Patch, PS::User, 5, volume, 0, {42}, {3});
    QCOMPARE(read(PS::Patch, PS::User, 5, volume, 0, 1, {3}), QVector<int>{42});
    QCOMPARE(listed(), qMakePair(true, true));

    instrument_->detachPorts();
    QVERIFY(!instrument_->isAttached());
    QCOMPARE(listed(), qMakePair(false, false));
    QVERIFY(read(PS::Patch, PS::User, 5, volume, 0, 1, {3}, kSilenceWaitMs).isEmpty()); // the open ports carry nothing
    // Opening by name must fail while the ports are gone, although the instrument itself is still
    // running.
    QVERIFY(!handler_->openByNames(instrument_->portName(), instrument_->portName()));
    instrument_->detachPorts(); // twice is once

    instrument_->attachPorts();
    instrument_->attachPorts(); // twice is once: one pair in the lists
    QVERIFY(instrument_->isAttached());
    QCOMPARE(listed(), qMakePair(true, true));
    QCOMPARE(std::count_if(handler_->inDeviceInfoList.cbegin(), handler_->inDeviceInfoList.cend(),
                           [this](const auto &i) { return i.name() == instrument_->portName(); }),
             1);
    // The ports are opened by name again before the last read, which then finds the 42 written
    // before the unplugging.
    QVERIFY(handler_->openByNames(instrument_->portName(), instrument_->portName()));
    QCOMPARE(read(PS::Patch, PS::User, 5, volume, 0, 1, {3}), QVector<int>{42});
}

// 300 bytes go out as packets of 152 and 148. The instrument acknowledges each but keeps them
// aside, and the end message stores them together as one area.
void TestInstrument::bulkWriteStoresOnEnd()
{
    const QByteArray data = sequence(300);
    QCOMPARE(kindOf(exchange(sysex::SBSEncoder(3).encode())), int(sysex::Command::ACK));
    QCOMPARE(kindOf(exchange(packet(PS::Tone, PS::User, 4, data.left(152)))), int(sysex::Command::ACK));
    QCOMPARE(kindOf(exchange(packet(PS::Tone, PS::User, 4, data.mid(152)))), int(sysex::Command::ACK));
    QVERIFY(!instrument_->areaExists(PS::Tone, PS::User, 4)); // not before the end of the area
    QCOMPARE(kindOf(exchange(sysex::ESSEncoder(PS::Tone, PS::User, 4).encode())), int(sysex::Command::ACK));
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 4), data);
    handler_->send(sysex::EXIEncoder().encode());
    // After the session, ordinary parameter messages work again. The size they report is the 300
    // bytes just stored, which no setArea call has given.
    writeSystem(SYSTEM_PS_MEMORY, PS::User);
    writeSystem(SYSTEM_PS_CATEGORY, PS::Tone);
    writeSystem(SYSTEM_PS_NUMBER, 4);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_CURRENT_PS_SIZE), QVector<int>{300});
}

void TestInstrument::bulkWriteAnswersBrokenPacketsWithErr()
{
    exchange(sysex::SBSEncoder(3).encode());
    QByteArray broken = packet(PS::Drum, PS::User, 1, sequence(40));
    // Flips the lowest bit of one data byte. The top bit stays clear, so the message is still a
    // well-formed SysEx, and only its checksum no longer fits.
    broken[20] = char(broken[20] ^ 0x01);
    const QByteArray err = exchange(broken);
    QCOMPARE(kindOf(err), int(sysex::Command::ERR));
    // Byte 6 follows the command byte and carries the error code.
    QCOMPARE(int(err[6]), 2); // checksum
    // The same packet, sent intact, is accepted in the same session. The area must then hold the
    // 40 bytes once, which shows that the broken packet added nothing.
    QCOMPARE(kindOf(exchange(packet(PS::Drum, PS::User, 1, sequence(40)))), int(sysex::Command::ACK));
    exchange(sysex::ESSEncoder(PS::Drum, PS::User, 1).encode());
    QCOMPARE(instrument_->areaData(PS::Drum, PS::User, 1), sequence(40));
}

void TestInstrument::rejectDiscardsWhatWasNotStored()
{
    // Gives the area something to lose. The 100 bytes sent below are acknowledged but never ended,
    // so they must not replace it.
    instrument_->setAreaData(PS::LayerTone, PS::User, 60, QByteArray("old"));
    exchange(sysex::SBSEncoder(3).encode());
    exchange(packet(PS::LayerTone, PS::User, 60, sequence(100)));
    handler_->send(sysex::EXIEncoder().encode()); // a keep-alive changes nothing
    handler_->send(sysex::RJCEncoder(PS::LayerTone, PS::User, 60).encode());
    // The reject gets no reply that could be waited for, so the test polls until the session is
    // over.
    QTRY_VERIFY(!instrument_->bulk().inSession());
    // An end message after the reject is still acknowledged, but there is nothing left for it to
    // store. The area must keep its old data.
    QCOMPARE(kindOf(exchange(sysex::ESSEncoder(PS::LayerTone, PS::User, 60).encode())), int(sysex::Command::ACK));
    QCOMPARE(instrument_->areaData(PS::LayerTone, PS::User, 60), QByteArray("old"));
}

void TestInstrument::bulkReadSendsTheArea()
{
    instrument_->setAreaData(PS::Patch, PS::User, 7, sequence(400));
    QCOMPARE(bulkRead(PS::Patch, PS::User, 7), sequence(400));
    instrument_->setAreaData(PS::Patch, PS::User, 8, QByteArray());
    QCOMPARE(bulkRead(PS::Patch, PS::User, 8), QByteArray());
}

void TestInstrument::bulkFaults()
{
    instrument_->setAreaData(PS::Tone, PS::User, 9, sequence(200));
    QCOMPARE(kindOf(exchange(sysex::SBSEncoder(3).encode())), int(sysex::Command::ACK));
    // Counts down: the next two packets are refused although they are intact, and the third is
    // accepted.
    instrument_->bulk().setErrorReplies(2);
    QCOMPARE(kindOf(exchange(packet(PS::Tone, PS::User, 9, sequence(10)))), int(sysex::Command::ERR));
    QCOMPARE(kindOf(exchange(packet(PS::Tone, PS::User, 9, sequence(10)))), int(sysex::Command::ERR));
    QCOMPARE(kindOf(exchange(packet(PS::Tone, PS::User, 9, sequence(10)))), int(sysex::Command::ACK));
    // Rejected, so the ten bytes accepted above are never stored. Area 9 has to keep its 200 bytes
    // for the reads further down.
    handler_->send(sysex::RJCEncoder(PS::Tone, PS::User, 9).encode());
    instrument_->bulk().setSilent(true);
    QCOMPARE(exchange(sysex::SBSEncoder(3).encode(), kSilenceWaitMs), QByteArray());
    instrument_->bulk().setSilent(false);

    // One packet is damaged on its way out. bulkRead answers it with an error and gets it again,
    // so the data are complete and exactly one error is counted.
    instrument_->bulk().setCorruptPackets(1);
    int errors = 0;
    QCOMPARE(bulkRead(PS::Tone, PS::User, 9, &errors), sequence(200));
    QCOMPARE(errors, 1);

    // The packets themselves are intact and the end message comes, but ten bytes are missing: 200
    // - 10 = 190. bulkRead sees no error, so only a check of the length can notice this fault.
    instrument_->bulk().setShortBy(10);
    QCOMPARE(bulkRead(PS::Tone, PS::User, 9), sequence(190));
    instrument_->bulk().setShortBy(0);
}

// The end of a series is not answered, so the counter is the only sign that it arrived. It is
// compared with its earlier value, and waiting out the silence gives the message time to be
// counted.
void TestInstrument::seriesEnd()
{
    const int before = instrument_->bulk().seriesEnds();
    QCOMPARE(exchange(sysex::EBSEncoder(PS::Tone, PS::User, 0).encode(), kSilenceWaitMs), QByteArray()); // no answer
    QCOMPARE(instrument_->bulk().seriesEnds(), before + 1);
}

void TestInstrument::parametersAndBulkShareTheImage()
{
    const int level = sysex::PsGetParameterId(PS::Tone, QStringLiteral("TONE_TONE_LEVEL"));
    write(PS::Tone, PS::User, 12, level, 0, {77});
    // Polled, because the write is not acknowledged and may not have been handled yet.
    QTRY_COMPARE(instrument_->value(PS::Tone, PS::User, 12, level, {}, 0), 77);
    QVERIFY(!instrument_->areaExists(PS::Tone, PS::User, 12)); // a parameter write alone creates no area
    // Puts the area's own image back. The bytes stay the same, but the area now exists and can be
    // listed and read by bulk.
    instrument_->setAreaData(PS::Tone, PS::User, 12, instrument_->areaData(PS::Tone, PS::User, 12));
    const QByteArray image = bulkRead(PS::Tone, PS::User, 12);
    QCOMPARE(image.size(), 412);
    // The keys of the unpacked image end with the element's index, so "|TONE_TONE_LEVEL|0" is the
    // level's only element. Below, 32 is the code of the space that fills an unwritten name.
    QCOMPARE(kub::ted::data::PsUnpackByteImageToHash(PS::Tone, image).value(QStringLiteral("|TONE_TONE_LEVEL|0")), 77u);
    // An untouched element holds its default.
    QCOMPARE(kub::ted::data::PsUnpackByteImageToHash(PS::Tone, image).value(QStringLiteral("|TONE_TONE_NAME|0")), 32u);

    // Now the other way: the level is changed in the image and sent by bulk, and a parameter read
    // must see it. The image goes out in a single packet here, not in the pieces that bulkWrite
    // makes.
    QHash<QString, quint32> values = kub::ted::data::PsUnpackByteImageToHash(PS::Tone, image);
    values.insert(QStringLiteral("|TONE_TONE_LEVEL|0"), 12);
    exchange(sysex::SBSEncoder(3).encode());
    exchange(packet(PS::Tone, PS::User, 12, kub::ted::data::PsPackByteImage(PS::Tone, values)));
    exchange(sysex::ESSEncoder(PS::Tone, PS::User, 12).encode());
    QCOMPARE(read(PS::Tone, PS::User, 12, level), QVector<int>{12});
}

// The same values written into the Work tone of zone 1 and into zone 1's tone copy of the Work
// stage setting: the 412 bytes from 1940 of the stage setting are the tone's image.
void TestInstrument::stageSettingHoldsTheZoneToneImage()
{
    using enum kub::skpr::sysex::PsParam::Patch::Id;
    // One value with its two addresses, as a parameter of the tone and as the matching parameter
    // of the stage setting's copy.
    struct Write {
        int toneId, copyId;
        sysex::BlockNumber blocks; // of the tone; the copy's have zone 0 in front
        int index, value;
    };
    // A text, a value with a block number, a plain value, an element inside a 32-bit array and a
    // negative number, so that different kinds of placement are compared.
    const Write writes[] = {
        {TONE_TONE_NAME, PATCH_TONE_NAME, {}, 0, 'Z'},
        {TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE, PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE, {1}, 0,
         1234},
        {TONE_TONE_LEVEL, PATCH_TONE_LEVEL, {}, 0, 77},
        {TONE_TONE_DSP_PARAMETER16, PATCH_TONE_DSP_PARAMETER16, {}, 2, 0x12345678},
        {TONE_TONE_ADDITIONAL_RESERVED_4, PATCH_TONE_ADDITIONAL_RESERVED_4, {}, 0, -2},
    };
    // The copy's block list is the tone's with the zone in front: {1} becomes {0, 1} and an empty
    // list becomes {0}.
    for (const Write &w : writes) {
        write(PS::Tone, PS::Work, 0, w.toneId, w.index, {w.value}, w.blocks);
        write(PS::Patch, PS::Work, 0, w.copyId, w.index, {w.value}, sysex::BlockNumber{0} + w.blocks);
    }
    // Waits for the value written last. Messages are handled in the order they were sent, so the
    // earlier ones have arrived by then as well.
    QTRY_COMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_TONE_ADDITIONAL_RESERVED_4, {0}, 0), -2);
    // The writes made both areas; a bulk read needs them to exist.
    for (const PS::Category category : {PS::Tone, PS::Patch})
        instrument_->setAreaData(category, PS::Work, 0, instrument_->areaData(category, PS::Work, 0));
    const QByteArray tone = bulkRead(PS::Tone, PS::Work, 0);
    const QByteArray stage = bulkRead(PS::Patch, PS::Work, 0);
    QCOMPARE(tone.size(), 412);
    QCOMPARE(stage.size(), 11612);
    QCOMPARE(kub::ted::data::PsUnpackByteImageToHash(PS::Tone, tone).value(QStringLiteral("|TONE_TONE_LEVEL|0")), 77u);
    // Compares all 412 bytes, from 1940 up to 2352, so the elements left at their defaults have to
    // sit in the same places too.
    QCOMPARE(stage.mid(1940, 412), tone);
}

// Fills a user tone directly, without going over the ports. The name is padded with spaces to 16
// characters, and a longer one is cut there. Values alone do not make an area exist, so the last
// line stores the image back over itself.
void TestInstrument::storeTone(int toneArea, const QString &name, int timbreType, int level)
{
    for (int i = 0; i < 16; ++i)
        instrument_->setValue(PS::Tone, PS::User, toneArea, TONE_TONE_NAME, {}, i, i < name.size() ? name.at(i).toLatin1() : ' ');
    instrument_->setValue(PS::Tone, PS::User, toneArea, TONE_TONE_KEYON_TIMBRE_TYPE, {}, 0, timbreType);
    instrument_->setValue(PS::Tone, PS::User, toneArea, TONE_TONE_LEVEL, {}, 0, level);
    instrument_->setAreaData(PS::Tone, PS::User, toneArea, instrument_->areaData(PS::Tone, PS::User, toneArea));
}

// What the area queries say about one area, as the librarian asks them.
int TestInstrument::systemQuery(PS::Category category, PS::MemType memType, int number, int id)
{
    writeSystem(SYSTEM_PS_MEMORY, memType);
    writeSystem(SYSTEM_PS_CATEGORY, category);
    writeSystem(SYSTEM_PS_NUMBER, number);
    return read(PS::System, PS::Work, 0, id).value(0, -1);
}

QString TestInstrument::areaName(PS::Category category, PS::MemType memType, int number)
{
    // This query also selects the area that the name reads below are about. An area that does not
    // exist, or a query without an answer, gives "(none)", which no test uses as a real name.
    if (systemQuery(category, memType, number, SYSTEM_CURRENT_PS_EXISTENCE) != 1)
        return QStringLiteral("(none)");
    QString name;
    for (const int first : {0, 8}) // as the librarian reads it, in two halves
        for (const int v : read(PS::System, PS::Work, 0, SYSTEM_CURRENT_PS_NAME, first, 8))
            name.append(QChar(v));
    return name.trimmed();
}

// Channel messages are not answered, so callers follow them with a read. Its reply also shows that
// the messages before it have been handled.
void TestInstrument::sendChannelMessages(const QList<QByteArray> &messages)
{
    for (const QByteArray &m : messages)
        handler_->send(m);
}

// Six rows: each of the two ways to switch, with each of the three kinds of tone on zone 1.
void TestInstrument::switchRecallsTheStageSetting_data()
{
    QTest::addColumn<bool>("programChange");
    QTest::addColumn<int>("timbre");
    for (const bool pc : {false, true}) {
        const char *how = pc ? "program change" : "nrpn";
        QTest::addRow("%s, tone", how) << pc << int(PS::Melody);
        QTest::addRow("%s, drum", how) << pc << int(PS::Drum);
        QTest::addRow("%s, layer tone", how) << pc << int(PS::LayerTone);
    }
}

// A switch by MIDI recalls user stage setting 3 into Work, and with it the tone its zone 1 plays.
void TestInstrument::switchRecallsTheStageSetting()
{
    QFETCH(bool, programChange);
    QFETCH(int, timbre);
    using namespace platform::instrument;
    // User tones of all kinds lie in one tone memory; this turns the kind and the number within
    // it, here 2, into the tone's area there.
    const int toneArea = userToneArea(timbre, 2);
    // The type a tone carries for its kind: 2 for a drum, 5 for a layer tone, 0 for a melody tone.
    const int timbreType = timbre == PS::Drum ? 2 : timbre == PS::LayerTone ? 5 : 0;
    storeTone(toneArea, QStringLiteral("Zone Tone"), timbreType, 33);
    // A drum or layer tone has a second area with data of its own, counted within its category:
    // number 2 there, not toneArea. One value is set away from its default, so the recall of this
    // area can be told from an untouched one.
    if (timbre != PS::Melody) {
        const int send = timbre == PS::Drum ? int(sysex::PsParam::Drum::DRUM_DRUM_INSTRUMENTS_REVERB_SEND)
                                            : int(sysex::PsParam::LayerTone::LAYERTONE_LAYERTONE_OSC_REVERB_SEND);
        instrument_->setValue(PS::Category(timbre), PS::User, 2, send, {1}, 0, 11);
        instrument_->setAreaData(PS::Category(timbre), PS::User, 2, instrument_->areaData(PS::Category(timbre), PS::User, 2));
    }
    using enum sysex::PsParam::Patch::Id;
    // Zone 1 is block 0. Its tone number ties the stage setting to the tone stored above, and the
    // volume of 55 marks the stage setting itself.
    instrument_->setValue(PS::Patch, PS::User, 3, PATCH_PART_TONE_NUM, {0}, 0, userToneNumber(timbre, 2));
    instrument_->setValue(PS::Patch, PS::User, 3, PATCH_PART_VOLUME, {0}, 0, 55);
    instrument_->setAreaData(PS::Patch, PS::User, 3, instrument_->areaData(PS::Patch, PS::User, 3));
    // The status bytes below, 0xB0 and 0xC0, address the first MIDI channel, which is counted as
    // 0. The instrument has to listen there.
    instrument_->setValue(PS::Spec, PS::Work, 0, sysex::PsParam::Spec::SPEC_BASIC_CH, {}, 0, 0);

    // Both ways name stage setting 3. The program change has bank select (controllers 0 and 0x20)
    // before it and carries the 3 as its program. The other way selects a non-registered parameter
    // with controllers 0x63 and 0x62, gives the 3 in the lower data entry byte, and then deselects
    // the parameter with 0x7F in 0x65 and 0x64.
    if (programChange)
        sendChannelMessages({QByteArray("\xB0\x00\x70", 3), QByteArray("\xB0\x20\x00", 3), QByteArray("\xC0\x03", 2)});
    else
        sendChannelMessages({QByteArray("\xB0\x63\x24", 3), QByteArray("\xB0\x62\x00", 3), QByteArray("\xB0\x06\x40", 3),
                             QByteArray("\xB0\x26\x03", 3), QByteArray("\xB0\x65\x7F", 3), QByteArray("\xB0\x64\x7F", 3)});
    // The channel messages are not answered, so this read also makes sure that the switch is done
    // before Work is compared.
    QCOMPARE(read(PS::Spec, PS::Work, 0, sysex::PsParam::Spec::SPEC_PATCH_NUMBER), QVector<int>{3});
    // From here the Work areas are compared as whole images with the stored ones, so a value that
    // was not recalled would show wherever it lies.
    QCOMPARE(bulkRead(PS::Patch, PS::Work, 0), instrument_->areaData(PS::Patch, PS::User, 3));
    QCOMPARE(bulkRead(PS::Tone, PS::Work, 0), instrument_->areaData(PS::Tone, PS::User, toneArea));
    QCOMPARE(read(PS::Tone, PS::Work, 0, TONE_TONE_KEYON_TIMBRE_TYPE), QVector<int>{timbreType});
    if (timbre != PS::Melody)
        QCOMPARE(bulkRead(PS::Category(timbre), PS::Work, 0), instrument_->areaData(PS::Category(timbre), PS::User, 2));
    QCOMPARE(areaName(PS::Tone, PS::Work, 0), QStringLiteral("Zone Tone"));
}

// A stage setting the instrument does not have: Work stays, and the number read back is the one
// it really holds.
void TestInstrument::switchToAMissingStageSettingKeepsWork()
{
    using enum sysex::PsParam::Patch::Id;
    // A value that differs from the default marks the stage setting that must stay in Work.
    instrument_->setValue(PS::Patch, PS::User, 4, PATCH_PART_VOLUME, {1}, 0, 12);
    instrument_->selectStageSetting(4);
    const QByteArray work = instrument_->areaData(PS::Patch, PS::Work, 0);
    // Program 0x7E asks for number 126, while the user memory has 100 stage settings, 0 to 99.
    sendChannelMessages({QByteArray("\xB0\x00\x70", 3), QByteArray("\xB0\x20\x00", 3), QByteArray("\xC0\x7E", 2)});
    // The number answered must be the 4 still in Work, not the 126 asked for. This read also waits
    // until the switch has been handled.
    QCOMPARE(read(PS::Spec, PS::Work, 0, sysex::PsParam::Spec::SPEC_PATCH_NUMBER), QVector<int>{4});
    QCOMPARE(instrument_->areaData(PS::Patch, PS::Work, 0), work);
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_VOLUME, 0, 1, {1}), QVector<int>{12});
}

// The zone's tone number written into the Work stage setting, or chosen on the panel, recalls that
// tone into the zone; the zone's tone follows the part's effect sends.
void TestInstrument::toneNumberWriteRecallsTheZone()
{
    using namespace platform::instrument;
    using enum sysex::PsParam::Patch::Id;
    storeTone(userToneArea(PS::Melody, 7), QStringLiteral("Zone Three"), 0, 21);
    // The other three zones as they are before the write, so that the test can show that a recall
    // into zone 3 leaves them alone.
    const QList<QByteArray> before{bulkRead(PS::Tone, PS::Work, 0), bulkRead(PS::Tone, PS::Work, 1), bulkRead(PS::Tone, PS::Work, 3)};
    write(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, 0, {userToneNumber(PS::Melody, 7)}, {2});
    QCOMPARE(bulkRead(PS::Tone, PS::Work, 2), instrument_->areaData(PS::Tone, PS::User, userToneArea(PS::Melody, 7)));
    QCOMPARE((QList<QByteArray>{bulkRead(PS::Tone, PS::Work, 0), bulkRead(PS::Tone, PS::Work, 1), bulkRead(PS::Tone, PS::Work, 3)}), before);

    // A drum number on a melody tone's data: the Work tone says it is a drum.
    write(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, 0, {userToneNumber(PS::Drum, 4)}, {0});
    QCOMPARE(read(PS::Tone, PS::Work, 0, TONE_TONE_KEYON_TIMBRE_TYPE), QVector<int>{2});

    // A part's send is passed on to the tone on its own zone. Zone 2 (index 1), where nothing was
    // written, must still have the default.
    write(PS::Patch, PS::Work, 0, PATCH_PART_REV_SEND, 0, {77}, {2});
    QCOMPARE(read(PS::Tone, PS::Work, 2, TONE_TONE_SYS_FX_SEND_REV_SEND), QVector<int>{77});
    QCOMPARE(read(PS::Tone, PS::Work, 1, TONE_TONE_SYS_FX_SEND_REV_SEND),
             QVector<int>{sysex::PsGetParameterAttrib(PS::Tone, TONE_TONE_SYS_FX_SEND_REV_SEND).defaultValue});

    // And the other way: a zone tone's send written is its part's send; a part past the zones has
    // no zone tone to follow.
    const QVector<int> part2Chorus = read(PS::Patch, PS::Work, 0, PATCH_PART_CHO_SEND, 0, 1, {1});
    write(PS::Tone, PS::Work, 2, TONE_TONE_SYS_FX_SEND_CHO_SEND, 0, {55});
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_CHO_SEND, 0, 1, {2}), QVector<int>{55});
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_CHO_SEND, 0, 1, {1}), part2Chorus);
    // Index 5 is the sixth part. It has a Work tone, but only the first four parts belong to
    // zones, so the tone's send must not reach the part.
    const QVector<int> part6Delay = read(PS::Patch, PS::Work, 0, PATCH_PART_DEL_SEND, 0, 1, {5});
    write(PS::Tone, PS::Work, 5, TONE_TONE_SYS_FX_SEND_DEL_SEND, 0, {33});
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_DEL_SEND, 0, 1, {5}), part6Delay);

    // Chosen on the panel: the same recall, the part taking the tone's sends, and the stage
    // setting edited; a number that names no tone changes nothing.
    instrument_->setSystemValue(SYSTEM_UIM_PATCH_EDIT_FLAG, 0, 0);
    instrument_->selectZoneTone(3, userToneNumber(PS::Melody, 7));
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, 0, 1, {3}), QVector<int>{userToneNumber(PS::Melody, 7)});
    QCOMPARE(bulkRead(PS::Tone, PS::Work, 3), instrument_->areaData(PS::Tone, PS::User, userToneArea(PS::Melody, 7)));
    // A tone chosen on the panel brings its sends to the part. When a stage setting is recalled it
    // goes the other way, as recalledZonesPlayWithTheirPartSends shows.
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_REV_SEND, 0, 1, {3}),
             read(PS::Tone, PS::Work, 3, TONE_TONE_SYS_FX_SEND_REV_SEND));
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_PATCH_EDIT_FLAG), QVector<int>{1});
    // 1 << 14 is 16384, one more than two seven-bit data bytes can express. The number in the part
    // must stay the one chosen before.
    instrument_->selectZoneTone(3, 1 << 14);
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, 0, 1, {3}), QVector<int>{userToneNumber(PS::Melody, 7)});
}

// A zone's part plays the larger of the zone's two bend ranges; a part's range written is both of
// its zone's; a part past the zones has no zone range.
void TestInstrument::bendRangesFollowEachOther()
{
    using enum sysex::PsParam::Patch::Id;
    // Low 5 and high 3 make the part's range 5; raising the high one to 9 makes it 9. The larger
    // one counts, whichever of the two was written last.
    write(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_BENDRANGE_LOW, 0, {5}, {1});
    write(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_BENDRANGE_HI, 0, {3}, {1});
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_BEND_RANGE, 0, 1, {1}), QVector<int>{5});
    write(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_BENDRANGE_HI, 0, {9}, {1});
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_PART_BEND_RANGE, 0, 1, {1}), QVector<int>{9});

    // Written from the part's side, one range becomes both of the zone's, so the earlier 5 and 9
    // are both replaced by 12.
    write(PS::Patch, PS::Work, 0, PATCH_PART_BEND_RANGE, 0, {12}, {1});
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_BENDRANGE_HI, 0, 1, {1}), QVector<int>{12});
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_BENDRANGE_LOW, 0, 1, {1}), QVector<int>{12});

    // Block 4 is the first part past the zones. Zone 4, its nearest neighbour at block 3, must
    // keep the range it had.
    const QVector<int> zone4High = read(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_BENDRANGE_HI, 0, 1, {3});
    write(PS::Patch, PS::Work, 0, PATCH_PART_BEND_RANGE, 0, {7}, {4});
    QCOMPARE(read(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_BENDRANGE_HI, 0, 1, {3}), zone4High);
}

// Takes the first and the last listed number where an off-by-one error would show, and spreads
// them over the zones and over parts beyond the four zones.
void TestInstrument::recalledPresetCarriesItsName_data()
{
    QTest::addColumn<int>("timbre");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("zone");
    QTest::newRow("melody, first") << int(PS::Melody) << 0 << 0;
    QTest::newRow("melody, fifth") << int(PS::Melody) << 4 << 3;
    QTest::newRow("melody, last") << int(PS::Melody) << 299 << 1;
    QTest::newRow("drum") << int(PS::Drum) << 2 << 0;
    QTest::newRow("drum, last") << int(PS::Drum) << 19 << 0;
    QTest::newRow("layer tone") << int(PS::LayerTone) << 7 << 1;
    QTest::newRow("layer tone on a zone without one") << int(PS::LayerTone) << 49 << 2;
    QTest::newRow("part 5") << int(PS::Melody) << 2 << 4;
    QTest::newRow("part 16") << int(PS::Drum) << 0 << 15;
}

// A preset recalled into a zone answers the name the program lists it by, by the area queries
// and by its name parameter alike.
void TestInstrument::recalledPresetCarriesItsName()
{
    QFETCH(int, timbre);
    QFETCH(int, index);
    QFETCH(int, zone);
    using enum sysex::PsParam::Patch::Id;
    const data::DataCategory *category = data::DataCategory::fromCategoryId(timbre);
    // value() gives an empty name for an index past the list, and the check below stops the row
    // there instead of comparing two empty names.
    const QString name = data::currentKeyboardInfo->presetNameList(category).value(index);
    QVERIFY(!name.isEmpty());
    const int toneNumber = data::currentKeyboardInfo->toneNumber(timbre, index);
    QVERIFY(toneNumber >= 0);
    // Writing the number is what recalls the preset into the part's Work tone; nothing else has to
    // be sent.
    write(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, 0, {toneNumber}, {quint16(zone)});
    QCOMPARE(areaName(PS::Tone, PS::Work, zone), name);
    QString byParameter;
    for (const int v : read(PS::Tone, PS::Work, zone, TONE_TONE_NAME, 0, 16))
        byParameter.append(QChar(v));
    QCOMPARE(byParameter.trimmed(), name);
    // The preset area itself, read by parameter, carries it too.
    QCOMPARE(read(PS::Tone, PS::Preset, toneNumber, TONE_TONE_NAME, 0, 1), QVector<int>{name.at(0).unicode()});
}

// The parts beyond the four zones play tones too: a recall puts each one's tone in its Work area.
void TestInstrument::stageSettingRecallsEveryPart()
{
    using namespace platform::instrument;
    using enum sysex::PsParam::Patch::Id;
    storeTone(userToneArea(PS::Melody, 3), QStringLiteral("Part Five"), 0, 21);
    // Block 4 is the fifth part and gets a user tone. Block 15, the last part, gets number 7,
    // which is the melody preset at index 7 of the list.
    instrument_->setValue(PS::Patch, PS::User, 2, PATCH_PART_TONE_NUM, {4}, 0, userToneNumber(PS::Melody, 3));
    instrument_->setValue(PS::Patch, PS::User, 2, PATCH_PART_TONE_NUM, {15}, 0, 7);
    instrument_->setAreaData(PS::Patch, PS::User, 2, instrument_->areaData(PS::Patch, PS::User, 2));
    instrument_->selectStageSetting(2);
    QCOMPARE(areaName(PS::Tone, PS::Work, 4), QStringLiteral("Part Five"));
    const data::DataCategory *melody = data::DataCategory::fromCategoryId(PS::Melody);
    QCOMPARE(areaName(PS::Tone, PS::Work, 15), data::currentKeyboardInfo->presetNameList(melody).value(7));
    // The sixth part was never given a number. Its default names the first melody preset, and that
    // one is recalled as well.
    QCOMPARE(areaName(PS::Tone, PS::Work, 5), data::currentKeyboardInfo->presetNameList(melody).value(0));
}

// The tone a recall puts on a zone takes the part's effect sends, as a write of a send does.
void TestInstrument::recalledZonesPlayWithTheirPartSends()
{
    using namespace platform::instrument;
    using enum sysex::PsParam::Patch::Id;
    // storeTone leaves the sends at their defaults, so the 66 and the 9 read at the end can only
    // have come from the part.
    storeTone(userToneArea(PS::Melody, 1), QStringLiteral("Own Sends"), 0, 42);
    instrument_->setValue(PS::Patch, PS::User, 5, PATCH_PART_TONE_NUM, {1}, 0, userToneNumber(PS::Melody, 1));
    instrument_->setValue(PS::Patch, PS::User, 5, PATCH_PART_CHO_SEND, {1}, 0, 66);
    instrument_->setValue(PS::Patch, PS::User, 5, PATCH_PART_DEL_SEND, {1}, 0, 9);
    instrument_->setAreaData(PS::Patch, PS::User, 5, instrument_->areaData(PS::Patch, PS::User, 5));

    instrument_->selectStageSetting(5);
    QCOMPARE(areaName(PS::Tone, PS::Work, 1), QStringLiteral("Own Sends"));
    QCOMPARE(read(PS::Tone, PS::Work, 1, TONE_TONE_SYS_FX_SEND_CHO_SEND), QVector<int>{66});
    QCOMPARE(read(PS::Tone, PS::Work, 1, TONE_TONE_SYS_FX_SEND_DEL_SEND), QVector<int>{9});
}

// A stage setting with saved zone data plays its own copies, not the stored tones its numbers name.
void TestInstrument::savedZoneDataIsRecalled()
{
    using namespace platform::instrument;
    using enum sysex::PsParam::Patch::Id;
    // The tones that the zones' numbers name. Zone 1 must not play the stored kit, because it has
    // saved data of its own, while zone 2 must play the stored tone.
    storeTone(userToneArea(PS::Drum, 1), QStringLiteral("Stored Kit"), 2, 40);
    storeTone(userToneArea(PS::Melody, 1), QStringLiteral("Stored Tone"), 0, 41);
    instrument_->setValue(PS::Patch, PS::User, 6, PATCH_PART_TONE_NUM, {0}, 0, userToneNumber(PS::Drum, 1));
    instrument_->setValue(PS::Patch, PS::User, 6, PATCH_PART_TONE_NUM, {1}, 0, userToneNumber(PS::Melody, 1));
    instrument_->setValue(PS::Patch, PS::User, 6, PATCH_ETC_ZONE_TONEDATA_SAVED, {0}, 0, 1);
    QByteArray stage = instrument_->areaData(PS::Patch, PS::User, 6);

    // The copies: a drum tone named "Saved Kit" and a drum kit of its own.
    storeTone(0, QStringLiteral("Saved Kit"), 2, 50);
    const QByteArray savedTone = instrument_->areaData(PS::Tone, PS::User, 0);
    const QByteArray savedDrum(kub::ted::data::PsGetStructSize(PS::Drum), '\x5A');
    // Offsets of zero or less would mean that there is no such copy, and replacing there would
    // overwrite the start of the stage setting.
    QVERIFY(zoneCopyOffset(PS::Tone, 0) > 0 && zoneCopyOffset(PS::Drum, 0) > 0);
    // Each copy replaces as many bytes as it has itself, so the stage setting keeps its size and
    // everything after the copy stays in its place.
    stage.replace(zoneCopyOffset(PS::Tone, 0), savedTone.size(), savedTone);
    stage.replace(zoneCopyOffset(PS::Drum, 0), savedDrum.size(), savedDrum);
    QCOMPARE(zoneCopy(stage, PS::Tone, 0), savedTone);
    instrument_->setAreaData(PS::Patch, PS::User, 6, stage);
    // The zone settings written last, over whatever copy shares their bytes.
    instrument_->setValue(PS::Patch, PS::User, 6, PATCH_PART_TONE_NUM, {0}, 0, userToneNumber(PS::Drum, 1));
    instrument_->setValue(PS::Patch, PS::User, 6, PATCH_PART_TONE_NUM, {1}, 0, userToneNumber(PS::Melody, 1));
    instrument_->setValue(PS::Patch, PS::User, 6, PATCH_ETC_ZONE_TONEDATA_SAVED, {0}, 0, 1);
    instrument_->setValue(PS::Patch, PS::User, 6, PATCH_ETC_ZONE_TONEDATA_SAVED, {1}, 0, 0);
    // Read again, because the settings just written may have changed bytes within a copy. The
    // recall is compared with the copy as it now is, not with savedDrum.
    stage = instrument_->areaData(PS::Patch, PS::User, 6);

    instrument_->selectStageSetting(6);
    QCOMPARE(bulkRead(PS::Drum, PS::Work, 0), zoneCopy(stage, PS::Drum, 0));
    // The Work tone must not be the stored kit's tone, although the zone's number still names it.
    QVERIFY(bulkRead(PS::Tone, PS::Work, 0) != instrument_->areaData(PS::Tone, PS::User, userToneArea(PS::Drum, 1)));
    QCOMPARE(read(PS::Tone, PS::Work, 0, TONE_TONE_KEYON_TIMBRE_TYPE), QVector<int>{2});
    // Zone 2 saved nothing: the stored tone.
    QCOMPARE(areaName(PS::Tone, PS::Work, 1), QStringLiteral("Stored Tone"));
}

// The edited marks and the recall filter are kept per index as written; an edit on the panel sets
// a mark, a recall clears it.
void TestInstrument::marksAndFilterAnswerPerIndex()
{
    // The zones get alternating marks, 1, 0, 1, 0 in the first round and 0, 1, 0, 1 in the second.
    // All four are written before the first is read, so a mark shared between zones would show.
    for (const int mark : {1, 0}) {
        for (int zone = 0; zone < 4; ++zone)
            write(PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, zone, {zone % 2 == 0 ? mark : 1 - mark});
        writeSystem(SYSTEM_UIM_PATCH_EDIT_FLAG, mark);
        for (int zone = 0; zone < 4; ++zone)
            QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, zone), QVector<int>{zone % 2 == 0 ? mark : 1 - mark});
        QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_PATCH_EDIT_FLAG), QVector<int>{mark});
    }
    writeSystem(SYSTEM_UIM_CURRENT_ZONE, 2);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_CURRENT_ZONE), QVector<int>{2});

    // All four marks in one message, as against one message per zone above. It also gives the
    // panel edits below a clean start.
    write(PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, 0, {0, 0, 0, 0});
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, 0, 4), (QVector<int>{0, 0, 0, 0}));
    // Editing the drum kit on zone 1 marks that zone's tone, as there is no mark for drums alone;
    // editing the stage setting sets a mark of its own.
    instrument_->editOnPanel(PS::Drum, 0);
    instrument_->editOnPanel(PS::Patch);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, 0, 4), (QVector<int>{1, 0, 0, 0}));
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_PATCH_EDIT_FLAG), QVector<int>{1});
    instrument_->selectStageSetting(0);
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, 0, 4), (QVector<int>{0, 0, 0, 0}));
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_UIM_PATCH_EDIT_FLAG), QVector<int>{0});

    using enum sysex::PsParam::Spec::Id;
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_PATCH_FILTER, {}, 0, 5);
    // The value is read, set to 0 and put back as it was read, so the filter has to survive being
    // switched off for a while.
    const QVector<int> old = read(PS::Spec, PS::Work, 0, SPEC_PATCH_FILTER);
    QCOMPARE(old, QVector<int>{5});
    write(PS::Spec, PS::Work, 0, SPEC_PATCH_FILTER, 0, {0});
    QCOMPARE(read(PS::Spec, PS::Work, 0, SPEC_PATCH_FILTER), QVector<int>{0});
    write(PS::Spec, PS::Work, 0, SPEC_PATCH_FILTER, 0, old);
    QCOMPARE(read(PS::Spec, PS::Work, 0, SPEC_PATCH_FILTER), old);
}

// All items share one session. Each body goes out in pieces of 152 bytes, each acknowledged, and
// is stored by its own end message; an empty body sends the end message alone. A failed QCOMPARE
// returns only from this helper, so the test has failed but its function runs on.
void TestInstrument::bulkWrite(const QList<data::DataCategory::TransferItem> &items)
{
    QCOMPARE(kindOf(exchange(sysex::SBSEncoder(3).encode())), int(sysex::Command::ACK));
    for (const auto &item : items) {
        const auto c = PS::Category(item.categoryId);
        for (qsizetype at = 0; at < item.data.size(); at += 152)
            QCOMPARE(kindOf(exchange(packet(c, PS::User, item.areaNumber, item.data.mid(at, 152)))), int(sysex::Command::ACK));
        QCOMPARE(kindOf(exchange(sysex::ESSEncoder(c, PS::User, quint16(item.areaNumber)).encode())), int(sysex::Command::ACK));
    }
    handler_->send(sysex::EXIEncoder().encode());
}

// An area's name is the one its data carries: a drum kit's that of its tone, as a file sent from
// the PC brings it; a name write changes it; a clear leaves both areas of the kit holding no data,
// as areas never used.
void TestInstrument::namesFollowTheData()
{
    using namespace platform::instrument;
    const int toneArea = userToneArea(PS::Drum, 7);
    // The kit and its tone are two areas that are listed under one name; both start with an old
    // one that the file must replace.
    instrument_->setArea(PS::Drum, PS::User, 7, true, QStringLiteral("Old Kit"), 6936);
    instrument_->setArea(PS::Tone, PS::User, toneArea, true, QStringLiteral("Old Kit"), 412);
    QCOMPARE(areaName(PS::Drum, PS::User, 7), QStringLiteral("Old Kit"));

    // The drum file's two bodies, sent as the librarian sends them.
    const data::DataCategory *drums = data::DrumDataCategory::instance();
    const QSharedPointer<file::AbstractFile> empty = drums->createFile();
    empty->parse(drums->emptyTemplateData(0));
    // A drum file gives two bodies, the kit's and its tone's, both bound for number 7 of the drum
    // category.
    QList<data::DataCategory::TransferItem> items = drums->transferItems(*empty, 7);
    QCOMPARE(items.size(), 2);
    for (auto &item : items) {
        // Only the tone carries a name, so the drum body is sent just as the template has it.
        if (item.categoryId != PS::Tone)
            continue;
        QHash<QString, quint32> values = kub::ted::data::PsUnpackByteImageToHash(PS::Tone, item.data);
        const QString name = QStringLiteral("Warm Pad");
        for (int i = 0; i < 16; ++i)
            values.insert(QStringLiteral("|TONE_TONE_NAME|%1").arg(i), i < name.size() ? name.at(i).toLatin1() : ' ');
        item.data = kub::ted::data::PsPackByteImage(PS::Tone, values);
    }
    // Taken while the old kit still occupies its 6936 bytes, which is why the clear at the end
    // must leave exactly that much more.
    const int freeBefore = systemQuery(PS::Drum, PS::User, 7, SYSTEM_FREE_SIZE);
    bulkWrite(items);
    QCOMPARE(areaName(PS::Drum, PS::User, 7), QStringLiteral("Warm Pad"));
    QCOMPARE(areaName(PS::Tone, PS::User, toneArea), QStringLiteral("Warm Pad"));

    // Eight characters are enough here. "Warm Pad" has eight itself, so elements 8 to 15 already
    // hold spaces. The write goes to the tone, yet the name asked for next is the drum area's.
    write(PS::Tone, PS::User, toneArea, TONE_TONE_NAME, 0, {'B', 'r', 'u', 's', 'h', ' ', ' ', ' '});
    QCOMPARE(areaName(PS::Drum, PS::User, 7), QStringLiteral("Brush"));

    // A clear: the template, which takes no memory and leaves neither area holding data.
    bulkWrite(drums->transferItems(*empty, 7));
    QCOMPARE(areaName(PS::Drum, PS::User, 7), QStringLiteral("(none)"));
    QCOMPARE(areaName(PS::Tone, PS::User, toneArea), QStringLiteral("(none)"));
    QCOMPARE(systemQuery(PS::Drum, PS::User, 7, SYSTEM_FREE_SIZE), freeBefore + 6936);

    // A phrase names itself in its header: sent over a named area, it is listed under its own name.
    instrument_->setArea(PS::PhraseDir, PS::User, 4, true, QStringLiteral("Old Take"), 300);
    const data::DataCategory *phrases = data::PhraseDataCategory::instance();
    const QSharedPointer<file::AbstractFile> phrase = phrases->createFile();
    QCOMPARE(phrase->parse(phrases->emptyTemplateData(4)), 0);
    QList<data::DataCategory::TransferItem> phraseItems = phrases->transferItems(*phrase, 4);
    QCOMPARE(phraseItems.size(), 1);
    // Writes the name into the phrase data itself. If the instrument kept the name it was given
    // for the area, "Old Take" would still be listed.
    phraseItems.first().data.replace(etc::PhraseSongNameOffset, etc::SongNameLength, "Lead Line   ");
    bulkWrite(phraseItems);
    QCOMPARE(areaName(PS::PhraseDir, PS::User, 4), QStringLiteral("Lead Line"));
}

// The memory a category reports holds all its areas: a full memory is reached with the last area,
// and a clear frees what the area held.
void TestInstrument::memoryFollowsWhatTheAreasHold()
{
    const int stageBytes = kub::ted::data::PsGetStructSize(PS::Patch);
    QCOMPARE(systemQuery(PS::Patch, PS::User, 0, SYSTEM_AREA_SIZE), 100 * stageBytes);
    // Each area gets data that differ from the empty template, so each counts as used. The
    // hundredth one must bring the free memory to exactly 0.
    for (int n = 0; n < 100; ++n)
        instrument_->setAreaData(PS::Patch, PS::User, n, sequence(stageBytes));
    QCOMPARE(systemQuery(PS::Patch, PS::User, 0, SYSTEM_FREE_SIZE), 0);
    // Cleared as the librarian clears an area: its empty template sent there.
    const data::DataCategory *stages = data::PatchDataCategory::instance();
    const QSharedPointer<file::AbstractFile> empty = stages->createFile();
    empty->parse(stages->emptyTemplateData(0));
    const QList<data::DataCategory::TransferItem> items = stages->transferItems(*empty, 98);
    QCOMPARE(items.size(), 1);
    // The memory is full at this point, and still the template is accepted, because it is sent to
    // an area that is already in use.
    bulkWrite(items);
    QCOMPARE(systemQuery(PS::Patch, PS::User, 98, SYSTEM_FREE_SIZE), stageBytes);
    QCOMPARE(systemQuery(PS::Patch, PS::User, 98, SYSTEM_CURRENT_PS_EXISTENCE), 0);
}

// The phrase memory is the model's: every area takes the category's empty area, an area holding
// a phrase its body and no more, and a clear gives the area back its empty phrase.
void TestInstrument::phraseMemoryIsTheModels()
{
    const data::DataCategory *phrases = data::PhraseDataCategory::instance();
    const int capacity = data::currentKeyboardInfo->memoryCapacity(phrases);
    const int empty = phrases->emptyAreaSize();
    QCOMPARE(empty, 44);
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 0, SYSTEM_AREA_SIZE), capacity);
    // All 1000 areas take 44 bytes each while they are empty, so 44000 bytes are gone before
    // anything is stored.
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 0, SYSTEM_FREE_SIZE), capacity - 1000 * empty);
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 5, SYSTEM_CURRENT_PS_SIZE), empty);
    // What is available to one area is the free memory plus what the area takes itself, hence 999
    // areas and not 1000.
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 5, SYSTEM_AVAILABLE_SIZE), capacity - 999 * empty);

    instrument_->setAreaData(PS::PhraseDir, PS::User, 5, QByteArray(6000, 'p'));
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 5, SYSTEM_CURRENT_PS_SIZE), 6000);
    // The 6000 bytes replace the area's empty 44 and do not add to them. The available size below
    // stays as it was, since it does not depend on what the area holds.
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 5, SYSTEM_FREE_SIZE), capacity - 999 * empty - 6000);
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 5, SYSTEM_AVAILABLE_SIZE), capacity - 999 * empty);

    const QSharedPointer<file::AbstractFile> cleared = phrases->createFile();
    QCOMPARE(cleared->parse(phrases->emptyTemplateData(5)), 0);
    // Sending the empty phrase clears the area, and the free memory returns to its first figure.
    bulkWrite(phrases->transferItems(*cleared, 5));
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 5, SYSTEM_CURRENT_PS_EXISTENCE), 0);
    QCOMPARE(systemQuery(PS::PhraseDir, PS::User, 5, SYSTEM_FREE_SIZE), capacity - 1000 * empty);
}

void TestInstrument::clearedAreasHoldNoData_data()
{
    QTest::addColumn<const data::DataCategory *>("category");
    QTest::addColumn<int>("area");
    // The category's tag names the row, so a failure tells which category it was.
    const auto row = [](const data::DataCategory *category, int area) {
        QTest::newRow(qPrintable(category->tag())) << category << area;
    };
    row(data::PatchDataCategory::instance(), 5);
    row(data::MelodyDataCategory::instance(), 29);
    row(data::DrumDataCategory::instance(), 3);
    row(data::LayerToneDataCategory::instance(), 3);
    row(data::ArpeggioDataCategory::instance(), 2);
    row(data::PhraseDataCategory::instance(), 4);
    row(data::SongDataCategory::instance(), 1);
}

// A user area written with what a clear writes, the category's empty data, holds no data, as an
// area never used. Data that differ in any body (a kit's drum part alone) are data: every area of
// the item holds them.
void TestInstrument::clearedAreasHoldNoData()
{
    QFETCH(const data::DataCategory *, category);
    QFETCH(int, area);
    const QSharedPointer<file::AbstractFile> empty = category->createFile();
    QCOMPARE(empty->parse(category->emptyTemplateData(area)), 0);
    const QList<data::DataCategory::TransferItem> cleared = category->transferItems(*empty, area);
    QVERIFY(!cleared.isEmpty());
    // One answer for each area the item fills, in the order of the bodies, so a category with two
    // bodies is checked in both areas.
    const auto holding = [this, &cleared] {
        QList<bool> exists;
        for (const auto &item : cleared)
            exists << instrument_->areaExists(PS::Category(item.categoryId), PS::User, item.areaNumber);
        return exists;
    };

    QList<data::DataCategory::TransferItem> take = cleared;
    // Flips a single bit in the first body and leaves any other body equal to the template. All
    // areas of the item must still count as holding data.
    take.first().data[0] = char(take.first().data[0] ^ 1);
    bulkWrite(take);
    QCOMPARE(holding(), QList<bool>(cleared.size(), true));
    bulkWrite(cleared);
    QCOMPARE(holding(), QList<bool>(cleared.size(), false));
    const auto &queried = cleared.last(); // the area the librarian's list asks about
    QCOMPARE(systemQuery(PS::Category(queried.categoryId), PS::User, queried.areaNumber, SYSTEM_CURRENT_PS_EXISTENCE), 0);
    QCOMPARE(areaName(PS::Category(queried.categoryId), PS::User, queried.areaNumber), QStringLiteral("(none)"));
}

// Each row names the registers that choose a word, the register that carries its data, and two
// words to keep apart, mostly at the ends of the range.
void TestInstrument::registersSelectAWord_data()
{
    QTest::addColumn<QList<int>>("selectors"); // the registers that pick the word, outermost first
    QTest::addColumn<int>("data");
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("last");
    QTest::newRow("MPRAM") << QList<int>{SYSTEM_DSP_MPRAM_ADRS} << int(SYSTEM_DSP_MPRAM_DATA) << QList<int>{0} << QList<int>{2047};
    QTest::newRow("PRAM A") << QList<int>{SYSTEM_DSP_PARAM_ADRS} << int(SYSTEM_DSP_PARAM_DATA) << QList<int>{0} << QList<int>{255};
    QTest::newRow("TRAM") << QList<int>{SYSTEM_DSP_TRAM_ADRS} << int(SYSTEM_DSP_TRAM_DATA) << QList<int>{3} << QList<int>{255};
    QTest::newRow("VARAM high") << QList<int>{SYSTEM_DSP_VARAM_ADRS} << int(SYSTEM_DSP_VARAM_DATA_H) << QList<int>{0} << QList<int>{255};
    QTest::newRow("VARAM low") << QList<int>{SYSTEM_DSP_VARAM_ADRS} << int(SYSTEM_DSP_VARAM_DATA_L) << QList<int>{0} << QList<int>{255};
    // Two registers choose the word here. The two choices differ only in the outer one, 0 against
    // 3, with the same address 511, so the target has to be part of the address.
    QTest::newRow("FIR") << QList<int>{SYSTEM_FIR_TARGET, SYSTEM_FIR_ADRS} << int(SYSTEM_FIR_DATA) << QList<int>{0, 511}
                         << QList<int>{3, 511};
    QTest::newRow("resonator") << QList<int>{SYSTEM_RESO_KEY} << int(SYSTEM_RESO_HIGH_PASS_FILTER) << QList<int>{0}
                               << QList<int>{91};
}

// A data register reads and writes the word its address registers select.
void TestInstrument::registersSelectAWord()
{
    QFETCH(QList<int>, selectors);
    QFETCH(int, data);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, last);
    // Writes the selecting registers from the outermost inwards, each with its part of the word's
    // address.
    const auto select = [&](const QList<int> &word) {
        for (int i = 0; i < selectors.size(); ++i)
            writeSystem(selectors[i], word[i]);
    };
    // Both words are written before either is read. If the register had only one store behind it,
    // the second read would give 0x4321 where 0x1234 is expected.
    select(first);
    writeSystem(data, 0x1234);
    select(last);
    writeSystem(data, 0x4321);
    QCOMPARE(read(PS::System, PS::Work, 0, data), QVector<int>{0x4321});
    select(first);
    QCOMPARE(read(PS::System, PS::Work, 0, data), QVector<int>{0x1234});
    // The VARAM halves are words of their own.
    if (data == SYSTEM_DSP_VARAM_DATA_H)
        QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_DSP_VARAM_DATA_L), QVector<int>{0});
}

// The program's instrument holds a memory in use; one the tests make holds nothing.
void TestInstrument::demoMemory()
{
    QCOMPARE(areaName(PS::Patch, PS::User, 0), QStringLiteral("(none)"));
    platform::instrument::fillDemoMemory(*instrument_);
    // Counts the areas that have a name. areaName gives "(none)" for a missing area, which is not
    // empty and would be counted, so existence is asked first.
    const auto namedAreas = [this](PS::Category category, int count) {
        int named = 0;
        for (int n = 0; n < count; ++n) {
            const QString name = instrument_->areaExists(category, PS::User, n) ? areaName(category, PS::User, n) : QString();
            named += name.isEmpty() ? 0 : 1;
        }
        return named;
    };
    QVERIFY(namedAreas(PS::Patch, 12) >= 5);
    QVERIFY(namedAreas(PS::Tone, 12) >= 10);
    QCOMPARE(namedAreas(PS::Drum, 20), 3);
    QCOMPARE(namedAreas(PS::LayerTone, 20), 3);
    QCOMPARE(namedAreas(PS::PhraseDir, 20), 12);
    QCOMPARE(areaName(PS::PhraseDir, PS::User, 0), QStringLiteral("Phrase 1"));
    // The current stage setting plays a drum kit on zone 1.
    QCOMPARE(bulkRead(PS::Patch, PS::Work, 0), instrument_->areaData(PS::Patch, PS::User, 0));
    // The drum's timbre type, as in the switching tests.
    QCOMPARE(read(PS::Tone, PS::Work, 0, TONE_TONE_KEYON_TIMBRE_TYPE), QVector<int>{2});
    QVERIFY(!areaName(PS::Tone, PS::Work, 0).isEmpty());
    const int volume = sysex::PsGetParameterId(PS::Patch, QStringLiteral("PATCH_PART_VOLUME"));
    // The volume must not be the default, which shows that the Work stage setting has values of
    // its own.
    QVERIFY(read(PS::Patch, PS::Work, 0, volume, 0, 1, {0}) != QVector<int>{sysex::PsGetParameterAttrib(PS::Patch, volume).defaultValue});
}

// A message sent while the instrument is still switching on is answered from the memory it
// loaded.
void TestInstrument::answersOnlyOncePoweredOn()
{
    // The pair that init made goes first, handler before instrument, because this test needs an
    // instrument that is only just switching on.
    handler_.reset();
    instrument_.reset();
    const int volume = sysex::PsGetParameterId(PS::Patch, QStringLiteral("PATCH_PART_VOLUME"));
    const int defaultVolume = sysex::PsGetParameterAttrib(PS::Patch, volume).defaultValue;
    // Picks a value that cannot be the default: 90 when the default is 100, otherwise 100. An
    // answer given before loading was done would then show.
    const int loaded = defaultVolume == 100 ? 90 : 100;
    instrument_ = std::make_unique<SimulatedInstrument>(SimulatedInstrument::kDefaultPortName,
                                                        [&](SimulatedInstrument &instrument) {
                                                            // Keeps the instrument loading long enough for the
                                                            // ports to be opened and the read to be sent. The
                                                            // read allows 5000 ms, so its reply can wait for the
                                                            // end of the loading.
                                                            QThread::msleep(300);
                                                            instrument.setValue(PS::Patch, PS::Work, 0, volume, {0}, 0, loaded);
                                                        });
    handler_ = std::make_unique<midi::DeviceHandler>();
    QVERIFY(handler_->openByNames(instrument_->portName(), instrument_->portName()));
    QCOMPARE(read(PS::Patch, PS::Work, 0, volume, 0, 1, {0}, 5000), QVector<int>{loaded});
}

// Identity needs no memory: the model name and revision are answered while the memory still
// loads, everything else once it has.
void TestInstrument::identifiesItselfWhilePoweringOn()
{
    handler_.reset();
    instrument_.reset();
    // Set by the test and polled by the loading function on the instrument's thread, so it has to
    // be atomic.
    std::atomic_bool loaded{false};
    instrument_ = std::make_unique<SimulatedInstrument>(SimulatedInstrument::kDefaultPortName,
                                                        [&](SimulatedInstrument &) {
                                                            // Holds the loading for as long as the test wants,
                                                            // so that what is answered meanwhile does not depend
                                                            // on timing.
                                                            while (!loaded)
                                                                QThread::msleep(5);
                                                        });
    handler_ = std::make_unique<midi::DeviceHandler>();
    QVERIFY(handler_->openByNames(instrument_->portName(), instrument_->portName()));
    QCOMPARE(readText(0, 8), QStringLiteral("QN-4T   "));
    QCOMPARE(readText(4, 5), QStringLiteral("35520"));
    // Asked during loading, this parameter must stay silent for the whole wait, although the
    // identity reads above were answered.
    QVERIFY(read(PS::System, PS::Work, 0, SYSTEM_BULK_SESSION_ENABLE, 0, 1, {}, kSilenceWaitMs).isEmpty());
    loaded = true;
    QCOMPARE(read(PS::System, PS::Work, 0, SYSTEM_BULK_SESSION_ENABLE), QVector<int>{1});
}

namespace {

// Every thread of this process, and every thread it starts from now on, runs on one core
// only, until it goes out of scope.
class OneCore
{
public:
    // Keeps the set of cores allowed so far and then narrows it to the lowest one among them. Core
    // 0 is not taken for granted, since the process may have been barred from it.
    OneCore()
    {
        CPU_ZERO(&all_);
        sched_getaffinity(0, sizeof all_, &all_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &all_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        setForEveryThread(one);
    }
    // Gives all threads the cores that the constructing thread had before. A copy would do this a
    // second time when it went away, so copying is ruled out.
    ~OneCore() { setForEveryThread(all_); }
    OneCore(const OneCore &) = delete;
    OneCore &operator=(const OneCore &) = delete;

private:
    // sched_setaffinity changes a single thread, so each thread id listed in /proc/self/task is
    // set in turn. Threads and processes started afterwards inherit the setting of the thread that
    // starts them.
    static void setForEveryThread(const cpu_set_t &set)
    {
        for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sched_setaffinity(pid_t(task.toInt()), sizeof set, &set);
    }
    cpu_set_t all_;
};

// Threads that keep a core busy until they go out of scope.
class BusyLoops
{
public:
    explicit BusyLoops(int count)
    {
        for (int i = 0; i < count; ++i)
            loops_.emplace_back([this] {
                // Spins without sleeping or yielding, so that it really takes up computing time.
                // The flag guards no other data, so relaxed order is enough.
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyLoops() { stop_ = true; }

private:
    // Declared before the threads, so it exists before the first of them reads it and is still
    // there until the last has been joined.
    std::atomic_bool stop_{false};
    std::vector<std::jthread> loops_; // joined as they go, after the destructor has set stop_
};

} // namespace

// The program searches at once for the instrument it has just switched on, whose memory loads
// on its own thread; on a busy machine loading takes longer than the search waits for a reply.
// Each run is a process of its own, whose first loading builds every table it needs.
void TestInstrument::searchFindsItUnderLoad()
{
    handler_.reset();
    instrument_.reset();
    // Comes before the busy loops, so that their threads start on the same core. They also end
    // before it gives the other cores back.
    const OneCore oneCore; // inherited by the runs' processes
    const BusyLoops busy(3);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tells the child that it is one of the runs. Without this variable
    // searchFindsItJustSwitchedOn skips itself.
    environment.insert(QStringLiteral("TONALIS_SEARCH_RUN"), QStringLiteral("1"));
    for (int run = 1; run <= 5; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        // Starts this same test program with one test's name as argument, which makes QtTest run
        // that test alone.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("searchFindsItJustSwitchedOn")});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        // A skipped test also ends with exit code 0. The line with the figures appears only when
        // the search has really run, so it is asked for as well.
        const QRegularExpressionMatch figures = QRegularExpression(QStringLiteral("found after .*")).match(output);
        QVERIFY2(figures.hasMatch(), qPrintable(output));
        qInfo("run %d: %s", run, qPrintable(figures.captured()));
    }
}

// One run of the search above, in its process.
void TestInstrument::searchFindsItJustSwitchedOn()
{
    if (!qEnvironmentVariableIsSet("TONALIS_SEARCH_RUN"))
        QSKIP("a run of searchFindsItUnderLoad, in a process of its own");
    handler_.reset();
    instrument_.reset();
    qint64 searchMs = 0;
    // No lock is needed: the value is read only after the block below, where the instrument has
    // been destroyed.
    qint64 powerOnMs = 0; // written on the instrument's thread, read once it has ended
    {
        QElapsedTimer switchedOn;
        switchedOn.start();
        SimulatedInstrument instrument(SimulatedInstrument::kDefaultPortName, [&](SimulatedInstrument &on) {
            platform::instrument::fillDemoMemory(on);
            powerOnMs = switchedOn.elapsed();
        });
        QElapsedTimer search;
        search.start();
        // Declared after the instrument, so it goes away first, whichever way the block is left.
        midi::DeviceHandler handler;
        QVERIFY(handler.openBySearch());
        searchMs = search.elapsed();
        // The search must have opened this instrument's port and not some other device on the
        // machine.
        QCOMPARE(handler.inDevice->info().name(), instrument.portName());
        handler.close();
    }
    qInfo("found after %lld ms, the memory loaded %lld ms after switching on", searchMs, powerOnMs);
}

TONALIS_TEST_MAIN(TestInstrument)
#include "tst_instrument.moc"
