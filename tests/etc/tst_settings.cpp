#include <sk/source/etc/IniFile.h>
#include <sk/source/etc/settings/Settings.h>
#include <tests/support/AddressSpaceLimit.h>
#include <tests/support/TestMain.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <limits>

using namespace kub::skpr::etc;

// Every case runs against the settings file in a private configuration folder that init() empties.
class TestSettings : public QObject
{
    Q_OBJECT

public:
    explicit TestSettings(const QString &home) : home(home) {}

private slots:
    void init();
    void defaultsWithoutAFile();
    void storedValuesAreLimited_data();
    void storedValuesAreLimited();
    void everyFieldSurvivesSaveAndLoad();
    void valuesReadBackThroughQSettings_data();
    void valuesReadBackThroughQSettings();
    void valuesReadBackThroughIniFile_data();
    void valuesReadBackThroughIniFile();
    void keysOfOthersSurviveASave();
    void aSaveKeepsWhatWasRead_data();
    void aSaveKeepsWhatWasRead();
    void aSaveKeepsWhatWasReadOfRandomTexts();
    void damagedFileLoadsTheDefaultsOfItsKeys_data();
    void damagedFileLoadsTheDefaultsOfItsKeys();
    void loadAnnouncesTheFirstFiveInOrder();
    void detachableTabs_data();
    void detachableTabs();
    void firstStartGeometry_data();
    void firstStartGeometry();
    void corruptStoredGeometryReadsAsMissing_data();
    void corruptStoredGeometryReadsAsMissing();
    void createDirectoryIfMissing();

private:
    QString settingsFile() const { return home + "/config/VORAN/LBQ/TonalisQN4T/settings.ini"; }
    // Writes raw values into the file as another program would.
    void store(const QString &key, const QVariant &value) const
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        raw.setValue(key, value);
    }

    QString home;
};

namespace {

// A settings file as its lines: each key, its group's section included, and the value text it
// holds, written in sections in the order they first come.
using FileLines = QList<QPair<QString, QByteArray>>;

QString sectionOf(const QString &key)
{
    return key.contains(u'/') ? key.section(u'/', 0, 0) : QStringLiteral("General");
}

QByteArray lineOf(const QString &key, const QByteArray &value)
{
    return key.section(u'/', key.contains(u'/') ? 1 : 0).toUtf8() + '=' + value;
}

void writeFile(const QString &path, const FileLines &lines)
{
    QStringList sections;
    for (const auto &[key, value] : lines) {
        if (!sections.contains(sectionOf(key)))
            sections << sectionOf(key);
    }
    QByteArray text;
    for (const QString &section : std::as_const(sections)) {
        text += '[' + section.toUtf8() + "]\n";
        for (const auto &[key, value] : lines) {
            if (sectionOf(key) == section)
                text += lineOf(key, value) + '\n';
        }
        text += '\n';
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
}

void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
}

// The lines of each section of a file, as they are.
QMap<QString, QByteArrayList> sectionLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QByteArrayList> sections;
    QString section = QStringLiteral("General");
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith('['))
            section = QString::fromUtf8(line.mid(1, line.indexOf(']') - 1));
        else if (!line.isEmpty())
            sections[section] << line;
    }
    return sections;
}

// Every value a settings object holds, with the tab "Edit-Mixer" of the detached tabs.
QVariantMap fields(Settings &settings)
{
    DetachableTabSettings tab;
    settings.loadDetachableTabSettings(tab, "Edit-Mixer");
    const PhraseConverterSetting &phrase = settings.phraseConverterSetting;
    QList<int> blocking = phrase.blockingEvents.values();
    std::sort(blocking.begin(), blocking.end());
    return {{"mainDataDirectory", settings.mainDataDirectory},
            {"midiAutoSearch", settings.midiAutoSearch},
            {"midiInDevice", settings.midiInDevice},
            {"midiOutDevice", settings.midiOutDevice},
            {"lastConnectedModel", settings.lastConnectedModel},
            {"lastConnectedRevision", settings.lastConnectedRevision},
            {"sdCardDirectory", settings.sdCardDirectory},
            {"windowGeometry", settings.windowGeometry},
            {"midiOutWaitTime", settings.midiOutWaitTime},
            {"phrase", QVariantList{phrase.channel, phrase.convertFrom, phrase.fromMeasure, phrase.convertTo,
                                    phrase.toMeasure, QVariant::fromValue(blocking)}},
            {"tab detached", tab.detached},
            {"tab geometry", tab.geometry},
            {"any tab detached", settings.anyDetachableTabDetached()}};
}

