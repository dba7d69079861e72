// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Image.h"

#include "toolkit/BitmapExtent.h"
#include "toolkit/Error.h"
#include "toolkit/PaintedImage.h"
#include "toolkit/RecentCache.h"
#include "toolkit/RegularFile.h"
#include "toolkit/ServerLook.h"

#include <QBuffer>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>

namespace tk {

class ImageWidget : public QWidget
{
public:
    ImageWidget()
    {
        server_.onDropped = [this] { update(); };
    }

    QImage picture;
    bool stretch = false;

    // Shows the picture from the X server where it can (see ServerLook); false where Qt is to
    // paint it.
    bool shownByServer()
    {
        if (picture.isNull() || stretch) {
            server_.hide();
            return false;
        }
        const QImage &shown = inPaintedFormat();
        const qreal ratio = devicePixelRatioF();
        if (shown.hasAlphaChannel() || shown.format() != QImage::Format_RGB32 ||
            ratio != int(ratio) || !ServerLook::available()) {
            server_.hide();
            return false;
        }
        return server_.show(atScale(shown, int(ratio)));
    }

    // A picture that covers the whole control hides what lies behind it: Qt then leaves the
    // window's background and the controls below unpainted when only the picture changes.
    void updateOpacity()
    {
        const bool covers = stretch || (picture.width() >= width() && picture.height() >= height());
        setAttribute(Qt::WA_OpaquePaintEvent,
                     !picture.isNull() && covers && !picture.hasAlphaChannel());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        updateOpacity();
    }

    void paintPicture(QPaintEvent *event)
    {
        if (picture.isNull())
            return;
        const QImage &shown = inPaintedFormat();
        if (!stretch && copiedIntoBackingStore(shown, event->region()))
            return;
        QPainter painter(this);
        if (stretch) {
            painter.drawImage(rect(), shown);
            return;
        }
        // Through a clip that is not a plain rectangle (a control overlapping this one), Qt's
        // raster engine draws a picture span by span, and from about a hundred rows on splits
        // it between the threads of its pool. Each rectangle of the exposed area is drawn on
        // its own through a rectangular clip instead: a plain copy of its rows.
        const QRegion &exposed = event->region();
        const bool oneRect = exposed.rectCount() == 1;
        for (const QRect &rect : exposed) {
            const QRect part = rect & shown.rect();
            if (part.isEmpty())
                continue;
            if (!oneRect)
                painter.setClipRect(part);
            painter.drawImage(part.topLeft(), shown, part);
        }
    }

    void paintEvent(QPaintEvent *event) override
    {
        paintPicture(event);
        // Shown from the X server from its first painting on.
        if (!server_.isShown())
            shownByServer();
    }

private:
    // Where a painter would only copy the picture's pixels (an opaque picture in the window's
    // own format, the window at a whole scale), its rows are copied straight into the window's
    // backing store, each pixel made a square of the scale: a painter begun on the widget would
    // cost more than the copy itself. What lies outside the picture is left as Qt painted it
    // before (the parent's background, see updateOpacity()). False where it cannot be done.
    bool copiedIntoBackingStore(const QImage &shown, const QRegion &region)
    {
        if (shown.hasAlphaChannel() || shown.devicePixelRatio() != 1)
            return false;
        QPoint offset;
        QPaintDevice *device = sharedPainter() ? nullptr : redirected(&offset);
        if (!painted_.find(*this, device, offset, PaintedImage::BackingStoreOnly))
            return false;
        QImage &target = *painted_.backingStore();
        const qreal ratio = target.devicePixelRatio();
        const int scale = int(ratio);
        if (scale != ratio || !target.isDetached() || !storedAlike(shown.format(), target.format()))
            return false;
        const QRect pictureArea(QPoint(), shown.size() * scale);
        for (const QRect &exposed : painted_.devicePixels(region)) {
            const QRect part = exposed & pictureArea;
            if (!part.isEmpty())
                copyPart(shown, part, scale, target, painted_.area().topLeft());
        }
        return true;
    }

