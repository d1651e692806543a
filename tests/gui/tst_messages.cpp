// The message service: error boxes, questions, the switch, the replace question asked from
// another thread and the replace checkers.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/TestMain.h>

#include <sk/source/comm/BulkSendCommand.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/gui/CommandProgressIndicator.h>
#include <sk/source/gui/DataReplaceUserConfirmChecker.h>
#include <sk/source/gui/services/FileResultMessages.h>
#include <sk/source/gui/services/MessageBoxPresenter.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/midi/sysex/SysexFrame.h>
#include <sk/source/ps/PsCatalog.h>

#include <simulator/SimulatedInstrument.h>

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

using namespace kub::skpr;
using gui::MessageDialog;
using Button = QMessageBox::StandardButton;

namespace {

// Packs a memory area into the kind of QVariant that the replace checkers take in check(). The
// checker builds its wording from category and number: Patch with 37 is later asked about as
// "Stage Setting Area 3-7", and PhraseDir with 0 as "Phrase Area 000".
QVariant area(int category, int number)
{
    return QVariant::fromValue(comm::BulkSendCommandResult{comm::CommandErrorCode::Unset, category, 1, number});
}

// Runs work on a thread of its own and returns its result once it has finished, keeping the GUI
// thread's event loop turning meanwhile.
template <typename T, typename Work>
T onWorkerThread(Work work)
{
    // Written by the worker and read here after wait(), so the two threads do not touch it at the
    // same time. The lambda below may capture by reference because this function does not return
    // before the thread has ended.
    T result{};
    QThread *thread = QThread::create([&] { result = work(); });
    QEventLoop loop;
    // Connected before start(), so the signal cannot be missed. The loop object lives in the
    // calling thread, so quit arrives there as a queued event, and a thread that ends before
    // exec() begins still stops the loop.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // Turning the loop instead of blocking in wait() matters: a question asked by the worker is
    // shown on the GUI thread, and a blocked GUI thread could not show it.
    loop.exec();
    // finished is emitted while the thread is still winding down. Waiting for its real end is
    // needed because destroying a running QThread aborts the program.
    thread->wait();
    delete thread;
    return result;
}

// A bulk send over Tone area 20, which holds data, on a simulated instrument of its own.
struct ReplacingSend {
    // Members are destroyed in reverse order, so the instrument, declared first, outlives both the
    // communicator and the command.
    platform::instrument::SimulatedInstrument instrument;
    // The unique_ptr takes ownership of the communicator, so each ReplacingSend ends the one it
    // uses.
    std::unique_ptr<comm::KeyboardCommunicator> communicator{comm::KeyboardCommunicator::instance()};
    // Differs in both length and content from the 10 bytes of 0x11 put into the area beforehand,
    // so replaced() cannot mistake old data for new.
    const QByteArray replacement = QByteArray(100, '\x22');
    QSharedPointer<comm::BulkSendCommand> send;

    // Prepares everything but leaves the command unqueued, so that a test can still set the send's
    // checker and its answers before calling run().
    ReplacingSend()
    {
        QString model = QStringLiteral("QN-4T");
        data::currentKeyboardInfo =
            data::KeyboardInfo::find(model, platform::instrument::SimulatedInstrument::kRevision);
        instrument.setAreaData(sysex::PS::Tone, sysex::PS::User, 20, QByteArray(10, '\x11'));
        // Empties the log after the set-up, so that keepAlives() counts from a clean start.
        instrument.clearLog();
        // Made without a parent because its future owner, the command, needs the buffer in its
        // constructor. Once the command exists the buffer becomes its child and is deleted with
        // it.
        auto *buffer = new QBuffer;
        buffer->setData(replacement);
        send.reset(new comm::BulkSendCommand(communicator->deviceHandler(), sysex::PS::Tone, 20, buffer));
        buffer->setParent(send.data());
        // Must name the same memory that setAreaData() filled above and replaced() reads,
        // otherwise the test would look at a different area from the one being sent.
        send->memType = sysex::PS::User;
    }
    // Runs the send; whether it ended.
    bool run()
    {
        // Set up before the command is queued, so no finish goes unrecorded. The signature in
        // SIGNAL picks the overload that carries a QVariant.
        QSignalSpy finished(send.data(), SIGNAL(finished(QVariant)));
        communicator->enqueue(3, send);
        // wait() turns the event loop for up to 20 seconds, which also lets the GUI thread show
        // the replace question while the send is under way. A missing connection gives false
        // without waiting.
        return communicator->isConnected() && finished.wait(20000);
    }
    // Counts the EXI messages among the log's incoming entries. Tests compare it with a threshold,
    // or take the difference of two calls, to see whether the session was kept alive during some
    // stretch of time.
    int keepAlives() const
    {
        int count = 0;
        // The length is tested before byte 5 is read, so shorter messages are passed over. The
        // cast to quint8 keeps bytes of 0x80 and above from comparing as negative numbers.
        for (const auto &entry : instrument.log())
            count += entry.incoming && entry.bytes.size() > 5 && quint8(entry.bytes[5]) == sysex::Command::EXI;
        return count;
    }
    // True when the whole area equals the 100 new bytes; an untouched or partly written area gives
    // false.
    bool replaced() const { return instrument.areaData(sysex::PS::Tone, sysex::PS::User, 20) == replacement; }
};

} // namespace

