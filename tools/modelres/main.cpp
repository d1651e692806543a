// modelres <output folder>
//
// Writes the resources of the QN-4T (model number 451) that are not derived from the parameter
// catalog:
// - images/: the data category icons at 16 and 24 pixels, the window icon and the keyboard
//   pictures, simple shapes drawn for this program;
// - 451/ToneArea.txt: the tone numbers of each tone category, presets first;
// - 451/Preset*NameList.txt: placeholder preset names ("Melody 001", ...) in the instrument's
//   preset counts;
// - lcd/: the pictures a transfer shows on the instrument's display, as the data of its display
//   area: a 128 x 24 dot screen, eight dots a byte from the left, then the update flag.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

using Glyph = std::function<void(QPainter &)>; // draws into a 24 x 24 box

struct Icon {
    const char *name;
    QColor colour;
    Glyph glyph;
};

void drawNote(QPainter &p, qreal x, qreal y)
{
    p.drawEllipse(QRectF(x, y, 6, 4.5));
    p.drawLine(QPointF(x + 6, y + 2), QPointF(x + 6, y - 11));
}

QList<Icon> icons()
{
    return {
        {"tone", QColor(0x2E, 0x6F, 0xC8), [](QPainter &p) { p.setBrush(Qt::white); drawNote(p, 7, 14); }},
        {"drum", QColor(0xC8, 0x5A, 0x2E),
         [](QPainter &p) {
             p.drawEllipse(QRectF(5, 10, 14, 7));
             p.drawLine(QPointF(7, 4), QPointF(12, 11));
             p.drawLine(QPointF(17, 4), QPointF(12, 11));
         }},
        {"layertone", QColor(0x6A, 0x3E, 0xB8),
         [](QPainter &p) {
             for (int i = 0; i < 3; ++i)
                 p.drawRect(QRectF(5 + 2 * i, 5 + 4 * i, 10, 6));
         }},
        {"performance", QColor(0x1F, 0x8A, 0x5B),
         [](QPainter &p) {
             for (int i = 0; i < 4; ++i)
                 p.drawLine(QPointF(6 + 4 * i, 18), QPointF(6 + 4 * i, 8 + 3 * (i % 2)));
         }},
        {"setting", QColor(0x5F, 0x6B, 0x78),
         [](QPainter &p) {
             p.drawEllipse(QRectF(7, 7, 10, 10));
             for (int i = 0; i < 4; ++i) {
                 p.save();
                 p.translate(12, 12);
                 p.rotate(45 * i);
                 p.drawLine(QPointF(-8, 0), QPointF(8, 0));
                 p.restore();
             }
         }},
        {"arpeggiator", QColor(0xB8, 0x8A, 0x1E),
         [](QPainter &p) {
             QPainterPath steps(QPointF(4, 19));
             for (int i = 0; i < 4; ++i) {
                 steps.lineTo(4 + 4 * i, 15 - 3 * i);
                 steps.lineTo(8 + 4 * i, 15 - 3 * i);
             }
             p.drawPath(steps);
         }},
        {"phrase", QColor(0x1E, 0x95, 0xA8),
         [](QPainter &p) {
             QPainterPath wave(QPointF(3, 12));
             wave.cubicTo(7, 3, 9, 3, 12, 12);
             wave.cubicTo(15, 21, 17, 21, 21, 12);
             p.drawPath(wave);
         }},
        {"song", QColor(0xA8, 0x2E, 0x6F),
         [](QPainter &p) {
             p.setBrush(Qt::white);
             drawNote(p, 4, 15);
             drawNote(p, 12, 12);
             p.drawLine(QPointF(10, 4), QPointF(18, 1));
         }},
    };
}

QImage drawIcon(const Icon &icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(icon.colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 4, 4);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    icon.glyph(p);
    return image;
}

// A keyboard seen from above: white keys with the black keys of each octave.
QImage drawKeyboard(int whiteKeys, int keyWidth, int height)
{
    QImage image(whiteKeys * keyWidth + 1, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x20, 0x20, 0x24));
    QPainter p(&image);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::white);
    const int top = height / 5;
    for (int k = 0; k < whiteKeys; ++k)
        p.drawRect(k * keyWidth, top, keyWidth, height - top - 1);
    p.setBrush(Qt::black);
    for (int k = 0; k < whiteKeys - 1; ++k) {
        const int inOctave = k % 7;
        if (inOctave != 2 && inOctave != 6)
            p.drawRect(k * keyWidth + keyWidth * 2 / 3, top, keyWidth * 2 / 3, (height - top) * 3 / 5);
    }
    return image;
}

bool writeImage(const QDir &out, const QString &name, const QImage &image)
{
    return image.save(out.filePath(QStringLiteral("images/") + name), "PNG");
}

constexpr int kLcdWidth = 128;
constexpr int kLcdHeight = 24;
constexpr int kLastLcdStep = 70;

