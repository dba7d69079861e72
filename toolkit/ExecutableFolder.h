// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace tk {

// The folder that holds the running executable, as the kernel knows it (links resolved), not
// argv[0] searched along PATH; empty when the kernel does not say.
QString executableFolder();

} // namespace tk