// Qt Test runs the private slots as tests, calling initTestCase() once and init() before every
// test row. A slot ending in _data fills the table for the slot of the same name. The tests drive
// the shared MessageDialog and read back from presenter_ what would have been shown;
// presenter_->answer plays the user and may turn the event loop itself while a box counts as open.
class TestMessages : public QObject
{
    Q_OBJECT

signals:
    // Handed to askCancel() as the signal that closes the question. It is declared here because
    // that call takes a sender and a signal by name, and the test object is the sender.
    void batchEnded();

private slots:
    void initTestCase();
    void init();

    void errorBoxes_data();
    void errorBoxes();
    void nullDetailTakesTheOneArgumentSignal_data();
    void nullDetailTakesTheOneArgumentSignal();
    void oneCommunicationErrorAtATime();
    void requestsFromAnotherThreadShowOnTheGuiThread();
    void fileResultMessages_data();
    void fileResultMessages();

    void questions_data();
    void questions();
    void switchedOff();
    void namesFromOutsideStayText_data();
    void namesFromOutsideStayText();
    void cancelQuestionClosesOnItsSignal();

    void replaceQuestionFromWorkerThread();
    void rememberedAnswers_data();
    void rememberedAnswers();
    void replaceRefusesWhatItCannotName_data();
    void replaceRefusesWhatItCannotName();
    void replaceSwitchedOffAnswersNo();
    void abandonedReplaceQuestionFreesItsThread();
    void unansweredReplaceQuestionEndsAtItsTimeLimit();
    void alwaysYes();
    void replaceQuestionKeepsTheBulkSessionAlive();
    void replaceQuestionSurvivesAHeldGuiThread();

private:
    // Shared with MessageDialog through setPresenter(). init() replaces it for every row, so
    // boxes, beeps and answers do not carry over from one row to the next.
    std::shared_ptr<ScriptedPresenter> presenter_;
};

// Creates the dialog service before any test uses it and checks that a second createInstance()
// hands back the same object.
void TestMessages::initTestCase()
{
    QVERIFY(MessageDialog::createInstance());
    QCOMPARE(MessageDialog::createInstance(), MessageDialog::instance());
    data::currentKeyboardInfo = data::KeyboardInfo::defaultInfo();
}

// Besides giving a fresh presenter, this restores the global switch and the time limit. Tests
// change both and do not put them back themselves, and a failed check returns early from its test.
void TestMessages::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    MessageDialog::setEnabledGlobally(true);
    MessageDialog::setConfirmReplaceTimeLimit(MessageDialog::kDefaultConfirmReplaceTimeLimitMs);
}

// Chooses the entry point a row goes through. The same number means different things in each: 2 is
// "File Read Error" as a Message, "File Write Error" as a FileError and "Memory Full" as a
// CommandError.
enum RequestKind { Message, FileError, CommandError, ShownNow };

// Each row gives the entry point, the number, the detail and the expected text. Most rows pass a
// file name even where the text leaves it out, which shows whether the detail is dropped or added
// on a second line.
void TestMessages::errorBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("detail");
    QTest::addColumn<QString>("text"); // empty: no box

    const QVariant file(QStringLiteral("C:/Data/a.ZPF"));
    // The same failure differs by route: as command code 7 it loses the file name, while as file
    // result 2 in the next row it keeps it.
    QTest::newRow("write error command drops the name") << int(CommandError) << 7 << file << "File Write Error";
    QTest::newRow("write error file result keeps it") << int(FileError) << 2 << file << "File Write Error\nC:/Data/a.ZPF";
    QTest::newRow("read") << int(FileError) << 1 << file << "File Read Error\nC:/Data/a.ZPF";
    QTest::newRow("format") << int(FileError) << 3 << file << "File Format Error\nC:/Data/a.ZPF";
    QTest::newRow("model mismatch") << int(FileError) << 4 << file << "Model Name Mismatch\nC:/Data/a.ZPF";
    QTest::newRow("too large") << int(FileError) << 5 << file << "File Too Large\nC:/Data/a.ZPF";
    QTest::newRow("file result 6") << int(FileError) << 6 << file << "";
    QTest::newRow("file result -1") << int(FileError) << -1 << file << "";
    QTest::newRow("communication") << int(CommandError) << 1 << file << "Communication Error";
    QTest::newRow("memory full") << int(CommandError) << 2 << file << "Memory Full";
    QTest::newRow("command format") << int(CommandError) << 3 << file << "File Format Error\nC:/Data/a.ZPF";
    QTest::newRow("protocol failure") << int(CommandError) << 4 << file << "Communication Error";
    QTest::newRow("cancelled") << int(CommandError) << 5 << file << "";
    QTest::newRow("command read") << int(CommandError) << 6 << file << "File Read Error\nC:/Data/a.ZPF";
    QTest::newRow("piano data") << int(CommandError) << 8 << file << "Piano Data is Different";
    // Command code 8 above drops its detail, but the same text requested directly as message 9
    // keeps it, here "0-4" on the second line.
    QTest::newRow("piano data naming the data held") << int(Message) << 9 << QVariant(QStringLiteral("0-4"))
                                                     << "Piano Data is Different\n0-4";
    QTest::newRow("phrase") << int(CommandError) << 9 << file << "Phrase Convert Error\nC:/Data/a.ZPF";
    QTest::newRow("command too large") << int(CommandError) << 10 << file << "File Too Large\nC:/Data/a.ZPF";
    QTest::newRow("other") << int(CommandError) << 11 << file << "";
    QTest::newRow("bulk disabled") << int(CommandError) << 12 << file << "Bulk Dump is Disabled";
    QTest::newRow("unset") << int(CommandError) << 13 << file << "";
    QTest::newRow("negative code") << int(CommandError) << -1 << file << "";
    QTest::newRow("already running has no detail") << int(Message) << 5 << file << "Already Running";
    // A null string counts as no detail, so the text ends without a line break. The number row
    // below shows that a detail need not be a string: 42 becomes the second line.
    QTest::newRow("empty detail") << int(Message) << 2 << QVariant(QString()) << "File Read Error";
    QTest::newRow("number detail") << int(Message) << 8 << QVariant(42) << "File Too Large\n42";
    QTest::newRow("already running at once") << int(ShownNow) << 5 << QVariant() << "Already Running";
    // Numbers with no text, here 0 and 12, must be ignored quietly rather than open an empty box.
    QTest::newRow("id 0") << int(Message) << 0 << file << "";
    QTest::newRow("id 12") << int(Message) << 12 << file << "";
}

