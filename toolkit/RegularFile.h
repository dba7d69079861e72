#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tk {

// The whole content of the regular file of that name, or nothing when there is none or it
// cannot be read. A folder, a pipe or a device of that name is refused without being read:
// reading it would fail, block or never end.
std::optional<QByteArray> readRegularFile(const QString &fileName);

} // namespace tk
