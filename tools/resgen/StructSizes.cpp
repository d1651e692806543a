/*
 * Spreads the size table over one slot per category number, so categories without a stored
 * structure still get a line, reading 0.
 */
#include <tools/resgen/Generators.h>
#include <tools/resgen/ResourceFigures.h>

namespace resgen {

void addStructSizes(ResourceSet &out)
{
    int bytes[kStructSizeLines] = {};
    for (const StructSize &size : kStructSizes)
        bytes[size.category] = size.bytes;
    QByteArray text;
    for (const int b : bytes)
        text += QByteArray::number(b) + '\n';
    out.add(QStringLiteral("AllPsStructSizes.txt"), text);
}

} // namespace resgen