    // Copies what falls in part (device pixels from the control's top left corner) of the
    // picture at that scale into the target, where the control's corner is at.
    static void copyPart(const QImage &shown, const QRect &part, int scale, QImage &target,
                         QPoint at)
    {
        const int bytesPerPixel = target.depth() / 8;
        const qsizetype stride = target.bytesPerLine();
        const qsizetype shownStride = shown.bytesPerLine();
        const size_t rowBytes = size_t(part.width()) * size_t(bytesPerPixel);
        uchar *to =
            target.bits() + (at.y() + part.top()) * stride + (at.x() + part.left()) * bytesPerPixel;
        if (scale == 1) {
            const uchar *from =
                shown.constBits() + part.top() * shownStride + part.left() * bytesPerPixel;
            for (int rows = part.height(); rows > 0; --rows, to += stride, from += shownStride)
                std::memcpy(to, from, rowBytes);
            return;
        }
        for (int y = part.top(); y <= part.bottom(); ++y, to += stride) {
            // A row of the same picture row as the one above is a copy of it.
            if (y > part.top() && y % scale != 0) {
                std::memcpy(to, to - stride, rowBytes);
                continue;
            }
            const uchar *from = shown.constScanLine(y / scale);
            uchar *pixel = to;
            for (int x = part.left(); x <= part.right(); ++x, pixel += bytesPerPixel)
                std::memcpy(pixel, from + x / scale * bytesPerPixel, size_t(bytesPerPixel));
        }
    }

    // Whether a picture's pixels are stored in the target as they are in the picture: an
    // opaque pixel is the same four bytes in RGB32 and in premultiplied ARGB32, the format of
    // an X window's backing store.
    static bool storedAlike(QImage::Format picture, QImage::Format target)
    {
        return picture == target ||
               (picture == QImage::Format_RGB32 && target == QImage::Format_ARGB32_Premultiplied);
    }

    // A picture of 256 colours or fewer is drawn through a slow general path, again at every
    // paint: it is converted once to the format the window is painted in.
    const QImage &inPaintedFormat()
    {
        if (picture.format() != QImage::Format_Indexed8)
            return picture;
        if (converted_.isNull() || picture.cacheKey() != convertedFrom_) {
            converted_ = picture.convertToFormat(picture.hasAlphaChannel()
                                                     ? QImage::Format_ARGB32_Premultiplied
                                                     : QImage::Format_RGB32);
            convertedFrom_ = picture.cacheKey();
        }
        return converted_;
    }

    // The picture in device pixels, each pixel made a square of the scale as the row copy
    // makes it; made once for each picture and scale.
    const QImage &atScale(const QImage &shown, int scale)
    {
        if (scale == 1)
            return shown;
        if (scaled_.isNull() || scaledFrom_ != shown.cacheKey() ||
            scaled_.devicePixelRatio() != scale) {
            scaled_ = QImage(shown.size() * scale, shown.format());
            for (int y = 0; y < scaled_.height(); ++y) {
                const auto *from =
                    reinterpret_cast<const quint32 *>(shown.constScanLine(y / scale));
                auto *to = reinterpret_cast<quint32 *>(scaled_.scanLine(y));
                for (int x = 0; x < scaled_.width(); ++x)
                    to[x] = from[x / scale];
            }
            scaled_.setDevicePixelRatio(scale);
            scaledFrom_ = shown.cacheKey();
        }
        return scaled_;
    }

