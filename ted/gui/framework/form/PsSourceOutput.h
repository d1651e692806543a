#pragma once

// Where and how an editor form's "Output C Source" writes: the file names of the source and
// of the group header, the folder, and how the array is declared.

#include <QString>
#include <QStringList>

namespace kub::ted::data {
class PsListFile;
}

namespace kub::ted::gui {

// The number text an ExtTbl source is named with, one for the process: "---" (no number) until the
// external table page's output number selector chose another.
QString PsSourceOutputNumber();
void setPsSourceOutputNumber(const QString &text);

// "preset", "user", "preset2", "work" in any letter case give 0 to 3, any other text 4.
int PsSourceMemType(const QString &memTypeName);
// "ps_tone.c" for Preset, "ps_user_tone.c" otherwise; the output number joins
// the name of an ExtTbl source ("ps_exttbl_3.c", "ps_user_3.c").
QString PsSourceFileName(int category, int memType);
// "ps_tone_preset_group.h", "ps_tone_user_group.h".
QString PsSourceGroupHeaderFileName(int category, int memType);
// Plain for Work; always placed for ExtTbl Preset; otherwise as the category's
// "ConstPresetData" setting says.
int PsSourceConstMode(int category, int memType);

// PsWriteSourceData into the file at path, through a temporary file beside it that replaces
// the file only once everything is written; missing folders are created. Throws the error text
// as a QString, leaving an existing file as it was.
void PsSaveSourceData(int category, int memType, const QStringList &files, const QString &path, int constMode);

// Unless the category's "GenerateSource" setting is off (false is returned then), writes the
// sets of files (in list order) as the C source, and the group header of list, into the folder
// of the "SourceOutputPath" setting (taken from the current folder when relative or empty),
// creating it when missing. Both files are saved as PsSaveSourceData saves.
bool PsOutputCSource(int category, const QString &memTypeName, const QStringList &files,
                     const data::PsListFile &list);

} // namespace kub::ted::gui
