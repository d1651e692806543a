#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QHash>

class QHBoxLayout;
class QLayout;

namespace Ui {
class LayerToneEditorWidget;
}

namespace kub::ted::gui {

class LayerToneOscUnitWidget;

// The page of a LayerTone set: the layer's volume, detune and pitch locks, the two LFOs, and the
// six oscillators side by side, linked by their "S" buttons. It also carries the "Init By Wave"
// switch, which tells the instrument whether choosing a split for an oscillator fills the
// oscillator from that split's data. A page that starts hidden may build its oscillators when
// they first show: until then the container holds their values, and the built units read it.
class LayerToneEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit LayerToneEditorWidget(QWidget *parent = nullptr);
    ~LayerToneEditorWidget() override;

    void prepareToExport() override;
    void setupEditor() override;
    void reloadLists() override;
    int category() const override;
    // The oscillators, built first when they wait for their first show.
    QList<EditorWidgetBase *> editorUnits() const override;
    bool oscillatorsBuilt() const;
    QList<PartsSyncButton *> syncButtons() const override;

    // The switch's state; setting it repaints the switch and sends nothing.
    virtual bool initByWaveState() const;
    virtual void setInitByWaveState(bool on);
    // The state the instrument reported, shown as read: nothing sent, no edit of the user's.
    virtual void showInitByWaveRead(bool on);
    // Registers the split list (read once per process) and the User split names as items.
    virtual void loadSplitList();
    // Building blocks of the oscillator row for a page that lays its units out itself;
    // setupEditor builds its own row without them.
    virtual LayerToneOscUnitWidget *createOscUnit(int index);
    virtual QHBoxLayout *createOscLayout(QWidget *parent);
    // layout must be a horizontal box layout; anything else is left as it is.
    virtual void addOscUnitToLayout(QLayout *layout, QWidget *unit, int stretch);

    // Each opens the panel of that envelope in all six units, or folds it in in all six.
    void togglePitchEnvelopes();
    void toggleAmpEnvelopes();
    void toggleFilterEnvelopes();

    // Split list position to the instrument's split number; filled by the first loadSplitList.
    static const QHash<uint, uint> &splitNumbers();
    // How often the split list was read from the resources in this process: once at most.
    static int splitListReadCount();

public slots:
    void resetWidgetTabPosition() override;

private slots:
    void on_overrideFromSplit_clicked();

protected:
    // Set before setupEditor: the oscillators are built when their row first shows.
    void setOscillatorsBuiltOnFirstShow(bool late) { oscillatorsOnFirstShow = late; }

    Ui::LayerToneEditorWidget *ui;

private:
    void sendInitByWave(bool on);
    void toggleEnvelopes(void (LayerToneOscUnitWidget::*toggle)());
    void adjustOscillatorsHeight();
    void createOscillators();
    void ensureOscillatorsBuilt() const;
    // The late build: made; answers the units, which then read the set.
    QList<QWidget *> makeLateOscillators();

    QList<EditorWidgetBase *> oscUnits;
    bool oscillatorsOnFirstShow = false;
    qsizetype oscillatorsPosition = 0;
};

} // namespace kub::ted::gui