// What QSettings reads of the file at path, which it must not have met before (it answers from
// what it read then while the file's size and time stamp look alike): each key it can be asked
// for (a line "\b=" in [a] it names "a//b", which names no key). Every key is listed first, so
// that every section is read: asked for "a/b" alone, it reads [a] and not an "a\b" of [General].
QVariantMap readByQSettings(const QString &path)
{
    const QSettings reader(path, QSettings::IniFormat);
    QVariantMap values;
    for (const QString &key : reader.allKeys()) {
        if (!key.isEmpty() && key.split(u'/', Qt::SkipEmptyParts).join(u'/') == key)
            values.insert(key, reader.value(key));
    }
    return values;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.metaType() == b.metaType() && a == b;
}

// A text QSettings reads that starts with "@" is a typed form IniFile does not decode ("@x", a
// rectangle of three numbers): IniFile reads it as missing.
bool holdsTypedForm(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().startsWith(u'@');
    const QVariantList items = value.metaType().id() == QMetaType::QVariantList ? value.toList() : QVariantList();
    return std::any_of(items.cbegin(), items.cend(), holdsTypedForm);
}

// Reads a settings file's text through IniFile, sets keys no text here spells and writes what a
// save writes into a file of its own. Empty when IniFile read what QSettings reads, and when the
// written file reads as the text did, but for the keys set, through QSettings and through IniFile
// (a value IniFile reads as missing may be left out); else what differs.
QString roundTripFault(const QString &folder, const QByteArray &text)
{
    static int files = 0;
    const QString read = QDir(folder).filePath(QStringLiteral("read%1.ini").arg(++files));
    const QString written = QDir(folder).filePath(QStringLiteral("written%1.ini").arg(files));
    const auto removeFiles = qScopeGuard([&] {
        QFile::remove(read);
        QFile::remove(written);
    });
    writeText(read, text);
    const QVariantMap before = readByQSettings(read);
    IniFile file(read);
    const QVariantMap set{{"Aa", "first"}, {"zz", "last"}, {"Midi/zz", QRect(1, 2, 3, 4)}};
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        file.setValue(it.key(), it.value());
    writeText(written, file.text());
    const QVariantMap after = readByQSettings(written);
    const IniFile again(written);

    QStringList keys = before.keys() + after.keys() + set.keys();
    keys.removeDuplicates();
    for (const QString &key : std::as_const(keys)) {
        const QVariant value = file.value(key);
        const bool readAlike = set.contains(key) || sameValue(value, before.value(key))
                || (!value.isValid() && holdsTypedForm(before.value(key)));
        const bool kept = sameValue(after.value(key), set.contains(key) ? set.value(key) : before.value(key))
                || (!value.isValid() && !after.contains(key));
        if (!readAlike || !kept || !sameValue(again.value(key), value)) {
            QString fault;
            QDebug(&fault) << "key" << key << "in" << text << "QSettings read" << before.value(key) << "IniFile"
                           << value << "; written" << file.text() << "QSettings read" << after.value(key)
                           << "IniFile" << again.value(key);
            return fault;
        }
    }
    return QString();
}

// A settings file text over the characters INI gives a meaning to: up to five lines of a key and
// a value or of a section, each ended by a line end of any kind or by none.
QByteArray randomSettingsText(QRandomGenerator &random)
{
    static const QByteArrayList characters{"\\", "\r", "\n", "\"", "=", ";", "#", "[", "]", "%", "@", ",", " ",
                                           "a", "b", "x", "r"};
    static const QByteArrayList lineEnds{"\n", "\r", "\r\n", "\n\r", "\r\r", ""};
    const auto part = [&random](int longest) {
        QByteArray part;
        for (int n = random.bounded(longest + 1); n > 0; --n)
            part += characters[random.bounded(characters.size())];
        return part;
    };
    QByteArray text;
    for (int lines = 1 + random.bounded(5); lines > 0; --lines) {
        text += random.bounded(5) == 0 ? '[' + part(3) + ']' : part(4) + '=' + part(8);
        text += lineEnds[random.bounded(lineEnds.size())];
    }
    return text;
}

void compareFields(const QVariantMap &actual, const QVariantMap &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QString text;
        QDebug(&text) << it.key() << actual.value(it.key()) << "instead of" << it.value();
        QVERIFY2(actual.value(it.key()) == it.value(), qPrintable(text));
    }
}

} // namespace

