// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "resources/artwork/Artwork.h"

#include <QImage>
#include <QList>

namespace art {

// One of the pictures drawn at build time, with the request it answers.
struct PreDrawnPicture
{
    enum class Kind
    {
        LitDigit,
        ProgramIcon,
        Glyph
    };
    Kind kind = Kind::LitDigit;
    GlyphId glyph = GlyphId::Lamp; // for a glyph
    int size = 0;                  // a glyph's size in logical pixels
    qreal devicePixelRatio = 1;
    QImage picture; // shares the compiled-in pixels
};

// Every picture drawn at build time, as the program shows them.
QList<PreDrawnPicture> preDrawnPictures();

} // namespace art
