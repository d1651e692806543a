// The memory card's audio page: the card folder button, the card audio lists with their rows,
// sizes and capacity, import, drag data and deletion, and the page's card choice and reload.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>

#include <sk/source/gui/card/CardAudioWidget.h>
#include <sk/source/gui/card/SdDirSelectToolButton.h>
#include <sk/source/gui/lists/CardAudioPlayOnlyTreeView.h>
#include <sk/source/gui/lists/CardAudioRecordableTreeView.h>
#include <sk/source/gui/lists/WaveFileTreeView.h>

#include <platform/win32/FileSystem.h>
#include <platform/win32/ShellFolders.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/CardAudioControlFile.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>

#include <QAction>
#include <QHeaderView>
#include <QScopeGuard>
#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kub::skpr;
using file::CardAudioControlFile;
using gui::CardAudioPlayOnlyTreeView;
using gui::CardAudioRecordableTreeView;
using gui::CardAudioTreeView;
using gui::MessageDialog;
using gui::SdDirSelectToolButton;
using platform::instrument::SimulatedInstrument;
using Entry = CardAudioControlFile::Entry;
using EntryList = QList<Entry>;

namespace {

constexpr quint64 MB = 1024 * 1024;

Entry used(const QString &baseName, qint32 bytes, const QString &title = QStringLiteral("Song"),
           int kind = Entry::Rate44100)
{
    Entry entry;
    entry.baseName = baseName;
    entry.suffix = QStringLiteral("SX4");
    entry.kind = kind;
    entry.dataSize = bytes;
    entry.title = title.leftJustified(Entry::TitleLength, QLatin1Char(' '));
    return entry;
}

Entry freeSlot(const QString &baseName, qint32 bytes = 0)
{
    Entry entry = used(baseName, bytes, QStringLiteral("Rec"), Entry::Free);
    return entry;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A small playable WAV file: 16-bit stereo at 44100 Hz.
QByteArray waveFile(int frames)
{
    QByteArray data(frames * 4, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 13) & 0x3F);
    return audio::buildWaveHeader(int(data.size()), 44100, 16, 2) + data;
}

// A memory card reached as a folder: MUSICDAT with its control file and one small audio file per
// used or recorded entry, written and protected as the instrument leaves them.
struct Card {
    QTemporaryDir root;

