#pragma once

// The item names of a tone's two timbre numbers. A timbre is named by a type (one of six
// parameter-set categories) and a number inside it; the number's names are the Preset list
// names, the generated "<category>PresetData<n>" names and the Preset2 list names of the
// category that the type stored in the same container names. The item-name table asks update()
// before every conversion, so each conversion follows the type stored in that container.

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kub::ted::gui {

// One timbre type: its parameter-set category, its item text and the value stored for it.
struct TimbreTypeEntry {
    int category;
    QString name;
    int value;
};

// The six timbre types in their display order.
const QList<TimbreTypeEntry> &timbreTypeTable();

class ToneParameterNameDelegate : public data::PsItemStringTable::Delegate
{
public:
    ToneParameterNameDelegate();

    QStringList items() const override;
    QList<uint> values() const override;
    void update(data::PsDataContainer *container, const data::BlockNumber &block, uint index) override;

    int currentCategory() const { return currentCategory_; }

    // The names a timbre of category is numbered by: the names of its Preset list file, one
    // generated name per Preset area, the names of its Preset2 list file.
    static QStringList timbreNumberNames(int category);

protected:
    // Selects the lists of the type whose category name equals text, ignoring case; Melody when
    // none does.
    void selectTimbreType(const QString &text);
    // The stored timbre type's parameter; the base follows no type.
    virtual uint typePsId() const { return NoTypeParameter; }

    static constexpr uint NoTypeParameter = ~0u;

private:
    void loadNameLists();

    int currentCategory_;
    QHash<int, QStringList> nameLists_;
    QHash<int, QList<uint>> valueLists_;
};

class KeyOnToneParameterNameDelegate : public ToneParameterNameDelegate
{
protected:
    uint typePsId() const override { return skpr::sysex::PsParam::Tone::TONE_TONE_KEYON_TIMBRE_TYPE; }
};

class KeyOffToneParameterNameDelegate : public ToneParameterNameDelegate
{
protected:
    uint typePsId() const override { return skpr::sysex::PsParam::Tone::TONE_TONE_KEYOFF_TIMBRE_TYPE; }
};

} // namespace kub::ted::gui
