#pragma once

// What an editor's set-up leaves for later, and when it is built. A step that takes turns runs in
// the order it was left, one per runNext(), so that a host can spread the steps over idle turns;
// a step that fills a widget runs out of turn as soon as that widget shows, or when a caller
// needs it now (runFor), with the steps left before it for that widget, so that what they build
// keeps its order and nothing is ever seen unbuilt. A step that takes no turn waits for its
// widget alone. GUI thread only.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kub::ted::gui {

class LaterSetup : public QObject
{
public:
    using Step = std::function<void()>;
    explicit LaterSetup(QObject *parent);

    // shownBy may be null for a step that takes turns: it then waits for its turn alone.
    void add(QWidget *shownBy, Step step, bool takesTurn);
    // The steps that wait for a turn.
    int size() const;
    // Runs the next step that waits for a turn; false when none was left.
    bool runNext();
    // Whether a step still waits to fill shownBy.
    bool waitsFor(const QWidget *shownBy) const;
    // Runs the steps that fill shownBy now, in their order.
    void runFor(const QWidget *shownBy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending {
        Step step;
        // Null for a step that fills no widget, and once the widget it fills is gone.
        QPointer<QWidget> shownBy;
        bool fillsWidget;
        bool takesTurn;
        quint64 id;
    };
    // Runs the step of id, after the steps left before it for its widget.
    void runThrough(quint64 id);
    // Takes the pending step at index out and runs it, unless the widget it fills is gone.
    void runAt(qsizetype index);

    QList<Pending> pending_;
    quint64 lastId_ = 0;
};

} // namespace kub::ted::gui