    explicit Card(const EntryList &entries = {})
    {
        QDir(root.path()).mkpath(CardAudioControlFile::FolderName);
        if (!entries.isEmpty())
            write(entries);
    }
    QDir audio() const { return QDir(root.filePath(CardAudioControlFile::FolderName)); }
    QString controlPath() const { return audio().filePath(CardAudioControlFile::FileName); }
    QString filePath(const Entry &entry) const { return audio().filePath(entry.fileName()); }
    void write(const EntryList &entries) const
    {
        CardAudioControlFile control;
        for (const Entry &entry : entries) {
            control.appendEntry(entry);
            if (entry.isUsed() || entry.dataSize > 0) {
                writeBytes(filePath(entry), waveFile(16));
                setFileProtected(filePath(entry));
            }
        }
        QCOMPARE(control.saveProtected(controlPath()), 0);
    }
    EntryList entries() const
    {
        CardAudioControlFile control;
        return control.load(controlPath()) == 0 ? control.entries() : EntryList{};
    }
};

QStringList column(const QTreeView &view, int c)
{
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts << view.model()->index(row, c).data().toString();
    return texts;
}

void selectRows(QTreeView &view, const QList<int> &rows)
{
    view.clearSelection();
    for (const int row : rows)
        view.selectionModel()->select(view.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The volume that holds every card, as the size query reports it.
DiskFreeSpace space_{100 * MB, 1000 * MB};

} // namespace

class TestCardAudio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void volumeMenu_data();
    void volumeMenu();
    void choosingAVolume();
    void absentVolumeClearsTheChoice();

    void rowsOfEachList();
    void noUsedEntry();
    void sizeText_data();
    void sizeText();
    void capacity_data();
    void capacity();
    void loadFailures_data();
    void loadFailures();
    void dragData_data();
    void dragData();
    void dropsOnThePlayOnlyListOnly();

    void deleteThenSaveAndReload();
    void deleteRefusedOnAChangedCard_data();
    void deleteRefusedOnAChangedCard();
    void importThroughTheWaveCopy();

    void pageChoosesTheStoredCard();
    void pageWithoutACard();
    void reloadWithoutACardChangesNoSetting();
    void choosingAVolumeStoresIt();
    void exportThroughThePage();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    comm::KeyboardCommunicator *communicator_ = nullptr;
    std::shared_ptr<ScriptedPresenter> presenter_;
    MountedVolumeList volumes_;
};

void TestCardAudio::initTestCase()
{
    QString model = QStringLiteral("QN-4T");
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QVERIFY(MessageDialog::createInstance());
    gui::WaitingNotifierWindow::setSuppressed(true);
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    setMountedVolumeSource([this] { return volumes_; });
    CardAudioTreeView::setDiskSpaceSource([](const QDir &) { return space_; });
}

void TestCardAudio::init()
{
    QCoreApplication::processEvents(); // boxes still queued belong to the test before
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    MessageDialog::setEnabledGlobally(true);
    volumes_.clear();
    space_ = {100 * MB, 1000 * MB};
}

void TestCardAudio::cleanupTestCase()
{
    setMountedVolumeSource({});
    CardAudioTreeView::setDiskSpaceSource({});
    delete communicator_;
    instrument_.reset();
    MessageDialog::setPresenter(nullptr);
}

// --- the card folder button ---------------------------------------------------------------------

void TestCardAudio::volumeMenu_data()
{
    QTest::addColumn<MountedVolumeList>("volumes");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("no volume") << MountedVolumeList{} << QStringList{"<Not Found>"};
    QTest::newRow("two volumes in their order")
            << MountedVolumeList{{"/media/b", "CARD"}, {"/", ""}} << QStringList{"/media/b", "/"};
    QTest::newRow("an ampersand is no shortcut") << MountedVolumeList{{"/media/R&B", ""}} << QStringList{"/media/R&&B"};
}

void TestCardAudio::volumeMenu()
{
    QFETCH(MountedVolumeList, volumes);
    QFETCH(QStringList, entries);
    volumes_ = volumes;
    SdDirSelectToolButton button;
    QVERIFY(button.menu());
    emit button.menu()->aboutToShow(); // the menu is built as it opens
    QStringList texts;
    for (const QAction *action : button.menu()->actions())
        texts << action->text();
    QCOMPARE(texts, entries);
    QCOMPARE(button.directories().size(), volumes.size());

    // Choosing "<Not Found>" reports nothing and leaves the text.
    if (volumes.isEmpty()) {
        button.setButtonText("Select");
        QSignalSpy text(&button, SIGNAL(selected(QString)));
        QSignalSpy dir(&button, SIGNAL(selected(QDir)));
        button.menu()->actions().first()->trigger();
        QCOMPARE(text.size() + dir.size(), 0);
        QCOMPARE(button.text(), QStringLiteral("Select  "));
    }
}

void TestCardAudio::choosingAVolume()
{
    QTemporaryDir labelled, bare;
    volumes_ = {{labelled.path(), "QN4T CARD"}, {bare.path(), ""}};
    SdDirSelectToolButton button;
    QVERIFY(connect(&button, SIGNAL(selected(QString)), &button, SLOT(setButtonText(QString))));
    button.setSdDirToMenu();
    QSignalSpy text(&button, SIGNAL(selected(QString)));
    QSignalSpy dir(&button, SIGNAL(selected(QDir)));

    button.menu()->actions().at(0)->trigger();
    QCOMPARE(text.takeFirst().first().toString(), QString("QN4T CARD (%1)").arg(labelled.path()));
    QCOMPARE(dir.takeFirst().first().value<QDir>().absolutePath(), labelled.path());
    QCOMPARE(button.text(), QString("QN4T CARD (%1)  ").arg(labelled.path()));

    // No label: the parenthesised place only, with no leading blank.
    button.selectSpecifiedPathItem(bare.path() + "/");
    QCOMPARE(text.takeFirst().first().toString(), QString("(%1)").arg(bare.path()));
    QCOMPARE(dir.takeFirst().first().value<QDir>().absolutePath(), bare.path());

    // The last choice is chosen again.
    button.selectLastSelectedItem();
    QCOMPARE(dir.takeFirst().first().value<QDir>().absolutePath(), bare.path());
}

void TestCardAudio::absentVolumeClearsTheChoice()
{
    QTemporaryDir card;
    auto present = std::make_unique<QTemporaryDir>();
    const QString gone = present->path();
    volumes_ = {{card.path(), "CARD"}, {gone, "OLD"}};
    SdDirSelectToolButton button;
    button.setSdDirToMenu();
    present.reset(); // listed, but no longer there
    QSignalSpy text(&button, SIGNAL(selected(QString)));
    QSignalSpy dir(&button, SIGNAL(selected(QDir)));
    QSignalSpy cleared(&button, SIGNAL(selectionCleared()));

    for (const QString &path : {gone, QString("/no/such/card"), QString()}) {
        button.selectSpecifiedPathItem(path);
        QCOMPARE(text.size(), 1);
        QVERIFY(text.takeFirst().first().toString().isNull());
        QCOMPARE(cleared.size(), 1);
        cleared.clear();
        // No folder stands in for the missing card, not even the working folder.
        QCOMPARE(dir.size(), 0);
        QCOMPARE(button.text(), QStringLiteral("Select  "));
    }
    button.setButtonText("sixsix");
    QCOMPARE(button.text().size(), 8);
}

// --- the lists ----------------------------------------------------------------------------------

void TestCardAudio::rowsOfEachList()
{
    Card card({used("A", 3 * MB, "First"), freeSlot("R"), used("B", 1, "Third")});
    CardAudioPlayOnlyTreeView playOnly;
    CardAudioRecordableTreeView recordable;
    playOnly.reload(QDir(card.root.path()));
    recordable.reload(QDir(card.root.path()));

    QCOMPARE(column(playOnly, 0), QStringList({"1", "3"}));
    QCOMPARE(column(playOnly, 1), QStringList({"First       ", "Third       "}));
    QCOMPARE(column(playOnly, 2), QStringList({"3 MB", "1 MB"}));
    QCOMPARE(column(recordable, 0), QStringList({"2"}));
    QCOMPARE(*playOnly.entryAtRow(1), card.entries().at(2));
    QCOMPARE(*recordable.entryAtRow(0), card.entries().at(1));
    QVERIFY(playOnly.isEnabled());
    const auto *model = qobject_cast<QStandardItemModel *>(playOnly.model());
    QVERIFY(!(model->item(0, 2)->flags() & Qt::ItemIsSelectable));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Data Name"));

    // Five rows high, whatever it lists.
    const int height = recordable.header()->sizeHint().height() + 5 * recordable.sizeHintForRow(0) + 10;
    QCOMPARE(recordable.maximumHeight(), height);
    QCOMPARE(recordable.minimumHeight(), height);
}

void TestCardAudio::noUsedEntry()
{
    Card card({freeSlot("R1"), freeSlot("R2", 5)});
    space_ = {7 * MB, 100 * MB};
    CardAudioPlayOnlyTreeView list;
    QSignalSpy total(&list, SIGNAL(notifyAudioSizeTotal(int)));
    QSignalSpy current(&list, SIGNAL(notifyAudioSizeCurrent(int)));
    list.reload(QDir(card.root.path()));
    QCOMPARE(column(list, 0), QStringList({"-"}));
    QCOMPARE(column(list, 1), QStringList({"No Data"}));
    QCOMPARE(column(list, 2), QStringList({"-"}));
    const auto *model = qobject_cast<QStandardItemModel *>(list.model());
    for (int c = 0; c < 3; ++c)
        QVERIFY(!(model->item(0, c)->flags() & Qt::ItemIsSelectable));
    QCOMPARE(total.takeFirst().first().toInt(), 7);
    QCOMPARE(current.takeFirst().first().toInt(), 0);
    QVERIFY(!list.createMimeData({model->index(0, 0)}));
}

void TestCardAudio::sizeText_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << quint64(0) << "0 MB";
    QTest::newRow("one byte") << quint64(1) << "1 MB";
    QTest::newRow("just below one megabyte") << MB - 1 << "1 MB";
    QTest::newRow("one and a half megabytes") << quint64(1'572'864) << "1 MB";
    QTest::newRow("three megabytes") << quint64(3'145'728) << "3 MB";
    QTest::newRow("grouped digits") << 5000 * MB << QLocale::system().toString(5000) + " MB";
}

