// The phrase convert page: its two lists of the data folder, MIDI files dropped on the phrase
// list converted on the communication thread, and the setting panel that stores every change.

#include <tests/support/SmfBuilder.h>
#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>

#include <sk/source/gui/phrase/MidiFileTreeView.h>
#include <sk/source/gui/phrase/PhraseConverterSettingPanel.h>
#include <sk/source/gui/phrase/PhraseConverterWidget.h>
#include <sk/source/gui/phrase/PhraseFileTreeView.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/IniFile.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/FileUtil.h>
#include <sk/source/gui/lists/MimeData.h>

#include <QComboBox>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kub::skpr;
using gui::MessageDialog;
using gui::PhraseConverterSettingPanel;
using gui::PhraseConverterWidget;
using Setting = etc::PhraseConverterSetting;
using platform::instrument::SimulatedInstrument;

namespace {

// Drives a real phrase convert page over a scratch data folder and checks the outcome in the rows
// of its lists, the files on disk and the settings file. init() gives each test a new folder,
// default settings and a new page, while the simulated instrument and the communicator live for
// the whole run. Conversions are asynchronous: a drop queues them, and the tests wait for the
// count of commandFinished signals in finished_ before they look at the folder. Setting tests
// change a control and read the value back from the file through stored(). cleanup() lets the
// queues run empty before it drops the page.
constexpr int ConversionLimitMs = 30000;

// A two-track song of eight notes.
QByteArray song()
{
    // Only the melody track carries the time signature; bass starts empty and holds nothing but
    // notes.
    QByteArray melody = smf::timeSignature(0, 4, 2), bass;
    // Each note lasts 240 ticks, half a quarter note at the 480 given to the file, and the next
    // starts with a delta of 0. Eight notes therefore fill 8 * 240 = 1920 ticks, or four quarter
    // notes, in both tracks.
    for (int i = 0; i < 8; ++i) {
        melody += smf::msg(0, {0x90, 60 + i, 100}) + smf::msg(240, {0x80, 60 + i, 64});
        bass += smf::msg(0, {0x90, 36 + i, 90}) + smf::msg(240, {0x80, 36 + i, 64});
    }
    return smf::file(480, {melody, bass});
}

// A track whose first event is a data byte with no status before it.
QByteArray corruptSong()
{
    // The header and the chunk length of 4 are right, so the data passes as a MIDI file and fails
    // only when the track is read. After the delta time 0x00 comes 0x40, whose top bit is clear,
    // and no running status exists yet that could give it a meaning.
    return smf::header(0, 1, 480) + "MTrk" + smf::bigEndian(4, 4) + smf::bytes({0x00, 0x40, 0x40, 0x40});
}

// Reads column 0 in the order of the model, so the result also holds the "No File" row that an
// empty list shows.
QStringList shownNames(const QAbstractItemView *view)
{
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        names << view->model()->index(row, 0).data().toString();
    return names;
}

// Hidden files are included so that a leftover with a leading dot would be noticed. A folder that
// does not exist gives an empty list too.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Carries URLs only, as a file manager does, unlike the data the MIDI list makes for its own rows.
// The caller owns the result.
QMimeData *desktopDrop(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    return mime;
}

} // namespace

class TestPhrasePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listsShowTheDataFolder();
    void phraseFileNames_data();
    void phraseFileNames();
    void hostileMidiNamesStayInTheFolder();
    void droppedFiles_data();
    void droppedFiles();
    void convertingTwiceGivesTwoFiles();
    void longNamesAreShortenedToSave();
    void rowsOfTheMidiListConvert();
    void failedConversionLeavesNoFile();

    void reloadShowsTheStoredSettingAndSavesNothing();
    void rangeChoicesAreTheStoredValues();
    void measureRules();
    void choosingAStartWithoutMeasureHidesIt();
    void blockingEventsRoundTrip();
    void grabScrollRestoresTheCursor();

