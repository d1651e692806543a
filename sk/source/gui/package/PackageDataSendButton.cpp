#include "PackageDataSendButton.h"

namespace kub::skpr::gui {

void PackageDataSendButton::beginSend(QString) {}

void PackageDataSendButton::fileSelected(QStringList paths)
{
    filePath = paths.size() == 1 ? paths.first() : QString();
    setEnabled(!filePath.isEmpty());
}

} // namespace kub::skpr::gui
