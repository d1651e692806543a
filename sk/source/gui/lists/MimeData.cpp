/*
 * Records the drag's starting view; the other fields keep their defaults.
 */
#include <sk/source/gui/lists/MimeData.h>

namespace kub::skpr::data {

MimeData::MimeData(QWidget *source)
    : source(source)
{
}

} // namespace kub::skpr::data

#include "moc_MimeData.cpp"
