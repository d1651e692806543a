// The editor windows of the tone, layer-tone, stretch-tune, System, stage-setting, Spec, table, wave parameter, resonator and LM categories: each is the form of its category with its
// page in the content area, its settings under the category's keys and its files under the
// category's extension.

#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/FormFixture.h>

#include <ted/gui/editors/dsp/SystemEditor.h>
#include <ted/gui/editors/envelope/LayerToneEditorForms.h>
#include <ted/gui/editors/patch/PatchEditor.h>
#include <ted/gui/editors/patch/SpecEditor.h>
#include <ted/gui/editors/table/TableEditorForms.h>
#include <ted/gui/editors/tone/ToneEditorForms.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace kub::ted::gui;
using formfixture::DataFolder;
namespace PS = kub::skpr::sysex::PS;

using FormFactory = std::function<EditorFormBase *()>;
// Builds the editor form of one category per row against a simulated instrument and checks it from
// construction to closing. Qt Test runs the setup once, then pairs the data function with the
// check by its "_data" suffix and calls the check afresh for each row. The rows share the
// simulator, the keyboard description and the item string table, while the form and its data
// folder belong to one row. Declaring the factory as a metatype lets it travel in a test data
// column.
Q_DECLARE_METATYPE(FormFactory)

class TestEditorForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void forms_data();
    void forms();

private:
    std::unique_ptr<platform::instrument::SimulatedInstrument> instrument_;
};

