// modelres <output folder>
//
// Writes the resources of the QN-4T (model number 451) that are not derived from the parameter
// catalog:
// - images/: the data category icons at 16 and 24 pixels, the window icon and the keyboard
//   pictures, the main window's mode and tool icons, simple shapes drawn for this program;
// - 451/ToneArea.txt: the tone numbers of each tone category, presets first;
// - 451/Preset*NameList.txt: placeholder preset names ("Melody 001", ...) in the instrument's
//   preset counts;
// - 451/LayerToneSplits.txt, 451/InitByWave.csv: the layer-tone editor's split list and wave
//   initialisation rows, placeholders in the instrument's shape;
// - 451/DrumInsts.txt: the drum instrument names, the instrument's first four, placeholders after;
// - lcd/: the pictures a transfer shows on the instrument's display, as the data of its display
//   area: a 128 x 24 dot screen, eight dots a byte from the left, then the update flag.

#include <tools/modelres/LayerToneTables.h>

#include <QDir>
#include <QList>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <cstdio>
#include <functional>

namespace {

using Glyph = std::function<void(QPainter &)>; // draws into a 24 x 24 box

// The name is the stem of the picture's file name. The glyph works in 24 x 24 units whatever the
// pixel size, because drawIcon scales the painter before calling it.
struct Icon {
    const char *name;
    QColor colour;
    Glyph glyph;
};

// x and y are the top left corner of the note's head; the stem rises 11 units above y from the
// head's right edge. The head takes the painter's current brush, so callers set white first to get
// a filled one.
void drawNote(QPainter &p, qreal x, qreal y)
{
    p.drawEllipse(QRectF(x, y, 6, 4.5));
    p.drawLine(QPointF(x + 6, y + 2), QPointF(x + 6, y - 11));
}

QList<Icon> icons()
{
    // The order and the names both count: main takes the first entry as the window icon and looks
    // for "performance" by name to give it its model numbers.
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
             // Four bars at x 6, 10, 14 and 18, whose tops alternate between 8 and 11.
             for (int i = 0; i < 4; ++i)
                 p.drawLine(QPointF(6 + 4 * i, 18), QPointF(6 + 4 * i, 8 + 3 * (i % 2)));
         }},
        {"setting", QColor(0x5F, 0x6B, 0x78),
         [](QPainter &p) {
             p.drawEllipse(QRectF(7, 7, 10, 10));
             // Each line crosses the whole circle, so four of them, 45 degrees apart, give eight
             // spokes. Without save and restore the shift to the centre and the turn would add up
             // from one line to the next.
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
             // Each round draws a riser and then a tread 4 units wide. The first riser goes from
             // 19 to 15, the others rise 3, and the last tread ends at (20, 6).
             for (int i = 0; i < 4; ++i) {
                 steps.lineTo(4 + 4 * i, 15 - 3 * i);
                 steps.lineTo(8 + 4 * i, 15 - 3 * i);
             }
             p.drawPath(steps);
         }},
        {"phrase", QColor(0x1E, 0x95, 0xA8),
         [](QPainter &p) {
             QPainterPath wave(QPointF(3, 12));
             // The second curve is the first turned half round about (12, 12). The control points
             // on both sides of that point lie on one line through it, so the wave passes the
             // middle without a kink.
             wave.cubicTo(7, 3, 9, 3, 12, 12);
             wave.cubicTo(15, 21, 17, 21, 21, 12);
             p.drawPath(wave);
         }},
        {"song", QColor(0xA8, 0x2E, 0x6F),
         [](QPainter &p) {
             p.setBrush(Qt::white);
             drawNote(p, 4, 15);
             drawNote(p, 12, 12);
             // The beam joins the tops of the two stems: the note at (4, 15) has its stem end at
             // (10, 4), the one at (12, 12) at (18, 1). Moving a note means moving this line too.
             p.drawLine(QPointF(10, 4), QPointF(18, 1));
         }},
    };
}

