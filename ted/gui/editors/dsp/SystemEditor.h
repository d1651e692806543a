#pragma once

// The System set's editor window: the editor form with the System page as content.

#include <ted/gui/framework/form/EditorFormBase.h>

namespace kub::ted::gui {

class SystemEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit SystemEditor(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
