// The resources generated from the catalog, read back as the program reads them: the structure
// sizes, the bit-placement files (the stage setting's zone copies included) and the shape of the
// C-source templates.

#include <tests/support/TestMain.h>

#include <sk/source/ps/PsCatalog.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <limits>

using namespace kub::skpr::sysex;

namespace {

// A path that cannot be opened gives an empty array, so a missing resource surfaces in the callers
// as a failed count, prefix or comparison.
QByteArray resource(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One line of a placement file. Both bit numbers are inclusive: a line ending in ",0,15" describes
// a field of 16 bits, and a one-bit field has first equal to last.
struct PlacedField {
    QString key;
    quint32 first = 0;
    quint32 last = 0;
};

// Keeps the fields in file order, which zoneCopies() relies on when it looks for a zone's first
// line and compares the lists line by line.
QList<PlacedField> placement(const QString &path)
{
    QList<PlacedField> fields;
    const QList<QByteArray> lines = resource(path).split('\n');
    for (const QByteArray &line : lines) {
        // The newline at the end of the file leaves an empty last piece after the split; it must
        // not count as a malformed line.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cols = line.split(',');
        // One malformed line discards the whole file, so the tests' checks on counts and contents
        // fail instead of passing on a partial list.
        if (cols.size() != 3)
            return {};
        fields << PlacedField{QString::fromLatin1(cols[0]), cols[1].toUInt(), cols[2].toUInt()};
    }
    return fields;
}

// Whether key is "<blocks>|<name>|<index>" naming one element that the category really has.
bool namesAnElement(PS::Category category, const QString &key)
{
    // The block part may be empty but its separator may not be missing: "|NAME|0" has no blocks,
    // "2|NAME|0" has one and "2:1|NAME|0" has two.
    static const QRegularExpression form(QStringLiteral("^((?:\\d+(?::\\d+)*)?)\\|([A-Z0-9_]+)\\|(\\d+)$"));
    const QRegularExpressionMatch m = form.match(key);
    if (!m.hasMatch())
        return false;
    const std::optional<qint32> id = PsFindParameterId(category, m.captured(2));
    if (!id)
        return false;
    const PsParameterAttrib &attrib = PsGetParameterAttrib(category, quint32(*id));
    // Splitting an empty string would give a list holding one empty string, which would count as
    // one block; a parameter without blocks needs an empty list.
    const QStringList blocks = m.captured(1).isEmpty() ? QStringList() : m.captured(1).split(u':');
    // The key must give exactly one number for each block dimension of the parameter. Element
    // indexes count from 0, so with a count of 9 the last valid one is 8.
    if (blocks.size() != qsizetype(attrib.blockSizes.size()) || m.captured(3).toUInt() >= attrib.count)
        return false;
    for (qsizetype i = 0; i < blocks.size(); ++i)
        if (blocks[i].toUInt() >= attrib.blockSizes[size_t(i)])
            return false;
    return true;
}

} // namespace

// The checks tie the generated files to one another: sizes bound the placements, and the stage
// setting's placement must repeat those of the categories it contains. When a structure changes,
// the literal sizes, bit numbers and zone offsets here have to be updated together.
class TestResgen : public QObject {
    Q_OBJECT

private slots:
    void structSizes();
    void placementFiles_data();
    void placementFiles();
    void tonePlacementBeginsWithTheKeyOnPitchRate();
    void zoneCopies_data();
    void zoneCopies();
    void stageSettingHeadAndTail();
    void templatesAreBraceInitializers();
};

void TestResgen::structSizes()
{
    // The category number is the line's position in this file. Trimming removes the final newline,
    // which would otherwise add an empty line to the count.
    const QList<QByteArray> lines = resource(QStringLiteral(":/AllPsStructSizes.txt")).trimmed().split('\n');
    QCOMPARE(lines.size(), 49);
    const QHash<int, int> sizes{{0, 596},    {1, 14},   {2, 11612},  {3, 412},  {4, 6182},  {5, 70},  {6, 6936},
                                {7, 16416},  {8, 358},  {9, 536},    {12, 546}, {13, 118},  {14, 180}, {15, 8},
                                {16, 116},   {17, 3032}, {18, 52},   {19, 1408}, {20, 512}, {21, 128}, {22, 176},
                                {33, 20},    {34, 24},  {35, 24},    {36, 24},  {40, 385},  {42, 80},  {48, 1804}};
    // Categories absent from the map, such as 10 and 11, must have a size of 0 in the file.
    for (int category = 0; category < 49; ++category)
        QCOMPARE(lines[category].toInt(), sizes.value(category, 0));
}

// Each row gives the number of fields in the category's file and the highest bit that any of them
// ends on. Bits 4256 to 4263 of the shared rows are the single byte 532.
void TestResgen::placementFiles_data()
{
    QTest::addColumn<PS::Category>("category");
    QTest::addColumn<int>("lines");
    QTest::addColumn<quint32>("highestBit");
    QTest::addColumn<bool>("shared"); // every key on bits 4256..4263

    QTest::newRow("patch") << PS::Patch << 8615 << 92879u << false;
    QTest::newRow("drum") << PS::Drum << 5012 << 55471u << false;
    QTest::newRow("layertone") << PS::LayerTone << 463 << 4263u << false;
    QTest::newRow("tone") << PS::Tone << 259 << 3287u << false;
    QTest::newRow("spec") << PS::Spec << 77 << 612u << false;
    QTest::newRow("melody") << PS::Melody << 63 << 545u << false;
    QTest::newRow("dsp") << PS::Dsp << 34 << 295u << false;
    QTest::newRow("inst") << PS::Inst << 71 << 4263u << true;
    QTest::newRow("waveparam") << PS::WaveParam << 49 << 4263u << true;
    QTest::newRow("wavedata") << PS::WaveData << 2 << 4263u << true;
}

void TestResgen::placementFiles()
{
    QFETCH(PS::Category, category);
    QFETCH(int, lines);
    QFETCH(quint32, highestBit);
    QFETCH(bool, shared);

    QList<PlacedField> fields = placement(PsGetBitPlacementPath(category));
    QCOMPARE(fields.size(), lines);

    QSet<QString> keys;
    quint32 highest = 0;
    for (const PlacedField &f : std::as_const(fields)) {
        QVERIFY2(namesAnElement(category, f.key), qPrintable(f.key));
        // A key may be placed only once; a second line for the same element would give it two
        // positions.
        QVERIFY2(!keys.contains(f.key), qPrintable(f.key));
        keys << f.key;
        QVERIFY(f.first <= f.last);
        QVERIFY2(f.last - f.first < 32, qPrintable(f.key));
        // Being at most 32 bits wide is not enough, because the field must also lie within four
        // bytes. Bits 4 to 35 are 32 bits wide but touch bytes 0 to 4, so they would fail here.
        QVERIFY2(f.last / 8 - f.first / 8 < 4, qPrintable(f.key));
        if (shared)
            QVERIFY(f.first == 4256 && f.last == 4263);
        highest = std::max(highest, f.last);
    }
    QCOMPARE(highest, highestBit);
    // Fields that all share one byte overlap by design, so the size and overlap checks below apply
    // only to the other categories.
    if (shared)
        return;

    // Bits count from 0, so the highest one must be strictly below eight times the structure size:
    // 412 bytes allow bits up to 3295.
    QVERIFY(highestBit < quint32(resource(QStringLiteral(":/AllPsStructSizes.txt")).split('\n')[category].toInt()) * 8);
    // Once the fields are sorted by first bit, comparing neighbours is enough to rule out any
    // overlap, since each field was already found to have first no greater than last. Gaps between
    // fields are allowed.
    std::sort(fields.begin(), fields.end(), [](const PlacedField &a, const PlacedField &b) { return a.first < b.first; });
    for (qsizetype i = 1; i < fields.size(); ++i)
        QVERIFY2(fields[i].first > fields[i - 1].last, qPrintable(fields[i - 1].key + " / " + fields[i].key));
}

void TestResgen::tonePlacementBeginsWithTheKeyOnPitchRate()
{
    // Compares the raw text rather than parsed fields, which also pins the spelling of the key and
    // the column order.
    QCOMPARE(resource(QStringLiteral(":/bitplace/tone.csv")).split('\n').first(),
             QByteArray("0|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0,0,15"));
}

void TestResgen::zoneCopies_data()
{
    QTest::addColumn<PS::Category>("category");
    QTest::addColumn<QString>("copyPrefix");
    QTest::addColumn<QString>("categoryPrefix");
    QTest::addColumn<int>("zone"); // -1: the one copy, without a zone block
    QTest::addColumn<int>("offset");

    // The copies lie end to end. The tones start at bytes 1940, 2352, 2764 and 3176, and 3176 +
    // 412 = 3588 is where the first layer tone starts; 536 bytes on comes the second at 4124, and
    // 536 more give the drum at 4660.
    for (int zone = 0; zone < 4; ++zone)
        QTest::addRow("tone, zone %d", zone + 1)
            << PS::Tone << "PATCH_TONE_" << "TONE_TONE_" << zone << 1940 + 412 * zone;
    QTest::newRow("layer tone, zone 1") << PS::LayerTone << "PATCH_LAYERTONE_" << "LAYERTONE_LAYERTONE_" << 0 << 3588;
    QTest::newRow("layer tone, zone 2") << PS::LayerTone << "PATCH_LAYERTONE_" << "LAYERTONE_LAYERTONE_" << 1 << 4124;
    QTest::newRow("drum") << PS::Drum << "PATCH_DRUM_" << "DRUM_DRUM_" << -1 << 4660;
}

// A zone's data is cut out of a stage setting as a whole image of its category: the copy is the
// category's placement shifted to the zone's offset, line for line, and the first line of the
// copy (where the parameter edit mode looks for the offset) gives that offset.
void TestResgen::zoneCopies()
{
    QFETCH(PS::Category, category);
    QFETCH(QString, copyPrefix);
    QFETCH(QString, categoryPrefix);
    QFETCH(int, zone);
    QFETCH(int, offset);

    const QList<PlacedField> stage = placement(QStringLiteral(":/bitplace/patch.csv"));
    // With a zone, the key has to begin with the zone number as its first block; more blocks may
    // follow before the name. The single drum copy is found by its name prefix alone.
    const QRegularExpression firstLine(zone < 0 ? QStringLiteral("\\|%1").arg(copyPrefix)
                                                : QStringLiteral("^%1[0-9:]*\\|%2").arg(zone).arg(copyPrefix));
    const auto first = std::find_if(stage.begin(), stage.end(),
                                    [&](const PlacedField &f) { return firstLine.match(f.key).hasMatch(); });
    QVERIFY(first != stage.end());
    QCOMPARE(int(first->first / 8), offset);

    QStringList copy;
    for (const PlacedField &f : stage) {
        if (f.key.section(u'|', 1, 1).startsWith(copyPrefix) &&
            (zone < 0 || f.key.section(u'|', 0, 0).section(u':', 0, 0) == QString::number(zone)))
            copy << QStringLiteral("%1,%2,%3").arg(f.key).arg(f.first).arg(f.last);
    }
    QStringList shifted;
    // Builds the expected lines from the category's own file. In zone 1, at byte 2352, the tone
    // line "0|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0,0,15" becomes
    // "1:0|PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0,18816,18831", as 2352 * 8 = 18816.
    for (const PlacedField &f : placement(PsGetBitPlacementPath(category))) {
        QString blocks = f.key.section(u'|', 0, 0);
        // The zone becomes the outermost block; a parameter without blocks of its own gets the
        // zone number alone, with no colon.
        if (zone >= 0)
            blocks = blocks.isEmpty() ? QString::number(zone) : QString::number(zone) + u':' + blocks;
        const QString name = copyPrefix + f.key.section(u'|', 1, 1).mid(categoryPrefix.size());
        shifted << QStringLiteral("%1|%2|%3,%4,%5")
                       .arg(blocks, name, f.key.section(u'|', 2, 2))
                       .arg(f.first + quint32(offset) * 8)
                       .arg(f.last + quint32(offset) * 8);
    }
    // Reports a category file that gave no fields on its own, before the list comparison.
    QVERIFY(!shifted.isEmpty());
    QCOMPARE(copy, shifted);
}

// The stage setting's own fields lie before the first zone copy; its additional fields after the
// drum copy, the last of them ending on the highest bit.
void TestResgen::stageSettingHeadAndTail()
{
    static const QRegularExpression zoneCopy(QStringLiteral("\\|PATCH_(TONE|LAYERTONE|DRUM)_"));
    // The start values are the neutral ones for min and max. With no tail field at all, tailStart
    // would stay at its maximum and pass the range check below, so the count of tail fields is
    // checked too.
    quint32 headEnd = 0, tailStart = std::numeric_limits<quint32>::max(), tailEnd = 0;
    int tailFields = 0;
    for (const PlacedField &f : placement(QStringLiteral(":/bitplace/patch.csv"))) {
        if (zoneCopy.match(f.key).hasMatch())
            continue;
        if (f.key.section(u'|', 1, 1).startsWith(QLatin1String("PATCH_ETC_ADDITIONAL_"))) {
            tailStart = std::min(tailStart, f.first);
            tailEnd = std::max(tailEnd, f.last);
            ++tailFields;
        } else {
            headEnd = std::max(headEnd, f.last);
        }
    }
    QVERIFY2(headEnd < 1940 * 8, qPrintable(QString::number(headEnd)));
    QCOMPARE(tailFields, 6);
    // The drum copy starts at byte 4660 and takes 6936 bytes, so the tail may begin at byte 11596,
    // bit 92768, at the earliest.
    QVERIFY(tailStart >= (4660 + 6936) * 8);
    QCOMPARE(tailEnd, 92879u);
}

void TestResgen::templatesAreBraceInitializers()
{
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        // Template files are named after the category in lower case, while the text inside has the
        // name as it stands. A missing template reads as empty text and fails the first check.
        const QByteArray text = resource(QStringLiteral(":/tmpl/ps_%1.c.tmpl").arg(info.name.toLower()));
        const QByteArray name = info.name.toLatin1();
        QVERIFY2(text.startsWith("{ //" + name + '\n'), name);
        QVERIFY2(text.endsWith("}, //end of " + name + "\n\n"), name);
        // Only the numbers of opening and closing braces are compared, not their nesting.
        QCOMPARE(text.count('{'), text.count('}'));
    }
}

TONALIS_TEST_GUILESS_MAIN(TestResgen)
#include "tst_resgen.moc"
