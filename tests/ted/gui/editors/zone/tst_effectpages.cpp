// The stage setting's system and master effect pages against the simulated instrument: their
// forms, the type presets (stored, not sent, undone in one step), the damper noise row by model
// and the EQ frequency lists by model.

#include <tests/support/TestMain.h>
#include "ui_PatchMasterEffectWidget.h"
#include "ui_PatchSystemEffectWidget.h"

#include <ted/gui/editors/zone/PatchMasterEffectWidget.h>
#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/ted/gui/editors/zone/InstrumentTraffic.h>
#include <tests/ted/gui/editors/zone/ZonePage.h>

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::skpr::data::KeyboardInfo;
using kub::skpr::data::Vk451Info;
using kub::skpr::data::Vk451v0100Info;
using kub::skpr::data::Vk451v0110Info;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Patch::Id;

// Lets the model pointer travel through a test data column.
Q_DECLARE_METATYPE(KeyboardInfo *)

namespace {

using System = ZonePage<PatchSystemEffectWidget>;
using Master = ZonePage<PatchMasterEffectWidget>;

// A plain function is enough as a factory, since the page takes no arguments. ZonePage calls it
// once the model is current and takes ownership of the result.
PatchSystemEffectWidget *makeSystem()
{
    return new PatchSystemEffectWidget;
}

PatchMasterEffectWidget *makeMaster()
{
    return new PatchMasterEffectWidget;
}

// Effect parameters belong to the whole stage setting, so their key has an empty block and index
// 0.
QString key(uint psId)
{
    return PsDataContainer::makeKey(PS::Patch, psId, {}, 0);
}

// The order is that of the expected rows in the tests: in {1, 5, 112, ...} the third number is the
// feedback. Reordering this list means reordering those rows.
const QList<uint> kChorusDials{PATCH_SYS_CHO_RATE,  PATCH_SYS_CHO_DEPTH,   PATCH_SYS_CHO_FEEDBACK,
                               PATCH_SYS_CHO_TONE,  PATCH_SYS_CHO_DELAY,   PATCH_CHORUS_TO_DELAY,
                               PATCH_CHORUS_TO_REVERB, PATCH_CHORUS_RETURN};
// Read in the same way as the chorus list: the five numbers of a reverb row follow this order.
const QList<uint> kReverbDials{PATCH_SYS_REV_FEEDBACK, PATCH_SYS_REV_ER_LEVEL, PATCH_SYS_REV_DAMP,
                               PATCH_SYS_REV_TONE, PATCH_REVERB_RETURN};

// Reads the container and not the dials, so it sees what is stored even if the page failed to show
// it.
QList<uint> values(PsDataContainer *c, const QList<uint> &ids)
{
    QList<uint> v;
    for (uint id : ids)
        v << c->value(id, {}, 0);
    return v;
}

// A set whose chorus and reverb dials hold values no preset has.
QMap<QString, QString> oddEffects()
{
    // A dial still at 33 was left alone and any other number was written by a preset. The types
    // are set as well, so that choosing another one is a change and undo has something to return
    // to.
    QMap<QString, QString> values;
    for (uint id : kChorusDials + kReverbDials)
        values.insert(key(id), QStringLiteral("33"));
    values.insert(key(PATCH_SYS_CHO_TYPE), QStringLiteral("Chorus"));
    values.insert(key(PATCH_SYS_REV_TYPE), QStringLiteral("Room"));
    return values;
}

} // namespace

// One simulated instrument serves all tests. Each test builds its own page and container, so only
// the message record has to be cleared between them, which init() does.
class TestEffectPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void systemForm_data();
    void systemForm();
    void masterForm();

    void chorusPreset();
    void reverbPresetUnsent();
    void fallbackRows_data();
    void fallbackRows();
    void reloadsApplyNoPreset();
    void otherControlsChangeOnlyThemselves();
    void damperNoiseRow_data();
    void damperNoiseRow();

    void frequencyLists_data();
    void frequencyLists();
    void listsFollowTheModel();
    void formerMidName();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestEffectPages::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // Item texts are converted to values through this table, so it has to be filled before a page
    // loads its lists.
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestEffectPages::init()
{
    // Drops whatever the previous test or data row caused, so that each can expect an exact number
    // of writes.
    takeInstrumentTraffic(*instrument_);
}

void TestEffectPages::cleanupTestCase()
{
    instrument_.reset();
}