void TestCardAudio::sizeText()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    CardAudioPlayOnlyTreeView list;
    QCOMPARE(list.sizeText(bytes), text);
}

void TestCardAudio::capacity_data()
{
    QTest::addColumn<EntryList>("entries");
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("current");

    QTest::newRow("one byte used, none free") << EntryList{used("A", 1)} << quint64(0) << 1 << 1;
    QTest::newRow("free space only") << EntryList{} << 5 * MB << 5 << 0;
    QTest::newRow("recordings do not count as used")
            << EntryList{used("A", 3 * MB), freeSlot("R", 50 * MB), used("B", 1)} << 2 * MB << 5 << 3;
    QTest::newRow("a part below one megabyte counts as one") << EntryList{used("A", 1000)} << 10 * MB << 10 << 1;
}

void TestCardAudio::capacity()
{
    QFETCH(EntryList, entries);
    QFETCH(quint64, freeBytes);
    QFETCH(int, total);
    QFETCH(int, current);
    Card card(entries.isEmpty() ? EntryList{freeSlot("R")} : entries);
    space_ = {freeBytes, 1000 * MB};
    CardAudioPlayOnlyTreeView list;
    QSignalSpy reset(&list, SIGNAL(requireAudioSizeReset()));
    QSignalSpy totals(&list, SIGNAL(notifyAudioSizeTotal(int)));
    QSignalSpy currents(&list, SIGNAL(notifyAudioSizeCurrent(int)));
    list.reload(QDir(card.root.path()));
    QCOMPARE(reset.size(), 1);
    QCOMPARE(totals.size(), 1);
    QCOMPARE(totals.first().first().toInt(), total);
    QCOMPARE(currents.first().first().toInt(), current);
}

