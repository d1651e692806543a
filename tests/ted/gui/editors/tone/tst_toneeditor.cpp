// The tone sub-page against the simulated instrument, on a Tone container read from a Work area:
// its bindings in their order with the values read, its lists, the hidden pan mode that still
// follows loads, the DSP window's button, the envelope knobs that stay unbound, and a change that
// writes one parameter to the instrument.

#include "../../../../ParameterWrites.h"

#include <ToneEditorWidgetSub.h>

#include <EditorPartsMixin.h>
#include <IlluminatedSwitchButton.h>
#include <KeyboardCommunicator.h>
#include <PsDataContainer.h>
#include <PsItemStringTable.h>
#include <PsWholeSet.h>
#include <SimulatedInstrument.h>
#include <UndoBuffer.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDial>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

constexpr int kArea = 6;

// Values the instrument holds for the tests' Work tone, none of them a default.
const QList<QPair<uint, int>> kSeeded{
    {73, 3},   // TONE_TONE_STRETCH_TUNING: "Piano3"
    {46, 1},   // TONE_TONE_KFF_KEYOFF_TOUCH_TBL
    {44, 3},   // TONE_TONE_TVF_KEYOFF_TOUCH_TBL
    {42, 4},   // TONE_TONE_TVA_KEYOFF_TOUCH_TBL
    {75, 1},   // TONE_TONE_DYNAMIC_PANNING
    {76, 0},   // TONE_TONE_DSPPAN: "Pre DSP"
    {94, 1},   // TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF
    {95, 1},   // TONE_TONE_ADDITIONAL_LEGATO_ONOFF
    {96, 1},   // TONE_TONE_ADDITIONAL_MONOMODE_ONOFF
    {93, 77},  // TONE_TONE_ADDITIONAL_PORTAMENTO_TIME
};

void seedInstrument(const QList<QPair<uint, int>> &values)
{
    auto *communicator = kub::ted::data::keyboardCommunicatorTed();
    for (const auto &[psId, value] : values)
        communicator->sendParameterValue(PS::Tone, int(psId), value, 0, kArea, {}, PS::Work);
}

// The sub-page as the root of its own tree, on the Work tone read from the instrument.
struct SubPage {
    std::unique_ptr<PsDataContainer> container = std::make_unique<PsDataContainer>(PS::Tone);
    ToneEditorWidgetSub page;

    SubPage()
    {
        // As the hosts do: set up on the busy container, then read the tone and show it.
        container->setLocation(PS::Work, kArea);
        page.setPsDataContainer(container.get());
        page.reloadListsRecursively();
        page.setupEditor();
        container->endBusy();
        PsReceiveAllParameters(container.get(), PS::Work, kArea);
        page.reloadAllParts();
    }
    template <typename T> T *child(const QString &name) { return page.findChild<T *>(name); }
};

} // namespace

class TestToneEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void subPageBindings_data();
    void subPageBindings();
    void subPageTexts_data();
    void subPageTexts();
    void stretchTuningItems();
    void panModeHiddenButLoaded();
    void dspWindowButton();
    void envelopeKnobsUnbound();
    void subPageChangeWritesOnce();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestToneEditor::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    seedInstrument(kSeeded);
    takeParameterWrites(*instrument_);
}

void TestToneEditor::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestToneEditor::subPageBindings_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("className");
    QTest::addColumn<uint>("psId");

    const char *combo = "kub::ted::gui::EditorPartsComboBox";
    const char *lookup = "kub::ted::gui::LookupComboBox";
    const char *lamp = "kub::ted::gui::EditorPartsIlluminatedSwitchButton";
    QTest::newRow("stretchTuning") << 0 << combo << 73u;
    QTest::newRow("kffKeyOffTouchTable") << 1 << lookup << 46u;
    QTest::newRow("tvfKeyOffTouchTable") << 2 << lookup << 44u;
    QTest::newRow("tvaKeyOffTouchTable") << 3 << lookup << 42u;
    QTest::newRow("dynamicPan") << 4 << lamp << 75u;
    QTest::newRow("postDSP") << 5 << lamp << 76u;
    QTest::newRow("portamento") << 6 << lamp << 94u;
    QTest::newRow("legato") << 7 << lamp << 95u;
    QTest::newRow("monoMode") << 8 << lamp << 96u;
    QTest::newRow("portamentoTime") << 9 << "kub::ted::gui::SimpleFader" << 93u;
}

