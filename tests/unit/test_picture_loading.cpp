// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading a bitmap file into an image control: bare names in the current directory, read
// every time, the two error texts, and how a picture shows in a control of another size.
#include "tests/support/BytesRead.h"
#include "tests/support/ErrorRecorder.h"
#include "tests/support/TempDir.h"
#include "toolkit/Application.h"
#include "toolkit/Colors.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

#include <memory>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Neither colour is the black of the test window, so a pixel tells which picture is shown there,
// or that none is.
const QColor red(255, 0, 0);
const QColor green(0, 160, 0);

// Qt writes this format as 24 bits a pixel after 54 bytes of headers, each row padded to 4 bytes.
// A 20 x 10 picture has rows of 60 bytes, needs no padding and makes a file of 654 bytes.
QByteArray bitmapBytes(QSize size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// The text of the error a load raises, or nothing.
std::optional<QString> loadError(tk::Image &image, const QString &name)
{
    // Only the toolkit's error becomes a text; an exception of another type passes through and
    // fails the test.
    try {
        image.loadFromFile(name);
    } catch (const tk::Error &error) {
        return error.text();
    }
    return std::nullopt;
}

// A black window holding one 20 x 10 image control at (10, 10).
struct Window
{
    tk::Form form{QStringLiteral("Essai")};
    // Created by the form and not deleted here.
    tk::Image *image;

    Window()
    {
        form.setClientSize(60, 40);
        form.setColor(tk::color::black);
        image = form.add<tk::Image>();
        image->setBounds(10, 10, 20, 10);
    }

    // Renders the form into an image without needing it on the screen. The coordinates are the
    // window's, so (15, 15) is inside the control and 5 pixels from its left and top edges.
    QColor shownAt(int x, int y) const { return form.widget()->grab().toImage().pixelColor(x, y); }
};

QString bmpsuite()
{
    // The macro must be a string literal, since it is joined to the next one when compiling.
    return QStringLiteral(LUCIMAL_TEST_DATA "/bmpsuite");
}

// Qt's own decoding, straight from the bytes, with fresh heap memory filled with a given byte
// (where the C library allows it): pixels that Qt leaves unwritten then show that byte.
QImage qtDecoding(const QByteArray &bytes, int heapFill)
{
#ifdef __GLIBC__
    // The setting holds for the whole process, so it is switched off again right after the
    // decoding.
    mallopt(M_PERTURB, heapFill);
#else
    Q_UNUSED(heapFill);
#endif
    QImage picture = QImage::fromData(bytes, "BMP");
#ifdef __GLIBC__
    mallopt(M_PERTURB, 0);
#endif
    // One common format, since QImage equality also compares formats. A failed decoding stays a
    // null image.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// One bit a pixel, with every pixel set to index 1. A row of 95 pixels takes 12 bytes, already a
// multiple of 4, so 18 rows take 216 bytes.
QByteArray monoBitmapBytes(QSize size)
{
    QImage picture(size, QImage::Format_Mono);
    picture.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// A 4 x 2 picture coded in runs of 8-bit indices: a red row under a green one.
QByteArray runLengthBitmapBytes()
{
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    const QByteArray palette("\x00\xa0\x00\x00\x00\x00\xff\x00", 8);
    const QByteArray runs("\x04\x01\x00\x00\x04\x00\x00\x01", 8);
    QByteArray bytes = "BM";
    // Writes the bytes in the little-endian order of the format, whatever the order of the
    // machine.
    const auto put32 = [&](quint32 value) {
        char le[4];
        qToLittleEndian(value, le);
        bytes.append(le, 4);
    };
    const auto put16 = [&](quint16 value) {
        char le[2];
        qToLittleEndian(value, le);
        bytes.append(le, 2);
    };
    // The size of the whole file: 14 bytes of file header, 40 of picture header, 8 of palette and
    // 8 of runs, 70 in all.
    put32(14 + 40 + 8 + 8);
    put32(0);
    // Where the pixel data starts, byte 62. It depends on the palette being appended before the
    // runs below.
    put32(14 + 40 + 8);
    // The picture header starts here with its own length, then width and height. A positive height
    // means that the bottom row comes first.
    put32(40);
    put32(4);
    put32(2);
    put16(1);
    put16(8);
    put32(1); // run-length coded, 8 bits
    // The length of the runs; it has to change along with them.
    put32(8);
    put32(0);
    put32(0);
    // Colours in the palette, 4 bytes each, matching its 8 bytes.
    put32(2);
    put32(0);
    return bytes + palette + runs;
}

// Overwrites four bytes in place, so at + 4 must not exceed the size. data() detaches first, which
// leaves other copies of the array unchanged.
void setLittleEndian32(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

// Each test writes bitmap files into a fresh temporary directory, loads them by bare name into an
// image control and checks three things: the error raised, the picture kept by the control and the
// pixels painted. The names resolve because that directory is the current one while dir_ exists.
// Tests that limit how much of a file is read compare two values of bytesReadSoFar() around the
// loads.
class PictureLoadingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failedLoads_data();
    void failedLoads();
    void emptyFileClearsThePictureWithoutError();
    void everyLoadReadsTheFileAgain();
    void failureReachesTheApplicationsReport();
    void pictureShowsAtItsOwnSize_data();
    void pictureShowsAtItsOwnSize();
    void tallPictureUnderAnotherControl();
    void pictureFollowedByMoreBytes_data();
    void pictureFollowedByMoreBytes();
    void headerAnnouncingTooMuchIsRefusedUnread_data();
    void headerAnnouncingTooMuchIsRefusedUnread();
    void realWorldBitmaps_data();
    void realWorldBitmaps();

private:
    // One directory for each data row, so files written by one row cannot satisfy or upset the
    // next.
    std::unique_ptr<TempDir> dir_;
};

void PictureLoadingTest::init()
{
    dir_ = std::make_unique<TempDir>();
}

void PictureLoadingTest::cleanup()
{
    // Released here because the assignment in init would create the next directory before removing
    // this one.
    dir_.reset();
}

void PictureLoadingTest::failedLoads_data()
{
    const QByteArray good = bitmapBytes(QSize(20, 10), green);
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QString cannotOpen = QStringLiteral("Impossible d'ouvrir le fichier %1");
    const QString incorrect = QStringLiteral("Image bitmap incorrecte");
    // An empty "bytes" with a name means no file at all.
    QTest::newRow("missing") << "1v.BMP" << QByteArray() << cannotOpen.arg("1v.BMP");
    // The test also writes 0v.BMP, so this row needs a file system that tells the two names apart.
    QTest::newRow("other case") << "0V.BMP" << QByteArray() << cannotOpen.arg("0V.BMP");
    // The bytes are a marker that makes the test create a directory of that name.
    QTest::newRow("directory") << "vir0.BMP" << QByteArray("<dir>") << cannotOpen.arg("vir0.BMP");
    // The explicit length keeps the zero bytes inside the literal.
    QTest::newRow("not BM") << "0.BMP" << QByteArray("GIF89a\x14\0\x0a\0", 10) << incorrect;
    QTest::newRow("bm lower case") << "0.BMP" << ("bm" + good.mid(2)) << incorrect;
    QTest::newRow("BM only") << "0.BMP" << QByteArray("BM") << incorrect;
    QTest::newRow("BM and noise") << "0.BMP" << QByteArray("BM0123456789abcdefghijklmnop")
                                  << incorrect;
    QTest::newRow("header only") << "0.BMP" << good.left(54) << incorrect;
    // Four whole rows of 60 bytes and 7 bytes of the fifth, 301 bytes of the 654.
    QTest::newRow("cut in the rows") << "0.BMP" << good.left(54 + 20 * 3 * 4 + 7) << incorrect;
    // The smallest possible cut: 653 bytes, with only the last row incomplete.
    QTest::newRow("last byte missing") << "0.BMP" << good.chopped(1) << incorrect;
}

void PictureLoadingTest::failedLoads()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    if (bytes == "<dir>")
        QDir(dir_->path()).mkdir(name);
    else if (!bytes.isEmpty())
        dir_->write(name, bytes);
    dir_->write(QStringLiteral("0v.BMP"), bitmapBytes(QSize(20, 10), red));

    Window window;
    // A first successful load gives the control a picture that the failure could wrongly clear.
    window.image->loadFromFile(QStringLiteral("0v.BMP"));
    // The expected text is wrapped in an optional, so a load that raises nothing compares unequal.
    QCOMPARE(loadError(*window.image, name), std::optional<QString>(error));
    // The control keeps the picture it showed.
    QCOMPARE(window.image->picture().pixelColor(0, 0), red);
    QCOMPARE(window.shownAt(15, 15), red);
}

void PictureLoadingTest::emptyFileClearsThePictureWithoutError()
{
    dir_->write(QStringLiteral("0.BMP"), bitmapBytes(QSize(20, 10), red));
    // Present but with no bytes, unlike a missing file, which is an error.
    dir_->write(QStringLiteral("1.BMP"), QByteArray());
    Window window;
    window.image->loadFromFile(QStringLiteral("0.BMP"));
    QCOMPARE(loadError(*window.image, QStringLiteral("1.BMP")), std::nullopt);
    QVERIFY(window.image->picture().isNull());
    // The red pixel gives way to the form's own colour, so the control was repainted and not
    // merely emptied.
    QCOMPARE(window.shownAt(15, 15), tk::color::black);
}

void PictureLoadingTest::everyLoadReadsTheFileAgain()
{
    Window window;
    dir_->write(QStringLiteral("1.BMP"), bitmapBytes(QSize(20, 10), red));
    window.image->loadFromFile(QStringLiteral("1.BMP"));
    QCOMPARE(window.shownAt(15, 15), red);
    // Same name, same dimensions and same length of 654 bytes: only the contents tell the two
    // files apart.
    dir_->write(QStringLiteral("1.BMP"), bitmapBytes(QSize(20, 10), green));
    window.image->loadFromFile(QStringLiteral("1.BMP"));
    QCOMPARE(window.shownAt(15, 15), green);
    // Back to bytes already shown once, and the other way again.
    dir_->write(QStringLiteral("1.BMP"), bitmapBytes(QSize(20, 10), red));
    window.image->loadFromFile(QStringLiteral("1.BMP"));
    QCOMPARE(window.shownAt(15, 15), red);
    dir_->write(QStringLiteral("1.BMP"), bitmapBytes(QSize(20, 10), green));
    window.image->loadFromFile(QStringLiteral("1.BMP"));
    QCOMPARE(window.shownAt(15, 15), green);
    // With the file gone, a picture remembered from earlier loads must not stand in for it.
    dir_->remove(QStringLiteral("1.BMP"));
    QVERIFY(loadError(*window.image, QStringLiteral("1.BMP")).has_value());
}

void PictureLoadingTest::failureReachesTheApplicationsReport()
{
    ErrorRecorder errors;
    Window window;
    bool afterTheLoad = false;
    // The error leaves the lambda and is caught by dispatch, which passes it to the application's
    // report.
    tk::Application::instance().dispatch([&] {
        window.image->loadFromFile(QStringLiteral("1v.BMP"));
        afterTheLoad = true;
    });
    QVERIFY(!afterTheLoad);
    // Comparing the whole list also proves that there was a single report. The report ends the
    // text with a full stop, which the error's own text lacks.
    QCOMPARE(errors.messages(),
             QStringList{QStringLiteral("Impossible d'ouvrir le fichier 1v.BMP.")});
}

void PictureLoadingTest::pictureShowsAtItsOwnSize_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<QColor>("shown");
    // Window coordinates; the control covers x 10..29 and y 10..19.
    QTest::newRow("exact, top left") << QSize(20, 10) << QPoint(10, 10) << red;
    QTest::newRow("exact, bottom right") << QSize(20, 10) << QPoint(29, 19) << red;
    QTest::newRow("larger, inside") << QSize(40, 30) << QPoint(29, 19) << red;
    // The picture would reach x 49, but the control ends at 29, so 30 is the first column outside
    // it.
    QTest::newRow("larger, clipped right") << QSize(40, 30) << QPoint(30, 15) << tk::color::black;
    QTest::newRow("larger, clipped below") << QSize(40, 30) << QPoint(15, 20) << tk::color::black;
    // A 5 x 4 picture covers x 10 to 14 and y 10 to 13, so this is its last pixel; the next two
    // rows look one pixel further.
    QTest::newRow("smaller, inside") << QSize(5, 4) << QPoint(14, 13) << red;
    QTest::newRow("smaller, beside it") << QSize(5, 4) << QPoint(15, 13) << tk::color::black;
    QTest::newRow("smaller, below it") << QSize(5, 4) << QPoint(14, 14) << tk::color::black;
}

void PictureLoadingTest::pictureShowsAtItsOwnSize()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QPoint, where);
    QFETCH(QColor, shown);
    dir_->write(QStringLiteral("1.BMP"), bitmapBytes(pictureSize, red));
    Window window;
    window.image->loadFromFile(QStringLiteral("1.BMP"));
    // Loading must not resize the control to fit its picture.
    QCOMPARE(window.image->bounds(), QRect(10, 10, 20, 10));
    QCOMPARE(window.shownAt(where.x(), where.y()), shown);
}

