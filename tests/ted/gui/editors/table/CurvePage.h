#pragma once

// What the curve-table page tests share: mouse events sent straight to a graph, and the table
// writes the simulated instrument received.

#include <ted/gui/editors/table/CurveGraph.h>

#include <tests/support/ParameterWrites.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace curvepage {

// Sent, not posted, and without the window system: the graph reacts to press, move and release
// alone, whichever buttons are down.
inline void mouse(kub::ted::gui::CurveGraph *graph, QEvent::Type type, const QPoint &at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), graph->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(graph, &event);
}

inline void click(kub::ted::gui::CurveGraph *graph, const QPoint &at)
{
    mouse(graph, QEvent::MouseButtonPress, at);
    mouse(graph, QEvent::MouseButtonRelease, at);
}

// The writes of one category the instrument received since the last call.
inline QList<ParameterWrite> writesOf(platform::instrument::SimulatedInstrument &instrument, int category)
{
    QList<ParameterWrite> writes;
    for (const ParameterWrite &write : takeParameterWrites(instrument))
        if (write.category == category)
            writes << write;
    return writes;
}

} // namespace curvepage
