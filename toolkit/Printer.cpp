#include "toolkit/Printer.h"

#include "toolkit/Error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinterInfo>
#include <QScreen>
#include <cmath>
#include <cups/cups.h>
#include <dlfcn.h>

namespace tk {

namespace {

int screenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

bool printsToFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// Qt hands the finished page to CUPS and ignores the answer; libcups keeps the status of its
// last request on this thread, so a refused job can still be reported. The library comes with
// Qt's CUPS plug-in, there once a job has gone to CUPS: linked into the program, it and its
// dependencies would be loaded at every start.
QString lastCupsFailure()
{
    void *cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return {};
    const auto lastError = reinterpret_cast<decltype(&cupsLastError)>(dlsym(cups, "cupsLastError"));
    const auto lastErrorString =
        reinterpret_cast<decltype(&cupsLastErrorString)>(dlsym(cups, "cupsLastErrorString"));
    QString failure;
    if (lastError && lastError() >= IPP_STATUS_ERROR_BAD_REQUEST) {
        const char *message = lastErrorString ? lastErrorString() : nullptr;
        failure = message ? QString::fromLocal8Bit(message) : QStringLiteral("?");
    }
    dlclose(cups);
    return failure;
}

} // namespace

Printer &Printer::instance()
{
    static Printer printer;
    return printer;
}

// Device pixels at the screen's resolution: the font converts at the screen's resolution
// until a first document starts, so the grid and the characters keep the same scale.
Printer::Printer()
    : device_(std::make_unique<QPrinter>(QPrinter::ScreenResolution)), font_(screenPixelsPerInch())
{
    // The Qt printer goes with the application object, while Qt's printing plug-in is there.
    qAddPostRoutine([] { instance().device_.reset(); });
}

void Printer::followSystemDefault()
{
    if (chosen_ || printsToFile(*device_))
        return;
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty() || name == device_->printerName())
        return;
    device_->setOutputFormat(QPrinter::NativeFormat);
    device_->setPrinterName(name);
}

void Printer::checkUsable()
{
    if (printsToFile(*device_))
        return;
    if (!chosen_) {
        if (QPrinterInfo::defaultPrinterName().isEmpty())
            throw Error(QStringLiteral("Aucune imprimante par défaut sélectionnée"));
        followSystemDefault();
    }
    const QString name = device_->printerName();
    if (device_->outputFormat() != QPrinter::NativeFormat || name.isEmpty() ||
        QPrinterInfo::printerInfo(name).isNull())
        throw Error(QStringLiteral("Imprimante sélectionnée incorrecte"));
}

int Printer::pageWidth()
{
    checkUsable();
    return device_->width();
}

int Printer::pageHeight()
{
    checkUsable();
    return device_->height();
}

void Printer::beginDoc()
{
    if (printing_)
        throw Error(QStringLiteral("Impression en cours"));
    checkUsable();
    font_.keepSizeAt(device_->resolution());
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
    drawPage();
}

void Printer::abandonDoc()
{
    printing_ = false;
    page_.clear();
}

// The page is kept until it is complete and only then drawn, so that an abandoned document
// never reaches the printer: Qt cannot take back a job once its painter has begun.
void Printer::drawPage()
{
    const std::vector<TextRun> page = std::move(page_);
    page_.clear();
    QPainter painter;
    if (!painter.begin(device_.get())) {
        if (printsToFile(*device_))
            throw Error(
                QStringLiteral("Impossible d'ouvrir le fichier %1").arg(device_->outputFileName()));
        throw Error(QStringLiteral("Imprimante sélectionnée incorrecte"));
    }
    for (const TextRun &run : page) {
        painter.setFont(run.font);
        painter.setPen(run.color);
        painter.drawText(run.topLeft + QPoint(0, painter.fontMetrics().ascent()), run.text);
    }
    painter.end();
    checkJobAccepted();
}

void Printer::checkJobAccepted() const
{
    if (device_->outputFormat() != QPrinter::NativeFormat)
        return;
    const QString failure = lastCupsFailure();
    if (!failure.isEmpty())
        throw Error(QStringLiteral("Échec de l'impression sur %1 : %2")
                        .arg(device_->printerName(), failure));
}

} // namespace tk
