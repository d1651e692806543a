#pragma once

// The control file "VORANWAV.DIR" of the memory card's audio folder: one 32-byte record per audio
// entry, then a record naming the current entry. On the card the file is write-protected, and
// every save lifts and restores that.

#include <sk/source/file/AbstractFile.h>

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

namespace kub::skpr::file {

class CardAudioControlFile : public AbstractFile
{
public:
    static constexpr int RecordSize = 32;
    static inline const QString FileName = QStringLiteral("VORANWAV.DIR");
    // The card's audio folder, which holds the control file and the audio files.
    static inline const QString FolderName = QStringLiteral("MUSICDAT");

    struct Entry {
        // Kinds: no audio, or audio at one of the instrument's two sampling rates.
        enum Kind : int { Free = 0, Rate42819 = 1, Rate44100 = 2 };
        static constexpr int BaseNameLength = 8;
        static constexpr int SuffixLength = 3;
        static constexpr int TitleLength = 12;

        QString baseName;
        QString suffix;
        int kind = Free;
        qint32 dataSize = 0;   // bytes of the WAV file's data chunk
        qint32 seconds = 0;    // whole seconds of playing time
        QString title;

        // False unless the record has exactly 32 bytes.
        bool parse(const QByteArray &record);
        // 32 bytes, or empty for an invalid entry.
        QByteArray serialise() const;
        bool isValid() const;
        bool isUsed() const { return kind != Free; }
        // "<baseName>.<suffix>".
        QString fileName() const;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // Which entry the instrument shows as current: none, or an entry number 0 to 99.
    class CurrentEntry
    {
    public:
        static constexpr int HighestNumber = 99;

        CurrentEntry() = default;
        CurrentEntry(bool none, int number);
        // A record that is not 32 bytes long or whose flag byte is neither 0x00 nor 0xFF is none.
        explicit CurrentEntry(const QByteArray &record);

        static bool isCurrentEntryRecord(const QByteArray &record);
        QByteArray toRecord() const;
        bool isNone() const { return flag_ == NoneFlag; }
        int number() const { return number_; }

    private:
        static constexpr quint8 NoneFlag = 0xFF;
        quint8 flag_ = NoneFlag;
        quint8 number_ = 0xFF;
    };

    void initialise() override;
    int parse(const QByteArray &whole) override;
    int serialise(QByteArray &out) const override;
    bool isValid() const override;

    const QList<Entry> &entries() const { return entries_; }
    CurrentEntry current() const { return current_; }

    // List positions of the n-th free or used entry, counted from 0; -1 when there is none.
    int entryIndex(int n, bool free) const;
    int usedEntryIndex(int n) const { return entryIndex(n, false); }
    int freeEntryIndex(int n) const { return entryIndex(n, true); }
    const Entry *entryAt(int position) const;
    // Overwrite or remove the entry at a list position; only a used entry is touched.
    void setEntryAt(int position, const Entry &entry);
    void removeEntryAt(int position);
    // The position of the first entry named like fileName ("<baseName>.<suffix>", case-sensitive),
    // or -1 when none is: 0 is a real position.
    int entryIndexByFileName(const QString &fileName) const;
    // That entry, or null.
    const Entry *entryByFileName(const QString &fileName) const;

    const Entry *usedEntry(int n) const;
    const Entry *freeEntry(int n) const;
    void setUsedEntry(int n, const Entry &entry);
    void appendEntry(const Entry &entry);
    void removeUsedEntry(int n);
    // Drops every used entry whose file is not in directory.
    void removeEntriesWithoutFiles(const QDir &directory);
    // Deletes the n-th used entry's file from directory after lifting its protection; the entry
    // stays. False when there is no such entry or the file cannot be removed.
    bool deleteUsedEntryFile(const QDir &directory, int n) const;
    // Deletes an entry's file the same way.
    static bool deleteEntryFile(const QDir &directory, const Entry &entry);
    // The path of an entry's file in directory, or empty when its name is not a plain file name
    // that stays there: the names come from the card, so anything but a plain file name
    // (IsPlainFileName) and any ".." is refused.
    static QString entryFilePath(const QDir &directory, const Entry &entry);

    // Titles compare without trailing white space.
    bool titleExists(const QString &title) const;
    // The title itself when no entry has it, else the first free "<title>(n)" within 12 characters.
    QString uniqueTitle(const QString &title) const;

    // Lifts the file's protection, saves and protects it again, also after a failed save. An
    // object whose last parse failed is not saved (3): it would replace the card's file with
    // what little of it could be read.
    int saveProtected(const QString &path) const;

private:
    QList<Entry> entries_;
    CurrentEntry current_;
    bool rejected_ = false; // the last parse failed
};

} // namespace kub::skpr::file