// Sends one row through its entry point and checks the box twice: before the event loop has
// turned, when only showNow() may have produced one, and again afterwards.
void TestMessages::errorBoxes()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QVariant, detail);
    QFETCH(QString, text);

    switch (kind) {
    case Message: MessageDialog::request(code, detail); break;
    case FileError: MessageDialog::requestFileError(code, detail); break;
    // The cast lets the table hold plain integers, including values such as -1 that should lead to
    // no box.
    case CommandError: MessageDialog::requestCommandError(comm::CommandErrorCode::T(code), detail); break;
    case ShownNow: MessageDialog::showNow(code, detail); break;
    }
    // Requests are shown later, by the event loop.
    QCOMPARE(presenter_->boxes.size(), kind == ShownNow ? 1 : 0);
    // Delivers the queued request. Rows that expect no box need this too, since an unwanted one
    // would appear only now.
    QCoreApplication::processEvents();

    if (text.isEmpty()) {
        QVERIFY(presenter_->boxes.isEmpty());
        return;
    }
    QCOMPARE(presenter_->texts(), QStringList{text});
    const gui::MessageBoxContent &box = presenter_->boxes.first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.defaultButton, QMessageBox::NoButton);
    // Error boxes are silent, whereas the questions tested further down beep once.
    QCOMPARE(presenter_->beeps, 0);
}

// Separates a null string from an empty one: QString() is treated like no detail, but "" is a
// real, if empty, detail and takes the signal with two arguments.
void TestMessages::nullDetailTakesTheOneArgumentSignal_data()
{
    QTest::addColumn<QVariant>("detail");
    QTest::addColumn<bool>("withDetail");
    QTest::newRow("no value") << QVariant() << false;
    QTest::newRow("null string") << QVariant(QString()) << false;
    QTest::newRow("empty string") << QVariant(QStringLiteral("")) << true;
    QTest::newRow("name") << QVariant(QStringLiteral("a")) << true;
}

void TestMessages::nullDetailTakesTheOneArgumentSignal()
{
    QFETCH(QVariant, detail);
    QFETCH(bool, withDetail);
    // requested is overloaded, so each spy names its full signature. Exactly one of the two may
    // fire for a request.
    QSignalSpy plain(MessageDialog::instance(), SIGNAL(requested(int)));
    QSignalSpy detailed(MessageDialog::instance(), SIGNAL(requested(int,QVariant)));
    MessageDialog::request(MessageDialog::FileReadError, detail);
    QCOMPARE(plain.count(), withDetail ? 0 : 1);
    QCOMPARE(detailed.count(), withDetail ? 1 : 0);
    // Lets the queued box be shown within this row; left pending, it would land in the presenter
    // of the next one.
    QCoreApplication::processEvents();
}

// Checks that a second communication error is dropped while one is open, that other kinds are
// still shown, and that closing the box ends the suppression.
void TestMessages::oneCommunicationErrorAtATime()
{
    // Two more arrive while the first box is open, through its own event loop, with a box of
    // another kind, which stacks on top.
    presenter_->answer = [this](const gui::MessageBoxContent &, QObject *, const char *) {
        // The answer function also runs for the nested box. Only the first box sends more
        // requests; the nested "Memory Full" box finds a count of 2 and is answered with Ok at
        // once.
        if (presenter_->boxes.size() == 1) {
            MessageDialog::requestCommunicationError();
            MessageDialog::requestCommunicationError();
            MessageDialog::requestMemoryFull();
            if (!QTest::qWaitFor([this] { return presenter_->boxes.size() == 2; }, 5000))
                return QMessageBox::NoButton;
            // Gives a wrongly admitted second communication box time to appear while the first is
            // still open, so the exact list of texts below would catch it.
            QTest::qWait(20);
        }
        return QMessageBox::Ok;
    };
    MessageDialog::requestCommunicationError();
    QTRY_COMPARE(presenter_->boxes.size(), 2);
    QTest::qWait(20);
    QCOMPARE(presenter_->texts(), (QStringList{"Communication Error", "Memory Full"}));

    // Once closed, the next one shows again.
    MessageDialog::requestCommunicationError();
    // The count goes from 2 to 3: one communication error, one memory error, and the new
    // communication error asked for after the first had closed.
    QTRY_COMPARE(presenter_->boxes.size(), 3);
}