private:
    // The settings file as another reader sees it.
    QVariant stored(const QString &key) const;
    // Looked up by object name on each call, because every test builds its own page and a kept
    // pointer would dangle.
    PhraseConverterSettingPanel *panel() const { return page_->findChild<PhraseConverterSettingPanel *>("setting"); }
    // T has to be the widget's class or a base of it; otherwise findChild() gives null, which the
    // callers dereference.
    template <typename T>
    T *control(const char *name) const { return panel()->findChild<T *>(name); }
    // Drops the files on the phrase list and waits until each conversion has finished.
    void dropAndWait(const QStringList &paths, int conversions);

    QTemporaryDir home_;
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Comes from instance(), but cleanupTestCase() deletes it.
    comm::KeyboardCommunicator *communicator_ = nullptr;
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString folder_; // the data folder
    QString source_; // where dropped files come from
    std::unique_ptr<PhraseConverterWidget> page_;
    // Counts the finished conversions of the current page's phrase list. It is attached once in
    // init(), so its size covers the whole test and not a single drop.
    std::unique_ptr<QSignalSpy> finished_;
};

void TestPhrasePage::initTestCase()
{
    // Comes first, because the settings file lies in the user scope and must be the test's own
    // before anything reads or saves it.
    QVERIFY(usePrivateHome(home_));
    QString model = QStringLiteral("QN-4T");
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QVERIFY(MessageDialog::createInstance());
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
}

void TestPhrasePage::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    folder_ = dir_->filePath("data");
    source_ = dir_->filePath("desktop");
    // Only the source folder is made here. The data folder stays missing so that the tests also
    // cover its creation.
    QVERIFY(QDir().mkpath(source_));
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    MessageDialog::setEnabledGlobally(true);

    etc::Settings *settings = etc::Settings::instance();
    settings->mainDataDirectory = folder_; // created by the lists when missing
    // The Settings object outlives the tests, so the defaults are put back and saved; otherwise
    // one test's channel or measures would show up in the next, in memory or in the file.
    settings->phraseConverterSetting = Setting();
    settings->save();

    page_ = std::make_unique<PhraseConverterWidget>();
    // As the main window shows the page's errors.
    QVERIFY(connect(page_.get(), &PhraseConverterWidget::notifyError, this,
                    [](comm::CommandErrorCode::T code, const QString &name) {
                        // The name becomes the second line of the box, as in "Phrase Convert
                        // Error\nbad.mid".
                        MessageDialog::requestCommandError(code, QVariant(name));
                    }));
    finished_ = std::make_unique<QSignalSpy>(page_->phraseTreeView(), SIGNAL(commandFinished(QVariant)));
}

void TestPhrasePage::cleanup()
{
    // A conversion runs on the communication thread and writes into this test's folder, so the
    // queues must be empty before the page and the folder go. firstNonEmpty() is negative when no
    // queue holds anything.
    QTRY_VERIFY_WITH_TIMEOUT(communicator_->queues().firstNonEmpty() < 0, ConversionLimitMs);
    finished_.reset();
    page_.reset();
    // Runs what is still posted to this thread now, before the next init() puts a new presenter,
    // folder and page in place.
    QCoreApplication::processEvents();
}

void TestPhrasePage::cleanupTestCase()
{
    // Goes before the instrument, so that the communication ends while the port it talks to still
    // exists.
    delete communicator_;
    instrument_.reset();
    MessageDialog::setPresenter(nullptr);
}

QVariant TestPhrasePage::stored(const QString &key) const
{
    // This QSettings object only supplies the path; the value itself is read by IniFile.
    const QString path = QSettings(QSettings::IniFormat, QSettings::UserScope, "VORAN/LBQ/TonalisQN4T", "settings")
                                 .fileName();
    // Read afresh each time: QSettings keeps a parsed file by size and time stamp, which a save
    // of a value of the same length within the same millisecond leaves alike.
    return etc::IniFile(path).value("PhraseConverter/" + key);
}

void TestPhrasePage::dropAndWait(const QStringList &paths, int conversions)
{
    // Counts from the present size, so the helper can be called several times in one test.
    const qsizetype before = finished_->size();
    std::unique_ptr<QMimeData> mime(desktopDrop(paths));
    // An invalid index stands for a drop on no particular row.
    page_->phraseTreeView()->dropItems(QModelIndex(), mime.get());
    // With 0 conversions the comparison holds at once and nothing is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(finished_->size(), before + conversions, ConversionLimitMs);
}

