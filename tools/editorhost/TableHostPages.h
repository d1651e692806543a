#pragma once

// The curve-table and wave parameter pages, each adopted as the host's only child the way its
// editor form installs it, and given something to show once the host has ended the container's
// busy state: a drawn curve on the external table, a straight table on the table page, sample
// addresses and decoder values on the wave parameter page.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <functional>

namespace kub::ted::gui {

class TableHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    using Prepare = std::function<void(EditorWidgetBase *page)>;
    TableHostPage(EditorWidgetBase *page, Prepare prepare, QWidget *parent);

    int category() const override;
    void setupEditor() override;

private:
    EditorWidgetBase *page_;
    Prepare prepare_;
};

EditorWidgetBase *createExtTblHostPage(QWidget *parent);
EditorWidgetBase *createTableHostPage(QWidget *parent);
EditorWidgetBase *createWaveParamHostPage(QWidget *parent);
// The resonator, LM melody and LM piano pages on sets read from the instrument after a few values
// were written there. EDITORHOST_SCROLL=end scrolls the LM pages' split area to its end.
EditorWidgetBase *createResonatorHostPage(QWidget *parent);
EditorWidgetBase *createLMMelodyHostPage(QWidget *parent);
EditorWidgetBase *createLMPianoHostPage(QWidget *parent);

} // namespace kub::ted::gui