void TestCardAudio::loadFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no card folder") << "folder";
    QTest::newRow("no control file") << "missing";
    QTest::newRow("malformed control file") << "malformed";
    QTest::newRow("volume without size") << "size";
    QTest::newRow("more free space than size") << "free";
}

void TestCardAudio::loadFailures()
{
    QFETCH(QString, fault);
    Card card({used("A", 10)});
    QString folder = card.root.path();
    if (fault == "folder")
        folder += "/gone";
    else if (fault == "missing")
        QVERIFY(QFile::remove(card.controlPath()));
    else if (fault == "malformed")
        writeBytes(card.controlPath(), QByteArray(33, '\0'));
    else if (fault == "size")
        space_ = {0, 0};
    else
        space_ = {2 * MB, MB};

    CardAudioPlayOnlyTreeView list;
    QSignalSpy failed(&list, SIGNAL(cardLoadFailed()));
    QSignalSpy succeeded(&list, SIGNAL(cardLoadSucceeded()));
    QSignalSpy totals(&list, SIGNAL(notifyAudioSizeTotal(int)));
    list.reload(QDir(folder));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(succeeded.size(), 0);
    QCOMPARE(totals.size(), 0);
    QVERIFY(!list.isEnabled());
    QCOMPARE(column(list, 0), QStringList({""}));
    QCOMPARE(column(list, 1), QStringList({""}));
    // The empty row names no entry, so nothing can be dragged or deleted through it.
    QVERIFY(!list.entryAtRow(0));
    QCoreApplication::processEvents(); // boxes are requested through the event loop
    QCOMPARE(presenter_->boxes.size(), 0);

    // Mended, the card loads again.
    card.write({used("A", 10)});
    space_ = {100 * MB, 1000 * MB};
    list.reload(QDir(card.root.path()));
    QCOMPARE(succeeded.size(), 1);
    QVERIFY(list.isEnabled());
    QCOMPARE(column(list, 0), QStringList({"1"}));
}

