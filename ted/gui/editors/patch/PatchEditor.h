#pragma once

#include <ted/gui/framework/form/EditorFormBase.h>

namespace kub::ted::gui {

// The Stage Setting's editor window: the editor form with the Stage Setting page as content and
// nothing of its own.
class PatchEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit PatchEditor(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
