// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PrintThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <exception>

namespace tk {

struct PrintThread::Call
{
    std::function<void(Clock::time_point)> work;
    Clock::time_point deadline;
    std::atomic<bool> abandoned{false};
    // Written on the print thread before the caller hears the call is done.
    std::exception_ptr error;
    // Caller's thread only.
    bool done = false;
    QEventLoop *waiting = nullptr;
};

PrintThread::PrintThread() = default;

PrintThread::~PrintThread()
{
    // A thread still inside the print system cannot be joined: leave it to the end of the
    // process rather than abort on destroying a running QThread. One that was already asked
    // to stop is not asked again, the application may be gone by now.
    if (thread_ && (stopping_ || !stop())) {
        thread_ = nullptr;
        context_ = nullptr;
    }
}

// Started on the first call, so a program that never prints never starts it.
void PrintThread::start()
{
    if (thread_)
        return;
    stopping_ = false;
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("print"));
    thread_->start();
    // Refused by the system (no address space or threads left): the calls run on the caller's
    // thread instead, and the next call tries again.
    if (!thread_->isRunning()) {
        delete thread_;
        thread_ = nullptr;
        return;
    }
    context_ = new QObject;
    context_->moveToThread(thread_);
}

void PrintThread::runHere(Call &call)
{
    try {
        call.work(call.deadline);
    } catch (...) {
        call.error = std::current_exception();
    }
    call.done = true;
}

bool PrintThread::stop()
{
    if (!thread_)
        return true;
    // Calls not started are dropped; the one running may end within a short wait.
    stopping_ = true;
    QThread *thread = thread_;
    QMetaObject::invokeMethod(
        context_, [thread] { thread->quit(); }, Qt::QueuedConnection);
    if (!thread_->wait(QDeadlineTimer(stopMilliseconds)))
        return false;
    delete context_;
    delete thread_;
    pending_ = 0;
    context_ = nullptr;
    thread_ = nullptr;
    return true;
}

void PrintThread::queue(const std::shared_ptr<Call> &call)
{
    start();
    if (!thread_) {
        runHere(*call);
        return;
    }
    ++pending_;
    QMetaObject::invokeMethod(
        context_,
        [this, call] {
            // A call whose caller has stopped waiting, or soon will, is not started.
            if (call->abandoned || stopping_ || Clock::now() >= call->deadline) {
                call->error = std::make_exception_ptr(TimedOut{});
            } else {
                try {
                    call->work(call->deadline);
                } catch (...) {
                    call->error = std::current_exception();
                }
            }
            // The caller's thread is the application's; it may be gone at the end of the program.
            QObject *caller = QCoreApplication::instance();
            if (!caller)
                return;
            QMetaObject::invokeMethod(
                caller,
                [this, call] {
                    --pending_;
                    call->done = true;
                    if (call->waiting)
                        call->waiting->quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void PrintThread::run(std::chrono::milliseconds bound, std::function<void(Clock::time_point)> work)
{
    auto call = std::make_shared<Call>();
    call->work = std::move(work);
    call->deadline = Clock::now() + bound;
    queue(call);

    QEventLoop loop;
    call->waiting = &loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(bound);
    // Input waits, as during any handler; timers and painting go on.
    while (!call->done && deadline.isActive()) {
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0)
            break; // the program is ending
    }
    call->waiting = nullptr;
    if (!call->done) {
        call->abandoned = true;
        throw TimedOut{};
    }
    if (call->error)
        std::rethrow_exception(call->error);
}

void PrintThread::post(std::chrono::milliseconds bound, std::function<void(Clock::time_point)> work)
{
    auto call = std::make_shared<Call>();
    call->work = std::move(work);
    call->deadline = Clock::now() + bound;
    queue(call);
}

} // namespace tk
