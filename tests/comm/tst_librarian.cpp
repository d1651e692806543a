// The librarian's communicator and the area switching of the parameter edit pages, against the
// simulated instrument.

#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/ParameterCommands.h>
#include <sk/source/comm/files/PcFileJobs.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/SysexFrame.h>
#include <sk/source/ps/PsParameterNames.h>
#include <tests/support/CommunicatorIdle.h>
#include <tests/support/TestMain.h>


#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/PackageSender.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/file/PackageFile.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::skpr;
using platform::instrument::SimulatedInstrument;
using TransferItem = data::DataCategory::TransferItem;
namespace PS = sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::Spec::Id;
using enum kub::skpr::sysex::PsParam::System::Id;
using enum kub::skpr::sysex::PsParam::Tone::Id;

// The messages the instrument received: channel messages as hex, parameter messages as
// "IPR0:195" / "IPS0:198=21", bulk messages by their command number.
QStringList received(SimulatedInstrument &instrument, QList<qint64> *timesMs = nullptr)
{
    // The log is walked in order, so a position in the returned list is also the order of arrival,
    // which the switching tests rely on when they slice around an index.
    QStringList lines;
    for (const auto &e : instrument.log()) {
        if (!e.incoming)
            continue;
        // One time is added for each line, after outgoing entries are skipped, so timesMs[i]
        // belongs to lines[i]. The division drops the fraction of a millisecond, so a difference
        // of two times can be off by almost 1 ms.
        if (timesMs)
            *timesMs << e.timeUs / 1000;
        const QByteArray &m = e.bytes;
        // 0xF0 starts a system exclusive message; any other first byte is taken as a channel
        // message, such as "B0 63 24". For exclusive messages byte 5 holds the command.
        if (quint8(m[0]) != 0xF0) {
            lines << QString::fromLatin1(m.toHex(' ').toUpper());
        } else if (quint8(m[5]) == sysex::Command::IPR) {
            sysex::IPRDecoder d;
            d.decode(m);
            lines << QStringLiteral("IPR%1:%2").arg(d.header().area.category).arg(d.header().parameterId);
        } else if (quint8(m[5]) == sysex::Command::IPS) {
            // Just the first value is shown, so a write of several values looks the same as a
            // write of its first one.
            sysex::IPSDecoder d;
            d.decode(m);
            lines << QStringLiteral("IPS%1:%2=%3").arg(d.header().area.category).arg(d.header().parameterId).arg(d.values().value(0));
        } else {
            // The command number is printed in decimal, so tests search for "CMD8" or "CMD14".
            lines << QStringLiteral("CMD%1").arg(int(m[5]));
        }
    }
    return lines;
}

// Collects what a job reports. Payloads stay QVariants because bulk and file jobs deliver
// different result types; each test unpacks the one it expects. It lives on a test's stack, so
// tests wait for the results before returning.
class Receiver : public QObject {
    Q_OBJECT
public:
    QList<QVariant> startedInfo;
    QList<QVariant> results;
    int progressCount = 0;
public slots:
    void onStarted(QVariant info) { startedInfo << info; }
    void onFinished(QVariant result) { results << result; }
    void onProgress(int, int) { ++progressCount; }
};

// Stands in for a progress display: a test emits these signals itself, and slotsOf() hands them to
// the job that is to be held or cancelled.
class Canceller : public QObject {
    Q_OBJECT
signals:
    void cancelRequested();
    void suspendChangeRequested(bool);
};

} // namespace

// Qt Test runs the private slots in the order declared, with init() before each test. One
// instrument and one communicator serve them all; init() puts back model, timeouts and the stuck
// mode and empties the log, but not parameter values or areas, so a test sets those it depends on.
class TestLibrarian : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void stageSettingSwitchByNrpn();
    void stageSettingSwitchByProgramChange();
    void uimAlreadyInMode();
    void uimNeverReachesMode();
    void toneNumbersSplitIntoAreas();
    void toneZoneCategoryFollowsTheTimbre();
    void bulkSendTakesTheLastItemAsMain();
    void seriesEndsAfterTheLastTransfer();
    void cancelStopsAJobAndItsSeries();
    void versionNumber();
    void synchronousQueries();
    void packageIsSentItemByItem();
    void packageOfAnotherModelIsRefused();
    void unusableItemsAreListed();
    void phraseMemoryFit();

