/*
 * Gives the nine categories their concrete answers. The fixed ones sit in one constant row per
 * category, which the ProfiledDataCategory getters read through each class's profile() override;
 * the rest are overrides written out below. The tone categories also translate between local
 * numbers and Tone area numbers: numberPath builds both from either one, and the base class picks
 * the level it needs from that list. Answers that depend on the instrument model ask
 * currentKeyboardInfo on each call, so it has to be set before they are used.
 */
#include <sk/source/data/DataCategories.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/ProcessWide.h>
#include <sk/source/file/FileUtil.h>
#include <sk/source/file/KtDataFiles.h>
#include <sk/source/ps/PsCatalog.h>

namespace kub::skpr::data {

namespace PS = sysex::PS;

namespace {

// One instantiation per file class gives each profile row a plain function pointer of the same
// type, whatever class it creates. The file is initialised before it is handed out as its base
// type.
template <typename File>
QSharedPointer<file::AbstractFile> newFile()
{
    auto created = QSharedPointer<File>::create();
    created->initialise();
    return created;
}

// Layer tones follow the drums in the Tone user memory, a fixed 200 areas from its start.
constexpr int LayerToneAreaOffset = 200;

// extension, icon, display name, tag, category, memory bar, empty area size, deletable, setting,
// size limit, preset list, transfer group, file class
const DataCategoryProfile melodyProfile{".ZTN", "tone", "Melody Tone", "MELODY", PS::Melody, false, -1, true, false,
                                        false, "PresetMelodyNameList.txt", 0, newFile<file::KtMelodyDataFile>};
// Values match the fields of DataCategoryProfile by position. A new field needs its value at the
// same place in all nine rows, and two swapped neighbouring bools would still compile.
const DataCategoryProfile drumProfile{".ZDR", "drum", "Drum Tone", "DRUM", PS::Drum, false, -1, true, false,
                                      false, "PresetDrumNameList.txt", 0, newFile<file::KtDrumDataFile>};
const DataCategoryProfile layerToneProfile{".ZLT", "layertone", "Stack Layer Tone", "LAYERTONE", PS::LayerTone, false,
                                           -1, true, false, false, "PresetLayerNameList.txt", 0,
                                           newFile<file::KtLayerToneDataFile>};
const DataCategoryProfile patchProfile{".ZPF", "performance", "Stage Setting", "PATCH", PS::Patch, false, -1, true,
                                       false, false, "PresetPatchNameList.txt", 1, newFile<file::KtPerformanceDataFile>};
// This row and specProfile differ only in tag and category id. Extension, icon, display name and
// file class are the same, so a .ZST extension alone does not tell which of the two a file belongs
// to.
const DataCategoryProfile dspProfile{".ZST", "setting", "Setting", "DSP", PS::Dsp, false, -1, false, true, false, "",
                                     2, newFile<file::KtSettingDataFile>};
const DataCategoryProfile specProfile{".ZST", "setting", "Setting", "SPEC", PS::Spec, false, -1, false, true, false, "",
                                      2, newFile<file::KtSettingDataFile>};
const DataCategoryProfile arpeggioProfile{".ZAR", "arpeggiator", "Arpeggio", "ARPEGGIO", PS::ArpeggioDir, false, -1,
                                          true, false, false, "PresetArpeggioNameList.txt", 1,
                                          newFile<file::KtArpeggioDataFile>};
// The only row with a memory bar, an empty area size and a data size limit: every phrase area
// takes 44 bytes even when empty.
const DataCategoryProfile phraseProfile{".ZPH", "phrase", "Phrase", "PHRASE", PS::PhraseDir, true, 44, true, false,
                                        true, "PresetPhraseNameList.txt", 2, newFile<file::KtPhraseDataFile>};
const DataCategoryProfile songProfile{".ZSQ", "song", "Song Sequencer", "SONG", PS::SongDir, false, -1, true, false,
                                      false, "PresetSongNameList.txt", 2, newFile<file::KtSongDataFile>};

} // namespace

// --- tones ------------------------------------------------------------------------------------

QString ToneDataCategory::auxiliaryName() const
{
    return {};
}

// Reads number at the category's own global level: as a Tone area number for drum and layer tones
// (level 1), but as a local number for melody tones, which keep the base class's level 0.
QList<int> ToneDataCategory::globalNumberPath(int number) const
{
    return numberPath(globalLevel(), number);
}

QList<int> ToneDataCategory::numberPath(int level, int number) const
{
    // A negative level gives an empty list, from which localNumber and globalNumber would read 0.
    if (level < 0)
        return {};
    // Index 0 of the result is the local number and index 1 the Tone area, whichever one came in.
    // For layer tones, (0, 5) and (1, 205) both give {5, 205}.
    if (level == 0)
        return {number, toToneArea(number)};
    return {fromToneArea(number), number};
}

int ToneDataCategory::areaCategoryId() const
{
    // The areas belong to Tone even though drum and layer tones have category ids of their own.
    return PS::Tone;
}

// The constructor is not public and processWideObject is a friend, so callers get the object here;
// comparing categories by pointer relies on there being just one.
MelodyDataCategory *MelodyDataCategory::instance()
{
    return processWideObject<MelodyDataCategory>();
}

const DataCategoryProfile &MelodyDataCategory::profile() const
{
    return melodyProfile;
}

int MelodyDataCategory::presetCount() const
{
    return 300;
}

// One id only, although numberPath returns two numbers: a melody file yields a single body, placed
// in category Tone under the first number.
QList<int> MelodyDataCategory::numberingCategoryIds() const
{
    return {PS::Tone};
}

QString MelodyDataCategory::emptyTemplatePath(int toneNumber) const
{
    return currentKeyboardInfo->emptyToneTemplatePath(toneNumber);
}

// The model description does the mapping in both directions, since melody numbers are not tied to
// one fixed offset here.
int MelodyDataCategory::toToneArea(int localNumber) const
{
    return currentKeyboardInfo->melodyToToneArea(localNumber);
}

int MelodyDataCategory::fromToneArea(int toneAreaNumber) const
{
    return currentKeyboardInfo->toneAreaToMelody(toneAreaNumber);
}

// The order is the numbering level: own category first, Tone second. A data file must therefore
// hold an entry for both, or bodiesInNumberingOrder returns nothing.
QList<int> OffsetToneDataCategory::numberingCategoryIds() const
{
    return {categoryId(), PS::Tone};
}

// Makes globalNumber pick the second element of numberPath, the Tone area.
int OffsetToneDataCategory::globalLevel() const
{
    return 1;
}

int OffsetToneDataCategory::toToneArea(int localNumber) const
{
    return localNumber + toneAreaOffset();
}

// Must stay the exact inverse of toToneArea, or the two directions of numberPath would disagree.
int OffsetToneDataCategory::fromToneArea(int toneAreaNumber) const
{
    return toneAreaNumber - toneAreaOffset();
}

DrumDataCategory *DrumDataCategory::instance()
{
    return processWideObject<DrumDataCategory>();
}

const DataCategoryProfile &DrumDataCategory::profile() const
{
    return drumProfile;
}

int DrumDataCategory::presetCount() const
{
    return 20;
}

// The drum offset comes from the model description, unlike the constant one of the layer tones.
int DrumDataCategory::toneAreaOffset() const
{
    return currentKeyboardInfo->drumAreaOffset();
}

LayerToneDataCategory *LayerToneDataCategory::instance()
{
    return processWideObject<LayerToneDataCategory>();
}

const DataCategoryProfile &LayerToneDataCategory::profile() const
{
    return layerToneProfile;
}

int LayerToneDataCategory::presetCount() const
{
    return 50;
}

int LayerToneDataCategory::toneAreaOffset() const
{
    return LayerToneAreaOffset;
}

// --- the others -------------------------------------------------------------------------------

PatchDataCategory *PatchDataCategory::instance()
{
    return processWideObject<PatchDataCategory>();
}

const DataCategoryProfile &PatchDataCategory::profile() const
{
    return patchProfile;
}

// Replaces the profile's icon name pattern, so the name in patchProfile plays no part in this
// path. Size 24 gives ":/images/performance24_" followed by the model number and ".png".
QString PatchDataCategory::iconPath(int size) const
{
    return QStringLiteral(":/images/performance%1_%2.png").arg(size).arg(currentKeyboardInfo->modelNumber());
}

DspDataCategory *DspDataCategory::instance()
{
    return processWideObject<DspDataCategory>();
}

const DataCategoryProfile &DspDataCategory::profile() const
{
    return dspProfile;
}

SpecDataCategory *SpecDataCategory::instance()
{
    return processWideObject<SpecDataCategory>();
}

const DataCategoryProfile &SpecDataCategory::profile() const
{
    return specProfile;
}

ArpeggioDataCategory *ArpeggioDataCategory::instance()
{
    return processWideObject<ArpeggioDataCategory>();
}

const DataCategoryProfile &ArpeggioDataCategory::profile() const
{
    return arpeggioProfile;
}

PhraseDataCategory *PhraseDataCategory::instance()
{
    return processWideObject<PhraseDataCategory>();
}

const DataCategoryProfile &PhraseDataCategory::profile() const
{
    return phraseProfile;
}

// The category's own icon is also the fallback, so the alternative looks the same until the views
// have set an icon source.
QIcon PhraseDataCategory::icon(bool alternative) const
{
    return alternative ? fileTypeIcon(QStringLiteral("mid"), icon24()) : icon24();
}

// Separate from the size limit in phraseProfile; this one has no field in the rows, so it is
// overridden here.
bool PhraseDataCategory::hasMemoryLimit() const
{
    return true;
}

SongDataCategory *SongDataCategory::instance()
{
    return processWideObject<SongDataCategory>();
}

const DataCategoryProfile &SongDataCategory::profile() const
{
    return songProfile;
}

} // namespace kub::skpr::data

#include "moc_DataCategories.cpp"
