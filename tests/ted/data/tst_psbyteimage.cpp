// Byte images: bit fields, structure sizes, packing and unpacking by the placement files, and a
// whole container to an image and back.

#include <tests/support/TestMain.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsTemplate.h>
#include <ted/data/byteimage/PsByteImage.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::ted::data;
using platform::instrument::SimulatedInstrument;

namespace {

// Returns the keys in the order of the placement file, which packAndUnpack() relies on when it
// compares by position. In a line such as "|A|0,0,7" the key is the part before the first comma. A
// file that cannot be opened gives an empty list, so callers check the list before they use it.
QStringList placementKeys(int category)
{
    QFile file(kub::skpr::sysex::PsGetBitPlacementPath(PS::Category(category)));
    QStringList keys;
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (!line.isEmpty())
                keys << QString::fromLatin1(line.split(',').first());
        }
    }
    return keys;
}

} // namespace

class TestPsByteImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void writeBitField_data();
    void writeBitField();
    void readBitField_data();
    void readBitField();
    void fieldsRoundTripEverywhere();
    void structSizes_data();
    void structSizes();
    void packAndUnpack();
    void everyPlacedCategoryRoundTrips_data();
    void everyPlacedCategoryRoundTrips();
    void categoriesWithoutPlacement();
    void placementFileReadAnew();
    void laterValueCounts();
    void containerRoundTrip();
    void applySendsNothingAndSkipsKeys();
    void priorityParametersComeFirst();
    void applyCallsTheHookWithoutReentry();
    void applyStopsWhenTheHookDestroysTheContainer();

private:
    // Lives from initTestCase() to cleanupTestCase(), so all tests share one instrument.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestPsByteImage::initTestCase()
{
    // The instrument has to exist before the communicator is asked whether it is connected.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

void TestPsByteImage::cleanupTestCase()
{
    // Taken down in the reverse order: the communicator goes while the instrument still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestPsByteImage::writeBitField_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<uint>("value");
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("last");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("ok");
    // Bits 4 to 11 hold 8 bits, so 0xABC is cut to 0xBC. Its C fills the upper half of byte 0 and
    // its B the lower half of byte 1, giving c0 0b; the empty image grows to two bytes.
    QTest::newRow("grows, keeps low bits") << QByteArray() << 0xABCu << 4u << 11u << QByteArray::fromHex("c00b") << true;
    // Bits 12 to 19 are the upper half of byte 1 and the lower half of byte 2: 34 becomes f4 and
    // 56 becomes 5f.
    QTest::newRow("keeps the bits around") << QByteArray::fromHex("123456") << 0xFFu << 12u << 19u
                                           << QByteArray::fromHex("12f45f") << true;
    // Bits 2 to 4 are the mask 0x1c, and ff without them is e3.
    QTest::newRow("inside one byte") << QByteArray::fromHex("ff") << 0u << 2u << 4u << QByteArray::fromHex("e3") << true;
    // Shifted by 4, the 32 bits reach into a fifth byte, so arithmetic in 32 bits would lose the
    // top digit, 8.
    QTest::newRow("32 bits off the byte grid") << QByteArray() << 0x89ABCDEFu << 4u << 35u
                                               << QByteArray::fromHex("f0debc9a08") << true;
    // A last bit before the first is refused, and the image stays as it was.
    QTest::newRow("reversed") << QByteArray::fromHex("1234") << 1u << 9u << 8u << QByteArray::fromHex("1234") << false;
}

void TestPsByteImage::writeBitField()
{
    QFETCH(QByteArray, before);
    QFETCH(uint, value);
    QFETCH(uint, first);
    QFETCH(uint, last);
    QFETCH(QByteArray, after);
    QFETCH(bool, ok);
    // The name is qualified because the slot of the same name hides the free function. The fetched
    // copy is changed in place.
    QCOMPARE(kub::ted::data::writeBitField(before, value, first, last), ok);
    QCOMPARE(before.toHex(), after.toHex());
}

void TestPsByteImage::readBitField_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("last");
    QTest::addColumn<quint64>("value");
    QTest::newRow("middle") << QByteArray::fromHex("c00b") << 4u << 11u << quint64(0xBC);
    // A reversed range gives 64 set bits, a value that no field of up to 32 bits can hold, so it
    // can be told from a real one.
    QTest::newRow("reversed") << QByteArray::fromHex("c00b") << 4u << 3u << ~quint64(0);
    // Bits beyond the image count as 0: bits 4 to 7 come from ff, and bits 8 to 11 are missing,
    // which leaves 0x0F.
    QTest::newRow("past the end") << QByteArray::fromHex("ff") << 4u << 11u << quint64(0x0F);
    // The first byte is the low one: 34 12 reads as 0x1234.
    QTest::newRow("16 bits little-endian") << QByteArray::fromHex("3412") << 0u << 15u << quint64(0x1234);
}