private:
    comm::KeyboardCommunicator::ReceiverSlots slotsOf(Receiver &r, Canceller *c = nullptr);

    std::unique_ptr<SimulatedInstrument> instrument_;
    // Obtained from instance(), yet deleted by cleanupTestCase().
    comm::KeyboardCommunicator *communicator_ = nullptr;
};

void TestLibrarian::initTestCase()
{
    comm::PcFileJobs::install();
    instrument_ = std::make_unique<SimulatedInstrument>();
    // The instrument has to exist first: the connection is checked at once, with no waiting, so it
    // must be up when instance() returns.
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_->isConnected());
}

void TestLibrarian::init()
{
    // stageSettingSwitchByProgramChange() selects another revision, so the model is looked up anew
    // for each test.
    QString model = QStringLiteral("QN-4T");
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    // Replies get the instrument's own time, so a busy machine fails nothing; a test that awaits
    // silence shortens it itself.
    comm::AbstractCommand::setDefaultReplyTimeout(comm::AbstractCommand::kDefaultReplyTimeoutMs);
    comm::BulkDumpCommand::setDefaultStepTimeout(comm::BulkDumpCommand::kDefaultStepTimeoutMs);
    instrument_->setUimModeStuck(false);
    // Commands left from the previous test must finish before the log is cleared. Otherwise their
    // messages would land in this test's log and break comparisons of the whole log, as in
    // uimAlreadyInMode().
    QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*communicator_), kCommunicatorSettleMs);
    QTest::qWait(30);
    instrument_->clearLog();
}

void TestLibrarian::cleanupTestCase()
{
    // The communicator goes first, while the instrument it talks to still exists.
    delete communicator_;
    instrument_.reset();
}

// Bundles a receiver's slots, and optionally a canceller's signals, for an enqueue call. Without a
// canceller both the sender and the signal entries are null, so the job gets no cancel source. The
// names are strings matched at run time, so they must agree with the declarations in Receiver and
// Canceller.
comm::KeyboardCommunicator::ReceiverSlots TestLibrarian::slotsOf(Receiver &r, Canceller *c)
{
    return {&r, SLOT(onStarted(QVariant)), SLOT(onFinished(QVariant)), SLOT(onProgress(int,int)),
            c, c ? SIGNAL(cancelRequested()) : nullptr, c, c ? SIGNAL(suspendChangeRequested(bool)) : nullptr};
}

void TestLibrarian::stageSettingSwitchByNrpn()
{
    // This value picks the route: 1 leads to the NRPN messages below, while 0 in the next test
    // leads to bank select and program change.
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_PATCH_PC_ENABLE, {}, 0, 1); // program change enabled
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_BASIC_CH, {}, 0, 0);
    // A nonzero value, so that the clearing write (=0) and the restoring write (=9) can be told
    // apart in the log.
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_ADDITIONAL_MIDI_RX_FLAG, {}, 0, 9); // MIDI reception flags
    data::PerformanceAreaSwitchInfo performance;
    QCOMPARE(performance.switchByMidi(5), 0);
    int memType = -1, number = -1;
    QVERIFY(performance.readCurrentArea(&memType, &number)); // queued behind the switch
    QCOMPARE(memType, int(PS::User));
    QCOMPARE(number, 5);

    QList<qint64> times;
    const QStringList talk = received(*instrument_, &times);
    const qsizetype first = talk.indexOf(QStringLiteral("B0 63 24"));
    // indexOf() gives -1 when the message is missing; stopping here keeps the times[first - 1]
    // below within the list.
    QVERIFY(first > 0);
    // Controllers 63 and 62 select the non-registered parameter, 06 and 26 carry its value with 05
    // as the area number, and 65 and 64 with 7F deselect it again.
    QCOMPARE(talk.mid(first, 6), (QStringList{"B0 63 24", "B0 62 00", "B0 06 40", "B0 26 05", "B0 65 7F", "B0 64 7F"}));
    // Firmware 1.10: the reception flags are cleared before and restored after.
    QCOMPARE(talk.mid(first - 2, 2), (QStringList{"IPR42:72", "IPS42:72=0"}));
    // value() yields an empty string past the end, so a missing restore fails here, before
    // times[first + 6] is read.
    QCOMPARE(talk.value(first + 6), QStringLiteral("IPS42:72=9"));
    // The pause lies between clearing the flags and the first NRPN message, and the next check
    // measures the one between the last of the six messages and the restore. The 5 ms allow for
    // rounding and timer jitter.
    QVERIFY(times[first] - times[first - 1] >= data::PerformanceAreaSwitchInfo::kBeforeMs - 5);
    QVERIFY(times[first + 6] - times[first + 5] >= data::PerformanceAreaSwitchInfo::kAfterMs - 5);
}

