#pragma once

#include <QToolButton>

namespace kub::skpr::gui {

// A tool button whose clicks, and request() calls from the mode changes, ask for a reload.
class ReloadButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ReloadButton(QWidget *parent = nullptr);

public slots:
    void request();

signals:
    void requested();
};

} // namespace kub::skpr::gui