void TestPsByteImage::readBitField()
{
    QFETCH(QByteArray, image);
    QFETCH(uint, first);
    QFETCH(uint, last);
    QFETCH(quint64, value);
    QCOMPARE(kub::ted::data::readBitField(image, first, last), value);
}

void TestPsByteImage::fieldsRoundTripEverywhere()
{
    // Every width at every offset within a byte, against a busy background.
    for (quint32 width = 1; width <= 32; ++width) {
        for (quint32 shift = 0; shift < 8; ++shift) {
            // Eight bytes leave room on both sides. The field starts in byte 1, and the farthest
            // one, 32 bits wide at offset 7, ends at bit 46.
            QByteArray image(8, char(0xA5));
            const QByteArray background = image;
            // Shifting a 32-bit 1 by 32 is undefined, so the full width has a mask of its own. For
            // width 4 the mask is 0xF and the value 0xF.
            const quint32 value = 0xDEADBEEFu & (width == 32 ? ~0u : (1u << width) - 1);
            QVERIFY(kub::ted::data::writeBitField(image, value, 8 + shift, 8 + shift + width - 1));
            QCOMPARE(kub::ted::data::readBitField(image, 8 + shift, 8 + shift + width - 1), quint64(value));
            QCOMPARE(kub::ted::data::readBitField(image, 0, 7), kub::ted::data::readBitField(background, 0, 7));
            // Everything after the field must be untouched. For width 1 at offset 0 this reads
            // bits 9 to 63, so reading has to cope with 55 bits, more than a field's 32.
            QCOMPARE(kub::ted::data::readBitField(image, 8 + shift + width, 63),
                     kub::ted::data::readBitField(background, 8 + shift + width, 63));
        }
    }
}

void TestPsByteImage::structSizes_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("size");
    QTest::newRow("Tone") << int(PS::Tone) << 412;
    QTest::newRow("Patch") << int(PS::Patch) << 11612;
    QTest::newRow("LcdController") << int(PS::LcdController) << 385;
    // Numbers without a structure have to give size 0.
    QTest::newRow("gap") << 10 << 0;
    QTest::newRow("none") << 49 << 0;
}

void TestPsByteImage::structSizes()
{
    QFETCH(int, category);
    QFETCH(int, size);
    QCOMPARE(PsGetStructSize(category), size);
}

void TestPsByteImage::packAndUnpack()
{
    QHash<QString, quint32> values;
    const QStringList keys = placementKeys(PS::Tone);
    QCOMPARE(keys.size(), 259);
    for (int i = 0; i < keys.size(); ++i)
        values.insert(keys[i], quint32(i % 2));
    values.insert(QStringLiteral("|NO_SUCH_PARAMETER|0"), 1); // not placed: ignored
    const QByteArray image = PsPackByteImage(PS::Tone, values);
    QCOMPARE(image.size(), 412);
    const PsKeyValues pairs = PsUnpackByteImage(PS::Tone, image);
    // As many pairs as the file has keys: the unknown key must not come back, and keys that were
    // packed as 0 are listed too.
    QCOMPARE(pairs.size(), 259);
    for (int i = 0; i < pairs.size(); ++i) {
        QCOMPARE(pairs[i].first, keys[i]);
        QCOMPARE(pairs[i].second, quint32(i % 2));
    }
    // The hash would be smaller than the list if a key occurred twice.
    QCOMPARE(PsUnpackByteImageToHash(PS::Tone, image).size(), 259);
}

void TestPsByteImage::everyPlacedCategoryRoundTrips_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("shared"); // every key on the same bits
    for (int c : {PS::Patch, PS::Drum, PS::LayerTone, PS::Tone, PS::Spec, PS::Melody, PS::Dsp})
        QTest::newRow(qPrintable(kub::skpr::sysex::PsGetCategoryInfo(PS::Category(c)).name)) << c << false;
    for (int c : {PS::Inst, PS::WaveParam, PS::WaveData})
        QTest::newRow(qPrintable(kub::skpr::sysex::PsGetCategoryInfo(PS::Category(c)).name)) << c << true;
}