void TestLibrarian::stageSettingSwitchByProgramChange()
{
    QString model = QStringLiteral("QN-4T");
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, 35517); // no reception flags
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_PATCH_PC_ENABLE, {}, 0, 0);
    // With 0x13 the messages below go out as B3 and C3, so the low four bits end up as the channel
    // in the status byte.
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_BASIC_CH, {}, 0, 0x13);
    data::PerformanceAreaSwitchInfo performance;
    QCOMPARE(performance.switchByMidi(5), 0);
    int memType = -1, number = -1;
    QVERIFY(performance.readCurrentArea(&memType, &number));
    QCOMPARE(number, 5);
    const QStringList talk = received(*instrument_);
    const qsizetype first = talk.indexOf(QStringLiteral("B3 00 70"));
    // Bank select high (controller 00) and low (controller 20) come before the program change,
    // because a receiver applies the bank when the program change arrives.
    QCOMPARE(talk.mid(first, 3), (QStringList{"B3 00 70", "B3 20 00", "C3 05"}));
    QVERIFY(talk.filter(QStringLiteral("IPR42:72")).isEmpty());
}

void TestLibrarian::uimAlreadyInMode()
{
    instrument_->setSystemValue(SYSTEM_UIM_MODE, 0, 2);
    QVERIFY(data::UimEnsureMode());
    // The whole log is compared: with the mode already at 2, one write and one read are enough,
    // and none of the 198 writes of the next test appear.
    QCOMPARE(received(*instrument_), (QStringList{"IPS0:196=0", "IPR0:195"}));
}

void TestLibrarian::uimNeverReachesMode()
{
    instrument_->setSystemValue(SYSTEM_UIM_MODE, 0, 0);
    instrument_->setUimModeStuck(true);
    QVERIFY(!data::UimEnsureMode());
    // Retried, since messages may still reach the log after UimEnsureMode() has given up. Twelve
    // writes against four reads of the mode make three per read.
    QTRY_COMPARE(received(*instrument_).filter(QStringLiteral("IPS0:198=21")).size(), 12);
    const QStringList talk = received(*instrument_);
    QCOMPARE(talk.filter(QStringLiteral("IPS0:196=")).size(), 4);
    QCOMPARE(talk.filter(QStringLiteral("IPR0:195")).size(), 4);
    QCOMPARE(talk.filter(QStringLiteral("IPS0:199=1")).size(), 1);
    QCOMPARE(talk.filter(QStringLiteral("IPS0:200=0")).size(), 1);
}

void TestLibrarian::toneNumbersSplitIntoAreas()
{
    int category = 0, index = -1;
    bool preset = false;
    // 369 and 370 are the two sides of the border: the last preset number, then the first user
    // number, which becomes index 0. The preset flag starts false and is true after the first
    // call, so both calls must really write it.
    QVERIFY(data::ToneAreaSwitchInfo::toneNumberToArea(369, &category, &preset, &index));
    QVERIFY(preset);
    QVERIFY(data::ToneAreaSwitchInfo::toneNumberToArea(370, &category, &preset, &index));
    QVERIFY(!preset);
    QCOMPARE(category, int(PS::Melody));
    QCOMPARE(index, 0);
}

