// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/DrawingThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

namespace tk {

bool threadCanStart()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

namespace {

// A task that holds its pool thread until released, so that the next task needs a new one.
struct Held
{
    QSemaphore running;
    QSemaphore released;
    QSemaphore done;
};

// Long enough for a thread that did start to run on a loaded machine.
constexpr int startMilliseconds = 10000;

} // namespace

int keepDrawingThreads(QThreadPool &pool, int most, const std::function<bool()> &canStart)
{
    // Shared with the tasks: one that never ran must not point into this frame.
    const auto held = std::make_shared<Held>();
    // A task beyond the pool's limit would wait for a thread that no task gives back.
    most = std::min(most, pool.maxThreadCount());
    const int before = pool.expiryTimeout();
    pool.setExpiryTimeout(-1);
    int started = 0;
    while (started < most && canStart()) {
        pool.start([held] {
            held->running.release();
            held->released.acquire();
            held->done.release();
        });
        if (!held->running.tryAcquire(1, startMilliseconds))
            break;
        ++started;
    }
    held->released.release(most);
    held->done.tryAcquire(started, startMilliseconds);
    if (started == 0) {
        pool.setExpiryTimeout(before);
        return 0;
    }
    pool.setMaxThreadCount(started);
    return started;
}

int keepDrawingThreads()
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    return keepDrawingThreads(pool, std::clamp(pool.maxThreadCount(), 1, 2));
}

QString noThreadMessage()
{
    return QStringLiteral("Lucimal ne peut pas démarrer : le système ne lui laisse créer aucun "
                          "fil d'exécution.");
}

} // namespace tk
