// The LFO wave selector on a small Tone page against the simulated instrument: what a stored
// value shows, how the Tone value 15 is resolved from the key-on timbre the container names (and
// what shows when it cannot be), that 15 stays stored, that other categories never read, and
// the wave pictures through list reloads.

#include <tests/support/ParameterWrites.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>
#include <ted/gui/framework/controls/LookupComboBox.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>

#include <QSignalSpy>
#include <QTest>

using namespace fixture;
using platform::instrument::SimulatedInstrument;
using kub::skpr::sysex::PsGetParameterId;

namespace {

// The area of the Work memory that the container of each page is set to, and where
// choiceIsStoredAndSent() looks for the value sent.
constexpr int kArea = 3;
// Keeps the wait for replies that never come short in silentInstrument().
constexpr int kShortTimeoutMs = 100;
// The position in this list is the number of the wave, so "SawDown" and 3 mean the same item.
const QStringList kWaveNames = {"Sin", "Tri", "SawUp", "SawDown", "Puls_1:3", "Puls_2:2", "Puls_3:1"};

uint toneId(const char *name)
{
    return uint(PsGetParameterId(PS::Tone, QLatin1String(name)));
}

// The address of one parameter read. The defaulted comparison lets QCOMPARE check whole lists,
// order included.
struct Read {
    int category, memType, number, psId;
    friend bool operator==(const Read &, const Read &) = default;
};

// Lists the parameter reads the instrument received, in log order. The log also holds outgoing
// entries, which are skipped, and messages of other kinds, which the decoder rejects.
QList<Read> reads(const SimulatedInstrument &instrument)
{
    QList<Read> found;
    for (const SimulatedInstrument::LogEntry &e : instrument.log()) {
        if (!e.incoming)
            continue;
        kub::skpr::sysex::IPRDecoder decoder;
        try {
            decoder.decode(e.bytes);
        } catch (const kub::skpr::sysex::msg_error &) {
            // An exception here only means that the message is not a parameter read, so it is no
            // test failure.
            continue;
        }
        const auto &h = decoder.header();
        found << Read{h.area.category, h.area.memType, h.area.number, h.parameterId};
    }
    return found;
}

// A page of the container's category with a vibrato and an LFO wave selector.
struct WavePage {
    // Builds the complete page inside the constructor, so a test can use vib and lfoSelector right
    // away. The callback keeps this and copies of the two name pointers, so the names must be
    // valid for as long as the callback may run.
    WavePage(int category, const char *vibrato, const char *lfo)
        : container(std::make_unique<PsDataContainer>(category))
    {
        container->setLocation(PS::Work, kArea);
        // While a container is busy, changes in the controls are shown but not stored, so this has
        // to end before a test relies on storing.
        container->endBusy();
        page.setPsDataContainer(container.get());
        // Set before setupEditor() is called, because both selectors are created in this callback
        // and are null until it has run.
        page.onSetup = [=, this](FixturePage *p) {
            vib = new LFOWaveSelectWidget(category, PsGetParameterId(PS::Category(category), QLatin1String(vibrato)), p);
            lfoSelector = new LFOWaveSelectWidget(category, PsGetParameterId(PS::Category(category), QLatin1String(lfo)), p);
            p->addChildEditor(vib);
            p->addChildEditor(lfoSelector);
        };
        page.reloadListsRecursively();
        page.setupEditor();
    }

    // Declared before page, so it is destroyed after it: the page and its selectors hold a plain
    // pointer to the container and must go first.
    std::unique_ptr<PsDataContainer> container;
    FixturePage page;
    LFOWaveSelectWidget *vib = nullptr;
    LFOWaveSelectWidget *lfoSelector = nullptr;
};

struct TonePage : WavePage {
    TonePage() : WavePage(PS::Tone, "TONE_TONE_LFO_VIB_WAVE", "TONE_TONE_LFO_LFO_WAVE") {}
};

bool hasPicture(const LookupComboBox *box, int item)
{
    return !box->itemIcon(item).isNull();
}

} // namespace

