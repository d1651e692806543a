#pragma once

// Builds a part of a page that starts hidden (an inner tab, a page of a stack) the first time its
// holder shows, or earlier when a caller needs it built. What the part shows must come from the
// page's container, which holds every value meanwhile; the build then reloads it from there.
// GUI thread only.

#include <QObject>

#include <functional>

class QWidget;

namespace kub::ted::gui {

class FirstShowBuild : public QObject
{
    Q_OBJECT

public:
    // Owned by holder; build runs at most once.
    FirstShowBuild(QWidget *holder, std::function<void()> build);

    bool isBuilt() const { return built_; }
    // Builds now unless built.
    void ensureBuilt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> build_;
    bool built_ = false;
};

} // namespace kub::ted::gui
