#pragma once

// The trash box beside a page's lists. Taking drops and asking the source list to delete its
// selection come with the lists.

#include <QLabel>

namespace kub::skpr::gui {

class TrashLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

} // namespace kub::skpr::gui