// The worker only posts its requests and may be gone before a box appears, so the count is polled.
// Both the order of the requests and the thread that shows them are checked.
void TestMessages::requestsFromAnotherThreadShowOnTheGuiThread()
{
    onWorkerThread<bool>([] {
        MessageDialog::requestFileFormatError(QStringLiteral("b.ZTN"));
        MessageDialog::requestCommunicationError();
        return true;
    });
    QTRY_COMPARE(presenter_->boxes.size(), 2);
    QCOMPARE(presenter_->texts(), (QStringList{"File Format Error\nb.ZTN", "Communication Error"}));
    QVERIFY(!presenter_->offGuiThread);
}

// The two numberings do not line up: results 1 to 3 become messages 2 to 4, but 4 becomes 7 and 5
// becomes 8. Message 0 stands for success and for unknown results alike.
void TestMessages::fileResultMessages_data()
{
    QTest::addColumn<int>("fileResult");
    QTest::addColumn<int>("message");
    QTest::newRow("ok") << 0 << 0;
    QTest::newRow("read") << 1 << 2;
    QTest::newRow("write") << 2 << 3;
    QTest::newRow("format") << 3 << 4;
    QTest::newRow("model") << 4 << 7;
    QTest::newRow("too large") << 5 << 8;
    QTest::newRow("6") << 6 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestMessages::fileResultMessages()
{
    QFETCH(int, fileResult);
    QFETCH(int, message);
    QCOMPARE(gui::fileResultToMessageType(fileResult), message);
}

// Each row names a question for askQuestion(), the expected text and buttons, the button the user
// presses and the value the caller should get.
void TestMessages::questions_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result"); // a button, or 1/0 for true/false

    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const QMessageBox::StandardButtons yesNoCancel = yesNo | QMessageBox::Cancel;
    QTest::newRow("yes no cancel") << "yesNoCancel" << "Keep?" << yesNoCancel << int(QMessageBox::No) << int(QMessageBox::No);
    // NoButton means the box was closed without a choice; a question that has a Cancel button must
    // then report Cancel.
    QTest::newRow("yes no cancel closed") << "yesNoCancel" << "Keep?" << yesNoCancel << int(QMessageBox::NoButton)
                                         << int(QMessageBox::Cancel);
    QTest::newRow("yes no") << "yesNo" << "Keep?" << yesNo << int(QMessageBox::Yes) << 1;
    QTest::newRow("user wave") << "userWave" << "User Wave Tone Data has Changed.\nSave Changes?" << yesNoCancel
                               << int(QMessageBox::Yes) << int(QMessageBox::Yes);
    QTest::newRow("package") << "package" << "Package Data has Changed.\nSave Changes?" << yesNoCancel
                             << int(QMessageBox::Cancel) << int(QMessageBox::Cancel);
    QTest::newRow("exit") << "exit" << "Exit?" << yesNo << int(QMessageBox::Yes) << 1;
    QTest::newRow("exit no") << "exit" << "Exit?" << yesNo << int(QMessageBox::No) << 0;
    QTest::newRow("reset") << "reset" << "Reset Current Data,\nSure?" << yesNo << int(QMessageBox::Yes) << 1;
    QTest::newRow("calibrate") << "calibrate" << "Calibrate MIDI OUT Interval,\nSure?" << yesNo << int(QMessageBox::Yes) << 1;
    QTest::newRow("restore") << "restore" << "Restore from \"Backup 1\",\nSure?" << yesNo << int(QMessageBox::Yes) << 1;
    QTest::newRow("send package") << "sendPackage" << "Send Package \"Live.ZPK\",\nSure?" << yesNo
                                  << int(QMessageBox::Yes) << 1;
    QTest::newRow("cancel") << "cancel" << "Cancel?" << yesNo << int(QMessageBox::Yes) << 1;
}