void TestPhrasePage::listsShowTheDataFolder()
{
    // A folder with a MIDI suffix must not be listed as a file. The call also creates the data
    // folder that writeFile() needs below.
    QVERIFY(QDir().mkpath(folder_ + "/sub.mid"));
    // The suffix decides, whatever its case: "A.MID" and "old.zph" are listed, while "c.midi" and
    // "tone.ZTN" appear in neither list.
    for (const char *name : {"b.mid", "A.MID", "c.midi", "song.ZPH", "tone.ZTN", "old.zph"})
        writeFile(folder_ + "/" + name, "x");
    auto *midiList = page_->findChild<gui::MidiFileTreeView *>("pcMidiTreeView");
    QVERIFY(midiList);
    QSignalSpy midiReloaded(midiList, SIGNAL(reloaded()));
    QSignalSpy phraseReloaded(page_->phraseTreeView(), SIGNAL(reloaded()));
    QSignalSpy pageReloaded(page_.get(), SIGNAL(reloaded()));

    page_->reload();

    QCOMPARE(shownNames(midiList), QStringList({"A.MID", "b.mid"}));
    QCOMPARE(shownNames(page_->phraseTreeView()), QStringList({"old.zph", "song.ZPH"}));
    // The lists reload each other, yet one reload of the page must reach each of them just once
    // and not bounce between them.
    QCOMPARE(midiReloaded.size(), 1);
    QCOMPARE(phraseReloaded.size(), 1);
    QCOMPARE(pageReloaded.size(), 1);

    // Either list reloads the other, once.
    page_->phraseTreeView()->reload();
    QCOMPARE(midiReloaded.size(), 2);
    QCOMPARE(phraseReloaded.size(), 2);
}

void TestPhrasePage::phraseFileNames_data()
{
    QTest::addColumn<QString>("midiPath");
    QTest::addColumn<QString>("phraseName");
    QTest::newRow("plain") << "/music/song.mid" << "song.ZPH";
    // The base name ends at the first dot, so "my.song.mid" gives "my" and not "my.song".
    QTest::newRow("cut at the first dot") << "/music/my.song.mid" << "my.ZPH";
    QTest::newRow("upper-case suffix") << "/music/Tune.MID" << "Tune.ZPH";
    // An empty base name is replaced by an underscore, since ".ZPH" alone would be a hidden file
    // without a name.
    QTest::newRow("nothing before the dot") << "/music/.mid" << "_.ZPH";
    QTest::newRow("parent folders in the path") << "/music/../../x.mid" << "x.ZPH";
    // The name begins with a dot, so the part before the first dot is empty and gives "_"; the
    // rest of the name plays no part.
    QTest::newRow("backslashes in the name") << "/music/..\\..\\evil.mid" << "_.ZPH";
    // Here the separators stand before the first dot and stay in the base name, so the backslash
    // and the colon each become an underscore.
    QTest::newRow("separators before the first dot") << "/music/a\\b:c.mid" << "a_b_c.ZPH";
}

void TestPhrasePage::phraseFileNames()
{
    QFETCH(QString, midiPath);
    QFETCH(QString, phraseName);
    const QDir folder(folder_);
    // The path is worked out from the strings; none of the /music files exist.
    const QString path = gui::PhraseFileTreeView::phrasePathFor(folder, midiPath);
    QCOMPARE(QFileInfo(path).fileName(), phraseName);
    QCOMPARE(QFileInfo(path).absolutePath(), folder.absolutePath());
}

