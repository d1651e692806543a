// The "S" lamps of every synchronizer on the parameter edit page as the program builds it, against
// the simulated instrument's demo memory: after a click and after the menu's "Sync All On" and
// "Sync All Off", each lamp is lit exactly when its unit is linked.

#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <ped/gui/publish/DrumEditorWidgetForPublish.h>
#include <ped/gui/publish/LayerToneEditorWidgetForPublish.h>
#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/editors/zone/PatchZoneWidget.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>

#include <QMenu>
#include <QSet>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ped::gui::ParameterEditorRootWidget;
using fixture::ScriptedRootSession;

Q_DECLARE_METATYPE(QList<int>)

namespace {

// The pages whose units carry sync buttons, by the name the table gives them.
EditorWidgetBase *linkingPage(ParameterEditorRootWidget &root, const QString &name)
{
    if (name == QLatin1String("zones"))
        return fixture::tab(root, "tabPatch")->findChild<PatchZoneWidget *>();
    if (name == QLatin1String("mixer parts"))
        return fixture::tab(root, "tabMixer")->findChild<MixerEditorWidget *>();
    if (name == QLatin1String("zone 1 drum keys"))
        return fixture::tab(root, "tabTone1")->findChild<DrumEditorWidgetForPublish *>();
    if (name == QLatin1String("zone 1 oscillators"))
        return fixture::tab(root, "tabTone1")->findChild<LayerToneEditorWidgetForPublish *>();
    if (name == QLatin1String("zone 2 oscillators"))
        return fixture::tab(root, "tabTone2")->findChild<LayerToneEditorWidgetForPublish *>();
    return nullptr;
}

// Which of its two looks the button shows; neither means a third look, which is wrong as well.
QString lamp(const PartsSyncButton *b)
{
    const QColor shown = b->palette().color(QPalette::Button);
    if (shown == b->onColorPalette().color(QPalette::Button))
        return QStringLiteral("lit");
    if (shown == b->offColorPalette().color(QPalette::Button))
        return QStringLiteral("dim");
    return shown.name();
}

// Each unit whose lamp, button state and group link state do not all agree.
QStringList lampFaults(EditorWidgetBase *page)
{
    QStringList faults;
    const QList<PartsSyncButton *> buttons = page->syncButtons();
    for (int unit = 0; unit < buttons.size(); ++unit) {
        const PartsSyncButton *b = buttons[unit];
        const bool linked = page->partsSynchronizer()->groupSyncState(b->groupName());
        if (lamp(b) != QLatin1String(b->state() ? "lit" : "dim") || b->state() != linked)
            faults << QStringLiteral("unit %1: lamp %2, button %3, group %4")
                          .arg(unit)
                          .arg(lamp(b), b->state() ? "on" : "off", linked ? "linked" : "apart");
    }
    return faults;
}

QList<int> linkedUnits(EditorWidgetBase *page)
{
    QList<int> linked;
    const QList<PartsSyncButton *> buttons = page->syncButtons();
    for (int unit = 0; unit < buttons.size(); ++unit)
        if (page->partsSynchronizer()->groupSyncState(buttons[unit]->groupName()))
            linked << unit;
    return linked;
}

QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

struct LinkingPage {
    const char *name;
    bool linkedAtStart;
};

// The zones start linked; the mixer's parts, the drum's keys and the oscillators start apart.
constexpr LinkingPage kLinkingPages[] = {{"zones", true},
                                         {"mixer parts", false},
                                         {"zone 1 drum keys", false},
                                         {"zone 1 oscillators", false},
                                         {"zone 2 oscillators", false}};

} // namespace

class TestSyncLamps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyLinkingPageIsTabled();
    void lampsAtStart_data();
    void lampsAtStart();
    void lampsFollowActions_data();
    void lampsFollowActions();

private:
    ScriptedRootSession session_;
    std::unique_ptr<ParameterEditorRootWidget> root_;
};

void TestSyncLamps::initTestCase()
{
    QVERIFY(session_.start());
    session_.begin();
    root_ = fixture::startedRoot();
}

void TestSyncLamps::cleanupTestCase()
{
    root_.reset();
    QCOMPARE(session_.end(), QStringList());
    session_.instrument.reset();
}

