#include <ted/gui/editors/envelope/ToneEnvGraphWidgetSub.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_ToneEnvGraphWidgetSub.h"

#include <ted/data/PsDataContainer.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub(EditorWidgetBase *owner)
    : EditorWidgetBase(owner), ui(new Ui::ToneEnvGraphWidgetSub), graph_(nullptr), owner_(owner)
{
    ui->setupUi(this);
    graph_ = new TvaEnvelopeGraph(this);
    graph_->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(ui->graph);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graph_);
}

ToneEnvGraphWidgetSub::~ToneEnvGraphWidgetSub()
{
    delete ui;
}

bool ToneEnvGraphWidgetSub::isBipolar() const
{
    return false;
}

uint ToneEnvGraphWidgetSub::holdStep() const
{
    return 3;
}

uint ToneEnvGraphWidgetSub::valueMaximum() const
{
    return 128;
}

uint ToneEnvGraphWidgetSub::rateFromTime(uint time) const
{
    const qint64 maximum = valueMaximum();
    // A time beyond the maximum would run past the step: it draws as a whole step.
    return uint(qMax<qint64>(0, (maximum - qint64(time)) * 1023 / maximum));
}

void ToneEnvGraphWidgetSub::setupEditor()
{
    graph_->drawCenterLine = isBipolar();
    graph_->update();
    kub::checkedConnect(psDataContainer(),
                        SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)), this,
                        SLOT(scheduleGraphUpdate()));
    updateGraph();
}

void ToneEnvGraphWidgetSub::scheduleGraphUpdate()
{
    // A whole set applied at once changes thousands of values; the graph is drawn anew once, when
    // the event loop runs again, which is as soon as it could be painted.
    if (graphUpdatePending_)
        return;
    graphUpdatePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (graphUpdatePending_)
                updateGraph();
        },
        Qt::QueuedConnection);
}

void ToneEnvGraphWidgetSub::reloadAllParts()
{
    EditorWidgetBase::reloadAllParts();
    updateGraph();
}

void ToneEnvGraphWidgetSub::updateGraph()
{
    graphUpdatePending_ = false;
    QList<QPair<uint, uint>> points;
    for (uint i = 0; i < pointCount(); ++i) {
        const uint level = owner_->envelopePointPart(i, envelopeKind(), true);
        const uint time = owner_->envelopePointPart(i, envelopeKind(), false);
        points.append({level, rateFromTime(time)});
    }
    graph_->setHoldStep(holdStep());
    graph_->setLevelMaximum(valueMaximum());
    graph_->setPoints(points);
    graph_->update();
}

} // namespace kub::ted::gui

#include "moc_ToneEnvGraphWidgetSub.cpp"
