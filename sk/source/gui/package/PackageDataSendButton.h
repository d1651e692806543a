#pragma once

// Sends a whole package file to the instrument; the send itself comes with the package transfer
// page. Enabled while one package file is chosen.

#include <AbstractCommandButton.h>

namespace kub::skpr::gui {

class PackageDataSendButton : public AbstractCommandButton
{
    Q_OBJECT

public:
    using AbstractCommandButton::AbstractCommandButton;

    QString filePath;

public slots:
    void beginSend(QString path);
    void fileSelected(QStringList paths);

signals:
    void cancelRequested();
};

} // namespace kub::skpr::gui
