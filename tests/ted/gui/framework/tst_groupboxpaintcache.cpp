#include <ted/gui/framework/widgets/GroupBoxPaintCache.h>
#include <sk/source/data/KeyboardInfo.h>
#include <tests/support/TestMain.h>

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using kub::ted::gui::GroupBoxPaintCache;

// Group boxes painted from their pictures look as when they paint themselves, through every
// change of look.
class TestGroupBoxPaintCache : public QObject
{
    Q_OBJECT

private slots:
    void picturesLookLikeThePaintedBoxes_data();
    void picturesLookLikeThePaintedBoxes();
    void aLookIsPicturedFromItsSecondPaint();
    void boxesThatPaintThemselves_data();
    void boxesThatPaintThemselves();
    void picturesAreBounded_data();
    void picturesAreBounded();
};

namespace {

using Change = std::function<void(QWidget &)>;

// Two styled group boxes with a label each, under the model's group-box style sheet.
std::unique_ptr<QWidget> makeWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setStyleSheet(kub::skpr::data::KeyboardInfo::defaultInfo()->buttonStyleSheet(QStringLiteral("QGroupBox")));
    auto *grid = new QGridLayout(window.get());
    for (const QString &title : {QStringLiteral("Pitch"), QStringLiteral("Filter")}) {
        auto *box = new QGroupBox(title);
        box->setObjectName(title);
        (new QVBoxLayout(box))->addWidget(new QLabel(QStringLiteral("Cutoff 64")));
        grid->addWidget(box, 0, grid->count());
    }
    window->resize(320, 160);
    return window;
}

// The same window twice: one paints its boxes from pictures, the other as Qt paints them.
struct WindowPair {
    std::unique_ptr<QWidget> cached = makeWindow();
    std::unique_ptr<QWidget> plain = makeWindow();
    GroupBoxPaintCache *cache = GroupBoxPaintCache::installOn(cached.get());

    bool show()
    {
        cached->show();
        plain->show();
        return QTest::qWaitForWindowExposed(cached.get()) && QTest::qWaitForWindowExposed(plain.get());
    }
};

// The largest difference of one colour channel between two images of one size. A picture drawn
// over its background rounds the rounded corners' blended pixels by one step at most.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

QGroupBox *box(QWidget &window, const QString &name)
{
    return window.findChild<QGroupBox *>(name);
}

} // namespace

void TestGroupBoxPaintCache::picturesLookLikeThePaintedBoxes_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("as built") << Change([](QWidget &) {});
    QTest::newRow("new title") << Change([](QWidget &w) { box(w, "Pitch")->setTitle(QStringLiteral("G  9")); });
    QTest::newRow("disabled") << Change([](QWidget &w) { box(w, "Filter")->setEnabled(false); });
    QTest::newRow("resized") << Change([](QWidget &w) { w.resize(400, 220); });
    QTest::newRow("restyled") << Change([](QWidget &w) {
        box(w, "Pitch")->setStyleSheet(QStringLiteral("QGroupBox { border: 4px solid #aa2222; border-radius: 6px; }"));
    });
    QTest::newRow("hidden and shown again") << Change([](QWidget &w) {
        box(w, "Pitch")->hide();
        box(w, "Pitch")->show();
    });
    QTest::newRow("new palette") << Change([](QWidget &w) {
        QPalette palette = box(w, "Filter")->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        box(w, "Filter")->setPalette(palette);
    });
}

void TestGroupBoxPaintCache::picturesLookLikeThePaintedBoxes()
{
    QFETCH(Change, change);
    WindowPair windows;
    QVERIFY(windows.show());
    auto &[cached, plain, cache] = windows;
    // The first look is pictured, so that a change has a picture to outdate.
    cached->grab();
    cached->grab();
    const int before = cache->picturesMade();
    QVERIFY(before > 0);

    change(*cached);
    change(*plain);
    QApplication::processEvents();
    cached->grab();
    const QImage fromPictures = cached->grab().toImage();
    const QImage painted = plain->grab().toImage();
    QCOMPARE(fromPictures.size(), painted.size());
    QVERIFY2(largestDifference(fromPictures, painted) <= 1, "a picture shows another look");
}

