// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/artwork/PreDrawn.h"

#include "resources/artwork/Drawing.h"
#include "resources/artwork/StartupPictures.h"

#include <algorithm>
#include <array>
#include <iterator>

// The main menu's pictures come from pixel arrays drawn at build time by the same drawing code
// (resources/tools/draw_startup_pictures.cpp): drawing them again at every start cost more
// than the rest of the menu's own code.
namespace art {

namespace {

using startup_pictures::Kind;
using startup_pictures::Picture;

// The compiled-in pixels, wrapped and not copied: they are read-only, and a picture made from
// them copies them only if someone paints on it.
QImage wrapped(const Picture &picture)
{
    QImage image(static_cast<const uchar *>(picture.pixels), picture.width, picture.height,
                 picture.bytesPerLine, picture.format);
    if (picture.colourCount > 0)
        image.setColorTable(QList<QRgb>(picture.colours, picture.colours + picture.colourCount));
    image.setDevicePixelRatio(picture.devicePixelRatio);
    return image;
}

const Picture *find(Kind kind, GlyphId glyph = GlyphId::Lamp, int size = 0,
                    qreal devicePixelRatio = 1)
{
    for (const Picture *picture : startup_pictures::all)
        if (picture->kind == kind &&
            (kind != Kind::Glyph || (picture->glyph == int(glyph) && picture->size == size &&
                                     picture->devicePixelRatio == devicePixelRatio)))
            return picture;
    return nullptr;
}

// One image per picture for the whole run, made on first use (from any thread), so that every
// request shares the same pixels.
const QImage &shared(const Picture &picture)
{
    constexpr std::size_t count = std::size(startup_pictures::all);
    static const std::array<QImage, count> images = [] {
        std::array<QImage, count> made;
        for (std::size_t index = 0; index < count; ++index)
            made[index] = wrapped(*startup_pictures::all[index]);
        return made;
    }();
    const auto found =
        std::find(std::begin(startup_pictures::all), std::end(startup_pictures::all), &picture);
    return images[std::size_t(found - std::begin(startup_pictures::all))];
}

} // namespace

QImage litDigit()
{
    const Picture *picture = find(Kind::LitDigit);
    return picture ? shared(*picture) : drawing::litDigit();
}

QImage programIcon()
{
    const Picture *picture = find(Kind::ProgramIcon);
    return picture ? shared(*picture) : drawing::programIcon();
}

QImage transparentGlyph(GlyphId id, int size, qreal devicePixelRatio)
{
    const Picture *picture = find(Kind::Glyph, id, size, devicePixelRatio);
    return picture ? shared(*picture) : drawing::transparentGlyph(id, size, devicePixelRatio);
}

QList<PreDrawnPicture> preDrawnPictures()
{
    QList<PreDrawnPicture> pictures;
    for (const Picture *picture : startup_pictures::all) {
        const auto kind = picture->kind == Kind::LitDigit      ? PreDrawnPicture::Kind::LitDigit
                          : picture->kind == Kind::ProgramIcon ? PreDrawnPicture::Kind::ProgramIcon
                                                               : PreDrawnPicture::Kind::Glyph;
        pictures.append({kind, GlyphId(picture->glyph), picture->size, picture->devicePixelRatio,
                         shared(*picture)});
    }
    return pictures;
}

} // namespace art
