#pragma once

// The parameter list CSV export: many parameter-set text files of one category as one table,
// one block of rows per file, filled into the category's compiled-in template.

#include <QByteArray>
#include <QStringList>

class QIODevice;

namespace kub::ted::data {

// The whole ":/tmpl/ParameterList_<category name in lower case>.csv.tmpl"; empty when there is none.
QByteArray PsReadParameterListTemplate(int category);

// Opens and closes the device itself; throws its error text as a QString when it cannot be
// opened. A file that cannot be loaded exports the category's defaults under its own name.
void PsOutputParameterListCsv(int category, int memType, const QStringList &files, QIODevice *device);

} // namespace kub::ted::data
