// The drawn keyboard of both layouts: key rectangles, presses, positions along the keyboard and
// what it paints, before and after its set-up.

#include <tests/support/TestMain.h>

#include <ted/gui/editors/zone/KeyboadWidget.h>

#include <QImage>
#include <QTest>

using namespace kub::ted::gui;

namespace {

// The base with a category, counting the keys it is told about.
class Keyboard : public KeyboadWidget
{
public:
    Keyboard(int whiteWidth, int whiteHeight, int blackWidth, int blackHeight, int type)
        : KeyboadWidget(nullptr, whiteWidth, whiteHeight, blackWidth, blackHeight, type)
    {
        // The widget is made larger than either keyboard used here (832 by 60 and 1050 by 55
        // pixels), so positions just right of the keys or below them still lie inside it.
        resize(1100, 80);
    }
    int category() const override { return 2; }
    void keyClicked(int key) override
    {
        // The key is noted first, then handed to the base so that its own handling still runs;
        // presses() checks both the list and the resulting selection.
        clicked << key;
        KeyboadWidget::keyClicked(key);
    }
    QList<int> clicked;
};

std::unique_ptr<Keyboard> pianoKeyboard()
{
    // Type 1 has 88 keys from A0 (key 0) to C8 (key 87). Its 52 white keys of 16 pixels end at x
    // 832.
    auto keyboard = std::make_unique<Keyboard>(16, 60, 10, 40, 1);
    keyboard->setupEditor();
    return keyboard;
}

std::unique_ptr<Keyboard> midiKeyboard()
{
    // Type 2 has keys 0 to 127, from C -1 to G9. Its 75 white keys of 14 pixels end at x 1050.
    auto keyboard = std::make_unique<Keyboard>(14, 55, 8, 35, 2);
    keyboard->setupEditor();
    return keyboard;
}

// Differs from the yellow, white and black expected of the keys, so an unpainted pixel can be told
// from a painted one.
const QColor background(Qt::magenta);

QImage picture(Keyboard &keyboard)
{
    QImage image(keyboard.size(), QImage::Format_RGB32);
    image.fill(background);
    // DrawChildren without DrawWindowBackground keeps Qt from filling the widget's background, so
    // pixels the paint code leaves alone stay magenta.
    keyboard.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestKeyboadWidget : public QObject {
    Q_OBJECT

private slots:
    void keyRect_data();
    void keyRect();
    void presses_data();
    void presses();
    void keyAt_data();
    void keyAt();
    void startsOnTheFirstKey();
    void highlight_data();
    void highlight();
    void paintsNothingBeforeSetUp();
};

void TestKeyboadWidget::keyRect_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("black");

    // A black key straddles the boundary between two white keys: 16 - 10 / 2 = 11 here, and 14 - 8
    // / 2 = 10 for C sharp -1.
    QTest::newRow("A sharp 0") << 1 << 1 << 11 << true;
    QTest::newRow("B0") << 1 << 2 << 16 << false;
    QTest::newRow("C1") << 1 << 3 << 32 << false;
    QTest::newRow("C8") << 1 << 87 << 816 << false;
    QTest::newRow("past C8") << 1 << 88 << -1 << false;
    QTest::newRow("C sharp -1") << 2 << 1 << 10 << true;
    QTest::newRow("G9") << 2 << 127 << 1036 << false;
    QTest::newRow("F sharp 9") << 2 << 126 << 1032 << true;
}

void TestKeyboadWidget::keyRect()
{
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(int, x);
    QFETCH(bool, black);
    auto keyboard = type == 1 ? pianoKeyboard() : midiKeyboard();
    // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
    // fails. This covers the row past C8 too, where no key is found but the flag must still become
    // false.
    bool isBlack = !black;
    QCOMPARE(keyboard->keyRect(key, &isBlack), x);
    QCOMPARE(isBlack, black);
}

void TestKeyboadWidget::presses_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("key"); // -1: none

    // A sharp 0 covers x 11 to 20 and y 0 to 39. One pixel further right belongs to B0, and one
    // pixel further down to A0.
    QTest::newRow("black key's left edge") << QPoint(11, 0) << 1;
    QTest::newRow("black key's right part") << QPoint(20, 39) << 1;
    QTest::newRow("right of the black key") << QPoint(21, 0) << 2;
    QTest::newRow("below the black key") << QPoint(11, 40) << 0;
    QTest::newRow("last column, top") << QPoint(831, 0) << 87;
    QTest::newRow("last column, bottom") << QPoint(831, 59) << 87;
    QTest::newRow("right of the keyboard") << QPoint(832, 10) << -1;
    QTest::newRow("below the keyboard") << QPoint(5, 60) << -1;
    QTest::newRow("above the keyboard") << QPoint(5, -1) << -1;
}