void TestPsByteImage::everyPlacedCategoryRoundTrips()
{
    QFETCH(int, category);
    QFETCH(bool, shared);
    const QStringList keys = placementKeys(category);
    QVERIFY(!keys.isEmpty());
    QHash<QString, quint32> values;
    // Keys that share their bits must all get the same value: with 0 and 1 in turn the last one
    // written would decide what every key reads back.
    for (int i = 0; i < keys.size(); ++i)
        values.insert(keys[i], shared ? 1u : quint32(i % 2));
    const QByteArray image = PsPackByteImage(category, values);
    // The structure's size is a lower bound, since a placement may lie beyond it.
    QVERIFY(image.size() >= PsGetStructSize(category));
    QCOMPARE(PsUnpackByteImageToHash(category, image), values);
}

void TestPsByteImage::categoriesWithoutPlacement()
{
    // Without a placement the image is the bare structure, filled with zeros, and unpacking finds
    // no keys even where the bytes are not zero.
    QCOMPARE(PsPackByteImage(PS::Piano, {}), QByteArray(6182, '\0'));
    QVERIFY(PsUnpackByteImage(PS::Piano, QByteArray(6182, '\1')).isEmpty());
    // Inst places every key at bits 4256 to 4263, past its 118-byte structure: the image grows.
    QCOMPARE(PsPackByteImage(PS::Inst, {}).size(), 533);
}

// Only the resources' placements are kept: a file elsewhere is read again on every unpack.
void TestPsByteImage::placementFileReadAnew()
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("placement.csv"));
    // The file is closed when the lambda returns, so the bytes are on disk before
    // PsReadBitFields() opens it.
    const auto place = [&path](const QByteArray &lines) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size();
    };
    const QByteArray image("\x12\x34", 2);

    QVERIFY(place("|A|0,0,7\n"));
    QCOMPARE(PsReadBitFields(path, image), (PsKeyValues{{QStringLiteral("|A|0"), 0x12u}}));
    // The path stays the same and just its content changes: a placement kept by path would still
    // report |A|0 with 0x12.
    QVERIFY(place("|B|0,8,15\n"));
    QCOMPARE(PsReadBitFields(path, image), (PsKeyValues{{QStringLiteral("|B|0"), 0x34u}}));
}

void TestPsByteImage::laterValueCounts()
{
    const QString key = placementKeys(PS::Spec).first();
    // A list can name a key twice, which a hash cannot. The result must be 2, neither the first
    // value nor the 3 that combining the bits of both would give.
    const QByteArray image = PsPackByteImageFromList(PS::Spec, {{key, 1}, {key, 2}});
    QCOMPARE(PsUnpackByteImageToHash(PS::Spec, image).value(key), 2u);
}

void TestPsByteImage::containerRoundTrip()
{
    PsDataContainer source(PS::Tone);
    source.endBusy();
    --source.sendLevel;
    const QStringList keys = PsGetTemplateKeys(PS::Tone);
    source.setValueStringByKey(QStringLiteral("|TONE_TONE_LEVEL|0"), QStringLiteral("77"));
    source.setValueStringByKey(QStringLiteral("|TONE_TONE_NAME|3"), QStringLiteral("65"));
    const QByteArray image = PsToByteImage(&source);
    QCOMPARE(image.size(), 412);

    PsDataContainer target(PS::Tone);
    target.endBusy();
    PsApplyByteImage(&target, image);
    for (const QString &key : keys)
        QCOMPARE(target.valueByKey(key), source.valueByKey(key));
    // Equal containers alone would not show that the value was ever set, so the number itself is
    // checked as well.
    QCOMPARE(target.valueByKey(QStringLiteral("|TONE_TONE_LEVEL|0")), 77u);
    QCOMPARE(PsToByteImage(&target), image);
}