void TestSettings::init()
{
    // Not through QSettings: clearing would decode what a damaged file of the case before holds.
    QFile::remove(settingsFile());
}

void TestSettings::defaultsWithoutAFile()
{
    const Settings settings;
    QCOMPARE(settings.defaultDataDirectory, home + "/Documents/VORAN/LBQ/TonalisQN4T/Data");
    QCOMPARE(settings.mainDataDirectory, settings.defaultDataDirectory);
    QVERIFY(settings.midiAutoSearch);
    QCOMPARE(settings.midiInDevice, QString());
    QCOMPARE(settings.midiOutDevice, QString());
    QCOMPARE(settings.midiOutWaitTime, 0u);
    QCOMPARE(settings.lastConnectedModel, QString());
    QCOMPARE(settings.lastConnectedRevision, 0u);
    QCOMPARE(settings.sdCardDirectory, QString());
    QCOMPARE(settings.windowGeometry,
             Settings::centredWindowGeometry(QGuiApplication::primaryScreen()->availableGeometry()));
    QCOMPARE(settings.windowGeometry.size(), QSize(800, 600));
    const PhraseConverterSetting &phrase = settings.phraseConverterSetting;
    QCOMPARE(phrase.channel, 0);
    QCOMPARE(phrase.convertFrom, 1);
    QCOMPARE(phrase.fromMeasure, 1);
    QCOMPARE(phrase.convertTo, 1);
    QCOMPARE(phrase.toMeasure, 9999);
    QVERIFY(phrase.blockingEvents.isEmpty());
    QVERIFY2(!QFile::exists(settingsFile()), "nothing is written before the first save");
}

void TestSettings::storedValuesAreLimited_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("blocking");
    QTest::addColumn<QString>("outWaitTime");
    QTest::addColumn<int>("convertFrom");
    QTest::addColumn<int>("convertTo");
    QTest::addColumn<QSet<int>>("events");
    QTest::addColumn<uint>("waitTime");
    QTest::newRow("From 7, To 5") << "7" << "5" << "" << "45" << 3 << 2 << QSet<int>{} << 45u;
    QTest::newRow("From no number") << "first" << "0" << "" << "45" << 0 << 0 << QSet<int>{} << 45u;
    QTest::newRow("largest choices kept") << "3" << "2" << "" << "45" << 3 << 2 << QSet<int>{} << 45u;
    QTest::newRow("empty part dropped") << "1" << "1" << "Note,,CC007" << "45" << 1 << 1 << QSet<int>{0, 9} << 45u;
    QTest::newRow("unknown name") << "1" << "1" << "Sustain," << "45" << 1 << 1 << QSet<int>{104} << 45u;
    // The port layer waits the interval out before each message, holding its lock.
    QTest::newRow("longest MIDI wait kept") << "1" << "1" << "" << "1000" << 1 << 1 << QSet<int>{} << 1000u;
    QTest::newRow("MIDI wait beyond the longest") << "1" << "1" << "" << "1001" << 1 << 1 << QSet<int>{} << 0u;
    QTest::newRow("MIDI wait of a minute") << "1" << "1" << "" << "60000" << 1 << 1 << QSet<int>{} << 0u;
    QTest::newRow("MIDI wait, largest int") << "1" << "1" << "" << "2147483647" << 1 << 1 << QSet<int>{} << 0u;
    QTest::newRow("MIDI wait, largest unsigned") << "1" << "1" << "" << "4294967295" << 1 << 1 << QSet<int>{} << 0u;
}

void TestSettings::storedValuesAreLimited()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, blocking);
    QFETCH(int, convertFrom);
    QFETCH(int, convertTo);
    QFETCH(QSet<int>, events);
    QFETCH(QString, outWaitTime);
    QFETCH(uint, waitTime);
    store("PhraseConverter/From", from);
    store("PhraseConverter/To", to);
    store("PhraseConverter/BlockingEvents", blocking);
    store("PhraseConverter/ToMeasure", "12");
    store("Midi/OutWaitTime", outWaitTime);

    const Settings settings;
    QCOMPARE(settings.phraseConverterSetting.convertFrom, convertFrom);
    QCOMPARE(settings.phraseConverterSetting.convertTo, convertTo);
    QCOMPARE(settings.phraseConverterSetting.blockingEvents, events);
    QCOMPARE(settings.phraseConverterSetting.toMeasure, 12);
    QCOMPARE(settings.midiOutWaitTime, waitTime);
}