// Every synchronizer with sync buttons on the page is one of those the table goes through.
void TestSyncLamps::everyLinkingPageIsTabled()
{
    QSet<PartsSynchronizer *> tabled;
    for (const LinkingPage &p : kLinkingPages) {
        EditorWidgetBase *page = linkingPage(*root_, QLatin1String(p.name));
        QVERIFY2(page && page->syncButtons().size() > 1, p.name);
        tabled << page->partsSynchronizer();
    }
    for (PartsSyncButton *b : root_->findChildren<PartsSyncButton *>()) {
        QObject *tab = b;
        while (tab && !qobject_cast<kub::ped::gui::ParameterEditorWidget *>(tab))
            tab = tab->parent();
        QVERIFY2(tabled.contains(b->synchronizer()), tab ? qPrintable(tab->objectName()) : "no tab");
    }
}

void TestSyncLamps::lampsAtStart_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("linked");
    for (const LinkingPage &p : kLinkingPages)
        QTest::newRow(p.name) << QString::fromLatin1(p.name) << p.linkedAtStart;
}

// Runs before any case switches a button.
void TestSyncLamps::lampsAtStart()
{
    QFETCH(QString, page);
    QFETCH(bool, linked);

    EditorWidgetBase *editor = linkingPage(*root_, page);
    QCOMPARE(lampFaults(editor), QStringList());
    QCOMPARE(linkedUnits(editor).size(), linked ? editor->syncButtons().size() : 0);
}

void TestSyncLamps::lampsFollowActions_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("linkedAtStart");
    // "click n" presses unit n's button; a menu entry is taken from the last unit's button.
    QTest::addColumn<QStringList>("actions");
    // The units linked afterwards: all but the exceptions, or only the exceptions.
    QTest::addColumn<bool>("othersLinked");
    QTest::addColumn<QList<int>>("exceptions");

    for (const LinkingPage &p : kLinkingPages) {
        const QString page = QString::fromLatin1(p.name);
        const bool start = p.linkedAtStart;
        auto row = [&](const char *name, const QStringList &actions, bool othersLinked, const QList<int> &exceptions) {
            QTest::addRow("%s: %s", p.name, name) << page << start << actions << othersLinked << exceptions;
        };
        row("click", {"click 1"}, start, {1});
        row("click twice", {"click 1", "click 1"}, start, {});
        row("Sync All On", {"click 1", "Sync All On"}, true, {});
        row("Sync All Off", {"click 1", "Sync All Off"}, false, {});
        row("Sync All Off, On", {"click 1", "Sync All Off", "Sync All On"}, true, {});
        row("Sync All On, Off", {"click 1", "Sync All On", "Sync All Off"}, false, {});
        row("Sync All Off, click", {"Sync All Off", "click 0"}, false, {0});
        row("Sync All On, click", {"Sync All On", "click 0"}, true, {0});
        row("Relative Mode, Sync All", {"click 1", "Relative Mode", "Sync All On", "Sync All Off"}, false, {});
    }
}

void TestSyncLamps::lampsFollowActions()
{
    QFETCH(QString, page);
    QFETCH(bool, linkedAtStart);
    QFETCH(QStringList, actions);
    QFETCH(bool, othersLinked);
    QFETCH(QList<int>, exceptions);

    EditorWidgetBase *editor = linkingPage(*root_, page);
    const QList<PartsSyncButton *> buttons = editor->syncButtons();
    // As the program starts: absolute mode, every unit as its page links it.
    buttons.first()->setMode(PartsSynchronizer::Absolute);
    editor->setAllSyncButtonState(linkedAtStart);

    for (const QString &action : actions) {
        if (action.startsWith(QLatin1String("click "))) {
            PartsSyncButton *b = buttons.value(action.mid(6).toInt());
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        } else {
            const std::unique_ptr<QMenu> menu = buttons.last()->createContextMenu();
            QAction *entry = menuEntry(menu.get(), action);
            QVERIFY2(entry, qPrintable(action));
            entry->trigger();
        }
        const QStringList faults = lampFaults(editor);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("after \"%1\": %2").arg(action, faults.join("; "))));
    }

    QList<int> expected;
    for (int unit = 0; unit < buttons.size(); ++unit)
        if (othersLinked != exceptions.contains(unit))
            expected << unit;
    QCOMPARE(linkedUnits(editor), expected);
}

TONALIS_TEST_MAIN(TestSyncLamps)
#include "tst_synclamps.moc"