    QImage converted_;
    qint64 convertedFrom_ = 0;
    QImage scaled_;
    qint64 scaledFrom_ = 0;
    PaintedImage painted_;
    ServerLook server_{*this};
};

namespace {

Error badBitmap()
{
    return Error(QStringLiteral("Image bitmap incorrecte"));
}

// Qt's reader leaves the pixels it did not get to as they were in the target image (a file
// cut short, an RLE stream that stops early). It reuses a target of the right size and format,
// so decoding into one filled with 0x00 and one filled with 0xFF tells every pixel it wrote.
std::optional<QImage> decodeOver(const QByteArray &bytes, QSize size, QImage::Format format,
                                 int fill)
{
    QImage target(size, format);
    if (target.isNull())
        return std::nullopt;
    std::memset(target.bits(), fill, size_t(target.sizeInBytes()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    if (!reader.read(&target) || target.size() != size || target.format() != format)
        return std::nullopt;
    return target;
}

// Compares the pixels only, not the padding at the end of each line.
bool samePixels(const QImage &a, const QImage &b)
{
    const qsizetype bits = qsizetype(a.width()) * a.depth();
    const qsizetype whole = bits / 8;
    const uchar lastMask = uchar(0xFF << (8 - bits % 8));
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y);
        const uchar *q = b.constScanLine(y);
        if (std::memcmp(p, q, size_t(whole)) != 0)
            return false;
        if (bits % 8 && ((p[whole] ^ q[whole]) & lastMask))
            return false;
    }
    return true;
}

// The size of an uncompressed bitmap whose file holds every row that its header announces:
// Qt's reader then writes every pixel, so one decoding is enough. Any other kind (run-length
// coded, old headers, short files) is checked pixel by pixel instead.
std::optional<QSize> wholeUncompressedSize(const QByteArray &bytes)
{
    constexpr int fileHeaderSize = 14;
    if (bytes.size() < fileHeaderSize + 40)
        return std::nullopt;
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const quint32 headerSize = u32(14);
    const bool knownHeader = headerSize == 40 || headerSize == 52 || headerSize == 56 ||
                             headerSize == 108 || headerSize == 124;
    const qint64 width = qint32(u32(18));
    const qint64 height = qAbs(qint64(qint32(u32(22))));
    const quint16 bitCount = u16(28);
    const quint32 compression = u32(30);
    const quint32 dataOffset = u32(10);
    const bool plain = compression == 0 || (compression == 3 && (bitCount == 16 || bitCount == 32));
    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                            bitCount == 24 || bitCount == 32;
    if (!knownHeader || !plain || !knownDepth || width <= 0 || height == 0 ||
        dataOffset < fileHeaderSize + headerSize)
        return std::nullopt;
    const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
    if (rowBytes > bytes.size() || height > bytes.size() ||
        qint64(dataOffset) + rowBytes * height > bytes.size())
        return std::nullopt;
    return QSize(int(width), int(height));
}

// Byte for byte the same picture; cheaper than comparing pixel by pixel, and a difference in
// the padding only costs one more repaint.
bool sameBytes(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.cacheKey() == b.cacheKey())
        return true;
    return a.size() == b.size() && a.format() == b.format() &&
           a.bytesPerLine() == b.bytesPerLine() && a.colorTable() == b.colorTable() &&
           std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

// What one decoding allocates, rows padded to whole 32-bit words as QImage keeps them.
bool fitsAllocationLimit(QSize size, QImage::Format format)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    const qint64 bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 rowBytes = (qint64(size.width()) * bitsPerPixel + 31) / 32 * 4;
    return limit <= 0 || rowBytes * size.height() <= limit;
}

// No encoding writes more than 8 pixels a byte (1 bit a pixel) or 255 pixels a 2-byte run, so
// a file announcing more pixels than that cannot fill its picture: it is refused before
// anything is allocated for it.
bool canFillEveryPixel(QSize size, qsizetype fileBytes)
{
    constexpr qint64 mostPixelsPerByte = 128;
    return qint64(size.width()) * size.height() <= qint64(fileBytes) * mostPixelsPerByte;
}

// Every load reads its file; decoding the same bytes again would only give the same picture.
// The last few pictures decoded are kept with the bytes they came from, and a file holding
// exactly those bytes is shown without being decoded again. Big files are not kept, nor
// files that fail: they fail again.
QImage decodeRecent(const QByteArray &bytes)
{
    constexpr qsizetype largestKept = 1024 * 1024;
    static RecentCache<QByteArray, QImage, 8> decoded;
    if (const QImage *kept = decoded.find(bytes))
        return *kept;
    QImage picture = Image::decodeBitmap(bytes);
    if (bytes.size() <= largestKept)
        decoded.keep(bytes, picture);
    return picture;
}

} // namespace

