#pragma once

// One parameter set of one category while it is edited: every value held as text (an item name
// or a decimal number) under its data key "<blocks>|<name>|<index>". The container converts texts
// to numbers through the item-name table, fills in defaults, sends writes to the instrument and
// tells the editor pages about changes. GUI thread only.

#include <sk/source/ps/PsCatalog.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

namespace kub::ted::comm {
class KeyboardCommunicatorTed;
}

namespace kub::ted::data {

namespace PS = skpr::sysex::PS;
using skpr::sysex::BlockNumber;

// A data key taken apart.
struct PsDataKey {
    uint psId = 0;
    BlockNumber block;
    uint index = 0;
};

// A parameter's attributes as a value of its own: the catalog's record points its block sizes
// into constant tables, an override carries them itself.
struct PsParameterAttribRecord {
    quint16 count = 0;
    quint16 bitWidth = 0;
    qint32 min = 0;
    qint32 max = 0;
    qint32 defaultValue = 0;
    qint32 displayOffset = 0;
    QVector<quint16> blockSizes;
};

// The tone-editor communicator, the editors' one way to the instrument.
comm::KeyboardCommunicatorTed *keyboardCommunicatorTed();

class PsDataContainer : public QObject {
    Q_OBJECT

public:
    // A new container is busy: it stores nothing until its creator calls endBusy() once.
    explicit PsDataContainer(int category, QObject *parent = nullptr);

    PS::Category category() const { return category_; }
    const QMap<QString, QString> &data() const { return data_; }
    bool isLoading() const { return loading_; }

    void setLocation(PS::MemType memType, int number);
    // "Tone<Work>(5: Grand)"
    QString displayName() const;

    // Keys.
    static QString makeKey(int category, uint psId, const BlockNumber &block, uint index);
    QString key(uint psId, const BlockNumber &block, uint index) const;
    // False when the name field names no parameter of the category; psId is then 0 and the key
    // must not be used to address a value.
    bool parseKey(const QString &key, uint &psId, BlockNumber &block, uint &index) const;
    bool splitKey(const QString &key, PsDataKey &dataKey) const;
    // The block part of a key: "1:3"; empty for no block numbers.
    static QString blockString(const BlockNumber &block);
    uint parameterIdOfKey(const QString &key) const;

    // Reading; an absent key reads as the default.
    bool containsKey(const QString &key) const;
    bool contains(uint psId, const BlockNumber &block, uint index) const;
    QString valueStringByKey(const QString &key);
    QString valueString(uint psId, const BlockNumber &block, uint index);
    uint valueByKey(const QString &key);
    uint value(uint psId, const BlockNumber &block, uint index);
    // The text as a decimal number without the item names; 0 when it is not one.
    uint numericValue(uint psId, const BlockNumber &block, uint index);
    // Text to number: an item name or a decimal number; the default when it is neither.
    uint valueFromString(const QString &text, uint psId, const BlockNumber &block, uint index);
    uint valueFromStringByKey(const QString &text, const QString &key);
    // Number to text: the item name, else the decimal number.
    QString itemString(int category, uint psId, uint value, const BlockNumber &block, uint index);
    QString itemStringByKey(int category, const QString &key, uint value);
    // From an attribute override, else from the item provider, else from the catalog.
    uint defaultValue(const QString &key);
    QString defaultValueString(const QString &key);
    static const PsParameterAttribRecord *attribOverride(const QString &key);
    static void setAttribOverride(const QString &key, const PsParameterAttribRecord &attrib);

    // Writing. setValueString is the one write path. A write to be sent to an element index at or
    // beyond the parameter's count is refused: nothing is stored or sent.
    void setValueString(const QString &text, uint psId, const BlockNumber &block, uint index, bool send);
    void setValue(uint value, uint psId, const BlockNumber &block, uint index, bool send);
    // A key that names no parameter of the category writes nothing.
    void setValueStringByKey(const QString &key, const QString &text);
    void setValueByKey(uint value, const QString &key);
    void setValues(const QList<QPair<QString, QString>> &pairs);
    void setAllData(const QMap<QString, QString> &data);
    void assignData(const PsDataContainer &other);
    void clear(bool emitChanged);
    void resetToInitialData(bool emitChanged);
    // The initial data come in as the named entry's, told as one replacement (no change signal):
    // the name's data the set held before is left, not changed.
    void resetToInitialDataAs(const QString &entryName);
    // The (key, text) pairs in key order whose key matches the pattern anywhere.
    QList<QPair<QString, QString>> select(const QString &pattern) const;
    void emitChanged(uint psId, const BlockNumber &block, uint index);

    // The instrument: sends are queued, not awaited; a receive waits for the reply.
    void sendValueString(const QString &text, uint psId, const BlockNumber &block, uint index);
    void sendValueStringByKey(const QString &key, const QString &text);
    void sendValue(uint psId, const BlockNumber &block, uint index);
    void sendValueByKey(const QString &key);
    // ok tells whether the instrument answered; without an answer the value is stored as 0.
    void receiveValue(uint psId, PS::MemType memType, int number, const BlockNumber &block, uint index,
                      bool *ok = nullptr);
    void receiveValueByKey(const QString &key, PS::MemType memType, int number, bool *ok = nullptr);

