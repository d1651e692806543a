/*
 * Creates four host pages for Patch editors, all through ReadSetHostPage, which is given the
 * values to seed, a function that makes the page and, for two of them, an afterLoad hook. All
 * start from the same seed list; the stage-setting and mixer factories copy it so that they can
 * append tone numbers. One local page class serves the other two factories, with a flag that
 * chooses between zone rows and part units. EDITORHOST_STAGESETTING is read twice, for the seeds
 * and again in the hook, and both readings must agree on what "zone" means.
 */
#include <tools/editorhost/PatchHostPages.h>

#include <tools/editorhost/ReadSetHostPage.h>

#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/patch/PatchCommonUnitWidget.h>
#include <ted/gui/editors/patch/PatchEditorWidget.h>
#include <ted/gui/editors/patch/PatchEtcControllerUnitWidget.h>
#include <ted/gui/editors/patch/PatchEtcEffectUnitWidget.h>
#include <ted/gui/editors/patch/PatchEtcSequencesUnitWidget.h>
#include <ted/gui/editors/patch/PatchEtcZoneUnitWidget.h>
#include <ted/gui/editors/patch/PatchPartUnitWidget.h>
#include <ted/gui/editors/zone/ControllerAssign.h>
#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>

#include <simulator/ToneNumbers.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <tests/support/LinkedUnitsPage.h>
#include <tests/support/PsDataBroadcaster.h>

#include <QGridLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

// This bounds the loops over parts and the one over zones alike.
constexpr int kParts = 4;
// These indexes must follow the order of the tabs in PatchEditorWidget.
constexpr int kZoneTab = 0;
constexpr int kCommonTab = 1;
// An upper limit, not a fixed size: with 1024 by 768 available, the window becomes 1024 by 768.
constexpr QSize kHostWindow{1270, 790};

// Hosts the further units as a page would: the shared lists, one synchronizer for the parts.
class PatchUnitsPage : public EditorWidgetBase
{
public:
    explicit PatchUnitsPage(bool zones, QWidget *parent) : EditorWidgetBase(parent), zones_(zones) {}

    int category() const override { return PS::Patch; }
    // The lists the page and its effect and assign tabs register.
    void reloadLists() override
    {
        PatchEditorWidget::registerSharedLists();
        // The temporary widget exists for this one call and is destroyed at the end of the
        // statement.
        PatchSystemEffectWidget().reloadLists();
        registerAssignTargetList({PATCH_ETC_KNOB_ASSIGNABLE_PARAM}, false);
    }

    void setupEditor() override
    {
        auto *layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The zone variant is complete with its one container; the early return leaves it without
        // the synchronizer and units below.
        if (zones_) {
            auto *rows = new PatchEtcZoneUnitContainerWidget(this);
            addChildEditor(rows);
            layout->addWidget(rows, 0, 0);
            return;
        }
        // Set before the units are created, so each of them joins a page that already has its
        // synchronizer.
        setPartsSynchronizer(new fixture::LinkEverything(psDataContainer(), this));
        auto *partsRow = new QHBoxLayout;
        for (int part = 0; part < kParts; ++part) {
            auto *unit = new PatchPartUnitWidget(part, this);
            addChildEditor(unit);
            // Top alignment keeps a unit at its own height instead of stretching it to the tallest
            // in the row; the stretch added last takes the spare width.
            partsRow->addWidget(unit, 0, Qt::AlignTop);
        }
        auto *effect = new PatchEtcEffectUnitWidget(this);
        addChildEditor(effect);
        partsRow->addWidget(effect, 0, Qt::AlignTop);
        partsRow->addStretch();
        // The row was created without a parent; the grid takes ownership of it here.
        layout->addLayout(partsRow, 0, 0);

        auto *lowerRow = new QHBoxLayout;
        auto *controllers = new PatchEtcControllerUnitWidget(this);
        addChildEditor(controllers);
        lowerRow->addWidget(controllers, 0, Qt::AlignTop);
        auto *sequences = new PatchEtcSequencesUnitWidget(this);
        addChildEditor(sequences);
        lowerRow->addWidget(sequences, 0, Qt::AlignTop);
        lowerRow->addStretch();
        layout->addLayout(lowerRow, 1, 0);
    }

private:
    bool zones_;
};

// Each seed is a parameter id, its block numbers and a value. In the part and zone entries the
// block counts from zero, so {1} is the second part or zone: the second zone gets the key range 36
// to 72 and the third has its enable value set to 0. Parameters without an index take an empty
// block.
const QList<ReadSetHostPage::Seed> kSeeds{
    {PATCH_ETC_TEMPO, {}, 96},
    {PATCH_ETC_PHRASE_SEQ_NUMBER, {}, 3},
    {PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD, {}, 2},
    {PATCH_ETC_HAMMER_RESPONSE, {}, 5},
    {PATCH_ETC_KNOB_ASSIGNABLE_PARAM, {0, 0}, 8},
    {PATCH_ETC_KNOB_ASSIGNABLE_PARAM, {2, 0}, 75},
    {PATCH_SYS_REV_TYPE, {}, 1},
    {PATCH_PART_FINE_TUNE, {1}, 768},
    {PATCH_PART_VOLUME, {2}, 80},
    {PATCH_PART_PAN, {3}, 30},
    {PATCH_ETC_ZONE_KEYRANGE_LOW, {1}, 36},
    {PATCH_ETC_ZONE_KEYRANGE_HI, {1}, 72},
    {PATCH_ETC_ZONE_ZONE_ENABLE, {2}, 0},
    {PATCH_ETC_ZONE_TRANSPOSE, {3}, 66},
};

} // namespace

