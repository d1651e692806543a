/*
 * Shows the tone editor on one preset tone held in a container of its own. Set-up writes the tone
 * into the instrument, creates the editor on the still unfilled container and queues the load. The
 * load then ends the busy state, receives all parameters, refreshes the parts and sizes the
 * window. The preset number is shared by the container's location, the writes and the read, which
 * have to agree.
 */
#include <tools/editorhost/ToneHostPage.h>

#include <ted/gui/editors/tone/ToneEditorWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>

#include <QApplication>
#include <QScrollBar>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Tone::Id;

namespace {
constexpr int kPresetTone = 12;
} // namespace

ToneHostPage::ToneHostPage(QWidget *parent)
    : EditorWidgetBase(parent), preset_(std::make_unique<data::PsDataContainer>(PS::Tone))
{
    preset_->setLocation(PS::Preset, kPresetTone);
}

// Defined here because the header only declares PsDataContainer, and the unique_ptr needs the
// complete type to delete it.
ToneHostPage::~ToneHostPage() = default;

int ToneHostPage::category() const
{
    return PS::Tone;
}

void ToneHostPage::setupEditor()
{
    seedInstrument();
    tone_ = new ToneEditorWidget(this);
    // The editor gets a plain pointer while the host keeps ownership. It is set before the lists
    // and parts are set up, so they work on this container.
    tone_->setPsDataContainer(preset_.get());
    tone_->reloadListsRecursively();
    tone_->setupEditor();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tone_);
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

QSize ToneHostPage::sizeHint() const
{
    // There is no editor before set-up, so the base hint serves until then. Looking at direct
    // children only avoids picking a scroll area of the same name inside a sub-page.
    const auto *area = tone_ ? tone_->findChild<QScrollArea *>(QStringLiteral("scrollArea"), Qt::FindDirectChildrenOnly) : nullptr;
    if (!area || !area->widget())
        return EditorWidgetBase::sizeHint();
    const QSize screen = QApplication::primaryScreen()->availableSize() - QSize(20, 40);
    // The content gets 12 pixels extra each way, and width and height are each cut to the screen
    // on their own.
    return (area->widget()->sizeHint() + QSize(12, 12)).boundedTo(screen);
}

// A named piano tone with portamento and mono mode on, so the picture shows values, not defaults.
void ToneHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const QByteArray name("Concert Grand");
    // The name is sent one character per element, indices 0 to 12 for these 13 characters;
    // elements beyond them are not written.
    for (int i = 0; i < name.size(); ++i)
        communicator->sendParameterValue(PS::Tone, TONE_TONE_NAME, name[i], i, kPresetTone, {}, PS::Preset);
    const QList<QPair<int, int>> values{{TONE_TONE_KEYON_TIMBRE_TYPE, 1}, // Piano
                                        {TONE_TONE_KEYON_TIMBRE_NUM, 3},  // Piano 3
                                        {TONE_TONE_LEVEL, 110},
                                        {TONE_TONE_SYS_FX_SEND_REV_SEND, 64},
                                        {TONE_TONE_ADDITIONAL_PORTAMENTO_TIME, 40},
                                        {TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF, 1},
                                        {TONE_TONE_ADDITIONAL_MONOMODE_ONOFF, 1}};
    for (const auto &[psId, value] : values)
        communicator->sendParameterValue(PS::Tone, psId, value, 0, kPresetTone, {}, PS::Preset);
}

void ToneHostPage::loadFromInstrument()
{
    // The order counts: the busy state ends before the values are received, and the parts are
    // reloaded only once the container is filled.
    preset_->endBusy();
    data::PsReceiveAllParameters(preset_.get(), PS::Preset, kPresetTone);
    tone_->reloadAllParts();
    // The sub-page's size reaches the form's layout only once shown: size the host's window now.
    window()->resize(sizeHint() + QSize(4, 4));
    // EDITORHOST_TONE=right shows the form's right edge, which a screen of 1280 pixels cannot
    // show together with its left edge.
    if (qEnvironmentVariable("EDITORHOST_TONE") == QLatin1String("right")) {
        // This follows the resize, since the scroll range depends on the width the area has been
        // given.
        auto *area = tone_->findChild<QScrollArea *>(QStringLiteral("scrollArea"), Qt::FindDirectChildrenOnly);
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    }
}

} // namespace kub::ted::gui

#include "moc_ToneHostPage.cpp"
