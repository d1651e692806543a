/*
 * Creates host pages for the table, wave parameter, resonator and LM editors and gives each one
 * something to show. The first three are wrapped in TableHostPage, which adopts the editor and
 * later runs a function that clicks in it or fills its container. The other three pass a category,
 * a widget factory and a list of seeds to ReadSetHostPage. The LM pages also need the split name
 * list registered before their editor is created, and may scroll their split area after loading.
 */
#include <tools/editorhost/TableHostPages.h>

#include <tools/editorhost/ReadSetHostPage.h>

#include <ted/gui/editors/table/ExtTblEditorWidget.h>
#include <ted/gui/editors/table/ExtTblGraph.h>
#include <ted/gui/editors/table/LMMelodyEditorWidget.h>
#include <ted/gui/editors/table/LMPianoEditorWidget.h>
#include <ted/gui/editors/table/ResonatorEditorWidget.h>
#include <ted/gui/editors/table/TableEditorWidget.h>
#include <ted/gui/editors/table/WaveParamEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsListFile.h>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::WaveParam::Id;
using Seed = ReadSetHostPage::Seed;

// Sends a left press and release straight to the widget. Delivery is synchronous, so the event may
// live on the stack.
void clickGraph(QWidget *graph, const QPoint &at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The button that caused the event is the left one both times, but the set of buttons held
        // is empty on release, as Qt reports it for a real click.
        QMouseEvent event(type, QPointF(at), graph->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graph, &event);
    }
}

// Two nodes clicked, then Execute: the curve rises steeply and flattens out.
void drawCurve(EditorWidgetBase *page)
{
    auto *graph = page->findChild<ExtTblGraph *>(QStringLiteral("extTblGraphWidget"));
    // Positions are in the graph's own pixels with y growing downwards, so the second node at y 60
    // lies above the first at y 120.
    clickGraph(graph, {60, 120});
    clickGraph(graph, {300, 60});
    page->findChild<QPushButton *>(QStringLiteral("executeButton"))->click();
}

void drawStraight(EditorWidgetBase *page)
{
    page->findChild<QPushButton *>(QStringLiteral("straightButton"))->click();
}

// Start point 0 and loop 0 with addresses, decoder values and a pitch of +2 semitones 100/512.
void seedWaveParam(EditorWidgetBase *page)
{
    data::PsDataContainer *set = page->psDataContainer();
    // The pitch packs semitones above nine fraction bits: 2 << 9 | 100 is 1024 + 100 = 1124.
    const QList<QPair<uint, quint32>> values{
        {WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT, 2 << 9 | 100},
        {WAVEPARAM_START_POINTS_POINT, 0x01A2C0},
        {WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER, 0x12345678},
        {WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP, 0x00FFE0},
        {WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP, 0x7FF000},
        {WAVEPARAM_LOOP_POINTS_TOP, 0x0003B000},
        {WAVEPARAM_LOOP_POINTS_POINT, 0x3C200},
        {WAVEPARAM_LOOP_POINTS_END, 0x04F0A0},
        {WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER, 0xCAFE0042},
    };
    for (const auto &[psId, value] : values) {
        // This relies on the order of the ids: those from the start point on get block 0, and the
        // pitch id below them gets no block. An id added to the list must fit that split.
        const bool blocks = psId >= WAVEPARAM_START_POINTS_POINT;
        // The container takes decimal text here, so 0x01A2C0 is passed as "107200".
        set->setValueString(QString::number(value), psId, blocks ? BlockNumber{0} : BlockNumber{}, 0, true);
    }
    // Refreshes the parts from the container once the whole list is stored.
    page->reloadAllParts();
}