void TestLibrarian::toneZoneCategoryFollowsTheTimbre()
{
    data::ToneAreaSwitchInfo zone2(PS::Tone, 2);
    instrument_->setValue(PS::Tone, PS::Work, 2, TONE_TONE_KEYON_TIMBRE_TYPE, {}, 0, 2);
    QCOMPARE(zone2.currentCategory(), int(PS::Drum));
    // The same object is asked again after the value changes from 2 to 5, so the category must be
    // read anew on each call and not remembered.
    instrument_->setValue(PS::Tone, PS::Work, 2, TONE_TONE_KEYON_TIMBRE_TYPE, {}, 0, 5);
    QCOMPARE(zone2.currentCategory(), int(PS::LayerTone));
    // The zone given to the constructor comes back as the block number.
    QCOMPARE(zone2.numberParameterBlocks(), (sysex::BlockNumber{2}));
}

void TestLibrarian::bulkSendTakesTheLastItemAsMain()
{
    Receiver r;
    QSignalSpy heavy(communicator_, SIGNAL(newHeavyCommandRegistered()));
    // Different lengths and letters let the areas be told apart afterwards. The three items form
    // one job: one heavy-command signal, raised during this call, and one result.
    communicator_->enqueueBulkSend({{PS::Drum, PS::User, 1, QByteArray(30, 'a')},
                                    {PS::LayerTone, PS::User, 2, QByteArray(40, 'b')},
                                    {PS::Tone, PS::User, 7, QByteArray(50, 'c')}},
                                   QStringLiteral("Set"), nullptr, {}, QString(), slotsOf(r));
    QCOMPARE(heavy.size(), 1);
    QTRY_COMPARE(r.results.size(), 1);
    const auto info = r.startedInfo.first().value<comm::BulkSendCommandInfo>();
    QCOMPARE(info.name, QStringLiteral("Set"));
    // Category and number are those of the third item, the tone at 7, not of the drum listed
    // first.
    QCOMPARE(info.category, int(PS::Tone));
    QCOMPARE(info.number, 7);
    QCOMPARE(r.results.first().value<comm::BulkSendCommandResult>().errorCode, 0);
    QVERIFY(r.progressCount > 0);
    QCOMPARE(instrument_->areaData(PS::Drum, PS::User, 1), QByteArray(30, 'a'));
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 7), QByteArray(50, 'c'));
}

void TestLibrarian::seriesEndsAfterTheLastTransfer()
{
    Receiver r;
    // For 200 ms the transfer queued next cannot start, which makes the refusal below certain
    // instead of a matter of timing.
    communicator_->enqueueWait(200, comm::KeyboardCommunicator::kParameterQueue); // holds the thread
    communicator_->enqueueBulkSendOne({PS::Drum, PS::User, 3, QByteArray(20, 'x')}, QStringLiteral("One"), nullptr, {},
                                      QString(), slotsOf(r));
    QVERIFY(!communicator_->endMultipleBulkSend(PS::Drum, 3)); // a transfer still waits
    QTRY_COMPARE(r.results.size(), 1);
    // The result can arrive before the dump has stopped counting as running, so both are awaited
    // before the series is ended.
    QTRY_VERIFY(!comm::BulkDumpCommand::isAnyRunning());
    QVERIFY(communicator_->endMultipleBulkSend(PS::Drum, 3));
    QTRY_VERIFY(received(*instrument_).contains(QStringLiteral("CMD14")));
    // Exactly one: neither the refused call nor the transfer itself sent the closing command.
    QCOMPARE(received(*instrument_).filter(QStringLiteral("CMD14")).size(), 1);
}

void TestLibrarian::cancelStopsAJobAndItsSeries()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("big.bin"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4 << 20 is 4,194,304 bytes, or 4 MiB.
    f.write(QByteArray(4 << 20, 'z'));
    f.close();
    Receiver first, second;
    Canceller display;
    // The thread is held until both jobs wait, so the first cannot be done before it is suspended.
    const comm::CommandPtr hold = comm::adoptCommand(new kub::ted::comm::WaitCommand(100));
    // The spy is attached before the command is queued, so its end cannot be missed.
    QSignalSpy held(hold.data(), SIGNAL(finished(QVariant)));
    communicator_->enqueue(comm::KeyboardCommunicator::kParameterQueue, hold);
    communicator_->copyFile(source, QStringLiteral("copy"), QStringLiteral(".bin"), QDir(dir.path()), -1,
                            QStringLiteral("Copy"), slotsOf(first, &display));
    // No canceller is passed here, so this job's Cancelled result can only come from cancelling
    // the first one.
    communicator_->copyFile(source, QStringLiteral("again"), QStringLiteral(".bin"), QDir(dir.path()), -1,
                            QStringLiteral("Again"), slotsOf(second));
    emit display.suspendChangeRequested(true); // held at its first check until the user decides
    QTRY_VERIFY_WITH_TIMEOUT(!held.isEmpty(), 5000);
    // Gives the first job time to start and reach the check where it is held, so that the cancel
    // meets a started job; its started information is compared below.
    QTest::qWait(50);
    emit display.cancelRequested();
    // Jobs run in turn, so once the second has reported, the first one's result is there too.
    QTRY_COMPARE(second.results.size(), 1);
    QCOMPARE(first.startedInfo.value(0).toString(), QStringLiteral("Copy"));
    QCOMPARE(first.results.first().value<comm::FileCopyCommandResult>().errorCode, int(comm::CommandErrorCode::Cancelled));
    QCOMPARE(second.results.first().value<comm::FileCopyCommandResult>().errorCode, int(comm::CommandErrorCode::Cancelled));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("again.bin"))));
}

