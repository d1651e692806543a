// The editor host as a developer starts it: a page comes up on the simulated instrument and reads
// it without a message box.

#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestEditorHost : public QObject
{
    Q_OBJECT

private slots:
    void pageComesUpWithoutABox_data();
    void pageComesUpWithoutABox();
};

void TestEditorHost::pageComesUpWithoutABox_data()
{
    QTest::addColumn<QString>("page");
    // The parameter edit page reads the instrument's stage setting and every zone's tone.
    QTest::newRow("exports") << "exports";
}

void TestEditorHost::pageComesUpWithoutABox()
{
    QFETCH(QString, page);
    const QTemporaryDir home;
    QProcess host;
    host.setProcessEnvironment(privateProgramEnvironment(home));
    host.start(QStringLiteral(EDITORHOST_BINARY), {page});
    QByteArray output;
    while (!output.contains("Main window shown") && host.waitForReadyRead(60000))
        output += host.readAllStandardOutput();
    QVERIFY2(output.contains("Main window shown: connected"), output.constData());
    // Loaded once the instrument has been asked nothing more for a while; every message it was
    // sent is printed as it comes.
    const QDeadlineTimer limit(40000);
    while (host.waitForReadyRead(1500) && !limit.hasExpired())
        output += host.readAllStandardOutput();
    host.closeWriteChannel();
    QVERIFY(host.waitForFinished(30000));
    output += host.readAllStandardOutput();
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);
    const QByteArray boxes = host.readAllStandardError();
    QVERIFY2(!boxes.contains("Error:"), boxes.constData());
    QVERIFY2(output.count('\n') > 10, output.constData()); // the instrument was read
}

TONALIS_TEST_MAIN(TestEditorHost)
#include "tst_editorhost.moc"
