// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/CupsClient.h"

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <type_traits>
#include <unistd.h>

// libcups gives every thread its own default connection, which Qt's requests use; it is
// exported (and in Debian's symbols file) though not declared in the public headers.
extern "C" http_t *_cupsConnect(void);

namespace tk {

namespace {

// libcups, opened once and never closed: Qt's CUPS plug-in uses the same library.
struct Library
{
    decltype(&::_cupsConnect) connect = nullptr;
    decltype(&::httpSetTimeout) setTimeout = nullptr;
    decltype(&::httpConnect2) connect2 = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::cupsSetServer) setServer = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;

    static const Library &get()
    {
        static const Library library;
        return library;
    }

private:
    Library()
    {
        void *handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        const auto find = [handle](auto &function, const char *name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        };
        find(connect, "_cupsConnect");
        find(setTimeout, "httpSetTimeout");
        find(connect2, "httpConnect2");
        find(close, "httpClose");
        find(server, "cupsServer");
        find(port, "ippPort");
        find(encryption, "cupsEncryption");
        find(setServer, "cupsSetServer");
        find(lastError, "cupsLastError");
    }
};

// libcups asks this after each quarter second without an answer; print thread only.
thread_local CupsClient::Clock::time_point requestDeadline;
thread_local bool requestGaveUp = false;

int keepWaiting(http_t *, void *)
{
    if (CupsClient::Clock::now() < requestDeadline)
        return 1;
    requestGaveUp = true;
    return 0;
}

// The dialog's requests have no deadline of their own: each gives up after a silence of
// dialogSilence, and once one has, the next ones give up at their first silence for a while, so
// that a dialog asking several things of a stopped print system is held up once, not for each.
thread_local CupsClient::Clock::time_point silenceStart;
thread_local CupsClient::Clock::time_point lastAsked;
thread_local CupsClient::Clock::time_point lastGaveUp;

int keepWaitingInDialog(http_t *, void *)
{
    using namespace std::chrono_literals;
    const auto now = CupsClient::Clock::now();
    // Asked again within a poll or so: the same silence goes on.
    if (now - lastAsked > 1s)
        silenceStart = now;
    lastAsked = now;
    const bool justGaveUp = lastGaveUp.time_since_epoch().count() != 0 &&
                            now - lastGaveUp < CupsClient::dialogSilence * 6;
    if (justGaveUp || now - silenceStart >= CupsClient::dialogSilence) {
        lastGaveUp = now;
        return 0;
    }
    return 1;
}

// How often libcups asks whether to go on waiting: short, so that a request ends soon after
// its deadline; an answer that keeps coming never asks.
constexpr double pollSeconds = 0.25;
// A connection to a print system that is there is made in milliseconds, even over a network.
constexpr int connectMilliseconds = 3000;

enum class LocalSocket
{
    Accepts,
    Full,
    Refuses
};

// A scheduler that is stopped or stuck still listens on its socket, and the kernel queues the
// connections made to it until that queue is full; the next one is then refused at once, and
// libcups takes the print system for absent. Only connect() tells the two apart.
LocalSocket connectLocal(const char *path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path)
        return LocalSocket::Refuses;
    std::strcpy(address.sun_path, path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return LocalSocket::Refuses;
    const bool accepted =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    const bool full = !accepted && errno == EAGAIN;
    ::close(fd);
    if (accepted)
        return LocalSocket::Accepts;
    return full ? LocalSocket::Full : LocalSocket::Refuses;
}

} // namespace

void CupsClient::limitRequests(Clock::time_point deadline)
{
    requestDeadline = deadline;
    requestGaveUp = false;
    const Library &cups = Library::get();
    if (!cups.connect || !cups.setTimeout)
        return;
    // Without a connection (no print system there) Qt's requests fail at once anyway.
    if (http_t *http = cups.connect())
        cups.setTimeout(http, pollSeconds, keepWaiting, nullptr);
}

void CupsClient::limitWaits()
{
    const Library &cups = Library::get();
    if (!cups.connect || !cups.setTimeout)
        return;
    // The print thread has just had an answer: start without a recent give-up.
    lastGaveUp = {};
    if (http_t *http = cups.connect())
        cups.setTimeout(http, pollSeconds, keepWaitingInDialog, nullptr);
}

bool CupsClient::gaveUp()
{
    return requestGaveUp;
}

void CupsClient::dropConnection()
{
    const Library &cups = Library::get();
    // Closes this thread's connection; the server is read again from the environment and
    // client.conf on the next request.
    if (cups.setServer)
        cups.setServer(nullptr);
}

bool CupsClient::reachable()
{
    const Library &cups = Library::get();
    if (!cups.connect2 || !cups.close || !cups.server || !cups.port || !cups.encryption)
        return false;
    const char *server = cups.server();
    if (server && server[0] == '/') {
        switch (connectLocal(server)) {
        case LocalSocket::Accepts:
            return true;
        case LocalSocket::Full:
            // There, but it would answer no request: as if libcups had waited and given up.
            requestGaveUp = true;
            return false;
        case LocalSocket::Refuses:
            return false;
        }
    }
    http_t *http = cups.connect2(server, cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                                 connectMilliseconds, nullptr);
    if (!http)
        return false;
    cups.close(http);
    return true;
}

int CupsClient::lastStatus()
{
    const Library &cups = Library::get();
    return cups.lastError ? int(cups.lastError()) : 0;
}

bool CupsClient::failed(int status)
{
    return status >= IPP_STATUS_ERROR_BAD_REQUEST;
}

QString CupsClient::noAnswer()
{
    return QStringLiteral("le système d'impression ne répond pas");
}

QString CupsClient::unreachable()
{
    return QStringLiteral("impossible de joindre le système d'impression");
}

// Our own texts rather than the print system's, which come in the language of the locale the
// program runs under (often none at all on a classroom desktop) and are partly untranslated.
QString CupsClient::reason(int status)
{
    switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return QStringLiteral("impression non autorisée");
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("identification nécessaire");
    case IPP_STATUS_ERROR_TIMEOUT:
        return noAnswer();
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return QStringLiteral("l'imprimante n'existe pas");
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
        return QStringLiteral("document trop volumineux");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR:
    case IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE:
        return QStringLiteral("l'imprimante ne sait pas imprimer ce document");
    case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
    case IPP_STATUS_ERROR_CONFLICTING:
        return QStringLiteral("réglages de l'impression refusés par l'imprimante");
    case IPP_STATUS_ERROR_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_ACCOUNT_LIMIT_REACHED:
    case IPP_STATUS_ERROR_ACCOUNT_AUTHORIZATION_FAILED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_LIMIT_REACHED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED:
        return QStringLiteral("compte d'impression refusé ou épuisé");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return unreachable();
    case IPP_STATUS_ERROR_DEVICE:
        return QStringLiteral("l'imprimante signale une panne");
    case IPP_STATUS_ERROR_TEMPORARY:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        return QStringLiteral("le système d'impression est occupé, réessayez plus tard");
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("l'imprimante refuse les impressions");
    case IPP_STATUS_ERROR_JOB_CANCELED:
        return QStringLiteral("impression annulée");
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return QStringLiteral("l'imprimante est désactivée");
    default:
        return QStringLiteral("erreur %1 du système d'impression")
            .arg(QStringLiteral("0x%1").arg(status, 4, 16, QLatin1Char('0')));
    }
}

} // namespace tk