// The memory card's own audio files (".sx4") in the wave lists: a sampled wave.
Icon cardAudioIcon()
{
    // Kept out of icons() because main writes it once, at 24 pixels and without a size in the file
    // name. The heights are offsets from the middle line at 12, so the points stay between 4 and
    // 19.
    return {"tonewave", QColor(0xC8, 0x5A, 0x2E), [](QPainter &p) {
                QPainterPath wave(QPointF(3, 12));
                const qreal heights[] = {-5, 7, -8, 4, -3, 6, -6, 2};
                for (int i = 0; i < 8; ++i)
                    wave.lineTo(4.5 + 2 * i, 12 + heights[i]);
                wave.lineTo(21, 12);
                p.drawPath(wave);
            }};
}

QImage drawIcon(const Icon &icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn; the corners
    // outside the rounded tile stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything after this is in 24ths of the picture, pen widths included: at 16 pixels the pen
    // of width 2 comes out about 1.3 pixels wide.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(icon.colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 4, 4);
    // The glyph starts with a white round-capped pen and no brush, so closed shapes are outlines
    // unless it sets a brush itself. The tile has to be painted before this, since it would
    // otherwise cover the glyph.
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    icon.glyph(p);
    return image;
}

// A keyboard seen from above: white keys with the black keys of each octave.
QImage drawKeyboard(int whiteKeys, int keyWidth, int height)
{
    // A rectangle drawn with a one-pixel pen covers one column more than its width, so the extra
    // column holds the last key's right edge. 52 keys of 8 pixels make a picture 417 wide.
    QImage image(whiteKeys * keyWidth + 1, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x20, 0x20, 0x24));
    QPainter p(&image);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::white);
    const int top = height / 5;
    // The height is one less than the space left, for the same reason: the lower outline then
    // falls on the picture's last row.
    for (int k = 0; k < whiteKeys; ++k)
        p.drawRect(k * keyWidth, top, keyWidth, height - top - 1);
    p.setBrush(Qt::black);
    // A black key lies over the border between key k and the next one, so the last white key gets
    // none.
    for (int k = 0; k < whiteKeys - 1; ++k) {
        const int inOctave = k % 7;
        // Counted from C, the borders after the third and seventh white key (E-F and B-C) have no
        // black key. With 8-pixel keys, integer division puts the first black key at x 5 with a
        // width of 5, across the border at 8; in a 48-pixel picture it is 23 high.
        if (inOctave != 2 && inOctave != 6)
            p.drawRect(k * keyWidth + keyWidth * 2 / 3, top, keyWidth * 2 / 3, (height - top) * 3 / 5);
    }
    return image;
}