void TestLibrarian::versionNumber()
{
    QCOMPARE(communicator_->requestVersionNumber(), unsigned(SimulatedInstrument::kRevision));
    communicator_->blockRequests();
    QCOMPARE(communicator_->requestVersionNumber(), unsigned(SimulatedInstrument::kRevision)); // let through
    // Blocking is state of the shared communicator, so it must be lifted before the next test asks
    // for anything.
    communicator_->unblockRequests();
}

void TestLibrarian::synchronousQueries()
{
    // Names come back padded with spaces: to 8 characters for the model, to 16 for an area name.
    QCOMPARE(communicator_->modelName(), QStringLiteral("QN-4T   "));
    instrument_->setArea(PS::Tone, PS::User, 77, true, QStringLiteral("Velvet"), 412);
    bool ok = false;
    // Here the number comes before the memory type, the reverse of setArea() above.
    QCOMPARE(communicator_->requestAreaName(&ok, PS::Tone, 77, PS::User), QStringLiteral("Velvet          "));
    QVERIFY(ok);
    const QList<unsigned> sizes = communicator_->dataSizes(PS::SongDir);
    // The answer holds one size for each area of the category.
    QCOMPARE(sizes.size(), data::currentKeyboardInfo->areaCount(data::DataCategory::fromCategoryId(PS::SongDir)));
    QVERIFY(communicator_->dataSizes(10).isEmpty()); // no data category: nothing asked
}

namespace {

// A package for the connected model with the given items: (tag, position, bytes).
QString writePackage(const QTemporaryDir &dir, const QString &model, const QList<std::tuple<QString, int, QByteArray>> &items)
{
    // Starts from a package without items, writes each item's bytes to a file of its own and
    // attaches it, then saves. An empty path reports that a file could not be written or the
    // package not saved.
    file::PackageFile package = file::PackageFile::emptyForCategories(data::currentKeyboardInfo->categoryTagsAndCounts(), model);
    int n = 0;
    for (const auto &[tag, position, bytes] : items) {
        // The running number keeps the files apart even when a tag occurs twice, as PATCH does.
        const QString local = dir.filePath(QStringLiteral("item%1.bin").arg(n++));
        QFile f(local);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        f.close();
        package.setItemLocalFile(tag, position, local);
    }
    // The name is fixed, so a second package in the same directory would replace the first.
    const QString path = dir.filePath(QStringLiteral("set.zpk"));
    return package.save(path) ? path : QString();
}

QByteArray emptyFileOf(const data::DataCategory *category)
{
    return category->emptyTemplateData(0);
}

} // namespace

