#pragma once

// The level/time envelope window of one layer-tone oscillator: one step unit per step (level and
// time faders showing the raw values) and the envelope graph, to which each step's time is
// handed as a rate. A subclass names the envelope.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QStringList>
#include <QVector>

namespace Ui {
class LevelTimeEnvelopeEditorWidget;
}

namespace kub::ted::gui {

class LevelTimeEnvelopeStepUnitWidget;
class TvaEnvelopeGraph;

class LevelTimeEnvelopeEditorWidget : public EditorWidgetBase {
    Q_OBJECT

public:
    // A negative oscillator leaves the window without blocks: it gets no step units.
    LevelTimeEnvelopeEditorWidget(int oscillator, QWidget *parent = nullptr);
    ~LevelTimeEnvelopeEditorWidget() override;

    QList<EditorPartsMixin *> parts() const override;
    void setupEditor() override;
    // Reloads every part and child, then the graph.
    void reloadAllParts() override;
    void hidePopupWindows() override;

    virtual QString title() const = 0;
    virtual uint levelPsId() const = 0;
    virtual uint timePsId() const = 0;
    virtual uint stepCount() const = 0;
    virtual bool isOffset() const { return false; }
    virtual QStringList stepNames() const = 0;
    virtual uint holdStep() const { return 5; }

    // The graph's rate of a step time: time 0 is vertical, the longest time a full step width.
    uint rateFromTime(uint time) const;
    // A level scaled to the fixed level range (0..12287) of the fixed-layout graph.
    uint simpleGraphLevel(uint level) const;

    TvaEnvelopeGraph *graph() const { return graph_; }
    QList<LevelTimeEnvelopeStepUnitWidget *> stepUnits() const { return stepUnits_; }

protected:
    // The oscillator numbered from 1 for titles; empty without an oscillator.
    QString oscillatorNumberText() const;

private slots:
    void updateGraph();
    void updateGraph(kub::skpr::sysex::PS::Category category, uint psId);

private:
    Ui::LevelTimeEnvelopeEditorWidget *ui;
    QVector<quint16> blockNumbers;
    TvaEnvelopeGraph *graph_;
    QList<LevelTimeEnvelopeStepUnitWidget *> stepUnits_;
    QList<EditorPartsMixin *> stepParts;
};

} // namespace kub::ted::gui
