/*
 * Checks the small widgets and helpers of the GUI against exact expected values: texts, signal
 * counts, pixels and icon keys. A typical case builds the object on the stack, attaches a spy,
 * triggers one action, then compares the recorded signals and the object's state. The category
 * selectors also depend on a global keyboard description, which must be set before the first of
 * them reloads without a list. The timer cases go through a helper that moves counting to the
 * test's thread and ends the timer thread on every exit. The style cases build the same page
 * twice, once under style sheets and once under the drawing styles, and demand equal geometry and
 * equal pixels.
 */
#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/PackageFile.h>
#include <sk/source/gui/DataCategoryComboBoxForPackage.h>
#include <sk/source/gui/FileTypeIcons.h>
#include <sk/source/gui/PathLineEdit.h>
#include <sk/source/gui/ReloadButton.h>
#include <sk/source/gui/TimerThread.h>
#include <sk/source/gui/TranslucentPixmap.h>
#include <sk/source/gui/lists/PcTreeView.h>
#include <sk/source/gui/services/SheetLookStyle.h>
#include <sk/source/gui/services/ToolButtonStyle.h>
#include <tests/support/TestMain.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace kub::skpr;
using data::const_DataCategory;
using data::DataCategoryList;

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is no test of its own: it fills the table whose rows are fed one by one to the slot
// without that ending.
class TestShellWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pathLineEditReportsThePathAsSet();
    void pathLineEditReportsTypedText();
    void reloadButtonRequests();
    void categorySelectorReload_data();
    void categorySelectorReload();
    void categorySelectorAnnouncesTheFirstEntryWhenAsked();
    void packageSelectorFollowsThePackageModel();
    void translucentPixmap_data();
    void translucentPixmap();
    void toolButtonStyleSheetText();
    void sheetLookDrawsAsTheSheet_data();
    void sheetLookDrawsAsTheSheet();
    void timerThreadTimesOutAtOnce_data();
    void timerThreadTimesOutAtOnce();
    void timerThreadRepeats();
    void fileTypeIcons();
};

void TestShellWidgets::initTestCase()
{
    // This runs before the other slots, because DataCategoryComboBox::reload() without a list
    // takes its entries from this global.
    data::currentKeyboardInfo = data::KeyboardInfo::defaultInfo();
}

void TestShellWidgets::pathLineEditReportsThePathAsSet()
{
    gui::PathLineEdit edit;
    // SIGNAL() is resolved by text at run time, so a misspelt signature still compiles. The
    // isValid() check turns that into a failure instead of a spy that stays empty.
    QSignalSpy spy(&edit, SIGNAL(textChangedOriginal(QString)));
    QVERIFY(spy.isValid());
    // The field shows the path with the platform's separators, while the signal carries it as it
    // was passed in. On Windows the text becomes C:\Music\Data and the signal still says
    // C:/Music/Data. Exactly one report is allowed, so the text change inside the call must not be
    // reported a second time.
    edit.setPathText("C:/Music/Data");
    QCOMPARE(edit.text(), QDir::toNativeSeparators("C:/Music/Data"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString("C:/Music/Data"));
    // The relay is back after the call.
    edit.setText("/home");
    QCOMPARE(spy.size(), 2);
}

void TestShellWidgets::pathLineEditReportsTypedText()
{
    gui::PathLineEdit edit;
    QSignalSpy spy(&edit, SIGNAL(textChangedOriginal(QString)));
    // keyClicks() sends one key at a time, so there is one report for each of "a", "a/" and "a/b",
    // and only the last holds the whole text.
    QTest::keyClicks(&edit, "a/b");
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.last().at(0).toString(), QString("a/b"));
}

void TestShellWidgets::reloadButtonRequests()
{
    gui::ReloadButton button;
    QSignalSpy spy(&button, SIGNAL(requested()));
    QVERIFY(spy.isValid());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
    // A request made from code gives the same signal as a click, which brings the count from one
    // to two.
    button.request();
    QCOMPARE(spy.size(), 2);
}