void TestLibrarian::packageIsSentItemByItem()
{
    QTemporaryDir dir;
    const QByteArray patch = emptyFileOf(data::PatchDataCategory::instance());
    const QByteArray drum = emptyFileOf(data::DrumDataCategory::instance());
    const QString path = writePackage(dir, QStringLiteral("QN-4T"),
                                      {{QStringLiteral("PATCH"), 0, patch}, {QStringLiteral("PATCH"), 3, patch},
                                       {QStringLiteral("DRUM"), 1, drum}});
    QVERIFY(!path.isEmpty());
    Receiver r;
    comm::PackageSender sender(communicator_);
    sender.setReceiver(&r, SLOT(onStarted(QVariant)), SLOT(onFinished(QVariant)), SLOT(onProgress(int,int)), nullptr);
    QSignalSpy queued(&sender, SIGNAL(newCommandRegistered()));
    // Done means that the items are queued, not that they have arrived: three commands are
    // registered by now, but their results have to be awaited.
    QCOMPARE(sender.send(path), int(comm::PackageSender::Done));
    QCOMPARE(queued.size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(r.results.size(), 3, 10000);
    for (const QVariant &result : r.results)
        QCOMPARE(result.value<comm::BulkSendCommandResult>().errorCode, 0);
    QVERIFY(r.startedInfo.first().value<comm::BulkSendCommandInfo>().name.startsWith(QStringLiteral("Sending \"")));
    QVERIFY(sender.readFailures().isEmpty() && sender.formatFailures().isEmpty());
}

void TestLibrarian::packageOfAnotherModelIsRefused()
{
    QTemporaryDir dir;
    const QString path = writePackage(dir, QStringLiteral("QN-9"),
                                      {{QStringLiteral("PATCH"), 0, emptyFileOf(data::PatchDataCategory::instance())}});
    comm::PackageSender sender(communicator_);
    QCOMPARE(sender.send(path), int(comm::PackageSender::OtherModel));
    QCOMPARE(sender.send(dir.filePath(QStringLiteral("missing.zpk"))), int(comm::PackageSender::CannotOpen));
    // Silence can only be shown by waiting: a wrongly queued transfer gets 50 ms to show up in the
    // log.
    QTest::qWait(50);
    QVERIFY(received(*instrument_).filter(QStringLiteral("CMD8")).isEmpty()); // no session opened
    comm::PackageSender nobody(nullptr);
    // The package is still one for another model, yet the answer is NoCommunicator, so that check
    // comes before the model check.
    QCOMPARE(nobody.send(path), int(comm::PackageSender::NoCommunicator));
}

void TestLibrarian::unusableItemsAreListed()
{
    QTemporaryDir dir;
    // Position 5 holds plain text and position 6 a valid empty patch. The bad item is noted as a
    // format failure and skipped, while the send still ends with Done and delivers the good one.
    const QString path = writePackage(dir, QStringLiteral("QN-4T"),
                                      {{QStringLiteral("PATCH"), 5, QByteArray("not a stage setting")},
                                       {QStringLiteral("PATCH"), 6, emptyFileOf(data::PatchDataCategory::instance())}});
    Receiver r;
    comm::PackageSender sender(communicator_);
    sender.setReceiver(&r, SLOT(onStarted(QVariant)), SLOT(onFinished(QVariant)), SLOT(onProgress(int,int)), nullptr);
    QCOMPARE(sender.send(path), int(comm::PackageSender::Done));
    QCOMPARE(sender.formatFailures().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(r.results.size(), 1, 10000);
}

void TestLibrarian::phraseMemoryFit()
{
    file::PackageFile::Group group;
    group.items = {file::PackageFile::Item{}, file::PackageFile::Item{}};
    // Replaces the 50 the instrument reports for slot 0; what counts is 100 minus the header.
    group.items[0].size = 100; // stored in the package: counts its body
    // Slot 1 is empty: it keeps what the instrument holds there now; slot 2 is beyond the group.
    const QList<unsigned> sizes{50, 70, 30};
    const int header = comm::PackageSender::kPhraseHeaderBytes;
    // The need is (100 - header) + 70 + 30. One byte more than that fits, while exactly that much,
    // in the next check, does not: the total must stay below the limit.
    QVERIFY(comm::PackageSender::fitsMemory(&group, sizes, 100 - header + 70 + 30 + 1, header));
    QVERIFY(!comm::PackageSender::fitsMemory(&group, sizes, 100 - header + 70 + 30, header));
    // Without a group the instrument's own sizes count: 50 + 70 + 30 = 150, which is below 151.
    QVERIFY(comm::PackageSender::fitsMemory(nullptr, sizes, 151, header));
}

// The moc file is included below because the Q_OBJECT classes are defined in this source file; it
// has to follow their definitions.
TONALIS_TEST_MAIN(TestLibrarian)
#include "tst_librarian.moc"