void TestGroupBoxPaintCache::aLookIsPicturedFromItsSecondPaint()
{
    // A title that changes at every paint, like a unit following the key group, never costs a
    // picture; one that stays is pictured once.
    auto window = makeWindow();
    GroupBoxPaintCache *cache = GroupBoxPaintCache::installOn(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QGroupBox *pitch = box(*window, "Pitch");
    QGroupBox *filter = box(*window, "Filter");
    for (int i = 0; i < 4; ++i) {
        pitch->setTitle(i % 2 ? QStringLiteral("C  3") : QStringLiteral("C  4"));
        pitch->grab();
        filter->grab();
    }
    QCOMPARE(cache->picturesMade(), 1);
}

void TestGroupBoxPaintCache::boxesThatPaintThemselves_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("checkable") << Change([](QWidget &w) {
        for (QGroupBox *each : w.findChildren<QGroupBox *>())
            each->setCheckable(true);
    });
    // Over the largest pictured area: two boxes side by side, each about 300 × 700.
    QTest::newRow("large") << Change([](QWidget &w) { w.resize(620, 720); });
}

void TestGroupBoxPaintCache::boxesThatPaintThemselves()
{
    QFETCH(Change, change);
    auto window = makeWindow();
    change(*window);
    GroupBoxPaintCache *cache = GroupBoxPaintCache::installOn(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->grab();
    window->grab();
    QCOMPARE(cache->picturesMade(), 0);
}

// A box that hides lets its picture go, and the pictures of all caches stay within the budget;
// a box beyond it paints itself, as it looks from a picture.
void TestGroupBoxPaintCache::picturesAreBounded_data()
{
    QTest::addColumn<QString>("bound");
    QTest::newRow("hidden with its page") << QStringLiteral("hidden");
    QTest::newRow("budget") << QStringLiteral("budget");
}

void TestGroupBoxPaintCache::picturesAreBounded()
{
    QFETCH(QString, bound);
    const qint64 before = GroupBoxPaintCache::bytesHeld();
    WindowPair windows;
    QVERIFY(windows.show());
    auto &[cached, plain, cache] = windows;
    // Room for one of the two boxes, laid out alike.
    const qint64 oneBox = qint64(box(*cached, "Pitch")->width()) * box(*cached, "Pitch")->height() * 4;
    if (bound == "budget")
        GroupBoxPaintCache::setBudgetForTests(before + oneBox + oneBox / 2);
    const auto restore = qScopeGuard([] { GroupBoxPaintCache::setBudgetForTests(0); });
    cached->grab();
    const QImage fromPictures = cached->grab().toImage();
    QVERIFY(GroupBoxPaintCache::bytesHeld() > before);
    QVERIFY2(largestDifference(fromPictures, plain->grab().toImage()) <= 1, "a picture shows another look");
    if (bound == "budget") {
        QCOMPARE(cache->picturesMade(), 1);
        QVERIFY(GroupBoxPaintCache::bytesHeld() - before <= oneBox + oneBox / 2);
        return;
    }
    QCOMPARE(cache->picturesMade(), 2);
    // Its page hidden: every box below gets a hide event.
    box(*cached, "Pitch")->parentWidget()->hide();
    QCOMPARE(GroupBoxPaintCache::bytesHeld(), before);
    // Shown again, pictured again; gone with the boxes.
    cached->show();
    cached->grab();
    cached->grab();
    QVERIFY(GroupBoxPaintCache::bytesHeld() > before);
    cached.reset();
    QCOMPARE(GroupBoxPaintCache::bytesHeld(), before);
}

TONALIS_TEST_MAIN(TestGroupBoxPaintCache)
#include "tst_groupboxpaintcache.moc"
