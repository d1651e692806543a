#pragma once

// Sends a whole package file to the instrument: the package chosen in the package file list, or
// one dropped on the instrument's picture. It asks first, checks the package against the
// instrument, queues one bulk send per filled item and turns the results into messages. The first
// failed item of a send shows its message; the results after it are only counted.

#include <sk/source/gui/AbstractCommandButton.h>

namespace kub::skpr::gui {

class PackageDataSendButton : public AbstractCommandButton
{
    Q_OBJECT

public:
    explicit PackageDataSendButton(QWidget *parent = nullptr);

    QString filePath;
    bool stopped = false;

public slots:
    void beginSend(QString path);
    void beginSend();
    void fileSelected(QStringList paths);
    void onCommandStart(QVariant info);
    void onCommandFinish(QVariant result);

signals:
    void cancelRequested();

private:
    // The message for the result of the package check or of queueing its items.
    static void reportSendResult(int result, const QString &fileName);
};

} // namespace kub::skpr::gui
