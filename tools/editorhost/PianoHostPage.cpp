/*
 * Shows the Piano editor on one key, with values written to the instrument and a limited selection
 * of them read back. The constructor writes the name lists to temporary files and enters their
 * paths in the shared editor settings. setupEditor() then seeds, builds the editor and queues the
 * read on a zero-delay timer. Seeding and reading use the same key, layer and split constants, so
 * the splits written are the ones received.
 */
#include <tools/editorhost/PianoHostPage.h>

#include <ted/gui/editors/tone/PianoEditorWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>

#include <QComboBox>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Piano::Id;

namespace {

// It serves both as the key's block number and as the index in the key boxes, so those boxes must
// list the keys from 0 without gaps.
constexpr quint16 kKey = 60;
constexpr int kLayers = 2;
constexpr int kSplits = 4;

// Runs of Piano parameter ids: the layer's, blocks [layer]; the split's; the LFOs', no blocks.
constexpr uint kLayerFirst = PIANO_PIANO_LAYER_ENABLE, kLayerLast = PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL;
// Each run is read from its first id to its last inclusive, so the ids between them must be
// consecutive and take the same blocks.
constexpr uint kSplitFirst = PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP;
constexpr uint kSplitLast = PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL;
constexpr uint kLfoFirst = PIANO_LFO_VIB_WAVE, kLfoLast = PIANO_LFO_LFO_AMP_AFTER_DEPTH;

void writeList(const QString &path, const QStringList &names)
{
    // The file closes when the function returns, so its content is complete before the path enters
    // the settings. If it cannot be opened, nothing is written.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text))
        file.write(names.join(u'\n').toUtf8() + '\n');
}

} // namespace

PianoHostPage::PianoHostPage(QWidget *parent) : EditorWidgetBase(parent)
{
    writeNameLists();
}

int PianoHostPage::category() const
{
    return PS::Piano;
}

// Before the host loads the item lists.
void PianoHostPage::writeNameLists()
{
    QStringList splits;
    // Numbers are padded to three digits, from "Split 000" to "Split 063".
    for (int i = 0; i < 64; ++i)
        splits << QStringLiteral("Split %1").arg(i, 3, 10, QLatin1Char('0'));
    // The directory of lists_ is removed with the page, so the paths stored below lead to files
    // only while the page exists.
    const QString splitPath = lists_.filePath(QStringLiteral("PresetSplit.lst"));
    const QString tunePath = lists_.filePath(QStringLiteral("StretchTune.lst"));
    writeList(splitPath, splits);
    writeList(tunePath, {QStringLiteral("Equal"), QStringLiteral("Stretch 1"), QStringLiteral("Stretch 2")});
    auto &values = data::EditorSettings::instance()->values;
    // The split names are filed under the Split category, not under this page's own Piano
    // category.
    values[data::EditorSettings::categoryKey(PS::Split, data::EditorSettings::PresetList)] = splitPath;
    values[QStringLiteral("StretchTuneListPath")] = tunePath;
}

void PianoHostPage::setupEditor()
{
    seedInstrument();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    piano_ = new PianoEditorWidget(this);
    addChildEditor(piano_);
    layout->addWidget(piano_);
    // The host ends the container's busy state after set-up; values can be stored from then on.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

void PianoHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const int number = psDataContainer()->number;
    auto send = [&](uint psId, uint value, const BlockNumber &block) {
        communicator->sendParameterValue(PS::Piano, psId, value, 0, number, block, PS::Work);
    };
    // Both layers on, layer 1 an octave up and a little softer.
    const uint volumes[kLayers] = {110, 90};
    // The pitch value 64 stands for no shift: 76 - 64 = 12 semitones, the octave of layer 1.
    const uint semitones[kLayers] = {64, 76};
    for (quint16 layer = 0; layer < kLayers; ++layer) {
        send(PIANO_PIANO_LAYER_ENABLE, 1, {layer});
        send(PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_KEY, semitones[layer], {layer});
        send(PIANO_PIANO_LAYER_VOLUME, volumes[layer], {layer});
        send(PIANO_PIANO_LAYER_PAN, 64, {layer});
    }
    // Key 60: four velocity zones, each on its own split; the loudest without damper.
    const uint tops[kSplits] = {40, 80, 110, 127};
    // The tops above must rise, and the last one is 127, the highest MIDI velocity, so no velocity
    // is left without a zone.
    const uint levels[kSplits] = {100, 112, 120, 128};
    for (quint16 layer = 0; layer < kLayers; ++layer) {
        for (quint16 split = 0; split < kSplits; ++split) {
            // The block order is layer, key, split, and loadFromInstrument() must ask in the same
            // order.
            const BlockNumber block{layer, kKey, split};
            send(PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP, tops[split], block);
            send(PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_DAMPER_DISABLE, split == 3 ? 1 : 0, block);
            // Layer 0 uses splits 1 to 4 and layer 1 uses 11 to 14, so no two zones share one.
            send(PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER, 10 * layer + split + 1, block);
            send(PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL, levels[split], block);
        }
    }
    // The LFO ids take no blocks, hence the empty list.
    send(PIANO_LFO_VIB_RATE, 40, {});
    send(PIANO_LFO_LFO_RATE, 20, {});
}

// The layers, the LFOs and key 60's splits: the whole set takes too long for a picture.
void PianoHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    // Values are fetched one at a time, which is what allows the other keys to be left out.
    auto receive = [&](uint psId, const BlockNumber &block) {
        container->receiveValue(psId, PS::Work, container->number, block, 0);
    };
    for (uint psId = kLfoFirst; psId <= kLfoLast; ++psId)
        receive(psId, {});
    for (quint16 layer = 0; layer < kLayers; ++layer) {
        for (uint psId = kLayerFirst; psId <= kLayerLast; ++psId)
            receive(psId, {layer});
        // Two layers with four splits each make 8 blocks, and the whole run of split ids is
        // received for each block.
        for (quint16 split = 0; split < kSplits; ++split)
            for (uint psId = kSplitFirst; psId <= kSplitLast; ++psId)
                receive(psId, {layer, kKey, split});
    }
    reloadAllParts();
    // The key is selected after the reload, when its values are already in the container, and in
    // every key box found under the editor.
    for (QComboBox *keys : piano_->findChildren<QComboBox *>(QStringLiteral("keySelectComboBox")))
        keys->setCurrentIndex(kKey);
}

} // namespace kub::ted::gui

#include "moc_PianoHostPage.cpp"
