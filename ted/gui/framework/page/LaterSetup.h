#pragma once

// What an editor's set-up leaves for later: parts of it not on screen yet, each built by a step
// of its own, so that a host can spread them over idle turns. The steps run in the order they
// were left, one per runNext(); a step that fills a widget is a FirstShowBuild of that widget, so
// it runs out of turn as soon as the widget shows, after the steps left before it for that
// widget, and nothing is ever seen unbuilt. GUI thread only.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kub::ted::gui {

class FirstShowBuild;

class LaterSetup : public QObject
{
public:
    // A step builds something and answers the widget it built (null for none).
    using Step = std::function<QWidget *()>;
    // runStep runs one step the way its editor's set-up runs.
    LaterSetup(std::function<QWidget *(const Step &)> runStep, QObject *parent);

    // shownBy may be null: the step then waits for its turn.
    void add(QWidget *shownBy, Step step);
    // The steps not run yet.
    int size() const;
    // False when no step was left.
    bool runNext();

private:
    struct Pending {
        // Null for a step built on its widget's first show.
        Step step;
        QPointer<FirstShowBuild> onShow;
    };
    // Runs or skips the pending step at index, and drops it; false when it was skipped.
    bool runAt(qsizetype index);
    void run(const Step &step, QWidget *shownBy);

    std::function<QWidget *(const Step &)> runStep_;
    QList<Pending> pending_;
};

} // namespace kub::ted::gui