namespace {

// The order matters: the table below refers to these entries by index, with 0 for patch, 1 for
// melody and 2 for drum.
DataCategoryList threeCategories()
{
    return {data::PatchDataCategory::instance(), data::MelodyDataCategory::instance(),
            data::DrumDataCategory::instance()};
}

// Keeps the order and the repeats of the recorded signals, so an announcement made twice shows up
// as an extra entry. The categories are compared as pointers, which works because instance() gives
// the object to compare with.
QList<const_DataCategory *> announced(const QSignalSpy &spy)
{
    QList<const_DataCategory *> categories;
    for (const QList<QVariant> &arguments : spy)
        categories << arguments.at(0).value<const_DataCategory *>();
    return categories;
}

} // namespace

void TestShellWidgets::categorySelectorReload_data()
{
    const DataCategoryList three = threeCategories();
    QTest::addColumn<int>("startAt");       // current index after a first reload with three; -1: none
    QTest::addColumn<QStringList>("mask");
    QTest::addColumn<DataCategoryList>("list");
    // The categories announced by the second reload, in order. An empty list means that the signal
    // must not come at all.
    QTest::addColumn<QList<const_DataCategory *>>("heard");
    QTest::addColumn<int>("entries");
    QTest::newRow("first reload announces the first") << -1 << QStringList{"ALL"} << three
                                                      << QList<const_DataCategory *>{three.at(0)} << 3;
    // Index 2 is the drum category. It is found again and stays current, yet it is announced
    // although nothing changed.
    QTest::newRow("same list keeps and announces again") << 2 << QStringList{"ALL"} << three
                                                         << QList<const_DataCategory *>{three.at(2)} << 3;
    // mid(0, 2) leaves patch and melody, so the drum category chosen before is gone and the first
    // entry takes over.
    QTest::newRow("shorter list falls back to its first") << 2 << QStringList{} << three.mid(0, 2)
                                                          << QList<const_DataCategory *>{three.at(0)} << 2;
    // With nothing to choose from, the remembered category stays melody, the one at index 1.
    QTest::newRow("empty list announces nothing") << 1 << QStringList{} << DataCategoryList{}
                                                  << QList<const_DataCategory *>{} << 0;
    // Melody is in the list but hidden by the mask, leaving two entries. Unlike a category missing
    // from the list, a hidden one is not replaced: it remains the current category and nothing is
    // announced.
    QTest::newRow("masked keeper announces nothing") << 1 << QStringList{"MELODY"} << three
                                                     << QList<const_DataCategory *>{} << 2;
    // Hiding melody moves drum from index 2 to index 1, so the selection has to follow the
    // category and not the old position.
    QTest::newRow("masked entry before the keeper moves it up") << 2 << QStringList{"MELODY"} << three
                                                                << QList<const_DataCategory *>{three.at(2)} << 2;
}

void TestShellWidgets::categorySelectorReload()
{
    QFETCH(int, startAt);
    QFETCH(QStringList, mask);
    QFETCH(DataCategoryList, list);
    QFETCH(QList<const_DataCategory *>, heard);
    QFETCH(int, entries);
    gui::DataCategoryComboBox selector;
    // A start of -1 skips the first fill, so the reload under test meets a selector that never had
    // a list.
    if (startAt >= 0) {
        selector.reload(threeCategories());
        selector.setCurrentIndex(startAt);
    }
    // Remembered before the tested reload, for the rows in which the current category has to
    // survive it.
    const const_DataCategory *before = selector.currentCategory;
    // setProperty() returns true only for a declared property that accepts the value. A wrong name
    // would merely create a dynamic property and return false.
    QVERIFY(selector.setProperty("categoryMask", mask));
    // Created after the first fill, so the spy holds the signals of the tested reload alone. The
    // argument type is spelt with its full namespace, since the signature is matched as text.
    QSignalSpy spy(&selector, SIGNAL(currentCategoryChanged(kub::skpr::data::const_DataCategory*)));
    QVERIFY(spy.isValid());

    selector.reload(list);
    QCOMPARE(announced(spy), heard);
    QCOMPARE(selector.count(), entries);
    // Where something was announced, the stored category must agree with the last signal; where
    // nothing was, it must be unchanged.
    QCOMPARE(selector.currentCategory, heard.isEmpty() ? before : heard.last());
    for (int i = 0; i < selector.count(); ++i)
        QCOMPARE(selector.itemText(i), selector.itemData(i).value<const_DataCategory *>()->displayName());
}

