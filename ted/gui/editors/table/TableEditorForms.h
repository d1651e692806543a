#pragma once

// The editor windows of the external table, table, wave parameter, resonator, LM melody and LM
// piano categories: each is the editor form with its category's page as content and nothing of
// its own.

#include <ted/gui/framework/form/EditorFormBase.h>

namespace kub::ted::gui {

class ExtTblEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit ExtTblEditor(QWidget *parent = nullptr);
};

class TableEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit TableEditor(QWidget *parent = nullptr);
};

class WaveParamEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit WaveParamEditor(QWidget *parent = nullptr);
};

class ResonatorEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit ResonatorEditor(QWidget *parent = nullptr);
};

class LMMelodyEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit LMMelodyEditor(QWidget *parent = nullptr);
};

class LMPianoEditor : public EditorFormBase
{
    Q_OBJECT

public:
    explicit LMPianoEditor(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
