#pragma once

class QWidget;

namespace kub::ted::gui {

class EditorWidgetBase;

// The System Setting page as the parameter edit mode composes it (the Spec page with the stage
// setting's master volume and pan embedded), on its own two containers read from the instrument
// after a few keyboard settings and the master volume and pan were written there. The page the
// host gives a container only holds it.
EditorWidgetBase *createSystemSettingHostPage(QWidget *parent);

} // namespace kub::ted::gui
