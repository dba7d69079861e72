// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Printer.h"

#include "toolkit/CupsClient.h"
#include "toolkit/Error.h"
#include "toolkit/PrintModule.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace tk {

namespace {

using namespace std::chrono_literals;

// libcups is told to give up this much before the caller stops waiting: a request it gives up
// on ends on its own, its connection is dropped, and no page comes out late. A call's requests
// end up to about 4 s past that deadline (each has waits of a second of its own that do not
// ask whether to go on).
constexpr auto cupsMargin = 5s;

int screenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

bool printsToFile(const PrintBackend &qt)
{
    return !qt.printsNatively() && !qt.outputFileName().isEmpty();
}

// A printer the print system named to us before: the default we followed, or one chosen.
bool namesAPrinter(const PrintBackend &qt)
{
    return qt.printsNatively() && !qt.printerName().isEmpty();
}

QString sentence(const QString &reason)
{
    return reason.left(1).toUpper() + reason.mid(1);
}

QString failureOn(const QString &printer, const QString &reason)
{
    return QStringLiteral("Échec de l'impression sur %1 : %2").arg(printer, reason);
}

// Once libcups has given up, every further request would wait a second or more for nothing:
// the call ends at once, and the caller is told the print system does not answer.
struct GaveUp
{
};

void stopIfGaveUp()
{
    if (CupsClient::gaveUp())
        throw GaveUp{};
}

// Whether the print system takes a connection. One that is there but takes none (stopped or
// stuck, its queue of connections full) has not answered: the call ends as if libcups had
// given up.
bool printSystemReachable()
{
    const bool reachable = CupsClient::reachable();
    stopIfGaveUp();
    return reachable;
}

} // namespace

Printer &Printer::instance()
{
    static Printer printer;
    return printer;
}

Printer::Printer() : screenPixelsPerInch_(screenPixelsPerInch()), font_(screenPixelsPerInch_)
{
    // The Qt printer goes with the application object, while Qt's printing plug-in is there.
    qAddPostRoutine([] { instance().shutDown(); });
}

void Printer::shutDown()
{
    // A call still inside the print system keeps the Qt printer: leave both to the process's
    // end.
    if (thread_.stop() && qt_)
        qt_->destroyDevice();
}

PrintBackend &Printer::qt()
{
    if (!qt_)
        qt_ = &PrintModule::backend();
    return *qt_;
}

void Printer::onPrintThread(std::chrono::milliseconds bound, const QString &noAnswer,
                            const std::function<void()> &work)
{
    try {
        thread_.run(bound, [work, noAnswer](PrintThread::Clock::time_point deadline) {
            CupsClient::limitRequests(deadline - cupsMargin);
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            if (error || CupsClient::gaveUp())
                CupsClient::dropConnection();
            // What Qt made of a request libcups gave up on is no answer at all.
            if (CupsClient::gaveUp())
                throw Error(noAnswer);
            if (error)
                std::rethrow_exception(error);
        });
    } catch (const PrintThread::TimedOut &) {
        throw Error(noAnswer);
    }
}

QPrinter &Printer::device()
{
    PrintBackend &backend = qt();
    onPrintThread(queryBound, sentence(CupsClient::noAnswer()), [this] { createDevice(); });
    return backend.device(screenPixelsPerInch_);
}

void Printer::prepare()
{
    try {
        qt();
    } catch (const Error &) {
        // Reported when the report asks for its page.
        return;
    }
    thread_.post(queryBound, [this](PrintThread::Clock::time_point deadline) {
        CupsClient::limitRequests(deadline - cupsMargin);
        try {
            followDefault();
        } catch (...) {
            // Found again, and reported, when the report asks for its page.
        }
        if (CupsClient::gaveUp())
            CupsClient::dropConnection();
    });
}

void Printer::prepareDialog()
{
    qt();
    onPrintThread(queryBound, sentence(CupsClient::noAnswer()), [this] {
        followDefault();
        // The dialog starts by listing the printers: ask first, where waiting is bounded.
        qt_->listPrinters();
    });
    CupsClient::limitWaits();
}

bool Printer::runDialog(QWidget *parent)
{
    device();
    return qt_->runDialog(parent);
}

void Printer::dialogClosed()
{
    CupsClient::dropConnection();
}

// The Qt printer asks the print system for the default printer as it is made.
void Printer::createDevice()
{
    if (qt_->hasDevice())
        return;
    qt_->device(screenPixelsPerInch_);
    stopIfGaveUp();
}

