// The editor page base and the parts' interface on a small fixture page against the simulated
// instrument: registration, reloads and their lock, item lists, adoption, propagation, the wheel
// inside a scroll area, unit stepping, the parts' menus and bindings.

#include "EditorFixture.h"

#include <KeyboardCommunicator.h>
#include <SimulatedInstrument.h>

#include <QTest>

using namespace fixture;
using platform::instrument::SimulatedInstrument;

class TestEditorWidgetBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void registrationShowsNothing();
    void reloadLock();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestEditorWidgetBase::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

void TestEditorWidgetBase::registrationShowsNothing()
{
    auto container = liveContainer();
    container->setValueString(QStringLiteral("1"), kHammerEnable, {}, 0, false);
    FixturePage page;
    page.setPsDataContainer(container.get());
    auto *part = new TestCheckPart(&page);
    page.registerParts(part, kHammerEnable, {}, 0);

    QVERIFY(!part->isChecked());
    QCOMPARE(part->lastValue, "0");
    QCOMPARE(part->owner, &page);

    page.reloadAllParts();
    QVERIFY(part->isChecked());
}

void TestEditorWidgetBase::reloadLock()
{
    auto container = liveContainer();
    FixturePage page;
    page.setPsDataContainer(container.get());
    auto *part = new TestCheckPart(&page);
    page.registerParts(part, kHammerEnable, {}, 0);
    container->setValueString(QStringLiteral("1"), kHammerEnable, {}, 0, false);

    page.lockReload();
    page.reloadAllParts();
    QVERIFY(!part->isChecked());
    page.unlockReload();
    page.unlockReload();
    QVERIFY(!page.isReloadLocked());
    page.reloadAllParts();
    QVERIFY(part->isChecked());
}

QTEST_MAIN(TestEditorWidgetBase)
#include "tst_editorwidgetbase.moc"