// Names of MIDI files as anyone may have made them: whatever the name holds, the phrase file it
// gives lies directly in the data folder, and the name the conversion saves under fits a save.
void TestPhrasePage::hostileMidiNamesStayInTheFolder()
{
    const QDir folder(folder_);
    // The pieces mix separators, control characters, a reserved device name and a NUL with
    // characters of several bytes, one of them a surrogate pair. A cut that counted characters
    // instead of bytes, or split a pair, would have a chance to show.
    const QList<QString> pieces{"a", "Z", QString::fromUtf8("\xc3\xbc"), QString::fromUcs4(U"\U0001D11E"), ".", "..", "/",
                                "\\", ":", " ", "\n", "\r", "\t", "*", "?", "\"", "<", ">", "|", "con",
                                QString(QChar(u'\0')), QString(40, u'x')};
    // A fixed seed makes the same names on every run, so a failing round can be repeated.
    QRandomGenerator random(15103);
    for (int round = 0; round < 2000; ++round) {
        QString name;
        // One to 39 pieces are joined. With the 40-character piece a name can reach 39 * 40 = 1560
        // characters, far more than a file name may have.
        for (int n = random.bounded(1, 40); n > 0; --n)
            name += pieces.at(random.bounded(int(pieces.size())));
        const QString path = gui::PhraseFileTreeView::phrasePathFor(folder, "/music/" + name + ".mid");
        QCOMPARE(QFileInfo(path).absolutePath(), folder.absolutePath());
        const QFileInfo destination(path);
        // Splits the path at the first dot, so "a.ZPH" goes in as "a" and ".ZPH" and the suffix
        // stays out of any shortening.
        const QString saved = file::UniqueFilePath(destination.absoluteDir(), destination.baseName(),
                                                   QLatin1Char('.') + destination.completeSuffix(), false);
        QCOMPARE(QFileInfo(saved).absolutePath(), folder.absolutePath());
        QVERIFY(saved.endsWith(".ZPH"));
        // The limit holds for the encoded bytes and not for the characters, as one character can
        // take up to four bytes in UTF-8.
        QVERIFY(QFile::encodeName(QFileInfo(saved).fileName()).size() <= 248);
    }
    // Working out a path must not create or reserve a file.
    QVERIFY(filesIn(folder_).isEmpty());
}

void TestPhrasePage::droppedFiles_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<int>("conversions");
    QTest::addColumn<QStringList>("filesAfter");

    // The tone is copied under its own name and starts no conversion, so two dropped files count
    // as one.
    QTest::newRow("MIDI file and tone") << QStringList({"song.mid", "tone.ZTN"}) << 1
                                        << QStringList({"song.ZPH", "tone.ZTN"});
    QTest::newRow("upper-case suffix converts") << QStringList({"a.MID"}) << 1 << QStringList({"a.ZPH"});
    QTest::newRow("\".midi\" is neither converted nor copied") << QStringList({"a.midi"}) << 0 << QStringList();
    QTest::newRow("dotted name") << QStringList({"my.song.mid"}) << 1 << QStringList({"my.ZPH"});
}

void TestPhrasePage::droppedFiles()
{
    QFETCH(QStringList, dropped);
    QFETCH(int, conversions);
    QFETCH(QStringList, filesAfter);
    QStringList paths;
    for (const QString &name : dropped) {
        paths << source_ + "/" + name;
        // A tone is only copied, so its bytes need not be a real tone, while a MIDI file must hold
        // a song that converts.
        writeFile(paths.last(), name.endsWith(".ZTN") ? QByteArray("tone bytes") : song());
    }
    QSignalSpy registered(page_->phraseTreeView(), SIGNAL(newCommandRegistered()));

    dropAndWait(paths, conversions);

    // One command is registered for each MIDI file and none for a copied tone.
    QCOMPARE(registered.size(), conversions);
    QCOMPARE(filesIn(folder_), filesAfter);
    QVERIFY(presenter_->boxes.isEmpty());
    // The list must agree with the folder without a reload by the test.
    QCOMPARE(shownNames(page_->phraseTreeView()).contains("song.ZPH"), filesAfter.contains("song.ZPH"));
}

void TestPhrasePage::convertingTwiceGivesTwoFiles()
{
    writeFile(source_ + "/x.mid", song());
    gui::PhraseFileTreeView *list = page_->phraseTreeView();
    QSignalSpy started(list, SIGNAL(commandStarted(QVariant)));
    QSignalSpy progress(list, SIGNAL(commandProgress(int,int)));

    dropAndWait({source_ + "/x.mid"}, 1);
    // Dropped only after the first conversion has ended, so "x.ZPH" exists by then and the second
    // file has to take a number.
    dropAndWait({source_ + "/x.mid"}, 1);

    // The folder listing compares characters, and "(" sorts before ".", so the numbered file comes
    // first here. The page's list puts the plain name first.
    QCOMPARE(filesIn(folder_), QStringList({"x(2).ZPH", "x.ZPH"}));
    QCOMPARE(shownNames(list), QStringList({"x.ZPH", "x(2).ZPH"}));
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.first().first().toString(), QString("Converting x.mid"));
    QVERIFY(!progress.isEmpty());
    // The spy spans both conversions, so this is the final step of the second one.
    QCOMPARE(progress.last(), QVariantList({100, 100}));
    for (const QList<QVariant> &finished : std::as_const(*finished_))
        QCOMPARE(finished.first().value<comm::PhraseConvertCommandResult>().errorCode, 0);
    QVERIFY(presenter_->boxes.isEmpty());
}

