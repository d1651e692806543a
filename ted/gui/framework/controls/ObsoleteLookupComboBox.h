#pragma once

// An editable combo box that completes typed text from its items in a pop-up, ignoring case.

#include <ted/gui/framework/controls/EditorPartsComboBox.h>

namespace kub::ted::gui {

class ObsoleteLookupComboBox : public EditorPartsComboBox {
    Q_OBJECT

public:
    explicit ObsoleteLookupComboBox(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
