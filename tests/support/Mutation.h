#pragma once

// Mutated copies of a valid file for the readers' robustness tests: a few bytes replaced,
// flipped or inserted, or the file cut short.

#include <QByteArray>
#include <QRandomGenerator>

inline QByteArray mutated(const QByteArray &valid, QRandomGenerator &random, int maxEdits)
{
    QByteArray data = valid;
    for (int e = 1 + random.bounded(maxEdits); e > 0 && !data.isEmpty(); --e) {
        const int at = random.bounded(int(data.size()));
        switch (random.bounded(4)) {
        case 0: data[at] = char(random.bounded(256)); break;
        case 1: data[at] = char(data[at] ^ (1 << random.bounded(8))); break;
        case 2: data.truncate(at); break;
        default: data.insert(at, char(random.bounded(256))); break;
        }
    }
    return data;
}
