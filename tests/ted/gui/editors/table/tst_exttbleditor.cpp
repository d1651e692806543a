// The curve sampler, the graph under the mouse and the external table page on an ExtTbl set of a
// Work area, against the simulated instrument.

#include <tests/support/TestMain.h>
#include "ui_ExtTblEditorWidget.h"

#include <ted/gui/editors/table/ExtTblEditorWidget.h>
#include <ted/gui/editors/table/ExtTblGraph.h>
#include <ted/gui/editors/table/NodeCurveSampler.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/form/PsSourceOutput.h>

#include <tests/ted/gui/editors/table/CurvePage.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>

#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using curvepage::click;
using curvepage::mouse;

using Points = QList<QPoint>;

namespace {

// Everything the tests look up in the container goes through this one id. Index 0 of block n is
// table value n. Indexes 1 and 2 of block n are the x and y of node n. Indexes 3, 4 and 5 of block
// 0 are the node count, the first value and the last value.
constexpr uint kValue = kub::skpr::sysex::PsParam::ExtTbl::EXTTBL_DATA_VALUE;
constexpr int kArea = 4; // the ExtTbl Work area

// Each test builds a page of its own, so nodes and stored values start afresh. The first value,
// last value and output number are read through static functions of the widget, not through a page
// object, which is why tests that change them, or the node count, put them back before they end.
struct Page : FilledPage<ExtTblEditorWidget> {
    explicit Page(const QMap<QString, QString> &values = {}) : FilledPage(PS::ExtTbl, kArea, values)
    {
        page->show();
    }
    ExtTblGraph *graph() const { return page->graph(); }
    Ui::ExtTblEditorWidget *ui() const { return page->form(); }
    // Reads the container, not the instrument. Without an index it gives the table value, with
    // index 1 to 5 a piece of the drawing data.
    uint stored(int block, uint index = 0) const { return container->value(kValue, {quint16(block)}, index); }
};

// The straight line from the bottom left to the top right corner of the 512-pixel graph.
const Points kDiagonal{{0, 512}, {256, 256}, {512, 0}};

} // namespace

// Lets test data columns and QFETCH carry a point list. The macro has to stand at global scope,
// outside the unnamed namespace, and ahead of the first addColumn<Points>().
Q_DECLARE_METATYPE(Points)

class TestExtTblEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void sampler_data();
    void sampler();
    void samplerRefusesWhatItCannotRead_data();
    void samplerRefusesWhatItCannotRead();
    void equalXTakesTheLowerNodeFirst();

    void defaultsDrawAndExecute();
    void nodeCountOneCompletesOnFirstClick();
    void pressPicks_data();
    void pressPicks();
    void releaseOutsideIsClampedAndRecomputed();
    void executeNeedsNOrNPlusOneNodes_data();
    void executeNeedsNOrNPlusOneNodes();
    void recomputationWithTooFewNodesIsSkipped();

    void setMovesNodeAndRecomputes();
    void nodeEditorShowsNotAvailable_data();
    void nodeEditorShowsNotAvailable();
    void loading_data();
    void loading();
    void outputNumberWritesNothing();
    void valueFieldsTakeTheParameterRange();

