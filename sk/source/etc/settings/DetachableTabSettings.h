#pragma once

#include <QMetaType>
#include <QRect>
#include <QString>

namespace kub::skpr::etc {

// One detachable tab's state between the main window and the settings file.
struct DetachableTabSettings {
    QString id; // the tab widget's "ID", "-" and the tab's text
    bool detached = false;
    QRect geometry;
    bool maximized = false;
};

} // namespace kub::skpr::etc

Q_DECLARE_METATYPE(kub::skpr::etc::DetachableTabSettings)