// Forms ---------------------------------------------------------------------------------------

void TestEffectPages::systemForm_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("chorus delay send") << "label_13" << "Delay_Send";
    QTest::newRow("chorus return, last row") << "label_15" << "Return";
    QTest::newRow("tempo sync") << "label_16" << "Tempo Sync";
    QTest::newRow("reverb early ref") << "label_3" << "Early Ref";
    QTest::newRow("ratio L") << "label_30" << "Ratio L";
    QTest::newRow("damper noise") << "label_20" << "Damper Noise";
    QTest::newRow("damper noise level") << "label_31" << "Damper Noise Level";
}

// Only the label differs between rows; the counts and sizes of the whole form are checked again
// with each.
void TestEffectPages::systemForm()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QWidget form;
    Ui::PatchSystemEffectWidget ui;
    ui.setupUi(&form);
    QCOMPARE(form.size(), QSize(848, 654));
    QCOMPARE(form.objectName(), QStringLiteral("PatchSystemEffectWidget"));
    QCOMPARE(form.findChild<QLabel *>(label)->text(), text);
    QCOMPARE(form.findChild<QLabel *>(label)->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    // 27 dials, three lists and one switch make 31 controls, one more than a page has parts: see
    // damperNoiseRow().
    QCOMPARE(form.findChildren<EditorPartsDial2 *>().size(), 27);
    QCOMPARE(form.findChildren<LookupComboBox *>().size(), 3);
    QCOMPARE(form.findChildren<EditorPartsIlluminatedSwitchButton *>().size(), 1);
    QCOMPARE(ui.damperNoiseEnable->size(), QSize(40, 15));
    QCOMPARE(ui.chorusReturn->maximumSize(), QSize(35, 35));
    QCOMPARE(ui.scrollArea->widget(), ui.scrollAreaWidgetContents);
    QVERIFY(ui.scrollArea->widgetResizable());
    QCOMPARE(ui.groupBox_2->title(), QStringLiteral("Chorus"));
    QCOMPARE(ui.groupBox_6->title(), QString());
}

