#include <tools/editorhost/TableHostPages.h>

#include <ted/gui/editors/table/ExtTblEditorWidget.h>
#include <ted/gui/editors/table/ExtTblGraph.h>
#include <ted/gui/editors/table/TableEditorWidget.h>
#include <ted/gui/editors/table/WaveParamEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::WaveParam::Id;

void clickGraph(QWidget *graph, const QPoint &at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), graph->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graph, &event);
    }
}

// Two nodes clicked, then Execute: the curve rises steeply and flattens out.
void drawCurve(EditorWidgetBase *page)
{
    auto *graph = page->findChild<ExtTblGraph *>(QStringLiteral("extTblGraphWidget"));
    clickGraph(graph, {60, 120});
    clickGraph(graph, {300, 60});
    page->findChild<QPushButton *>(QStringLiteral("executeButton"))->click();
}

void drawStraight(EditorWidgetBase *page)
{
    page->findChild<QPushButton *>(QStringLiteral("straightButton"))->click();
}

// Start point 0 and loop 0 with addresses, decoder values and a pitch of +2 semitones 100/512.
void seedWaveParam(EditorWidgetBase *page)
{
    data::PsDataContainer *set = page->psDataContainer();
    const QList<QPair<uint, quint32>> values{
        {WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT, 2 << 9 | 100},
        {WAVEPARAM_START_POINTS_POINT, 0x01A2C0},
        {WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER, 0x12345678},
        {WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP, 0x00FFE0},
        {WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP, 0x7FF000},
        {WAVEPARAM_LOOP_POINTS_TOP, 0x0003B000},
        {WAVEPARAM_LOOP_POINTS_POINT, 0x3C200},
        {WAVEPARAM_LOOP_POINTS_END, 0x04F0A0},
        {WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER, 0xCAFE0042},
    };
    for (const auto &[psId, value] : values) {
        const bool blocks = psId >= WAVEPARAM_START_POINTS_POINT;
        set->setValueString(QString::number(value), psId, blocks ? BlockNumber{0} : BlockNumber{}, 0, true);
    }
    page->reloadAllParts();
}

} // namespace

TableHostPage::TableHostPage(EditorWidgetBase *page, Prepare prepare, QWidget *parent)
    : EditorWidgetBase(parent), page_(page), prepare_(std::move(prepare))
{
    page_->setParent(this);
}

int TableHostPage::category() const
{
    return page_->category();
}

void TableHostPage::setupEditor()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    addChildEditor(page_);
    layout->addWidget(page_);
    QTimer::singleShot(0, this, [this] { prepare_(page_); });
}

EditorWidgetBase *createExtTblHostPage(QWidget *parent)
{
    return new TableHostPage(new ExtTblEditorWidget, drawCurve, parent);
}

EditorWidgetBase *createTableHostPage(QWidget *parent)
{
    return new TableHostPage(new TableEditorWidget, drawStraight, parent);
}

EditorWidgetBase *createWaveParamHostPage(QWidget *parent)
{
    return new TableHostPage(new WaveParamEditorWidget, seedWaveParam, parent);
}

} // namespace kub::ted::gui

#include "moc_TableHostPages.cpp"