void TestCardAudio::dragData_data()
{
    QTest::addColumn<bool>("recordable");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("files"); // empty: no drag
    QTest::addColumn<bool>("deletable");

    // Entries: A used, R1 empty slot, R2 recording, B used, R3 recording named out of the folder.
    QTest::newRow("play-only rows") << false << QList<int>{0, 1} << QStringList{"A.SX4", "B.SX4"} << true;
    QTest::newRow("a recording cannot be thrown away")
            << true << QList<int>{0, 1} << QStringList{"R2.SX4"} << false;
    QTest::newRow("empty slots only") << true << QList<int>{0} << QStringList{} << true;
    QTest::newRow("a name leading out of the card is left out") << true << QList<int>{2} << QStringList{} << true;
}

void TestCardAudio::dragData()
{
    QFETCH(bool, recordable);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, files);
    QFETCH(bool, deletable);
    Entry outside = freeSlot("..", 20);
    outside.suffix = "SX4";
    Card card({used("A", 10), freeSlot("R1"), freeSlot("R2", 20), used("B", 10)});
    CardAudioControlFile control;
    QCOMPARE(control.load(card.controlPath()), 0);
    control.appendEntry(outside);
    QCOMPARE(control.saveProtected(card.controlPath()), 0);

    std::unique_ptr<CardAudioTreeView> list;
    if (recordable)
        list = std::make_unique<CardAudioRecordableTreeView>();
    else
        list = std::make_unique<CardAudioPlayOnlyTreeView>();
    list->reload(QDir(card.root.path()));
    QModelIndexList indexes;
    for (const int row : rows) {
        for (int c = 0; c < 3; ++c)
            indexes << list->model()->index(row, c);
    }
    std::unique_ptr<data::MimeData> drag(list->createMimeData(indexes));
    if (files.isEmpty()) {
        QVERIFY(!drag);
        return;
    }
    QVERIFY(drag);
    QStringList paths;
    for (const QString &name : files)
        paths << card.audio().absoluteFilePath(name);
    QCOMPARE(drag->filePaths, paths);
    QCOMPARE(drag->cardAudioEntries.size(), files.size());
    QCOMPARE(drag->cardAudioEntries.first().fileName(), files.first());
    QCOMPARE(drag->deletable, deletable);
    QCOMPARE(drag->source, list.get());
}

void TestCardAudio::dropsOnThePlayOnlyListOnly()
{
    // The play-only list takes a drop anywhere, also below its rows; the other list on rows only.
    struct Probe : CardAudioPlayOnlyTreeView {
        bool takesDropsAnywhere() const { return !dropOnRowsOnly; }
    };
    struct RecordableProbe : CardAudioRecordableTreeView {
        bool takesDropsAnywhere() const { return !dropOnRowsOnly; }
    };
    QVERIFY(Probe().takesDropsAnywhere());
    QVERIFY(!RecordableProbe().takesDropsAnywhere());
    QVERIFY(!Probe().acceptsFileUrls());
}

// --- deleting -----------------------------------------------------------------------------------

