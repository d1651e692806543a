#pragma once

// The three-step pitch envelope window of a split or an inst: each level edited with a coarse
// (semitone) and a fine fader, drawn on a graph of its own with the attack level held as an
// extra segment. A subclass names the category and parameters.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PitchEnvelopeEditorWidget;
}

namespace kub::ted::gui {

class PitchEnvelopeGraph;
class PitchEnvelopeStepUnitWidget;

class PitchEnvelopeEditorWidget : public EditorWidgetBase {
    Q_OBJECT

public:
    explicit PitchEnvelopeEditorWidget(QWidget *parent = nullptr);
    ~PitchEnvelopeEditorWidget() override;

    void setupEditor() override;
    // Reloads every part and child, then the graph.
    void reloadAllParts() override;

    virtual QString title() const = 0;
    virtual uint levelPsId() const = 0;
    virtual uint ratePsId() const = 0;
    virtual uint stepCount() const = 0;

    PitchEnvelopeGraph *graph() const;
    QList<PitchEnvelopeStepUnitWidget *> stepUnits() const { return stepUnits_; }

private slots:
    void reloadGraph();
    void reloadGraph(kub::skpr::sysex::PS::Category category, uint psId);

private:
    Ui::PitchEnvelopeEditorWidget *ui;
    QList<PitchEnvelopeStepUnitWidget *> stepUnits_;
    bool setUp = false;
};

} // namespace kub::ted::gui
