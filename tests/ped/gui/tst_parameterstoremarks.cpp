// Edits around the stage setting's store, on the parameter edit page as the program builds it
// against the simulated instrument's demo memory: the System Setting tab's master volume and the
// chorus type with its preset keep the Stage Setting tab's "!" through a switch away and back, a
// reload, a store and a save; a Store of the stage setting keeps a tone tab's edit, and a tone
// stored to another area is an edit of the stage setting. Every page shows what the instrument
// plays.

#include <tests/ped/gui/ScriptedRootSession.h>
#include <tests/ped/gui/StageEditScenario.h>
#include <tests/support/TestMain.h>

using namespace fixture::stageedit;

class TestParameterStoreMarks : public QObject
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

void TestParameterStoreMarks::editKeepsItsMark_data()
{
    addColumns();
    const QStringList stage{"tabPatch"};
    QTest::newRow("System Setting master volume") << "master volume" << stage << true;
    QTest::newRow("Chorus type") << "chorus type" << stage << true;
    // A stage setting switched away reads its zones' tones afresh: a tone tab's edit stays only
    // through a stage-setting Store, which plays the area that holds it.
    QTest::newRow("Tone Z3 volume, then Stage Store") << "tone volume" << QStringList{"tabTone3"} << false;
    QTest::newRow("Tone Z2 stored to another area") << "tone store" << stage << true;
}

TONALIS_TEST_MAIN(TestParameterStoreMarks)

#include "tst_parameterstoremarks.moc"
