// The phrase converter setting: event keys and names, and the settings file group.

#include <sk/source/etc/IniFile.h>
#include <sk/source/etc/PhraseConverterSetting.h>
#include <tests/support/TestMain.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using kub::skpr::etc::IniFile;
using kub::skpr::etc::PhraseConverterSetting;

// Checks the phrase converter setting without a window: the fixed event indices with their key and
// display names, the comma-ended text that stores a set of blocked events, and loading and saving
// through IniFile. Qt Test calls each slot once for every row that its matching _data slot adds.
// The file tests build a settings file in a temporary folder, load it, and read it again after a
// save. Each such run has a folder of its own, so no stored state passes from one row to the next.
class TestPhraseConverterSetting : public QObject
{
    Q_OBJECT

private slots:
    void eventNames_data();
    void eventNames();
    void everyKeyFindsItsEvent();
    void keysFromText_data();
    void keysFromText();
    void savedTextEndsEveryKeyWithAComma();
    void loadAndSave_data();
    void loadAndSave();
    void rangeChoices_data();
    void rangeChoices();
};

// Index 0 is the note, index 1 pitch bend, and a controller stands at its number plus 2, so CC065
// is at 67 and CC101 at 103. Changing this order breaks the sets of plain numbers used in the rows
// further down.
void TestPhraseConverterSetting::eventNames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("display");
    QTest::newRow("note") << 0 << "Note" << "Note On/Off";
    QTest::newRow("pitch bend") << 1 << "PitchBend" << "Pitch Bend";
    QTest::newRow("CC0") << 2 << "CC000" << "CC000:Bank MSB";
    QTest::newRow("CC1") << 3 << "CC001" << "CC001:Modulat";
    QTest::newRow("unnamed CC2") << 4 << "CC002" << "CC002:";
    QTest::newRow("CC65") << 67 << "CC065" << "CC065:PortaOn/Off";
    QTest::newRow("unnamed CC88") << 90 << "CC088" << "CC088:";
    QTest::newRow("CC101") << 103 << "CC101" << "CC101:RPN MSB";
    // 104 is one past the last event. It and a negative index give empty names.
    QTest::newRow("past the end") << 104 << "" << "";
    QTest::newRow("negative") << -1 << "" << "";
}

void TestPhraseConverterSetting::eventNames()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(QString, display);
    QCOMPARE(PhraseConverterSetting::eventKeyName(index), key);
    QCOMPARE(PhraseConverterSetting::eventDisplayName(index), display);
}

// Turning each index into its key and back must give the same index, which also proves that no two
// events share a key.
void TestPhraseConverterSetting::everyKeyFindsItsEvent()
{
    const QSet<int> all = PhraseConverterSetting::allEvents();
    // Note and pitch bend plus the 102 controllers CC000 to CC101.
    QCOMPARE(all.size(), 104);
    int named = 0;
    for (int i : all) {
        QCOMPARE(PhraseConverterSetting::eventFromKeyName(PhraseConverterSetting::eventKeyName(i)), i);
        // A controller without a name shows only its number and a colon, as in "CC002:", so a
        // closing colon marks it as unnamed and adds 0.
        named += PhraseConverterSetting::eventDisplayName(i).endsWith(QLatin1Char(':')) ? 0 : 1;
    }
    QCOMPARE(named, 2 + 27);
}

void TestPhraseConverterSetting::keysFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSet<int>>("events");
    QTest::newRow("empty") << "" << QSet<int>{};
    // The last key counts without a comma after it. CC007 gives 7 + 2 = 9.
    QTest::newRow("empty parts dropped") << ",,Note,CC007" << QSet<int>{0, 9};
    // A key that matches no event still enters the set, as 104, the index past the last event.
    QTest::newRow("case matters") << "pitchbend," << QSet<int>{104};
    QTest::newRow("unknown key blocks nothing") << "CC102,PitchBend," << QSet<int>{104, 1};
}

void TestPhraseConverterSetting::keysFromText()
{
    QFETCH(QString, text);
    QFETCH(QSet<int>, events);
    QCOMPARE(PhraseConverterSetting::blockingEventsFromText(text), events);
}

void TestPhraseConverterSetting::savedTextEndsEveryKeyWithAComma()
{
    const QString text = PhraseConverterSetting::blockingEventsText({0, 9});
    // QSet has no fixed order, so either order of the two keys is right; only the comma after each
    // key is certain.
    QVERIFY(text == "Note,CC007," || text == "CC007,Note,");
    QCOMPARE(PhraseConverterSetting::blockingEventsText({}), QString());
}