// Brings the different ask functions to one int result: a button keeps its own value, while true
// and false become 1 and 0. An unknown name gives -1, which matches no expected result, so a
// misspelt row fails.
int askQuestion(const QString &question, QObject *watched)
{
    if (question == "yesNoCancel")
        return MessageDialog::askYesNoCancel(QStringLiteral("Keep?"));
    if (question == "yesNo")
        return MessageDialog::askYesNo(QStringLiteral("Keep?"));
    if (question == "userWave")
        return MessageDialog::askSaveUserWaveChanges();
    if (question == "package")
        return MessageDialog::askSavePackageChanges();
    if (question == "exit")
        return MessageDialog::askExit();
    if (question == "reset")
        return MessageDialog::askResetCurrentData();
    if (question == "calibrate")
        return MessageDialog::askCalibrateMidiOutInterval();
    if (question == "restore")
        return MessageDialog::askRestoreFrom(QStringLiteral("Backup 1"));
    if (question == "sendPackage")
        return MessageDialog::askSendPackage(QStringLiteral("Live.ZPK"));
    // The signal is named by its text, so watched must be an object that declares batchEnded(),
    // such as the test object itself.
    if (question == "cancel")
        return MessageDialog::askCancel(watched, SIGNAL(batchEnded()));
    if (question == "replace")
        return MessageDialog::requestConfirmReplace(QStringLiteral("Phrase Area 005"));
    return -1;
}

void TestMessages::questions()
{
    QFETCH(QString, question);
    QFETCH(QString, text);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(int, answer);
    QFETCH(int, result);

    // Answers at once, without turning the event loop, so askQuestion() can be called straight
    // from the test and its result compared.
    presenter_->answer = [answer](const gui::MessageBoxContent &, QObject *, const char *) { return Button(answer); };
    QCOMPARE(askQuestion(question, this), result);
    QCOMPARE(presenter_->texts(), QStringList{text});
    const gui::MessageBoxContent &box = presenter_->boxes.first();
    QCOMPARE(box.title, QStringLiteral("Confirmation"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, buttons);
    // The preselected button is Cancel where there is one and No otherwise, so it is never the one
    // that agrees.
    QCOMPARE(box.defaultButton, buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No);
    QCOMPARE(presenter_->beeps, 1);
}

// QProgressBar expands %p, %v and %m in its format, and a QLabel may take tags for rich text. The
// names here would change visibly if either happened.
void TestMessages::namesFromOutsideStayText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("percentage placeholder") << "%p";
    QTest::newRow("value placeholder") << "%v";
    QTest::newRow("every placeholder") << "Mix 100%v%m.ZTN";
    QTest::newRow("markup") << "<b>x</b>";
    QTest::newRow("picture") << "<img src=\":/images/package.png\">";
    QTest::newRow("ampersand") << "a&b";
}

// File, package and area names come from outside: wherever the shell shows one, it shows it as
// written, never as placeholders or markup.
void TestMessages::namesFromOutsideStayText()
{
    QFETCH(QString, name);
    // Builds the real QMessageBox from the recorded content, because the presenter alone records
    // text without rendering it. The label is found by the object name Qt gives it; if it is
    // missing, the check fails.
    const auto shownAsWritten = [](const gui::MessageBoxContent &content) {
        const std::unique_ptr<QMessageBox> box = gui::MessageBoxPresenter::build(content);
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        return label && label->textFormat() == Qt::PlainText && label->text() == content.text;
    };

    gui::CommandProgressIndicator panel;
    panel.start(QStringLiteral("Sending ") + name);
    panel.setProgressValue(40, 100);
    const auto *bar = panel.findChild<QProgressBar *>(QStringLiteral("progressBarCurrent"));
    QVERIFY(bar);
    // Any word joiners (U+2060) in the bar's text are invisible, so they are removed before
    // comparing. For the name "%p", at 40 of 100, the result must read "Sending %p    (40%)", with
    // the name left unexpanded.
    QCOMPARE(bar->text().remove(QChar(0x2060)), QStringLiteral("Sending ") + name + QStringLiteral("    (40%)"));

    // No answer is scripted here, so the question comes back as not agreed; what matters is the
    // recorded text.
    QVERIFY(!MessageDialog::askSendPackage(name));
    QCOMPARE(presenter_->texts().last(), QStringLiteral("Send Package \"") + name + QStringLiteral("\",\nSure?"));
    QVERIFY(shownAsWritten(presenter_->boxes.last()));

    // A file name holds no "/", so the one of the markup row closes no tag: it still must not open one.
    const QString fileName = QString(name).remove(QLatin1Char('/'));
    // A full path goes in, but the question quotes only the file name. For the markup row that
    // name is "<b>x<b>", which must still appear as plain text.
    MessageDialog::askReplaceFile(QDir::temp().filePath(fileName));
    QCOMPARE(presenter_->texts().last(), QStringLiteral("\"") + fileName + QStringLiteral("\" already exists.\nReplace it?"));
    QVERIFY(shownAsWritten(presenter_->boxes.last()));

    MessageDialog::request(MessageDialog::FileReadError, name);
    // Errors are queued, unlike the two questions above, so the last text is polled until the new
    // box has arrived.
    QTRY_COMPARE(presenter_->texts().last(), QStringLiteral("File Read Error\n") + name);
    QVERIFY(shownAsWritten(presenter_->boxes.last()));
}