    // State.
    void beginBusy();
    void endBusy();
    bool isBusy() const;
    // Holds a container busy for a scope (none when given none), so that controls set by the
    // program write nothing back.
    class BusyScope
    {
    public:
        explicit BusyScope(PsDataContainer *container) : container_(container)
        {
            if (container_)
                container_->beginBusy();
        }
        ~BusyScope()
        {
            if (container_)
                container_->endBusy();
        }
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        PsDataContainer *container_;
    };
    // Lowers sendLevel by one for a scope, so that what is written meanwhile is stored and shown
    // but not sent. Restored on every exit; none when given none, nothing when the container went
    // away meanwhile.
    class SendLevelScope
    {
    public:
        explicit SendLevelScope(PsDataContainer *container) : container_(own_) { hold(container); }
        // The same through a guard the caller keeps beyond the scope, pointed at the container
        // unless it is already: a walk through editors that share a container takes one guard for
        // all of them, where a guard taken for each cost more than the rest of the walk.
        SendLevelScope(QPointer<PsDataContainer> &guard, PsDataContainer *container) : container_(guard)
        {
            hold(container);
        }
        ~SendLevelScope()
        {
            if (container_)
                ++container_->sendLevel;
        }
        SendLevelScope(const SendLevelScope &) = delete;
        SendLevelScope &operator=(const SendLevelScope &) = delete;

    private:
        void hold(PsDataContainer *container)
        {
            if (container_ != container)
                container_ = container;
            if (container_)
                --container_->sendLevel;
        }

        QPointer<PsDataContainer> own_;
        QPointer<PsDataContainer> &container_;
    };
    // Raises changeBlockCount by one for a scope: changes are stored (and sent) without their
    // signals. Restored as SendLevelScope is.
    class ChangeBlockScope
    {
    public:
        explicit ChangeBlockScope(PsDataContainer *container) : container_(container)
        {
            if (container_)
                ++container_->changeBlockCount;
        }
        ~ChangeBlockScope()
        {
            if (container_)
                --container_->changeBlockCount;
        }
        ChangeBlockScope(const ChangeBlockScope &) = delete;
        ChangeBlockScope &operator=(const ChangeBlockScope &) = delete;

    private:
        QPointer<PsDataContainer> container_;
    };
    void setLoading(bool loading);

    // Told of every value a container stores, whoever writes it and whether or not the change is
    // announced: the one place that sees a set's values change under a page (an undo history
    // checks its steps against it). Whole-set writes are told once, after the last value.
    class WriteObserver
    {
    public:
        virtual ~WriteObserver();
        // The key's text is stored; before is the text it had (null when it had none, which
        // reads as the key's default).
        virtual void valueStored(PsDataContainer *container, const QString &key, const QString &before) = 0;
        // The set was replaced; before holds every text it had, nameBefore the name it had them
        // under.
        virtual void dataReplaced(PsDataContainer *container, const QMap<QString, QString> &before,
                                  const QString &nameBefore) = 0;
    };
    // The one observer of every container; null for none (the default). Not owned.
    static void setWriteObserver(WriteObserver *observer);
    // Writes that replace the set in steps (cleared, then filled value by value) are told as one
    // replacement when the outermost scope ends. None when given none.
    class ReplaceScope
    {
    public:
        explicit ReplaceScope(PsDataContainer *container);
        ~ReplaceScope();
        ReplaceScope(const ReplaceScope &) = delete;
        ReplaceScope &operator=(const ReplaceScope &) = delete;

    private:
        QPointer<PsDataContainer> container_;
    };
    // Within such a replacement: a value announced now has the rest of the set still to come.
    bool isBeingReplaced() const { return replacing_ > 0; }

    // Every write to this container is repeated on the linked one, which it does not own.
    void addLinkedContainer(PsDataContainer *container);
    void clearLinkedContainers();

    // Parameter-set text files: "key<tab>text" a line, in key order.
    // Throws int 1 when the file cannot be opened; the container is then left as it was.
    void load(const QString &path, const QString &name, PS::MemType memType, int number);
    // Throws int 2 when the file cannot be written; an existing file is then left as it was.
    void save(const QString &path) const;
    // Reads a file into initialData; a file that cannot be read gives empty initial data.
    void loadInitialData(const QString &path);
    // "<baseName>.<category name in lower case>"
    static QString fileName(int category, const QString &baseName);

    QString name;
    PS::MemType memType = PS::Work;
    int number = 0;
    bool writeThrough = false; // writes are stored even while busy
    int sendLevel = 0;         // writes are sent while this is 0 or more
    int changeBlockCount = 0;  // change signals are held back while this is above 0
    QMap<QString, QString> initialData;
    QSet<QString> skipKeys; // left out by whole-set applies

signals:
    void loaded();
    void sent(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block, uint index);
    void changed();
    void changed(QString name);
    void changed(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block, uint index);
    void changed(kub::ted::data::PsDataContainer *container, QString key);

private:
    // A key taken apart, and whether its name field names a parameter.
    struct ParsedKey {
        QString key;
        PsDataKey parts;
        bool named = false;
    };
    // Every page told of a change takes its key apart again, as a write does several times over:
    // the last key's parts are kept for the next call.
    const ParsedKey &lastParsed(const QString &key) const;
    std::optional<PsDataKey> parsed(const QString &key) const;
    uint defaultValueOf(const QString &key, const std::optional<PsDataKey> &parsedKey);
    void emitChanged(uint psId, const BlockNumber &block, uint index, const QString &key);

    PS::Category category_;
    QMap<QString, QString> data_;
    bool loading_ = false;
    QList<PsDataContainer *> linkedContainers_;
    int busyCount_ = 1;
    // Open replace scopes, and the texts and name the set had when the outermost opened.
    int replacing_ = 0;
    QMap<QString, QString> replacedData_;
    QString replacedName_;
    mutable ParsedKey lastParsed_; // the empty key's parts
};

} // namespace kub::ted::data