void TestSettings::everyFieldSurvivesSaveAndLoad()
{
    {
        Settings settings;
        settings.mainDataDirectory = home + "/data folder";
        settings.midiAutoSearch = false;
        settings.midiInDevice = "QN-4T MIDI (simulated)";
        settings.midiOutDevice = "QN-4T MIDI 2";
        settings.midiOutWaitTime = 12;
        settings.lastConnectedModel = "QN-4T   ";
        settings.lastConnectedRevision = 0xFFFFFFFFu;
        settings.sdCardDirectory = "/media/card";
        settings.windowGeometry = QRect(-20, 30, 1024, 700);
        settings.phraseConverterSetting.channel = 15;
        settings.phraseConverterSetting.convertFrom = 3;
        settings.phraseConverterSetting.fromMeasure = 4;
        settings.phraseConverterSetting.convertTo = 2;
        settings.phraseConverterSetting.toMeasure = 8;
        settings.phraseConverterSetting.blockingEvents = {1, 103, 104};
        settings.save();
    }
    QVERIFY(QFile::exists(settingsFile()));
    QVERIFY(QSettings(settingsFile(), QSettings::IniFormat).value("PhraseConverter/BlockingEvents").toString().endsWith(','));

    const Settings again;
    QCOMPARE(again.mainDataDirectory, home + "/data folder");
    QCOMPARE(again.midiAutoSearch, false);
    QCOMPARE(again.midiInDevice, QString("QN-4T MIDI (simulated)"));
    QCOMPARE(again.midiOutDevice, QString("QN-4T MIDI 2"));
    QCOMPARE(again.midiOutWaitTime, 12u);
    QCOMPARE(again.lastConnectedModel, QString("QN-4T   "));
    QCOMPARE(again.lastConnectedRevision, 0xFFFFFFFFu);
    QCOMPARE(again.sdCardDirectory, QString("/media/card"));
    QCOMPARE(again.windowGeometry, QRect(-20, 30, 1024, 700));
    QCOMPARE(again.phraseConverterSetting.channel, 15);
    QCOMPARE(again.phraseConverterSetting.convertFrom, 3);
    QCOMPARE(again.phraseConverterSetting.fromMeasure, 4);
    QCOMPARE(again.phraseConverterSetting.convertTo, 2);
    QCOMPARE(again.phraseConverterSetting.toMeasure, 8);
    // 104 blocks nothing and has no name, so it is gone after the next load.
    QCOMPARE(again.phraseConverterSetting.blockingEvents, (QSet<int>{1, 103}));
}

// Whatever the settings file holds, QSettings reads back: each row's key and value beside three
// neighbours, in a file of its own.
void TestSettings::valuesReadBackThroughQSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("readBack");
    const auto same = [](const char *name, const QString &key, const QVariant &value) {
        QTest::newRow(name) << key << value << value;
    };
    same("plain path", "DataDirectory", "/home/user/Documents/VORAN/LBQ/TonalisQN4T/Data");
    same("trailing spaces", "LastConnectedModel", "QN-4T   ");
    same("leading spaces", "Midi/In", "  QN-4T");
    same("list, comment and key marks", "Midi/Out", "QN-4T, port 1; #2 = [x]");
    same("quotes and backslashes", "SdCardDirectory", R"(C:\card\"MUSICDAT"\)");
    same("control characters, hex digits after them",
         "Midi/In", QString("a") + QChar(1) + "1f\n\r\t" + QChar(0) + "7" + QChar(0x7f) + "\a\b\f\ve");
    same("beyond ASCII", "DataDirectory", "/home/Données/音楽 😀");
    same("byte order mark after an escape", "Midi/In", QString("\t") + QChar(0xFEFF) + "x");
    same("text that starts with @", "WindowGeometry", "@Rect(1 2 3 4)");
    same("text that starts with @@", "x", "@@x");
    same("empty text", "Midi/In", "");
    QTest::newRow("bool") << "Midi/AutoSearch" << QVariant(false) << QVariant("false");
    QTest::newRow("unsigned 32-bit") << "LastConnectedRevision" << QVariant(0xFFFFFFFFu) << QVariant("4294967295");
    QTest::newRow("negative int") << "PhraseConverter/Channel" << QVariant(-3) << QVariant("-3");
    same("rectangle", "WindowGeometry", QRect(-20, 30, 1024, 700));
    same("null rectangle", "DetachableTab/ParameterEdit- Tone Z1 Tab-Geometry", QRect());
    same("size", "s", QSize(3, 4));
    same("point", "p", QPoint(-1, 2));
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += char(i);
    same("every byte", "Geometry/State", everyByte);
    same("text list", "List", QStringList{"a", "b,c", " d ", "@e", "", "f\"g"});
    QTest::newRow("empty list") << "List" << QVariant(QStringList()) << QVariant();
    QTest::newRow("list of one") << "List" << QVariant(QStringList{"only"}) << QVariant("only");
    QTest::newRow("variant list")
            << "List" << QVariant(QVariantList{QRect(1, 2, 3, 4), "s"}) << QVariant(QVariantList{QRect(1, 2, 3, 4), "s"});
    same("variant list of one", "List", QVariantList{QRect(1, 2, 3, 4)});
    same("streamed type", "Url", QUrl("file:///a b/ü"));
    same("date and time", "When", QDateTime(QDate(2026, 12, 15), QTime(19, 43), Qt::UTC));
    QTest::newRow("slash in a tab's key")
            << "DetachableTab/ParameterEdit-A/B Tab-Detached" << QVariant(true) << QVariant("true");
    same("key beyond ASCII, with marks", "Grüße/ключ=[1];%x\\y \"z\"", "v");
    same("group named General", "General/x", "in the group");
    same("group named general", "general/x", "in the group");
    same("doubled and outer slashes", "//Midi//Port/", "p");
}

