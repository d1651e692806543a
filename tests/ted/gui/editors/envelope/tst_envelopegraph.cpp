// The envelope graphs: where the nodes of an envelope land, the hold, the rulers' ticks, that the
// setters leave painting to the owner, and what a graph paints.

#include <tests/support/TestMain.h>

#include <ted/gui/editors/envelope/TvaEnvelopeCurve.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraphHRuler.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraphMain.h>
#include <ted/gui/editors/envelope/TvaEnvelopeSimpleGraph.h>

#include <QImage>
#include <QTest>

using namespace kub::ted::gui;

using Points = QList<QPair<uint, uint>>;
using Nodes = QList<QPointF>;

namespace {

const QColor background(32, 32, 48);
const QColor curveColour(128, 128, 255);

// Counts paint events of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class SimpleGraph : public TvaEnvelopeSimpleGraph {
public:
    using TvaEnvelopeSimpleGraph::TvaEnvelopeSimpleGraph;
    void setHoldStep(uint) override {}
};

// Seven steps all at one level with full-width segments: nodes 100 px apart on one line.
Points flatSeven()
{
    return Points(7, qMakePair(50u, 0u));
}

// Curve-coloured and background pixels along a row from x0 to x1.
QPair<int, int> countAlongRow(const QImage &image, int y, int x0, int x1)
{
    int curve = 0, back = 0;
    for (int x = x0; x <= x1; ++x) {
        const QColor c = image.pixelColor(x, y);
        curve += c == curveColour;
        back += c == background;
    }
    return {curve, back};
}

} // namespace

class TestEnvelopeGraph : public QObject {
    Q_OBJECT

private slots:
    void curve_data();
    void curve();
    void fittedCurveStaysInside_data();
    void fittedCurveStaysInside();
    void rulerTicks_data();
    void rulerTicks();
    void construction();
    void settersLeavePaintingToOwner();
    void paintsBackgroundAndDottedHold();
    void eachGraphUsesItsOwnMaximum();
    void simpleGraphNeedsFivePoints();
};

void TestEnvelopeGraph::curve_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("stepWidth");
    QTest::addColumn<uint>("levelMaximum");
    QTest::addColumn<uint>("holdStep");
    QTest::addColumn<Nodes>("nodes");
    QTest::addColumn<int>("dotted");

    // 700 px for 7 points: a step width of 100. Levels 100 = top, 0 = bottom of 200 px.
    const Points seven{{0, 0}, {100, 1023}, {80, 0}, {60, 0}, {40, 0}, {20, 0}, {0, 0}};
    QTest::newRow("seven points, hold before step 5")
        << seven << 100.0 << 100u << 5u
        << Nodes{{100, 200}, {100, 0}, {200, 40}, {300, 80}, {400, 120}, {500, 120}, {600, 160},
                 {700, 200}}
        << 4;
    QTest::newRow("no hold: 255")
        << seven << 100.0 << 100u << 255u
        << Nodes{{100, 200}, {100, 0}, {200, 40}, {300, 80}, {400, 120}, {500, 160}, {600, 200}}
        << -1;
    QTest::newRow("hold 0 draws none") << Points{{0, 0}, {100, 0}} << 100.0 << 100u << 0u
                                       << Nodes{{100, 200}, {200, 0}} << -1;
    QTest::newRow("hold beyond the points draws none")
        << Points{{0, 0}, {100, 0}} << 100.0 << 100u << 3u << Nodes{{100, 200}, {200, 0}} << -1;
    QTest::newRow("hold after the last point")
        << Points{{0, 0}, {100, 0}} << 100.0 << 100u << 2u << Nodes{{100, 200}, {200, 0}, {300, 0}}
        << 1;
    // The hold is one full step whatever the copied step's own length.
    QTest::newRow("hold copies a vertical step")
        << Points{{0, 1023}, {100, 1023}, {50, 1023}} << 100.0 << 100u << 2u
        << Nodes{{0, 200}, {0, 0}, {100, 0}, {100, 100}} << 1;
    QTest::newRow("first node at its own length")
        << Points{{100, 682}} << 300.0 << 100u << 255u << Nodes{{100, 0}} << -1;
    QTest::newRow("level above the maximum lies above the top")
        << Points{{150, 0}} << 100.0 << 100u << 255u << Nodes{{100, -100}} << -1;
    QTest::newRow("rate above 1023 runs back")
        << Points{{0, 0}, {0, 2046}} << 100.0 << 100u << 255u << Nodes{{100, 200}, {0, 200}} << -1;
    QTest::newRow("255 is no hold, also with more points")
        << Points(256, qMakePair(0u, 1023u)) << 1.0 << 100u << 255u << Nodes(256, QPointF(0, 200)) << -1;
    QTest::newRow("level maximum 0 draws nothing") << seven << 100.0 << 0u << 5u << Nodes{} << -1;
    QTest::newRow("no points") << Points{} << 0.0 << 100u << 5u << Nodes{} << -1;
    // The simple graph's fixed layout: five step widths, 12287 at the top, hold before step 3.
    QTest::newRow("simple layout, five points")
        << Points{{12287, 1023}, {0, 0}, {12287, 0}, {0, 1023}, {12287, 0}} << 100.0 << 12287u << 3u
        << Nodes{{0, 0}, {100, 200}, {200, 0}, {300, 0}, {300, 200}, {400, 0}} << 2;
}