// A tall picture partly covered by a control above it is drawn in bands: every band shows,
// and the control above stays on top.
void PictureLoadingTest::tallPictureUnderAnotherControl()
{
    dir_->write(QStringLiteral("0v.BMP"), bitmapBytes(QSize(20, 150), red));
    dir_->write(QStringLiteral("0.BMP"), bitmapBytes(QSize(40, 10), green));
    tk::Form form(QStringLiteral("Essai"));
    form.setClientSize(60, 170);
    form.setColor(tk::color::black);
    tk::Image *tall = form.add<tk::Image>();
    tall->setBounds(10, 10, 20, 150);
    // Added second, so it lies above the tall one. It covers y 80 to 89, and x 20 is inside both.
    tk::Image *across = form.add<tk::Image>();
    across->setBounds(0, 80, 40, 10);
    across->loadFromFile(QStringLiteral("0.BMP"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));
    // Loaded once the window is exposed, so the picture arrives through a repaint of a window
    // already on the screen.
    tall->loadFromFile(QStringLiteral("0v.BMP"));
    QCoreApplication::processEvents();
    const QImage shown = form.widget()->grab().toImage();
    // Rows 79 and 90 touch the control above from either side, and 159 is the last row of the
    // picture.
    for (int y : {10, 41, 42, 79, 90, 120, 159})
        QCOMPARE(shown.pixelColor(20, y), red);
    QCOMPARE(shown.pixelColor(20, 85), green);
    QCOMPARE(shown.pixelColor(20, 160), tk::color::black);
}