void TestCardAudio::deleteThenSaveAndReload()
{
    const Entry a = used("A", 10, "One"), b = used("B", 10, "Two"), c = used("C", 10, "Three");
    const Entry slot = freeSlot("R1");
    Card card({a, slot, b, c});
    CardAudioPlayOnlyTreeView list;
    list.reload(QDir(card.root.path()));
    QSignalSpy reload(&list, SIGNAL(allReloadRequired()));

    selectRows(list, {2, 0});
    list.sendToTrash();
    QCOMPARE(reload.size(), 1);
    QCoreApplication::processEvents(); // boxes are requested through the event loop
    QCOMPARE(presenter_->boxes.size(), 0);
    QVERIFY(!QFile::exists(card.filePath(a)));
    QVERIFY(!QFile::exists(card.filePath(c)));
    QVERIFY(QFile::exists(card.filePath(b)));
    QCOMPARE(card.entries(), EntryList({slot, b}));
    QVERIFY(isReadOnlyFile(card.controlPath()));

    list.reload();
    QCOMPARE(column(list, 0), QStringList({"2"}));
    QCOMPARE(column(list, 1), QStringList({"Two         "}));

    // A file that cannot be removed stops the deletion; its entry stays and the rest is saved.
    QVERIFY(QFile::remove(card.filePath(b)));
    QVERIFY(QDir().mkpath(card.filePath(b) + "/inside"));
    selectRows(list, {0});
    list.sendToTrash();
    QTRY_COMPARE(presenter_->texts(), QStringList{MessageDialog::messageText(MessageDialog::FileWriteError)});
    QCOMPARE(card.entries(), EntryList({slot, b}));
}

void TestCardAudio::deleteRefusedOnAChangedCard_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("message");
    QTest::newRow("malformed control file") << "malformed" << int(MessageDialog::FileFormatError);
    QTest::newRow("control file gone") << "gone" << int(MessageDialog::FileReadError);
    QTest::newRow("entries reordered since the listing") << "reordered" << int(MessageDialog::FileWriteError);
}

void TestCardAudio::deleteRefusedOnAChangedCard()
{
    QFETCH(QString, change);
    QFETCH(int, message);
    const Entry a = used("A", 10, "One"), b = used("B", 10, "Two");
    Card card({a, b});
    CardAudioPlayOnlyTreeView list;
    list.reload(QDir(card.root.path()));
    selectRows(list, {0});

    QByteArray before;
    if (change == "malformed") {
        // A third record of an unknown kind: what could be read would lose it.
        before = bytesOf(card.controlPath()).insert(2 * CardAudioControlFile::RecordSize,
                                                    QByteArray(CardAudioControlFile::RecordSize, '\x07'));
        writeBytes(card.controlPath(), before);
    } else if (change == "gone") {
        QVERIFY(QFile::remove(card.controlPath()));
    } else {
        card.write({b, a});
        before = bytesOf(card.controlPath());
    }
    QSignalSpy reload(&list, SIGNAL(allReloadRequired()));
    list.sendToTrash();

    QVERIFY(QFile::exists(card.filePath(a)));
    QVERIFY(QFile::exists(card.filePath(b)));
    QCOMPARE(bytesOf(card.controlPath()), before);
    QCOMPARE(QFile::exists(card.controlPath()), change != "gone");
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    QVERIFY2(presenter_->boxes.first().text.startsWith(MessageDialog::messageText(message)),
             qPrintable(presenter_->boxes.first().text));
    QCOMPARE(reload.size(), 1);
}

// --- importing ----------------------------------------------------------------------------------

