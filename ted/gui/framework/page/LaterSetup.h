#pragma once

// What an editor's set-up leaves for later: parts of it not on screen yet, each built by a step
// of its own, so that a host can spread them over idle turns. The steps run in the order they
// were left, one per runNext() or all at once with runAll(); a step that fills a widget runs out
// of turn as soon as that widget is about to show, so nothing is ever seen unbuilt. GUI thread
// only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kub::ted::gui {

class LaterSetup : public QObject
{
public:
    // A step builds something and answers the widget it built (null for none).
    using Step = std::function<QWidget *()>;
    // runStep runs one step the way its editor's set-up runs.
    LaterSetup(std::function<void(const Step &)> runStep, QObject *parent);

    // shownBy may be null: the step then waits for its turn.
    void add(QWidget *shownBy, Step step);
    int size() const { return int(pending_.size()); }
    // False when no step was left.
    bool runNext();
    void runAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending {
        QPointer<QWidget> shownBy;
        Step step;
    };
    void run(const Pending &pending);

    std::function<void(const Step &)> runStep_;
    QList<Pending> pending_;
};

} // namespace kub::ted::gui