// The main window's mode buttons: white glyphs on a coloured tile, like the category icons.
QList<Icon> modeIcons()
{
    // Here the names are whole file names without the extension: main writes these pictures at 24
    // pixels only and adds no size.
    return {
        {"mode_parameteredit", QColor(0x3A, 0x5A, 0x8C),
         [](QPainter &p) {
             for (int i = 0; i < 3; ++i) {
                 const qreal x = 7 + 5 * i;
                 p.drawLine(QPointF(x, 5), QPointF(x, 19));
                 p.setBrush(Qt::white);
                 // The remainder puts the three knobs at different heights, with their tops at 11,
                 // 15 and 7.
                 p.drawRect(QRectF(x - 2, 7 + 4 * ((i + 1) % 3), 4, 3));
             }
         }},
        {"tab_transfer", QColor(0x2E, 0x6F, 0xC8),
         [](QPainter &p) {
             p.drawLine(QPointF(5, 9), QPointF(19, 9));
             p.drawLine(QPointF(15, 5), QPointF(19, 9));
             p.drawLine(QPointF(19, 15), QPointF(5, 15));
             p.drawLine(QPointF(9, 19), QPointF(5, 15));
         }},
        {"tab_backup373", QColor(0x5F, 0x6B, 0x78),
         [](QPainter &p) {
             p.drawEllipse(QRectF(6, 4, 12, 5));
             p.drawLine(QPointF(6, 6.5), QPointF(6, 17.5));
             p.drawLine(QPointF(18, 6.5), QPointF(18, 17.5));
             // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
             // Starting at 180 and running 180 further gives the lower half of the ellipse, whose
             // ends meet the side lines at y 17.5.
             p.drawArc(QRectF(6, 15, 12, 5), 180 * 16, 180 * 16);
         }},
        {"mode_userwave", QColor(0x1E, 0x95, 0xA8),
         [](QPainter &p) {
             QPainterPath wave(QPointF(3, 12));
             // Even points start high and sink, odd ones start low and rise: the heights 8, 15,
             // 10, 13, 12, 11 make a swing that dies away towards the middle.
             for (int i = 0; i < 6; ++i)
                 wave.lineTo(4.5 + 3 * i, i % 2 ? 16 - i : 8 + i);
             wave.lineTo(21, 12);
             p.drawPath(wave);
         }},
        {"mode_phrase", QColor(0x8A, 0x4E, 0xB8),
         [](QPainter &p) {
             p.setBrush(Qt::white);
             drawNote(p, 5, 15);
             drawNote(p, 13, 15);
             p.drawLine(QPointF(11, 4), QPointF(19, 4));
         }},
        {"tab_audio", QColor(0xC8, 0x5A, 0x2E),
         [](QPainter &p) {
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygonF({QPointF(5, 10), QPointF(9, 10), QPointF(13, 6), QPointF(13, 18), QPointF(9, 14),
                                      QPointF(5, 14)}));
             p.setBrush(Qt::NoBrush);
             // From -60 degrees over 120 is an arc open to the left and even about the horizontal,
             // so both sound waves curve away from the speaker.
             p.drawArc(QRectF(11, 8, 6, 8), -60 * 16, 120 * 16);
             p.drawArc(QRectF(11, 5, 10, 14), -60 * 16, 120 * 16);
         }},
        {"tab_packageedit", QColor(0xB8, 0x8A, 0x1E),
         [](QPainter &p) {
             p.drawRect(QRectF(4, 9, 11, 10));
             p.drawLine(QPointF(4, 9), QPointF(8, 5));
             p.drawLine(QPointF(15, 9), QPointF(19, 5));
             p.drawLine(QPointF(8, 5), QPointF(19, 5));
             p.drawLine(QPointF(12, 20), QPointF(20, 12));
         }},
        {"tab_packagetransfer", QColor(0x1F, 0x8A, 0x5B),
         [](QPainter &p) {
             p.drawRect(QRectF(4, 9, 10, 10));
             p.drawLine(QPointF(4, 9), QPointF(8, 5));
             p.drawLine(QPointF(14, 9), QPointF(18, 5));
             p.drawLine(QPointF(8, 5), QPointF(18, 5));
             p.drawLine(QPointF(15, 15), QPointF(21, 15));
             p.drawLine(QPointF(18, 12), QPointF(21, 15));
             p.drawLine(QPointF(18, 18), QPointF(21, 15));
         }},
        {"tab_preference", QColor(0x5F, 0x6B, 0x78),
         [](QPainter &p) {
             p.drawEllipse(QRectF(8, 8, 8, 8));
             // Unlike the spokes of the "setting" icon, these teeth start outside the circle of
             // radius 4 and go one way from the centre, so it takes eight turns to go all the way
             // round.
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(12, 12);
                 p.rotate(45 * i);
                 p.drawLine(QPointF(5, 0), QPointF(8, 0));
                 p.restore();
             }
         }},
    };
}

// The tool buttons and page pictures: dark glyphs on a clear ground.
QImage drawTool(int size, const std::function<void(QPainter &)> &glyph)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Every picture gets a new painter, so a glyph may leave its pen, brush or transformation
    // changed without affecting the next picture. Glyphs begin with the dark pen and, as a new
    // painter has none, no brush.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(QColor(0x33, 0x3B, 0x45), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    glyph(p);
    return image;
}

void drawBox(QPainter &p)
{
    // Front, top and right side share their edges, so the corner points have to move together. The
    // front covers 3 to 17 by 9 to 20.
    p.setBrush(QColor(0xE0, 0xB0, 0x60));
    p.drawRect(QRectF(3, 9, 14, 11));
    p.drawPolygon(QPolygonF({QPointF(3, 9), QPointF(7, 4), QPointF(21, 4), QPointF(17, 9)}));
    p.drawPolygon(QPolygonF({QPointF(17, 9), QPointF(21, 4), QPointF(21, 15), QPointF(17, 20)}));
    // Callers go on drawing over the box, so the fill is taken off again.
    p.setBrush(Qt::NoBrush);
}

