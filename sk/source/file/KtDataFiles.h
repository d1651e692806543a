#pragma once

// The data file of each data category. They differ only in their constants: the type name (also
// the file extension), the type code or the expected entry ids, and the description.

#include <sk/source/file/KtFile.h>

namespace kub::skpr::file {

struct Kt0Kind {
    const char *typeName;
    int typeCode; // also the owner category
    const char *description;
};

struct Kt1Kind {
    const char *typeName;
    int entryIds[2];
    int ownerCategoryId;
    const char *description;
};

template <const Kt0Kind &Kind>
class Kt0FileOf : public Kt0File
{
public:
    QString typeName() const override { return QLatin1String(Kind.typeName); }
    int typeCode() const override { return Kind.typeCode; }
    QString description() const override { return QLatin1String(Kind.description); }
};

template <const Kt1Kind &Kind>
class Kt1FileOf : public Kt1File
{
public:
    QString typeName() const override { return QLatin1String(Kind.typeName); }
    QList<int> entryIds() const override { return {Kind.entryIds[0], Kind.entryIds[1]}; }
    int ownerCategoryId() const override { return Kind.ownerCategoryId; }
    QString description() const override { return QLatin1String(Kind.description); }
};

inline constexpr Kt0Kind PerformanceKind{"ZPF", 2, "Stage Setting File"};
inline constexpr Kt0Kind MelodyKind{"ZTN", 3, "Melody tone File"};
inline constexpr Kt0Kind SettingKind{"ZST", 42, "Setting File"};
inline constexpr Kt0Kind ArpeggioKind{"ZAR", 34, "Arpeggio File"};
inline constexpr Kt0Kind PhraseKind{"ZPH", 35, "Phrase File"};
inline constexpr Kt0Kind SongKind{"ZSQ", 36, "Song Sequencer File"};
// A drum or layer tone carries the Tone part that plays it beside its own part.
inline constexpr Kt1Kind DrumKind{"ZDR", {3, 6}, 6, "Drum Tone File"};
inline constexpr Kt1Kind LayerToneKind{"ZLT", {3, 9}, 9, "Stack Layer Tone File"};

class KtPerformanceDataFile final : public Kt0FileOf<PerformanceKind> {};
class KtMelodyDataFile final : public Kt0FileOf<MelodyKind> {};
class KtSettingDataFile final : public Kt0FileOf<SettingKind> {};
class KtArpeggioDataFile final : public Kt0FileOf<ArpeggioKind> {};
class KtPhraseDataFile final : public Kt0FileOf<PhraseKind> {};
class KtSongDataFile final : public Kt0FileOf<SongKind> {};
class KtDrumDataFile final : public Kt1FileOf<DrumKind> {};
class KtLayerToneDataFile final : public Kt1FileOf<LayerToneKind> {};

} // namespace kub::skpr::file