void TestCardAudio::importThroughTheWaveCopy()
{
    Card card({used("A", 10)});
    QTemporaryDir pc;
    QStringList paths;
    for (const QString name : {"one.wav", "two.WAV", "broken.wav"}) {
        paths << pc.filePath(name);
        writeBytes(paths.last(), name == QLatin1String("broken.wav") ? QByteArray("RIFF") : waveFile(4410));
    }
    CardAudioPlayOnlyTreeView list;
    list.setCommunicator(communicator_);
    list.reload(QDir(card.root.path()));
    QSignalSpy registered(&list, SIGNAL(newCommandRegistered()));
    QSignalSpy started(&list, SIGNAL(commandStarted(QVariant)));
    QSignalSpy progress(&list, SIGNAL(commandProgress(int,int)));
    QSignalSpy finished(&list, SIGNAL(commandFinished(QVariant)));
    QSignalSpy reload(&list, SIGNAL(allReloadRequired()));

    data::MimeData drag(nullptr);
    drag.filePaths = paths;
    list.dropItems(QModelIndex(), &drag);
    QCOMPARE(registered.size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 30000);
    QStringList titles;
    for (const QList<QVariant> &args : std::as_const(started))
        titles << args.first().toString();
    QCOMPARE(titles, QStringList({"Importing \"one.wav\"", "Importing \"two.WAV\"", "Importing \"broken.wav\""}));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(reload.size(), 3);

    const EntryList entries = card.entries();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(1).title.trimmed(), QStringLiteral("one"));
    QCOMPARE(entries.at(2).title.trimmed(), QStringLiteral("two"));
    QVERIFY(QFile::exists(card.filePath(entries.at(2))));
    // Only the broken file is reported, by its name.
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    QVERIFY2(presenter_->boxes.first().text.contains("broken.wav"), qPrintable(presenter_->boxes.first().text));

    // Drag data that is not the librarian's imports nothing.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(paths.first())});
    list.dropItems(QModelIndex(), &files);
    QCOMPARE(registered.size(), 3);
}

// --- the page -----------------------------------------------------------------------------------

struct Page {
    gui::CardAudioWidget widget;
    gui::SdDirSelectToolButton *button = widget.findChild<gui::SdDirSelectToolButton *>("sdDirSelectButton");
    CardAudioPlayOnlyTreeView *list = widget.findChild<CardAudioPlayOnlyTreeView *>("cardAudioPlayOnlyTreeView");
    QProgressBar *bar = widget.findChild<QProgressBar *>("sdProgressBar");
    QToolButton *reload = widget.findChild<QToolButton *>("audioReloadButton");
};

QString settingsPath()
{
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("VORAN/LBQ/TonalisQN4T/settings.ini");
}

void TestCardAudio::pageChoosesTheStoredCard()
{
    Card card({used("A", 3 * MB), freeSlot("R"), used("B", MB)});
    space_ = {6 * MB, 100 * MB};
    volumes_ = {{card.root.path(), "QN4T"}};
    etc::Settings::instance()->sdCardDirectory = card.root.path();
    QFile::remove(settingsPath());

    Page page;
    QVERIFY(page.button && page.list && page.bar && page.reload);
    QCOMPARE(page.button->text(), QString("QN4T (%1)  ").arg(card.root.path()));
    QCOMPARE(column(*page.list, 0), QStringList({"1", "3"}));
    QVERIFY(!QFile::exists(settingsPath())); // chosen again, not written back
    QTRY_COMPARE(page.bar->maximum(), 10);
    QTRY_COMPARE(page.bar->value(), 4);
    QVERIFY(!page.bar->isHidden());
    QCOMPARE(page.bar->format(), QStringLiteral("%vMB / %mMB"));

    // Reload loads the card again and stores the same folder.
    QSignalSpy loads(page.list, SIGNAL(cardLoadSucceeded()));
    page.widget.reload();
    QCOMPARE(loads.size(), 2);
    QCOMPARE(etc::Settings::instance()->sdCardDirectory, card.root.path());
    QVERIFY(QFile::exists(settingsPath()));

    // A page-wide reload follows a deletion through the trash.
    selectRows(*page.list, {0});
    page.list->sendToTrash();
    QCOMPARE(column(*page.list, 0), QStringList({"2"}));
    QTRY_COMPARE(page.bar->value(), 1);
}

void TestCardAudio::pageWithoutACard()
{
    // The working folder holds a card, and still is never taken for the chosen one.
    Card here({used("A", 10)});
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here.root.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    volumes_ = {{here.root.path(), "HERE"}};
    etc::Settings::instance()->sdCardDirectory.clear();

    Page page;
    QCOMPARE(page.button->text(), QStringLiteral("Select  "));
    QVERIFY(page.list->cardFolder().isEmpty());
    QVERIFY(!page.list->isEnabled());
    QVERIFY(page.bar->isHidden());
    QCOMPARE(column(*page.list, 0), QStringList({""}));
}

