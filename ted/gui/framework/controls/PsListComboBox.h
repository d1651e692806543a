#pragma once

// A combo box of parameter-set names whose drop-down is a two-column list: the set's number
// ("   3:") and its name. Typing completes on the names, ignoring case.

#include <ted/gui/framework/controls/EditorPartsComboBox.h>

namespace kub::ted::gui {

class PsListComboBox : public EditorPartsComboBox {
    Q_OBJECT

public:
    explicit PsListComboBox(QWidget *parent = nullptr);

    // One row per name, numbered from 0.
    void setPsList(const QStringList &names);
};

} // namespace kub::ted::gui