void TestSettings::valuesReadBackThroughQSettings()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QVariant, readBack);
    const QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    IniFile file(path);
    file.setValue("Before", "first");
    file.setValue(key, value);
    file.setValue("Midi/Neighbour", "neighbour");
    file.setValue("zz/Last", "last");
    QVERIFY(file.save());

    const QSettings reader(path, QSettings::IniFormat);
    const QVariant read = reader.value(key);
    QCOMPARE(read.metaType(), readBack.metaType());
    QCOMPARE(read, readBack);
    QCOMPARE(reader.value("Before"), QVariant("first"));
    QCOMPARE(reader.value("Midi/Neighbour"), QVariant("neighbour"));
    QCOMPARE(reader.value("zz/Last"), QVariant("last"));
    QCOMPARE(reader.allKeys().size(), 4);
    QCOMPARE(reader.status(), QSettings::NoError);
}

// What a file holds reads as QSettings reads it from the file, whether QSettings wrote it or
// IniFile did; only a streamed value, which QSettings would decode trusting the lengths it holds,
// reads as none.
void TestSettings::valuesReadBackThroughIniFile_data()
{
    valuesReadBackThroughQSettings_data();
}

void TestSettings::valuesReadBackThroughIniFile()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    for (const bool byQSettings : {true, false}) {
        const QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        if (byQSettings) {
            QSettings writer(path, QSettings::IniFormat);
            writer.setValue("Before", "first");
            writer.setValue(key, value);
        } else {
            IniFile writer(path);
            writer.setValue("Before", "first");
            writer.setValue(key, value);
            QVERIFY(writer.save());
        }
        // QSettings answers from what it wrote, not from the file, unless it meets the file anew.
        const QString copy = dir.filePath("copy.ini");
        QVERIFY(QFile::copy(path, copy));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const bool streamed = text.contains("@Variant(") || text.contains("@DateTime(");
        const QVariant expected = streamed ? QVariant() : QSettings(copy, QSettings::IniFormat).value(key);
        const IniFile read(path);
        QVERIFY2(read.value(key).metaType() == expected.metaType(), text.constData());
        QCOMPARE(read.value(key), expected);
        QCOMPARE(read.value("Before"), QVariant("first"));
    }
}

// Keys the program does not know, written by another program or version, stay as they were.
void TestSettings::keysOfOthersSurviveASave()
{
    const QVariantMap others{
            {"Future/List", QStringList{"a", "b, c"}},
            {"Future/Bytes", QByteArray("\0\xff,;", 4)},
            {"Future/Size", QSize(5, 6)},
            {"Comment", "a; b"},
            {"DetachableTab/Gone Tab-Geometry", QRect(1, 2, 3, 4)},
    };
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        store(it.key(), it.value());

    Settings settings;
    settings.midiInDevice = "QN-4T MIDI 1";
    settings.save();

    const QSettings reader(settingsFile(), QSettings::IniFormat);
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        QCOMPARE(reader.value(it.key()), it.value());
    QCOMPARE(reader.value("Midi/In"), QVariant("QN-4T MIDI 1"));
}

