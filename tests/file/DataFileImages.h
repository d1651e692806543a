#pragma once

// Data file images for the tests, laid out byte by byte: the empty templates' layouts and the
// helpers that change one field of an image.

#include <sk/source/file/format/KtFormat.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace datafiletest {

using kub::skpr::file::kt::TableRow;

inline QByteArray single(const char *type, quint32 owner, quint32 code, const QByteArray &body)
{
    return kub::skpr::file::kt::singleBodyImage(type, owner, code, body);
}

inline QByteArray table(const char *type, quint32 owner, const QList<TableRow> &rows)
{
    return kub::skpr::file::kt::entryTableImage(type, owner, rows);
}

inline QByteArray withWord(QByteArray image, int offset, quint32 value)
{
    qToLittleEndian(value, image.data() + offset);
    return image;
}

// The image with its CRC recomputed over the bytes from payloadStart on.
inline QByteArray withCrc(const QByteArray &image, int payloadStart)
{
    return withWord(image, 12, kub::skpr::file::kt::crc32(QByteArrayView(image).sliced(payloadStart)));
}

struct TemplateLayout {
    QString path;     // resource below the template folder
    int categoryId;   // data category that reads it
    QByteArray image; // zero bodies of the template's sizes
};

// The empty templates as their sizes and tables say. Bodies that hold parameters are zeros here;
// the arpeggio and song bodies are all zero, and the phrase is one empty 4/4 measure.
inline QList<TemplateLayout> templateLayouts(quint32 owner)
{
    const QByteArray phrase = QByteArray::fromHex("50564f522c0000000100000080010000006004000000")
                              + "Untitled    " + QByteArray::fromHex("80ff01000000fc000000");
    QList<TemplateLayout> layouts{
        {"Untitled.ZPF", 2, single("ZPF", owner, 2, QByteArray(11612, '\0'))},
        {"Untitled.ZDR", 6, table("ZDR", owner, {{3, QByteArray(412, '\0')}, {6, QByteArray(6936, '\0')}})},
        {"Untitled.ZLT", 9, table("ZLT", owner, {{3, QByteArray(412, '\0')}, {9, QByteArray(536, '\0')}})},
        {"Untitled.ZAR", 34, single("ZAR", owner, 34, QByteArray(200, '\0'))},
        {"Untitled.ZPH", 35, single("ZPH", owner, 35, phrase)},
        {"Untitled.ZSQ", 36, single("ZSQ", owner, 36, QByteArray(32134, '\0'))},
    };
    for (const char *group : {"Piano", "EPiano", "Organ", "Strings", "Guitar", "Various"})
        layouts.append({QStringLiteral("Untitled_%1.ZTN").arg(QLatin1String(group)), 5, single("ZTN", owner, 3, QByteArray(412, '\0'))});
    return layouts;
}

} // namespace datafiletest
