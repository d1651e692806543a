#pragma once

// The instrument's parameter-set catalog: categories, memory types, area numbering, parameter
// names and ids, and the attribute record of every parameter. All of it is constant data; every
// lookup may be called from any thread and never fails: an unknown input gets a neutral answer.

#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <span>

namespace kub::skpr::sysex {

namespace PS {

// Fixed underlying type: numbers that are no category (gaps, 49, negative numbers) arrive from
// the instrument and from files and must be representable.
enum Category : qint32 {
    System = 0,
    Setup = 1,
    Patch = 2,
    Tone = 3,
    Piano = 4,
    Melody = 5,
    Drum = 6,
    LMPiano = 7,
    LMMelody = 8,
    LayerTone = 9,
    Split = 12,
    Inst = 13,
    WaveParam = 14,
    WaveData = 15,
    Dsp = 16,
    Keyscanner = 17,
    ScaleTune = 18,
    StretchTune = 19,
    ExtTbl = 20,
    Table = 21,
    ToneStretchTune = 22,
    SMF = 33,
    ArpeggioDir = 34,
    PhraseDir = 35,
    SongDir = 36,
    LcdController = 40,
    Spec = 42,
    Resonator = 48,
    NoCategory = 49,
};

enum MemType : qint32 {
    Preset = 0,
    User = 1,
    Preset2 = 2,
    Work = 3,
    NoMemType = 4,
};

} // namespace PS

// The block numbers that place one element of a parameter inside its set, outermost first.
using BlockNumber = QList<quint16>;

// Attributes shared by all elements of one parameter. A 32-bit parameter whose whole range is
// allowed stores -1 as its max; read such values as unsigned.
struct PsParameterAttrib {
    quint16 count = 0;
    quint16 bitWidth = 0; // 0 marks an id that carries no parameter
    qint32 min = 0;
    qint32 max = 0;
    qint32 defaultValue = 0;
    qint32 displayOffset = 0; // the stored value that is shown as 0
    std::span<const quint16> blockSizes; // outermost first; points into constant data

    friend bool operator==(const PsParameterAttrib &a, const PsParameterAttrib &b);
};

struct PsAreaRange {
    qint32 count = 0;
    qint32 first = 0;
    qint32 last = 0;

    friend bool operator==(const PsAreaRange &, const PsAreaRange &) = default;
};

struct PsCategoryInfo {
    qint32 category = 0;
    QString name;
    PsAreaRange preset;
    PsAreaRange user;
    PsAreaRange preset2;
    PsAreaRange work;
    PsAreaRange all;
    const PsParameterAttrib *attribs = nullptr; // entry n is the record of parameter id n
    quint32 attribCount = 0;                    // length of the array behind attribs

    friend bool operator==(const PsCategoryInfo &, const PsCategoryInfo &) = default;
};

// Category by its name in any letter case; PS::NoCategory when the name is no category's.
PS::Category PsGetCategoryByName(const QString &name);
// "Preset", "User", "Preset2", "Work"; "##ERROR##" for anything else.
QString PsGetMemTypeName(PS::MemType memType);
// ":/bitplace/<lower-case name>.csv"; empty for a number that is no category.
QString PsGetBitPlacementPath(PS::Category category);

// The record of a category; a shared empty record for a number that is no category.
const PsCategoryInfo &PsGetCategoryInfo(PS::Category category);
// Copies of the 28 records in ascending category order.
QList<PsCategoryInfo> PsGetCategoryInfoList();
// The memory type whose range holds number, and the number's index within it;
// {PS::NoMemType, 0} when no range holds it.
QPair<PS::MemType, qint32> PsGetNumberLocation(PS::Category category, qint32 number);

// Name of a parameter id; empty for a nameless id, an id past the array, or no category.
QString PsGetParameterName(PS::Category category, quint32 id);
// Id of an exact parameter name; 0 when the category has no such name. Since 0 is also a real
// parameter in most categories, code that handles outside input uses PsFindParameterId.
qint32 PsGetParameterId(PS::Category category, const QString &name);
// Id of an exact parameter name, or nothing when the category has no such name.
std::optional<qint32> PsFindParameterId(PS::Category category, const QString &name);
// The named ids of a category in its list order; empty for a number that is no category.
QList<qint32> PsGetValidParameterIds(PS::Category category);

// Attribute record of a parameter. A nameless id gives the filler record (1 x 0 bits, 0..1);
// an id at or past the category's array, or a number that is no category, gives the shared
// empty record (all zero, no blocks). Constant time, no lock, no allocation.
const PsParameterAttrib &PsGetParameterAttrib(PS::Category category, quint32 id);

} // namespace kub::skpr::sysex
