#pragma once

#include "resources/artwork/Artwork.h"

#include <QImage>
#include <QPixmap>

namespace tk {

// A button picture: the normal image and the greyed copy drawn while the button is disabled.
// The olive of the drawing's background is transparent.
class Glyph
{
public:
    Glyph() = default;
    static Glyph fromImage(const QImage &drawing);
    // One of the drawn glyphs, size x size pixels.
    static Glyph fromArtwork(art::GlyphId id, int size);

    bool isNull() const { return normal_.isNull(); }
    QSize size() const { return normal_.size() / normal_.devicePixelRatio(); }
    const QPixmap &normal() const { return normal_; }
    // Made the first time it is drawn: most buttons are never disabled.
    const QPixmap &disabled() const;

private:
    QPixmap normal_;
    mutable QPixmap disabled_;
};

} // namespace tk
