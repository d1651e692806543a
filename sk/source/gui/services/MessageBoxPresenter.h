#pragma once

#include <sk/source/gui/services/MessagePresenter.h>

#include <memory>

namespace kub::skpr::gui {

// Real, application-modal message boxes without a parent window.
class MessageBoxPresenter : public MessagePresenter
{
public:
    QMessageBox::StandardButton exec(const MessageBoxContent &box, QObject *closeSender = nullptr,
                                     const char *closeSignal = nullptr) override;
    void beep() override;

    // The box exec() runs, built but not shown.
    static std::unique_ptr<QMessageBox> build(const MessageBoxContent &content);
};

} // namespace kub::skpr::gui