EditorWidgetBase *createStageSettingHostPage(QWidget *parent)
{
    // Appending changes this copy alone; kSeeds stays as it is for the other pages.
    QList<ReadSetHostPage::Seed> seeds = kSeeds;
    // On the Zone tab the zones play user melodies, named by the demo memory.
    if (qEnvironmentVariable("EDITORHOST_STAGESETTING") == QLatin1String("zone")) {
        // The block counts from 0 and the melody from 1, so zones 0 to 3 get user melodies 1 to 4.
        for (quint16 zone = 0; zone < kParts; ++zone)
            seeds.append({PATCH_PART_TONE_NUM, {zone}, platform::instrument::userToneNumber(PS::Melody, zone + 1)});
    }
    auto *host = new ReadSetHostPage(
        PS::Patch, [](QWidget *p) { return new PatchEditorWidget(p); }, seeds, parent);
    // The hook captures nothing from the factory, which has returned by the time it runs, and so
    // reads the variable again.
    host->afterLoad = [](EditorWidgetBase *page) {
        const QString shown = qEnvironmentVariable("EDITORHOST_STAGESETTING");
        // Any value other than "zone", or none at all, leads to the Common tab.
        page->findChild<QTabWidget *>(QStringLiteral("tabWidget"))
            ->setCurrentIndex(shown == QLatin1String("zone") ? kZoneTab : kCommonTab);
        // Changes of the zones' Work tones reach the page as the parameter edit mode passes them.
        auto *broadcaster = new fixture::PsDataBroadcaster;
        // The page becomes the owner and deletes the broadcaster along with itself.
        broadcaster->setParent(page);
        broadcaster->addPage(page);
        // As much of the tab as the screen holds; EDITORHOST_STAGESETTING=bottom shows its lower
        // part, =zone the Zone tab.
        page->window()->resize(page->window()->screen()->availableSize().boundedTo(kHostWindow));
        if (shown == QLatin1String("bottom")) {
            // Searching from the Common unit avoids picking up a scroll area elsewhere on the
            // page.
            auto *area = page->findChild<PatchCommonUnitWidget *>()->findChild<QScrollArea *>();
            // The wait lets the tab change and the resize reach the layout first; until then the
            // scroll bar's maximum may belong to the old size.
            QTimer::singleShot(0, area, [area] {
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            });
        }
    };
    return host;
}

EditorWidgetBase *createPatchPartsHostPage(QWidget *parent)
{
    // False selects the part, effect, controller and sequence units, on the seeds without tone
    // numbers.
    return new ReadSetHostPage(
        PS::Patch, [](QWidget *p) { return new PatchUnitsPage(false, p); }, kSeeds, parent);
}

EditorWidgetBase *createPatchZonesHostPage(QWidget *parent)
{
    // True selects the zone rows alone.
    return new ReadSetHostPage(
        PS::Patch, [](QWidget *p) { return new PatchUnitsPage(true, p); }, kSeeds, parent);
}

EditorWidgetBase *createMixerHostPage(QWidget *parent)
{
    QList<ReadSetHostPage::Seed> seeds = kSeeds;
    // Tone numbers go to the first four parts only, not to all that the mixer shows.
    for (quint16 part = 0; part < kParts; ++part)
        seeds.append({PATCH_PART_TONE_NUM, {part}, platform::instrument::userToneNumber(PS::Melody, part + 1)});
    auto *host = new ReadSetHostPage(
        PS::Patch,
        [](QWidget *p) {
            // The tone boxes take the items the Stage Setting page registers.
            PatchEditorWidget::registerSharedLists();
            return new MixerEditorWidget(p);
        },
        seeds, parent);
    host->afterLoad = [](EditorWidgetBase *page) {
        auto *broadcaster = new fixture::PsDataBroadcaster;
        broadcaster->setParent(page);
        broadcaster->addPage(page);
        // The cast holds because the function above creates a MixerEditorWidget; a change of type
        // there must be made here too.
        auto *mixer = static_cast<MixerEditorWidget *>(page);
        // Indexes 1 and 5 are parts 2 and 6 counted from one, so the list needs at least six
        // units.
        mixer->partUnits()[1]->setSyncButtonState(true);
        mixer->partUnits()[5]->setSyncButtonState(true);
        page->window()->resize(page->window()->screen()->availableSize().boundedTo(kHostWindow));
    };
    return host;
}

} // namespace kub::ted::gui