void TestEnvelopeGraph::curve()
{
    QFETCH(Points, points);
    QFETCH(double, stepWidth);
    QFETCH(uint, levelMaximum);
    QFETCH(uint, holdStep);
    QFETCH(Nodes, nodes);
    QFETCH(int, dotted);

    const TvaEnvelopeCurve curve = TvaEnvelopeCurve::compute(points, stepWidth, levelMaximum, holdStep, 200);
    QCOMPARE(curve.nodes.size(), nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        QVERIFY2(qAbs(curve.nodes.at(i).x() - nodes.at(i).x()) < 1e-9 &&
                     qAbs(curve.nodes.at(i).y() - nodes.at(i).y()) < 1e-9,
                 qPrintable(QStringLiteral("node %1 at (%2, %3)")
                                .arg(i)
                                .arg(curve.nodes.at(i).x())
                                .arg(curve.nodes.at(i).y())));
    }
    QCOMPARE(curve.dottedSegment, dotted);
}

void TestEnvelopeGraph::fittedCurveStaysInside_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<uint>("holdStep");
    QTest::addColumn<QSize>("size");

    // All rates 0: every step a full width, the slowest envelope there is.
    QTest::newRow("seven slow steps and a hold")
        << Points{{0, 0}, {127, 0}, {127, 0}, {0, 0}, {127, 0}, {0, 0}, {127, 0}} << 5u << QSize(700, 200);
    QTest::newRow("three slow steps, no hold") << Points{{127, 0}, {0, 0}, {127, 0}} << 255u << QSize(300, 120);
    QTest::newRow("a narrow graph") << Points(7, qMakePair(0u, 0u)) << 5u << QSize(100, 100);
}

// Whatever the rates, the last node ends a node's radius inside the right edge, and nodes at
// level 0 and at the maximum are whole inside the bottom and top edges.
void TestEnvelopeGraph::fittedCurveStaysInside()
{
    QFETCH(Points, points);
    QFETCH(uint, holdStep);
    QFETCH(QSize, size);

    const TvaEnvelopeCurve curve = TvaEnvelopeCurve::fitted(points, 127, holdStep, size);
    const double r = TvaEnvelopeCurve::nodeDiameter / 2.0;
    QCOMPARE(curve.nodes.size(), points.size() + (holdStep == 255 ? 0 : 1));
    for (const QPointF &node : curve.nodes) {
        QVERIFY2(node.x() >= r - 1e-9 && node.x() <= size.width() - r + 1e-9, qPrintable(QString::number(node.x())));
        QVERIFY2(node.y() >= r - 1e-9 && node.y() <= size.height() - r + 1e-9, qPrintable(QString::number(node.y())));
    }
    QCOMPARE(curve.nodes.last().x(), size.width() - r);
}

void TestEnvelopeGraph::rulerTicks_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<int>>("xs");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("defaults") << 120 << 0 << QList<int>{0, 50, 100}
                              << QStringList{"0.000", "0.005", "0.010"};
    QTest::newRow("shifted left") << 120 << 30 << QList<int>{-30, 20, 70, 120}
                                  << QStringList{"0.000", "0.005", "0.010", "0.015"};
    QTest::newRow("far left ticks skipped") << 20 << 200 << QList<int>{-100, -50, 0}
                                            << QStringList{"0.010", "0.015", "0.020"};
}

void TestEnvelopeGraph::rulerTicks()
{
    QFETCH(int, width);
    QFETCH(int, offset);
    QFETCH(QList<int>, xs);
    QFETCH(QStringList, labels);

    QList<int> gotXs;
    QStringList gotLabels;
    for (const auto &tick : TvaEnvelopeGraphHRuler::ticks(width, offset, 10000)) {
        gotXs.append(tick.x);
        gotLabels.append(tick.label);
    }
    QCOMPARE(gotXs, xs);
    QCOMPARE(gotLabels, labels);
}

