// The parameter edit mode's load after a file's parse, on mutated bodies: a stage setting whose
// zone tone numbers and zone images are anything, and a drum page's bodies cut short, grown or
// under another category. Every load ends, and what each page holds afterwards is a set its
// image keeps: packed, applied to a new set and packed again, it gives the same bytes. The byte
// images of this executable are built with the address and undefined-behaviour sanitizers where
// the compiler has them; the load's own steps run many times without a page, the page's load
// once of each kind, since each goes to the instrument whole.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/byteimage/PsByteImage.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>

#include <QElapsedTimer>

#include <memory>

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::file::KtFile;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Patch::Id;

namespace {

// Rounds on the load's own steps, without a page. Each unpacks a whole stage setting.
constexpr int kZoneRounds = 40;
// Loads through the page, which go to the instrument whole: costly, so one of each kind.
constexpr int kPageRounds = 1;

// The demo's stage setting 0 with every zone's own data marked saved in it, so that a load
// applies the zone images it carries.
QByteArray stageWithZoneData(const QByteArray &stored)
{
    QObject owner;
    auto *patch = new PsDataContainer(PS::Patch, &owner);
    patch->endBusy();
    kub::ted::data::PsApplyByteImage(patch, stored);
    const PsDataContainer::SendLevelScope unsent(patch);
    for (quint16 zone = 0; zone < 4; ++zone)
        patch->setValue(1, PATCH_ETC_ZONE_TONEDATA_SAVED, {zone}, 0, false);
    return kub::ted::data::PsToByteImage(patch);
}

// A body under its own category mostly, else under another one or none at all.
int mutatedCategory(int category, QRandomGenerator &random)
{
    static const int others[] = {PS::Patch, PS::Tone, PS::Drum, PS::LayerTone, PS::Spec, 99};
    return random.bounded(4) ? category : others[random.bounded(int(std::size(others)))];
}

// A set applied from image keeps it: packed, applied to a new set and packed again, the bytes
// stay the same. The packed image, empty after a failure.
QByteArray packedKeeps(int category, const QByteArray &image)
{
    QObject owner;
    auto *set = new PsDataContainer(category, &owner);
    set->endBusy();
    kub::ted::data::PsApplyByteImage(set, image);
    const QByteArray packed = kub::ted::data::PsToByteImage(set);
    auto *again = new PsDataContainer(category, &owner);
    again->endBusy();
    kub::ted::data::PsApplyByteImage(again, packed);
    if (packed.size() != kub::ted::data::PsGetStructSize(category) || kub::ted::data::PsToByteImage(again) != packed)
        return {};
    return packed;
}

} // namespace

class TestParameterLoadFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void zonesOfMutatedStageSettings();
    void mutatedBodiesThroughThePage();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    QByteArray stageBody_;
};

void TestParameterLoadFuzz::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(connectParameterRoot(*instrument_));
    QVERIFY(useDescription(SimulatedInstrument::kRevision));
    platform::instrument::fillDemoMemory(*instrument_);
    instrument_->setBulkSessionEnabled(true);
    kub::skpr::gui::MessageDialog::setPresenter(std::make_shared<ScriptedPresenter>());
    stageBody_ = stageWithZoneData(instrument_->areaData(PS::Patch, PS::User, 0));
    QVERIFY(!stageBody_.isEmpty());
}

void TestParameterLoadFuzz::cleanupTestCase()
{
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
    instrument_.reset();
}