void drawArrow(QPainter &p, bool right)
{
    p.setBrush(QColor(0x2E, 0x6F, 0xC8));
    QPolygonF arrow({QPointF(3, 9), QPointF(13, 9), QPointF(13, 4), QPointF(21, 12), QPointF(13, 20), QPointF(13, 15),
                     QPointF(3, 15)});
    // Mirrors the points about the middle of the 24-unit box, x becoming 24 - x, so the tip moves
    // from 21 to 3. Only the polygon is changed; the painter keeps its transformation.
    if (!right)
        arrow = QTransform(-1, 0, 0, 1, 24, 0).map(arrow);
    p.drawPolygon(arrow);
}

// The trash box: closed, or with its lid lifted and filled while something is dragged over it.
void drawTrash(QPainter &p, bool active)
{
    // Moving to (12, 6), turning and moving back turns the lid about its own middle. A negative
    // angle is anticlockwise on the screen, so the right end lifts.
    if (active) {
        p.save();
        p.translate(12, 6);
        p.rotate(-25);
        p.translate(-12, -6);
    }
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    p.drawLine(QPointF(10, 6), QPointF(10, 3));
    p.drawLine(QPointF(10, 3), QPointF(14, 3));
    p.drawLine(QPointF(14, 3), QPointF(14, 6));
    // The restore comes before the body is drawn, or the bin would tilt with its lid. It also
    // brings back the old brush, so the red fill has to be set after it.
    if (active) {
        p.restore();
        p.setBrush(QColor(0xD9, 0x53, 0x3B));
    }
    p.drawPolygon(QPolygonF({QPointF(6, 7), QPointF(7, 21), QPointF(17, 21), QPointF(18, 7)}));
    p.setBrush(Qt::NoBrush);
    for (const qreal x : {10.0, 14.0})
        p.drawLine(QPointF(x, 10), QPointF(x, 17));
}

QList<QPair<const char *, std::function<void(QPainter &)>>> toolIcons()
{
    // As with the mode icons, each name is a file name without its extension. "right" and
    // "audio_right" get the same arrow under two names.
    return {
        {"reload",
         [](QPainter &p) {
             // The arc starts at 60 degrees and runs 280 anticlockwise, which leaves a gap of 80
             // degrees on the right. The arrowhead sits on the starting end.
             p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
             p.setBrush(QColor(0x33, 0x3B, 0x45));
             p.drawPolygon(QPolygonF({QPointF(13, 2), QPointF(18, 6), QPointF(12, 9)}));
         }},
        {"pc",
         [](QPainter &p) {
             p.setBrush(QColor(0xBF, 0xD8, 0xF2));
             p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
             p.drawLine(QPointF(12, 16), QPointF(12, 20));
             p.drawLine(QPointF(7, 20), QPointF(17, 20));
         }},
        {"sd",
         [](QPainter &p) {
             p.setBrush(QColor(0x3D, 0x4A, 0x5C));
             p.drawPolygon(QPolygonF({QPointF(6, 2), QPointF(15, 2), QPointF(19, 6), QPointF(19, 22), QPointF(6, 22)}));
             // The pen changes only after the card's outline is drawn, so that the outline stays
             // dark and the contacts alone get this colour.
             p.setPen(QPen(QColor(0xE8, 0xC0, 0x4A), 1.5));
             for (const qreal x : {9.0, 12.0, 15.0})
                 p.drawLine(QPointF(x, 4), QPointF(x, 7));
         }},
        {"sx4",
         [](QPainter &p) {
             p.setPen(QPen(QColor(0x2E, 0x6F, 0xC8), 2, Qt::SolidLine, Qt::RoundCap));
             // Full bar lengths, drawn half above and half below the middle line: 16 reaches from
             // y 4 to y 20.
             const qreal heights[] = {4, 10, 16, 8, 13, 5};
             for (int i = 0; i < 6; ++i)
                 p.drawLine(QPointF(4 + 3.2 * i, 12 - heights[i] / 2), QPointF(4 + 3.2 * i, 12 + heights[i] / 2));
         }},
        {"left", [](QPainter &p) { drawArrow(p, false); }},
        {"right", [](QPainter &p) { drawArrow(p, true); }},
        {"audio_right", [](QPainter &p) { drawArrow(p, true); }},
        {"package", [](QPainter &p) { drawBox(p); }},
        {"package_new",
         [](QPainter &p) {
             // The box goes first, so that the plus lies on top of it. The plus is centred at (10,
             // 14.5), the middle of the box's front.
             drawBox(p);
             p.setPen(QPen(QColor(0x1F, 0x8A, 0x5B), 3, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(10, 11), QPointF(10, 18));
             p.drawLine(QPointF(6.5, 14.5), QPointF(13.5, 14.5));
         }},
        {"package_open",
         [](QPainter &p) {
             p.setBrush(QColor(0xF2, 0xCF, 0x6B));
             p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(9, 6), QPointF(11, 8), QPointF(20, 8), QPointF(20, 19),
                                      QPointF(3, 19)}));
             p.drawLine(QPointF(3, 11), QPointF(20, 11));
         }},
        {"savepackage",
         [](QPainter &p) {
             p.setBrush(QColor(0x4A, 0x6F, 0xA5));
             p.drawPolygon(QPolygonF({QPointF(4, 4), QPointF(17, 4), QPointF(20, 7), QPointF(20, 20), QPointF(4, 20)}));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(8, 4, 8, 5));
             p.drawRect(QRectF(7, 13, 10, 7));
         }},
    };
}

