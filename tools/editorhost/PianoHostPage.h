#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QTemporaryDir>

namespace kub::ted::gui {

class PianoEditorWidget;

// The Piano page on key 60 ("C  4") of both layers, read from the instrument: it first writes
// the layers and the splits of key 60 into the instrument's Work area, reads the layers, the LFOs
// and key 60 back once the host has ended the container's busy state, and shows the key. Its
// Split names and stretch-tune names are placeholder lists of its own.
class PianoHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PianoHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private:
    void writeNameLists();
    void seedInstrument();
    void loadFromInstrument();

    QTemporaryDir lists_;
    PianoEditorWidget *piano_ = nullptr;
};

} // namespace kub::ted::gui