void TestCardAudio::reloadWithoutACardChangesNoSetting()
{
    Card here({used("A", 10)});
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here.root.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString stored = "/media/absent-card";
    etc::Settings::instance()->sdCardDirectory = stored;
    QFile::remove(settingsPath());

    Page page;
    QSignalSpy loaded(page.list, SIGNAL(cardLoadSucceeded()));
    page.reload->click();
    page.widget.reload();
    QCOMPARE(loaded.size(), 0);
    QVERIFY(page.list->cardFolder().isEmpty());
    QCOMPARE(etc::Settings::instance()->sdCardDirectory, stored);
    QVERIFY(!QFile::exists(settingsPath()));
    QCOMPARE(page.button->text(), QStringLiteral("Select  "));
}

void TestCardAudio::choosingAVolumeStoresIt()
{
    Card card({used("A", 10)});
    volumes_ = {{"/no/such/volume", ""}, {card.root.path(), ""}};
    etc::Settings::instance()->sdCardDirectory.clear();
    Page page;
    QSignalSpy loaded(page.list, SIGNAL(cardLoadSucceeded()));
    emit page.button->menu()->aboutToShow();
    page.button->menu()->actions().at(1)->trigger();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(etc::Settings::instance()->sdCardDirectory, card.root.path());
    etc::Settings stored; // a fresh read of the file
    QCOMPARE(stored.sdCardDirectory, card.root.path());
    QCOMPARE(page.button->text(), QString("(%1)  ").arg(card.root.path()));
}

void TestCardAudio::exportThroughThePage()
{
    const Entry song = used("SONG", 64, "  Ballad  "), mono = used("MONO", 64, "Mono");
    Card card({song, mono});
    // A card file the instrument cannot play is refused before anything is written.
    writeBytes(card.filePath(mono), audio::buildWaveHeader(64, 44100, 16, 1) + QByteArray(64, '\0'));
    QTemporaryDir data;
    etc::Settings::instance()->mainDataDirectory = data.path();
    etc::Settings::instance()->sdCardDirectory = card.root.path();
    volumes_ = {{card.root.path(), "QN4T"}};
    Page page;
    page.widget.setCommunicator(communicator_);
    auto *pcList = page.widget.findChild<gui::WaveFileTreeView *>("pcWaveFileTreeView");
    QVERIFY(pcList);
    QCOMPARE(page.widget.commandViews(), QList<QObject *>({pcList, page.list}));
    QSignalSpy errors(&page.widget, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    QSignalSpy started(pcList, SIGNAL(commandStarted(QVariant)));
    QSignalSpy loads(page.list, SIGNAL(cardLoadSucceeded()));

    const QModelIndexList rows{page.list->model()->index(0, 0), page.list->model()->index(1, 0)};
    std::unique_ptr<data::MimeData> drag(page.list->createMimeData(rows));
    QVERIFY(drag);
    pcList->dropItems(QModelIndex(), drag.get());
    // The unplayable file is reported at once; the other one is copied.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.takeFirst().first().toInt(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 30000); // the copy's own report
    QCOMPARE(errors.first().first().toInt(), 0);
    QCOMPARE(started.first().first().toString(), QStringLiteral("Exporting \"Ballad\""));
    QCOMPARE(QDir(data.path()).entryList(QDir::Files), QStringList{"Ballad.wav"});
    QVERIFY(loads.size() >= 2); // the whole page reloads after each
    QCOMPARE(card.entries(), EntryList({song, mono}));
}

int main(int argc, char **argv)
{
    const QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;
    QApplication app(argc, argv);
    TestCardAudio test;
    return kub::test::exec(&test, argc, argv);
}

#include "tst_cardaudio.moc"
