#pragma once

#include <ted/gui/framework/controls/EditorPartsLineEdit.h>

namespace kub::ted::gui {

// The name field of a parameter set: characters the instrument cannot show become "_".
class DataNameLineEdit : public EditorPartsLineEdit
{
    Q_OBJECT

public:
    explicit DataNameLineEdit(QWidget *parent = nullptr);

    QString normalizedText(const QString &text) const override;
};

} // namespace kub::ted::gui
