#pragma once

// The editor windows of the tone editors' categories: each is the editor form with its
// category's page as content and nothing of its own.

#include <ted/gui/framework/form/EditorFormBase.h>

namespace kub::ted::gui {

class ToneEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit ToneEditor(QWidget *parent = nullptr);
};

class MelodyEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit MelodyEditor(QWidget *parent = nullptr);
};

class DrumEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit DrumEditor(QWidget *parent = nullptr);
};

class PianoEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit PianoEditor(QWidget *parent = nullptr);
};

class SplitEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit SplitEditor(QWidget *parent = nullptr);
};

class InstEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit InstEditor(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
