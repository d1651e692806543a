#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <functional>

namespace kub::ted::gui {

// A page on a set read whole from the instrument's Work area, after a few of its values were
// written there. The set is read once the host has ended the container's busy state.
class ReadSetHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    struct Seed {
        uint psId;
        BlockNumber block;
        int value;
        int index = 0;
    };

    ReadSetHostPage(int category, std::function<EditorWidgetBase *(QWidget *)> createPage, QList<Seed> seeds,
                    QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

    // The set's name, given before the page is set up.
    QString setName;
    // Run on the page once its values are shown.
    std::function<void(EditorWidgetBase *)> afterLoad;

private:
    void loadFromInstrument();

    int category_;
    std::function<EditorWidgetBase *(QWidget *)> createPage_;
    QList<Seed> seeds_;
    EditorWidgetBase *page_ = nullptr;
};

// The Split page: a detuned pitch, an open filter, four wave splits. EDITORHOST_SPLIT=wavesplit
// opens its wave split window once the values are shown.
EditorWidgetBase *createSplitHostPage(QWidget *parent);
// The Inst page: a pitch of -3 semitones and 40/512, a resonant filter, a looped wave.
EditorWidgetBase *createInstHostPage(QWidget *parent);

} // namespace kub::ted::gui
