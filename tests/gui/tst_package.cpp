// Sending a whole package: the package send button against the simulated instrument, and the
// instrument's picture as a drop target.

#include "ScriptedPresenter.h"

#include <CommandResults.h>
#include <DataCategories.h>
#include <KeyboardCommunicator.h>
#include <KeyboardEntiretyLabel.h>
#include <KeyboardInfo.h>
#include <MimeData.h>
#include <PackageFile.h>
#include <SimulatedInstrument.h>
#include <WaitingNotifierWindow.h>
#include <package/PackageDataSendButton.h>

#include <QDropEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kub::skpr;
using gui::KeyboardEntiretyLabel;
using gui::MessageDialog;
using gui::PackageDataSendButton;
using gui::WaitingNotifierWindow;
using platform::instrument::SimulatedInstrument;

namespace {

// A package of the given model with a filled item per (tag, position).
QString writePackage(const QTemporaryDir &dir, const QString &model, const QList<std::pair<QString, int>> &items)
{
    file::PackageFile package = file::PackageFile::emptyForCategories(data::currentKeyboardInfo->categoryTagsAndCounts(), model);
    int n = 0;
    for (const auto &[tag, position] : items) {
        const QString local = dir.filePath(QStringLiteral("item%1.ZPF").arg(n++));
        QFile f(local);
        const QByteArray bytes = data::PatchDataCategory::instance()->emptyTemplateData(0);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        f.close();
        package.setItemLocalFile(tag, position, local);
    }
    const QString path = dir.filePath(model + QStringLiteral(".zpk"));
    return package.save(path) ? path : QString();
}

comm::BulkSendCommandResult sendResult(int errorCode, int number)
{
    comm::BulkSendCommandResult result;
    result.errorCode = errorCode;
    result.category = 2;
    result.memType = 1;
    result.number = number;
    return result;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void selectionArmsTheButton_data();
    void selectionArmsTheButton();
    void vanishedFileIsAReadError();
    void sendRoad_data();
    void sendRoad();
    void firstFailureShowsOneMessage();
    void refusedSendShowsOneMessage();
    void pictureTakesOnePackage_data();
    void pictureTakesOnePackage();
    void pictureStaysPutWithoutDragOut();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    comm::KeyboardCommunicator *communicator_ = nullptr;
    std::shared_ptr<ScriptedPresenter> presenter_;
    QTemporaryDir dir_;
};

void TestPackage::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(MessageDialog::createInstance());
    WaitingNotifierWindow::setSuppressed(true);
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_->isConnected());
}

void TestPackage::init()
{
    QString model = QStringLiteral("QN-4T");
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    MessageDialog::setEnabledGlobally(true);
    instrument_->clearLog();
}

void TestPackage::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(communicator_->queues().firstNonEmpty() < 0 && !comm::BulkDumpCommand::isAnyRunning(), 10000);
    instrument_->setBulkSessionEnabled(true);
    instrument_->bulk().setErrorReplies(0);
}

void TestPackage::cleanupTestCase()
{
    delete communicator_;
    instrument_.reset();
    MessageDialog::setPresenter(nullptr);
}

void TestPackage::selectionArmsTheButton_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("one") << QStringList({"a.ZPK"}) << true;
    QTest::newRow("two") << QStringList({"a.ZPK", "b.ZPK"}) << false;
}

void TestPackage::selectionArmsTheButton()
{
    QFETCH(QStringList, selected);
    QFETCH(bool, enabled);
    PackageDataSendButton button;
    button.setEnabled(!enabled);
    button.fileSelected(selected);
    QCOMPARE(button.isEnabled(), enabled);
    QCOMPARE(button.filePath, enabled ? QFileInfo(selected.first()).absoluteFilePath() : QString());
}

void TestPackage::vanishedFileIsAReadError()
{
    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    button.fileSelected({dir_.filePath("gone.ZPK")});
    button.click();
    QTRY_COMPARE(presenter_->texts(), QStringList({"File Read Error"}));
}

void TestPackage::sendRoad_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("bulkEnabled");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("commands");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("lastArea"); // the package's third item, a different area each row

    const QString question = "Send Package \"%1.zpk\",\nSure?";
    QTest::newRow("three items") << "QN-4T" << true << QMessageBox::Yes << 3 << QStringList{question.arg("QN-4T")} << 7;
    QTest::newRow("answered No") << "QN-4T" << true << QMessageBox::No << 0 << QStringList{question.arg("QN-4T")} << 8;
    QTest::newRow("another model") << "QN-9" << true << QMessageBox::Yes << 0
                                   << QStringList{question.arg("QN-9"), "Model Name Mismatch"} << 9;
    QTest::newRow("bulk dump disabled") << "QN-4T" << false << QMessageBox::Yes << 0
                                        << QStringList{"Bulk Dump is Disabled"} << 10;
}