void TestPhraseConverterSetting::loadAndSave_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("channelText");
    QTest::addColumn<QString>("measureText");
    QTest::addColumn<int>("convertFrom");
    QTest::addColumn<int>("convertTo");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("fromMeasure");
    QTest::newRow("in range") << "2" << "0" << "" << "" << 2 << 0 << 0 << 1;
    QTest::newRow("From 7, To 5") << "7" << "5" << "" << "" << 3 << 2 << 0 << 1;
    // Each reads as an unsigned number: a minus sign makes it no number, which reads as 0.
    QTest::newRow("From -1, To -1") << "-1" << "-1" << "" << "" << 0 << 0 << 0 << 1;
    // A minus sign is not the same as a missing key: measure -5 reads as 0, while a missing
    // measure gives the default 1.
    QTest::newRow("channel -3, measure -5") << "" << "" << "-3" << "-5" << 1 << 1 << 0 << 0;
    QTest::newRow("channel 4, measure 12") << "" << "" << "4" << "12" << 1 << 1 << 4 << 12;
    QTest::newRow("missing keys give the defaults") << "" << "" << "" << "" << 1 << 1 << 0 << 1;
}

void TestPhraseConverterSetting::loadAndSave()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, channelText);
    QFETCH(QString, measureText);
    QFETCH(int, convertFrom);
    QFETCH(int, convertTo);
    QFETCH(int, channel);
    QFETCH(int, fromMeasure);
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        // The file as another program wrote it.
        QSettings raw(path, QSettings::IniFormat);
        raw.beginGroup("PhraseConverter");
        // An empty column leaves the key out of the file altogether, so load meets a missing key
        // and not an empty text.
        const auto storeIfGiven = [&raw](const char *key, const QString &text) {
            if (!text.isEmpty())
                raw.setValue(key, text);
        };
        storeIfGiven("From", from);
        storeIfGiven("To", to);
        storeIfGiven("Channel", channelText);
        storeIfGiven("FromMeasure", measureText);
        raw.setValue("BlockingEvents", "Note,CC007,");
        raw.endGroup();
    }
    // Opened only after the block above has ended, because QSettings writes its pending values to
    // disk at the latest when it is destroyed.
    IniFile settings(path);

    PhraseConverterSetting loaded = PhraseConverterSetting::load(settings);
    QCOMPARE(loaded.convertFrom, convertFrom);
    QCOMPARE(loaded.convertTo, convertTo);
    QCOMPARE(loaded.channel, channel);
    QCOMPARE(loaded.fromMeasure, fromMeasure);
    // No row stores ToMeasure, so this is its default each time.
    QCOMPARE(loaded.toMeasure, 9999);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(loaded.blockingEvents, (QSet<int>{0, 9}));

    loaded.channel = 15;
    loaded.toMeasure = 12;
    loaded.save(settings);
    QVERIFY(settings.save());
    // A new IniFile on the same path reads what reached the disk, not what the first object still
    // holds in memory.
    const PhraseConverterSetting again = PhraseConverterSetting::load(IniFile(path));
    QCOMPARE(again.channel, 15);
    QCOMPARE(again.toMeasure, 12);
    QCOMPARE(again.convertFrom, convertFrom);
    QCOMPARE(again.blockingEvents, loaded.blockingEvents);
    QVERIFY(IniFile(path).value("PhraseConverter/BlockingEvents").toString().endsWith(QLatin1Char(',')));
}

// Each range choice under its label stores the value settings files have always held for it.
void TestPhraseConverterSetting::rangeChoices_data()
{
    QTest::addColumn<bool>("isFrom");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("from the beginning of the song") << true << 0 << "Beginning of the Song";
    QTest::newRow("from the first note") << true << 1 << "1st Note";
    QTest::newRow("from the first event") << true << 2 << "1st Event";
    QTest::newRow("from a selected measure") << true << 3 << "Selected Measure";
    QTest::newRow("to the end of the song") << false << 0 << "End of the Song";
    QTest::newRow("to the last event") << false << 1 << "Last Event";
    QTest::newRow("to a selected measure") << false << 2 << "Selected Measure";
}

void TestPhraseConverterSetting::rangeChoices()
{
    QFETCH(bool, isFrom);
    QFETCH(int, value);
    QFETCH(QString, label);
    using S = PhraseConverterSetting;
    QCOMPARE(isFrom ? S::convertFromText(value) : S::convertToText(value), label);
    // The count is one past the last choice, so it has no label, and neither has -1.
    QCOMPARE(S::convertFromText(S::ConvertFromCount), QString());
    QCOMPARE(S::convertToText(S::ConvertToCount), QString());
    QCOMPARE(S::convertFromText(-1), QString());

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        IniFile settings(path);
        S setting;
        // The other range end is set apart from its default, so that only the choice moves.
        setting.convertFrom = isFrom ? value : int(S::ConvertFrom::SelectedMeasure);
        setting.convertTo = isFrom ? int(S::ConvertTo::SelectedMeasure) : value;
        setting.save(settings);
        QVERIFY(settings.save());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray line = (isFrom ? "From=" : "To=") + QByteArray::number(value);
    // The raw file is compared by whole lines, so "To=1" is not found inside "To=12". Reading the
    // bytes also catches a change of stored number that load and save make alike, which a round
    // trip alone would miss.
    QVERIFY2(file.readAll().split('\n').contains(line), line.constData());
    const S loaded = S::load(IniFile(path));
    QCOMPARE(isFrom ? loaded.convertFrom : loaded.convertTo, value);
}

TONALIS_TEST_GUILESS_MAIN(TestPhraseConverterSetting)
#include "tst_phraseconvertersetting.moc"