// What a stage setting's load takes from the body for each zone: the tone number and, for the
// zone's kind of data, its image inside the body, which goes to the zone's editors.
void TestParameterLoadFuzz::zonesOfMutatedStageSettings()
{
    QRandomGenerator random(13111);
    int toneNumbers = 0;
    int zoneImages = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kZoneRounds; ++round) {
        const QByteArray body = mutated(stageBody_, random, 12);
        const QHash<QString, quint32> stage = kub::ted::data::PsUnpackByteImageToHash(PS::Patch, body);
        for (quint16 zone = 0; zone < 4; ++zone) {
            const quint32 toneNumber =
                stage.value(kub::ted::data::PsMakeDataKey(PS::Patch, PATCH_PART_TONE_NUM, {zone}, 0));
            int category = PS::NoCategory;
            bool preset = false;
            int number = -1;
            if (kub::skpr::data::ToneAreaSwitchInfo::toneNumberToArea(int(toneNumber), &category, &preset, &number)) {
                QVERIFY(category == PS::Melody || category == PS::Drum || category == PS::LayerTone);
                QVERIFY(number >= 0);
                ++toneNumbers;
            }
            for (int zoneCategory : {int(PS::Tone), int(PS::Drum), int(PS::LayerTone)}) {
                const QByteArray image = ParameterEditorWidget::zoneDataImage(body, zoneCategory, zone);
                if (image.isEmpty())
                    continue;
                const int offset = ParameterEditorWidget::zoneDataOffset(zoneCategory, zone);
                QCOMPARE(image, body.mid(offset, kub::ted::data::PsGetStructSize(zoneCategory)));
                // A few of them through whole sets: each costs a read of the placement.
                if (round % 4 == 0)
                    QVERIFY(!packedKeeps(zoneCategory, image).isEmpty());
                ++zoneImages;
            }
        }
    }
    QVERIFY(toneNumbers > 0 && zoneImages > 0);
    qInfo("%d mutated stage settings, %d tone numbers, %d zone images, %lld ms", kZoneRounds, toneNumbers,
          zoneImages, clock.elapsed());
}

// The load itself: a stage setting with its zones, and the drum page's bodies cut short, grown or
// under another category. Every load ends, and each page it touched holds sets its image keeps.
void TestParameterLoadFuzz::mutatedBodiesThroughThePage()
{
    const auto root = startedRoot();
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    ParameterEditorWidget *zone1 = tab(*root, "tabTone1");
    QVERIFY(stage->reloadKeyboardToPc());
    QVERIFY(zone1->reloadKeyboardToPc());
    QCOMPARE(shownPage(zone1)->category, PS::Drum); // the demo's zone 1 plays a drum kit
    const QList<KtFile::Entry> drumSeed = {
        {PS::Drum, instrument_->areaData(PS::Drum, PS::User, 0)},
        {PS::Tone, instrument_->areaData(PS::Tone, PS::User, 180)},
    };
    QVERIFY(!drumSeed.at(0).body.isEmpty() && !drumSeed.at(1).body.isEmpty());

    QRandomGenerator random(13110);
    int images = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kPageRounds; ++round) {
        QList<ParameterEditorWidget *> touched;
        // The drum page first, while zone 1 still shows one: a stage setting may put another
        // kind of data there.
        if (shownPage(zone1)->category == PS::Drum) {
            QList<KtFile::Entry> entries;
            for (const KtFile::Entry &entry : drumSeed)
                entries.append({mutatedCategory(entry.id, random), mutated(entry.body, random, 6)});
            zone1->loadPsDataEntries(entries);
            touched << zone1;
        }
        stage->loadPsDataEntries({{PS::Patch, mutated(stageBody_, random, 12)}});
        touched << stage << root->toneEditorWidgets();
        for (ParameterEditorWidget *tab : std::as_const(touched)) {
            for (kub::ted::gui::EditorWidgetBase *editor : std::as_const(shownPage(tab)->editors)) {
                const QByteArray packed = kub::ted::data::PsToByteImage(editor->psDataContainer());
                QCOMPARE(packedKeeps(editor->category(), packed), packed);
                ++images;
            }
        }
    }
    qInfo("%d mutated loads, %d images packed again, %lld ms", kPageRounds * 2, images, clock.elapsed());
}

TONALIS_TEST_MAIN(TestParameterLoadFuzz)
#include "tst_parameterload_fuzz.moc"