void TestPackage::sendRoad()
{
    QFETCH(QString, model);
    QFETCH(bool, bulkEnabled);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, commands);
    QFETCH(QStringList, boxes);
    QFETCH(int, lastArea);

    const QString path = writePackage(dir_, model, {{"PATCH", 0}, {"PATCH", 3}, {"PATCH", lastArea}});
    QVERIFY(!path.isEmpty());
    instrument_->setBulkSessionEnabled(bulkEnabled);
    presenter_->answer = [answer](const ScriptedPresenter::Content &, QObject *, const char *) { return answer; };

    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    QSignalSpy registered(&button, SIGNAL(newCommandRegistered()));
    QSignalSpy finished(&button, SIGNAL(commandFinished(QVariant)));
    button.fileSelected({path});
    button.click();

    QCOMPARE(registered.count(), commands);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), commands, 20000);
    QTRY_COMPARE(presenter_->texts(), boxes);
    for (const QList<QVariant> &result : finished)
        QCOMPARE(result.first().value<comm::BulkSendCommandResult>().errorCode, 0);
    QCOMPARE(instrument_->areaExists(sysex::PS::Patch, sysex::PS::User, lastArea), commands == 3);
    QVERIFY(!button.stopped);
}

void TestPackage::firstFailureShowsOneMessage()
{
    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    QSignalSpy cancel(&button, SIGNAL(cancelRequested()));
    QSignalSpy finished(&button, SIGNAL(commandFinished(QVariant)));

    button.onCommandFinish(QVariant::fromValue(sendResult(0, 0)));
    button.onCommandFinish(QVariant::fromValue(sendResult(1, 3)));
    button.onCommandFinish(QVariant::fromValue(sendResult(4, 7)));
    button.onCommandFinish(QVariant(QStringLiteral("not a result")));

    QCOMPARE(finished.count(), 4);
    QCOMPARE(cancel.count(), 1);
    QVERIFY(button.stopped);
    QTRY_COMPARE(presenter_->texts(), QStringList({"Communication Error"}));
    QTest::qWait(50);
    QCOMPARE(presenter_->boxes.size(), 1);

    // A new send starts unstopped; an unreadable result counts as a failure of its own.
    button.stopped = false;
    button.onCommandFinish(QVariant());
    QVERIFY(button.stopped);
}

void TestPackage::refusedSendShowsOneMessage()
{
    const QString path = writePackage(dir_, "QN-4T", {{"PATCH", 20}, {"PATCH", 21}, {"PATCH", 22}});
    QVERIFY(!path.isEmpty());
    instrument_->bulk().setErrorReplies(1'000'000);
    presenter_->answer = [](const ScriptedPresenter::Content &, QObject *, const char *) { return QMessageBox::Yes; };

    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    QSignalSpy registered(&button, SIGNAL(newCommandRegistered()));
    QSignalSpy finished(&button, SIGNAL(commandFinished(QVariant)));
    button.beginSend(path);

    QCOMPARE(registered.count(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 30000);
    QVERIFY(button.stopped);
    QTRY_COMPARE(presenter_->boxes.size(), 2); // the question, then one error
    QCOMPARE(presenter_->texts().last(), QStringLiteral("Communication Error"));
    QVERIFY(!instrument_->areaExists(sysex::PS::Patch, sysex::PS::User, 22));
}

void TestPackage::pictureTakesOnePackage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("ours"); // the librarian's own drag data, else file URLs
    QTest::addColumn<QString>("acceptedSuffix");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("one package, lower-case suffix") << QStringList{"/d/set.zpk"} << true << ".ZPK" << true;
    QTest::newRow("one package from the file manager") << QStringList{"/d/set.ZPK"} << false << ".ZPK" << true;
    QTest::newRow("two packages") << QStringList{"/d/a.ZPK", "/d/b.ZPK"} << true << ".ZPK" << false;
    QTest::newRow("a tone file") << QStringList{"/d/a.ZTN"} << false << ".ZPK" << false;
    QTest::newRow("a picture that takes nothing") << QStringList{"/d/a.ZPK"} << true << "" << false;
}

void TestPackage::pictureTakesOnePackage()
{
    QFETCH(QStringList, files);
    QFETCH(bool, ours);
    QFETCH(QString, acceptedSuffix);
    QFETCH(bool, accepted);

    KeyboardEntiretyLabel label;
    label.setAcceptDrops(true); // as the form makes it
    label.acceptedSuffix = acceptedSuffix;
    QSignalSpy dropped(&label, SIGNAL(packageFileDropped(QString)));

    data::MimeData mine(nullptr);
    QMimeData theirs;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    mine.filePaths = files;
    theirs.setUrls(urls);
    const QMimeData *mime = ours ? static_cast<QMimeData *>(&mine) : &theirs;

    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QCOMPARE(move.isAccepted(), accepted);
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &drop);
    QCOMPARE(dropped.count(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(dropped.first().first().toString(), files.first());
}

void TestPackage::pictureStaysPutWithoutDragOut()
{
    KeyboardEntiretyLabel label;
    label.resize(200, 100);
    QVERIFY(!label.dragOutEnabled);
    // A drag would block in its own event loop; the test ends, so none started.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 60), label.mapToGlobal(QPointF(80, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QCOMPARE(label.dragStartPosition, QPoint());
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(80, 60));
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