void TestToneEditor::subPageBindings()
{
    QFETCH(int, order);
    QFETCH(QString, className);
    QFETCH(uint, psId);

    SubPage sub;
    const QList<EditorPartsMixin *> parts = sub.page.parts();
    QCOMPARE(parts.size(), 10);
    QWidget *widget = parts.at(order)->widget();
    QCOMPARE(widget->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(EditorWidgetBase::partPsId(widget), psId);
    QCOMPARE(EditorWidgetBase::partPsBlock(widget), kub::skpr::sysex::BlockNumber());
    QCOMPARE(EditorWidgetBase::partPsIndex(widget), 0u);

    // It shows the value read from the instrument, which is not the parameter's default.
    const int seeded = std::find_if(kSeeded.cbegin(), kSeeded.cend(), [&](auto &p) { return p.first == psId; })->second;
    QCOMPARE(sub.container->value(psId, {}, 0), uint(seeded));
    QVERIFY(sub.container->value(psId, {}, 0) != sub.container->defaultValue(sub.container->key(psId, {}, 0)));
    QCOMPARE(parts.at(order)->valueString(), sub.container->valueString(psId, {}, 0));
}

void TestToneEditor::subPageTexts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");

    QTest::newRow("resonance") << "tvfResonanceLabel" << "Reso\nnance";
    QTest::newRow("stretch") << "lineSelectLabel_2" << "Stretch Tuning";
    QTest::newRow("dsp button") << "dspEditButton" << "DSP EDIT";
    QTest::newRow("post dsp") << "postDSP" << "Post DSP";
    QTest::newRow("portamento") << "portamento" << "Enable";
    QTest::newRow("key-off touch sense") << "keyOffTvaTouchSenseLabel" << "Touch\nSense";
    QTest::newRow("release group") << "tvaReleaseGroup" << "Release";
    QTest::newRow("key-off group") << "groupBoxKFFKeyOff" << "KeyOff (Develop)";
}

void TestToneEditor::subPageTexts()
{
    QFETCH(QString, object);
    QFETCH(QString, text);

    SubPage sub;
    QObject *found = sub.page.findChild<QObject *>(object);
    QVERIFY(found);
    if (auto *group = qobject_cast<QGroupBox *>(found))
        QCOMPARE(group->title(), text);
    else
        QCOMPARE(found->property("text").toString(), text);
}

void TestToneEditor::stretchTuningItems()
{
    SubPage sub;
    auto *box = sub.child<QComboBox>("stretchTuning");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QCOMPARE(items, QStringList({"OFF", "Piano1", "Piano2", "Piano3", "Piano4", "Piano5", "E.Piano1", "E.Piano2"}));
    QCOMPARE(box->currentText(), QStringLiteral("Piano3"));
}

void TestToneEditor::panModeHiddenButLoaded()
{
    SubPage sub;
    sub.page.show();
    auto *group = sub.child<QGroupBox>("groupBoxPanMode");
    auto *dynamicPan = sub.child<kub::IlluminatedSwitchButton>("dynamicPan");
    QVERIFY(!group->isVisible());
    QVERIFY(dynamicPan->state());

    // A load (here: values stored without the page) reaches the hidden switches on the next reload.
    sub.container->setValue(0, 75, {}, 0, false);
    sub.container->setValue(1, 76, {}, 0, false);
    sub.page.reloadAllParts();
    QVERIFY(!group->isVisible());
    QVERIFY(!dynamicPan->state());
    QVERIFY(sub.child<kub::IlluminatedSwitchButton>("postDSP")->state());
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestToneEditor::dspWindowButton()
{
    SubPage sub;
    sub.page.show();
    auto *button = sub.child<QPushButton>("dspEditButton");
    QWidget *window = sub.page.childEditors().value(0);
    QVERIFY(window);
    QVERIFY(window->isWindow());
    QVERIFY(!window->isVisible());
    QVERIFY(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(window->isVisible());
    QVERIFY(!button->isEnabled());

    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(button->isEnabled());
}

void TestToneEditor::envelopeKnobsUnbound()
{
    SubPage sub;
    const QStringList knobs{"pitchAttackTime", "pitchAttackLevel", "pitchReleaseTime", "pitchReleaseLevel",
                            "filterAttackTime", "filterDecayTime", "filterReleaseTime", "filterInitLevel",
                            "filterAttackLevel", "filterDecayLevel", "filterReleaseLevel", "ampAttackTime",
                            "ampDecayTime", "ampReleaseTime", "ampInitLevel", "ampAttackLevel", "ampDecayLevel"};
    const QMap<QString, QString> before = sub.container->data();
    for (const QString &name : knobs) {
        auto *knob = sub.child<QDial>(name);
        QVERIFY2(knob, qPrintable(name));
        knob->setValue(knob->value() + 5);
    }
    QCOMPARE(sub.container->data(), before);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(sub.page.undoBuffer()->items().size(), 1); // the null item alone
}

void TestToneEditor::subPageChangeWritesOnce()
{
    SubPage sub;
    sub.page.show();
    QTest::mouseClick(sub.child<QAbstractButton>("legato"), Qt::LeftButton);

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].category, int(PS::Tone));
    QCOMPARE(writes[0].memType, int(PS::Work));
    QCOMPARE(writes[0].number, kArea);
    QCOMPARE(writes[0].psId, 95);
    QCOMPARE(writes[0].value, 0);
    QCOMPARE(sub.container->value(95, {}, 0), 0u);
    // Put the instrument back for the cases after this one.
    seedInstrument({{95, 1}});
    takeParameterWrites(*instrument_);
}

QTEST_MAIN(TestToneEditor)
#include "tst_toneeditor.moc"
