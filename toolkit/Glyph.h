// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "resources/artwork/Artwork.h"

#include <QImage>
#include <QPixmap>

#include <memory>
#include <optional>
#include <utility>

namespace tk {

// A button picture: the normal image and the greyed copy drawn while the button is disabled.
// The olive of the drawing's background is transparent. Copies share their pictures.
class Glyph
{
public:
    Glyph() = default;
    static Glyph fromImage(const QImage &drawing);
    // One of the drawn glyphs, size x size pixels, drawn the first time it is shown: most
    // buttons are in windows that are never opened.
    static Glyph fromArtwork(art::GlyphId id, int size);

    bool isNull() const;
    QSize size() const;
    const QPixmap &normal() const;
    // Made the first time it is drawn: most buttons are never disabled.
    const QPixmap &disabled() const;

private:
    struct Pictures
    {
        std::optional<std::pair<art::GlyphId, int>> artwork;
        QPixmap normal;
        QPixmap disabled;
    };
    std::shared_ptr<Pictures> pictures_;
};

} // namespace tk