void TestSettings::aSaveKeepsWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("text");
    // Written back as read, a value ending in an escaped carriage return took in the line after it.
    QTest::newRow("value ending in an escaped CR, CR line ends") << QByteArray("[General]\rA=x\\\r\rDataDirectory=/d\r");
    QTest::newRow("value ending in an escaped CR before a comment")
            << QByteArray("[General]\nA=x\\\r;c\nDataDirectory=/d\n");
    QTest::newRow("value ending in an escaped CR, end of file") << QByteArray("[General]\nDataDirectory=/d\nA=x\\\r");
    QTest::newRow("value ending in a backslash, end of file")
            << QByteArray("[General]\nDataDirectory=/d\n[Midi]\nIn=p  \\");
    QTest::newRow("value in open quotes, end of file") << QByteArray("[General]\nDataDirectory=/d\n[Midi]\nIn=\"p, q");
    // QSettings drops white space after a key, escaped or not: the key ends in a backslash, which
    // would escape the "=" after it.
    QTest::newRow("key ending in an escaped space") << QByteArray("[Midi]\nIn\\ =a=b\nOut=p\n");
    QTest::newRow("key ending in an escaped CR") << QByteArray("[Midi]\rIn\\\r=a=b\rOut=p\r");
    QTest::newRow("key of [General] spelt as a group's") << QByteArray("[Midi]\nIn=a\n[General]\nMidi\\In=b\n");
    QTest::newRow("keys of a section []") << QByteArray("[General]\nDataDirectory=/d\n[]\nDataDirectory=/x\n");
}

// What a save writes reads back as what was read, through QSettings and through IniFile: a line
// it does not write itself is written back only where it reads back as the same key and value,
// and the program's own settings read the same at the next start.
void TestSettings::aSaveKeepsWhatWasRead()
{
    QFETCH(QByteArray, text);
    const QString fault = roundTripFault(home, text);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    writeText(settingsFile(), text);
    Settings first;
    const QVariantMap read = fields(first);
    first.save();
    Settings next;
    compareFields(fields(next), read);
}

// The same for texts made at random, QSettings as the reference.
void TestSettings::aSaveKeepsWhatWasReadOfRandomTexts()
{
    QRandomGenerator random(93); // fixed, so that a failing text comes again
    for (int i = 0; i < 3000; ++i) {
        const QString fault = roundTripFault(home, randomSettingsText(random));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

// One damaged value never stops the program: the keys it stands under read as missing, the file's
// other keys as they are, and a save writes back every line it does not write itself byte for byte.
// The streamed values hold lengths that, decoded, allocate without bound (QPolygonF's point count):
// the rows run under an address-space limit, so that such a decode fails within seconds.
void TestSettings::damagedFileLoadsTheDefaultsOfItsKeys_data()
{
    QTest::addColumn<QStringList>("keys"); // where the damaged value stands
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray dateTime = R"(@DateTime(\0\0\0Vx10\0\0\0i\0\0\0%\x8f\x88\0\0\0\0\0))";
    const QByteArray polygon = R"(@Variant(\0\0\0\x7f\0\0\0\tQPolygonF\x10\0\0\0))";
    const QStringList geometryKeys{"WindowGeometry", "DetachableTab/Edit-Mixer-Geometry"};
    QTest::newRow("huge length, section of no one") << QStringList{"Other/D"} << dateTime;
    QTest::newRow("huge length, other key in [General]") << QStringList{"D"} << dateTime;
    QTest::newRow("huge length, other key in [Midi]") << QStringList{"Midi/D"} << dateTime;
    QTest::newRow("huge length, the data folder") << QStringList{"DataDirectory"} << polygon;
    QTest::newRow("huge length, a tab's geometry") << QStringList{"DetachableTab/Edit-Mixer-Geometry"} << polygon;
    QTest::newRow("streamed text, a port") << QStringList{"Midi/In"} << QByteArray(R"(@Variant(\0\0\0\n\0\0\0\x2\0x))");
    QTest::newRow("lone @Variant(, a port") << QStringList{"Midi/Out"} << QByteArray("@Variant(");
    QTest::newRow("rectangle, edges beyond int") << geometryKeys << QByteArray("@Rect(-2147483648 0 -1 5)");
    QTest::newRow("rectangle, width beyond int") << geometryKeys << QByteArray("@Rect(0 0 2147483648 5)");
    QTest::newRow("rectangle, three numbers") << geometryKeys << QByteArray("@Rect(0 0 5)");
    QTest::newRow("size where a rectangle belongs") << geometryKeys << QByteArray("@Size(800 600)");
}

void TestSettings::damagedFileLoadsTheDefaultsOfItsKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(QByteArray, damaged);
    FileLines lines{{"DataDirectory", "/data"},
                    {"LastConnectedModel", "QN-4T"},
                    {"LastConnectedRevision", "7"},
                    {"SdCardDirectory", "/card"},
                    {"WindowGeometry", "@Rect(10 20 1024 700)"},
                    {"Future", "kept"},
                    {"DetachableTab/Edit-Mixer-Detached", "true"},
                    {"DetachableTab/Edit-Mixer-Geometry", "@Rect(1 2 300 200)"},
                    {"Midi/AutoSearch", "false"},
                    {"Midi/In", "QN-4T MIDI 1"},
                    {"Midi/Out", "QN-4T MIDI 2"},
                    {"Midi/OutWaitTime", "12"},
                    {"Midi/Later", R"("a, b" , \x41\t)"},
                    {"PhraseConverter/Channel", "3"},
                    {"PhraseConverter/BlockingEvents", R"("Note,CC007,")"}};
    // Without the damaged keys: what the damaged file must load as.
    FileLines reference = lines;
    reference.removeIf([&keys](const auto &line) { return keys.contains(line.first); });
    writeFile(home + "/reference.ini", reference);
    for (const QString &key : keys) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&key](const auto &line) { return line.first == key; });
        if (it != lines.end())
            it->second = damaged;
        else
            lines.append({key, damaged});
    }
    writeFile(settingsFile(), lines);
    // The keys a save writes, from a first save without a file.
    Settings(home + "/first.ini").save();
    QStringList written;
    const QMap<QString, QByteArrayList> firstSave = sectionLines(home + "/first.ini");
    for (auto it = firstSave.cbegin(); it != firstSave.cend(); ++it) {
        for (const QByteArray &line : it.value())
            written << (it.key() == "General" ? QString() : it.key() + '/') + QString::fromUtf8(line.left(line.indexOf('=')));
    }
    QVERIFY(written.contains("Midi/In") && written.contains("WindowGeometry"));

    const AddressSpaceLimit limit(512 << 20);
    QVERIFY(limit.active());
    Settings expected(home + "/reference.ini");
    Settings settings;
    compareFields(fields(settings), fields(expected));

    settings.save();
    const QMap<QString, QByteArrayList> saved = sectionLines(settingsFile());
    for (const auto &[key, value] : std::as_const(lines)) {
        if (!written.contains(key))
            QVERIFY2(saved.value(sectionOf(key)).contains(lineOf(key, value)), qPrintable(lineOf(key, value)));
    }
    Settings next;
    compareFields(fields(next), fields(expected));
}