class TestLfoWaveSelect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void wavePictures();
    void form();
    void toneValues_data();
    void toneValues();
    void silentInstrument();
    void otherCategoriesNeverRead_data();
    void otherCategoriesNeverRead();
    void choiceIsStoredAndSent();
    void picturesFollowTheItems();

private:
    // Shared by the tests of this class; init() brings it back to a known state before each one.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestLfoWaveSelect::initTestCase()
{
    // The simulated instrument has to exist before the communicator is asked whether it is
    // connected.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // Done once, before any page loads its item lists.
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestLfoWaveSelect::init()
{
    // silentInstrument() leaves the instrument mute, so without this the tests after it would get
    // no replies.
    answerAgain(*instrument_);
    instrument_->clearLog();
}

// Seven small pictures, none of them blank and no two alike.
void TestLfoWaveSelect::wavePictures()
{
    const QStringList &paths = LFOWaveSelectWidget::wavePicturePaths();
    QCOMPARE(paths.size(), 7);
    QList<QImage> images;
    for (const QString &path : paths) {
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(40, 30));
        // A picture counts as drawn as soon as one pixel is more than half opaque; both loops stop
        // at that pixel.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 128;
        QVERIFY2(drawn, qPrintable(path));
        // QImage compares by content, so two files with the same drawing are found even though
        // their paths differ.
        QVERIFY(!images.contains(image));
        images << image;
    }
}

void TestLfoWaveSelect::form()
{
    TonePage fixture;
    LookupComboBox *box = fixture.vib->waveList();
    QCOMPARE(box->objectName(), QString("lfoWaveList"));
    QCOMPARE(fixture.vib->category(), int(PS::Tone));
    QCOMPARE(box->minimumHeight(), 40);
    QCOMPARE(box->maximumHeight(), 45);
    QCOMPARE(box->iconSize(), QSize(27, 27));
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // Checks the order too, since the position of an item is the value it stands for.
    QCOMPARE(items, kWaveNames);
    for (int i = 0; i < box->count(); ++i)
        QVERIFY(hasPicture(box, i));
    // The box carries the id of the parameter it edits as a dynamic property.
    QCOMPARE(box->property("PSID").toUInt(), toneId("TONE_TONE_LFO_VIB_WAVE"));
    QCOMPARE(fixture.page.childEditors().size(), 2);
}

// The rows cover three outcomes: a value shown as it is, a 15 resolved by reading the timbre, and
// a 15 that cannot be resolved and falls back to item 0. An index of -1 means that nothing is
// selected.
void TestLfoWaveSelect::toneValues_data()
{
    QTest::addColumn<QString>("stored"); // both selectors; empty: nothing stored (default 15)
    QTest::addColumn<int>("timbreType"); // -1: not stored
    QTest::addColumn<int>("timbreNumber");
    QTest::addColumn<int>("vibShown");
    QTest::addColumn<int>("lfoShown");
    QTest::addColumn<int>("readCategory"); // -1: no read at all
    QTest::addColumn<int>("readMemType");
    QTest::addColumn<int>("readArea");

    // The instrument holds, in every timbre area the rows name, the vibrato wave 4 and the LFO wave 5.
    QTest::newRow("stored number") << "2" << 2 << 25 << 2 << 2 << -1 << 0 << 0;
    // A name is accepted as well as a number; "SawDown" stands at position 3.
    QTest::newRow("stored name") << "SawDown" << 2 << 25 << 3 << 3 << -1 << 0 << 0;
    // Timbre type 2 is a drum in these rows, and the number decides the memory: 25 falls into the
    // user range and means area 3 there, while 7 in the next row is preset area 7.
    QTest::newRow("default 15, drum user tone") << "" << 2 << 25 << 4 << 5 << int(PS::Drum) << int(PS::User) << 3;
    QTest::newRow("15, drum preset") << "15" << 2 << 7 << 4 << 5 << int(PS::Drum) << int(PS::Preset) << 7;
    QTest::newRow("15, melody preset") << "15" << 0 << 12 << 4 << 5 << int(PS::Melody) << int(PS::Preset) << 12;
    QTest::newRow("15, layer tone") << "15" << 5 << 0 << 4 << 5 << int(PS::LayerTone) << int(PS::Preset) << 0;
    // Type 6 names no timbre category, so there is nothing to read and the first wave is shown.
    QTest::newRow("15, type outside the timbres") << "15" << 6 << 0 << 0 << 0 << -1 << 0 << 0;
    // The type is valid here, but 16000 belongs to neither the preset nor the user numbers.
    QTest::newRow("15, number in no range") << "15" << 2 << 16000 << 0 << 0 << -1 << 0 << 0;
    // Unlike an unresolved 15, a number without an item clears the selection instead of showing
    // the first wave.
    QTest::newRow("no item") << "9" << 2 << 25 << -1 << -1 << -1 << 0 << 0;
    // Cut to 4 bits, 16 would become 0 and wrongly show the first wave.
    QTest::newRow("past the 4 bits") << "16" << 2 << 25 << -1 << -1 << -1 << 0 << 0;
    QTest::newRow("neither name nor number") << "Square" << 2 << 25 << -1 << -1 << -1 << 0 << 0;
}