void TestKeyboadWidget::presses()
{
    QFETCH(QPoint, at);
    QFETCH(int, key);
    auto keyboard = pianoKeyboard();
    // Key 40 differs from the initial selection of 0, so a press that misses the keys can be seen
    // to leave the selection alone.
    keyboard->setSelectedKey(40);
    QTest::mousePress(keyboard.get(), Qt::RightButton, {}, at);
    if (key < 0) {
        QVERIFY(keyboard->clicked.isEmpty());
        QCOMPARE(keyboard->selectedKey(), 40);
    } else {
        QCOMPARE(keyboard->clicked, QList<int>{key});
        QCOMPARE(keyboard->selectedKey(), key);
    }
}

void TestKeyboadWidget::keyAt_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("key");

    // The spans lie one pixel right of the drawn rectangles: C sharp -1 is drawn from x 10 to 17
    // but answers for 11 to 18. Positions beyond either end give the first or last key, where a
    // press gives none.
    QTest::newRow("left end") << -50 << 10 << 0;
    QTest::newRow("C sharp -1") << 11 << 18 << 1;
    QTest::newRow("D -1") << 19 << 24 << 2;
    QTest::newRow("D sharp -1") << 25 << 32 << 3;
    QTest::newRow("E -1") << 33 << 42 << 4;
    QTest::newRow("F -1, no black key before it") << 43 << 52 << 5;
    QTest::newRow("right end") << 1041 << 1100 << 127;
}

void TestKeyboadWidget::keyAt()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, key);
    auto keyboard = midiKeyboard();
    for (int x = from; x <= to; ++x)
        QVERIFY2(keyboard->keyAt(x) == key, qPrintable(QStringLiteral("x %1 gives %2").arg(x).arg(keyboard->keyAt(x))));
}

void TestKeyboadWidget::startsOnTheFirstKey()
{
    // setupEditor() is left out on purpose: the selection and the key rectangles must be available
    // without it.
    Keyboard keyboard(16, 60, 10, 40, 1);
    QCOMPARE(keyboard.selectedKey(), 0);
    bool black = true;
    QCOMPARE(keyboard.keyRect(keyboard.selectedKey(), &black), 0);
}

void TestKeyboadWidget::highlight_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("A sharp 0 lit") << 1 << QPoint(16, 20) << QColor(255, 255, 0);
    QTest::newRow("A sharp 0 lit, A0 white") << 1 << QPoint(5, 50) << QColor(Qt::white);
    QTest::newRow("A0 lit") << 0 << QPoint(5, 50) << QColor(255, 255, 0);
    QTest::newRow("A0 lit under A sharp 0") << 0 << QPoint(14, 20) << QColor(Qt::black);
    QTest::newRow("B0 white") << 0 << QPoint(24, 50) << QColor(Qt::white);
    // A black key here would cover x 27 to 36, around the boundary at 32, so x 29 would show it.
    QTest::newRow("no black key between B0 and C1") << 0 << QPoint(29, 20) << QColor(Qt::white);
    QTest::newRow("C8 is the last key") << 0 << QPoint(824, 50) << QColor(Qt::white);
    QTest::newRow("nothing right of C8") << 0 << QPoint(836, 30) << background;
}

void TestKeyboadWidget::highlight()
{
    QFETCH(int, selected);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    auto keyboard = pianoKeyboard();
    keyboard->setSelectedKey(selected);
    QCOMPARE(picture(*keyboard).pixelColor(at), colour);
}

void TestKeyboadWidget::paintsNothingBeforeSetUp()
{
    Keyboard keyboard(16, 60, 10, 40, 1);
    const QImage image = picture(keyboard);
    QCOMPARE(image.pixelColor(5, 50), background);
    // The same spot is A0 once the keyboard is set up, so the missing click comes from the missing
    // set-up and not from the position.
    QTest::mousePress(&keyboard, Qt::LeftButton, {}, QPoint(5, 50));
    QVERIFY(keyboard.clicked.isEmpty());
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TONALIS_TEST_MAIN(TestKeyboadWidget)
#include "tst_keyboadwidget.moc"
