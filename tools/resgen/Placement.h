#pragma once

// The bit placement of a category's fields: the one rule behind both the placement files and the
// byte images that resgen writes itself (the bodies of the empty data files).

#include <tools/resgen/ResourceFigures.h>

#include <QList>
#include <QString>

namespace resgen {

struct Placed {
    QString key;
    quint32 first = 0;
    quint32 last = 0;
};

// The placed fields of a category in file order; empty for a category without a placement file.
QList<Placed> placementOf(PS::Category category);

} // namespace resgen
