#pragma once

// The C-source templates of the parameter sets and what is read from them: the full list of a
// category's data keys in template order, which every whole-set operation walks. Also the
// priority parameters, which whole-set applies and sends handle before all others.

#include <QByteArray>
#include <QStringList>

namespace kub::ted::data {

// The whole resource ":/tmpl/ps_<category name in lower case>.c.tmpl"; empty when there is none.
QByteArray PsReadSourceTemplate(int category);

// The data keys between "$$" pairs in the category's template, in file order; empty for a
// category without a template.
QStringList PsGetTemplateKeys(int category);

void PsAddPriorityParameter(int category, int psId);
bool PsIsPriorityParameter(int category, int psId);

} // namespace kub::ted::data