void TestShellWidgets::categorySelectorAnnouncesTheFirstEntryWhenAsked()
{
    gui::DataCategoryComboBox selector;
    QSignalSpy spy(&selector, SIGNAL(currentCategoryChanged(kub::skpr::data::const_DataCategory*)));
    // An empty selector has no entry to announce, so asking for the signal has to stay silent.
    selector.emitCurrentCategoryChangedSignal();
    QCOMPARE(spy.size(), 0);
    // Filled from the current model description: its area records in order.
    selector.reload();
    QCOMPARE(selector.count(), data::currentKeyboardInfo->areaRecords.size());
    // Drops whatever the reload announced, so that only the request below is counted.
    spy.clear();
    // Without a remembered category the announcement has to come from the entries themselves, and
    // the first of those is the patch category.
    selector.currentCategory = nullptr;
    selector.emitCurrentCategoryChangedSignal();
    QCOMPARE(announced(spy), QList<const_DataCategory *>{data::PatchDataCategory::instance()});
}

void TestShellWidgets::packageSelectorFollowsThePackageModel()
{
    gui::DataCategoryComboBoxForPackage selector;
    // Only melody and drum are filled in, before the spy exists. The two entries serve as a
    // marker: they must survive the reloads that find no list to use.
    selector.reload(threeCategories().mid(1));
    QSignalSpy spy(&selector, SIGNAL(currentCategoryChanged(kub::skpr::data::const_DataCategory*)));

    selector.reload();
    file::PackageFile package;
    package.modelName = "XQ-9";
    // The selector gets the address of the package. The model name is changed later on the same
    // object, and the next reload must see it without another setPackage().
    selector.setPackage(&package);
    selector.reload();
    // Covers both reloads so far, the one without a package and the one with the model name XQ-9.
    // Neither may signal or touch the two entries.
    QCOMPARE(spy.size(), 0);
    QCOMPARE(selector.count(), 2);

    package.modelName = "QN-4T";
    selector.reload();
    const QList<const_DataCategory *> expected{
            data::PatchDataCategory::instance(),    data::MelodyDataCategory::instance(),
            data::LayerToneDataCategory::instance(), data::DrumDataCategory::instance(),
            data::ArpeggioDataCategory::instance(), data::PhraseDataCategory::instance(),
            data::SongDataCategory::instance()};
    QCOMPARE(selector.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(selector.itemData(i).value<const_DataCategory *>(), expected.at(i));
    // The current position, 0, picks the new list's first.
    QCOMPARE(announced(spy), QList<const_DataCategory *>{expected.at(0)});
}

void TestShellWidgets::translucentPixmap_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("alpha");
    // 100 x 40 at 0.25 gives 25 x 10. An opacity of 0.5 is 127.5 of 255, and 127 is expected, so
    // the fraction is dropped and not rounded up.
    QTest::newRow("keyboard picture") << QSize(100, 40) << 0.25 << 0.5 << QSize(25, 10) << 127;
    QTest::newRow("list icon") << QSize(24, 24) << 1.0 << 0.5 << QSize(24, 24) << 127;
    QTest::newRow("sizes truncated") << QSize(30, 10) << 0.5 << 1.0 << QSize(15, 5) << 255;
    QTest::newRow("invisible") << QSize(16, 16) << 1.0 << 0.0 << QSize(16, 16) << 0;
}

void TestShellWidgets::translucentPixmap()
{
    QFETCH(QSize, source);
    QFETCH(double, scale);
    QFETCH(double, opacity);
    QFETCH(QSize, size);
    QFETCH(int, alpha);
    // Half of the source transparent, half opaque red: the result has one opacity everywhere.
    QPixmap picture(source);
    // A new pixmap has undefined contents, so it has to be filled before only half of it is
    // painted.
    picture.fill(Qt::transparent);
    // The painter is a temporary and ends with this statement. The pixmap must not have an active
    // painter when it is read below.
    QPainter(&picture).fillRect(0, 0, source.width() / 2, source.height(), Qt::red);

    const QImage result = gui::scaledTranslucentPixmap(picture, scale, opacity).toImage();
    QCOMPARE(result.size(), size);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x)
            QCOMPARE(qAlpha(result.pixel(x, y)), alpha);
    }
}