// Values other than 15 show as they are, without a read; 15 shows the wave of the key-on timbre
// that the container names, read from its area, and stays stored.
void TestLfoWaveSelect::toneValues()
{
    QFETCH(QString, stored);
    QFETCH(int, timbreType);
    QFETCH(int, timbreNumber);
    QFETCH(int, vibShown);
    QFETCH(int, lfoShown);
    QFETCH(int, readCategory);
    QFETCH(int, readMemType);
    QFETCH(int, readArea);

    // For each timbre category, the parameters that hold its vibrato and LFO wave. The table
    // serves twice, to fill the instrument and to build the expected reads.
    static const QHash<int, QPair<const char *, const char *>> waves = {
        {PS::Melody, {"MELODY_LFO_VIB_WAVE", "MELODY_LFO_LFO_WAVE"}},
        {PS::Drum, {"DRUM_DRUM_LFO_VIB_WAVE", "DRUM_DRUM_LFO_LFO_WAVE"}},
        {PS::LayerTone, {"LAYERTONE_LAYERTONE_LFO_VIB_WAVE", "LAYERTONE_LAYERTONE_LFO_LFO_WAVE"}},
    };
    // Rows that expect no read leave the instrument unprepared. The two waves differ, 4 and 5, so
    // a selector that read the other one's parameter would show the wrong item.
    if (readCategory >= 0) {
        const auto category = PS::Category(readCategory);
        const auto [vibrato, lfo] = waves.value(readCategory);
        instrument_->setValue(category, PS::MemType(readMemType), readArea, PsGetParameterId(category, vibrato), {}, 0, 4);
        instrument_->setValue(category, PS::MemType(readMemType), readArea, PsGetParameterId(category, lfo), {}, 0, 5);
    }

    TonePage fixture;
    PsDataContainer *data = fixture.container.get();
    const uint vibId = toneId("TONE_TONE_LFO_VIB_WAVE");
    const uint lfoId = toneId("TONE_TONE_LFO_LFO_WAVE");
    data->sendLevel = -1; // the set-up of the container stays off the instrument
    // An empty string means that neither wave is set, which leaves the container's default in
    // place.
    if (!stored.isEmpty()) {
        data->setValueString(stored, vibId, {}, 0, true);
        data->setValueString(stored, lfoId, {}, 0, true);
    }
    if (timbreType >= 0) {
        data->setValueString(QString::number(timbreType), toneId("TONE_TONE_KEYON_TIMBRE_TYPE"), {}, 0, true);
        data->setValueString(QString::number(timbreNumber), toneId("TONE_TONE_KEYON_TIMBRE_NUM"), {}, 0, true);
    }
    data->sendLevel = 0;
    // Taken after the set-up and before the reload, so it is the default in the row that stores
    // nothing.
    const QString vibBefore = data->valueString(vibId, {}, 0);
    // Created after the set-up, so it counts only what the reload itself sends.
    QSignalSpy sent(data, SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    // Drops earlier traffic, so the reads compared below belong to the reload.
    instrument_->clearLog();

    fixture.page.reloadAllParts();

    QCOMPARE(fixture.vib->waveList()->currentIndex(), vibShown);
    QCOMPARE(fixture.lfoSelector->waveList()->currentIndex(), lfoShown);
    // With no selection the index is -1, which is no valid position in kWaveNames.
    if (vibShown >= 0)
        QCOMPARE(fixture.vib->waveList()->currentText(), kWaveNames.at(vibShown));
    // Exactly one read per selector, vibrato first, or an empty list when the value needs no
    // timbre.
    QList<Read> expected;
    if (readCategory >= 0) {
        const auto category = PS::Category(readCategory);
        const auto [vibrato, lfo] = waves.value(readCategory);
        expected << Read{readCategory, readMemType, readArea, PsGetParameterId(category, vibrato)}
                 << Read{readCategory, readMemType, readArea, PsGetParameterId(category, lfo)};
    }
    // An additional, missing or swapped read fails here, not only a wrong address.
    QCOMPARE(reads(*instrument_), expected);
    // What was stored stays stored and nothing goes to the instrument.
    QCOMPARE(data->valueString(vibId, {}, 0), vibBefore);
    // Showing the resolved wave must not look like a user's choice, which would replace the stored
    // 15.
    QCOMPARE(sent.size(), 0);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

// Without an answer a stored 15 shows the first wave.
void TestLfoWaveSelect::silentInstrument()
{
    TonePage fixture;
    PsDataContainer *data = fixture.container.get();
    data->sendLevel = -1;
    // The same drum user tone as in toneValues(), so the timbre can be resolved and only the reply
    // is missing.
    data->setValueString(QStringLiteral("2"), toneId("TONE_TONE_KEYON_TIMBRE_TYPE"), {}, 0, true);
    data->setValueString(QStringLiteral("25"), toneId("TONE_TONE_KEYON_TIMBRE_NUM"), {}, 0, true);
    data->sendLevel = 0;
    data->beginBusy(); // shown, not stored
    // Moves both boxes off the first wave, so the "Sin" expected below has to come from the reload
    // and not from the initial selection.
    fixture.vib->waveList()->setCurrentIndex(3);
    fixture.lfoSelector->waveList()->setCurrentIndex(3);
    data->endBusy();

    // Set before the reload, which waits for each unanswered read.
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    instrument_->clearLog();
    fixture.page.reloadAllParts();
    QCOMPARE(fixture.vib->waveList()->currentText(), QString("Sin"));
    QCOMPARE(fixture.lfoSelector->waveList()->currentText(), QString("Sin"));
    // Both selectors ask once: the first failure does not keep the second from trying, and neither
    // repeats its request.
    QCOMPARE(reads(*instrument_).size(), 2);
    // The wave was never stored in this test, so this is the default, untouched by the fallback to
    // "Sin".
    QCOMPARE(data->valueString(toneId("TONE_TONE_LFO_VIB_WAVE"), {}, 0), QString("15"));
}

void TestLfoWaveSelect::otherCategoriesNeverRead_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("vibrato");
    QTest::addColumn<QString>("lfo");
    QTest::newRow("melody") << int(PS::Melody) << "MELODY_LFO_VIB_WAVE" << "MELODY_LFO_LFO_WAVE";
    QTest::newRow("drum") << int(PS::Drum) << "DRUM_DRUM_LFO_VIB_WAVE" << "DRUM_DRUM_LFO_LFO_WAVE";
    QTest::newRow("layer tone") << int(PS::LayerTone) << "LAYERTONE_LAYERTONE_LFO_VIB_WAVE"
                                << "LAYERTONE_LAYERTONE_LFO_LFO_WAVE";
}

// Outside the Tone category the page base shows the value; 15 is no item there and reads nothing.
void TestLfoWaveSelect::otherCategoriesNeverRead()
{
    QFETCH(int, category);
    QFETCH(QString, vibrato);
    QFETCH(QString, lfo);
    // The strings behind qPrintable() live only until this statement ends, so the page has to
    // create its selectors within the constructor.
    WavePage fixture(category, qPrintable(vibrato), qPrintable(lfo));
    PsDataContainer *data = fixture.container.get();
    const uint vibId = PsGetParameterId(PS::Category(category), vibrato);
    const uint lfoId = PsGetParameterId(PS::Category(category), lfo);
    data->sendLevel = -1;
    // The value that would start a timbre read on a Tone page.
    data->setValueString(QStringLiteral("15"), vibId, {}, 0, true);
    // The second selector gets an ordinary wave, to show that the reload did reach the page.
    data->setValueString(QStringLiteral("Puls_2:2"), lfoId, {}, 0, true);
    data->sendLevel = 0;
    instrument_->clearLog();

    fixture.page.reloadAllParts();
    QCOMPARE(fixture.lfoSelector->waveList()->currentText(), QString("Puls_2:2"));
    // Covers both selectors, so the stored 15 did not lead to a read either.
    QVERIFY(reads(*instrument_).isEmpty());
    QCOMPARE(data->valueString(vibId, {}, 0), QString("15"));
}

// A wave the user picks is stored and sent like any combo box value.
void TestLfoWaveSelect::choiceIsStoredAndSent()
{
    TonePage fixture;
    // Brings the boxes to the stored state first, so that the choice below is a change made by
    // hand.
    fixture.page.reloadAllParts();
    const uint vibId = toneId("TONE_TONE_LFO_VIB_WAVE");
    // The container is not busy here, so changing the index is stored the way a user's choice is.
    fixture.vib->waveList()->setCurrentIndex(1);
    QCOMPARE(fixture.container->valueString(vibId, {}, 0), QString("Tri"));
    // The container keeps the name while the instrument gets the number, 1 for "Tri". The check
    // retries with the event loop running, as the value may arrive after the call has returned.
    QTRY_COMPARE(instrument_->value(PS::Tone, PS::Work, kArea, int(vibId), {}, 0), 1);
}

// Pictures go with the first seven items whatever list the box gets, also after a reload of the
// item lists, which replaces the items.
void TestLfoWaveSelect::picturesFollowTheItems()
{
    TonePage fixture;
    LookupComboBox *box = fixture.lfoSelector->waveList();

    fixture.page.reloadListsRecursively();
    QCOMPARE(box->count(), 7);
    for (int i = 0; i < 7; ++i)
        QVERIFY(hasPicture(box, i));

    // Replacing the items can change the selection; while the container is busy that is not stored
    // as a new value.
    fixture.container->beginBusy();
    // Two items more than there are pictures: positions 0 to 6 get one and 7 and 8 stay without.
    box->setItemList(kWaveNames + QStringList({"Extra 1", "Extra 2"}));
    QCOMPARE(box->count(), 9);
    for (int i = 0; i < 7; ++i)
        QVERIFY(hasPicture(box, i));
    QVERIFY(!hasPicture(box, 7));
    QVERIFY(!hasPicture(box, 8));

    // Fewer items than pictures, so handing them out has to stop at the end of the list. The names
    // do not matter, only the positions.
    box->setItemList({"A", "B", "C"});
    QCOMPARE(box->count(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(hasPicture(box, i));
    fixture.container->endBusy();
}

TONALIS_TEST_MAIN(TestLfoWaveSelect)
#include "tst_lfowaveselect.moc"
