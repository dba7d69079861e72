// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Glyph.h"

#include "toolkit/Colors.h"
#include "toolkit/RecentCache.h"

#include <QCoreApplication>
#include <QPainter>

namespace tk {

namespace {

// The classic greyed look: dark pixels become a grey shape with a white shadow below right.
QImage greyedCopy(const QImage &image)
{
    QImage shape(image.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) != 0 && qGray(pixel) < 224)
                shape.setPixel(x, y, qRgba(0, 0, 0, 255));
        }
    QImage greyed(image.size(), QImage::Format_ARGB32);
    greyed.fill(Qt::transparent);
    QPainter painter(&greyed);
    auto tinted = [&](const QColor &tint) {
        QImage copy = shape;
        QPainter p(&copy);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(copy.rect(), tint);
        return copy;
    };
    painter.drawImage(1, 1, tinted(color::white));
    painter.drawImage(0, 0, tinted(color::grey));
    return greyed;
}

} // namespace

Glyph Glyph::fromImage(const QImage &drawing)
{
    Glyph glyph;
    glyph.pictures_ = std::make_shared<Pictures>();
    glyph.pictures_->normal = QPixmap::fromImage(art::withTransparentGround(drawing));
    return glyph;
}

Glyph Glyph::fromArtwork(art::GlyphId id, int size)
{
    // Several buttons show the same glyph at the same size: they share one, drawn and made
    // transparent the first time one of them is shown. Kept until the application object goes,
    // with the pictures it made.
    struct Drawn
    {
        art::GlyphId id = art::GlyphId::Lamp;
        int size = 0;
        bool operator==(const Drawn &) const = default;
    };
    static RecentCache<Drawn, Glyph, 32> drawn;
    static const bool clearedAtExit = (qAddPostRoutine([] { drawn.clear(); }), true);
    Q_UNUSED(clearedAtExit);
    return drawn.get({id, size}, [&] {
        Glyph glyph;
        glyph.pictures_ = std::make_shared<Pictures>();
        glyph.pictures_->artwork = std::pair(id, size);
        return glyph;
    });
}

bool Glyph::isNull() const
{
    return !pictures_ || (!pictures_->artwork && pictures_->normal.isNull());
}

QSize Glyph::size() const
{
    if (isNull())
        return {};
    if (pictures_->normal.isNull())
        return {pictures_->artwork->second, pictures_->artwork->second};
    return pictures_->normal.size() / pictures_->normal.devicePixelRatio();
}

const QPixmap &Glyph::normal() const
{
    static const QPixmap none;
    if (!pictures_)
        return none;
    if (pictures_->normal.isNull() && pictures_->artwork) {
        // At a ratio of 1, as every glyph is drawn: on a scaled screen Qt scales it.
        const auto [id, size] = *pictures_->artwork;
        pictures_->normal = QPixmap::fromImage(art::transparentGlyph(id, size));
    }
    return pictures_->normal;
}

const QPixmap &Glyph::disabled() const
{
    if (pictures_ && pictures_->disabled.isNull() && !normal().isNull()) {
        pictures_->disabled = QPixmap::fromImage(greyedCopy(normal().toImage()));
        pictures_->disabled.setDevicePixelRatio(normal().devicePixelRatio());
    }
    return pictures_ ? pictures_->disabled : normal();
}

} // namespace tk
