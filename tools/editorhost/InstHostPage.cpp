/*
 * Writes a few Inst values into the instrument's Work area, builds the Inst editor, then fills the
 * container by reading the set back, so the values shown have gone through the instrument.
 * setupEditor() seeds first and leaves the read to a zero-delay timer, which fires only once
 * control is back in the event loop.
 */
#include "InstHostPage.h"

#include <InstEditorWidget.h>

#include <KeyboardCommunicatorTed.h>
#include <PsDataContainer.h>
#include <PsWholeSet.h>

#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

InstHostPage::InstHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int InstHostPage::category() const
{
    return PS::Inst;
}

void InstHostPage::setupEditor()
{
    seedInstrument();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    inst_ = new InstEditorWidget(this);
    addChildEditor(inst_);
    layout->addWidget(inst_);
    // The host ends the container's busy state after set-up; values can be stored from then on.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

void InstHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const int number = psDataContainer()->number;
    // Semitones sit above bit 9 and the fraction in the low nine bits: 125 * 512 + 40 = 64040,
    // with 128 as the zero point.
    const QList<QPair<uint, int>> values{{0, (125 << 9) | 40}, // -3 semitones + 40/512
                                         {3, 1},               // looped
                                         {12, 9600},           // resonance 75
                                         {13, 80},             // TVF cutoff
                                         {19, 100},            // volume
                                         {21, 64}};            // amp touch depth
    for (const auto &[psId, value] : values)
        communicator->sendParameterValue(PS::Inst, psId, value, 0, number, {}, PS::Work);
}

void InstHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    // The flag brackets the bulk read and is cleared before the parts reload, so they refresh
    // outside the loading state.
    container->setLoading(true);
    data::PsReceiveAllParameters(container, PS::Work, container->number);
    container->setLoading(false);
    reloadAllParts();
}

} // namespace kub::ted::gui
