/*
 * Turns clicks on three tool buttons into a two-state switch. A click, by the user or by
 * setState(), emits side1Pushed() or side2Pushed(), and both lead to setStateByButton(), which
 * stores the state and emits stateChanged(). Side 2 has two buttons, of which setOrientation()
 * shows one and hands it the check of the other.
 */
#include <ted/gui/framework/widgets/StandardGuiSwitchButton.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_StandardGuiSwitchButton.h"

namespace kub {

StandardGuiSwitchButton::StandardGuiSwitchButton(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::StandardGuiSwitchButton>())
{
    ui->setupUi(this);
    // Direct connections run the whole chain inside click(), so state() is current when setState()
    // returns.
    kub::checkedConnect(ui->upper, SIGNAL(clicked()), this, SIGNAL(side1Pushed()), Qt::DirectConnection);
    kub::checkedConnect(ui->under, SIGNAL(clicked()), this, SIGNAL(side2Pushed()), Qt::DirectConnection);
    kub::checkedConnect(ui->right, SIGNAL(clicked()), this, SIGNAL(side2Pushed()), Qt::DirectConnection);
    kub::checkedConnect(this, SIGNAL(side1Pushed()), this, SLOT(setStateByButton()), Qt::DirectConnection);
    kub::checkedConnect(this, SIGNAL(side2Pushed()), this, SLOT(setStateByButton()), Qt::DirectConnection);
    arrangeButtons(false);
    setState(0);
}

StandardGuiSwitchButton::~StandardGuiSwitchButton() = default;

void StandardGuiSwitchButton::setStateByButton()
{
    // Asking "upper" is enough, because the buttons exclude each other: without its check, side 2
    // is chosen, whichever button stands for it.
    switchState = ui->upper->isChecked() ? 0 : 1;
    emit stateChanged(switchState);
}

void StandardGuiSwitchButton::setState(int state)
{
    // The signals hang on clicked(), which setChecked() would not emit. Choosing the present state
    // again therefore still emits stateChanged().
    if (state == 0)
        ui->upper->click();
    else if (state == 1)
        (switchOrientation == Qt::Horizontal ? ui->right : ui->under)->click();
}

void StandardGuiSwitchButton::setTexts(const QString &side1, const QString &side2)
{
    ui->upper->setText(side1);
    ui->under->setText(side2);
    ui->right->setText(side2);
}

void StandardGuiSwitchButton::setOrientation(Qt::Orientation orientation)
{
    switchOrientation = orientation;
    if (orientation == Qt::Horizontal) {
        ui->right->show();
        ui->under->hide();
        // setChecked() emits no clicked(), so the check moves to the visible button while the
        // state stays 1 and nothing is reported.
        if (ui->under->isChecked())
            ui->right->setChecked(true);
    } else if (orientation == Qt::Vertical) {
        ui->under->show();
        ui->right->hide();
        if (ui->right->isChecked())
            ui->under->setChecked(true);
    }
}

void StandardGuiSwitchButton::arrangeButtons(bool side2First)
{
    // With side2First, "upper" goes to row 1 and "under" to row 0; "right" shares the row of
    // "upper", so horizontally side 2 stays on the right.
    const int upperRow = side2First ? 1 : 0;
    ui->gridLayout->removeWidget(ui->upper);
    ui->gridLayout->removeWidget(ui->under);
    ui->gridLayout->removeWidget(ui->right);
    ui->gridLayout->addWidget(ui->upper, upperRow, 0);
    ui->gridLayout->addWidget(ui->under, 1 - upperRow, 0);
    ui->gridLayout->addWidget(ui->right, upperRow, 1);
    setOrientation(switchOrientation);
}

} // namespace kub

#include "moc_StandardGuiSwitchButton.cpp"
