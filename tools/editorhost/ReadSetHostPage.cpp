/*
 * Hosts an editor page on a parameter set fetched from the instrument. setupEditor writes the
 * seeds to the Work area, has createPage_ build the page, and queues loadFromInstrument, which
 * fills the container and refreshes the parts. The factories at the end supply category, page and
 * seeds; setName and afterLoad must be set before set-up and load read them.
 */
#include <tools/editorhost/ReadSetHostPage.h>

#include <ted/gui/editors/tone/InstEditorWidget.h>
#include <ted/gui/editors/tone/SplitEditorWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

ReadSetHostPage::ReadSetHostPage(int category, std::function<EditorWidgetBase *(QWidget *)> createPage,
                                 QList<Seed> seeds, QWidget *parent)
    : EditorWidgetBase(parent), category_(category), createPage_(std::move(createPage)), seeds_(std::move(seeds))
{
}

int ReadSetHostPage::category() const
{
    return category_;
}

void ReadSetHostPage::setupEditor()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const int number = psDataContainer()->number;
    // A Seed lists block before value and index, while the call takes value, index, number and
    // then block.
    for (const Seed &seed : std::as_const(seeds_))
        communicator->sendParameterValue(category_, int(seed.psId), seed.value, seed.index, number, seed.block,
                                         PS::Work);

    if (!setName.isEmpty())
        psDataContainer()->name = setName;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = createPage_(this);
    addChildEditor(page_);
    layout->addWidget(page_);
    // A zero timeout runs from the event loop, after this method has returned. With this as
    // context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

void ReadSetHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    // Stored as a set read from the instrument is: without announcing each value.
    container->setLoading(true);
    data::PsReceiveAllParameters(container, PS::Work, container->number);
    container->setLoading(false);
    reloadAllParts();
    if (afterLoad)
        afterLoad(page_);
}

EditorWidgetBase *createSplitHostPage(QWidget *parent)
{
    // Signed and scaled values are written raw: 65526 is 65536 - 10, so -10 in 16 bits, and 5120
    // is 40 * 128. The high keys 35, 59, 83 and 127 give the splits 0-35, 36-59, 60-83 and 84-127.
    const QList<ReadSetHostPage::Seed> seeds{
        {0, {}, 66},     // coarse +2
        {1, {}, 65526},  // fine -10 cents
        {2, {}, 4},      // cent per key
        {14, {}, 5120},  // resonance 40
        {15, {}, 96},    // TVF cutoff
        {24, {}, 110},   // volume
        {25, {}, 40},    // pan left of centre
        {30, {0}, 35},   // the first four wave splits' high keys
        {30, {1}, 59},
        {30, {2}, 83},
        {30, {3}, 127},
    };
    auto *host = new ReadSetHostPage(
        PS::Split, [](QWidget *p) { return new SplitEditorWidget(p); }, seeds, parent);
    host->setName = QStringLiteral("Stage Split");
    // The button is found by its object name, so renaming it in the page's form needs the same
    // change here.
    host->afterLoad = [](EditorWidgetBase *page) {
        if (qEnvironmentVariable("EDITORHOST_SPLIT") == QLatin1String("wavesplit"))
            page->findChild<QPushButton *>(QStringLiteral("waveSplitButton"))->click();
    };
    return host;
}

EditorWidgetBase *createInstHostPage(QWidget *parent)
{
    // The pitch packs semitones above nine fraction bits: 125 is 128 - 3, so (125 << 9) | 40 is
    // 64040. Resonance is scaled by 128, as 75 * 128 = 9600.
    const QList<ReadSetHostPage::Seed> seeds{
        {0, {}, (125 << 9) | 40}, // -3 semitones + 40/512
        {3, {}, 1},               // looped
        {12, {}, 9600},           // resonance 75
        {13, {}, 80},             // TVF cutoff
        {19, {}, 100},            // volume
        {21, {}, 64},             // amp touch depth
    };
    return new ReadSetHostPage(
        PS::Inst, [](QWidget *p) { return new InstEditorWidget(p); }, seeds, parent);
}

} // namespace kub::ted::gui

#include "moc_ReadSetHostPage.cpp"
