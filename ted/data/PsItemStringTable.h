#pragma once

// Item names of enumerated parameters: for each (category, parameter id) a provider of the
// names the user sees and the numbers the instrument stores behind them. The container converts
// values through it both ways; editor controls take their choices from it. GUI thread only.

#include <ted/data/PsListFile.h>

#include <sk/source/ps/PsCatalog.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QStringList>

#include <optional>

namespace kub::ted::data {

class PsDataContainer;

using skpr::sysex::BlockNumber;

class PsItemStringTable {
public:
    // The provider of one parameter's items.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual QStringList items() const = 0;
        // The number behind each item; empty: an item's number is its position.
        virtual QList<uint> values() const = 0;
        // An inclusive range of numbers per item, consulted only together with values().
        virtual QList<QPair<uint, uint>> ranges() const { return {}; }
        // Recomputes the items for the element at (block, index) of the container's data;
        // called before every conversion.
        virtual void update(PsDataContainer *container, const BlockNumber &block, uint index) = 0;
        // The number behind a text that is no item, such as the name an earlier list gave an
        // item, so that data written with it still convert; none here.
        virtual std::optional<uint> valueOfOtherName(const QString &) const { return std::nullopt; }
        virtual bool hasDefaultValue() const { return false; }
        virtual uint defaultValue() const { return 0; }
    };

    // A fixed list.
    class NormalDelegate : public Delegate {
    public:
        NormalDelegate(const QStringList &items, const QList<uint> &values) : items_(items), values_(values) {}
        QStringList items() const override { return items_; }
        QList<uint> values() const override { return values_; }
        void update(PsDataContainer *, const BlockNumber &, uint) override {}
        virtual void setItems(const QStringList &items, const QList<uint> &values);

    private:
        QStringList items_;
        QList<uint> values_;
    };

    static PsItemStringTable &instance();

    bool contains(int category, int psId) const;
    bool hasValues(int category, int psId) const;
    QStringList items(int category, int psId) const;
    QList<uint> values(int category, int psId) const;
    QList<QPair<uint, uint>> ranges(int category, int psId) const;
    bool hasDefaultValue(int category, int psId) const;
    uint defaultValue(int category, int psId) const;

    // Item name to number. A provider without items takes the text as a decimal number (0 when
    // it is none) and succeeds; otherwise the first item equal to the text gives its number.
    uint valueOf(int category, int psId, const QString &text, bool *ok = nullptr) const;
    // Number to item name; fails (empty text) when no item has the number.
    QString itemString(int category, int psId, uint value, bool *ok = nullptr) const;
    void updateDelegate(int category, int psId, PsDataContainer *container, const BlockNumber &block, uint index);

    // Takes the provider over, replacing an earlier one of the pair.
    void addDelegate(int category, int psId, Delegate *delegate);
    void addItemsWithValues(int category, int psId, const QStringList &items, const QList<uint> &values);
    void addItems(int category, int psId, const QStringList &items);

    // The lists the program knows by itself; registered once at start-up.
    void addBuiltInItems();

    // Item lists read from the file an editor setting names, else from the built-in list.
    void addLfoWaveList(int category, int psId);
    void addFilterTableList(int category, int psId);
    void addTableList(int category, int psId);
    void addStretchTuneList(int category, int psId);

    // The preset names of another category's stored sets.
    void addPresetPsNames(int category, int psId, int sourceCategory);
    // The names of another category's User-area sets, read anew on every call.
    void addUserPsNames(int category, int psId, int sourceCategory);
    // The preset names of several categories, each as "name.category", numbered from 0 per category.
    void addPsNamesOfCategories(int category, int psId, const QList<int> &sourceCategories);

private:
    PsItemStringTable() = default;

    const Delegate *find(int category, int psId) const;
    void addListFile(int category, int psId, const char *setting, const QString &builtIn, bool numbered);
    // "0" up to the parameter's maximum.
    static QStringList numberItems(int category, int psId);

    QHash<QPair<int, int>, QSharedPointer<Delegate>> delegates_;
};

// The name list of the category's list kind (1 "PresetList", 2 "WorkList", 3 "Preset2List")
// from the file its editor setting names (the setting's default where it names none). A list
// that cannot be read, missing included, has one empty slot ("//NA") per area of the kind
// (the kind's area count follows three items after it); nothing is written.
PsListFile loadPsList(int category, int listKind);
// Names as a box offers them: an empty slot shows its number (firstValue + position), so that
// every number keeps an item of its own and is never taken for another.
QStringList psNameItems(const QStringList &names, int firstValue = 0);
PsListFile loadPresetPsNameList(int category);
PsListFile loadWorkPsNameList(int category);
PsListFile loadPreset2PsNameList(int category);

} // namespace kub::ted::data
