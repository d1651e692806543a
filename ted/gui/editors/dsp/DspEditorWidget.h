#pragma once

// The DSP effect page: an algorithm chosen from the catalogue and up to 32 7-bit and 16 long
// parameters, one unit per array element. The units are relabelled whenever the algorithm in use
// changes, and an algorithm the user picks resets every shown parameter to its default (stored,
// sent, and one undo entry with the algorithm). "Enable" bypasses the effect: the DSP items are
// saved, the algorithm becomes "Through" and the selector is locked until it is switched off,
// which writes the saved items back. This class edits the Dsp set; ToneDspEditorWidget the DSP
// block of a tone. A page that starts hidden may build its units when they first show: until
// then the container holds every value, and the built units read it. GUI thread only.

#include <ted/gui/editors/dsp/DspAlgorithm.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/data/PsDataContainer.h>

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QSize>

#include <functional>

namespace Ui {
class DspEditorWidget;
}

namespace kub::ted::gui {

class DspParameterDelegate;
class DspParameter7UnitWidget;
class DspParameter16UnitWidget;

class DspEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DspEditorWidget(QWidget *parent = nullptr);
    ~DspEditorWidget() override;

    void setupEditor() override;
    void reloadAllParts() override;
    void reloadLists() override;
    // The selector's undo entries also carry every unit's 7-bit controls and the long units'
    // faders, so undoing an algorithm change gives back the values it reset.
    QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
    // A chosen algorithm sets the tone's Dynamic Panning; its undo entry gives that back too.
    bool setPsDataValueFromParts(QWidget *partWidget, const QString &value) override;
    // The algorithm's Default resets the parameters and sets Dynamic Panning as a choice does:
    // one undo step puts all of it back.
    void partsToDefault(EditorPartsMixin *part) override;
    int category() const override;
    // A new set drops a pending bypass (see dropBypass); the page and its units follow it.
    void setPsDataContainer(data::PsDataContainer *container) override;

    virtual DspParameterDelegate *createParameterDelegate() const;
    virtual uint namePsId() const;
    virtual uint algorithmPsId() const;
    virtual uint parameter7PsId() const;
    virtual int parameter7Count() const;
    virtual uint parameter16PsId() const;
    virtual int parameter16Count() const;

    // The catalogue entry of the stored algorithm text, or null.
    const data::DspAlgorithm *currentAlgorithm();
    // Relabels every unit for the algorithm in use; toDefault also writes each row's default.
    void updateParameterUnits(bool toDefault);

    // Built first when they wait for their first show.
    QList<DspParameter7UnitWidget *> parameter7Units();
    QList<DspParameter16UnitWidget *> parameter16Units();
    // Whether the lists the page shows have their units.
    bool unitsBuilt() const;

    // What an undo step of the page's own actions puts back: every element of its four
    // parameters (and on a tone its Dynamic Panning), the algorithm first; whether "Enable"
    // bypasses the effect, and the items the bypass waits to give back.
    struct State {
        QList<QPair<QString, QString>> values;
        bool bypassed = false;
        EditorClipboard::Items saved;
        bool operator==(const State &) const = default;
    };
    State state();
    // Writes the values that differ (stored and sent; the algorithm's own defaults come first and
    // are overwritten), sets the button and the selector as the state has them, and reloads.
    void restoreState(const State &state);

public slots:
    // Refills the selector after reading the instrument's timbre; nothing without an answer.
    void reloadAlgorithmList();
    void reloadAlgorithmList(uint timbre);

protected:
    // Set before setupEditor: the units of each list are built when the list first shows.
    void setUnitsBuiltOnFirstShow(bool late) { unitsOnFirstShow_ = late; }
    // Called once the 7-bit units are made, before they are labelled for the algorithm.
    virtual void parameter7UnitsCreated();

private slots:
    void onPsDataChanged(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block,
                         uint index);
    void onPsDataSent(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block,
                      uint index);
    void algorithmChanged();
    void on_enableButton_clicked();
    // A set loaded into the container replaces the one whose DSP items wait for "Enable" off.
    void dropBypass();

private:
    // The keys of the state's values, the algorithm first.
    QStringList stateKeys();
    // Runs one of the page's own actions and records all it wrote and switched as one undo entry.
    // On a page that shows no data read yet, the state it starts from is taken from the
    // instrument first; a value that could not be is left out of the entry.
    void recordAsOneStep(State before, const std::function<void()> &action);
    // "Enable" on: the DSP items saved, "Through" chosen, the selector locked; off: the reverse.
    void bypass();
    void endBypass();
    void followContainer(data::PsDataContainer *container);
    // Gives each 7-bit element the text that stands for its value under the algorithm the set
    // holds now, from the text it had under the algorithm named; stored, not sent: the value is
    // the one the instrument holds.
    void rewordParameters(const QString &from);
    template <typename Unit> void createUnits(QList<Unit *> &units, int count, QWidget *base);
    // The late build of a list: made, shown and labelled for the set as it is now; answers the
    // units, which then read the set.
    template <typename Unit> QList<QWidget *> makeLateUnits(QList<Unit *> &units, int count, QWidget *base);
    void ensureUnitsBuilt();
    // The minimum room of the 7-bit and the long units' grids by page class, once one page of
    // the class built them.
    static QHash<QByteArray, QPair<QSize, QSize>> &unitRooms();
    void layoutUnits(const QList<EditorWidgetBase *> &units, QWidget *base);
    QList<EditorWidgetBase *> allUnits() const;

    Ui::DspEditorWidget *ui;
    QList<data::DspAlgorithm> catalogue_;
    QList<DspParameter7UnitWidget *> units7_;
    QList<DspParameter16UnitWidget *> units16_;
    bool unitsOnFirstShow_ = false;
    bool setUp_ = false;
    // The container whose changes the page follows, from setupEditor on.
    QPointer<data::PsDataContainer> followed_;
    // The algorithm text of the last write that was sent: only such a change resets parameters,
    // not a value stored as read from the instrument.
    QString sentAlgorithm_;
    // The algorithm whose item texts the set's 7-bit values are written in: an item text means a
    // value only together with its algorithm.
    QString wordedFor_;
};

} // namespace kub::ted::gui