void TestPsByteImage::applySendsNothingAndSkipsKeys()
{
    PsDataContainer c(PS::Tone);
    c.endBusy();
    // The key is in the image with the value 5, yet applying must leave it out of the container
    // altogether.
    c.skipKeys.insert(QStringLiteral("|TONE_TONE_LEVEL|0"));
    QSignalSpy sent(&c, SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    QHash<QString, quint32> values;
    values.insert(QStringLiteral("|TONE_TONE_LEVEL|0"), 5);
    values.insert(QStringLiteral("|TONE_TONE_CHANGED|0"), 0);
    // Applying may move the level while it works, but has to bring it back to where it was.
    const int level = c.sendLevel;
    PsApplyByteImage(&c, PsPackByteImage(PS::Tone, values));
    QCOMPARE(c.sendLevel, level);
    QCOMPARE(sent.size(), 0);
    QVERIFY(!c.containsKey(QStringLiteral("|TONE_TONE_LEVEL|0")));
    QCOMPARE(c.valueByKey(QStringLiteral("|TONE_TONE_CHANGED|0")), 0u);
}

void TestPsByteImage::priorityParametersComeFirst()
{
    PsDataContainer c(PS::Tone);
    c.endBusy();
    QStringList order;
    // changed is overloaded, so the form with the container and the key has to be picked by its
    // argument types. The keys are collected in the order in which they are announced.
    connect(&c, qOverload<PsDataContainer *, QString>(&PsDataContainer::changed), this,
            [&](PsDataContainer *, const QString &key) { order << key; });
    PsApplyByteImage(&c, PsPackByteImage(PS::Tone, {}));
    QVERIFY(!order.isEmpty());
    bool priorityDone = false;
    for (const QString &key : order) {
        const bool priority = PsIsPriorityParameter(PS::Tone, int(c.parameterIdOfKey(key)));
        if (!priority)
            priorityDone = true;
        // The flag goes up at the first ordinary key, and a priority key after that fails:
        // priority, priority, ordinary passes, while priority, ordinary, priority fails at the
        // third.
        QVERIFY2(!(priority && priorityDone), qPrintable(key));
    }
}

void TestPsByteImage::applyCallsTheHookWithoutReentry()
{
    // A whole stage setting, as a waiting window shows while it is applied.
    auto filled = std::make_unique<PsDataContainer>(PS::Patch);
    filled->endBusy();
    filled->sendLevel = -1;
    const QStringList keys = PsGetTemplateKeys(PS::Patch);
    // Every seventh key gets 1, so the image mixes set values with untouched ones.
    for (qsizetype i = 0; i < keys.size(); i += 7)
        filled->setValueByKey(1, keys[i]);
    const QByteArray image = PsToByteImage(filled.get());
    PsDataContainer reference(PS::Patch);
    reference.endBusy();
    // Applied before a hook is set, so this container shows what the same image gives undisturbed.
    PsApplyByteImage(&reference, image);

    PsDataContainer c(PS::Patch);
    c.endBusy();
    c.writeThrough = true;
    const QString key = keys.first();
    int calls = 0;
    bool unchanged = true;
    PsSetApplyHook([&] {
        ++calls;
        // What the processed events might try on the container being applied changes nothing.
        const QMap<QString, QString> before = c.data();
        c.setValueStringByKey(key, QStringLiteral("99"));
        PsApplyByteImage(&c, QByteArray());
        PsApplyValues(&c, {{key, 3}}, false);
        PsApplyValues(&c, {{key, 3}}, true);
        // Collected in a flag and checked after the apply: a failing QVERIFY in here would just
        // return from the lambda and let the test go on.
        unchanged = unchanged && c.data() == before && c.isBusy();
    });
    // A failing check returns early, and the hook refers to local variables. The guard is declared
    // after them, so it removes the hook before they are destroyed.
    const auto unhook = qScopeGuard([] { PsSetApplyHook({}); });
    PsApplyByteImage(&c, image);
    const qsizetype pairs = PsUnpackByteImage(PS::Patch, image).size();
    QCOMPARE(pairs, 8615);
    // Two calls for each started interval, rounded up: an interval of 100, for example, would make
    // 87 of 8615 pairs and so 174 calls. The applies tried inside the hook must add none.
    QCOMPARE(calls, 2 * int((pairs + kPsApplyHookInterval - 1) / kPsApplyHookInterval));
    QVERIFY(unchanged);
    QCOMPARE(c.data(), reference.data());
    // The apply must hand back the setting it found.
    QVERIFY(c.writeThrough);
    c.writeThrough = false;
    QVERIFY(!c.isBusy());
    QCOMPARE(c.sendLevel, 0);
}

void TestPsByteImage::applyStopsWhenTheHookDestroysTheContainer()
{
    // A plain pointer, because the hook deletes the container in the middle of the apply; an owner
    // here would delete it a second time.
    auto *c = new PsDataContainer(PS::Tone);
    c->endBusy();
    int calls = 0;
    PsSetApplyHook([&] {
        if (++calls == 2)
            delete c; // the window that owned it closed while events were processed
    });
    const auto unhook = qScopeGuard([] { PsSetApplyHook({}); });
    PsApplyByteImage(c, PsPackByteImage(PS::Tone, {}));
    // The apply has to notice the deletion when the hook returns and stop there, without touching
    // the container or calling the hook a third time.
    QCOMPARE(calls, 2);
}

TONALIS_TEST_MAIN(TestPsByteImage)
#include "tst_psbyteimage.moc"
