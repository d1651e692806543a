#pragma once

// The editor windows of the layer-tone and stretch-tune categories: each is the editor form with
// its category's page as content and nothing of its own.

#include <ted/gui/framework/form/EditorFormBase.h>

namespace kub::ted::gui {

class LayerToneEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit LayerToneEditor(QWidget *parent = nullptr);
};

class StretchTuneEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit StretchTuneEditor(QWidget *parent = nullptr);
};

class ToneStretchTuneEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit ToneStretchTuneEditor(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
