// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "resources/artwork/Artwork.h"

#include <QImage>

// The pictures that the build also draws in advance (PreDrawn.h), drawn here every time they
// are asked for: what the build-time tool runs, and what a request it did not foresee gets.
namespace art::drawing {

// The same pictures as art::litDigit() and art::programIcon().
QImage litDigit();
QImage programIcon();
// The same picture as art::transparentGlyph().
QImage transparentGlyph(GlyphId id, int size, qreal devicePixelRatio);

} // namespace art::drawing
