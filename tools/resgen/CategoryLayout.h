#pragma once

// The one order in which every generated resource lists a category's parameter elements (the
// "template order"). The instrument's own structure declarations are not available, so resgen
// builds a structure of the same elements from the catalog by one rule:
//   - parameters with blocks first, as arrays of records: the parameters sharing the same block
//     sizes form one record, records in the order in which their first parameter is listed;
//     inside a record the members go widest storage first (then in list order), the way a C
//     structure avoids padding;
//   - then the parameters without blocks, in the catalog's list order.
// A record array is walked block by block, outermost block first; a parameter's elements are
// always listed together, index 0 first.

#include <sk/source/ps/PsCatalog.h>

#include <QList>
#include <QString>

namespace resgen {

namespace PS = kub::skpr::sysex::PS;

struct Member {
    QString name;
    int count = 1;
    int bitWidth = 0;
};

struct RecordArray {
    QList<quint16> sizes; // block sizes, outermost first
    QList<Member> members;
};

struct CategoryLayout {
    PS::Category category = PS::NoCategory;
    QString name; // the catalog's display name ("Tone")
    QList<RecordArray> records;
    QList<Member> plain;
};

CategoryLayout layoutOf(PS::Category category);

// Bits a member takes in a C structure: the smallest of 8, 16 and 32 that holds its width.
int storageBits(int bitWidth);

// Receives a layout's structure in template order.
class LayoutVisitor {
public:
    virtual ~LayoutVisitor() = default;
    virtual void beginRecords(const QString & /*name*/) {}
    virtual void beginElement(int /*index*/) {}
    virtual void endElement(int /*index*/) {}
    virtual void endRecords() {}
    virtual void beginValues(const Member & /*member*/) {}
    virtual void endValues(const Member & /*member*/) {}
    // One element; single is true for a member of one element, written without an array.
    virtual void element(const QString &key, const Member &member, bool single) = 0;
};

void walk(const CategoryLayout &layout, LayoutVisitor &visitor);

// The data key of one element: blocks joined by ":", "|", name, "|", index.
QString dataKey(const QList<quint16> &blocks, const QString &name, int index);

struct Field {
    QString key;
    int bitWidth = 0;
};

// Every element of the layout in template order.
QList<Field> fieldsOf(const CategoryLayout &layout);

} // namespace resgen
