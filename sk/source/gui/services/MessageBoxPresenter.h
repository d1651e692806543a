#pragma once

#include <sk/source/gui/services/MessagePresenter.h>

namespace kub::skpr::gui {

// Real, application-modal message boxes without a parent window.
class MessageBoxPresenter : public MessagePresenter
{
public:
    QMessageBox::StandardButton exec(const MessageBoxContent &box, QObject *closeSender = nullptr,
                                     const char *closeSignal = nullptr) override;
    void beep() override;
};

} // namespace kub::skpr::gui