// With boxes switched off, questions return their declining answer without reaching the presenter:
// Cancel where there is such a button, No for the replace question and false for the rest.
void TestMessages::switchedOff()
{
    MessageDialog::setEnabledGlobally(false);
    QCOMPARE(askQuestion("yesNoCancel", this), int(QMessageBox::Cancel));
    QCOMPARE(askQuestion("package", this), int(QMessageBox::Cancel));
    QCOMPARE(askQuestion("userWave", this), int(QMessageBox::Cancel));
    for (const char *question : {"yesNo", "exit", "reset", "calibrate", "restore", "sendPackage", "cancel"})
        QCOMPARE(askQuestion(question, this), 0);
    QCOMPARE(askQuestion("replace", this), int(QMessageBox::No));
    MessageDialog::requestCommunicationError();
    MessageDialog::requestFileError(1, QStringLiteral("a"));
    // Turns the event loop while boxes are still off, so that the two requests just made are
    // handled, and dropped, in that state.
    QCoreApplication::processEvents();
    QVERIFY(presenter_->boxes.isEmpty());
    QCOMPARE(presenter_->beeps, 0);

    // Dropped requests do not come back when boxes are switched on again.
    MessageDialog::setEnabledGlobally(true);
    QCoreApplication::processEvents();
    QVERIFY(presenter_->boxes.isEmpty());
}

// Checks that a cancel question goes away by itself when the work it is about ends, and that this
// counts as not cancelling.
void TestMessages::cancelQuestionClosesOnItsSignal()
{
    presenter_->answer = [](const gui::MessageBoxContent &, QObject *sender, const char *signal) {
        return ScriptedPresenter::waitForClose(sender, signal);
    };
    // Scheduled beforehand because askCancel() blocks. The timer can fire only once the open box
    // turns the event loop, so the signal arrives while the question is waiting.
    QTimer::singleShot(0, this, &TestMessages::batchEnded);
    QVERIFY(!MessageDialog::askCancel(this, SIGNAL(batchEnded())));
    // One box was shown, and it was given a signal to close on.
    QCOMPARE(presenter_->closable, QList<bool>{true});
}

// Follows a question from a worker to the GUI thread and back. While it waits, MessageDialog emits
// waitRequired on the asking thread and the checker passes it on; a bulk send can use this to keep
// its session alive.
void TestMessages::replaceQuestionFromWorkerThread()
{
    gui::DataReplaceUserConfirmChecker checker;
    // Relayed on the asking thread, so counted with an atomic rather than a signal spy.
    std::atomic_int relayedOnAskingThread{0};
    std::atomic_int relayedElsewhere{0};
    QThread *asking = nullptr;
    // The direct connection runs the lambda in the emitting thread, so currentThread() tells which
    // thread the relay came from. A queued one would always report the GUI thread.
    connect(&checker, &etc::GenericChecker::waitRequired, &checker, [&] {
        (QThread::currentThread() == asking ? relayedOnAskingThread : relayedElsewhere) += 1;
    }, Qt::DirectConnection);
    std::atomic_int waitsOnAskingThread{0};
    // Kept so that it can be cut by hand: the lambda refers to locals of this test, while the
    // MessageDialog instance lives on after it.
    const QMetaObject::Connection counting =
        connect(MessageDialog::instance(), &MessageDialog::waitRequired, MessageDialog::instance(),
                [&] { waitsOnAskingThread += QThread::currentThread() == asking; }, Qt::DirectConnection);

    // The user answers only after the asking thread has waited a few polls.
    presenter_->answer = [&](const gui::MessageBoxContent &, QObject *, const char *) {
        // Holds the box open until three relays have been counted. If they do not come within 10
        // seconds the answer is No, and the check on replaced fails instead of the test hanging.
        if (!QTest::qWaitFor([&] { return relayedOnAskingThread >= 3; }, 10000))
            return QMessageBox::No;
        return QMessageBox::YesToAll;
    };
    const bool replaced = onWorkerThread<bool>([&] {
        // Set before check() is called, so the relay lambdas see the right thread from the first
        // emission on.
        asking = QThread::currentThread();
        return checker.check(area(sysex::PS::Patch, 37));
    });
    disconnect(counting);

    QVERIFY(replaced);
    QVERIFY(waitsOnAskingThread >= 3);
    QCOMPARE(relayedElsewhere.load(), 0);
    QVERIFY(!presenter_->offGuiThread);
    QCOMPARE(presenter_->texts(), QStringList{"Replace Stage Setting Area 3-7,\nSure?"});
    const gui::MessageBoxContent &box = presenter_->boxes.first();
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.title, QStringLiteral("Confirmation"));
    QCOMPARE(presenter_->beeps, 1);

    // The relay is gone once answered.
    const int relayedSoFar = relayedOnAskingThread + relayedElsewhere;
    // Emitted from the GUI thread, so a relay left connected would raise relayedElsewhere and
    // change the sum.
    emit MessageDialog::instance()->waitRequired();
    QCoreApplication::processEvents();
    QCOMPARE(relayedOnAskingThread + relayedElsewhere, relayedSoFar);
}