// An image is made when its window is first shown; until then it keeps its picture.
Image::Image(Container &parent)
    : Control(parent, [this] {
          auto *made = new ImageWidget;
          made->picture = picture_;
          made->stretch = stretch_;
          return made;
      })
{
    // Whether the picture covers the control is known once it has its bounds.
    whenRealised([this] { image()->updateOpacity(); });
}

ImageWidget *Image::image() const
{
    return static_cast<ImageWidget *>(qtWidget());
}

void Image::setPicture(const QImage &picture)
{
    // The same pixels loaded again show nothing new: the control is not drawn again for them.
    const bool unchanged = sameBytes(picture, picture_);
    picture_ = picture;
    ImageWidget *made = image();
    if (!made)
        return;
    made->picture = picture;
    made->updateOpacity();
    if (!unchanged && !made->shownByServer())
        made->update();
}

const QImage &Image::picture() const
{
    return picture_;
}

void Image::setStretch(bool stretch)
{
    stretch_ = stretch;
    ImageWidget *made = image();
    if (!made)
        return;
    made->stretch = stretch;
    made->updateOpacity();
    if (!made->shownByServer())
        made->update();
}

namespace {

// A file up to this size is read in one go: the usual pictures are a few kilobytes.
constexpr qint64 readWhole = 64 * 1024;

// No picture the reader accepts needs more of its file: at most two bytes of run-length
// coding for each byte of its pixels, within Qt's allocation limit, and room for its headers.
qint64 largestBitmapFile()
{
    return 2 * qint64(QImageReader::allocationLimit()) * 1024 * 1024 + 1024 * 1024;
}

// The bytes of the file that make the picture; a header announcing more than any picture the
// reader accepts is refused before anything more is read.
qint64 bitmapBytesNeeded(const QByteArray &start)
{
    const qint64 needed = bitmapExtent(start);
    if (QImageReader::allocationLimit() > 0 && needed > largestBitmapFile())
        throw badBitmap();
    return needed;
}

} // namespace

QImage Image::decodeBitmap(const QByteArray &file)
{
    if (file.isEmpty())
        return {};
    if (!file.startsWith("BM"))
        throw badBitmap();
    // What a load reads of the file, and so what the picture is made of.
    const QByteArray bytes =
        file.left(qsizetype(std::min<qint64>(bitmapBytesNeeded(file), file.size())));

    QBuffer header;
    header.setData(bytes);
    header.open(QIODevice::ReadOnly);
    QImageReader reader(&header, "bmp");
    if (const std::optional<QSize> whole = wholeUncompressedSize(bytes)) {
        QImage picture;
        if (!reader.read(&picture) || picture.size() != *whole)
            throw badBitmap();
        return picture;
    }
    // A top-down bitmap announces a negative height.
    const QSize announced = reader.size();
    const QSize size(announced.width(), qAbs(announced.height()));
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty() || format == QImage::Format_Invalid || !fitsAllocationLimit(size, format) ||
        !canFillEveryPixel(size, bytes.size()))
        throw badBitmap();

    const std::optional<QImage> overBlack = decodeOver(bytes, size, format, 0x00);
    const std::optional<QImage> overWhite = decodeOver(bytes, size, format, 0xFF);
    if (!overBlack || !overWhite || !samePixels(*overBlack, *overWhite))
        throw badBitmap();
    return *overBlack;
}

void Image::loadFromFile(const QString &fileName)
{
    // All of a small file at once, or the headers first; then no more than they announce, so
    // that whatever follows the picture in a larger file is never read.
    const auto cannotOpen = [&] {
        return Error(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(fileName));
    };
    RegularFile file(fileName);
    QByteArray bytes;
    const bool whole = file.size() <= readWhole;
    if (!file.readUpTo(bytes, whole ? file.size() : bitmapHeadersSize))
        throw cannotOpen();
    if (!whole && bytes.startsWith("BM") && !file.readUpTo(bytes, bitmapBytesNeeded(bytes)))
        throw cannotOpen();
    setPicture(decodeRecent(bytes));
}

} // namespace tk
