// The value converters: the key-and-cent split and join (with the lowest and highest pitches kept
// rather than wrapped), the cent offset, the pitch level's coarse and fine halves and the fine-tune
// tables, each against its table of values and, where the stored range is small, every value.

#include <tests/support/TestMain.h>

#include <ted/gui/framework/converters/CentConverter.h>
#include <ted/gui/framework/converters/FineTune.h>
#include <ted/gui/framework/converters/KeyCentConverter.h>
#include <ted/gui/framework/converters/LevelDialConverter.h>
#include <ted/gui/framework/converters/PitchLevelConverter.h>

#include <QTest>

#include <limits>

using namespace kub::ted::gui;

// Checks the converters as plain calculations, with no widget involved. Tables fix the values at
// the edges, where a carry, a sign or a limit decides the result. Two loops then send every 16-bit
// key-and-cent value and every pitch level from 0 to 16383 through the split and back through the
// join. The tests share no state, and each builds the converter it needs or calls a free function.
class TestConverters : public QObject
{
    Q_OBJECT

private slots:
    void keyCentSplit_data();
    void keyCentSplit();
    void keyCentJoin_data();
    void keyCentJoin();
    void keyCentRoundTripsEveryValue();

    void cent_data();
    void cent();

    void pitchLevelSplit_data();
    void pitchLevelSplit();
    void pitchLevelRoundTripsEveryLevel();

    void fineTuneToCent_data();
    void fineTuneToCent();
    void centToFineTune_data();
    void centToFineTune();

    void levelToDial_data();
    void levelToDial();
    void dialToLevel_data();
    void dialToLevel();
};

void TestConverters::keyCentSplit_data()
{
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<qint64>("cent");
    // The upper 7 bits are a signed semitone and the lower 9 bits the cent part, shown around key
    // 64 and cent 512. 0x0100 has cent part 256 and shows 512 + 256 = 768.
    QTest::newRow("0x0000 centre") << 0x0000u << qint64(64) << qint64(512);
    QTest::newRow("0x0100 cent 256 stays") << 0x0100u << qint64(64) << qint64(768);
    // A cent part above 256 counts down from the next semitone: 257 - 512 = -255, so the key goes
    // up to 65 and the cent shows 512 - 255 = 257.
    QTest::newRow("0x0101 carries") << 0x0101u << qint64(65) << qint64(257);
    QTest::newRow("0x7F00 +63 semitones") << 0x7F00u << qint64(127) << qint64(768);
    // The carry is left out at the top, since it would need key 128. The cent part of 511 is added
    // to the centre instead: 512 + 511 = 1023.
    QTest::newRow("0x7FFF +63 does not carry") << 0x7FFFu << qint64(127) << qint64(1023);
    // Semitone -64 would be key 0, so it is shown one key higher with the cent a full semitone
    // lower: key 1, cent 512 - 512 = 0.
    QTest::newRow("0x8000 -64 shown as -63") << 0x8000u << qint64(1) << qint64(0);
    QTest::newRow("0x8101 -64 carries") << 0x8101u << qint64(1) << qint64(257);
    QTest::newRow("0xFFFF") << 0xFFFFu << qint64(64) << qint64(511);
}

void TestConverters::keyCentSplit()
{
    QFETCH(qint64, key);
    QFETCH(qint64, cent);
    QFETCH(quint32, stored);
    // Starts at -1, which no row expects, so an output that is never written cannot pass.
    qint64 shownKey = -1;
    qint64 shownCent = -1;
    KeyCentConverter().toKeyAndCent(stored, shownKey, shownCent);
    QCOMPARE(shownKey, key);
    QCOMPARE(shownCent, cent);
}

void TestConverters::keyCentJoin_data()
{
    QTest::addColumn<qint64>("key");
    QTest::addColumn<qint64>("cent");
    QTest::addColumn<qint64>("stored");
    QTest::newRow("centre") << qint64(64) << qint64(512) << qint64(0x0000);
    // The join is (key - 64) * 512 + (cent - 512), kept as 16 bits: 0 - 1 = -1, which is 0xFFFF.
    QTest::newRow("key 64 cent 511 borrows") << qint64(64) << qint64(511) << qint64(0xFFFF);
    QTest::newRow("key 1 cent 0") << qint64(1) << qint64(0) << qint64(0x8000);
    QTest::newRow("key 127 cent 1023") << qint64(127) << qint64(1023) << qint64(0x7FFF);
    // Semitone -64 is the lowest the 7-bit field holds: below it the pitch stays there.
    QTest::newRow("key 0 cent 512") << qint64(0) << qint64(512) << qint64(0x8000);
    // -64 * 512 + 88 = -32680, stored as 0x8058. With cent 511 the sum is -32769, below the signed
    // 16-bit range, and is held at 0x8000 instead of wrapping to a high pitch.
    QTest::newRow("key 0 cent 600") << qint64(0) << qint64(600) << qint64(0x8058);
    QTest::newRow("key 0 cent 511 kept low") << qint64(0) << qint64(511) << qint64(0x8000);
    QTest::newRow("key 0 cent 0 kept low") << qint64(0) << qint64(0) << qint64(0x8000);
    QTest::newRow("key 128 kept high") << qint64(128) << qint64(512) << qint64(0x7FFF);
}

