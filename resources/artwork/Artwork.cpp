// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/artwork/Artwork.h"
#include "resources/artwork/Drawing.h"

#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace art {

namespace {

// The display's colours; the end-to-end tests compare screen pixels against these.
const QColor displayGround{51, 51, 51};
const QColor litRed{255, 0, 0};
const QColor unlitRed{88, 40, 40};
const QColor iconGround{0, 0, 0};

QSize segmentSize(Segment kind)
{
    switch (kind) {
    case Segment::Horizontal:
        return {95, 18};
    case Segment::Vertical:
        return {20, 97};
    case Segment::Point:
        break;
    }
    return {25, 35};
}

// A bar with 45-degree points at both ends, a pixel inside its box so that neighbouring bars
// placed edge to edge still show the ground between them.
QPainterPath barShape(const QRectF &box)
{
    const QRectF bar = box.adjusted(1, 1, -1, -1);
    QPolygonF outline;
    if (bar.width() >= bar.height()) {
        const double half = bar.height() / 2;
        const double middle = bar.center().y();
        outline << QPointF(bar.left(), middle) << QPointF(bar.left() + half, bar.top())
                << QPointF(bar.right() - half, bar.top()) << QPointF(bar.right(), middle)
                << QPointF(bar.right() - half, bar.bottom())
                << QPointF(bar.left() + half, bar.bottom());
    } else {
        const double half = bar.width() / 2;
        const double middle = bar.center().x();
        outline << QPointF(middle, bar.top()) << QPointF(bar.right(), bar.top() + half)
                << QPointF(bar.right(), bar.bottom() - half) << QPointF(middle, bar.bottom())
                << QPointF(bar.left(), bar.bottom() - half)
                << QPointF(bar.left(), bar.top() + half);
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

// A round dot with a tail curling down to the left, drawn in the 25 x 35 box of the point.
QPainterPath commaShape()
{
    QPainterPath dot;
    dot.addEllipse(QPointF(14, 11), 9, 9);
    QPainterPath tail;
    tail.moveTo(22.8, 13);
    tail.cubicTo(23.5, 23, 17, 30.5, 6, 33.5);
    tail.cubicTo(11, 29, 13.5, 24.5, 13.5, 19.5);
    tail.closeSubpath();
    return dot.united(tail);
}

QPainterPath segmentShape(Segment kind)
{
    if (kind == Segment::Point)
        return commaShape();
    return barShape(QRectF(QPointF(0, 0), segmentSize(kind)));
}

void fillSegment(QPainter &painter, Segment kind, const QColor &colour)
{
    painter.fillPath(segmentShape(kind), colour);
}

struct PlacedSegment
{
    Segment kind;
    QPointF topLeft;
};

// A digit put together from the segment pictures themselves: vertical bars 101 apart,
// horizontal bars 103 apart, the point after the lower right bar with its tail below the base.
constexpr std::array<PlacedSegment, 8> displayDigit{{
    {Segment::Horizontal, {13, 0}},
    {Segment::Vertical, {0, 12}},
    {Segment::Vertical, {101, 12}},
    {Segment::Horizontal, {13, 103}},
    {Segment::Vertical, {0, 115}},
    {Segment::Vertical, {101, 115}},
    {Segment::Horizontal, {13, 206}},
    {Segment::Point, {125, 195}},
}};
constexpr QSizeF displayDigitSize{150, 230};

// Scales the painter so that a drawing of the given size fits the canvas, centred, with a margin.
void fitDrawing(QPainter &painter, const QSizeF &drawing, const QSizeF &canvas, double margin)
{
    const double scale = std::min((canvas.width() - 2 * margin) / drawing.width(),
                                  (canvas.height() - 2 * margin) / drawing.height());
    painter.translate((canvas.width() - drawing.width() * scale) / 2,
                      (canvas.height() - drawing.height() * scale) / 2);
    painter.scale(scale, scale);
}

// Steps from one colour to another: the only colours a smooth drawing of the second on the
// first needs, so that the palette conversion keeps the antialiased edges.
QList<QRgb> colourRamp(const QColor &from, const QColor &to, int steps)
{
    QList<QRgb> ramp;
    for (int step = 0; step < steps; ++step) {
        const double t = double(step) / (steps - 1);
        auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        ramp.append(qRgb(mix(from.red(), to.red()), mix(from.green(), to.green()),
                         mix(from.blue(), to.blue())));
    }
    return ramp;
}

QImage withPalette(const QImage &image, const QList<QRgb> &palette)
{
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

QImage canvas(QSize size, const QColor &ground)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    return image;
}

// The icon's bolder digit, laid out on a 32-unit grid so that the small icon falls on pixels.
void paintIconDigit(QPainter &painter)
{
    const std::array<QRectF, 7> bars{{
        {8.5, 1, 15, 6},
        {5, 4.5, 6, 11},
        {21, 4.5, 6, 11},
        {8.5, 13, 15, 6},
        {5, 16.5, 6, 11},
        {21, 16.5, 6, 11},
        {8.5, 25, 15, 6},
    }};
    for (const QRectF &bar : bars)
        painter.fillPath(barShape(bar), litRed);
}

QImage iconDrawing(int size)
{
    QImage image = canvas({size, size}, iconGround);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    paintIconDigit(painter);
    painter.end();
    return image;
}

// Button glyphs are drawn on a 16-unit grid scaled to the requested size, without
// antialiasing: blended edges would leave an olive fringe once the olive is made transparent.
const QColor glyphGround{128, 128, 0};
const QColor outline{0, 0, 0};
const QColor darkGrey{64, 64, 64};
const QColor midGrey{128, 128, 128};
const QColor lightGrey{192, 192, 192};
const QColor paper{255, 255, 255};
const QColor darkRed{128, 0, 0};
const QColor green{0, 176, 0};
const QColor darkGreen{0, 96, 0};
const QColor cyan{0, 255, 255};
const QColor darkCyan{0, 128, 128};
const QColor wood{176, 104, 40};
const QColor darkWood{96, 48, 16};

QPen cosmeticPen(const QColor &colour)
{
    QPen pen(colour, 0);
    pen.setCosmetic(true);
    return pen;
}

QPen thickPen(const QColor &colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void outlinedRect(QPainter &painter, const QRectF &rect, const QColor &fill)
{
    painter.setPen(cosmeticPen(outline));
    painter.setBrush(fill);
    painter.drawRect(rect);
}

void outlinedEllipse(QPainter &painter, const QRectF &rect, const QColor &fill,
                     const QColor &edge = outline)
{
    painter.setPen(cosmeticPen(edge));
    painter.setBrush(fill);
    painter.drawEllipse(rect);
}

void paintLamp(QPainter &painter, const QColor &glass, const QColor &rim, const QColor &shine)
{
    outlinedEllipse(painter, {0.5, 0.5, 14.5, 14.5}, lightGrey, darkGrey);
    outlinedEllipse(painter, {3, 3, 9.5, 9.5}, glass, rim);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(5, 5, 3, 3));
}

void paintStopwatch(QPainter &painter)
{
    outlinedRect(painter, {6.5, 0, 3, 1.5}, midGrey);
    outlinedRect(painter, {7.5, 1.5, 1, 1.5}, midGrey);
    outlinedEllipse(painter, {1.5, 2.5, 13, 13}, paper);
    painter.setPen(cosmeticPen(outline));
    painter.drawLine(QPointF(8, 4), QPointF(8, 5));
    painter.drawLine(QPointF(8, 13), QPointF(8, 14));
    painter.drawLine(QPointF(3, 9), QPointF(4, 9));
    painter.drawLine(QPointF(12, 9), QPointF(13, 9));
    painter.setPen(thickPen(litRed, 1.5));
    painter.drawLine(QPointF(8, 9), QPointF(11, 5.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(outline);
    painter.drawRect(QRectF(7.5, 8.5, 1.5, 1.5));
}

// A printer whose body fills the given box; paper goes in at the top and comes out in front.
void paintPrinterIn(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 16, box.height() / 16);
    outlinedRect(painter, {4, 0.5, 8, 5}, paper);
    outlinedRect(painter, {0.5, 5.5, 15, 7}, lightGrey);
    painter.setPen(cosmeticPen(darkGrey));
    painter.drawLine(QPointF(2, 8), QPointF(14, 8));
    outlinedRect(painter, {3, 10, 10, 5.5}, paper);
    painter.setPen(Qt::NoPen);
    painter.setBrush(green);
    painter.drawRect(QRectF(12.5, 6.5, 1.5, 1));
    painter.restore();
}

void paintPrinter(QPainter &painter)
{
    paintPrinterIn(painter, {0, 0, 16, 16});
}

// An open-ended spanner lying up to the right, its jaw opening along the handle.
void paintSpanner(QPainter &painter)
{
    const QPointF handleEnd(2.5, 8), jawCentre(11.8, 3.6);
    QPainterPathStroker stroker;
    stroker.setWidth(2.6);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath handle;
    handle.moveTo(handleEnd);
    handle.lineTo(jawCentre);
    QPainterPath spanner = stroker.createStroke(handle);
    spanner.addEllipse(jawCentre, 3.4, 3.4);
    QTransform alongHandle;
    alongHandle.translate(jawCentre.x(), jawCentre.y());
    alongHandle.rotate(-40);
    QPainterPath jaw;
    jaw.addRect(QRectF(-0.3, -1.5, 5, 3));
    spanner = spanner.simplified().subtracted(alongHandle.map(jaw));
    painter.setPen(cosmeticPen(darkGrey));
    painter.setBrush(midGrey);
    painter.drawPath(spanner);
}

void paintPrinterSetup(QPainter &painter)
{
    paintPrinterIn(painter, {0, 6.5, 16, 9.5});
    paintSpanner(painter);
}

void paintPrinterSheet(QPainter &painter)
{
    paintPrinterIn(painter, {0, 5, 11, 11});
    QPolygonF sheet;
    sheet << QPointF(7.5, 0.5) << QPointF(13, 0.5) << QPointF(15.5, 3) << QPointF(15.5, 11.5)
          << QPointF(7.5, 11.5);
    painter.setPen(cosmeticPen(outline));
    painter.setBrush(paper);
    painter.drawPolygon(sheet);
    painter.drawPolyline(QPolygonF{QPointF(13, 0.5), QPointF(13, 3), QPointF(15.5, 3)});
    painter.setPen(cosmeticPen(QColor(0, 0, 192)));
    for (double y : {4.5, 6.5, 8.5, 10.5})
        painter.drawLine(QPointF(9, y), QPointF(14, y));
}

void paintExitDoor(QPainter &painter)
{
    outlinedRect(painter, {1, 0.5, 14, 3.5}, green);
    painter.setPen(cosmeticPen(paper));
    painter.drawLine(QPointF(4, 2), QPointF(12, 2));
    outlinedRect(painter, {3.5, 5, 8, 10.5}, darkGrey);
    QPolygonF leaf;
    leaf << QPointF(11.5, 5) << QPointF(15, 6.5) << QPointF(15, 15.5) << QPointF(11.5, 15.5);
    painter.setPen(cosmeticPen(darkWood));
    painter.setBrush(wood);
    painter.drawPolygon(leaf);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lightGrey);
    painter.drawRect(QRectF(12.5, 10, 1, 1.5));
}

QPainterPath questionMark()
{
    QPainterPath path;
    path.moveTo(4.5, 5);
    path.cubicTo(4.5, 1.5, 11.5, 1.5, 11.5, 5);
    path.cubicTo(11.5, 7.5, 8, 7.5, 8, 10.5);
    return path;
}

void paintHelp(QPainter &painter)
{
    const QPainterPath mark = questionMark();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(thickPen(darkCyan, 4));
    painter.drawPath(mark);
    painter.drawPoint(QPointF(8, 13.5));
    painter.setPen(thickPen(cyan, 2));
    painter.drawPath(mark);
    painter.drawPoint(QPointF(8, 13.5));
}

void paintOkCheck(QPainter &painter)
{
    const QPolygonF tick{QPointF(2.5, 8.5), QPointF(6, 12), QPointF(13.5, 3.5)};
    painter.setPen(thickPen(darkGreen, 3.5));
    painter.drawPolyline(tick);
    painter.setPen(thickPen(green, 1.5));
    painter.drawPolyline(tick);
}

// One arrow turning clockwise round the glyph's middle from the given angle, its head ending
// about half a circle further on.
void paintHalfTurnArrow(QPainter &painter, double startDegrees)
{
    const QRectF circle(2.5, 2.5, 11, 11);
    const double sweep = 125;
    painter.setBrush(Qt::NoBrush);
    for (const auto &[colour, width] : {std::pair{darkGreen, 3.5}, std::pair{green, 1.6}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(circle, int(startDegrees * 16), int(-sweep * 16));
    }
    const double end = (startDegrees - sweep) * std::numbers::pi / 180;
    const QPointF base(8 + 5.5 * std::cos(end), 8 - 5.5 * std::sin(end));
    const QPointF clockwise(std::sin(end), std::cos(end));
    const QPointF outward(std::cos(end), -std::sin(end));
    QPolygonF head;
    head << base + clockwise * 4 << base + outward * 3.3 << base - outward * 3.3;
    painter.setPen(cosmeticPen(darkGreen));
    painter.setBrush(green);
    painter.drawPolygon(head);
}

void paintLoopArrows(QPainter &painter)
{
    paintHalfTurnArrow(painter, 175);
    paintHalfTurnArrow(painter, -5);
}

void paintRedCross(QPainter &painter)
{
    for (const auto &[pen, width] : {std::pair{darkRed, 4.0}, std::pair{litRed, 2.0}}) {
        painter.setPen(thickPen(pen, width));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
}

void paintGlyph(QPainter &painter, GlyphId id)
{
    switch (id) {
    case GlyphId::Lamp:
        return paintLamp(painter, litRed, darkRed, QColor(255, 176, 176));
    case GlyphId::LampOff:
        return paintLamp(painter, QColor(104, 104, 104), darkGrey, lightGrey);
    case GlyphId::Stopwatch:
        return paintStopwatch(painter);
    case GlyphId::Printer:
        return paintPrinter(painter);
    case GlyphId::PrinterSetup:
        return paintPrinterSetup(painter);
    case GlyphId::PrinterSheet:
        return paintPrinterSheet(painter);
    case GlyphId::ExitDoor:
        return paintExitDoor(painter);
    case GlyphId::Help:
        return paintHelp(painter);
    case GlyphId::OkCheck:
        return paintOkCheck(painter);
    case GlyphId::LoopArrows:
        return paintLoopArrows(painter);
    case GlyphId::RedCross:
        return paintRedCross(painter);
    }
}

// A glyph of size x size logical pixels, drawn over the device pixels of the given ratio.
QImage glyphDrawing(GlyphId id, int size, qreal devicePixelRatio)
{
    const int pixels = qRound(size * devicePixelRatio);
    QImage image = canvas({pixels, pixels}, glyphGround);
    QPainter painter(&image);
    painter.scale(pixels / 16.0, pixels / 16.0);
    paintGlyph(painter, id);
    painter.end();
    return image;
}

} // namespace

QImage segmentPicture(Segment kind, bool lit)
{
    QImage image = canvas(segmentSize(kind), displayGround);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    fillSegment(painter, kind, lit ? litRed : unlitRed);
    painter.end();
    return image;
}

const char *segmentFileName(Segment kind, bool lit)
{
    switch (kind) {
    case Segment::Horizontal:
        return lit ? "1.BMP" : "0.BMP";
    case Segment::Vertical:
        return lit ? "1v.BMP" : "0v.BMP";
    case Segment::Point:
        break;
    }
    return lit ? "vir1.BMP" : "vir0.BMP";
}

QImage programIconAtSize(int size)
{
    return iconDrawing(size);
}

QImage glyph(GlyphId id, int size)
{
    return glyphDrawing(id, size, 1);
}

QImage withTransparentGround(const QImage &drawing)
{
    QImage image = drawing.convertToFormat(QImage::Format_ARGB32);
    const QRgb olive = glyphGround.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xff000000u) == olive)
                line[x] = 0;
    }
    return image;
}

namespace drawing {

QImage litDigit()
{
    // Drawn as coverage: the palette runs from the ground to the red in 256 steps, so a pixel's
    // coverage is its index, and no colour has to be searched for in the palette.
    QImage coverage({227, 227}, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    fitDrawing(painter, displayDigitSize, coverage.size(), 12);
    for (const PlacedSegment &segment : displayDigit) {
        painter.save();
        painter.translate(segment.topLeft);
        fillSegment(painter, segment.kind, Qt::white);
        painter.restore();
    }
    painter.end();
    QImage digit(coverage.size(), QImage::Format_Indexed8);
    digit.setColorTable(colourRamp(displayGround, litRed, 256));
    for (int y = 0; y < digit.height(); ++y)
        std::copy_n(coverage.constScanLine(y), digit.width(), digit.scanLine(y));
    return digit;
}

QImage programIcon()
{
    return withPalette(iconDrawing(32), colourRamp(iconGround, litRed, 16));
}

QImage transparentGlyph(GlyphId id, int size, qreal devicePixelRatio)
{
    // Every pixel of the drawing is opaque or made wholly transparent: premultiplying changes
    // no value, and the picture is then in the format a pixmap is painted from.
    QImage image = withTransparentGround(glyphDrawing(id, size, devicePixelRatio))
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace drawing

} // namespace art
