#pragma once

// A model description: what one instrument model with one range of firmware revisions offers
// (user areas per data category, owner ids of its data files, memory limits, names, resource
// folders, firmware switches). The known descriptions sit in a fixed registry; exactly one is
// current at a time.

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <atomic>

namespace kub::skpr::data {

class DataCategory;

class KeyboardInfo : public QObject
{
    Q_OBJECT

public:
    struct AreaRecord {
        const DataCategory *category = nullptr;
        int firstArea = 0;
        int areaCount = 0;
        int presetOffset = 0; // preset items before the user items in the display numbering
        int fileOwnerId = 0;
    };

    struct TagAndCount {
        QString tag;
        int count = 0;
    };

    // One record per category the model keeps in user memory, in the order views rely on.
    QList<AreaRecord> areaRecords;

    // Label of a data number ("PNO:P:05", "DRM:U:23", "3-7").
    virtual QString dataNumberText(int categoryId, int memoryType, int number) const = 0;
    // Numbering between drum and melody local numbers and the Tone area numbers.
    virtual int drumAreaOffset() const = 0;
    virtual int melodyToToneArea(int number) const = 0;
    virtual int toneAreaToMelody(int number) const = 0;
    // Empty template of the tone group of a melody number.
    virtual QString emptyToneTemplatePath(int number) const = 0;
    virtual QString buttonStyleSheet(const QString &selector) const = 0;
    virtual int reservedA() const = 0;
    virtual int reservedB() const = 0;
    virtual int reservedC() const = 0;
    // Firmware switches, read by the editors and the commands.
    virtual bool writesDrumKeyToMemory() const = 0;
    virtual uint drumKeyMemoryAddress() const;
    virtual bool needsApoModeSwitch() const = 0;
    virtual bool keepsZoneArpeggioSavedFlag() const = 0;
    virtual bool writesCurrentZoneToMemory() const = 0;
    virtual uint currentZoneMemoryAddress() const;
    virtual bool hasHighKeyFollow() const = 0;
    virtual bool hasAudioVolume() const = 0;
    virtual bool hasPortamento() const = 0;
    virtual bool hasFineEqFrequencies() const = 0;
    virtual bool hasDamperNoiseVolume() const = 0;
    virtual bool hasPedalToggleMode() const = 0;
    virtual bool hasAdditionalAssignTargets() const = 0;
    virtual bool hasMidiRxFilter() const = 0;
    virtual bool sendsEditFlags() const = 0;
    virtual bool needsMidiRxFlagClear() const = 0;
    // Lowest and highest firmware revision, inclusive.
    virtual QPair<uint, uint> revisionRange() const = 0;
    virtual QString modelName() const = 0;
    // Names the model's resource folder and pictures.
    virtual QString modelNumber() const = 0;
    virtual QList<int> lcdStepSizes() const = 0;
    virtual int phraseMemoryCapacity() const;
    virtual int maxPhraseDataSize() const = 0;
    virtual QString windowIconPath() const = 0;
    virtual QString keyboardImagePath() const = 0;
    virtual QString keyboardBigImagePath() const = 0;
    virtual QString emptyTemplateFolder() const;

    // Vk451Info, Vk451v0100Info, Vk451v0110Info.
    static QList<KeyboardInfo *> all();
    // The description of a model name (trimmed in place) and firmware revision; null when none.
    static KeyboardInfo *find(QString &modelName, uint revision);
    // Whether the model is known at all.
    static KeyboardInfo *findByModelName(QString modelName);
    static KeyboardInfo *defaultInfo();

    // The category's record; all zero when the model keeps none.
    AreaRecord areaRecord(const DataCategory *category) const;
    int fileOwnerId(const DataCategory *category) const;
    int firstAreaNumber(const DataCategory *category) const;
    int areaCount(const DataCategory *category) const;
    int lastAreaNumber(const DataCategory *category) const;
    int fileOwnerIdOfCategoryId(int categoryId) const;
    // -1 where the category has no such limit.
    int memoryCapacity(const DataCategory *category) const;
    int dataSizeLimit(const DataCategory *category) const;
    // The records by transfer group of their category, each group in input order.
    QList<AreaRecord> areaRecordsByGroup(const QList<AreaRecord> &records) const;
    QList<TagAndCount> categoryTagsAndCounts() const;
    // The progress pictures: steps 0 to 70 weighted by lcdStepSizes, and their resources.
    QList<int> lcdSteps() const;
    QStringList lcdPictureList(bool save) const;
    QList<QByteArray> lcdPictures(bool save) const;
    void setFileOwnerId(const DataCategory *category, int ownerId);

    // The tone table of the model: category (5, 6 or 9) and index of a tone number, 0 and 0 for
    // a number in no list; the tone number at an index of a category's list, -1 past its end.
    int toneCategoryId(int toneNumber) const;
    int toneIndex(int toneNumber) const;
    int toneNumber(int categoryId, int index) const;
    void resolveToneArea(int categoryId, int number, int &outCategoryId, int &outNumber) const;
    int toToneNumber(const DataCategory *category, int number, int targetCategoryId) const;
    // The lines of the category's preset name list; empty when it has none. The same for a model
    // by its number, for whoever has no description of it (the simulated instrument).
    QStringList presetNameList(const DataCategory *category) const;
    static QStringList presetNameListOf(const QString &modelNumber, const DataCategory *category);

protected:
    explicit KeyboardInfo(QObject *parent);
};

// The process-wide current model description: null until the main window sets it, never null
// afterwards. Written by the GUI thread, read from any thread.
class CurrentKeyboardInfo
{
public:
    KeyboardInfo *operator->() const { return info_.load(std::memory_order_acquire); }
    operator KeyboardInfo *() const { return info_.load(std::memory_order_acquire); }
    CurrentKeyboardInfo &operator=(KeyboardInfo *info)
    {
        info_.store(info, std::memory_order_release);
        return *this;
    }

private:
    std::atomic<KeyboardInfo *> info_{nullptr};
};

extern CurrentKeyboardInfo currentKeyboardInfo;

} // namespace kub::skpr::data
