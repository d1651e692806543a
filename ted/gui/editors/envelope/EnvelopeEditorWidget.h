#pragma once

// The rate/level envelope window: an envelope-number selector (where a set holds several
// envelopes), the loop-step control (where the envelope has one), the all-level shift buttons,
// the envelope graph and one step unit per step. A subclass describes the envelope with
// constant answers; all behaviour is here.

#include <ted/gui/editors/envelope/TvaEnvelopeGraphBase.h>

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QStringList>

namespace Ui {
class EnvelopeEditorWidget;
}

namespace kub::ted::gui {

class EnvelopeStepUnitWidget;
class TvaEnvelopeGraph;

class EnvelopeEditorWidget : public EditorWidgetBase {
    Q_OBJECT

public:
    static constexpr uint NoLoopStep = 255;
    static constexpr uint NoHold = TvaEnvelopeGraphBase::NoHold;

    explicit EnvelopeEditorWidget(QWidget *parent = nullptr);
    ~EnvelopeEditorWidget() override;

    void setupEditor() override;
    // Reloads every part and child, then the graph.
    void reloadAllParts() override;

    virtual QString title() const = 0;
    virtual uint levelPsId() const = 0;
    // Right shift from the stored level to the shown one.
    virtual int levelShift() const { return 0; }
    virtual uint ratePsId() const = 0;
    virtual int rateShift() const { return 0; }
    // The rate fader's top; 0 takes it from the rate parameter's attributes.
    virtual uint rateMaximum() const { return 0; }
    virtual uint loopStepPsId() const = 0;
    virtual uint envelopeCount() const { return 1; }
    virtual uint stepCount() const = 0;
    // The levels are offsets around a middle value: the graph draws a centre line.
    virtual bool isOffset() const { return false; }
    virtual QStringList stepNames() const;
    virtual uint holdStep() const { return 5; }

    // The first block number of a drum envelope; the drum page writes its selected instrument.
    int drumInstrument = 0;

    // The envelope selected in the selector (0 before it has any).
    int envelopeNumber() const;
    // The step blocks of this window's category: [envelope, step], [instrument, step] or [step].
    BlockNumber stepBlock(uint envelope, int step) const;
    TvaEnvelopeGraph *graph() const;
    QList<EnvelopeStepUnitWidget *> stepUnits() const { return stepUnits_; }

public slots:
    virtual void switchEnvelopeNumber(int number);

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void on_allLevelDown_clicked();
    void on_allLevelUp_clicked();
    void reloadGraph();
    void reloadGraph(kub::skpr::sysex::PS::Category category, uint psId);

private:
    Ui::EnvelopeEditorWidget *ui;
    QList<EnvelopeStepUnitWidget *> stepUnits_;
};

} // namespace kub::ted::gui
