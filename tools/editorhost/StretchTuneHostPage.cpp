#include <tools/editorhost/StretchTuneHostPage.h>

#include <ted/gui/editors/envelope/StretchTuneEditorWidget.h>
#include <ted/gui/editors/envelope/StretchTuneKeyUnitWidget.h>
#include <ted/gui/editors/envelope/StretchTuneKeyWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>

#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {
constexpr int kShownKey = 60;
} // namespace

StretchTuneHostPage::StretchTuneHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int StretchTuneHostPage::category() const
{
    return PS::StretchTune;
}

void StretchTuneHostPage::setupEditor()
{
    seedInstrument();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stretch_ = new StretchTuneEditorWidget(this);
    addChildEditor(stretch_);
    layout->addWidget(stretch_);
    // The host ends the container's busy state after set-up; values can be stored from then on.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

// A piano's stretch: flat in the middle, flatter in the bass and sharper in the treble.
void StretchTuneHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const int number = psDataContainer()->number;
    for (int key = 0; key < AbstractStretchTuneEditorWidget::KeyCount; ++key) {
        const double t = (key - 44) / 44.0;
        const int stretched = 512 + int(std::lround(360 * t * t * t));
        const int gentle = 512 + int(std::lround(180 * t * t * t + 40 * t));
        communicator->sendParameterValue(PS::StretchTune, AbstractStretchTuneEditorWidget::KeyTunePsId, stretched, key,
                                         number, {0, 0}, PS::Work);
        communicator->sendParameterValue(PS::StretchTune, AbstractStretchTuneEditorWidget::KeyTunePsId, gentle, key,
                                         number, {1, 0}, PS::Work);
    }
}

void StretchTuneHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    data::PsReceiveAllParameters(container, PS::Work, container->number);
    reloadAllParts();
    // As a click on the key strip: the strip, the selector and the graph's marker agree.
    stretch_->keyUnit()->keyWidget()->keyClicked(kShownKey);
}

} // namespace kub::ted::gui

#include "moc_StretchTuneHostPage.cpp"
