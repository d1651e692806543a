#pragma once

// The nine data categories. Their fixed answers come from one row of constants each
// (DataCategoryProfile); what depends on numbering or on the model is written out per class.

#include <sk/source/data/DataCategory.h>

namespace kub::skpr::data {

// The constant answers of one category.
struct DataCategoryProfile {
    const char *fileExtension;
    const char *iconName; // ":/images/<iconName><size>.png"
    const char *displayName;
    const char *tag;
    int categoryId;
    bool showsMemoryUsage;
    int emptyAreaSize;
    bool deletable;
    bool setting;
    bool dataSizeLimit;
    const char *presetListName;
    int transferGroup;
    QSharedPointer<file::AbstractFile> (*createFile)();
};

// Answers Base's fixed operations from the category's profile.
template <typename Base>
class ProfiledDataCategory : public Base
{
public:
    QString fileExtension() const override { return QLatin1String(profile().fileExtension); }
    QIcon icon24() const override { return QIcon(iconPath(24)); }
    QIcon icon16() const override { return QIcon(iconPath(16)); }
    QString displayName() const override { return QLatin1String(profile().displayName); }
    QString tag() const override { return QLatin1String(profile().tag); }
    int categoryId() const override { return profile().categoryId; }
    bool showsMemoryUsage() const override { return profile().showsMemoryUsage; }
    QSharedPointer<file::AbstractFile> createFile() const override { return profile().createFile(); }
    int emptyAreaSize() const override { return profile().emptyAreaSize; }
    bool isDeletable() const override { return profile().deletable; }
    bool isSettingCategory() const override { return profile().setting; }
    bool hasDataSizeLimit() const override { return profile().dataSizeLimit; }
    QString presetListName() const override { return QLatin1String(profile().presetListName); }
    int transferGroup() const override { return profile().transferGroup; }

protected:
    using Base::Base;
    virtual const DataCategoryProfile &profile() const = 0;
    virtual QString iconPath(int size) const
    {
        return QStringLiteral(":/images/%1%2.png").arg(QLatin1String(profile().iconName)).arg(size);
    }
};

// Tones live in one range of Tone areas (category 3); each tone category numbers its items
// locally (level 0) and, where the local numbers differ, also by Tone area (level 1).
class ToneDataCategory : public DataCategory
{
    Q_OBJECT

public:
    virtual QString auxiliaryName() const;
    virtual int presetCount() const = 0;

    QList<int> globalNumberPath(int number) const override;
    QList<int> numberPath(int level, int number) const override;
    int areaCategoryId() const override;

protected:
    using DataCategory::DataCategory;
    virtual int toToneArea(int localNumber) const = 0;
    virtual int fromToneArea(int toneAreaNumber) const = 0;
};

class MelodyDataCategory : public ProfiledDataCategory<ToneDataCategory>
{
    Q_OBJECT

public:
    static MelodyDataCategory *instance();
    int presetCount() const override;
    QList<int> numberingCategoryIds() const override;
    // The template of the tone group the number belongs to.
    QString emptyTemplatePath(int toneNumber) const override;

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
    int toToneArea(int localNumber) const override;
    int fromToneArea(int toneAreaNumber) const override;
};

// Drum and layer tones number their items twice: locally (level 0) and by Tone area (level 1),
// a fixed offset apart.
class OffsetToneDataCategory : public ToneDataCategory
{
    Q_OBJECT

public:
    QList<int> numberingCategoryIds() const override;
    int globalLevel() const override;

protected:
    using ToneDataCategory::ToneDataCategory;
    // The Tone area number of local number 0.
    virtual int toneAreaOffset() const = 0;
    int toToneArea(int localNumber) const override;
    int fromToneArea(int toneAreaNumber) const override;
};

class DrumDataCategory : public ProfiledDataCategory<OffsetToneDataCategory>
{
    Q_OBJECT

public:
    static DrumDataCategory *instance();
    int presetCount() const override;

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
    int toneAreaOffset() const override;
};

class LayerToneDataCategory : public ProfiledDataCategory<OffsetToneDataCategory>
{
    Q_OBJECT

public:
    static LayerToneDataCategory *instance();
    int presetCount() const override;

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
    int toneAreaOffset() const override;
};

// The stage setting's icons carry the model number.
class PatchDataCategory : public ProfiledDataCategory<DataCategory>
{
    Q_OBJECT

public:
    static PatchDataCategory *instance();

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
    QString iconPath(int size) const override;
};

class DspDataCategory : public ProfiledDataCategory<DataCategory>
{
    Q_OBJECT

public:
    static DspDataCategory *instance();

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
};

class SpecDataCategory : public ProfiledDataCategory<DataCategory>
{
    Q_OBJECT

public:
    static SpecDataCategory *instance();

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
};

class ArpeggioDataCategory : public ProfiledDataCategory<DataCategory>
{
    Q_OBJECT

public:
    static ArpeggioDataCategory *instance();

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
};

// Phrases are made from standard MIDI files, whose icon they can show instead of their own.
class PhraseDataCategory : public ProfiledDataCategory<DataCategory>
{
    Q_OBJECT

public:
    static PhraseDataCategory *instance();
    QIcon icon(bool alternative) const override;
    bool hasMemoryLimit() const override;

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
};

class SongDataCategory : public ProfiledDataCategory<DataCategory>
{
    Q_OBJECT

public:
    static SongDataCategory *instance();

private:
    using ProfiledDataCategory::ProfiledDataCategory;
    template <typename T> friend T *processWideObject();
    const DataCategoryProfile &profile() const override;
};

} // namespace kub::skpr::data
