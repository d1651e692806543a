#pragma once

// Holds the instrument-side lists of the three kinds (instrument areas, package areas, audio
// recorder data) one above the other and shows one of them.

#include <QStackedWidget>

namespace kub::skpr::gui {

class RemoteTreeViewStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit RemoteTreeViewStackedWidget(QWidget *parent = nullptr);

public slots:
    void goToNormalPage();
    void goToPackagePage();
    void goToAudioRecorderPage();
};

} // namespace kub::skpr::gui