// Each row runs three checks, and the number of questions shows when an answer was remembered. For
// "no, then yes to all" the second answer also covers the third check, giving two boxes for three
// results.
void TestMessages::rememberedAnswers_data()
{
    QTest::addColumn<QList<int>>("answers");      // the user's answers, in order
    QTest::addColumn<QList<bool>>("results");     // of the checks, in order
    QTest::addColumn<int>("questions");
    QTest::newRow("yes to all") << QList<int>{QMessageBox::YesToAll} << QList<bool>{true, true, true} << 1;
    QTest::newRow("no to all") << QList<int>{QMessageBox::NoToAll} << QList<bool>{false, false, false} << 1;
    QTest::newRow("yes asks again") << QList<int>{QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes}
                                    << QList<bool>{true, false, true} << 3;
    QTest::newRow("no, then yes to all") << QList<int>{QMessageBox::No, QMessageBox::YesToAll}
                                         << QList<bool>{false, true, true} << 2;
}

void TestMessages::rememberedAnswers()
{
    QFETCH(QList<int>, answers);
    QFETCH(QList<bool>, results);
    QFETCH(int, questions);

    gui::DataReplaceUserConfirmChecker checker;
    presenter_->answer = [&](const gui::MessageBoxContent &, QObject *, const char *) {
        // The box is already recorded when its answer is asked for, so the first box has size 1
        // and takes index 0. A box beyond the list gets NoButton.
        return Button(answers.value(presenter_->boxes.size() - 1, QMessageBox::NoButton));
    };
    // Asked on the GUI thread itself, the question runs at once.
    QList<bool> got;
    // Every check names a different area, which shows that a remembered answer covers the whole
    // batch and not just the area it was given for.
    for (qsizetype i = 0; i < results.size(); ++i)
        got << checker.check(area(sysex::PS::PhraseDir, int(i)));
    QCOMPARE(got, results);
    QCOMPARE(presenter_->boxes.size(), questions);
    QCOMPARE(presenter_->boxes.first().text, QStringLiteral("Replace Phrase Area 000,\nSure?"));

    // The end of the batch: asked again.
    checker.clearLastSelected();
    // With no scripted answer the check must fail. After "yes to all" a true result here would
    // reveal a kept answer; after "no to all" the extra box in the next count does so.
    presenter_->answer = {};
    QVERIFY(!checker.check(area(sysex::PS::PhraseDir, 4)));
    QCOMPARE(presenter_->boxes.size(), questions + 1);
}

// Covers a value of the wrong type, an invalid QVariant and two categories that have no name to
// put in the question.
void TestMessages::replaceRefusesWhatItCannotName_data()
{
    QTest::addColumn<QVariant>("question");
    QTest::newRow("not an area") << QVariant(5);
    QTest::newRow("nothing") << QVariant();
    QTest::newRow("no category") << area(sysex::PS::NoCategory, 0);
    QTest::newRow("system") << area(sysex::PS::System, 0);
}