void TestConverters::keyCentJoin()
{
    QFETCH(qint64, key);
    QFETCH(qint64, cent);
    QFETCH(qint64, stored);
    QCOMPARE(KeyCentConverter().fromKeyAndCent(key, cent), stored);
}

void TestConverters::keyCentRoundTripsEveryValue()
{
    QCOMPARE(KeyCentConverter::keyMinimum(), -64);
    QCOMPARE(KeyCentConverter::keyMaximum(), 63);
    const KeyCentConverter c;
    // The counter is wider than 16 bits because a 16-bit one would wrap after 0xFFFF and the loop
    // would never end.
    for (quint32 stored = 0; stored <= 0xFFFF; ++stored) {
        qint64 key = 0;
        qint64 cent = 0;
        c.toKeyAndCent(stored, key, cent);
        // Key 0 must not appear, as the lowest semitone is shown on key 1. The loop stops at the
        // first bad value and names it.
        if (key < 1 || key > 127 || cent < 0 || cent > 1023 || c.fromKeyAndCent(key, cent) != stored)
            QFAIL(qPrintable(QStringLiteral("0x%1 -> %2, %3").arg(stored, 4, 16, QChar('0')).arg(key).arg(cent)));
    }
}

void TestConverters::cent_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<qint64>("fader");
    // 0xFF00 is -256 as a signed 16-bit number, and the offset of 256 brings it to 0.
    QTest::newRow("-256") << 0xFF00 << qint64(0);
    QTest::newRow("0") << 0 << qint64(256);
    QTest::newRow("+256") << 256 << qint64(512);
    // The stored value is a signed 16-bit number; the result keeps the upper 32 bits zero.
    QTest::newRow("-32768") << 0x8000 << qint64(quint32(-32768 + 256));
}

void TestConverters::cent()
{
    QFETCH(int, stored);
    QFETCH(qint64, fader);
    const CentConverter c;
    QCOMPARE(c.offset(), 256);
    QCOMPARE(c.toFaderValue(stored), fader);
    // The way back gives the 16-bit pattern and not a negative number: fader 0 returns 0xFF00. The
    // free functions below must give the same results as the converter.
    QCOMPARE(c.toPsValue(fader), qint64(stored));
    QCOMPARE(CentToDialValue(stored), fader);
    QCOMPARE(DialValueToCent(fader), qint64(stored));
}

void TestConverters::pitchLevelSplit_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<qint64>("coarse");
    QTest::addColumn<qint64>("fine");
    // The level is 8192 + (coarse - 64) * 128 + (fine - 128).
    QTest::newRow("centre") << 8192 << qint64(64) << qint64(128);
    QTest::newRow("+64 stays") << 8256 << qint64(64) << qint64(192);
    // 65 above the centre is nearer to the next coarse step: 65 - 128 = -63, so coarse is 65 and
    // fine is 128 - 63 = 65.
    QTest::newRow("+65 carries") << 8257 << qint64(65) << qint64(65);
    QTest::newRow("-64 stays") << 8128 << qint64(64) << qint64(64);
    QTest::newRow("-65 borrows") << 8127 << qint64(63) << qint64(191);
    QTest::newRow("0") << 0 << qint64(0) << qint64(128);
    // 8129 above the centre is 64 * 128 - 63, so coarse reaches 128. It is not held at 127, since
    // the level could not be joined again from that and a fine value within 64 to 192.
    QTest::newRow("16321 past the coarse range") << 16321 << qint64(128) << qint64(65);
    QTest::newRow("16383") << 16383 << qint64(128) << qint64(127);
}

void TestConverters::pitchLevelSplit()
{
    QFETCH(int, level);
    QFETCH(qint64, coarse);
    QFETCH(qint64, fine);
    qint64 shownCoarse = -1;
    qint64 shownFine = -1;
    PitchLevelConverter().toCoarseAndFine(level, shownCoarse, shownFine);
    QCOMPARE(shownCoarse, coarse);
    QCOMPARE(shownFine, fine);
}

void TestConverters::pitchLevelRoundTripsEveryLevel()
{
    const PitchLevelConverter c;
    QCOMPARE(c.fineSteps(), 128);
    QCOMPARE(PitchLevelConverter::centerLevel(), 8192);
    for (int level = 0; level <= 16383; ++level) {
        qint64 coarse = 0;
        qint64 fine = 0;
        c.toCoarseAndFine(level, coarse, fine);
        // Level 8256 could be split as 64 and 192 or as 65 and 64, and both join to the same
        // level. This loop accepts either, and only the table above settles which one is used.
        if (fine < 64 || fine > 192 || c.fromCoarseAndFine(coarse, fine) != level)
            QFAIL(qPrintable(QStringLiteral("%1 -> %2, %3").arg(level).arg(coarse).arg(fine)));
    }
}