// The parameter edit page: the Mixer tab's faders, and its tabs' undo, redo, store and reset
// buttons.
Icon mixerIcon()
{
    return {"mixer", QColor(0x3A, 0x5A, 0x8C), [](QPainter &p) {
                // The values are the y positions of the knobs' centres; half of the knob's size of
                // 3 is taken off below to get its corner.
                const qreal knobs[] = {9, 14, 7, 12};
                for (int i = 0; i < 4; ++i) {
                    const qreal x = 6 + 4 * i;
                    p.drawLine(QPointF(x, 5), QPointF(x, 19));
                    p.setBrush(Qt::white);
                    p.drawRect(QRectF(x - 1.5, knobs[i] - 1.5, 3, 3));
                    p.setBrush(Qt::NoBrush);
                }
            }};
}

// Draws the redo arrow, with its head on the right end of the arc, and mirrors it for undo. The
// mirroring changes the painter and is not undone, which works because drawTool makes a painter
// for each glyph; drawing anything after this call would come out mirrored too.
void drawTurnArrow(QPainter &p, bool forward)
{
    if (!forward) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.drawArc(QRectF(4, 7, 14, 12), 0, 180 * 16);
    p.setBrush(QColor(0x33, 0x3B, 0x45));
    p.drawPolygon(QPolygonF({QPointF(14.5, 12), QPointF(21.5, 12), QPointF(18, 17)}));
}

QList<QPair<const char *, std::function<void(QPainter &)>>> editToolIcons()
{
    return {
        {"button_undo", [](QPainter &p) { drawTurnArrow(p, false); }},
        {"button_redo", [](QPainter &p) { drawTurnArrow(p, true); }},
        {"button_store",
         [](QPainter &p) {
             p.setBrush(QColor(0x1F, 0x8A, 0x5B));
             p.drawRoundedRect(QRectF(4, 14, 16, 7), 1.5, 1.5);
             p.setBrush(Qt::NoBrush);
             p.drawLine(QPointF(12, 3), QPointF(12, 11));
             p.drawLine(QPointF(8, 7.5), QPointF(12, 11));
             p.drawLine(QPointF(16, 7.5), QPointF(12, 11));
         }},
        {"button_default",
         [](QPainter &p) {
             // Starting at the top and running 300 degrees anticlockwise leaves the gap between 30
             // and 90 degrees. The arrowhead at the top points left, along the arc.
             p.drawArc(QRectF(5, 5, 14, 14), 90 * 16, 300 * 16);
             p.setBrush(QColor(0x33, 0x3B, 0x45));
             p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(12, 8), QPointF(7.5, 5)}));
             p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
         }},
    };
}

