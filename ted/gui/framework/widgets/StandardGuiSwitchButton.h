#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class StandardGuiSwitchButton;
}

namespace kub {

// A two-sided switch made of mutually exclusive tool buttons: "upper" is side 1 (state 0), and
// "under" (vertical) or "right" (horizontal) is side 2 (state 1).
class StandardGuiSwitchButton : public QWidget
{
    Q_OBJECT

public:
    explicit StandardGuiSwitchButton(QWidget *parent = nullptr);
    ~StandardGuiSwitchButton() override;

    int state() const { return switchState; }
    // Clicks the button of the state; other values do nothing.
    void setState(int state);
    void setTexts(const QString &side1, const QString &side2);

    Qt::Orientation orientation() const { return switchOrientation; }
    void setOrientation(Qt::Orientation orientation);
    // Places side 2 above side 1 when side2First.
    void arrangeButtons(bool side2First);

signals:
    void side1Pushed();
    void side2Pushed();
    void stateChanged(int state);

private slots:
    void setStateByButton();

private:
    std::unique_ptr<Ui::StandardGuiSwitchButton> ui;
    Qt::Orientation switchOrientation = Qt::Vertical;
    int switchState = 0;
};

} // namespace kub
