#pragma once

#include "resources/artwork/Artwork.h"
#include "toolkit/Glyph.h"

// A drawn glyph ready for a button, with its greyed copy.
inline tk::Glyph buttonGlyph(art::GlyphId id, int size)
{
    return tk::Glyph::fromImage(art::glyph(id, size));
}
