// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace tk {

// The bytes of a text written on a French classroom computer, in Windows-1252.
QString decodeWindows1252(const QByteArray &bytes);

// The same decoding from a table of our own, used where Qt has no Windows-1252 converter;
// declared here so that the table can be checked against the system's.
QString decodeWindows1252WithTable(const QByteArray &bytes);

} // namespace tk