void TestConverters::fineTuneToCent_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("cent");
    const QList<QPair<int, int>> rows = {{0, -99},  {5, -99},  {6, -98},   {10, -98},  {11, -97},
                                         {507, 0},  {512, 0},  {513, 1},   {517, 1},   {518, 2},
                                         {936, 83}, {937, 83}, {938, 84},  {1013, 98}, {1014, 99},
                                         {1023, 99}};
    for (const auto &[value, cent] : rows)
        QTest::addRow("%d", value) << value << cent;
    // Outside the table the nearest end answers; nothing is read beyond it.
    QTest::newRow("-1") << -1 << -99;
    QTest::newRow("1024") << 1024 << 99;
    QTest::newRow("int max") << std::numeric_limits<int>::max() << 99;
    QTest::newRow("int min") << std::numeric_limits<int>::min() << -99;
}

void TestConverters::fineTuneToCent()
{
    QFETCH(int, value);
    QFETCH(int, cent);
    QCOMPARE(FineTuneValueToCent(value), cent);
}

void TestConverters::centToFineTune_data()
{
    QTest::addColumn<int>("cent");
    QTest::addColumn<int>("value");
    // Not an exact inverse of the table above. Several values share a cent: 512 and 507 both show
    // 0, and 0 gives back 512. Cent 83 gives 936, though 937 shows 83 as well. Cent 100 gives
    // 1023, which shows as 99.
    const QList<QPair<int, int>> rows = {{-100, 0}, {-99, 5}, {-1, 506}, {0, 512},
                                         {1, 517},  {83, 936}, {99, 1018}, {100, 1023}};
    for (const auto &[cent, value] : rows)
        QTest::addRow("%d", cent) << cent << value;
    QTest::newRow("-101") << -101 << 0;
    QTest::newRow("101") << 101 << 1023;
    QTest::newRow("int max") << std::numeric_limits<int>::max() << 1023;
    QTest::newRow("int min") << std::numeric_limits<int>::min() << 0;
}

void TestConverters::centToFineTune()
{
    QFETCH(int, cent);
    QFETCH(int, value);
    QCOMPARE(CentToFineTuneValue(cent), value);
}

void TestConverters::levelToDial_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("dial");
    // One dial step is 48 levels around dial 256. Full scale would be 256 + 12288 / 48 = 512 and
    // is held at 511, a position that 12287 does not reach yet.
    QTest::newRow("full scale") << 12288 << 511;
    QTest::newRow("just below full scale") << 12287 << 510;
    QTest::newRow("two steps below") << 12192 << 510;
    QTest::newRow("0") << 0 << 256;
    QTest::newRow("47") << 47 << 256;
    QTest::newRow("48") << 48 << 257;
    // The division drops the remainder towards zero, so -1 stays at 256 and the dial moves to 255
    // only at -48.
    QTest::newRow("-1") << -1 << 256;
    QTest::newRow("-48") << -48 << 255;
    QTest::newRow("-12288") << -12288 << 0;
    // A 16-bit stored level: 0xD000 is -12288, 0xFFFF is -1; beyond the full scale it is held there.
    QTest::newRow("0xD000") << 0xD000 << 0;
    QTest::newRow("0xFFFF") << 0xFFFF << 256;
    QTest::newRow("past +full scale") << 32767 << 511;
    QTest::newRow("past -full scale") << -32768 << 0;
}

void TestConverters::levelToDial()
{
    QFETCH(int, level);
    QFETCH(int, dial);
    QCOMPARE(LevelDialConverter().toDialValue(level), dial);
}

void TestConverters::dialToLevel_data()
{
    QTest::addColumn<int>("dial");
    QTest::addColumn<int>("level");
    // The top position stands for full scale, 12288, not for 255 * 48 = 12240. Below it the steps
    // are regular: 510 gives 254 * 48 = 12192.
    QTest::newRow("511") << 511 << 12288;
    QTest::newRow("510") << 510 << 12192;
    QTest::newRow("256") << 256 << 0;
    // Negative levels come back as 16-bit patterns: (255 - 256) * 48 = -48 is 0xFFD0.
    QTest::newRow("255") << 255 << 0xFFD0;
    QTest::newRow("0") << 0 << 0xD000;
    QTest::newRow("below 0 held") << -5 << 0xD000;
}

void TestConverters::dialToLevel()
{
    QFETCH(int, dial);
    QFETCH(int, level);
    QCOMPARE(int(LevelDialConverter().toLevel(dial)), level);
}

TONALIS_TEST_APPLESS_MAIN(TestConverters)
#include "tst_converters.moc"
