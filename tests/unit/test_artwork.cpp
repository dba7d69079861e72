// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The drawn pictures: the segment files the display reads, the menu's digit, the icon and the
// button glyphs, and those of them drawn at build time.
#include "resources/artwork/Artwork.h"
#include "resources/artwork/Drawing.h"
#include "resources/artwork/PreDrawn.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <functional>
#include <tuple>

namespace {

// Checks the drawn pictures by setting three sources side by side: files read from the data
// directory, the pictures handed out by the art functions, and fresh drawings from art::drawing.
// Small helpers read bytes and count pixels; the tests feed them the images and compare the counts
// with sizes or fractions of the area. A slot whose name ends in _data fills a table, and Qt Test
// then runs the slot of the same name once per row. The tests share no changing state, so they can
// run in any order or alone.
const QDir dataDir(QStringLiteral(LUCIMAL_DATA_DIR));

// A file that cannot be opened yields an empty array rather than a failure here. The callers
// notice it later, through the expected byte count or through a null image.
QByteArray shippedBytes(const QString &name)
{
    QFile file(dataDir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// BMP numbers are little-endian whatever the host, and fields such as the height at offset 22 are
// not aligned to four bytes, so the value is assembled from bytes instead of being read through an
// int pointer. The offset is not checked, so the caller must first know that the array is long
// enough.
qint32 int32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// The two-byte counterpart of int32At, with the same precondition on the length.
qint16 int16At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

// Walks the area of the first image, so both must have the same size; callers compare sizes
// beforehand or pass pictures of one segment kind. pixel() looks indexed images up in their colour
// table, so colours are compared here, not indexes. The alpha byte takes part too.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The predicate receives the full QRgb with its alpha, whatever the storage format. Its bool
// result adds 0 or 1 to the count.
int countPixels(const QImage &image, const std::function<bool(QRgb)> &matches)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += matches(image.pixel(x, y));
    return count;
}

// The bounds are strict: (201, 59, 59) counts as red, (200, 59, 59) does not. Alpha is ignored.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// Needs an image of at least one pixel, since the last column and row are found by subtracting 1.
// The callers use the corners as samples of the ground around the subject.
QList<QRgb> corners(const QImage &image)
{
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    return {image.pixel(0, 0), image.pixel(right, 0), image.pixel(0, bottom),
            image.pixel(right, bottom)};
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. The
// class has no fields, so a test gets its input from its own table or from the pictures
// themselves.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void segmentFilesAreUncompressed24BitBitmaps_data();
    void segmentFilesAreUncompressed24BitBitmaps();
    void litAndUnlitSegmentsDiffer_data();
    void litAndUnlitSegmentsDiffer();
    void segmentFilesAreAllDifferent();
    void litDigitIsA256ColourRedDigit();
    void programIconIsA16ColourRedDigitOnBlack();
    void preDrawnPicturesAreTheDrawings_data();
    void preDrawnPicturesAreTheDrawings();
    void otherGlyphRequestsAreDrawn_data();
    void otherGlyphRequestsAreDrawn();
    void menuIconsHaveTheirSizes_data();
    void menuIconsHaveTheirSizes();
    void glyphsHaveTheirSizeOnOlive_data();
    void glyphsHaveTheirSizeOnOlive();
};

// The row tags are the expected file names and are read back by the test, so renaming a row
// changes what is checked.
void TestArtwork::segmentFilesAreUncompressed24BitBitmaps_data()
{
    QTest::addColumn<art::Segment>("kind");
    QTest::addColumn<bool>("lit");
    QTest::addColumn<QSize>("size");
    const QSize bar(95, 18), upright(20, 97), point(25, 35);
    QTest::newRow("0.BMP") << art::Segment::Horizontal << false << bar;
    QTest::newRow("1.BMP") << art::Segment::Horizontal << true << bar;
    QTest::newRow("0v.BMP") << art::Segment::Vertical << false << upright;
    QTest::newRow("1v.BMP") << art::Segment::Vertical << true << upright;
    QTest::newRow("vir0.BMP") << art::Segment::Point << false << point;
    QTest::newRow("vir1.BMP") << art::Segment::Point << true << point;
}

// Checks the header field by field at its fixed offsets before decoding, because a decoder would
// also accept other bit depths or compressed data. Then it compares the pixels.
void TestArtwork::segmentFilesAreUncompressed24BitBitmaps()
{
    QFETCH(art::Segment, kind);
    QFETCH(bool, lit);
    QFETCH(QSize, size);
    const QString name = QString::fromLatin1(art::segmentFileName(kind, lit));
    QCOMPARE(name, QString::fromLatin1(QTest::currentDataTag()));

    const QByteArray bytes = shippedBytes(name);
    // BMP rows are padded to a multiple of four bytes. The bar has 95 * 3 = 285 bytes, rounded up
    // to 288; the point has 75, rounded up to 76; the upright's 60 need no padding.
    const int rowBytes = (size.width() * 3 + 3) / 4 * 4;
    // The 14-byte file header and the 40-byte info header make 54, and 24-bit pixels need no
    // colour table. For the bar that is 54 + 288 * 18 = 5238 bytes. A wrong length ends the test
    // here, before the header reads below can run past the end.
    QCOMPARE(bytes.size(), 54 + rowBytes * size.height());
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(int32At(bytes, 14), 40);
    QCOMPARE(int32At(bytes, 18), size.width());
    // A positive height means that the rows are stored from the bottom up; a file stored from the
    // top down would carry a negative one.
    QCOMPARE(int32At(bytes, 22), size.height());
    QCOMPARE(int16At(bytes, 26), qint16(1));
    QCOMPARE(int16At(bytes, 28), qint16(24));
    // Compression 0 stands for plain uncompressed pixels.
    QCOMPARE(int32At(bytes, 30), 0);

    // The file is what the drawing code draws today, not a stale copy.
    const QImage decoded = QImage::fromData(bytes, "BMP");
    QCOMPARE(decoded.size(), size);
    const QImage drawn = art::segmentPicture(kind, lit);
    QCOMPARE(drawn.size(), size);
    // The drawing is converted to the decoded format first, so that a difference in storage or in
    // the alpha byte does not count as a differing pixel.
    QCOMPARE(differingPixels(decoded, drawn.convertToFormat(decoded.format())), 0);
}

void TestArtwork::litAndUnlitSegmentsDiffer_data()
{
    QTest::addColumn<art::Segment>("kind");
    QTest::newRow("horizontal") << art::Segment::Horizontal;
    QTest::newRow("vertical") << art::Segment::Vertical;
    QTest::newRow("point") << art::Segment::Point;
}

void TestArtwork::litAndUnlitSegmentsDiffer()
{
    QFETCH(art::Segment, kind);
    const QImage unlit = QImage::fromData(shippedBytes(art::segmentFileName(kind, false)));
    const QImage lit = QImage::fromData(shippedBytes(art::segmentFileName(kind, true)));
    // Must come before the pixel reads: a missing file decodes to a null image, which has no
    // pixels to compare.
    QVERIFY(!unlit.isNull() && !lit.isNull());

    // The area sets the thresholds. For the bar it is 95 * 18 = 1710, and the integer division by
    // 4 gives 427, so at least 428 pixels must change and as many must be red.
    const int area = lit.width() * lit.height();
    QVERIFY2(differingPixels(lit, unlit) > area / 4, "the segment must change clearly when lit");
    QVERIFY(countPixels(lit, isRed) > area / 4);
    QCOMPARE(countPixels(unlit, isRed), 0);
    // Both stand on the same dark ground.
    QCOMPARE(lit.pixel(0, 0), unlit.pixel(0, 0));
    // Being equal is not enough, since two bright grounds would be equal too; the grey value must
    // also be in the dark part of 0 to 255.
    QVERIFY(qGray(lit.pixel(0, 0)) < 96);
}

void TestArtwork::segmentFilesAreAllDifferent()
{
    // Equal files collapse into one entry of the set, so three kinds in two states give six
    // entries when no two of the files match byte for byte.
    QSet<QByteArray> contents;
    for (art::Segment kind :
         {art::Segment::Horizontal, art::Segment::Vertical, art::Segment::Point})
        for (bool lit : {false, true})
            contents.insert(shippedBytes(art::segmentFileName(kind, lit)));
    QCOMPARE(contents.size(), 6);
}

void TestArtwork::litDigitIsA256ColourRedDigit()
{
    const QImage digit = art::litDigit();
    QCOMPARE(digit.size(), QSize(227, 227));
    QCOMPARE(digit.format(), QImage::Format_Indexed8);
    QVERIFY(digit.colorCount() <= 256);
    // The expected ground is taken from a segment picture instead of being written out, which ties
    // the digit to the segments: changing the ground of one alone fails here.
    const QRgb ground = art::segmentPicture(art::Segment::Horizontal, true).pixel(0, 0);
    for (QRgb corner : corners(digit))
        QCOMPARE(corner, ground);
    // Seven bars and the point cover a good part of the picture, but not most of it.
    const int red = countPixels(digit, isRed);
    // 227 * 227 is 51529, so the red count must lie between 5153 and 25763. The count itself is
    // the failure message.
    QVERIFY2(red > 227 * 227 / 10 && red < 227 * 227 / 2, qPrintable(QString::number(red)));
}

void TestArtwork::programIconIsA16ColourRedDigitOnBlack()
{
    const QImage icon = art::programIcon();
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.colorCount() <= 16);
    for (QRgb corner : corners(icon))
        QCOMPARE(corner, qRgb(0, 0, 0));
    // An eighth of the 1024 pixels is 128, so at least 129 must be red.
    QVERIFY(countPixels(icon, isRed) > 32 * 32 / 8);
}

// What the build drew for the main menu's start-up is exactly what the drawing code draws for
// the same request, and the request is answered with it, shared rather than drawn again.
void TestArtwork::preDrawnPicturesAreTheDrawings_data()
{
    QTest::addColumn<art::PreDrawnPicture>("preDrawn");
    using Kind = art::PreDrawnPicture::Kind;
    QSet<Kind> kinds;
    // Holds glyph and size without the ratio, so one glyph drawn for several ratios counts once.
    QSet<std::pair<int, int>> glyphs;
    for (const art::PreDrawnPicture &preDrawn : art::preDrawnPictures()) {
        kinds.insert(preDrawn.kind);
        if (preDrawn.kind == Kind::Glyph)
            glyphs.insert({int(preDrawn.glyph), preDrawn.size});
        // The ratio is part of the row name because glyph and size alone would not tell such rows
        // apart.
        if (preDrawn.kind == Kind::Glyph)
            QTest::addRow("glyph %d at %d, ratio %g", int(preDrawn.glyph), preDrawn.size,
                          preDrawn.devicePixelRatio)
                << preDrawn;
        else
            QTest::newRow(preDrawn.kind == Kind::LitDigit ? "lit digit" : "program icon")
                << preDrawn;
    }
    // The digit, the icon, and the glyphs of the main menu's buttons.
    QCOMPARE(kinds, (QSet<Kind>{Kind::LitDigit, Kind::ProgramIcon, Kind::Glyph}));
    using art::GlyphId;
    // Comparing sets fails on a missing entry as well as on an extra one, so this list has to
    // change together with the glyphs drawn at build time.
    QCOMPARE(glyphs, (QSet<std::pair<int, int>>{{int(GlyphId::Stopwatch), 16},
                                                {int(GlyphId::Lamp), 16},
                                                {int(GlyphId::Printer), 16},
                                                {int(GlyphId::Help), 18},
                                                {int(GlyphId::ExitDoor), 18}}));
}

void TestArtwork::preDrawnPicturesAreTheDrawings()
{
    QFETCH(art::PreDrawnPicture, preDrawn);
    using Kind = art::PreDrawnPicture::Kind;
    // One fresh drawing and two requests for the same picture. The switch has no default: a new
    // kind without a case would leave these images null, and the format comparison below would
    // fail.
    QImage drawn;
    QImage asked;
    QImage askedAgain;
    switch (preDrawn.kind) {
    case Kind::LitDigit:
        drawn = art::drawing::litDigit();
        asked = art::litDigit();
        askedAgain = art::litDigit();
        break;
    case Kind::ProgramIcon:
        drawn = art::drawing::programIcon();
        asked = art::programIcon();
        askedAgain = art::programIcon();
        break;
    case Kind::Glyph:
        drawn = art::drawing::transparentGlyph(preDrawn.glyph, preDrawn.size,
                                               preDrawn.devicePixelRatio);
        asked = art::transparentGlyph(preDrawn.glyph, preDrawn.size, preDrawn.devicePixelRatio);
        askedAgain =
            art::transparentGlyph(preDrawn.glyph, preDrawn.size, preDrawn.devicePixelRatio);
        // Painted as it is: no conversion when a pixmap is made of it.
        QCOMPARE(preDrawn.picture.format(), QImage::Format_ARGB32_Premultiplied);
        // The device-independent size is the pixel size divided by the ratio: a glyph of size 16
        // at ratio 2 would hold 32 x 32 pixels and still measure 16 x 16.
        QCOMPARE(preDrawn.picture.deviceIndependentSize(), QSizeF(preDrawn.size, preDrawn.size));
        break;
    }
    const QImage &picture = preDrawn.picture;
    QCOMPARE(picture.format(), drawn.format());
    QCOMPARE(picture.size(), drawn.size());
    QCOMPARE(picture.devicePixelRatio(), drawn.devicePixelRatio());
    // The raw bytes of an indexed picture are indexes into this table, so equal rows mean equal
    // colours only together with equal tables.
    QCOMPARE(picture.colorTable(), drawn.colorTable());
    QCOMPARE(differingPixels(picture, drawn), 0);
    // Compares the stored bytes, not just the colours they stand for. The length is that of the
    // pixels alone, because a scan line may end in padding with no defined content: the digit's
    // rows have 227 pixel bytes in a line of 228.
    for (int y = 0; y < picture.height(); ++y)
        QVERIFY2(std::memcmp(picture.constScanLine(y), drawn.constScanLine(y),
                             std::size_t(picture.width()) * picture.depth() / 8) == 0,
                 qPrintable(QStringLiteral("row %1").arg(y)));
    // Equal addresses show that the answer shares the pre-drawn pixels. constBits() is needed, as
    // bits() would detach a shared image and give it a copy of its own.
    QCOMPARE(asked.constBits(), picture.constBits());
    QCOMPARE(askedAgain.constBits(), picture.constBits());
    QCOMPARE(asked.colorTable(), drawn.colorTable());
    QCOMPARE(asked.devicePixelRatio(), drawn.devicePixelRatio());
}

// A glyph, size or ratio the build did not draw is drawn, as it would be without the arrays.
void TestArtwork::otherGlyphRequestsAreDrawn_data()
{
    // The first three rows take glyphs that the build does draw and change the size or the ratio,
    // so a lookup that ignored either would be caught. The last two ask for glyphs outside that
    // list.
    QTest::addColumn<art::GlyphId>("id");
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    using art::GlyphId;
    QTest::newRow("drawn glyph, other size") << GlyphId::Stopwatch << 18 << 1.0;
    QTest::newRow("drawn glyph and size, ratio 2") << GlyphId::Stopwatch << 16 << 2.0;
    QTest::newRow("drawn glyph and size, ratio 1.5") << GlyphId::Help << 18 << 1.5;
    QTest::newRow("glyph not drawn") << GlyphId::OkCheck << 18 << 1.0;
    QTest::newRow("other window's glyph") << GlyphId::PrinterSheet << 20 << 1.0;
}

void TestArtwork::otherGlyphRequestsAreDrawn()
{
    QFETCH(art::GlyphId, id);
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    const QImage asked = art::transparentGlyph(id, size, ratio);
    const QImage drawn = art::drawing::transparentGlyph(id, size, ratio);
    for (const art::PreDrawnPicture &preDrawn : art::preDrawnPictures())
        QVERIFY(asked.constBits() != preDrawn.picture.constBits());
    QCOMPARE(asked, drawn);
    QCOMPARE(asked.devicePixelRatio(), ratio);
    // Size 18 at ratio 1.5 gives 27 pixels, size 16 at ratio 2 gives 32.
    const int pixels = qRound(size * ratio);
    QCOMPARE(asked.size(), QSize(pixels, pixels));
    // The olive ground is gone, the subject kept, at whatever ratio.
    QCOMPARE(asked.format(), QImage::Format_ARGB32_Premultiplied);
    // Zero means that all four channels are zero: a fully transparent pixel in premultiplied form.
    for (QRgb corner : corners(asked))
        QCOMPARE(corner, 0u);
    // The same glyph on its olive ground at ratio 1 serves as the measure for the transparent one.
    const QImage onOlive = art::glyph(id, size);
    // Area grows with the square of the ratio. A subject of 100 pixels at ratio 1.5 should show
    // about 225, and a quarter of that is allowed either way, so 169 to 281 pass. The margin is
    // needed because edges cover different pixels at another scale.
    const int shown = countPixels(asked, [](QRgb pixel) { return qAlpha(pixel) != 0; });
    const int subject = countPixels(onOlive, [](QRgb pixel) { return pixel != qRgb(128, 128, 0); });
    QVERIFY2(qAbs(shown - subject * ratio * ratio) <= subject * ratio * ratio / 4,
             qPrintable(QStringLiteral("%1 against %2").arg(shown).arg(subject)));
}

void TestArtwork::menuIconsHaveTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

// The desktop menu's icons are the build's drawings, the 32 x 32 one the window's own.
void TestArtwork::menuIconsHaveTheirSizes()
{
    QFETCH(int, size);
    // A file that is missing or cannot be decoded gives a null image, which the size comparison
    // catches.
    const QImage icon(dataDir.filePath(QStringLiteral("lucimal-%1.png").arg(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    // Rebuilding the colour from its three channels sets the alpha to opaque, so what is compared
    // is the colour alone.
    for (QRgb corner : corners(icon))
        QCOMPARE(qRgb(qRed(corner), qGreen(corner), qBlue(corner)), qRgb(0, 0, 0));
    QVERIFY(countPixels(icon, isRed) > size * size / 8);
    // Both sides are converted to one format, since a decoded PNG and the drawn icon may store
    // equal colours differently.
    if (size == 32)
        QCOMPARE(icon.convertToFormat(QImage::Format_RGB32),
                 art::programIcon().convertToFormat(QImage::Format_RGB32));
}

void TestArtwork::glyphsHaveTheirSizeOnOlive_data()
{
    QTest::addColumn<art::GlyphId>("id");
    QTest::addColumn<int>("size");
    using art::GlyphId;
    // The lamp and the printer appear at two sizes, so the tag carries the size to keep row names
    // distinct.
    const std::initializer_list<std::tuple<const char *, GlyphId, int>> used{
        {"lamp 16", GlyphId::Lamp, 16},
        {"stopwatch 16", GlyphId::Stopwatch, 16},
        {"printer 16", GlyphId::Printer, 16},
        {"exit door 18", GlyphId::ExitDoor, 18},
        {"help 18", GlyphId::Help, 18},
        {"ok check 18", GlyphId::OkCheck, 18},
        {"lamp 18", GlyphId::Lamp, 18},
        {"lamp off 18", GlyphId::LampOff, 18},
        {"loop arrows 18", GlyphId::LoopArrows, 18},
        {"red cross 18", GlyphId::RedCross, 18},
        {"printer 18", GlyphId::Printer, 18},
        {"printer setup 20", GlyphId::PrinterSetup, 20},
        {"printer sheet 20", GlyphId::PrinterSheet, 20},
    };
    for (const auto &[tag, id, size] : used)
        QTest::newRow(tag) << id << size;
}

void TestArtwork::glyphsHaveTheirSizeOnOlive()
{
    QFETCH(art::GlyphId, id);
    QFETCH(int, size);
    const QImage image = art::glyph(id, size);
    QCOMPARE(image.size(), QSize(size, size));
    const QRgb olive = qRgb(128, 128, 0);
    // The alpha bits are forced on because qRgb() yields an opaque colour and the comparison
    // covers all 32 bits.
    for (QRgb corner : corners(image))
        QCOMPARE(corner | 0xff000000u, olive);
    const int drawn = countPixels(image, [olive](QRgb pixel) { return pixel != olive; });
    // The threshold follows the size: more than 32 pixels at 16, 40 at 18 and 50 at 20.
    QVERIFY2(drawn > size * size / 8, "the glyph must show its subject");
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"
