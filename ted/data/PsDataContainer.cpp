/*
 * Keeps a parameter set as a map from text keys to text values and moves values between that map,
 * the item-name table and the instrument. Reads fall back to a default when the map lacks the key.
 * Single writes meet in setValueString, which stores, informs the write observer, sends, signals
 * and then repeats the write on linked containers. Replacements of many values run inside a
 * ReplaceScope, which reports them to the observer as one change. The observer and the attribute
 * overrides are shared by all containers.
 */
#include <ted/data/PsDataContainer.h>

#include <ted/data/byteimage/PsByteImage.h>

#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>
#include <ted/data/PsWholeSet.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>

#include <QHash>
#include <QSet>
#include <QRegularExpression>

namespace kub::ted::data {

using namespace skpr::sysex;

comm::KeyboardCommunicatorTed *keyboardCommunicatorTed()
{
    return comm::KeyboardCommunicatorTed::instance();
}

namespace {

// One observer serves all containers and is not owned here; null turns the reports off.
PsDataContainer::WriteObserver *writeObserver = nullptr;

// Under the names the signal signatures spell, for queued connections and signal spies.
void registerSignalTypes()
{
    // The static's initializer runs once per process, however many containers are constructed.
    static const bool registered = [] {
        qRegisterMetaType<PS::Category>("kub::skpr::sysex::PS::Category");
        qRegisterMetaType<BlockNumber>("kub::skpr::sysex::BlockNumber");
        qRegisterMetaType<PsDataContainer *>("kub::ted::data::PsDataContainer*");
        return true;
    }();
    Q_UNUSED(registered);
}

// A key with more or fewer block numbers than its parameter has addresses no element of the
// instrument (the drum page keeps one value per split of a parameter that has the key block
// only): the container keeps it but never sends it. Traced once per key.
bool isAddressable(PS::Category category, uint psId, const BlockNumber &block)
{
    const PsParameterAttrib &attrib = PsGetParameterAttrib(category, psId);
    // A parameter of bit width 0 passes unchecked; otherwise two block numbers for a parameter
    // with one block size fail.
    if (attrib.bitWidth == 0 || std::size_t(block.size()) == attrib.blockSizes.size())
        return true;
    static QSet<QString> traced;
    // The index plays no part in this test, so the key is made with index 0 and the elements of
    // one block share a single trace.
    const QString key = PsMakeDataKey(category, psId, block, 0);
    if (!traced.contains(key)) {
        traced.insert(key);
        debugPrintKeyValue(key, QStringLiteral("not sent: the parameter has %1 block numbers").arg(attrib.blockSizes.size()));
    }
    return false;
}

// An element index at or beyond its parameter's count names no element of the instrument: a
// write meant for the instrument there is refused whole (neither stored nor sent), so a page that
// counts past a table's end cannot send it or leave it in the set. Unsent values there are a
// page's own drawing data, kept with the set. Traced once per key.
bool isElement(PS::Category category, uint psId, const BlockNumber &block, uint index)
{
    const PsParameterAttrib &attrib = PsGetParameterAttrib(category, psId);
    // Indexes start at 0: with a count of 4, index 3 passes and index 4 is refused.
    if (attrib.bitWidth == 0 || index < attrib.count)
        return true;
    static QSet<QString> traced;
    const QString key = PsMakeDataKey(category, psId, block, index);
    if (!traced.contains(key)) {
        traced.insert(key);
        debugPrintKeyValue(key, QStringLiteral("refused: the parameter has %1 elements").arg(attrib.count));
    }
    return false;
}

QHash<QString, PsParameterAttribRecord> &attribOverrides()
{
    // Created on first use and shared, so an override applies to its key in every container.
    static QHash<QString, PsParameterAttribRecord> overrides;
    return overrides;
}

} // namespace

PsDataContainer::PsDataContainer(int category, QObject *parent) : QObject(parent), category_(PS::Category(category))
{
    registerSignalTypes();
}

void PsDataContainer::setLocation(PS::MemType memType, int number)
{
    // Only later sends use the new place; the stored values stay as they are and no signal goes
    // out.
    this->memType = memType;
    this->number = number;
}

QString PsDataContainer::displayName() const
{
    // One arg call fills in the four texts together, so a "%1" inside the entry's name is not
    // replaced in turn.
    return QStringLiteral("%1<%2>(%3: %4)")
        .arg(PsGetCategoryInfo(category_).name, PsGetMemTypeName(memType), QString::number(number), name);
}

// Keys ---------------------------------------------------------------------------------------

QString PsDataContainer::makeKey(int category, uint psId, const BlockNumber &block, uint index)
{
    return PsMakeDataKey(category, psId, block, index);
}

QString PsDataContainer::blockString(const BlockNumber &block)
{
    return PsBlockString(block);
}

QString PsDataContainer::key(uint psId, const BlockNumber &block, uint index) const
{
    return makeKey(category_, psId, block, index);
}

bool PsDataContainer::parseKey(const QString &key, uint &psId, BlockNumber &block, uint &index) const
{
    // The outputs are written even for an unknown name, with psId 0. As 0 can be a real id,
    // callers must go by the result before using it.
    const ParsedKey &last = lastParsed(key);
    psId = last.parts.psId;
    block = last.parts.block;
    index = last.parts.index;
    return last.named;
}

const PsDataContainer::ParsedKey &PsDataContainer::lastParsed(const QString &key) const
{
    // Holds just the last key, which serves runs of calls on the same key. The returned reference
    // points into this cache, and parsing another key overwrites it.
    if (key == lastParsed_.key)
        return lastParsed_;
    // Fields split at "|": blocks, name, index; later fields are ignored.
    const QStringView view(key);
    // A missing bar gives -1 + 1 = 0, which stands for "no name". For "1:2|NAME|5" the name starts
    // at 4 and ends at 8, leaving "1:2" as blocks and "5" as index.
    const qsizetype nameStart = view.indexOf(u'|') + 1;
    const qsizetype nameEnd = nameStart ? view.indexOf(u'|', nameStart) : -1;
    const QStringView blocks = nameStart ? view.left(nameStart - 1) : view;
    const QStringView nameField = !nameStart ? QStringView() : nameEnd < 0 ? view.mid(nameStart)
                                                                           : view.mid(nameStart, nameEnd - nameStart);
    const QStringView afterName = nameEnd < 0 ? QStringView() : view.mid(nameEnd + 1);
    // Without a further bar indexOf gives -1, and left(-1) keeps the whole rest.
    const QStringView indexField = afterName.left(afterName.indexOf(u'|'));

    // The name looked up in place, without a copy.
    const std::optional<qint32> id =
        PsFindParameterId(category_, QString::fromRawData(nameField.data(), nameField.size()));
    PsDataKey parts;
    parts.psId = uint(id.value_or(0));
    // A missing or unreadable index becomes 0.
    parts.index = indexField.toUInt();
    for (const QStringView part : blocks.tokenize(u':')) {
        bool ok = false;
        // Parts that are no 16-bit number are dropped, so "1::2" gives the blocks 1 and 2, and an
        // empty field gives none.
        const quint16 b = part.toUShort(&ok);
        if (ok)
            parts.block << b;
    }
    lastParsed_ = {key, std::move(parts), id.has_value()};
    return lastParsed_;
}

bool PsDataContainer::splitKey(const QString &key, PsDataKey &dataKey) const
{
    return parseKey(key, dataKey.psId, dataKey.block, dataKey.index);
}

uint PsDataContainer::parameterIdOfKey(const QString &key) const
{
    return lastParsed(key).parts.psId;
}

std::optional<PsDataKey> PsDataContainer::parsed(const QString &key) const
{
    const ParsedKey &last = lastParsed(key);
    if (!last.named)
        return std::nullopt;
    // Returned as a copy, so the caller may go on to parse other keys.
    return last.parts;
}

// Reading ------------------------------------------------------------------------------------

bool PsDataContainer::containsKey(const QString &key) const
{
    return data_.contains(key);
}

bool PsDataContainer::contains(uint psId, const BlockNumber &block, uint index) const
{
    return containsKey(key(psId, block, index));
}

QString PsDataContainer::valueStringByKey(const QString &key)
{
    // Looking up never inserts: a default that is read here stays out of the set, and containsKey
    // still returns false for it.
    const auto it = data_.constFind(key);
    return it != data_.cend() ? *it : defaultValueString(key);
}

QString PsDataContainer::valueString(uint psId, const BlockNumber &block, uint index)
{
    return valueStringByKey(key(psId, block, index));
}

uint PsDataContainer::valueByKey(const QString &key)
{
    return valueFromStringByKey(valueStringByKey(key), key);
}

uint PsDataContainer::value(uint psId, const BlockNumber &block, uint index)
{
    return valueFromString(valueString(psId, block, index), psId, block, index);
}

uint PsDataContainer::numericValue(uint psId, const BlockNumber &block, uint index)
{
    // Skips item names and defaults, so a stored text that is not a decimal number reads as 0.
    return valueString(psId, block, index).toUInt();
}

uint PsDataContainer::valueFromString(const QString &text, uint psId, const BlockNumber &block, uint index)
{
    PsItemStringTable &table = PsItemStringTable::instance();
    bool ok = false;
    uint v = 0;
    if (table.contains(category_, int(psId))) {
        // The table is one shared instance, so it must be given this container, block and index
        // before each lookup; otherwise it would still hold those of an earlier call.
        table.updateDelegate(category_, int(psId), this, block, index);
        v = table.valueOf(category_, int(psId), text, &ok);
    }
    // A number whose name is unknown (a list that lacks it) stays that number.
    if (!ok)
        v = text.toUInt(&ok);
    // Last resort, after the item name and the plain number have both failed.
    return ok ? v : defaultValue(key(psId, block, index));
}

uint PsDataContainer::valueFromStringByKey(const QString &text, const QString &key)
{
    if (const std::optional<PsDataKey> k = parsed(key))
        return valueFromString(text, k->psId, k->block, k->index);
    return text.toUInt(); // no parameter, so no item names and no default
}

QString PsDataContainer::itemString(int category, uint psId, uint value, const BlockNumber &block, uint index)
{
    PsItemStringTable &table = PsItemStringTable::instance();
    if (table.contains(category, int(psId))) {
        table.updateDelegate(category, int(psId), this, block, index);
        bool ok = false;
        const QString item = table.itemString(category, int(psId), value, &ok);
        if (ok)
            return item;
    }
    // A value without an item name becomes its decimal text, which valueFromString can turn back
    // into the same number.
    return QString::number(value);
}

QString PsDataContainer::itemStringByKey(int category, const QString &key, uint value)
{
    // The key is split with this container's own category, while the item names come from the
    // category passed in.
    if (const std::optional<PsDataKey> k = parsed(key))
        return itemString(category, k->psId, value, k->block, k->index);
    return QString::number(value);
}

uint PsDataContainer::defaultValue(const QString &key)
{
    return defaultValueOf(key, parsed(key));
}

uint PsDataContainer::defaultValueOf(const QString &key, const std::optional<PsDataKey> &k)
{
    // An override comes first and is found by the whole key, so it works even when the key's name
    // is unknown. After it come the item table's default and then the catalog's.
    if (const PsParameterAttribRecord *attrib = attribOverride(key))
        return uint(attrib->defaultValue);
    if (!k)
        return 0;
    PsItemStringTable &table = PsItemStringTable::instance();
    if (table.hasDefaultValue(category_, int(k->psId))) {
        table.updateDelegate(category_, int(k->psId), this, k->block, k->index);
        return table.defaultValue(category_, int(k->psId));
    }
    return uint(PsGetParameterAttrib(category_, k->psId).defaultValue);
}

QString PsDataContainer::defaultValueString(const QString &key)
{
    // Parsed once and used for both the default and its item name, so an absent value reads in the
    // same form as a stored one.
    const std::optional<PsDataKey> k = parsed(key);
    const uint v = defaultValueOf(key, k);
    return k ? itemString(category_, k->psId, v, k->block, k->index) : QString::number(v);
}

const PsParameterAttribRecord *PsDataContainer::attribOverride(const QString &key)
{
    const auto &overrides = attribOverrides();
    const auto it = overrides.constFind(key);
    // The pointer leads into the hash and may dangle after the next setAttribOverride, so it
    // should be read at once and not kept.
    return it != overrides.cend() ? &*it : nullptr;
}

void PsDataContainer::setAttribOverride(const QString &key, const PsParameterAttribRecord &attrib)
{
    attribOverrides().insert(key, attrib);
}

// Writing ------------------------------------------------------------------------------------

void PsDataContainer::setValueString(const QString &text, uint psId, const BlockNumber &block, uint index, bool send)
{
    // This return also skips the linked containers below.
    if (send && !isElement(category_, psId, block, index))
        return;
    // A busy container ignores the write for itself, but its linked containers still receive it.
    if (!isBusy()) {
        const QString k = key(psId, block, index);
        const auto at = data_.find(k);
        // An absent key and a stored empty text both give an empty old value. Writing an empty
        // text to an absent key therefore stores it without a change signal.
        const QString old = at != data_.end() ? std::exchange(*at, text) : QString();
        if (at == data_.end())
            data_.insert(k, text);
        // Told of each stored write, even one with the same text or during loading. Inside a
        // ReplaceScope it stays silent, because the scope reports the whole replacement at its
        // end.
        if (writeObserver && replacing_ == 0)
            writeObserver->valueStored(this, k, old);
        if (!loading_) {
            // A negative sendLevel holds back both the sending and the sent signal, while the
            // value is still stored.
            if (send && sendLevel >= 0) {
                sendValueString(text, psId, block, index);
                emit sent(category_, psId, block, index);
            }
            // Writing the same text again is sent but signals no change.
            if (old != text)
                emitChanged(psId, block, index, k);
        }
    }
    // Each linked container applies its own busy, loading and sendLevel state and passes the write
    // on to its own links. Links must not form a circle, or this would never end.
    for (PsDataContainer *linked : std::as_const(linkedContainers_))
        linked->setValueString(text, psId, block, index, send);
}

void PsDataContainer::setValue(uint value, uint psId, const BlockNumber &block, uint index, bool send)
{
    // The set holds the item name where the value has one, so later readers convert it back
    // through the same table.
    setValueString(itemString(category_, psId, value, block, index), psId, block, index, send);
}

void PsDataContainer::setValueStringByKey(const QString &key, const QString &text)
{
    if (const std::optional<PsDataKey> k = parsed(key))
        setValueString(text, k->psId, k->block, k->index, true);
}

void PsDataContainer::setValueByKey(uint value, const QString &key)
{
    setValueStringByKey(key, itemStringByKey(category_, key, value));
}

void PsDataContainer::setValues(const QList<QPair<QString, QString>> &pairs)
{
    {
        // The inner block ends the scope before the signal below, so the observer has its report
        // before listeners react. For a key given twice the later pair wins.
        const ReplaceScope replacing(this);
        for (const auto &[key, text] : pairs)
            data_[key] = text;
    }
    if (changeBlockCount <= 0)
        emit changed();
}

void PsDataContainer::setAllData(const QMap<QString, QString> &data)
{
    {
        const ReplaceScope replacing(this);
        data_ = data;
    }
    // Signals follow the category's template, one round per key, so a replaced key outside the
    // template is not announced by itself.
    for (const QString &key : PsGetTemplateKeys(category_))
        if (const std::optional<PsDataKey> k = parsed(key))
            emitChanged(k->psId, k->block, k->index);
}

void PsDataContainer::assignData(const PsDataContainer &other)
{
    // Copies the values only, not the name or the location, and emits no change signal.
    const ReplaceScope replacing(this);
    data_ = other.data_;
}

void PsDataContainer::clear(bool emitChanged)
{
    {
        const ReplaceScope replacing(this);
        data_.clear();
    }
    // The parameter hides the methods of the same name here; just the plain changed() goes out,
    // with no key.
    if (emitChanged && changeBlockCount <= 0)
        emit changed();
}

void PsDataContainer::resetToInitialData(bool emitChanged)
{
    {
        const ReplaceScope replacing(this);
        data_ = initialData;
    }
    if (emitChanged && changeBlockCount <= 0)
        emit changed();
}

void PsDataContainer::resetToInitialDataAs(const QString &entryName)
{
    // The name changes within the replacement, as a load's does.
    const ReplaceScope replacing(this);
    name = entryName;
    // The nested scope raises the depth to 2 and drops it back to 1, so the observer gets one
    // report, from the outer scope, with the old name and the old values together.
    resetToInitialData(false);
}

QList<QPair<QString, QString>> PsDataContainer::select(const QString &pattern) const
{
    // The pattern is not anchored and may match anywhere in the key. The pairs come in the map's
    // text order, so "10" sorts before "2".
    const QRegularExpression re(pattern);
    QList<QPair<QString, QString>> pairs;
    for (auto it = data_.cbegin(); it != data_.cend(); ++it)
        if (re.match(it.key()).hasMatch())
            pairs << qMakePair(it.key(), it.value());
    return pairs;
}

void PsDataContainer::emitChanged(uint psId, const BlockNumber &block, uint index)
{
    emitChanged(psId, block, index, key(psId, block, index));
}

void PsDataContainer::emitChanged(uint psId, const BlockNumber &block, uint index, const QString &key)
{
    // Changes made while signals are blocked are not queued here, so whoever blocks them must
    // announce the result afterwards.
    if (changeBlockCount >= 1)
        return;
    // The four signals tell of the same change in growing detail; a listener connected to several
    // of them hears it several times.
    emit changed();
    emit changed(name);
    emit changed(category_, psId, block, index);
    emit changed(this, key);
}

// Instrument ---------------------------------------------------------------------------------

void PsDataContainer::sendValueString(const QString &text, uint psId, const BlockNumber &block, uint index)
{
    if (!isAddressable(category_, psId, block))
        return;
    // The instrument gets numbers, so the text is converted first. Neither sendLevel nor loading
    // is tested here: a direct call sends regardless of them.
    const uint v = valueFromString(text, psId, block, index);
    keyboardCommunicatorTed()->sendParameterValue(category_, quint16(psId), int(v), quint16(index), quint16(number),
                                                  block, memType);
}

void PsDataContainer::sendValueStringByKey(const QString &key, const QString &text)
{
    if (const std::optional<PsDataKey> k = parsed(key))
        sendValueString(text, k->psId, k->block, k->index);
}

void PsDataContainer::sendValue(uint psId, const BlockNumber &block, uint index)
{
    // An absent value is sent as its default without being stored.
    sendValueString(valueString(psId, block, index), psId, block, index);
}

void PsDataContainer::sendValueByKey(const QString &key)
{
    sendValueStringByKey(key, valueStringByKey(key));
}

void PsDataContainer::receiveValue(uint psId, PS::MemType memType, int number, const BlockNumber &block, uint index,
                                   bool *ok)
{
    // The place asked is the one passed in, which may differ from the container's own memType and
    // number.
    const int v = keyboardCommunicatorTed()->requestParameterValue(category_, quint16(psId), quint16(index),
                                                                   quint16(number), block, memType, ok);
    // Stored with send off, so the value just read does not go straight back to the instrument.
    setValue(uint(v), psId, block, index, false);
}

void PsDataContainer::receiveValueByKey(const QString &key, PS::MemType memType, int number, bool *ok)
{
    if (const std::optional<PsDataKey> k = parsed(key))
        receiveValue(k->psId, memType, number, k->block, k->index, ok);
    else if (ok)
        *ok = true; // nothing to ask for
}

// State --------------------------------------------------------------------------------------

void PsDataContainer::beginBusy()
{
    ++busyCount_;
}

void PsDataContainer::endBusy()
{
    // A surplus endBusy stops at 0; a negative count would let the next beginBusy go unnoticed.
    busyCount_ = qMax(busyCount_ - 1, 0);
}

bool PsDataContainer::isBusy() const
{
    // writeThrough lets writes in despite the count, which itself stays as it is.
    return busyCount_ > 0 && !writeThrough;
}

PsDataContainer::WriteObserver::~WriteObserver() = default;

void PsDataContainer::setWriteObserver(WriteObserver *observer)
{
    // Only the pointer is kept, so the observer must be unset with null before it is destroyed.
    writeObserver = observer;
}

PsDataContainer::ReplaceScope::ReplaceScope(PsDataContainer *container) : container_(container)
{
    // A shared copy: the first write detaches the set from it.
    if (container_ && container_->replacing_++ == 0) {
        container_->replacedData_ = container_->data_;
        container_->replacedName_ = container_->name;
    }
}

PsDataContainer::ReplaceScope::~ReplaceScope()
{
    // Just the outermost scope goes on to report; a null container makes the scope do nothing.
    if (!container_ || --container_->replacing_ > 0)
        return;
    // The saved copies are moved out before the observer is called, so a new scope opened from its
    // callback starts with empty ones.
    const QMap<QString, QString> before = std::exchange(container_->replacedData_, {});
    const QString nameBefore = std::exchange(container_->replacedName_, {});
    if (writeObserver)
        writeObserver->dataReplaced(container_, before, nameBefore);
}

void PsDataContainer::setLoading(bool loading)
{
    loading_ = loading;
    // Sets the flag directly, so it reaches the direct links but not the links of those.
    for (PsDataContainer *linked : std::as_const(linkedContainers_))
        linked->loading_ = loading;
}

void PsDataContainer::addLinkedContainer(PsDataContainer *container)
{
    // The pointer is not owned and must stay valid until the links are cleared; a container added
    // twice gets each write twice.
    linkedContainers_ << container;
}

void PsDataContainer::clearLinkedContainers()
{
    linkedContainers_.clear();
}

} // namespace kub::ted::data

#include "moc_PsDataContainer.cpp"
