#pragma once

#include <ted/gui/framework/form/EditorFormBase.h>

namespace kub::ted::gui {

// The keyboard settings' editor window: the editor form with the Spec page as content and
// nothing of its own.
class SpecEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit SpecEditor(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
