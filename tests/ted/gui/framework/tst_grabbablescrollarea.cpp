/*
 * Drives a GrabbableScrollArea with hand-made mouse and context-menu events and checks when a
 * right-button drag pans it and who still gets the release and the menu. The fixture builds a
 * fresh shown area around a large page before a test and deletes it afterwards. Events go straight
 * to a chosen widget at a fixed local point, while the distance of a drag comes from moving the
 * global cursor. A test therefore has to place the cursor before it sends the move event, and has
 * to run the event loop where the outcome of a release is queued.
 */
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/GrabbableScrollArea.h>
#include <tests/support/TestMain.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using kub::ted::gui::EditorPartsIlluminatedSwitchButton;
using kub::ted::gui::GrabbableScrollArea;

namespace {

// A control inside the page that counts what reaches it.
class Probe : public QWidget
{
public:
    using QWidget::QWidget;
    int releases = 0;
    int menus = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
    void contextMenuEvent(QContextMenuEvent *) override { ++menus; }
};

// The cursor stays far from the window, so moving it sends no events of its own.
const QPoint kGrabStart(3000, 3000);

} // namespace

class TestGrabbableScrollArea : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rightClickStillOpensTheMenu_data();
    void rightClickStillOpensTheMenu();
    void rightDragScrollsAndSwallowsReleaseAndMenu_data();
    void rightDragScrollsAndSwallowsReleaseAndMenu();
    void leftDragNeverScrolls();
    void partMenuEndsTheGrab();
    void dragOnTheAreaItself();

private:
    void mouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons);
    void menuRequest(QWidget *target);

    // The only one of the three pointers to delete: the area owns the page given to setWidget(),
    // and the page is the parent of probe and part.
    GrabbableScrollArea *area = nullptr;
    Probe *probe = nullptr;
    EditorPartsIlluminatedSwitchButton *part = nullptr;
};

void TestGrabbableScrollArea::init()
{
    area = new GrabbableScrollArea;
    auto *page = new QWidget;
    // Much larger than the 200 x 200 area, which leaves a scroll range of at least 800 pixels each
    // way, so the 700 pixel drag below is not cut off by the end of the scroll bar.
    page->resize(1000, 1000);
    probe = new Probe(page);
    probe->setGeometry(20, 20, 100, 40);
    part = new EditorPartsIlluminatedSwitchButton(page);
    part->setGeometry(20, 80, 60, 24);
    // With this policy Qt reports a menu request through customContextMenuRequested instead of
    // contextMenuEvent(), the signal that partMenuEndsTheGrab() emits.
    part->setContextMenuPolicy(Qt::CustomContextMenu);
    area->setWidget(page);
    area->resize(200, 200);
    // Comes after setWidget(), when the page and both controls already exist.
    area->installFilterToChildren();
    area->show();
    QVERIFY(QTest::qWaitForWindowExposed(area));
    // A press takes place with the cursor here, so later positions given relative to kGrabStart
    // are the drag distances.
    QCursor::setPos(kGrabStart);
    QCOMPARE(area->backgroundRole(), QPalette::Light);
}

void TestGrabbableScrollArea::cleanup()
{
    delete area;
}

// For a press or release, button is the one that changed; a move passes NoButton. The argument
// buttons holds what is down after the event, so a release of the only button passes NoButton
// there. sendEvent() delivers synchronously, so a caller can check direct effects on the next
// line.
void TestGrabbableScrollArea::mouse(QWidget *target, QEvent::Type type, Qt::MouseButton button,
                                    Qt::MouseButtons buttons)
{
    const QPointF local(5, 5);
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void TestGrabbableScrollArea::menuRequest(QWidget *target)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(target, &event);
}

// The platform asks for the context menu at the release (Windows) or at the press (X11).
void TestGrabbableScrollArea::rightClickStillOpensTheMenu_data()
{
    QTest::addColumn<bool>("menuAtPress");
    QTest::newRow("menu at the release") << false;
    QTest::newRow("menu at the press") << true;
}