// A MIDI file whose name is as long as the system allows still converts: the phrase file's name
// gives way, its suffix and number stay whole.
void TestPhrasePage::longNamesAreShortenedToSave()
{
    // With ".mid" the source name has 250 characters, more than the 248 bytes a saved name may
    // take.
    const QString base(246, u'x');
    writeFile(source_ + "/" + base + ".mid", song());

    dropAndWait({source_ + "/" + base + ".mid"}, 1);
    dropAndWait({source_ + "/" + base + ".mid"}, 1);

    // The first name is 244 + 4 = 248 characters long. The second needs three more for "(2)", so
    // its base shrinks to 241: 241 + 3 + 4 = 248.
    QCOMPARE(filesIn(folder_), QStringList({QString(241, u'x') + "(2).ZPH", QString(244, u'x') + ".ZPH"}));
    for (const QList<QVariant> &finished : std::as_const(*finished_))
        QCOMPARE(finished.first().value<comm::PhraseConvertCommandResult>().errorCode, 0);
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPhrasePage::rowsOfTheMidiListConvert()
{
    // The file is written before the page reloads, so the test cannot leave the folder to the
    // lists.
    QVERIFY(QDir().mkpath(folder_));
    writeFile(folder_ + "/tune.mid", song());
    page_->reload();
    auto *midiList = page_->findChild<gui::MidiFileTreeView *>("pcMidiTreeView");
    // Row 0 is "tune.mid", the only MIDI file in the folder. The list makes the data itself, as in
    // a drag from one list to the other.
    std::unique_ptr<QMimeData> rows(midiList->createMimeData({midiList->model()->index(0, 0)}));

    page_->phraseTreeView()->dropItems(QModelIndex(), rows.get());

    QTRY_COMPARE_WITH_TIMEOUT(finished_->size(), 1, ConversionLimitMs);
    // The source stays where it was: a drop from the MIDI list converts and does not move.
    QCOMPARE(filesIn(folder_), QStringList({"tune.ZPH", "tune.mid"}));
    QCOMPARE(shownNames(midiList), QStringList({"tune.mid"}));
}

void TestPhrasePage::failedConversionLeavesNoFile()
{
    writeFile(source_ + "/bad.mid", corruptSong());
    writeFile(source_ + "/text.mid", "no MIDI here");

    dropAndWait({source_ + "/bad.mid"}, 1);
    // Dropped after the first has finished, which fixes the order of the two boxes.
    dropAndWait({source_ + "/text.mid"}, 1);

    // The box follows from notifyError and may come after commandFinished, so it gets its own
    // wait.
    QTRY_COMPARE(presenter_->boxes.size(), 2);
    // A broken track and a file that is no MIDI file at all are reported as different errors.
    QCOMPARE(presenter_->texts(), QStringList({"Phrase Convert Error\nbad.mid", "File Format Error\ntext.mid"}));
    QCOMPARE(filesIn(folder_), QStringList());
    QCOMPARE(shownNames(page_->phraseTreeView()), QStringList({"No File"}));
}

void TestPhrasePage::reloadShowsTheStoredSettingAndSavesNothing()
{
    // A reference into the shared settings: the panel sees a change after reload(), but the file
    // has it only after save().
    Setting &setting = etc::Settings::instance()->phraseConverterSetting;
    setting.channel = 5;
    panel()->reload();
    // The channel is stored from 0 and shown from 1.
    QCOMPARE(control<QComboBox>("channel")->currentText(), QString("6"));
    // No channel entry fits 20, so the panel must fall back to the first one while the setting
    // keeps its 20.
    setting.channel = 20;
    setting.convertFrom = Setting::ConvertFrom::SelectedMeasure;
    setting.fromMeasure = 12;
    setting.convertTo = Setting::ConvertTo::SelectedMeasure;
    // Lies below the first measure, so the spin box shows 1.
    setting.toMeasure = 0;
    // The events have the indexes 0 to 103, so 104 names none and must be left out of both lists.
    setting.blockingEvents = {0, 9, 104};
    etc::Settings::instance()->save();
    // Changes the reload shows but that nobody asked to store.
    setting.fromMeasure = 30;

    panel()->reload();

    QCOMPARE(control<QComboBox>("channel")->currentIndex(), 0);
    QCOMPARE(control<QComboBox>("from")->currentIndex(), 3);
    QCOMPARE(control<QSpinBox>("fromMeasure")->value(), 30);
    QCOMPARE(control<QComboBox>("to")->currentIndex(), 2);
    QCOMPARE(control<QSpinBox>("toMeasure")->value(), 1);
    auto *blocking = control<QListWidget>("blockingEvents");
    QCOMPARE(blocking->count(), 2);
    QCOMPARE(blocking->item(0)->text(), QString("Note On/Off"));
    QCOMPARE(blocking->item(1)->text(), QString("CC007:Volume"));
    QCOMPARE(blocking->item(1)->data(PhraseConverterSettingPanel::eventIndexRole).toInt(), 9);
    auto *passing = control<QListWidget>("passingEvents");
    // Of the 104 events two are blocked, which leaves 102.
    QCOMPARE(passing->count(), 102);
    QCOMPARE(passing->item(0)->text(), QString("Pitch Bend"));
    QCOMPARE(passing->item(1)->text(), QString("CC000:Bank MSB"));
    QCOMPARE(stored("Channel").toInt(), 20);
    // The file still holds 12 while the spin box shows 30. Had filling the controls counted as an
    // edit, 30 would have been saved.
    QCOMPARE(stored("FromMeasure").toInt(), 12);
    QCOMPARE(setting.channel, 20);

    // A choice in the control is stored at once, unlike the values the reload put there.
    control<QComboBox>("channel")->setCurrentIndex(2);
    QCOMPARE(stored("Channel").toInt(), 2);
}

void TestPhrasePage::rangeChoicesAreTheStoredValues()
{
    panel()->reload();
    auto *from = control<QComboBox>("from");
    auto *to = control<QComboBox>("to");
    QCOMPARE(from->count(), 4);
    QCOMPARE(to->count(), 3);
    // The index of an entry is the value that gets stored, so a new entry in the middle would
    // change what existing settings files mean.
    for (int value = 0; value < from->count(); ++value)
        QCOMPARE(from->itemText(value), Setting::convertFromText(value));
    for (int value = 0; value < to->count(); ++value)
        QCOMPARE(to->itemText(value), Setting::convertToText(value));
    // The defaults: from the first note to the last event.
    QCOMPARE(from->currentText(), QString("1st Note"));
    QCOMPARE(to->currentText(), QString("Last Event"));

    from->setCurrentIndex(from->findText("1st Event"));
    to->setCurrentIndex(to->findText("End of the Song"));
    QCOMPARE(stored("From").toInt(), int(Setting::ConvertFrom::FirstEvent));
    QCOMPARE(stored("To").toInt(), int(Setting::ConvertTo::EndOfSong));
}

void TestPhrasePage::measureRules()
{
    Setting &setting = etc::Settings::instance()->phraseConverterSetting;
    setting.convertFrom = Setting::ConvertFrom::SelectedMeasure;
    setting.convertTo = Setting::ConvertTo::SelectedMeasure;
    setting.fromMeasure = 1;
    setting.toMeasure = 10;
    etc::Settings::instance()->save();
    panel()->reload();
    auto *fromMeasure = control<QSpinBox>("fromMeasure");
    auto *toMeasure = control<QSpinBox>("toMeasure");

    fromMeasure->setValue(20);
    // setValue() does not emit editingFinished, and the rule is applied only on that signal, so
    // the test emits it as leaving the field would.
    emit fromMeasure->editingFinished();
    // The start moved from 1 to 20, past the end at 10, so the end follows it and both are stored.
    QCOMPARE(toMeasure->value(), 20);
    QCOMPARE(stored("FromMeasure").toInt(), 20);
    QCOMPARE(stored("ToMeasure").toInt(), 20);

    toMeasure->setValue(5);
    emit toMeasure->editingFinished();
    // The other way round, an end of 5 before the start at 20 pulls the start down. The field
    // edited last wins.
    QCOMPARE(fromMeasure->value(), 5);
    QCOMPARE(stored("FromMeasure").toInt(), 5);
    QCOMPARE(stored("ToMeasure").toInt(), 5);

    // In order: neither moves.
    toMeasure->setValue(8);
    emit toMeasure->editingFinished();
    QCOMPARE(fromMeasure->value(), 5);
    QCOMPARE(stored("ToMeasure").toInt(), 8);
}

void TestPhrasePage::choosingAStartWithoutMeasureHidesIt()
{
    Setting &setting = etc::Settings::instance()->phraseConverterSetting;
    setting.convertFrom = Setting::ConvertFrom::SelectedMeasure;
    setting.fromMeasure = 7;
    // isVisible() is true only when the parents are shown as well, so the page has to be on
    // screen.
    page_->show();
    page_->reload();
    QVERIFY(control<QSpinBox>("fromMeasure")->isVisible());
    // init() left the end at its default, which needs no measure.
    QVERIFY(!control<QSpinBox>("toMeasure")->isVisible());

    control<QComboBox>("from")->setCurrentIndex(Setting::ConvertFrom::FirstNote);

    QVERIFY(!control<QSpinBox>("fromMeasure")->isVisible());
    QCOMPARE(stored("From").toInt(), int(Setting::ConvertFrom::FirstNote));
    // Hiding the field keeps its number. The 7 was set in memory only, so it reached the file with
    // the save that the new choice caused.
    QCOMPARE(stored("FromMeasure").toInt(), 7);
}

void TestPhrasePage::blockingEventsRoundTrip()
{
    panel()->reload();
    auto *passing = control<QListWidget>("passingEvents");
    auto *blocking = control<QListWidget>("blockingEvents");
    const QList<QListWidgetItem *> volume = passing->findItems("CC007:Volume", Qt::MatchExactly);
    QCOMPARE(volume.size(), 1);
    volume.first()->setSelected(true);

    control<QPushButton>("addBlocking")->click();

    // Events are stored by a short name followed by a comma, not by their index.
    QCOMPARE(stored("BlockingEvents").toString(), QString("CC007,"));
    QCOMPARE(passing->count(), 103);
    QCOMPARE(blocking->count(), 1);
    // What the file holds comes back through a fresh load.
    etc::Settings reread;
    QCOMPARE(reread.phraseConverterSetting.blockingEvents, QSet<int>({9}));

    // Back to its place among the passing events.
    blocking->item(0)->setSelected(true);
    control<QPushButton>("removeBlocking")->click();
    QCOMPARE(stored("BlockingEvents").toString(), QString());
    QCOMPARE(blocking->count(), 0);
    // With nothing blocked the row equals the event index. Controller 7 has index 9 because the
    // notes and the pitch bend come before the controllers.
    QCOMPARE(passing->item(9)->text(), QString("CC007:Volume"));
    // The indexes must rise strictly, which rules out an event appended at the end as well as one
    // listed twice.
    for (int row = 1; row < passing->count(); ++row)
        QVERIFY(passing->item(row - 1)->data(PhraseConverterSettingPanel::eventIndexRole).toInt()
                < passing->item(row)->data(PhraseConverterSettingPanel::eventIndexRole).toInt());
}

void TestPhrasePage::grabScrollRestoresTheCursor()
{
    page_->show();
    panel()->reload();
    auto *passing = control<QListWidget>("passingEvents");
    QWidget *viewport = passing->viewport();
    const Qt::CursorShape before = passing->cursor().shape();
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(20, 60));
    // Built by hand so that it says the right button is held during the move: no button changes,
    // but the right one is down. The pointer goes up from y 60 to y 20.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::RightButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(passing->cursor().shape() != before);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(20, 20));
    // Releasing the button must end the drag and bring back the shape read before the press.
    QCOMPARE(passing->cursor().shape(), before);
}

TONALIS_TEST_MAIN(TestPhrasePage)
#include "tst_phrasepage.moc"