void TestSettings::loadAnnouncesTheFirstFiveInOrder()
{
    store("DataDirectory", "/data");
    store("LastConnectedModel", "QN-4T");
    store("LastConnectedRevision", 7);
    store("SdCardDirectory", "/card");
    store("WindowGeometry", QRect(1, 2, 3, 4));
    Settings settings;
    QStringList heard;
    auto hear = [&heard](const QVariant &value) { heard << value.toString(); };
    connect(&settings, &Settings::loadedMainDataDirectory, this, hear);
    connect(&settings, &Settings::loadedLastConnectedModel, this, hear);
    connect(&settings, &Settings::loadedLastConnectedRevision, this, hear);
    connect(&settings, &Settings::loadedSdCardDirectory, this, hear);
    QSignalSpy geometry(&settings, SIGNAL(loadedWindowGeometry(QRect)));
    QVERIFY(geometry.isValid());
    connect(&settings, &Settings::loadedWindowGeometry, this, [&heard] { heard << "geometry"; });

    settings.load();
    QCOMPARE(heard, (QStringList{"/data", "QN-4T", "7", "/card", "geometry"}));
    QCOMPARE(geometry.takeFirst().at(0).toRect(), QRect(1, 2, 3, 4));
}

void TestSettings::detachableTabs_data()
{
    QTest::addColumn<bool>("saveFirst");
    QTest::addColumn<bool>("detached");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("readDetached");
    QTest::addColumn<QRect>("readGeometry");
    const QRect earlier(10, 20, 300, 200);
    const QRect now(0, 0, 1920, 1080);
    QTest::newRow("never saved") << false << false << false << false << QRect();
    QTest::newRow("detached window") << true << true << false << true << now;
    QTest::newRow("maximised keeps the earlier geometry") << true << true << true << true << earlier;
    QTest::newRow("put back") << true << false << false << false << now;
}

