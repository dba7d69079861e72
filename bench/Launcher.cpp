// Start-up time and resident memory of two programs, started in turn many times: from the
// moment the launcher starts the process to its main window exposed, and the resident memory a
// moment later. Prints the medians and their ratio as rows of the benchmark table.
//
//   lucimal-bench-launch MODE RUNS LABEL TITLE COMMAND [ARGS...] -- TITLE COMMAND [ARGS...]
//
// MODE "probe": the program writes "exposed <monotonic ns>" on its standard output (the
// offscreen probes). MODE "x": the launcher watches the X server of $DISPLAY for the first
// Expose of a top-level window named TITLE, without any help from the program.
// The first program is the one measured, the second its floor. With LUCIMAL_BENCH_NO_TARGET
// set, the rows carry no target (a second floor shown for comparison).
#include "ProcessStats.h"
#include "Report.h"
#include "Summary.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int warmUpRuns = 2;
constexpr int exposeTimeoutMs = 20000;
// Long enough for the first events after the exposure to be handled before memory is read.
constexpr int settleMs = 300;
constexpr double startupRatioLimit = 1.25;
constexpr double memoryRatioLimit = 1.3;

struct Program
{
    std::string title;
    std::vector<char *> argv;
};

struct Sample
{
    double startupMs = 0;
    long residentKiB = 0;
};

pid_t spawn(const Program &program, int stdoutFd)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The programs' own messages would break up the table.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(stdoutFd >= 0 ? stdoutFd : quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(program.argv[0], program.argv.data());
        std::perror(program.argv[0]);
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int remainingMs(std::int64_t deadlineNs)
{
    const std::int64_t left = deadlineNs - stats::monotonicNs();
    return left > 0 ? int(left / 1000000) + 1 : 0;
}

// The program reports its own exposure on a pipe.
std::optional<std::int64_t> probeExposure(int fd, std::int64_t deadlineNs)
{
    std::string received;
    while (remainingMs(deadlineNs) > 0) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, remainingMs(deadlineNs)) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        received.append(buffer, std::size_t(n));
        const std::size_t at = received.find("exposed ");
        if (at != std::string::npos && received.find('\n', at) != std::string::npos)
            return std::strtoll(received.c_str() + at + 8, nullptr, 10);
    }
    return std::nullopt;
}

// Watches the X server's top-level windows for the first Expose of the one named as asked.
class ExposureWatcher
{
public:
    ExposureWatcher()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "cannot connect to the X server\n");
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        netWmName_ = atom("_NET_WM_NAME");
        utf8String_ = atom("UTF8_STRING");
        xcb_flush(connection_);
    }
    ~ExposureWatcher() { xcb_disconnect(connection_); }

    std::optional<std::int64_t> wait(const std::string &title, std::int64_t deadlineNs)
    {
        const int fd = xcb_get_file_descriptor(connection_);
        while (remainingMs(deadlineNs) > 0) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
                const std::int64_t at = stats::monotonicNs();
                const bool found = handle(event, title);
                std::free(event);
                if (found)
                    return at;
            }
            if (xcb_connection_has_error(connection_))
                return std::nullopt;
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, remainingMs(deadlineNs));
        }
        return std::nullopt;
    }

    void forget() { watched_.clear(); }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return result;
    }

    std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, name, type, 0, 256), nullptr);
        std::string text;
        if (reply)
            text.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                        std::size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        return text;
    }

    std::string titleOf(xcb_window_t window)
    {
        const std::string name = property(window, netWmName_, utf8String_);
        return name.empty() ? property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : name;
    }

    bool handle(xcb_generic_event_t *event, const std::string &title)
    {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            // A new top-level: from now on its exposures are reported to the watcher too.
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent != root_)
                return false;
            const uint32_t mask = XCB_EVENT_MASK_EXPOSURE;
            xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(connection_);
            watched_.insert(created->window);
            return false;
        }
        case XCB_EXPOSE: {
            const auto *exposed = reinterpret_cast<xcb_expose_event_t *>(event);
            return watched_.count(exposed->window) && titleOf(exposed->window) == title;
        }
        default:
            return false;
        }
    }

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t utf8String_ = XCB_ATOM_NONE;
    std::set<xcb_window_t> watched_;
};