void TestShellWidgets::toolButtonStyleSheetText()
{
    // Compared character by character, spaces and the closing newline included, so any change to
    // the sheet needs the same change here.
    QCOMPARE(gui::toolButtonStyleSheet(),
             QString("QToolButton { background-color: qlineargradient( x1: 0, y1: 0, x2: 0.2, y2: 1, stop: 0 #F7F7F7, "
                     "stop: 1 #E7E7E7); color: black; border: 2px solid #191970; border-radius: 3px; } "
                     "QToolButton::hover { background-color:white; font: bold; }\n"));
}

namespace {

// Starts a timer thread and counts its timeouts on the test's thread: a QSignalSpy would be filled
// on the timer's thread, behind the back of the test reading it (the first timeout may even come
// before a wait on the spy takes its count, leaving it waiting for one that never comes). The
// thread is ended on every way out of a case, as a QThread destroyed while it runs aborts the
// whole test program.
class TimerThreadRun
{
public:
    // Connects before starting, so that even an immediate timeout is caught. Naming counter_ as
    // the receiver makes Qt queue the lambda to the thread where counter_ lives, and timeouts_ is
    // therefore touched by one thread only and needs no lock.
    explicit TimerThreadRun(etc::TimerThread *thread) : thread_(thread)
    {
        QObject::connect(thread, &etc::TimerThread::timeout, &counter_, [this] { ++timeouts_; });
        thread->start();
    }
    // Waits without a limit, as the thread object may be destroyed right after this. Once stop()
    // has succeeded, both calls return at once.
    ~TimerThreadRun()
    {
        thread_->quit();
        thread_->wait();
    }
    // The connected lambda holds the address of this object and the destructor ends the thread, so
    // a run can be neither copied nor assigned.
    TimerThreadRun(const TimerThreadRun &) = delete;
    TimerThreadRun &operator=(const TimerThreadRun &) = delete;

    // Ends the thread; false when it did not end in time. The timeouts it emitted are all
    // counted afterwards.
    bool stop()
    {
        thread_->quit();
        const bool ended = thread_->wait(30000);
        // Delivers the counts still queued for counter_ without running other events. It has to
        // follow the wait: once the thread has ended no further timeout can be queued, and the
        // number is final.
        QCoreApplication::sendPostedEvents(&counter_);
        return ended;
    }
    int timeouts() const { return timeouts_; }

private:
    // Not owned. It must outlive the run, whose destructor still uses it.
    etc::TimerThread *thread_;
    QObject counter_; // lives on the test's thread, so the count is queued to it
    int timeouts_ = 0;
};

} // namespace

void TestShellWidgets::timerThreadTimesOutAtOnce_data()
{
    QTest::addColumn<bool>("withParent");
    // Qt refuses to move an object that has a parent to another thread, so both ways of creating
    // the timer are tried.
    QTest::newRow("no parent") << false;
    QTest::newRow("parent") << true;
}

void TestShellWidgets::timerThreadTimesOutAtOnce()
{
    QFETCH(bool, withParent);
    QObject owner;
    auto *thread = new etc::TimerThread(withParent ? &owner : nullptr);
    // Owns the thread only when it has no parent; otherwise owner deletes it, and a second owner
    // would delete it twice. Both are declared before the run, so the run ends the thread before
    // either of them destroys it.
    std::unique_ptr<etc::TimerThread> unowned(withParent ? nullptr : thread);
    // Far longer than the 30 seconds waited below, so the one timeout seen can only be the one
    // given at the start.
    thread->interval = 3600 * 1000;
    // Atomic because it is written on the timer's thread and read on the test's.
    std::atomic<QThread *> emittedOn = nullptr;
    // A direct connection runs the lambda on whichever thread emits, which is the thing to find
    // out. The thread object itself lives on its creator's thread, so the default connection would
    // queue the call there and record the wrong one.
    QObject::connect(thread, &etc::TimerThread::timeout, thread,
                     [&emittedOn] { emittedOn = QThread::currentThread(); }, Qt::DirectConnection);
    TimerThreadRun run(thread);
    // The macro keeps processing events while it waits, which is what lets the queued counts
    // arrive.
    QTRY_COMPARE_WITH_TIMEOUT(run.timeouts(), 1, 30000);
    QVERIFY(run.stop());
    QCOMPARE(run.timeouts(), 1);
    // Its turns run on the started thread, never on the creator's.
    QCOMPARE(emittedOn.load(), static_cast<QThread *>(thread));
    QCOMPARE(thread->parent(), withParent ? &owner : nullptr);
}