void TestSettings::detachableTabs()
{
    QFETCH(bool, saveFirst);
    QFETCH(bool, detached);
    QFETCH(bool, maximized);
    QFETCH(bool, readDetached);
    QFETCH(QRect, readGeometry);
    const QString id = "ParameterEdit- Stage Setting ";
    Settings settings;
    if (saveFirst) {
        settings.saveDetachableTabSettings({id, false, QRect(10, 20, 300, 200), false});
        settings.saveDetachableTabSettings({id, detached, QRect(0, 0, 1920, 1080), maximized});
    }
    // Read back by another object, as at the next start.
    Settings next;
    DetachableTabSettings record{"kept", true, QRect(5, 5, 5, 5), true};
    next.loadDetachableTabSettings(record, id);
    QCOMPARE(record.detached, readDetached);
    QCOMPARE(record.geometry, readGeometry);
    QCOMPARE(record.geometry.isNull(), !saveFirst);
    QCOMPARE(record.id, QString("kept"));
    QCOMPARE(record.maximized, true);
}

void TestSettings::firstStartGeometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("even area") << QRect(0, 0, 1920, 1040) << QRect(560, 220, 800, 600);
    QTest::newRow("odd area") << QRect(0, 0, 1025, 769) << QRect(113, 85, 800, 600);
    QTest::newRow("task bar at the top") << QRect(0, 40, 1280, 984) << QRect(240, 232, 800, 600);
    QTest::newRow("screen left of the primary") << QRect(-1280, 0, 1280, 1024) << QRect(-1039, 212, 800, 600);
    QTest::newRow("smaller than the window") << QRect(0, 0, 640, 480) << QRect(-80, -60, 800, 600);
}

void TestSettings::firstStartGeometry()
{
    QFETCH(QRect, available);
    QFETCH(QRect, geometry);
    QCOMPARE(Settings::centredWindowGeometry(available), geometry);
}

void TestSettings::corruptStoredGeometryReadsAsMissing_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRect>("read"); // a null rectangle: taken as missing
    QTest::newRow("on the screen") << "@Rect(-20 30 1024 700)" << QRect(-20, 30, 1024, 700);
    QTest::newRow("larger than the screen") << "@Rect(0 0 5120 2880)" << QRect(0, 0, 5120, 2880);
    QTest::newRow("largest window") << "@Rect(10 10 32767 32767)" << QRect(10, 10, 32767, 32767);
    QTest::newRow("far left, edges within int")
            << "@Rect(-2147483648 0 800 600)" << QRect(std::numeric_limits<int>::min(), 0, 800, 600);
    QTest::newRow("whole int range") << "@Rect(-2147483648 -2147483648 2147483647 2147483647)" << QRect();
    QTest::newRow("wider than any window") << "@Rect(0 0 32768 600)" << QRect();
    QTest::newRow("higher than any window") << "@Rect(0 0 800 32768)" << QRect();
    QTest::newRow("right edge beyond int") << "@Rect(2147483600 0 800 600)" << QRect();
    QTest::newRow("bottom edge below int") << "@Rect(0 -2147483600 800 -600)" << QRect();
}

// A stored size larger than the screen stays (a monitor removed since); a rectangle no window can
// take reads as missing, for the main window as for a detached tab.
void TestSettings::corruptStoredGeometryReadsAsMissing()
{
    QFETCH(QString, stored);
    QFETCH(QRect, read);
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[General]\nWindowGeometry=%1\n\n[DetachableTab]\nEdit-Mixer-Detached=true\n"
                              "Edit-Mixer-Geometry=%1\n").arg(stored).toUtf8());
    file.close();

    Settings settings;
    const QRect firstStart = Settings::centredWindowGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QCOMPARE(settings.windowGeometry, read.isNull() ? firstStart : read);
    DetachableTabSettings record;
    settings.loadDetachableTabSettings(record, "Edit-Mixer");
    QVERIFY(record.detached);
    QCOMPARE(record.geometry, read);
}

void TestSettings::createDirectoryIfMissing()
{
    const QString nested = home + "/made/by/settings";
    Settings::createDirectoryIfMissing(nested);
    QVERIFY(QFileInfo(nested).isDir());
    QFile kept(nested + "/kept");
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();
    Settings::createDirectoryIfMissing(nested);
    QVERIFY(QFile::exists(nested + "/kept"));
}

int main(int argc, char **argv)
{
    // A private home before anything asks for a configuration or Documents folder.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    QApplication app(argc, argv);
    TestSettings test(home.path());
    return kub::test::exec(&test, argc, argv);
}

#include "tst_settings.moc"