std::optional<Sample> runOnce(const Program &program, ExposureWatcher *watcher)
{
    int pipeFds[2] = {-1, -1};
    if (!watcher && pipe(pipeFds) != 0)
        return std::nullopt;
    if (watcher)
        watcher->forget();
    const std::int64_t started = stats::monotonicNs();
    const pid_t pid = spawn(program, watcher ? -1 : pipeFds[1]);
    const std::int64_t deadline = started + std::int64_t(exposeTimeoutMs) * 1000000;
    std::optional<std::int64_t> exposed;
    if (watcher) {
        exposed = watcher->wait(program.title, deadline);
    } else {
        close(pipeFds[1]);
        exposed = probeExposure(pipeFds[0], deadline);
    }
    std::optional<Sample> sample;
    if (exposed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        sample = Sample{double(*exposed - started) / 1e6, stats::residentKiB(pid)};
    } else {
        std::fprintf(stderr, "%s: no exposed window within %d ms\n", program.argv[0],
                     exposeTimeoutMs);
    }
    stop(pid);
    if (!watcher)
        close(pipeFds[0]);
    return sample;
}

Program parseProgram(char **&arg, char **end)
{
    Program program;
    if (arg == end)
        return program;
    program.title = *arg++;
    while (arg != end && std::strcmp(*arg, "--") != 0)
        program.argv.push_back(*arg++);
    if (arg != end)
        ++arg;
    program.argv.push_back(nullptr);
    return program;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: %s probe|x RUNS LABEL TITLE COMMAND [ARGS...] -- TITLE "
                     "COMMAND [ARGS...]\n",
                     argv[0]);
        return 2;
    }
    const bool watchX = std::strcmp(argv[1], "x") == 0;
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::string label = argv[3];
    char **arg = argv + 4;
    char **end = argv + argc;
    const Program measured = parseProgram(arg, end);
    const Program floor = parseProgram(arg, end);
    if (measured.argv.size() < 2 || floor.argv.size() < 2) {
        std::fprintf(stderr, "two programs are needed\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);

    std::optional<ExposureWatcher> watcher;
    if (watchX)
        watcher.emplace();
    ExposureWatcher *x = watcher ? &*watcher : nullptr;

    // In turn, so that both meet the same state of the machine; the first runs fill the caches.
    std::vector<double> startup[2], memory[2];
    const Program *programs[2] = {&measured, &floor};
    for (int run = 0; run < runs + warmUpRuns; ++run) {
        for (int which = 0; which < 2; ++which) {
            const std::optional<Sample> sample = runOnce(*programs[which], x);
            if (!sample)
                return 1;
            if (run < warmUpRuns)
                continue;
            startup[which].push_back(sample->startupMs);
            memory[which].push_back(double(sample->residentKiB) / 1024);
        }
    }

    const Summary startupOf[2] = {summarise(startup[0]), summarise(startup[1])};
    const Summary memoryOf[2] = {summarise(memory[0]), summarise(memory[1])};
    std::fprintf(stderr, "%s: start-up min %.1f / %.1f ms, max %.1f / %.1f ms over %d runs\n",
                 label.c_str(), startupOf[0].min, startupOf[1].min, startupOf[0].max,
                 startupOf[1].max, runs);
    const double startupRatio = startupOf[0].median / startupOf[1].median;
    const double memoryRatio = memoryOf[0].median / memoryOf[1].median;
    const bool targets = std::getenv("LUCIMAL_BENCH_NO_TARGET") == nullptr;
    const auto verdict = [&](double ratio, double limit) {
        return targets ? report::atMost(ratio, limit) : report::Verdict::None;
    };
    report::row("start-up to main window exposed, " + label + " (ms, median)", startupOf[0].median,
                startupOf[1].median, targets ? "ratio <= 1.25" : "",
                verdict(startupRatio, startupRatioLimit));
    report::row("resident memory after start-up, " + label + " (MiB)", memoryOf[0].median,
                memoryOf[1].median, targets ? "ratio <= 1.3" : "",
                verdict(memoryRatio, memoryRatioLimit));
    return 0;
}