void TestEditorForms::initTestCase()
{
    // Comes first because the communicator must report a connection in the next check; if that
    // fails, no row runs.
    instrument_ = std::make_unique<platform::instrument::SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // The pages that depend on the firmware ask the connected model's description.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0110Info::instance();
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

// Teardown goes in reverse: the communicator is deleted while the simulated instrument it talked
// to still exists.
void TestEditorForms::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Rows carry a factory, not a finished form, so that each window is built inside the check, after
// its data folder. The streamed types must match the columns, hence the explicit FormFactory and
// int casts; Qt Test stores a streamed string literal as a QString.
void TestEditorForms::forms_data()
{
    QTest::addColumn<FormFactory>("create");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("page");
    // Keeps its trailing underscore for settings keys; the check chops it off for titles and list
    // file names. "Patch_" gives the key "Patch_WindowGeometry" and the title "Patch Editor".
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("extension");

    QTest::newRow("Patch") << FormFactory([] { return new PatchEditor; }) << int(PS::Patch)
        << "kub::ted::gui::PatchEditorWidget" << "Patch_" << "patch";
    QTest::newRow("Spec") << FormFactory([] { return new SpecEditor; }) << int(PS::Spec)
        << "kub::ted::gui::SpecEditorWidget" << "Spec_" << "spec";
    QTest::newRow("Tone") << FormFactory([] { return new ToneEditor; }) << int(PS::Tone)
        << "kub::ted::gui::ToneEditorWidget" << "Tone_" << "tone";
    QTest::newRow("Piano") << FormFactory([] { return new PianoEditor; }) << int(PS::Piano)
        << "kub::ted::gui::PianoEditorWidget" << "Piano_" << "piano";
    QTest::newRow("Melody") << FormFactory([] { return new MelodyEditor; }) << int(PS::Melody)
        << "kub::ted::gui::MelodyEditorWidget" << "Melody_" << "melody";
    QTest::newRow("Drum") << FormFactory([] { return new DrumEditor; }) << int(PS::Drum)
        << "kub::ted::gui::DrumEditorWidget" << "Drum_" << "drum";
    QTest::newRow("LayerTone") << FormFactory([] { return new LayerToneEditor; }) << int(PS::LayerTone)
        << "kub::ted::gui::LayerToneEditorWidget" << "LayerTone_" << "layertone";
    QTest::newRow("Split") << FormFactory([] { return new SplitEditor; }) << int(PS::Split)
        << "kub::ted::gui::SplitEditorWidget" << "Split_" << "split";
    QTest::newRow("Inst") << FormFactory([] { return new InstEditor; }) << int(PS::Inst)
        << "kub::ted::gui::InstEditorWidget" << "Inst_" << "inst";
    QTest::newRow("StretchTune") << FormFactory([] { return new StretchTuneEditor; }) << int(PS::StretchTune)
        << "kub::ted::gui::StretchTuneEditorWidget" << "StretchTune_" << "stretchtune";
    QTest::newRow("ToneStretchTune") << FormFactory([] { return new ToneStretchTuneEditor; }) << int(PS::ToneStretchTune)
        << "kub::ted::gui::ToneStretchTuneEditorWidget" << "ToneStretchTune_" << "tonestretchtune";
    QTest::newRow("System") << FormFactory([] { return new SystemEditor; }) << int(PS::System)
        << "kub::ted::gui::SystemEditorWidget" << "System_" << "system";
    QTest::newRow("ExtTbl") << FormFactory([] { return new ExtTblEditor; }) << int(PS::ExtTbl)
        << "kub::ted::gui::ExtTblEditorWidget" << "ExtTbl_" << "exttbl";
    QTest::newRow("Table") << FormFactory([] { return new TableEditor; }) << int(PS::Table)
        << "kub::ted::gui::TableEditorWidget" << "Table_" << "table";
    QTest::newRow("WaveParam") << FormFactory([] { return new WaveParamEditor; }) << int(PS::WaveParam)
        << "kub::ted::gui::WaveParamEditorWidget" << "WaveParam_" << "waveparam";
    QTest::newRow("Resonator") << FormFactory([] { return new ResonatorEditor; }) << int(PS::Resonator)
        << "kub::ted::gui::ResonatorEditorWidget" << "Resonator_" << "resonator";
    QTest::newRow("LMMelody") << FormFactory([] { return new LMMelodyEditor; }) << int(PS::LMMelody)
        << "kub::ted::gui::LMMelodyEditorWidget" << "LMMelody_" << "lmmelody";
    QTest::newRow("LMPiano") << FormFactory([] { return new LMPianoEditor; }) << int(PS::LMPiano)
        << "kub::ted::gui::LMPianoEditorWidget" << "LMPiano_" << "lmpiano";
}

void TestEditorForms::forms()
{
    QFETCH(FormFactory, create);
    QFETCH(int, category);
    QFETCH(QString, page);
    QFETCH(QString, prefix);
    QFETCH(QString, extension);
    // Declared before the form, so the list file is written before the form is built, and the form
    // is destroyed before the folder object.
    DataFolder folder(category, 2);
    folder.writeList(QStringLiteral("Preset"), {"First", "Second"});

    std::unique_ptr<EditorFormBase> form(create());
    QCOMPARE(form->category(), category);
    QCOMPARE(int(form->container()->category()), category);
    // Compares the exact runtime class: a page class without Q_OBJECT would report its base's name
    // and fail here.
    QCOMPARE(QString::fromLatin1(form->editor()->metaObject()->className()), page);
    QCOMPARE(form->editor()->parentWidget(), form->findChild<QWidget *>(QStringLiteral("widget")));
    // The page must edit the very container the form holds, not another one of the same category.
    QCOMPARE(form->editor()->psDataContainer(), form->container());
    // The extension column has no dot; for Patch the path must end in "/Data/X.patch".
    QVERIFY(form->psFilePath(QStringLiteral("X")).endsWith(QStringLiteral("/Data/X.") + extension));
    QCOMPARE(form->psListFilePath(0), folder.listPath(QStringLiteral("Preset")));
    // Pins the name itself, beyond agreement with the fixture's path: "LayerTone_" requires
    // "PresetLayerTone".
    QVERIFY(form->psListFilePath(0).contains(QLatin1String("Preset") + prefix.chopped(1)));
    // The list stays empty until the host fills it.
    auto *list = form->findChild<QTreeWidget *>(QStringLiteral("psTreeWidget"));
    QCOMPARE(list->topLevelItemCount(), 0);

    // The test plays the host here; the title and file names are checked only after both calls.
    form->initialize();
    form->endContainerBusy();
    QCOMPARE(form->windowTitle(), prefix.chopped(1) + QStringLiteral(" Editor"));
    QCOMPARE(form->psFileNames(), (QStringList{"First", "Second"}));
    // False if the form refuses to close. The geometry key is looked up afterwards, and since each
    // row has its own prefix, an earlier row's key cannot satisfy it.
    QVERIFY(form->close());
    QVERIFY(kub::ted::data::EditorSettings::instance()->values.contains(prefix + QStringLiteral("WindowGeometry")));
}

// The test class is defined in a .cpp, so its moc output must be included after it.
TONALIS_TEST_MAIN(TestEditorForms)
#include "tst_editorforms.moc"
