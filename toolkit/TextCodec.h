#pragma once

#include <QByteArray>
#include <QString>

namespace tk {

// The bytes of a text written on a French classroom computer, in Windows-1252.
QString decodeWindows1252(const QByteArray &bytes);

} // namespace tk