// Qt takes only the default printer's name; its paper and the other settings a job carries are
// taken here too, on every print until a printer is chosen, so a page never comes out on A4
// from a Letter printer.
void Printer::followDefault()
{
    createDevice();
    if (chosen_ || printsToFile(*qt_))
        return;
    const QString name = qt_->defaultPrinterName();
    stopIfGaveUp();
    if (name.isEmpty())
        return;
    const bool found = qt_->findPrinter(name);
    stopIfGaveUp();
    if (!found)
        return;
    qt_->followFound();
}

void Printer::checkUsable()
{
    createDevice();
    if (printsToFile(*qt_))
        return;
    if (!chosen_) {
        const bool knewOne = namesAPrinter(*qt_);
        const QString before = qt_->printerName();
        followDefault();
        if (qt_->defaultPrinterName().isEmpty()) {
            stopIfGaveUp();
            // libcups says "no default" too when it could not connect at all: a print system
            // that is there but takes no connection has not answered.
            const bool reachable = printSystemReachable();
            // The default printer we printed on has not gone: the print system has.
            if (knewOne && !reachable)
                throw Error(failureOn(before, CupsClient::unreachable()));
            throw Error(QStringLiteral("Aucune imprimante par défaut sélectionnée"));
        }
    }
    const QString name = qt_->printerName();
    if (!qt_->printsNatively() || name.isEmpty() || !qt_->findPrinter(name)) {
        stopIfGaveUp();
        if (!name.isEmpty() && !printSystemReachable())
            throw Error(failureOn(name, CupsClient::unreachable()));
        throw Error(QStringLiteral("Imprimante sélectionnée incorrecte"));
    }
}

QSize Printer::printableSize()
{
    checkUsable();
    return qt_->printableSize();
}

int Printer::pageWidth()
{
    qt();
    auto size = std::make_shared<QSize>();
    onPrintThread(queryBound, sentence(CupsClient::noAnswer()),
                  [this, size] { *size = printableSize(); });
    return size->width();
}

int Printer::pageHeight()
{
    qt();
    auto size = std::make_shared<QSize>();
    onPrintThread(queryBound, sentence(CupsClient::noAnswer()),
                  [this, size] { *size = printableSize(); });
    return size->height();
}

void Printer::beginDoc()
{
    if (printing_)
        throw Error(QStringLiteral("Impression en cours"));
    struct Job
    {
        int resolution = 0;
        QString printer;
    };
    auto job = std::make_shared<Job>();
    qt();
    onPrintThread(queryBound, sentence(CupsClient::noAnswer()), [this, job] {
        checkUsable();
        job->resolution = qt_->resolution();
        job->printer = qt_->printerName();
    });
    font_.keepSizeAt(job->resolution);
    jobPrinter_ = job->printer;
    page_.clear();
    printing_ = true;
}

void Printer::textOut(int x, int y, const QString &text)
{
    if (!printing_)
        throw Error(QStringLiteral("L'imprimante n'est pas en train d'imprimer"));
    page_.push_back({QPoint(x, y), text, font_.toQFont(), font_.color()});
}

void Printer::endDoc()
{
    if (!printing_)
        throw Error(QStringLiteral("L'imprimante n'est pas en train d'imprimer"));
    // The page is done with whatever happens to it: the next document starts afresh.
    printing_ = false;
    auto page = std::make_shared<const std::vector<PrintedText>>(std::move(page_));
    page_.clear();
    onPrintThread(handOverBound, failureOn(jobPrinter_, CupsClient::noAnswer()),
                  [this, page] { drawPage(*page); });
}

void Printer::abandonDoc()
{
    printing_ = false;
    page_.clear();
}

// The page is kept until it is complete and only then drawn, so that an abandoned document
// never reaches the printer: Qt cannot take back a job once its painter has begun. Ending the
// painter hands the page over to the print system.
void Printer::drawPage(const std::vector<PrintedText> &page)
{
    if (!qt_->drawPage(page)) {
        if (printsToFile(*qt_))
            throw Error(
                QStringLiteral("Impossible d'ouvrir le fichier %1").arg(qt_->outputFileName()));
        throw Error(QStringLiteral("Imprimante sélectionnée incorrecte"));
    }
    checkJobAccepted();
}

// Qt hands the finished page to CUPS and ignores the answer; libcups keeps the status of its
// last request on this thread, so a refused job can still be reported.
void Printer::checkJobAccepted()
{
    if (!qt_->printsNatively())
        return;
    const QString name = qt_->printerName();
    if (CupsClient::gaveUp())
        throw Error(failureOn(name, CupsClient::noAnswer()));
    const int status = CupsClient::lastStatus();
    if (!CupsClient::failed(status))
        return;
    if (!printSystemReachable())
        throw Error(failureOn(name, CupsClient::unreachable()));
    throw Error(failureOn(name, CupsClient::reason(status)));
}

} // namespace tk
