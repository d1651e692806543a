#pragma once

// The fader's text field: a line edit that tells about every key it was given, after handling it.

#include <QLineEdit>

namespace kub::ted::gui {

class SimpleFaderLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void keyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace kub::ted::gui
