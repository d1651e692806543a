#include <ted/gui/editors/tone/KeySplitView.h>
#include <tests/support/TestMain.h>

#include <QImage>
#include <QTest>

using kub::ted::gui::KeySplitView;

class TestKeySplitView : public QObject
{
    Q_OBJECT

private slots:
    void hues();
    void keyNumbers_data();
    void keyNumbers();
    void keyRect_data();
    void keyRect();
    void keyRectFollowsTheSize();
    void splitColours_data();
    void splitColours();
    void bareKeyboardWithoutSplits();
    void freshSetPaintsOnlyTheFirstColour();
};

namespace {

// 750 pixels wide: every white key is 10 pixels wide, every black key 7 by 60.
constexpr int kWidth = 750;
constexpr int kHeight = 100;

QImage render(const QList<int> &highKeys, int width = kWidth, int height = kHeight)
{
    KeySplitView view;
    view.resize(width, height);
    view.setHighKeys(highKeys);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    view.render(&image);
    return image;
}

// The split colours at alpha 128 laid one after the other over a white key.
QColor overWhite(const QList<int> &splits)
{
    QColor result(Qt::white);
    for (int split : splits) {
        const QColor c = KeySplitView::splitColors().at(split);
        auto blend = [](int over, int under) { return (over * 128 + under * 127) / 255; };
        result = QColor(blend(c.red(), result.red()), blend(c.green(), result.green()),
                        blend(c.blue(), result.blue()));
    }
    return result;
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

void TestKeySplitView::hues()
{
    const QList<int> expected{0, 120, 240, 22, 142, 262, 45, 165, 285, 67, 187, 307, 90, 210, 330, 112};
    const QList<QColor> &colors = KeySplitView::splitColors();
    QCOMPARE(colors.size(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(colors.at(i).hsvHue(), expected.at(i));
        QCOMPARE(colors.at(i).hsvSaturation(), 255);
        QCOMPARE(colors.at(i).value(), 255);
    }
    QCOMPARE(&KeySplitView::splitColors(), &colors);
}

void TestKeySplitView::keyNumbers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("white");
    QTest::addColumn<int>("whiteNumber");
    QTest::addColumn<int>("blackNumber");
    QTest::newRow("C -1") << 0 << true << 0 << -1;
    QTest::newRow("C#-1") << 1 << false << -1 << 0;
    QTest::newRow("E -1") << 4 << true << 2 << -1;
    QTest::newRow("F -1") << 5 << true << 3 << -1;
    QTest::newRow("Bb-1") << 10 << false << -1 << 4;
    QTest::newRow("B -1") << 11 << true << 6 << -1;
    QTest::newRow("C 4") << 60 << true << 35 << -1;
    QTest::newRow("F#9") << 126 << false << -1 << 52;
    QTest::newRow("G 9") << 127 << true << 74 << -1;
    QTest::newRow("below 0") << -1 << false << -1 << -1;
}

void TestKeySplitView::keyNumbers()
{
    QFETCH(int, key);
    QFETCH(bool, white);
    QFETCH(int, whiteNumber);
    QFETCH(int, blackNumber);
    QCOMPARE(KeySplitView::isWhiteKey(key), white);
    QCOMPARE(KeySplitView::isBlackKey(key), !white);
    QCOMPARE(KeySplitView::whiteKeyNumber(key), whiteNumber);
    QCOMPARE(KeySplitView::blackKeyNumber(key), blackNumber);
}

void TestKeySplitView::keyRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("key");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("C -1 at 750") << QSize(750, 100) << 0 << QRect(0, 0, 10, 100);
    QTest::newRow("C#-1 at 750") << QSize(750, 100) << 1 << QRect(6, 0, 7, 60);
    QTest::newRow("C 4 at 750") << QSize(750, 100) << 60 << QRect(350, 0, 10, 100);
    QTest::newRow("C#4 at 750") << QSize(750, 100) << 61 << QRect(356, 0, 7, 60);
    QTest::newRow("G 9 at 750") << QSize(750, 100) << 127 << QRect(740, 0, 10, 100);
    // 13.33 pixels a white key, 9.33 a black key: the edges round to the nearest pixel.
    QTest::newRow("D -1 at 1000") << QSize(1000, 101) << 2 << QRect(13, 0, 13, 101);
    QTest::newRow("D#-1 at 1000") << QSize(1000, 101) << 3 << QRect(21, 0, 9, 61);
    QTest::newRow("E -1 at 1000") << QSize(1000, 101) << 4 << QRect(27, 0, 13, 101);
    // Half a black key is 5.6 pixels at 1200: rounded up to 6.
    QTest::newRow("C#-1 at 1200") << QSize(1200, 120) << 1 << QRect(10, 0, 11, 72);
    QTest::newRow("past the keyboard") << QSize(750, 100) << 129 << QRect(750, 0, 10, 100);
    QTest::newRow("below key 0") << QSize(750, 100) << -3 << QRect();
}

void TestKeySplitView::keyRect()
{
    QFETCH(QSize, size);
    QFETCH(int, key);
    QFETCH(QRect, rect);
    KeySplitView view;
    view.resize(size);
    QCOMPARE(view.keyRect(key), rect);
}

void TestKeySplitView::keyRectFollowsTheSize()
{
    KeySplitView view;
    view.resize(750, 100);
    QCOMPARE(view.keyRect(61), QRect(356, 0, 7, 60));
    view.resize(1500, 50);
    QCOMPARE(view.whiteKeyWidth(), 20.0);
    QCOMPARE(view.keyRect(61), QRect(713, 0, 14, 30));
}

void TestKeySplitView::splitColours_data()
{
    QTest::addColumn<QList<int>>("highKeys");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QList<int>>("splits"); // the colours laid over the key, none for a bare key

    // At 750 x 100: C 350..359, C# 356..362 (to y 59), D 360..369, D# 366..372, E 370..379.
    // A split 62..64 keeps out the part of the C# box over D; that part shows the split below.
    const QList<int> dToE{61, 64};
    QTest::newRow("62..64: C# box over D") << dToE << QPoint(361, 30) << QList<int>{0};
    QTest::newRow("62..64: D below the boxes") << dToE << QPoint(361, 80) << QList<int>{1};
    QTest::newRow("62..64: D# box") << dToE << QPoint(368, 30) << QList<int>{1};
    QTest::newRow("62..64: E") << dToE << QPoint(375, 80) << QList<int>{1};
    QTest::newRow("62..64: F above it") << dToE << QPoint(385, 80) << QList<int>{};
    // A split 60..61 covers the whole C# box, also where it lies over D.
    const QList<int> cToCSharp{59, 61};
    QTest::newRow("60..61: C") << cToCSharp << QPoint(353, 80) << QList<int>{1};
    QTest::newRow("60..61: C# box over D") << cToCSharp << QPoint(361, 30) << QList<int>{1};
    QTest::newRow("60..61: D below the box") << cToCSharp << QPoint(365, 80) << QList<int>{};
    QTest::newRow("60..61: B below it") << cToCSharp << QPoint(345, 80) << QList<int>{0};
    // A split from key 0 and one up to key 127 are not cut at their ends.
    QTest::newRow("0..5: C -1") << QList<int>{5} << QPoint(1, 80) << QList<int>{0};
    QTest::newRow("6..127: G 9") << QList<int>{5, 127} << QPoint(748, 80) << QList<int>{1};
    // A split after nothing drawn starts one key above the listed high key.
    // (B -1 at x 60..69, C 0 at 70..79, A 0 at 120..129, C 1 at 140..149).
    const QList<int> afterEmpty{10, 5, 20};
    QTest::newRow("after an empty entry: B -1") << afterEmpty << QPoint(65, 80) << QList<int>{2};
    QTest::newRow("after an empty entry: A -1") << afterEmpty << QPoint(55, 80) << QList<int>{0, 2};
    QTest::newRow("after an empty entry: C 0") << afterEmpty << QPoint(75, 80) << QList<int>{2};
    // An entry below -1 would start the next split below key 0: it starts at key 0.
    QTest::newRow("entry below -1") << QList<int>{-5, 10} << QPoint(1, 80) << QList<int>{1};
    QTest::newRow("entry below -1: B above it") << QList<int>{-5, 10} << QPoint(65, 80) << QList<int>{};
}

void TestKeySplitView::splitColours()
{
    QFETCH(QList<int>, highKeys);
    QFETCH(QPoint, point);
    QFETCH(QList<int>, splits);
    const QColor pixel = render(highKeys).pixelColor(point);
    const QColor expected = overWhite(splits);
    QVERIFY2(near(pixel, expected), qPrintable(QString("%1 instead of %2").arg(pixel.name(), expected.name())));
}

void TestKeySplitView::bareKeyboardWithoutSplits()
{
    const QImage image = render({});
    QCOMPARE(image.pixelColor(5, 80), QColor(Qt::white));
    QCOMPARE(image.pixelColor(0, 50), QColor(0, 0, 1));   // outline
    QCOMPARE(image.pixelColor(10, 80), QColor(0, 0, 1));  // line between C and D
    QCOMPARE(image.pixelColor(6, 30), QColor(0, 0, 1));   // left edge of the C# box
    QCOMPARE(image.pixelColor(8, 30), QColor(Qt::white)); // black keys are outlined boxes
    QCOMPARE(image.pixelColor(48, 30), QColor(Qt::white)); // no box at the E-F boundary
}

void TestKeySplitView::freshSetPaintsOnlyTheFirstColour()
{
    QList<int> fresh{127};
    for (int key = 128; key <= 141; ++key)
        fresh << key;
    fresh << 127;
    const QImage image = render(fresh);
    QCOMPARE(image, render({127}));
    for (int x : {1, 361, 748})
        QVERIFY(near(image.pixelColor(x, 80), overWhite({0})));
    // The outline on the top row and the left column stays unblended.
    QCOMPARE(image.pixelColor(361, 0), QColor(0, 0, 1));
    QCOMPARE(image.pixelColor(0, 80), QColor(0, 0, 1));
}

TONALIS_TEST_MAIN(TestKeySplitView)
#include "tst_keysplitview.moc"
