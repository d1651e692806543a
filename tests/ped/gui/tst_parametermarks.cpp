// An edit of the stage setting made on another tab than its own (the Mixer, a tone tab), on the
// parameter edit page as the program builds it against the simulated instrument's demo memory:
// the Stage Setting tab shows "!" and keeps the edit through a switch away and back, a reload, a
// store and a save, every page showing what the instrument plays.

#include <tests/ped/gui/ScriptedRootSession.h>
#include <tests/ped/gui/StageEditScenario.h>
#include <tests/support/TestMain.h>

using namespace fixture::stageedit;

class TestParameterMarks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(session_.start()); }
    void init() { session_.begin(); }
    void cleanup() { QCOMPARE(session_.end(), QStringList()); }
    void cleanupTestCase() { session_.instrument.reset(); }

    void editKeepsItsMark_data();
    void editKeepsItsMark() { checkStageEdit(session_); }

private:
    fixture::ScriptedRootSession session_;
};

void TestParameterMarks::editKeepsItsMark_data()
{
    addColumns();
    const QStringList stage{"tabPatch"};
    QTest::newRow("Mixer part 2 volume") << "mixer volume" << stage << true;
    QTest::newRow("Mixer part 2 tone") << "mixer tone" << stage << true;
    QTest::newRow("Tone Z2 tone chosen") << "tone tab tone" << stage << true;
    QTest::newRow("Stage zone 1 bend, then Mixer part 1 bend") << "stage and mixer bend" << stage << true;
}

TONALIS_TEST_MAIN(TestParameterMarks)

#include "tst_parametermarks.moc"