// The names of the User Split sets the LM pages' split numbers list, in a list file of their own.
void provideUserSplitNames()
{
    // The name is fixed, so each run writes to the same file in the temporary folder instead of
    // leaving a new one behind.
    const QString path = QDir::temp().filePath(QStringLiteral("editorhost-WorkSplit.lst"));
    QStringList names;
    // The number is padded to two digits, giving "User Split 01" to "User Split 32".
    for (int n = 0; n < 32; ++n)
        names << QStringLiteral("User Split %1").arg(n + 1, 2, 10, QLatin1Char('0'));
    data::PsListFile(names).write(path);
    // The setting holds only the path, so the file has to stay in place while the pages may read
    // it.
    data::EditorSettings::instance()->values[data::EditorSettings::categoryKey(PS::Split, data::EditorSettings::WorkList)] =
        path;
}

// With EDITORHOST_SCROLL=end, the split area shows its last splits.
void scrollSplitsToEnd(EditorWidgetBase *page)
{
    if (qEnvironmentVariable("EDITORHOST_SCROLL") != QLatin1String("end"))
        return;
    // The maximum is read inside the queued call, as the scroll range depends on the layout of the
    // content.
    QTimer::singleShot(0, page, [page] {
        auto *area = page->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    });
}

} // namespace

// The page arrives without a parent, and the constructor makes the host its parent, so Qt deletes
// it together with the host. It must not be null, since it is used at once.
TableHostPage::TableHostPage(EditorWidgetBase *page, Prepare prepare, QWidget *parent)
    : EditorWidgetBase(parent), page_(page), prepare_(std::move(prepare))
{
    page_->setParent(this);
}

// The host has no category of its own and answers with that of the page it wraps.
int TableHostPage::category() const
{
    return page_->category();
}

void TableHostPage::setupEditor()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    addChildEditor(page_);
    layout->addWidget(page_);
    // The function is run from the event loop, after set-up has returned, and is dropped if the
    // host is destroyed before that.
    QTimer::singleShot(0, this, [this] { prepare_(page_); });
}

EditorWidgetBase *createExtTblHostPage(QWidget *parent)
{
    return new TableHostPage(new ExtTblEditorWidget, drawCurve, parent);
}

EditorWidgetBase *createTableHostPage(QWidget *parent)
{
    return new TableHostPage(new TableEditorWidget, drawStraight, parent);
}

EditorWidgetBase *createWaveParamHostPage(QWidget *parent)
{
    return new TableHostPage(new WaveParamEditorWidget, seedWaveParam, parent);
}

// Key A 0 (the one shown first) and the four damper-noise blocks with values of their own.
EditorWidgetBase *createResonatorHostPage(QWidget *parent)
{
    using enum skpr::sysex::PsParam::Resonator::Id;
    // Empty braces stand for a parameter without blocks, while {0} selects the first block of a
    // repeated one.
    QList<Seed> seeds{
        {RESONATOR_ENABLE, {}, 1},
        {RESONATOR_TOTAL_VOLUME, {}, 30000},
        {RESONATOR_RESO_TONE_NUMBER, {}, 12},
        {RESONATOR_DAMPERRESO_HPF_CUTOFF, {0}, 20000},
        {RESONATOR_DAMPERRESO_COMBFILTER_READ, {0}, 1200},
        {RESONATOR_DAMPERRESO_COMBFILTER_WRITE, {0}, 800},
        {RESONATOR_DAMPERRESO_COMBFILTER_FEEDBACK, {0}, 25000},
        {RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE, {0}, 3000},
    };
    for (quint16 block = 0; block < 4; ++block) {
        // The cutoffs run 8000, 12000, 16000, 20000 and the decay rates 2000, 2500, 3000, 3500, so
        // a mixed-up block shows at once.
        seeds.append({RESONATOR_DAMPERNOISE_HPF_CUTOFF, {block}, 8000 + 4000 * block});
        seeds.append({RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE, {block}, 2000 + 500 * block});
    }
    return new ReadSetHostPage(
        PS::Resonator, [](QWidget *p) { return new ResonatorEditorWidget(p); }, seeds, parent);
}

