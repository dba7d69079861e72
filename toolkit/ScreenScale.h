// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tk {

// Qt's painter never draws below one device pixel for each pixel of a window (it takes a ratio
// under one for one), while the window, its clip and its controls' places do shrink: with a
// scale factor under one, controls are drawn at full size into a window of half the size,
// clipped, or not at all. Called before the application object is made, this raises a
// QT_SCALE_FACTOR under one to one; a screen too small for a window then scrolls it.
void keepScaleDrawable();

// The scale factor Qt is to use for a QT_SCALE_FACTOR of this text: the same text, or "1" for a
// number under one.
const char *drawableScale(const char *asked);

} // namespace tk
