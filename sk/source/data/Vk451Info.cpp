/*
 * Provides the three model descriptions as one base and two variants. Vk451Info answers every
 * question, and Vk451v0100Info and Vk451v0110Info each derive from it directly and override only
 * what differs, so a changed answer in the base reaches each variant that does not override it.
 * Each instance() creates its object on first use through processWideObject. KeyboardInfo::find
 * then chooses among them by revisionRange, so the three ranges must stay adjacent and must not
 * overlap.
 */
#include <sk/source/data/Vk451Info.h>

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/DataNumberLabels.h>
#include <sk/source/data/ProcessWide.h>

namespace kub::skpr::data {

namespace {

constexpr int OwnerIdBefore110 = 3;
constexpr int OwnerIdFrom110 = 4;

} // namespace

Vk451Info::Vk451Info(QObject *parent)
    : KeyboardInfo(parent)
{
    // The values are category, first area, area count, preset offset and owner id. The 180 melody
    // areas match the user ranges 0 to 179 of the tone groups, and the arpeggio offset of 100
    // matches the one used in the labels.
    areaRecords = {
        {PatchDataCategory::instance(), 0, 100, 0, OwnerIdBefore110},
        {MelodyDataCategory::instance(), 0, 180, 0, OwnerIdBefore110},
        {LayerToneDataCategory::instance(), 0, 150, 0, OwnerIdBefore110},
        {DrumDataCategory::instance(), 0, 20, 0, OwnerIdBefore110},
        {ArpeggioDataCategory::instance(), 0, 100, 100, OwnerIdBefore110},
        {PhraseDataCategory::instance(), 0, 1000, 0, OwnerIdBefore110},
        {SongDataCategory::instance(), 0, 10, 0, OwnerIdBefore110},
    };
}

Vk451Info *Vk451Info::instance()
{
    return processWideObject<Vk451Info>();
}

QString Vk451Info::dataNumberText(int categoryId, int memoryType, int number) const
{
    return dataNumberLabel(categoryId, memoryType, number);
}

// Equals the number of melody areas, so drum 5 is Tone area 185 while melody numbers stay as they
// are. Change it together with the melody area count.
int Vk451Info::drumAreaOffset() const
{
    return 180;
}

int Vk451Info::melodyToToneArea(int number) const
{
    return number;
}

int Vk451Info::toneAreaToMelody(int number) const
{
    return number;
}

// Melody user number 25 belongs to EPiano and gives ":/empty/451/Untitled_EPiano" plus the melody
// file extension. The folder comes from a virtual method, so firmware 1.10 gets its own templates
// from this same code. A number outside 0 to 179 gives a path with "Unknown".
QString Vk451Info::emptyToneTemplatePath(int number) const
{
    return QStringLiteral(":/empty/%1/Untitled_%2%3")
        .arg(emptyTemplateFolder(), ToneGroupName(ToneGroupOfNumber(number)), MelodyDataCategory::instance()->fileExtension());
}

QString Vk451Info::buttonStyleSheet(const QString &selector) const
{
    static const QString sheet = QStringLiteral(
        "%1 {    background-color: qlineargradient(        x1: 0, y1: 0, x2: 0.2, y2: 1,        stop: 0 #F7F7F7, "
        "stop: 1 #E7E7E7);    color: black;    border: 2px solid #191970;    border-radius: 3px;    font: bold;    "
        "padding-top: 10px;   margin-top: 3px;   border-bottom-width: 3px;   border-top-width: 5px;}%1::title {    "
        "margin-top: 3px;    background-color: #191970;    subcontrol-origin: margin;    color: #ffffff;    }");
    // Works on a copy, since replace changes the string in place and the static sheet must keep
    // its markers for the next call. Both markers, the rule itself and its ::title part, get the
    // selector.
    return QString(sheet).replace(QLatin1String("%1"), selector);
}

int Vk451Info::reservedA() const
{
    return 0;
}

int Vk451Info::reservedB() const
{
    return 0;
}

int Vk451Info::reservedC() const
{
    return 0;
}

bool Vk451Info::writesDrumKeyToMemory() const
{
    return false;
}

// True for firmware 1.00 as well, which inherits it; only Vk451v0110Info turns it off.
bool Vk451Info::needsApoModeSwitch() const
{
    return true;
}

bool Vk451Info::keepsZoneArpeggioSavedFlag() const
{
    return false;
}

bool Vk451Info::writesCurrentZoneToMemory() const
{
    return false;
}

// This and the seven feature answers that follow, down to hasMidiRxFilter, are true here and for
// firmware 1.10. Vk451v0100Info turns all eight off, so a new feature switch needs a decision
// there too.
bool Vk451Info::hasHighKeyFollow() const
{
    return true;
}

bool Vk451Info::hasAudioVolume() const
{
    return true;
}

bool Vk451Info::hasPortamento() const
{
    return true;
}

bool Vk451Info::hasFineEqFrequencies() const
{
    return true;
}

bool Vk451Info::hasDamperNoiseVolume() const
{
    return true;
}

bool Vk451Info::hasPedalToggleMode() const
{
    return true;
}

bool Vk451Info::hasAdditionalAssignTargets() const
{
    return true;
}

bool Vk451Info::hasMidiRxFilter() const
{
    return true;
}

bool Vk451Info::sendsEditFlags() const
{
    return false;
}

bool Vk451Info::needsMidiRxFlagClear() const
{
    return false;
}

// Ends right below the first revision of Vk451v0100Info. It must keep revision 1, which
// findByModelName relies on.
QPair<uint, uint> Vk451Info::revisionRange() const
{
    return {1u, 35516u};
}

// Padded with spaces to eight characters. KeyboardInfo::find trims it, but any other comparison
// has to allow for the padding.
QString Vk451Info::modelName() const
{
    return QStringLiteral("QN-4T   ");
}

// Both firmware variants inherit this, so all three descriptions share one tone table and one set
// of preset name lists.
QString Vk451Info::modelNumber() const
{
    return QStringLiteral("451");
}

// Seven equal parts make lcdSteps return 0, 10, 20 and so on up to 70, which is eight pictures.
QList<int> Vk451Info::lcdStepSizes() const
{
    return QList<int>(7, 0x1FFFC);
}

int Vk451Info::maxPhraseDataSize() const
{
    return 8226;
}

QString Vk451Info::windowIconPath() const
{
    return QStringLiteral(":/images/windowicon_451.png");
}

QString Vk451Info::keyboardImagePath() const
{
    return QStringLiteral(":/images/keyboard_451.png");
}

QString Vk451Info::keyboardBigImagePath() const
{
    return QStringLiteral(":/images/kbdbig_451.png");
}

// --- firmware 1.00 ----------------------------------------------------------------------------

Vk451v0100Info *Vk451v0100Info::instance()
{
    return processWideObject<Vk451v0100Info>();
}

bool Vk451v0100Info::writesDrumKeyToMemory() const
{
    return true;
}

// Goes with writesDrumKeyToMemory above. Firmware 1.10 does not derive from this class and keeps
// the base answer of 0.
uint Vk451v0100Info::drumKeyMemoryAddress() const
{
    return 0x27DC79E0u;
}

bool Vk451v0100Info::writesCurrentZoneToMemory() const
{
    return true;
}

uint Vk451v0100Info::currentZoneMemoryAddress() const
{
    return 0x27DC7AECu;
}

bool Vk451v0100Info::hasHighKeyFollow() const
{
    return false;
}

bool Vk451v0100Info::hasAudioVolume() const
{
    return false;
}

bool Vk451v0100Info::hasPortamento() const
{
    return false;
}

bool Vk451v0100Info::hasFineEqFrequencies() const
{
    return false;
}

bool Vk451v0100Info::hasDamperNoiseVolume() const
{
    return false;
}

bool Vk451v0100Info::hasPedalToggleMode() const
{
    return false;
}

bool Vk451v0100Info::hasAdditionalAssignTargets() const
{
    return false;
}

bool Vk451v0100Info::hasMidiRxFilter() const
{
    return false;
}

QPair<uint, uint> Vk451v0100Info::revisionRange() const
{
    return {35517u, 35519u};
}

// --- firmware 1.10 ----------------------------------------------------------------------------

Vk451v0110Info::Vk451v0110Info(QObject *parent)
    : Vk451Info(parent)
{
    // The base constructor has already filled the records with owner id 3, so only the id needs
    // replacing; areas and offsets stay the same.
    for (AreaRecord &record : areaRecords)
        record.fileOwnerId = OwnerIdFrom110;
}

Vk451v0110Info *Vk451v0110Info::instance()
{
    return processWideObject<Vk451v0110Info>();
}

bool Vk451v0110Info::needsApoModeSwitch() const
{
    return false;
}

bool Vk451v0110Info::keepsZoneArpeggioSavedFlag() const
{
    return true;
}

bool Vk451v0110Info::sendsEditFlags() const
{
    return true;
}

bool Vk451v0110Info::needsMidiRxFlagClear() const
{
    return true;
}

// The upper end is the largest 32-bit value, so any later revision also gets this description
// until one with a range of its own is added.
QPair<uint, uint> Vk451v0110Info::revisionRange() const
{
    return {35520u, 0xFFFFFFFFu};
}

// Changes the template folder only. The tone table and preset names still come from the folder
// named by modelNumber().
QString Vk451v0110Info::emptyTemplateFolder() const
{
    return QStringLiteral("451v0110");
}

} // namespace kub::skpr::data

#include "moc_Vk451Info.cpp"