// Eight adjacent key ranges, each split's four velocity ranges side by side, different split sets.
EditorWidgetBase *createLMMelodyHostPage(QWidget *parent)
{
    // This comes before the host is built, so the names are registered by the time the factory
    // creates the editor.
    provideUserSplitNames();
    using enum skpr::sysex::PsParam::LMMelody::Id;
    QList<Seed> seeds{
        {LMMELODY_VOLUME, {}, 200},
        {LMMELODY_DCO_NUMBER, {}, 1},
        {LMMELODY_LFO_VIB_RATE, {}, 80},
        {LMMELODY_LFO_LFO_AMP_MOD_DEPTH, {}, 90},
    };
    // Split 0 covers keys 0 to 15 and split 7 covers 112 to 127, so the eight ranges fill 0 to 127
    // without gap or overlap.
    for (quint16 split = 0; split < 8; ++split) {
        seeds.append({LMMELODY_MELODY_SPLITS_KEY_RANGE_LOW, {split}, 16 * split});
        seeds.append({LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH, {split}, 16 * split + 15});
        for (quint16 velocity = 0; velocity < 4; ++velocity) {
            const BlockNumber block{split, velocity};
            // The remainder keeps the numbers within 0 to 5: split 0 gets 0, 1, 2, 3 and split 1
            // gets 4, 5, 0, 1.
            seeds.append({LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER, block, (split * 4 + velocity) % 6});
            // Four ranges of 32 fill the velocities; the last one runs from 96 to 127.
            seeds.append({LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_LOW, block, 32 * velocity});
            seeds.append({LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_HIGH, block, 32 * velocity + 31});
            seeds.append({LMMELODY_MELODY_SPLITS_VELO_SPLITS_MAX_LEVEL, block, 100 + 10 * velocity});
        }
    }
    auto *host = new ReadSetHostPage(
        PS::LMMelody, [](QWidget *p) { return new LMMelodyEditorWidget(p); }, seeds, parent);
    host->afterLoad = scrollSplitsToEnd;
    return host;
}

// Both channels on; key 0 of channel 0 with four velocity layers, of channel 1 with two.
EditorWidgetBase *createLMPianoHostPage(QWidget *parent)
{
    provideUserSplitNames();
    using enum skpr::sysex::PsParam::LMPiano::Id;
    QList<Seed> seeds{
        {LMPIANO_PITCH_KEYCENT_PITCH_KEY, {}, 66},
        {LMPIANO_LFO_VIB_RATE, {}, 80},
    };
    for (quint16 channel = 0; channel < 2; ++channel) {
        seeds.append({LMPIANO_PIANO_CHANNEL_ENABLE, {channel}, 1});
        seeds.append({LMPIANO_PIANO_CHANNEL_VOLUME, {channel}, 200 - 20 * channel});
        // The layer count sets the width of the velocity ranges: four layers of 32 or two of 64.
        // Both divide 128 evenly; with a count that does not, the rounding would leave the top
        // velocities uncovered.
        const int layers = channel == 0 ? 4 : 2;
        for (quint16 slot = 0; slot < layers; ++slot) {
            // The block names channel, key split and velocity layer in that order; the middle
            // index stays at 0, so only the first key split is filled.
            const BlockNumber block{channel, 0, slot};
            const int width = 128 / layers;
            seeds.append({LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_LOW, block, width * slot});
            seeds.append({LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_HIGH, block, width * slot + width - 1});
            seeds.append({LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER, block, slot + 1});
            // Levels rise by 20 a layer: 90, 110, 130, 150 on channel 0 and 90, 110 on channel 1.
            seeds.append({LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL, block, 90 + 20 * slot});
        }
    }
    auto *host = new ReadSetHostPage(
        PS::LMPiano, [](QWidget *p) { return new LMPianoEditorWidget(p); }, seeds, parent);
    host->afterLoad = scrollSplitsToEnd;
    return host;
}

} // namespace kub::ted::gui

#include "moc_TableHostPages.cpp"
