// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// The bytes this process has read through the system so far, from files, pipes and sockets
// alike (Linux's count in /proc/self/io). The difference across an operation bounds what the
// operation read.
qint64 bytesReadSoFar();
