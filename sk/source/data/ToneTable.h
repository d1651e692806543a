#pragma once

// The tone table of a model's resource folder (":/<folder>/ToneArea.txt"): which tone category
// each of the instrument's tone numbers belongs to, and at which index of that category's list.
// One line per category: its tag, the count (not read), and its tone numbers, each followed by a
// comma, separated by tabs.

#include <QHash>
#include <QList>
#include <QString>

class QIODevice;

namespace kub::skpr::data {

class ToneTable
{
public:
    struct Place {
        int categoryId = 0; // 0 for a tone number in no list
        int index = 0;
    };

    // The table of a folder, read on first use and kept for the life of the process; a folder
    // without a table file has empty tables. Safe from any thread.
    static const ToneTable &of(const QString &folder);

    Place place(int toneNumber) const;
    QList<int> toneNumbers(int categoryId) const;

private:
    void read(QIODevice &file);

    QHash<int, QList<int>> numbersByCategory_;
    QHash<int, Place> placeByNumber_;
};

} // namespace kub::skpr::data