void PictureLoadingTest::pictureFollowedByMoreBytes_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("hole");
    const QList<std::pair<const char *, QByteArray>> pictures = {
        {"horizontal bar", TempDir::shippedFile(QStringLiteral("0.BMP"))},
        {"one bit a pixel", monoBitmapBytes(QSize(95, 18))},
        {"run-length coded", runLengthBitmapBytes()},
    };
    for (const auto &[name, bytes] : pictures) {
        QTest::addRow("%s, 1 MB of other bytes", name) << bytes << false;
        QTest::addRow("%s, 2 GB in all", name) << bytes << true;
    }
}

// Whatever follows a picture in its file is no part of it and is not read: every load reads
// about the picture's own bytes, and shows the same picture as the file without the rest.
void PictureLoadingTest::pictureFollowedByMoreBytes()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, hole);
    QVERIFY(!picture.isEmpty());
    // The picture is first loaded by itself, as the reference for the loads with a tail.
    dir_->write(QStringLiteral("1.BMP"), picture);
    Window window;
    window.image->loadFromFile(QStringLiteral("1.BMP"));
    const QImage alone = window.image->picture();
    QVERIFY(!alone.isNull());

    // 2 GB is 2147483648, one more than a signed 32-bit integer holds; the first factor makes the
    // product 64-bit.
    const qint64 size = hole ? qint64(2) * 1024 * 1024 * 1024 : picture.size() + 1024 * 1024;
    if (hole)
        dir_->writeWithHole(QStringLiteral("1.BMP"), picture, size);
    else
        dir_->write(QStringLiteral("1.BMP"), picture + QByteArray(1024 * 1024, '\x5a'));
    QCOMPARE(QFileInfo(QStringLiteral("1.BMP")).size(), size);

    // Cleared, so that the comparisons below cannot pass on the picture left from the first load.
    window.image->setPicture(QImage());
    constexpr int loads = 20;
    const qint64 readBefore = bytesReadSoFar();
    for (int load = 0; load < loads; ++load) {
        QCOMPARE(loadError(*window.image, QStringLiteral("1.BMP")), std::nullopt);
        QCOMPARE(window.image->picture(), alone);
    }
    const qint64 read = bytesReadSoFar() - readBefore;
    // The picture's bytes, and at most the size of a colour table beyond them.
    const qint64 allowed = loads * (picture.size() + 4096);
    QVERIFY2(read >= 0 && read <= allowed,
             qPrintable(QStringLiteral("%1 bytes read, %2 allowed").arg(read).arg(allowed)));

    // Other pixels before the same tail are other pixels on the screen.
    const QByteArray green = bitmapBytes(QSize(20, 10), ::green);
    if (hole)
        dir_->writeWithHole(QStringLiteral("1.BMP"), green, size);
    else
        dir_->write(QStringLiteral("1.BMP"), green + QByteArray(1024 * 1024, '\x5a'));
    window.image->loadFromFile(QStringLiteral("1.BMP"));
    QCOMPARE(window.shownAt(15, 15), ::green);
}