// An arrow into the instrument (loading) or out of it (saving), with a progress bar when a step
// of a whole-memory transfer is given.
QByteArray lcdPicture(bool save, int step)
{
    QImage screen(kLcdWidth, kLcdHeight, QImage::Format_Grayscale8);
    screen.fill(Qt::black);
    {
        QPainter p(&screen);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPolygon down{QPoint(6, 4), QPoint(18, 4), QPoint(18, 12), QPoint(23, 12), QPoint(12, 21), QPoint(1, 12),
                            QPoint(6, 12)};
        QPolygon arrow = down;
        if (save) {
            for (QPoint &pt : arrow)
                pt.setY(kLcdHeight - 1 - pt.y());
        }
        p.drawPolygon(arrow);
        if (step >= 0) {
            p.setPen(Qt::white);
            p.setBrush(Qt::NoBrush);
            p.drawRect(30, 7, 95, 10);
            p.fillRect(32, 9, 92 * step / kLastLcdStep, 7, Qt::white);
        }
    }
    QByteArray bytes(kLcdWidth * kLcdHeight / 8 + 1, '\0');
    for (int y = 0; y < kLcdHeight; ++y) {
        for (int x = 0; x < kLcdWidth; ++x) {
            if (qGray(screen.pixel(x, y)) > 127)
                bytes[(y * kLcdWidth + x) / 8] = char(bytes[(y * kLcdWidth + x) / 8] | (0x80 >> (x % 8)));
        }
    }
    bytes[bytes.size() - 1] = 1; // the update flag: show it
    return bytes;
}

bool writeText(const QDir &out, const QString &name, const QByteArray &text)
{
    QFile file(out.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One line per tone category: tag, count, then each tone number followed by a comma.
QByteArray toneArea()
{
    struct Ranges {
        const char *tag;
        int presetFirst, presetLast, userFirst, userLast;
    };
    const Ranges categories[] = {{"MELODY", 0, 299, 370, 549}, {"DRUM", 300, 319, 550, 569}, {"LAYERTONE", 320, 369, 570, 719}};
    QByteArray text;
    for (const Ranges &r : categories) {
        QByteArray numbers;
        for (int n = r.presetFirst; n <= r.presetLast; ++n)
            numbers += QByteArray::number(n) + ',';
        for (int n = r.userFirst; n <= r.userLast; ++n)
            numbers += QByteArray::number(n) + ',';
        const int count = r.presetLast - r.presetFirst + 1 + r.userLast - r.userFirst + 1;
        text += QByteArray(r.tag) + '\t' + QByteArray::number(count) + '\t' + numbers + "\r\n";
    }
    return text;
}

QByteArray presetNames(const char *stem, int count)
{
    QByteArray text;
    for (int n = 1; n <= count; ++n)
        text += QByteArray(stem) + ' ' + QByteArray::number(n).rightJustified(3, '0') + "\r\n";
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modelres <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = out.mkpath(QStringLiteral("images")) && out.mkpath(QStringLiteral("451")) && out.mkpath(QStringLiteral("lcd"));
    for (const Icon &icon : icons()) {
        // The stage setting's icons carry the model number.
        const QString suffix = qstrcmp(icon.name, "performance") == 0 ? QStringLiteral("_451") : QString();
        for (const int size : {16, 24})
            ok = writeImage(out, QStringLiteral("%1%2%3.png").arg(QLatin1String(icon.name)).arg(size).arg(suffix), drawIcon(icon, size)) && ok;
    }
    ok = writeImage(out, QStringLiteral("windowicon_451.png"), drawIcon(icons().first(), 32)) && ok;
    ok = writeImage(out, QStringLiteral("keyboard_451.png"), drawKeyboard(52, 8, 48)) && ok;
    ok = writeImage(out, QStringLiteral("kbdbig_451.png"), drawKeyboard(52, 16, 96)) && ok;
    ok = writeText(out, QStringLiteral("451/ToneArea.txt"), toneArea()) && ok;
    ok = writeText(out, QStringLiteral("451/PresetMelodyNameList.txt"), presetNames("Melody", 300)) && ok;
    ok = writeText(out, QStringLiteral("451/PresetDrumNameList.txt"), presetNames("Drum", 20)) && ok;
    ok = writeText(out, QStringLiteral("451/PresetLayerNameList.txt"), presetNames("Layer Tone", 50)) && ok;
    ok = writeText(out, QStringLiteral("451/PresetArpeggioNameList.txt"), presetNames("Arpeggio", 100)) && ok;
    ok = writeText(out, QStringLiteral("lcd/loading.lcd"), lcdPicture(false, -1)) && ok;
    ok = writeText(out, QStringLiteral("lcd/saving.lcd"), lcdPicture(true, -1)) && ok;
    for (int step = 0; step <= kLastLcdStep; ++step) {
        ok = writeText(out, QStringLiteral("lcd/all_load_%1.lcd").arg(step), lcdPicture(false, step)) && ok;
        ok = writeText(out, QStringLiteral("lcd/all_save_%1.lcd").arg(step), lcdPicture(true, step)) && ok;
    }
    if (!ok)
        std::fprintf(stderr, "modelres: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
