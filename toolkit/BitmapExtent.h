// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace tk {

// How many bytes from its start a Windows bitmap file can need, from what its headers
// announce: the headers, the colour table and the pixel rows, or for a run-length coded
// picture the longest coding of its pixels. Bytes past it are no part of the picture.
// `start` holds the first bitmapHeadersSize bytes of the file, or all of a shorter one; a file
// that ends within its headers needs at least those.
qint64 bitmapExtent(const QByteArray &start);

// Enough of a file to hold its headers.
constexpr qsizetype bitmapHeadersSize = 14 + 124;

} // namespace tk
