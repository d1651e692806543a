// An edit of what a stage setting stores, made on any tab of the parameter edit page as the
// program builds it, against the simulated instrument's demo memory: the tab of its item shows
// "!" and keeps the edit through a switch away and back, a reload, a store and a save, every page
// showing what the instrument plays. Built twice, each program running one part of the table
// (STAGE_EDIT_PART 1 or 2), so that each stays well inside a minute.

#include <tests/support/parameterroot/ScriptedRootSession.h>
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
    // Edits on other tabs than the Stage Setting tab's own.
    if (STAGE_EDIT_PART == 1) {
        QTest::newRow("Mixer part 2 volume") << "mixer volume" << stage << true;
        QTest::newRow("Mixer part 2 tone") << "mixer tone" << stage << true;
        QTest::newRow("Tone Z2 tone chosen") << "tone tab tone" << stage << true;
        QTest::newRow("Stage zone 1 bend, then Mixer part 1 bend") << "stage and mixer bend" << stage << true;
        return;
    }
    // Edits whose values the instrument sets further, and stores of the stage setting or a tone.
    QTest::newRow("System Setting master volume") << "master volume" << stage << true;
    QTest::newRow("Chorus type") << "chorus type" << stage << true;
    // A stage setting switched away reads its zones' tones afresh: a tone tab's edit stays only
    // through a stage-setting Store, which plays the area that holds it.
    QTest::newRow("Tone Z3 volume, then Stage Store") << "tone volume" << QStringList{"tabTone3"} << false;
    QTest::newRow("Tone Z2 stored to another area") << "tone store" << stage << true;
}

TONALIS_TEST_MAIN(TestParameterMarks)

#include "tst_parametermarks.moc"