// Returns false when the file can't be written. The images folder has to exist already, since
// saving does not create it.
bool writeImage(const QDir &out, const QString &name, const QImage &image)
{
    return image.save(out.filePath(QStringLiteral("images/") + name), "PNG");
}

constexpr int kLcdWidth = 128;
constexpr int kLcdHeight = 24;
// Used both as the full length of the progress bar and as the last file number main writes, so the
// bar is full exactly in the last picture.
constexpr int kLastLcdStep = 70;

// An arrow into the instrument (loading) or out of it (saving), with a progress bar when a step
// of a whole-memory transfer is given.
QByteArray lcdPicture(bool save, int step)
{
    // A negative step means no progress bar. Otherwise step runs from 0 to kLastLcdStep; a larger
    // one would push the fill through the frame.
    QImage screen(kLcdWidth, kLcdHeight, QImage::Format_Grayscale8);
    screen.fill(Qt::black);
    {
        // The painter lives in a block of its own, so that drawing has ended before the pixels are
        // read below. It does not smooth edges, as a dot here is either on or off.
        QPainter p(&screen);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPolygon down{QPoint(6, 4), QPoint(18, 4), QPoint(18, 12), QPoint(23, 12), QPoint(12, 21), QPoint(1, 12),
                            QPoint(6, 12)};
        QPolygon arrow = down;
        // Flips the arrow top to bottom within the 24 rows, y becoming 23 - y: the tip moves from
        // 21 to 2 and points up.
        if (save) {
            for (QPoint &pt : arrow)
                pt.setY(kLcdHeight - 1 - pt.y());
        }
        p.drawPolygon(arrow);
        if (step >= 0) {
            // The arrow was filled without a pen; the frame needs one to be seen at all.
            p.setPen(Qt::white);
            p.setBrush(Qt::NoBrush);
            p.drawRect(30, 7, 95, 10);
            // Step 0 fills nothing, step 35 fills 46 dots and step 70 all 92, from x 32 to 123.
            // That leaves one dark dot between the fill and the frame on each side.
            p.fillRect(32, 9, 92 * step / kLastLcdStep, 7, Qt::white);
        }
    }
    // 384 bytes for the dots and one for the flag, all zero at first, so that the loop only has to
    // set the lit dots.
    QByteArray bytes(kLcdWidth * kLcdHeight / 8 + 1, '\0');
    for (int y = 0; y < kLcdHeight; ++y) {
        for (int x = 0; x < kLcdWidth; ++x) {
            // The leftmost dot of a byte is its highest bit. The dot at x 9, y 1 is number 137, so
            // it goes into byte 17 with the mask 0x40.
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
    // The file is opened without Qt's text mode, so the bytes go out unchanged: line ends stay CR
    // LF on every platform and the display pictures are not altered. An existing file is replaced.
    // A failed open or a short write gives false.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One line per tone category: tag, count, then each tone number followed by a comma.
QByteArray toneArea()
{
    struct Ranges {
        const char *tag;
        int presetFirst, presetLast, userFirst, userLast;
    };
    // Both ends of a range belong to it. Together the six ranges cover 0 to 719 without gaps or
    // overlaps, and the preset ranges hold 300, 20 and 50 numbers, the counts main passes to
    // presetNames; change them together.
    const Ranges categories[] = {{"MELODY", 0, 299, 370, 549}, {"DRUM", 300, 319, 550, 569}, {"LAYERTONE", 320, 369, 570, 719}};
    QByteArray text;
    for (const Ranges &r : categories) {
        QByteArray numbers;
        for (int n = r.presetFirst; n <= r.presetLast; ++n)
            numbers += QByteArray::number(n) + ',';
        for (int n = r.userFirst; n <= r.userLast; ++n)
            numbers += QByteArray::number(n) + ',';
        // Each range adds one because its last number counts too: MELODY gives 300 + 180 = 480,
        // DRUM 40 and LAYERTONE 200.
        const int count = r.presetLast - r.presetFirst + 1 + r.userLast - r.userFirst + 1;
        text += QByteArray(r.tag) + '\t' + QByteArray::number(count) + '\t' + numbers + "\r\n";
    }
    return text;
}

QByteArray presetNames(const char *stem, int count)
{
    QByteArray text;
    // Names count from 1, while the tone numbers start at 0, so the first line, "Melody 001",
    // stands at the place of tone 0.
    for (int n = 1; n <= count; ++n)
        text += QByteArray(stem) + ' ' + QByteArray::number(n).rightJustified(3, '0') + "\r\n";
    return text;
}

// One instrument a line, CR LF, three tab-separated fields: the line index, the instrument's
// sound number and the name the drum units offer; the line index is the value stored.
QByteArray drumInstruments()
{
    constexpr int kDrumInstLines = 291;
    const QList<QByteArray> known{"Blank Inst", "Std1 Kick1", "Std1 Kick2", "Std2 Kick1"};
    QByteArray text;
    for (int n = 0; n < kDrumInstLines; ++n) {
        // Padding to three digits gives "Drum Inst 004" for the first line after the known names.
        const QByteArray name = n < known.size() ? known[n] : "Drum Inst " + QByteArray::number(n).rightJustified(3, '0');
        text += QByteArray::number(n) + '\t' + QByteArray::number(n == 0 ? 0 : 1000 + n) + '\t' + name + "\r\n";
    }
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
    // mkpath also creates the output folder itself and succeeds when a folder is already there, so
    // the program can run again over its earlier output.
    bool ok = out.mkpath(QStringLiteral("images")) && out.mkpath(QStringLiteral("451")) && out.mkpath(QStringLiteral("lcd"));
    for (const Icon &icon : icons()) {
        // The stage setting's icons carry the model number.
        const QString suffix = qstrcmp(icon.name, "performance") == 0 ? QStringLiteral("_451") : QString();
        // The write stands before "&& ok" here and in the statements below, so that after a
        // failure the remaining files are still written; turned round, the first failure would
        // skip them all. The names come out as "tone16.png" or "performance24_451.png".
        for (const int size : {16, 24})
            ok = writeImage(out, QStringLiteral("%1%2%3.png").arg(QLatin1String(icon.name)).arg(size).arg(suffix), drawIcon(icon, size)) && ok;
    }
    // Relies on "tone" being the first entry of icons().
    ok = writeImage(out, QStringLiteral("windowicon_451.png"), drawIcon(icons().first(), 32)) && ok;
    for (const Icon &icon : modeIcons())
        ok = writeImage(out, QLatin1String(icon.name) + QStringLiteral(".png"), drawIcon(icon, 24)) && ok;
    for (const auto &[name, glyph] : toolIcons())
        ok = writeImage(out, QLatin1String(name) + QStringLiteral(".png"), drawTool(24, glyph)) && ok;
    // The parameter edit page's Stage Setting tab names its picture after another model number.
    for (const Icon &icon : icons()) {
        if (qstrcmp(icon.name, "performance") == 0)
            ok = writeImage(out, QStringLiteral("performance24_374.png"), drawIcon(icon, 24)) && ok;
    }
    ok = writeImage(out, QStringLiteral("mixer.png"), drawIcon(mixerIcon(), 24)) && ok;
    for (const auto &[name, glyph] : editToolIcons())
        ok = writeImage(out, QLatin1String(name) + QStringLiteral(".png"), drawTool(24, glyph)) && ok;
    // At 32 pixels the 24-unit drawing is enlarged by a third; both trash pictures have the same
    // size, so one can replace the other in place.
    ok = writeImage(out, QStringLiteral("trash.png"), drawTool(32, [](QPainter &p) { drawTrash(p, false); })) && ok;
    ok = writeImage(out, QStringLiteral("trash2.png"), drawTool(32, [](QPainter &p) { drawTrash(p, true); })) && ok;
    ok = writeImage(out, QStringLiteral("tonewave.png"), drawIcon(cardAudioIcon(), 24)) && ok;
    // The fold-out buttons of the envelope panels: plus while folded in, minus while open.
    ok = writeImage(out, QStringLiteral("plus.png"), drawTool(16, [](QPainter &p) {
             p.drawLine(QPointF(5, 12), QPointF(19, 12));
             p.drawLine(QPointF(12, 5), QPointF(12, 19));
         })) && ok;
    ok = writeImage(out, QStringLiteral("minus.png"),
                    drawTool(16, [](QPainter &p) { p.drawLine(QPointF(5, 12), QPointF(19, 12)); })) && ok;
    // Clear spacers: one keeps a row of tool buttons at icon height, the other keeps the text of
    // list rows without an icon of their own in line with the rows that have one.
    QImage spacer(1, 24, QImage::Format_ARGB32_Premultiplied);
    // Without the fill the pixels would be undefined rather than clear.
    spacer.fill(Qt::transparent);
    ok = writeImage(out, QStringLiteral("spacer_v24.png"), spacer) && ok;
    QImage space(24, 24, QImage::Format_ARGB32_Premultiplied);
    space.fill(Qt::transparent);
    ok = writeImage(out, QStringLiteral("space24.png"), space) && ok;
    // The form's own pictures until the connected model's replace them.
    ok = writeImage(out, QStringLiteral("keyboard_373.png"), drawKeyboard(52, 8, 48)) && ok;
    // The larger picture has the same keys and width as keyboard_373.png; only the height differs,
    // 60 against 48, and the key lengths follow from it.
    ok = writeImage(out, QStringLiteral("kbdbig_373.png"), drawKeyboard(52, 8, 60)) && ok;
    ok = writeImage(out, QStringLiteral("keyboard_451.png"), drawKeyboard(52, 8, 48)) && ok;
    ok = writeImage(out, QStringLiteral("kbdbig_451.png"), drawKeyboard(52, 8, 60)) && ok;
    // The picture that follows the pointer while the instrument's picture is dragged.
    ok = writeImage(out, QStringLiteral("kbdbig.png"), drawKeyboard(52, 8, 60)) && ok;
    ok = writeText(out, QStringLiteral("451/ToneArea.txt"), toneArea()) && ok;
    ok = writeText(out, QStringLiteral("451/PresetMelodyNameList.txt"), presetNames("Melody", 300)) && ok;
    ok = writeText(out, QStringLiteral("451/PresetDrumNameList.txt"), presetNames("Drum", 20)) && ok;
    ok = writeText(out, QStringLiteral("451/PresetLayerNameList.txt"), presetNames("Layer Tone", 50)) && ok;
    ok = writeText(out, QStringLiteral("451/PresetArpeggioNameList.txt"), presetNames("Arpeggio", 100)) && ok;
    ok = writeText(out, QStringLiteral("451/LayerToneSplits.txt"), modelres::layerToneSplits()) && ok;
    ok = writeText(out, QStringLiteral("451/InitByWave.csv"), modelres::initByWaveTable()) && ok;
    ok = writeText(out, QStringLiteral("451/DrumInsts.txt"), drumInstruments()) && ok;
    // Step -1 leaves the progress bar out of the pictures for a single transfer.
    ok = writeText(out, QStringLiteral("lcd/loading.lcd"), lcdPicture(false, -1)) && ok;
    ok = writeText(out, QStringLiteral("lcd/saving.lcd"), lcdPicture(true, -1)) && ok;
    // Step 70 is included, so there are 71 pictures for each direction, numbered without leading
    // zeros.
    for (int step = 0; step <= kLastLcdStep; ++step) {
        ok = writeText(out, QStringLiteral("lcd/all_load_%1.lcd").arg(step), lcdPicture(false, step)) && ok;
        ok = writeText(out, QStringLiteral("lcd/all_save_%1.lcd").arg(step), lcdPicture(true, step)) && ok;
    }
    // One message covers any number of failed files and does not say which. The exit code is 1
    // here, against 2 for a wrong call.
    if (!ok)
        std::fprintf(stderr, "modelres: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