void TestGrabbableScrollArea::rightClickStillOpensTheMenu()
{
    QFETCH(bool, menuAtPress);
    mouse(probe, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    if (menuAtPress) {
        menuRequest(probe);
        QCOMPARE(probe->menus, 0); // held until the release
    }
    mouse(probe, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    // Without a move in between, the release still reaches the control.
    QCOMPARE(probe->releases, 1);
    if (!menuAtPress)
        menuRequest(probe);
    // Waits with the event loop running, because a menu held since the press may open only after
    // the release has returned.
    QTRY_COMPARE(probe->menus, 1);
    // One more pass would bring up a second, duplicate menu.
    QCoreApplication::processEvents();
    QCOMPARE(probe->menus, 1);
    QCOMPARE(area->horizontalScrollBar()->value(), 0);
}

void TestGrabbableScrollArea::rightDragScrollsAndSwallowsReleaseAndMenu_data()
{
    // Both tests need the same two platform orders, so the rows are shared.
    rightClickStillOpensTheMenu_data();
}

void TestGrabbableScrollArea::rightDragScrollsAndSwallowsReleaseAndMenu()
{
    QFETCH(bool, menuAtPress);
    QSignalSpy afterRelease(area, SIGNAL(afterMouseRelease()));
    mouse(probe, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    if (menuAtPress)
        menuRequest(probe);
    // The cursor goes from (3000, 3000) to (2960, 2950). The page follows it left and up, so the
    // scroll bars grow by 40 and 50.
    QCursor::setPos(kGrabStart - QPoint(40, 50));
    mouse(probe, QEvent::MouseMove, Qt::NoButton, Qt::RightButton);
    QCOMPARE(area->horizontalScrollBar()->value(), 40);
    QCOMPARE(area->verticalScrollBar()->value(), 50);
    QCOMPARE(area->cursor().shape(), Qt::OpenHandCursor);
    mouse(probe, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QCOMPARE(probe->releases, 0);
    QCOMPARE(afterRelease.size(), 1);
    QCOMPARE(area->cursor().shape(), Qt::ArrowCursor);
    if (!menuAtPress)
        menuRequest(probe); // the menu that follows the release
    // Checked before any event loop pass, while the end of the release is still queued.
    QCOMPARE(probe->menus, 0);
    // Once the queued end of the release has run, menus open again.
    QCoreApplication::processEvents();
    QCOMPARE(probe->menus, 0);
    menuRequest(probe);
    QCOMPARE(probe->menus, 1);
}

void TestGrabbableScrollArea::leftDragNeverScrolls()
{
    mouse(probe, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    QCursor::setPos(kGrabStart - QPoint(40, 50));
    mouse(probe, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    mouse(probe, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(area->horizontalScrollBar()->value(), 0);
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    // A left drag belongs to the control, so its release is not swallowed.
    QCOMPARE(probe->releases, 1);
}

void TestGrabbableScrollArea::partMenuEndsTheGrab()
{
    mouse(part, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    // Created after the press, so the one signal counted below is caused by the menu request.
    QSignalSpy afterRelease(area, SIGNAL(afterMouseRelease()));
    emit part->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(afterRelease.size(), 1);
    QCursor::setPos(kGrabStart - QPoint(40, 50));
    // The right button still counts as held here, yet the cursor's new position must not scroll,
    // since the menu has ended the grab.
    mouse(part, QEvent::MouseMove, Qt::NoButton, Qt::RightButton);
    QCOMPARE(area->horizontalScrollBar()->value(), 0);
    QCOMPARE(area->verticalScrollBar()->value(), 0);
}

void TestGrabbableScrollArea::dragOnTheAreaItself()
{
    // Outside every control, on the page's empty background.
    QWidget *page = area->widget();
    mouse(page, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    // Up by 700 and left by 10, which gives 700 on the vertical bar and 10 on the horizontal one.
    QCursor::setPos(kGrabStart + QPoint(-10, -700));
    mouse(page, QEvent::MouseMove, Qt::NoButton, Qt::RightButton);
    QCOMPARE(area->horizontalScrollBar()->value(), 10);
    QCOMPARE(area->verticalScrollBar()->value(), 700);
    mouse(page, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QCursor::setPos(kGrabStart);
    // Back at the starting point, a grab still active would return the bar from 10 to 0.
    mouse(page, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    QCOMPARE(area->horizontalScrollBar()->value(), 10); // the grab is over
}

TONALIS_TEST_MAIN(TestGrabbableScrollArea)
#include "tst_grabbablescrollarea.moc"
