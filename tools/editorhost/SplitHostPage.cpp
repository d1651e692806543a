#include "SplitHostPage.h"

#include <SplitEditorWidget.h>

#include <KeyboardCommunicatorTed.h>
#include <PsDataContainer.h>
#include <PsWholeSet.h>

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

SplitHostPage::SplitHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int SplitHostPage::category() const
{
    return PS::Split;
}

void SplitHostPage::setupEditor()
{
    seedInstrument();
    psDataContainer()->name = QStringLiteral("Stage Split");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    split_ = new SplitEditorWidget(this);
    addChildEditor(split_);
    layout->addWidget(split_);
    // The host ends the container's busy state after set-up; values can be stored from then on.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

void SplitHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const int number = psDataContainer()->number;
    const QList<QPair<uint, int>> values{{0, 66},     // coarse +2
                                         {1, 65526},  // fine -10 cents
                                         {2, 4},      // cent per key
                                         {14, 5120},  // resonance 40
                                         {15, 96},    // TVF cutoff
                                         {24, 110},   // volume
                                         {25, 40}};   // pan left of centre
    for (const auto &[psId, value] : values)
        communicator->sendParameterValue(PS::Split, psId, value, 0, number, {}, PS::Work);
    const int highKeys[] = {35, 59, 83, 127};
    for (int n = 0; n < int(std::size(highKeys)); ++n)
        communicator->sendParameterValue(PS::Split, 30, highKeys[n], 0, number, {quint16(n)}, PS::Work);
}

void SplitHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    // Stored as a set read from the instrument is: without announcing each value.
    container->setLoading(true);
    data::PsReceiveAllParameters(container, PS::Work, container->number);
    container->setLoading(false);
    reloadAllParts();
    if (qEnvironmentVariable("EDITORHOST_SPLIT") == QLatin1String("wavesplit"))
        split_->findChild<QPushButton *>(QStringLiteral("waveSplitButton"))->click();
}

} // namespace kub::ted::gui