void TestEffectPages::masterForm()
{
    QWidget form;
    Ui::PatchMasterEffectWidget ui;
    ui.setupUi(&form);
    QCOMPARE(form.size(), QSize(471, 193));
    QCOMPARE(form.findChildren<EditorPartsDial2 *>().size(), 11);
    // Four frequency lists and the compressor position, which is the only one without a minimum
    // width.
    QCOMPARE(form.findChildren<LookupComboBox *>().size(), 5);
    for (QWidget *box : {ui.EQLowFrequency, ui.EQMid1Frequency, ui.EQMid2Frequency, ui.EQHighFrequency})
        QCOMPARE(box->minimumWidth(), 80);
    QCOMPARE(ui.comPosition->minimumWidth(), 0);
    QCOMPARE(ui.label_12->text(), QStringLiteral("Input\nLevel"));
    QCOMPARE(ui.label_13->text(), QStringLiteral("Output\nLevel"));
    QCOMPARE(ui.label_19->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The band captions: rich text, centred, in the font the form names.
    const QList<std::pair<QLabel *, QString>> captions{
        {ui.label, "Low"}, {ui.label_8, "Mid1"}, {ui.label_9, "Mid2"}, {ui.label_10, "High"}};
    for (const auto &[caption, word] : captions) {
        // With AutoText the label decides by the text whether it is rich, so the text itself must
        // be recognisable as such; otherwise the tags would be shown.
        QCOMPARE(caption->textFormat(), Qt::AutoText);
        QVERIFY(Qt::mightBeRichText(caption->text()));
        QVERIFY(caption->text().contains(QStringLiteral("align=\"center\"")));
        QVERIFY(caption->text().contains(QStringLiteral("font-family:'MS UI Gothic'; font-size:9pt")));
        QVERIFY(caption->text().contains(QStringLiteral(">%1</p>").arg(word)));
    }
}

// System effects ------------------------------------------------------------------------------

void TestEffectPages::chorusPreset()
{
    System s(Vk451Info::instance(), makeSystem, oddEffects());
    // Taken before the choice, for comparison after the undo.
    const QList<uint> before = values(s.container.get(), kChorusDials);
    s.page->form()->chorusType->setCurrentIndex(3); // "Flanger"

    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    // Nine values change in the container, the type and eight dials, yet there is one write.
    QCOMPARE(traffic.writes.size(), 1);
    QCOMPARE(traffic.writes[0].psId, int(PATCH_SYS_CHO_TYPE));
    QCOMPARE(traffic.writes[0].value, 3);
    QCOMPARE(values(s.container.get(), kChorusDials), (QList<uint>{1, 5, 112, 127, 0, 0, 0, 64}));
    // The dial on the page has followed the stored value.
    QCOMPARE(s.page->form()->chorusFeedback->valueString(), QStringLiteral("112"));
    // Holding back the dials must not outlast the preset, or later edits would stay unsent too.
    QCOMPARE(s.container->sendLevel, 0);

    // A single undo has to bring back the type and all eight dials.
    s.page->undoCurrentData();
    QCOMPARE(s.container->valueStringByKey(key(PATCH_SYS_CHO_TYPE)), QStringLiteral("Chorus"));
    QCOMPARE(values(s.container.get(), kChorusDials), before);
    QCOMPARE(s.page->form()->chorusType->currentText(), QStringLiteral("Chorus"));
    QVERIFY(!s.page->canUndo()); // the preset's dials made no entries of their own
}

void TestEffectPages::reverbPresetUnsent()
{
    System s(Vk451Info::instance(), makeSystem, oddEffects());
    s.page->form()->reverbType->setCurrentIndex(s.page->form()->reverbType->findText(QStringLiteral("Plate")));
    // In the order of the id list: feedback 50, early reflections 64, damp 102, tone 58, return
    // 64.
    QCOMPARE(values(s.container.get(), kReverbDials), (QList<uint>{50, 64, 102, 58, 64}));
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QCOMPARE(traffic.writes.size(), 1);
    QCOMPARE(traffic.writes[0].psId, int(PATCH_SYS_REV_TYPE));
    QCOMPARE(s.container->sendLevel, 0);
}

void TestEffectPages::fallbackRows_data()
{
    QTest::addColumn<bool>("chorus");
    QTest::addColumn<QList<uint>>("expected");
    // Type 5 has no preset row of its own, and the values of a named type are stored in its place.
    QTest::newRow("chorus 5 takes Chorus") << true << QList<uint>{3, 19, 8, 79, 117, 0, 0, 64};
    QTest::newRow("reverb 5 takes Hall2") << false << QList<uint>{64, 64, 103, 101, 64};
}

void TestEffectPages::fallbackRows()
{
    QFETCH(bool, chorus);
    QFETCH(QList<uint>, expected);
    System s(Vk451Info::instance(), makeSystem, oddEffects());
    auto *ui = s.page->form();
    // A type that is no item, as an instrument of another revision may hold.
    s.page->setPsDataValue(chorus ? ui->chorusType : ui->reverbType, QStringLiteral("5"));
    QCOMPARE(values(s.container.get(), chorus ? kChorusDials : kReverbDials), expected);
    QCOMPARE(s.container->sendLevel, 0);
}

// Loaded data brings its own dial values. If showing the loaded type applied its preset, it would
// overwrite them.
void TestEffectPages::reloadsApplyNoPreset()
{
    System s(Vk451Info::instance(), makeSystem, oddEffects());
    // Only the two types differ from the set the page was built with, so both boxes change during
    // the reload while the dials should not.
    QMap<QString, QString> loaded = oddEffects();
    loaded.insert(key(PATCH_SYS_CHO_TYPE), QStringLiteral("Flanger"));
    loaded.insert(key(PATCH_SYS_REV_TYPE), QStringLiteral("Plate"));
    s.container->setAllData(loaded);
    s.page->reloadAllParts();
    QCOMPARE(s.page->form()->chorusType->currentText(), QStringLiteral("Flanger"));
    // Round brackets matter here: this is a list of eight times 33, whereas braces would make a
    // list of the two numbers 8 and 33.
    QCOMPARE(values(s.container.get(), kChorusDials), QList<uint>(8, 33));
    QCOMPARE(values(s.container.get(), kReverbDials), QList<uint>(5, 33));
    // Showing loaded data sends nothing back.
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestEffectPages::otherControlsChangeOnlyThemselves()
{
    System s(Vk451Info::instance(), makeSystem, oddEffects());
    // The complete stored data, so a change to any other parameter would be noticed.
    const QMap<QString, QString> before = s.container->data();
    s.page->form()->delayTempoSync->setCurrentIndex(4); // "1/2"
    QMap<QString, QString> after = s.container->data();
    // take() returns the new entry and removes it, and the rest must equal the earlier data. This
    // works because oddEffects() stores no tempo sync, so the earlier data has no such entry.
    QCOMPARE(after.take(key(PATCH_SYS_DEL_TEMPO_SYNC)), QStringLiteral("1/2"));
    QCOMPARE(after, before);
    QCOMPARE(takeInstrumentTraffic(*instrument_).writes.size(), 1);
}

void TestEffectPages::damperNoiseRow_data()
{
    QTest::addColumn<KeyboardInfo *>("model");
    QTest::addColumn<bool>("level");
    QTest::newRow("firmware 1.00: the switch") << static_cast<KeyboardInfo *>(Vk451v0100Info::instance()) << false;
    QTest::newRow("QN-4T: the level") << static_cast<KeyboardInfo *>(Vk451Info::instance()) << true;
    QTest::newRow("firmware 1.10: the level") << static_cast<KeyboardInfo *>(Vk451v0110Info::instance()) << true;
}

// The form holds both a switch and a level for the damper noise. The page shows the one the model
// has and binds only that one.
void TestEffectPages::damperNoiseRow()
{
    QFETCH(KeyboardInfo *, model);
    QFETCH(bool, level);
    System s(model, makeSystem);
    auto *ui = s.page->form();
    QCOMPARE(ui->damperNoiseWidget->isHidden(), level);
    QCOMPARE(ui->damperNoiseVolumeWidget->isHidden(), !level);
    // One side of each choice is cast to QWidget *, because the two controls are of different
    // classes and the conditional operator needs a common type.
    QWidget *shown = level ? static_cast<QWidget *>(ui->damperNoiseLevel) : ui->damperNoiseEnable;
    QWidget *unbound = level ? static_cast<QWidget *>(ui->damperNoiseEnable) : ui->damperNoiseLevel;
    QCOMPARE(EditorWidgetBase::partPsId(shown),
             level ? uint(PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME)
                   : uint(PATCH_SYSTEM_RESO_DAMPER_RESONANCE_NOISE_ENABLE));
    // The hidden control carries no parameter id at all.
    QVERIFY(!unbound->property("PSID").isValid());
    // One less than the 31 controls of the form, as one of the two damper noise controls is never
    // bound.
    QCOMPARE(s.page->parts().size(), 30);
}

// Master effects ------------------------------------------------------------------------------

void TestEffectPages::frequencyLists_data()
{
    // The value is what the message must carry, and the count tells the longer list from the
    // shorter one.
    QTest::addColumn<KeyboardInfo *>("model");
    QTest::addColumn<uint>("psId");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("count");
    auto *fine = static_cast<KeyboardInfo *>(Vk451Info::instance());
    auto *first = static_cast<KeyboardInfo *>(Vk451v0100Info::instance());
    QTest::newRow("fine low 50Hz") << fine << uint(PATCH_MAS_EQ_LOW_FREQ) << "50Hz" << 3 << 13;
    // Names found in both lists keep their value: 200Hz is 0 and 800Hz is 2 whether the list has
    // 13 items or three.
    QTest::newRow("fine low 200Hz") << fine << uint(PATCH_MAS_EQ_LOW_FREQ) << "200Hz" << 0 << 13;
    QTest::newRow("fine low 800Hz") << fine << uint(PATCH_MAS_EQ_LOW_FREQ) << "800Hz" << 2 << 13;
    QTest::newRow("fine mid2 8.0kHz") << fine << uint(PATCH_MAS_EQ_MID2_FREQ) << "8.0kHz" << 19 << 20;
    QTest::newRow("fine high 16kHz") << fine << uint(PATCH_MAS_EQ_HIGH_FREQ) << "16kHz" << 9 << 10;
    QTest::newRow("short low 200Hz") << first << uint(PATCH_MAS_EQ_LOW_FREQ) << "200Hz" << 0 << 3;
    QTest::newRow("short low 800Hz") << first << uint(PATCH_MAS_EQ_LOW_FREQ) << "800Hz" << 2 << 3;
    QTest::newRow("short mid1 2.5kHz") << first << uint(PATCH_MAS_EQ_MID1_FREQ) << "2.5kHz" << 4 << 8;
    QTest::newRow("short high 10.0kHz") << first << uint(PATCH_MAS_EQ_HIGH_FREQ) << "10.0kHz" << 2 << 3;
}

void TestEffectPages::frequencyLists()
{
    QFETCH(KeyboardInfo *, model);
    QFETCH(uint, psId);
    QFETCH(QString, item);
    QFETCH(int, value);
    QFETCH(int, count);
    Master m(model, makeMaster);
    QComboBox *box = nullptr;
    // The row gives a parameter id and not a widget, so the box is found through the binding of
    // the page's parts. The pointer stays null if none matches, which is checked next.
    for (EditorPartsMixin *part : m.page->parts())
        if (EditorWidgetBase::partPsId(part->widget()) == psId)
            box = qobject_cast<QComboBox *>(part->widget());
    QVERIFY(box);
    QCOMPARE(box->count(), count);
    const int index = box->findText(item);
    {
        // From another item, so that choosing this one is a change.
        const PsDataContainer::SendLevelScope unsent(m.container.get());
        // Index 0 is left for 1, and every other index for 0. Each list has at least three items,
        // so both exist.
        box->setCurrentIndex(index == 0 ? 1 : 0);
    }
    // Leaves only the tested choice to be counted.
    takeInstrumentTraffic(*instrument_);
    box->setCurrentIndex(index);
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QCOMPARE(traffic.writes.size(), 1);
    QCOMPARE(traffic.writes[0].psId, int(psId));
    QCOMPARE(traffic.writes[0].value, value);
    // Mid1 and Mid2 offer one list.
    QCOMPARE(m.page->form()->EQMid1Frequency->count(), m.page->form()->EQMid2Frequency->count());
    QCOMPARE(m.page->form()->comPosition->itemText(1), QStringLiteral("Post EQ"));
}

// The lists depend on the global current model, which the page reads when it is told to reload
// them. Changing the model alone is not enough.
void TestEffectPages::listsFollowTheModel()
{
    Master m(Vk451v0100Info::instance(), makeMaster);
    QCOMPARE(m.page->form()->EQLowFrequency->count(), 3);
    kub::skpr::data::currentKeyboardInfo = Vk451v0110Info::instance();
    m.page->reloadListsRecursively();
    // The same page now offers 13 items in place of three; the way back below shows that lists are
    // replaced and not added to.
    QCOMPARE(m.page->form()->EQLowFrequency->count(), 13);
    // The two lists also spell a frequency differently: "10kHz" here, "10.0kHz" in the shorter
    // one.
    QCOMPARE(m.page->form()->EQHighFrequency->itemText(7), QStringLiteral("10kHz"));
    kub::skpr::data::currentKeyboardInfo = Vk451v0100Info::instance();
    m.page->reloadListsRecursively();
    QCOMPARE(m.page->form()->EQHighFrequency->count(), 3);
}

void TestEffectPages::formerMidName()
{
    // Value 4 reads "2.5kHz"; data written with the former name "2.5Hz" still convert to it.
    const QMap<QString, QString> stored{{key(PATCH_MAS_EQ_MID1_FREQ), QStringLiteral("2.5Hz")},
                                        {key(PATCH_MAS_EQ_MID2_FREQ), QStringLiteral("4")}};
    // One box starts from the former name and the other from the bare number; both must end at the
    // same item.
    Master m(Vk451Info::instance(), makeMaster, stored);
    auto *ui = m.page->form();
    QCOMPARE(ui->EQMid1Frequency->currentText(), QStringLiteral("2.5kHz"));
    QCOMPARE(ui->EQMid2Frequency->currentText(), QStringLiteral("2.5kHz"));
    // The former name is understood when read but is not offered as a choice.
    QCOMPARE(ui->EQMid1Frequency->findText(QStringLiteral("2.5Hz")), -1);
    QCOMPARE(m.container->value(PATCH_MAS_EQ_MID1_FREQ, {}, 0), 4u);
    // Sends what is stored under the key, so the conversion to 4 is checked in the message too and
    // not just in the container.
    m.container->sendValueByKey(key(PATCH_MAS_EQ_MID1_FREQ));
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QCOMPARE(traffic.writes.size(), 1);
    QCOMPARE(traffic.writes[0].value, 4);
}

// As the class is declared in this source file, its moc output is included after it.
TONALIS_TEST_MAIN(TestEffectPages)
#include "tst_effectpages.moc"