void TestMessages::replaceRefusesWhatItCannotName()
{
    QFETCH(QVariant, question);
    gui::DataReplaceUserConfirmChecker checker;
    // Would accept if a box were shown, so a false result can only come from the checker refusing
    // by itself.
    presenter_->answer = [](const gui::MessageBoxContent &, QObject *, const char *) { return QMessageBox::YesToAll; };
    QVERIFY(!checker.check(question));
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestMessages::replaceSwitchedOffAnswersNo()
{
    MessageDialog::setEnabledGlobally(false);
    gui::DataReplaceUserConfirmChecker checker;
    // Asked from a worker, so this also shows that the asking thread is released at once and not
    // left waiting for a box that will not appear.
    QVERIFY(!onWorkerThread<bool>([&] { return checker.check(area(sysex::PS::Patch, 0)); }));
    QVERIFY(presenter_->boxes.isEmpty());
    QCOMPARE(presenter_->beeps, 0);
}

void TestMessages::abandonedReplaceQuestionFreesItsThread()
{
    // The program quits while the question is open: the box closes and the asking thread goes on.
    presenter_->answer = [](const gui::MessageBoxContent &, QObject *sender, const char *signal) {
        // Runs once waitForClose() turns the event loop, so the question is abandoned while its
        // box is open.
        QTimer::singleShot(0, MessageDialog::instance(), &MessageDialog::abandonConfirmReplace);
        return ScriptedPresenter::waitForClose(sender, signal);
    };
    const int answer = onWorkerThread<int>([] { return MessageDialog::requestConfirmReplace(QStringLiteral("x")); });
    QCOMPARE(answer, int(QMessageBox::No));
    QCOMPARE(presenter_->closable, QList<bool>{true});

    // The next question is asked and answered normally.
    presenter_->answer = {};
    // A No alone could also come from a state still marked as abandoned. The third question,
    // answered with Yes, proves that a real answer reaches the asking thread again.
    QCOMPARE(onWorkerThread<int>([] { return MessageDialog::requestConfirmReplace(QStringLiteral("y")); }),
             int(QMessageBox::No));
    presenter_->answer = [](const gui::MessageBoxContent &, QObject *, const char *) { return QMessageBox::Yes; };
    QCOMPARE(onWorkerThread<int>([] { return MessageDialog::requestConfirmReplace(QStringLiteral("z")); }),
             int(QMessageBox::Yes));
    QCOMPARE(presenter_->boxes.size(), 3);
}

// The limit of 50 ms is far below the default, which init() puts back for the next test.
void TestMessages::unansweredReplaceQuestionEndsAtItsTimeLimit()
{
    // Nobody answers; the asking thread gives up with No and the box is taken away.
    MessageDialog::setConfirmReplaceTimeLimit(50);
    bool closed = false;
    presenter_->answer = [&](const gui::MessageBoxContent &, QObject *sender, const char *signal) {
        // waitForClose() gives NoButton when the box was closed by its signal, so closed records
        // that the box was taken away and not left standing.
        closed = ScriptedPresenter::waitForClose(sender, signal) == QMessageBox::NoButton;
        return QMessageBox::NoButton;
    };
    const int answer = onWorkerThread<int>([] { return MessageDialog::requestConfirmReplace(QStringLiteral("x")); });
    QCOMPARE(answer, int(QMessageBox::No));
    // A question the GUI thread had not yet shown is never shown.
    QCoreApplication::processEvents();
    // Both outcomes are allowed because timing decides between them: the limit may run out before
    // the GUI thread shows the box, or the box is shown and then closed.
    QVERIFY(presenter_->boxes.isEmpty() || closed);
}

// Accepts even an empty QVariant, which the confirming checker refuses, and does so without a
// question.
void TestMessages::alwaysYes()
{
    etc::AlwaysYesChecker checker;
    QVERIFY(checker.check(area(sysex::PS::Patch, 0)));
    QVERIFY(checker.check(QVariant()));
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestMessages::replaceQuestionKeepsTheBulkSessionAlive()
{
    // While the user looks at the question the command keeps the instrument's session alive,
    // then replaces.
    ReplacingSend replacing;
    gui::DataReplaceUserConfirmChecker checker;
    // Must be set before run() queues the send, because the command asks this checker before it
    // overwrites data.
    replacing.send->checker = &checker;
    presenter_->answer = [&](const gui::MessageBoxContent &, QObject *, const char *) {
        // Says Yes only after two keep-alives have been logged. If they fail to come, the answer
        // is No, the area keeps its old data and replaced() fails.
        return QTest::qWaitFor([&] { return replacing.keepAlives() >= 2; }, 10000) ? QMessageBox::Yes
                                                                                   : QMessageBox::No;
    };
    QVariant result;
    // The direct connection stores the result during the emission itself, so it is in place when
    // run() returns. The overload is named because finished has more than one form.
    connect(replacing.send.data(), qOverload<QVariant>(&comm::AbstractCommand::finished), this,
            [&](const QVariant &r) { result = r; }, Qt::DirectConnection);
    QVERIFY(replacing.run());

    QCOMPARE(result.value<comm::BulkSendCommandResult>().errorCode, 0);
    QCOMPARE(presenter_->boxes.size(), 1);
    // Tone area 20 in user memory is named "EPN:U:60" in the question.
    QCOMPARE(presenter_->texts(), QStringList{"Replace Melody Tone Area EPN:U:60,\nSure?"});
    QVERIFY(replacing.keepAlives() >= 2);
    QVERIFY(replacing.replaced());
}

void TestMessages::replaceQuestionSurvivesAHeldGuiThread()
{
    // While the question is open the GUI thread runs a synchronous read of its own, which cannot
    // start before the asking send has finished. The read gives up within its time limit instead
    // of waiting for ever, and the send keeps the instrument's session alive all the while.
    ReplacingSend replacing;
    gui::DataReplaceUserConfirmChecker checker;
    replacing.send->checker = &checker;
    // The starting values differ from the expected ones, so an answer function that did not run
    // cannot pass for a read that returned an empty name.
    QString readName = QStringLiteral("unread");
    int readError = -1;
    int keepAlivesWhileHeld = 0;
    presenter_->answer = [&](const gui::MessageBoxContent &, QObject *, const char *) {
        // Counted right before and after the blocking read, so that keep-alives sent earlier in
        // the question do not hide a pause during it.
        const int before = replacing.keepAlives();
        readName = replacing.communicator->modelName();
        // Read directly after the call it belongs to, since it reports on the latest synchronous
        // read.
        readError = kub::ted::comm::KeyboardCommunicatorTed::lastSynchronousError();
        keepAlivesWhileHeld = replacing.keepAlives() - before;
        return QMessageBox::Yes;
    };
    // Shortens the default reply limit for this run. It is a global setting, so it is restored
    // before the first check: a failing QVERIFY returns from the function at once and would leave
    // 200 ms in force.
    comm::AbstractCommand::setDefaultReplyTimeout(200);
    const bool ended = replacing.run();
    comm::AbstractCommand::setDefaultReplyTimeout(comm::AbstractCommand::kDefaultReplyTimeoutMs);
    QVERIFY(ended);

    QCOMPARE(presenter_->boxes.size(), 1);
    QCOMPARE(readName, QString());
    // Busy, together with the empty name, shows that the read gave up because the send was still
    // running, not because the instrument failed to answer.
    QCOMPARE(readError, int(comm::CommandErrorCode::Busy));
    QVERIFY2(keepAlivesWhileHeld >= 2, qPrintable(QString::number(keepAlivesWhileHeld)));
    QVERIFY(replacing.replaced());
}

// The moc output is included after this because a class with Q_OBJECT defined in a .cpp file needs
// its generated code in the same translation unit.
TONALIS_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
