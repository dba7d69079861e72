// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Threads the system refuses to start. Qt's pool, given its drawing threads at start-up, keeps
// exactly those that started and starts no other, so that work queued for it is all done; and,
// in a child process whose address space is used up (no room for a thread's stack), the font
// reading and the print calls are done on the caller's thread rather than lost or waited for.
#include "toolkit/DrawingThreads.h"
#include "toolkit/Error.h"
#include "toolkit/FontPreparation.h"
#include "toolkit/PrintThread.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>
#include <string>

using namespace std::chrono_literals;

class ThreadRefusalTest : public QObject
{
    Q_OBJECT

private slots:
    void thePoolKeepsTheThreadsThatStarted_data();
    void thePoolKeepsTheThreadsThatStarted();
    void workIsDoneOnTheCallerWhenNoThreadStarts();
};

void ThreadRefusalTest::thePoolKeepsTheThreadsThatStarted_data()
{
    QTest::addColumn<int>("allowed");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("two of four") << 2;
    QTest::newRow("all four") << 4;
}

void ThreadRefusalTest::thePoolKeepsTheThreadsThatStarted()
{
    QFETCH(int, allowed);
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    int asked = 0;
    const int kept = tk::keepDrawingThreads(pool, 4, [&] { return asked++ < allowed; });
    QCOMPARE(kept, allowed);
    if (allowed == 0) {
        // Nothing was given to the pool: it is as it was.
        QCOMPARE(pool.maxThreadCount(), 8);
        QCOMPARE(pool.expiryTimeout(), QThreadPool().expiryTimeout());
        return;
    }
    QCOMPARE(pool.maxThreadCount(), allowed);
    QCOMPARE(pool.expiryTimeout(), -1);

    // Many more parts than threads, as a large fill gives: all are done, by the threads kept.
    constexpr int parts = 64;
    QSemaphore done;
    std::mutex seenLock;
    QSet<QThread *> seen;
    for (int i = 0; i < parts; ++i) {
        pool.start([&] {
            QThread::usleep(200);
            {
                const std::lock_guard lock(seenLock);
                seen.insert(QThread::currentThread());
            }
            done.release();
        });
    }
    QVERIFY(done.tryAcquire(parts, 10000));
    QVERIFY2(seen.size() <= allowed, qPrintable(QString::number(seen.size())));
    pool.waitForDone();
}

namespace {

// The address space the process holds now, in bytes.
rlim_t addressSpaceUsed()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0)
            return rlim_t(std::stoull(line.substr(7))) * 1024;
    }
    return 0;
}

// In a child with a few megabytes of address space left, too few for a thread's stack: which
// check failed, or 0.
int refusedThreadsChild()
{
    // Stacks of threads that have ended are kept for the next of the same size: a larger size
    // makes every new thread ask for address space of its own.
    pthread_attr_t larger;
    pthread_attr_init(&larger);
    pthread_attr_setstacksize(&larger, 64 * 1024 * 1024);
    if (pthread_setattr_default_np(&larger) != 0)
        return 9;
    pthread_attr_destroy(&larger);
    const rlim_t used = addressSpaceUsed();
    if (used == 0)
        return 10;
    const rlimit limit{used + 2 * 1024 * 1024, used + 2 * 1024 * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 11;
    if (tk::threadCanStart())
        return 12;
    {
        // Read on the spot rather than ending the program for want of a thread.
        tk::FontPreparation fonts;
        fonts.finish();
    }
    tk::PrintThread print;
    QThread *caller = QThread::currentThread();
    QThread *ranOn = nullptr;
    print.run(5000ms, [&](auto) { ranOn = QThread::currentThread(); });
    if (ranOn != caller)
        return 13;
    try {
        print.run(5000ms, [](auto) { throw tk::Error(QStringLiteral("Pas d'imprimante")); });
        return 14;
    } catch (const tk::Error &error) {
        if (error.text() != QStringLiteral("Pas d'imprimante"))
            return 15;
    }
    bool posted = false;
    print.post(5000ms, [&](auto) { posted = true; });
    if (!posted || !print.idle())
        return 16;
    QThreadPool pool;
    if (tk::keepDrawingThreads(pool, 2) != 0)
        return 17;
    return 0;
}

} // namespace

void ThreadRefusalTest::workIsDoneOnTheCallerWhenNoThreadStarts()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer reserves far more address space than such a limit leaves");
#endif
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // An abort is the answer, not a report for the test's own crash handler.
        for (const int sig : {SIGABRT, SIGSEGV, SIGBUS})
            std::signal(sig, SIG_DFL);
        _exit(refusedThreadsChild());
    }
    // A call waited for without end is a failure too.
    int status = 0;
    QDeadlineTimer deadline(30s);
    while (waitpid(child, &status, WNOHANG) == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    if (deadline.hasExpired()) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        QFAIL("the child still waits after 30 s");
    }
    QVERIFY2(WIFEXITED(status),
             qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_MAIN(ThreadRefusalTest)
#include "test_thread_refusal.moc"