private:
    // One instrument serves the whole run. Its record of received writes is therefore shared
    // state, which init() empties between tests.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestExtTblEditor::initTestCase()
{
    // The instrument is made before the communicator is first asked for, because the next line
    // requires a connection. If that check fails, Qt Test runs none of the test functions.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestExtTblEditor::init()
{
    // The result is dropped on purpose: this discards the writes left by the test before, so that
    // the counts below cover one test alone.
    takeParameterWrites(*instrument_);
}

void TestExtTblEditor::cleanupTestCase()
{
    // The reverse of initTestCase(): the communicator goes while the instrument it is connected to
    // still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Sampler ----------------------------------------------------------------------------------------

void TestExtTblEditor::sampler_data()
{
    QTest::addColumn<Points>("nodes");
    QTest::addColumn<int>("pointCount");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");

    // The step follows the number of points asked, pointCount / 128: 256 gives 2 pixels, 512 gives
    // 4. Sampling ends at the right-most node, so the rows expect 512 / 2 = 256, 512 / 4 = 128 and
    // 400 / 2 = 200 samples.
    QTest::newRow("256 targets, all reached") << kDiagonal << 256 << 256 << 2;
    QTest::newRow("512 targets, 128 within the graph") << kDiagonal << 512 << 128 << 4;
    QTest::newRow("right-most node at 400") << Points{{0, 512}, {200, 312}, {400, 112}} << 256 << 200 << 2;
}

// On a straight line the samples lie on the line, one pixel at most off by truncation.
void TestExtTblEditor::sampler()
{
    QFETCH(Points, nodes);
    QFETCH(int, pointCount);
    QFETCH(int, count);
    QFETCH(int, step);
    const Points points = sampleNodeCurve(nodes, 512, 2, pointCount);
    QCOMPARE(points.size(), count);
    for (int i = 0; i < points.size(); ++i) {
        // The first sample lies one step to the right of the edge, not at x = 0, and the last one
        // on the right-most node.
        QCOMPARE(points[i].x(), step * (i + 1));
        // The nodes of each row lie on y = 512 - x, for example (400, 112), so one formula checks
        // them all. The message names the index of the sample that failed.
        QVERIFY2(std::abs(points[i].y() - (512 - points[i].x())) <= 1, qPrintable(QString::number(i)));
    }
}

void TestExtTblEditor::samplerRefusesWhatItCannotRead_data()
{
    QTest::addColumn<Points>("nodes");
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("pointCount");

    // Each row breaks one condition and keeps the others. A curve of degree 3 needs four nodes and
    // the diagonal has three.
    QTest::newRow("fewer nodes than degree + 1") << kDiagonal << 3 << 256;
    // Thirteen nodes are enough for degree 12, so the refusal can come from the degree alone.
    QTest::newRow("degree beyond the binomial table") << Points(13, QPoint(40, 40)) << 12 << 256;
    QTest::newRow("no points asked") << kDiagonal << 2 << 0;
    // 100 / 128 is 0 in whole numbers, a step that would never move on from the first x.
    QTest::newRow("step below one pixel") << kDiagonal << 2 << 100;
}

void TestExtTblEditor::samplerRefusesWhatItCannotRead()
{
    QFETCH(Points, nodes);
    QFETCH(int, degree);
    QFETCH(int, pointCount);
    // A refusal shows as an empty list, with no partial curve.
    QVERIFY(sampleNodeCurve(nodes, 512, degree, pointCount).isEmpty());
}

void TestExtTblEditor::equalXTakesTheLowerNodeFirst()
{
    // y grows downwards, so the lower of two nodes at the same x is the one with the greater y:
    // 400 sorts before 100.
    QVERIFY(nodeLessThan({256, 400}, {256, 100}));
    QVERIFY(!nodeLessThan({256, 100}, {256, 400}));
    const Points lowFirst{{0, 512}, {256, 400}, {256, 100}, {512, 0}};
    // The sampler has to order the nodes itself. Unsorted input and swapped twins at x = 256 must
    // both give the curve of the sorted list, or the curve would depend on the order in which the
    // nodes were drawn.
    const Points shuffled{{512, 0}, {256, 100}, {0, 512}, {256, 400}};
    const Points highFirst{{0, 512}, {256, 100}, {256, 400}, {512, 0}};
    const Points expected = sampleNodeCurve(lowFirst, 512, 3, 256);
    QCOMPARE(sampleNodeCurve(shuffled, 512, 3, 256), expected);
    QCOMPARE(sampleNodeCurve(highFirst, 512, 3, 256), expected);
    // Guards the two comparisons above, which would also hold if each call had returned an empty
    // list.
    QCOMPARE(expected.size(), 256);
}

// Graph ------------------------------------------------------------------------------------------

void TestExtTblEditor::defaultsDrawAndExecute()
{
    Page p;
    ExtTblGraph *graph = p.graph();
    QCOMPARE(graph->size(), QSize(512, 512));
    QCOMPARE(graph->nodeCount(), 3);

    // The first click on an empty graph puts in two nodes, the start node in the bottom left
    // corner and the clicked one. The second click adds one more, so two clicks reach the default
    // count of 3.
    click(graph, {150, 300});
    QCOMPARE(graph->nodes(), (Points{{0, 512}, {150, 300}}));
    click(graph, {350, 100});
    QCOMPARE(graph->nodes().size(), 3);
    // Drawing alone sends nothing; the writes begin with Execute.
    QVERIFY(curvepage::writesOf(*instrument_, PS::ExtTbl).isEmpty());

    // The list holds exactly n = 3 nodes here, so executing first appends the end node in the top
    // right corner and then computes the curve.
    p.ui()->executeButton->click();
    QCOMPARE(graph->nodes().last(), QPoint(512, 0));
    QCOMPARE(graph->curve().size(), 256);
    QVERIFY(graph->isCurveComputed());

    const QList<ParameterWrite> writes = curvepage::writesOf(*instrument_, PS::ExtTbl);
    // The 256 table values are followed by two more writes, the first value to block 0 and the
    // last value to block 255. Coming last, they decide what these two blocks hold in the end.
    QCOMPARE(writes.size(), 256 + 2);
    QCOMPARE(writes[0].blocks.value(0), 0);
    QCOMPARE(writes[0].value, 256);
    QCOMPARE(writes[256].blocks.value(0), 0);
    QCOMPARE(writes[256].value, 256);
    QCOMPARE(writes[257].blocks.value(0), 255);
    QCOMPARE(writes[257].value, 65535);
    // Compares the end state and not the single writes, since blocks 0 and 255 are written twice.
    for (int block = 0; block < 256; ++block)
        QCOMPARE(uint(instrument_->value(PS::ExtTbl, PS::Work, kArea, kValue, {quint16(block)}, 0)), p.stored(block));

    // The drawing data is stored and never sent.
    QCOMPARE(p.stored(0, 3), 3u);
    // The two limits are stored next to the node count in block 0, as indexes 4 and 5.
    QCOMPARE(p.container->valueString(kValue, {0}, 4), QStringLiteral("256"));
    QCOMPARE(p.container->valueString(kValue, {0}, 5), QStringLiteral("65535"));
    QCOMPARE(p.stored(1, 1), 150u);
    QCOMPARE(p.stored(1, 2), 300u);
    // Node 3 is the end node that Execute appended, so it is stored like the clicked ones.
    QCOMPARE(p.stored(3, 1), 512u);
    for (const ParameterWrite &write : writes)
        QCOMPARE(write.index, 0);
}

void TestExtTblEditor::nodeCountOneCompletesOnFirstClick()
{
    Page p;
    // The entries of the box start at a count of 1, so index i stands for i + 1 nodes.
    p.ui()->nodePointMaxWidget->setCurrentIndex(0);
    ExtTblGraph *graph = p.graph();
    QCOMPARE(graph->nodeCount(), 1);
    // The start node and the clicked one already make n + 1 = 2 nodes. The list is complete, and
    // the next click, away from both, adds nothing.
    click(graph, {300, 200});
    QCOMPARE(graph->nodes().size(), 2);
    click(graph, {100, 100});
    QCOMPARE(graph->nodes().size(), 2);

    graph->execute();
    QCOMPARE(graph->nodes().size(), 2);
    // With n + 1 nodes present no end node is appended, so the curve stops at x = 300 and has 300
    // / 2 = 150 samples instead of 256.
    QCOMPARE(graph->curve().size(), 150); // ends at the clicked x
    QCOMPARE(graph->curve().last().x(), 300);
    p.ui()->nodePointMaxWidget->setCurrentIndex(2);
}

void TestExtTblEditor::pressPicks_data()
{
    QTest::addColumn<Points>("nodes");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("selected");

    const Points nodes{{0, 512}, {100, 100}, {105, 105}, {100, 100}};
    // Reach is counted as |dx| + |dy|. From (103, 103) nodes 1 and 3 are 6 away and node 2 is 4
    // away. The nearest does not win: the last one in reach is node 3, and the first node with the
    // same position is node 1.
    QTest::newRow("last in reach, first of its twins") << nodes << QPoint(103, 103) << 1;
    // Node 2 is 2 + 1 = 3 away, while the twins at (100, 100) are 7 + 6 = 13 away and out of
    // reach.
    QTest::newRow("only one in reach") << nodes << QPoint(107, 106) << 2;
    // 5 + 4 = 9 from the node at (0, 512) is in reach. One pixel further up makes 10, which
    // selects nothing and gives -1.
    QTest::newRow("Manhattan 9 reaches") << nodes << QPoint(5, 508) << 0;
    QTest::newRow("Manhattan 10 does not") << nodes << QPoint(5, 507) << -1;
}

void TestExtTblEditor::pressPicks()
{
    QFETCH(Points, nodes);
    QFETCH(QPoint, press);
    QFETCH(int, selected);
    Page p;
    // Appended directly, because clicks would put in a start node and could not place nodes this
    // close together without picking one.
    for (const QPoint &node : nodes)
        p.graph()->appendNode(node);
    mouse(p.graph(), QEvent::MouseButtonPress, press);
    QCOMPARE(p.graph()->selectedNode(), selected);
    // A press selects but neither moves nor adds a node, also in the row where it misses.
    QCOMPARE(p.graph()->nodes(), nodes);
}

void TestExtTblEditor::releaseOutsideIsClampedAndRecomputed()
{
    Page p;
    ExtTblGraph *graph = p.graph();
    for (const QPoint &at : {QPoint(150, 300), QPoint(350, 100)})
        click(graph, at);
    graph->execute();
    // Drops the writes of execute(), so that the count at the end belongs to the release alone.
    curvepage::writesOf(*instrument_, PS::ExtTbl);
    const Points before = graph->curve();

    // Two pixels off node 1, which is in reach. The node does not jump to the pointer on the
    // press.
    mouse(graph, QEvent::MouseButtonPress, {151, 301});
    QCOMPARE(graph->selectedNode(), 1);
    mouse(graph, QEvent::MouseMove, {600, 200}); // outside: ignored
    QCOMPARE(graph->nodes()[1], QPoint(150, 300));
    mouse(graph, QEvent::MouseMove, {200, 250});
    QCOMPARE(graph->nodes()[1], QPoint(200, 250));
    // Unlike a move, a release outside is not ignored: (-20, 600) is clamped to the edges, giving
    // (0, 512). It also ends the selection, recomputes the curve, stores the node and sends the
    // whole table again.
    mouse(graph, QEvent::MouseButtonRelease, {-20, 600});
    QCOMPARE(graph->nodes()[1], QPoint(0, 512));
    QCOMPARE(graph->selectedNode(), -1);
    QVERIFY(graph->curve() != before);
    QCOMPARE(p.stored(1, 1), 0u);
    QCOMPARE(p.stored(1, 2), 512u);
    QCOMPARE(curvepage::writesOf(*instrument_, PS::ExtTbl).size(), 256 + 2);
}

void TestExtTblEditor::executeNeedsNOrNPlusOneNodes_data()
{
    QTest::addColumn<int>("nodeCount");
    QTest::addColumn<bool>("computed");
    QTest::addColumn<int>("nodesAfter");

    // n is the default node count of 3. The rows step through the list sizes around it, and just n
    // and n + 1 give a curve.
    QTest::newRow("n - 1") << 2 << false << 2;
    QTest::newRow("n: the last node is appended") << 3 << true << 4;
    QTest::newRow("n + 1: as they stand") << 4 << true << 4;
    QTest::newRow("n + 2") << 5 << false << 5;
}

void TestExtTblEditor::executeNeedsNOrNPlusOneNodes()
{
    QFETCH(int, nodeCount);
    QFETCH(bool, computed);
    QFETCH(int, nodesAfter);
    Page p;
    // A loaded curve counts as computed, so without the clearing the rows that expect no curve
    // would find one.
    p.ui()->clearButton->click(); // the curve loaded from the stored values goes
    // appendNode() does not stop at a complete list as clicks do, which makes the n + 2 case
    // possible.
    for (int i = 0; i < nodeCount; ++i)
        p.graph()->appendNode({i * 100, 512 - i * 100});
    p.graph()->execute();
    QCOMPARE(p.graph()->nodes().size(), nodesAfter);
    QCOMPARE(p.graph()->isCurveComputed(), computed);
    QCOMPARE(curvepage::writesOf(*instrument_, PS::ExtTbl).isEmpty(), !computed);
}

// A node count raised after the list was completed finds too few nodes: nothing is read past the
// list and nothing is written.
void TestExtTblEditor::recomputationWithTooFewNodesIsSkipped()
{
    Page p;
    ExtTblGraph *graph = p.graph();
    for (const QPoint &at : {QPoint(150, 300), QPoint(350, 100)})
        click(graph, at);
    graph->execute();
    curvepage::writesOf(*instrument_, PS::ExtTbl);
    const Points curve = graph->curve();

    // The list holds four nodes after execute(), but a count of 6 asks for six or seven.
    p.ui()->nodePointMaxWidget->setCurrentIndex(5);
    QCOMPARE(graph->nodeCount(), 6);
    // Both ways to a recomputation are tried, dragging a node and the Set button. The old curve
    // has to stay in each case.
    mouse(graph, QEvent::MouseButtonPress, {150, 300});
    mouse(graph, QEvent::MouseButtonRelease, {160, 310});
    p.ui()->setnodeButton->click();
    QCOMPARE(graph->curve(), curve);
    QVERIFY(curvepage::writesOf(*instrument_, PS::ExtTbl).isEmpty());
    p.ui()->nodePointMaxWidget->setCurrentIndex(2);
}

// Page -------------------------------------------------------------------------------------------

void TestExtTblEditor::setMovesNodeAndRecomputes()
{
    Page p;
    auto *ui = p.ui();
    ui->nodePointXValueEdit->setText(QStringLiteral("100"));
    ui->nodePointYValueEdit->setText(QStringLiteral("200"));
    // With an empty node list there is nothing to move, and Set must not create a node.
    ui->setnodeButton->click();
    QVERIFY(p.graph()->nodes().isEmpty());

    for (const QPoint &at : {QPoint(150, 300), QPoint(350, 100)})
        click(p.graph(), at);
    p.graph()->execute();
    curvepage::writesOf(*instrument_, PS::ExtTbl);
    // The box leaves out the start node, so index 0 means node 1 of the list.
    ui->nodePointEditWidget->setCurrentIndex(0); // node 1
    ui->nodePointXValueEdit->setText(QStringLiteral("100"));
    ui->nodePointYValueEdit->setText(QStringLiteral("200"));
    ui->setnodeButton->click();
    // The y field counts from the bottom and the graph from the top: 200 becomes 512 - 200 = 312.
    // The stored value is the graph's y.
    QCOMPARE(p.graph()->nodes()[1], QPoint(100, 312));
    QCOMPARE(p.stored(1, 1), 100u);
    QCOMPARE(p.stored(1, 2), 312u);
    QCOMPARE(curvepage::writesOf(*instrument_, PS::ExtTbl).size(), 256 + 2);
}

void TestExtTblEditor::nodeEditorShowsNotAvailable_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");

    // The y shown is counted from the bottom: 512 - 300 = 212, and 512 - 100 = 412 for node 2.
    QTest::newRow("node 1") << 0 << "150" << "212";
    QTest::newRow("node 2") << 1 << "350" << "412";
    // Item 2 is node 3, the end node appended by Execute. It exists but is not offered for
    // editing, so it reads like a node that does not exist.
    QTest::newRow("the last node") << 2 << "//NA" << "//NA";
    QTest::newRow("beyond") << 4 << "//NA" << "//NA";
}

void TestExtTblEditor::nodeEditorShowsNotAvailable()
{
    QFETCH(int, item);
    QFETCH(QString, x);
    QFETCH(QString, y);
    Page p;
    for (const QPoint &at : {QPoint(150, 300), QPoint(350, 100)})
        click(p.graph(), at);
    p.graph()->execute();
    auto *ui = p.ui();
    ui->nodePointEditWidget->setCurrentIndex(item);
    // Called directly, so the fields are filled anew whichever item was current before.
    p.page->refreshNodeEdit();
    QCOMPARE(ui->nodePointXValueEdit->text(), x);
    QCOMPARE(ui->nodePointYValueEdit->text(), y);
}

void TestExtTblEditor::loading_data()
{
    QTest::addColumn<bool>("drawingData");
    QTest::newRow("values only") << false;
    QTest::newRow("with drawing data") << true;
}

void TestExtTblEditor::loading()
{
    QFETCH(bool, drawingData);
    const auto key = [](int block, int index) { return PsDataContainer::makeKey(PS::ExtTbl, kValue, {quint16(block)}, index); };
    QMap<QString, QString> set;
    for (int block = 0; block < 256; ++block)
        set.insert(key(block, 0), QString::number(block * 256));
    if (drawingData) {
        // A count of 2 makes the page read three nodes, 0 to 2, the start node included.
        set.insert(key(0, 3), QStringLiteral("2"));
        set.insert(key(0, 4), QStringLiteral("1000"));
        set.insert(key(0, 5), QStringLiteral("30000"));
        const Points nodes{{0, 500}, {200, 300}, {512, 100}, {5, 5}}; // the fourth lies beyond the count
        for (int i = 0; i < nodes.size(); ++i) {
            set.insert(key(i, 1), QString::number(nodes[i].x()));
            set.insert(key(i, 2), QString::number(nodes[i].y()));
        }
    }
    Page p(set);
    ExtTblGraph *graph = p.graph();
    QCOMPARE(graph->curve().size(), 256);
    QCOMPARE(graph->curve()[0], QPoint(2, 512));
    // A table value is scaled to pixels by a shift of 7: 255 * 256 = 65280, and 65280 >> 7 = 510,
    // so y is 2. Sample i stands at x = 2 * (i + 1), which puts the last one at 512.
    QCOMPARE(graph->curve()[255], QPoint(512, 512 - (255 * 256 >> 7)));
    QVERIFY(graph->isCurveComputed());
    if (!drawingData) {
        // Table values alone are enough to show a curve, but the nodes cannot be derived from
        // them, so the list stays empty and the node fields have nothing to show.
        QVERIFY(graph->nodes().isEmpty());
        QCOMPARE(p.ui()->nodePointXValueEdit->text(), QStringLiteral("//NA"));
        return;
    }
    QCOMPARE(p.ui()->nodePointMaxWidget->currentIndex(), 1);
    QCOMPARE(graph->nodeCount(), 2);
    QCOMPARE(p.ui()->firstValueEdit->text(), QStringLiteral("1000"));
    QCOMPARE(ExtTblEditorWidget::firstValue(), 1000);
    QCOMPARE(ExtTblEditorWidget::lastValue(), 30000);
    QCOMPARE(graph->nodes().size(), 3);
    QCOMPARE(graph->nodes()[1], QPoint(200, 300));
    QCOMPARE(p.ui()->nodePointXValueEdit->text(), QStringLiteral("200"));
    // Back to the defaults that other tests rely on, such as the count of 3 and the limits 256 and
    // 65535.
    p.ui()->nodePointMaxWidget->setCurrentIndex(2);
    p.ui()->firstValueEdit->setText(QStringLiteral("256"));
    p.ui()->lastValueEdit->setText(QStringLiteral("65535"));
}

void TestExtTblEditor::outputNumberWritesNothing()
{
    Page p;
    const QMap<QString, QString> before = p.container->data();
    p.ui()->outputCSourceNumberWidget->setCurrentText(QStringLiteral("438"));
    QCOMPARE(ExtTblEditorWidget::outputCSourceNum(), QStringLiteral("438"));
    // The number chosen on the page reaches the file name without being passed in. Index 0 of the
    // box stands for no number, and the name then loses its suffix.
    QCOMPARE(PsSourceFileName(PS::ExtTbl, PS::User), QStringLiteral("ps_user_438.c"));
    QCOMPARE(PsSourceFileName(PS::ExtTbl, PS::Preset), QStringLiteral("ps_exttbl_438.c"));
    p.ui()->outputCSourceNumberWidget->setCurrentIndex(0);
    QCOMPARE(PsSourceFileName(PS::ExtTbl, PS::User), QStringLiteral("ps_user.c"));
    // The choice is a matter of output alone: neither the set nor the instrument may change.
    QCOMPARE(p.container->data(), before);
    QVERIFY(curvepage::writesOf(*instrument_, PS::ExtTbl).isEmpty());
}

void TestExtTblEditor::valueFieldsTakeTheParameterRange()
{
    Page p;
    QLineEdit *first = p.ui()->firstValueEdit;
    first->clear();
    // Typed key by key, because setText() would go past the validator. The key that would make
    // 70000 is refused and 7000 stays.
    QTest::keyClicks(first, QStringLiteral("70000"));
    QCOMPARE(first->text(), QStringLiteral("7000"));
    first->clear();
    // The minus sign is refused and the digit after it accepted, and firstValue() follows what the
    // field shows.
    QTest::keyClicks(first, QStringLiteral("-5"));
    QCOMPARE(first->text(), QStringLiteral("5"));
    QCOMPARE(ExtTblEditorWidget::firstValue(), 5);
    first->setText(QStringLiteral("256"));
}

TONALIS_TEST_MAIN(TestExtTblEditor)
#include "tst_exttbleditor.moc"