void TestEnvelopeGraph::construction()
{
    TvaEnvelopeGraph graph;
    QCOMPARE(graph.minimumSize(), QSize(100, 100));
    QCOMPARE(graph.holdStep(), 5u);
    QCOMPARE(graph.rulerScale(), 10000u);
    QCOMPARE(graph.rulerOffset(), 0);
    QVERIFY(!graph.drawCenterLine);
    auto *main = graph.findChild<TvaEnvelopeGraphMain *>("main");
    QVERIFY(main);
    QCOMPARE(main->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(main->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(QString(graph.metaObject()->className()), QString("kub::ted::gui::TvaEnvelopeGraph"));
}

void TestEnvelopeGraph::settersLeavePaintingToOwner()
{
    TvaEnvelopeGraph graph;
    graph.resize(300, 200);
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    auto *main = graph.findChild<TvaEnvelopeGraphMain *>("main");
    PaintCounter counter;
    main->installEventFilter(&counter);
    QCoreApplication::processEvents();
    counter.paints = 0;

    graph.setHoldStep(2);
    graph.setLevelMaximum(100);
    graph.setPoints(flatSeven());
    graph.setRulerScale(100);
    graph.setRulerOffset(10);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);

    graph.update();
    QTRY_VERIFY(counter.paints > 0);
}

void TestEnvelopeGraph::paintsBackgroundAndDottedHold()
{
    TvaEnvelopeGraph graph;
    graph.resize(700, 200);
    graph.setHoldStep(5);
    graph.setLevelMaximum(100);
    // Eight steps (the hold among them) share 700 less two 6 px margins: 86 px each. All nodes lie
    // on y = 100, at x = 92, 178, 264, 350, 436, 522 (hold), 608, 694.
    graph.setPoints(flatSeven());
    const QImage image = graph.grab().toImage();

    QCOMPARE(image.pixelColor(2, 2), background);
    const auto solid = countAlongRow(image, 100, 274, 340);
    QCOMPARE(solid.second, 0);
    QCOMPARE(solid.first, 67);
    const auto dotted = countAlongRow(image, 100, 446, 512);
    QVERIFY2(dotted.first > 10 && dotted.second > 10,
             qPrintable(QStringLiteral("%1 curve, %2 background").arg(dotted.first).arg(dotted.second)));
}

void TestEnvelopeGraph::eachGraphUsesItsOwnMaximum()
{
    // Both show the level 12287 on a horizontal line: at the top of a KFF graph (maximum 12287),
    // a quarter down in a TVA graph (maximum 16383); the 188 px between the 6 px margins are
    // the scale.
    TvaEnvelopeGraph kff, tva;
    for (auto *graph : {&kff, &tva}) {
        graph->resize(300, 200);
        graph->setHoldStep(255);
        graph->setPoints(Points(3, qMakePair(12287u, 0u)));
    }
    kff.setLevelMaximum(12287);
    tva.setLevelMaximum(16383);
    const QImage tvaImage = tva.grab().toImage();
    const QImage kffImage = kff.grab().toImage();
    const int tvaY = 6 + int((16383.0 - 12287.0) * 188 / 16383);
    QCOMPARE(kffImage.pixelColor(150, 6), curveColour);
    QCOMPARE(kffImage.pixelColor(150, tvaY), background);
    QCOMPARE(tvaImage.pixelColor(150, 6), background);
    QCOMPARE(tvaImage.pixelColor(150, tvaY), curveColour);
}

void TestEnvelopeGraph::simpleGraphNeedsFivePoints()
{
    SimpleGraph graph;
    graph.resize(500, 200);
    graph.setPoints(Points(4, qMakePair(6000u, 0u)));
    QVERIFY(graph.grab().toImage().pixelColor(2, 2) != background);

    Points five(5, qMakePair(6000u, 0u));
    graph.setPoints(five);
    const QImage image = graph.grab().toImage();
    QCOMPARE(image.pixelColor(2, 2), background);
    // Nodes at x = 100, 200, 300 and the hold copy at 400: the segment from node 2 is dotted.
    const int y = int(std::lround((12287.0 - 6000) * 200 / 12287));
    QCOMPARE(countAlongRow(image, y, 110, 190).second, 0);
    QVERIFY(countAlongRow(image, y, 310, 390).second > 10);
}

TONALIS_TEST_MAIN(TestEnvelopeGraph)
#include "tst_envelopegraph.moc"
