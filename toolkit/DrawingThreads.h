// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

class QThreadPool;

namespace tk {

// Qt's painter splits a large fill or picture conversion between the threads of Qt's global
// pool and waits for every part. A pool thread that cannot start (the address space or the
// number of threads used up) leaves its part undone, and the painter waiting for ever. So the
// pool is given its threads once, at start-up, as many as can start up to a few, keeps them for
// the whole run and never starts another: the parts queue for the threads it has.

// Whether a thread can start now: one is started and joined.
bool threadCanStart();

// Gives the pool up to most threads, each started only once canStart() said one can; sets the
// pool to keep them and to start no more. Returns how many it has; with none, any large fill
// would wait for ever, and the pool is left as it was.
int keepDrawingThreads(QThreadPool &pool, int most,
                       const std::function<bool()> &canStart = threadCanStart);

// The same for Qt's global pool, with as many threads as Qt would use, at most two: the
// windows are small, and every thread the pool keeps holds address space of its own (its stack,
// its allocator's arena) that a program under a lowered limit needs for its windows.
int keepDrawingThreads();

// What the program says, in one line, when the system lets it start no thread at all.
QString noThreadMessage();

} // namespace tk