void TestShellWidgets::timerThreadRepeats()
{
    etc::TimerThread thread;
    thread.interval = 2;
    TimerThreadRun run(&thread);
    // At least three and not exactly three, as more timeouts may come in between two looks at the
    // counter.
    QTRY_VERIFY_WITH_TIMEOUT(run.timeouts() >= 3, 30000);
    QVERIFY(run.stop());
}

void TestShellWidgets::fileTypeIcons()
{
    // Equal cache keys mean the same shared icon data, not merely icons that look alike, so
    // repeated calls have to return copies of one icon.
    QCOMPARE(gui::FileTypeIcon("mid").cacheKey(), gui::MidiFileIcon().cacheKey());
    QCOMPARE(gui::FileTypeIcon("wav").cacheKey(), gui::WaveFileIcon().cacheKey());
    // A PC list shows the phrase category's MIDI files with the system's MIDI icon.
    gui::PcTreeView list;
    QCOMPARE(data::PhraseDataCategory::instance()->icon(true).cacheKey(), gui::MidiFileIcon().cacheKey());
}

namespace {

// The parameter edit root's pane and its tabs, as its form sets them.
const char *const kPaneSheet = "QTabWidget::pane { border: 1px solid #0099cc; border-color: rgb(150, 150, 150); "
                               "font: bold; padding: 2px; border-top-left-radius: 3px; "
                               "border-top-right-radius: 3px; } QTabWidget::tab-bar { left: 15px; }";
// Kept apart from the pane's sheet because the page drawn by SheetLookStyle still gets this part
// as a real style sheet, set on its tab bars.
const char *const kTabSheet = "QTabBar::tab { border: 1px solid rgb(130, 130, 130); border-bottom-color: rgb(240, 240, "
                              "240); padding: 2px; border-top-left-radius: 3px; border-top-right-radius: 3px; } "
                              "QTabBar::tab:!selected { color: white; background: rgb(170, 170, 170); } "
                              "QTabBar::tab:selected, QTabBar::tab:hover { background: rgb(240, 240, 240); font: bold; }";

// The layout makes the content a child of the box. The box itself is returned without a parent, so
// the caller must put it into a layout or a tab to have it deleted.
QGroupBox *groupBox(const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

// Boxes with and without titles, centred, nested, disabled, with controls inside; and tab widgets
// with a tab widget inside.
std::unique_ptr<QWidget> makePage()
{
    auto page = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(page.get());
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Piano"), QStringLiteral("Strings")});
    auto *boxes = new QWidget;
    auto *row = new QHBoxLayout(boxes);
    row->addWidget(groupBox(QStringLiteral("Pitch"), new QLabel(QStringLiteral("Coarse Tune 0"))));
    row->addWidget(groupBox(QString(), combo));
    // The title is wider than the radio button below it, so the title's width takes part in the
    // layout.
    QGroupBox *centred = groupBox(QStringLiteral("A much longer title"), new QRadioButton(QStringLiteral("Mono")));
    centred->setAlignment(Qt::AlignHCenter);
    row->addWidget(centred);
    QGroupBox *disabled = groupBox(QStringLiteral("Off"), new QLabel(QStringLiteral("-")));
    disabled->setEnabled(false);
    row->addWidget(groupBox(QStringLiteral("Outer"), disabled));
    auto *tabs = new QTabWidget;
    auto *inner = new QTabWidget;
    inner->addTab(new QLabel(QStringLiteral("Zone 1")), QStringLiteral("Zone"));
    inner->addTab(new QLabel(QStringLiteral("Common")), QStringLiteral("Common"));
    tabs->addTab(boxes, QStringLiteral("Stage Setting"));
    tabs->addTab(inner, QStringLiteral("Tone Z1"));
    // Index 0 holds the group boxes and index 1 the nested tab widget. The page starts on the
    // nested one, and picture() switches by the same indices.
    tabs->setCurrentIndex(1);
    layout->addWidget(tabs);
    layout->addWidget(groupBox(QStringLiteral("Below"), new QLabel(QStringLiteral("Level 100"))));
    // A fixed size gives both copies of the page the same room, without which neither places nor
    // pixels could be compared.
    page->resize(640, 260);
    return page;
}

// Every widget's place, in the order of the tree. Windows below the page (a combo box's popup,
// which the sheet's font change makes early) are not on it.
QList<QRect> geometries(QWidget &page)
{
    QList<QRect> places;
    // Both pages come from makePage(), so the same position in the two lists means the same
    // widget. Places are mapped to the page, so a shift of a parent shows in its children too.
    for (const QWidget *widget : page.findChildren<QWidget *>()) {
        if (widget->window() == &page)
            places.append(QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size()));
    }
    return places;
}

QImage picture(QWidget &page, int tab)
{
    // findChild() looks at direct children first and so finds the outer tab widget, not the one
    // nested in it.
    page.findChild<QTabWidget *>()->setCurrentIndex(tab);
    // Both images get one format, because images of different formats compare as unequal.
    return page.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestShellWidgets::sheetLookDrawsAsTheSheet_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("group boxes") << "group boxes";
    QTest::newRow("tab widgets") << "tab widgets";
    QTest::newRow("both") << "both";
}

// The widgets given the look, and nothing below them, draw and lay out as under the sheets.
void TestShellWidgets::sheetLookDrawsAsTheSheet()
{
    QFETCH(QString, what);
    // Both flags are negated tests, so the row "both" switches on boxes and panes, and each other
    // row switches off exactly one of them.
    const bool boxes = what != QLatin1String("tab widgets");
    const bool panes = what != QLatin1String("group boxes");
    const QString boxSheet = data::KeyboardInfo::defaultInfo()->buttonStyleSheet(QStringLiteral("QGroupBox"));

    QObject owner; // of the styles, which outlive the pages
    std::unique_ptr<QWidget> sheeted = makePage();
    sheeted->setStyleSheet((boxes ? boxSheet : QString()) + (panes ? QString::fromLatin1(kPaneSheet) : QString())
                           + (panes ? QString::fromLatin1(kTabSheet) : QString()));
    std::unique_ptr<QWidget> looked = makePage();
    // Built on the application's own style by name, so both pages start from the same drawing and
    // differ only in how the sheet's look is added.
    auto *boxLook = new gui::SheetLookStyle(gui::SheetLookStyle::Kind::GroupBox, QApplication::style()->name(),
                                            boxSheet, &owner);
    auto *paneLook = new gui::SheetLookStyle(gui::SheetLookStyle::Kind::TabWidget, QApplication::style()->name(),
                                             QString::fromLatin1(kPaneSheet), &owner);
    if (boxes)
        boxLook->applyTo(looked.get());
    if (panes) {
        paneLook->applyTo(looked.get());
        // paneLook was given the pane's sheet alone, so the tabs are styled here by their own
        // sheet on each tab bar, the nested one included.
        for (QTabWidget *tabs : looked->findChildren<QTabWidget *>())
            tabs->tabBar()->setStyleSheet(QString::fromLatin1(kTabSheet));
    }
    for (QWidget *page : {sheeted.get(), looked.get()}) {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
    }
    // Nothing below a box takes the box's bold title font.
    for (const QLabel *label : looked->findChildren<QLabel *>())
        QVERIFY(!label->font().bold());

    for (int tab : {0, 1}) {
        const QImage expected = picture(*sheeted, tab);
        const QImage actual = picture(*looked, tab);
        // Compared before the pixels, so a layout that moved is reported as rectangles and not
        // just as a differing picture. The grab has already laid out the selected tab.
        QCOMPARE(geometries(*looked), geometries(*sheeted));
        // Saves both pictures to the working directory for a look by eye. This has to come before
        // the check below, which leaves the function on a difference.
        if (actual != expected) {
            expected.save(QStringLiteral("sheeted-%1.png").arg(tab));
            actual.save(QStringLiteral("looked-%1.png").arg(tab));
        }
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("tab %1 differs").arg(tab)));
    }
}

// The test class is defined in a source file and not in a header, so its moc output has to be
// included after it.
TONALIS_TEST_MAIN(TestShellWidgets)
#include "tst_shellwidgets.moc"