void PictureLoadingTest::headerAnnouncingTooMuchIsRefusedUnread_data()
{
    // Each row alters a fresh copy of a good file, so only the fields set there can cause the
    // refusal.
    const QByteArray bar = TempDir::shippedFile(QStringLiteral("0.BMP"));
    QTest::addColumn<QByteArray>("header");
    QByteArray farPixels = bar;
    // The field at byte 10 says where the pixels start. The value is 256 below 2 GB, so it is
    // still inside the file the test writes and positive as a signed number.
    setLittleEndian32(farPixels, 10, 0x7fffff00);
    QTest::newRow("pixels 2 GB into the file") << farPixels;
    QByteArray longHeader = bar;
    // The field at byte 14 is the length of the picture header.
    setLittleEndian32(longHeader, 14, 0x7fffff00);
    QTest::newRow("a header of 2 GB") << longHeader;
    QByteArray huge = bar;
    // Width and height. The product is 10 000 000 000 pixels, too many for 32 bits, and 1.25 GB
    // even at one bit a pixel.
    setLittleEndian32(huge, 18, 100'000);
    setLittleEndian32(huge, 22, 100'000);
    QTest::newRow("100000 x 100000 pixels") << huge;
}

// More than any picture the reader takes: refused from the headers, with the rest unread.
void PictureLoadingTest::headerAnnouncingTooMuchIsRefusedUnread()
{
    QFETCH(QByteArray, header);
    dir_->write(QStringLiteral("0v.BMP"), bitmapBytes(QSize(20, 10), red));
    dir_->writeWithHole(QStringLiteral("1.BMP"), header, qint64(2) * 1024 * 1024 * 1024);
    Window window;
    window.image->loadFromFile(QStringLiteral("0v.BMP"));

    // Taken after the good picture is loaded, so its bytes do not count.
    const qint64 readBefore = bytesReadSoFar();
    QCOMPARE(loadError(*window.image, QStringLiteral("1.BMP")),
             std::optional<QString>(QStringLiteral("Image bitmap incorrecte")));
    const qint64 read = bytesReadSoFar() - readBefore;
    // At most 69632 bytes of a 2 GB file: room for the headers and some buffering, not for the
    // rest.
    QVERIFY2(read >= 0 && read <= 64 * 1024 + 4096, qPrintable(QString::number(read)));
    QCOMPARE(window.shownAt(15, 15), red);
}

void PictureLoadingTest::realWorldBitmaps_data()
{
    QTest::addColumn<QString>("path");
    QDirIterator files(bmpsuite(), {QStringLiteral("*.bmp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << files.next();
    // The files are part of the tree: without them this test would prove nothing.
    if (paths.isEmpty())
        QFAIL(qPrintable(QStringLiteral("no bitmap files in ") + bmpsuite()));
    // The iterator gives no fixed order; sorting keeps the rows in the same order on every
    // machine.
    paths.sort();
    for (const QString &path : paths)
        QTest::newRow(qPrintable(QDir(bmpsuite()).relativeFilePath(path))) << path;
}

void PictureLoadingTest::realWorldBitmaps()
{
    QFETCH(QString, path);
    QFile source(path);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    dir_->write(QStringLiteral("1.BMP"), bytes);

    Window window;
    const std::optional<QString> error = loadError(*window.image, QStringLiteral("1.BMP"));
    // Files under g/ must load. The others may be refused or accepted, but each outcome has its
    // own checks below.
    const bool good = QDir(bmpsuite()).relativeFilePath(path).startsWith(QLatin1String("g/"));
    if (error) {
        QVERIFY2(!good, qPrintable(*error));
        QCOMPARE(*error, QStringLiteral("Image bitmap incorrecte"));
        // Nothing was loaded before, so a refused file must leave the control without a picture.
        QVERIFY(window.image->picture().isNull());
        return;
    }
    const QImage shown = window.image->picture();
    QVERIFY(!shown.isNull());
    window.form.widget()->grab(); // painting it must not fail either
    if (good)
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 QImage(path).convertToFormat(QImage::Format_ARGB32));
    // Accepted only when Qt decodes it whole: the same picture whatever memory it was given.
    const QImage qtPicture = qtDecoding(bytes, 0x11);
    // Two decodings over different heap contents: a pixel that Qt never wrote would differ between
    // them, and the file should then have been refused.
    QCOMPARE(qtDecoding(bytes, 0x77), qtPicture);
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), qtPicture);
}

// With Qt Widgets this creates the QApplication that forms and image controls need before any test
// runs.
QTEST_MAIN(PictureLoadingTest)
#include "test_picture_loading.moc"
