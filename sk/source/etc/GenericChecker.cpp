/*
 * Approves any overwrite without reading the question or emitting waitRequired().
 */
#include <sk/source/etc/GenericChecker.h>

namespace kub::skpr::etc {

bool AlwaysYesChecker::check(const QVariant &)
{
    return true;
}

} // namespace kub::skpr::etc

#include "moc_GenericChecker.cpp"
