// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/printsupport/QtPrintBackend.h"

#include <QPainter>
#include <QPrintDialog>

namespace tk {

QPrinter &QtPrintBackend::device(int pixelsPerInch)
{
    // Qt asks the print system for the default printer as the printer is made.
    if (!device_) {
        device_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        device_->setResolution(pixelsPerInch);
    }
    return *device_;
}

bool QtPrintBackend::printsNatively() const
{
    return device_ && device_->outputFormat() == QPrinter::NativeFormat;
}

QString QtPrintBackend::printerName() const
{
    return device_ ? device_->printerName() : QString();
}

QString QtPrintBackend::outputFileName() const
{
    return device_ ? device_->outputFileName() : QString();
}

QSize QtPrintBackend::printableSize() const
{
    return device_ ? QSize(device_->width(), device_->height()) : QSize();
}

int QtPrintBackend::resolution() const
{
    return device_ ? device_->resolution() : 0;
}

QString QtPrintBackend::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool QtPrintBackend::findPrinter(const QString &printer)
{
    found_ = QPrinterInfo::printerInfo(printer);
    return !found_.isNull();
}

void QtPrintBackend::listPrinters()
{
    QPrinterInfo::availablePrinterNames();
}

void QtPrintBackend::followFound()
{
    if (!device_ || found_.isNull())
        return;
    const QString name = found_.printerName();
    // Naming the printer again would make Qt read all its settings afresh.
    if (name != device_->printerName() || device_->outputFormat() != QPrinter::NativeFormat) {
        device_->setOutputFormat(QPrinter::NativeFormat);
        device_->setPrinterName(name);
    }
    const QPageSize paper = found_.defaultPageSize();
    if (paper.isValid())
        device_->setPageSize(paper);
    device_->setDuplex(found_.defaultDuplexMode());
    device_->setColorMode(found_.defaultColorMode());
}

// Ending the painter hands the page over to the print system.
bool QtPrintBackend::drawPage(const std::vector<PrintedText> &page)
{
    QPainter painter;
    if (!device_ || !painter.begin(device_.get()))
        return false;
    for (const PrintedText &run : page) {
        painter.setFont(run.font);
        painter.setPen(run.color);
        painter.drawText(run.topLeft + QPoint(0, painter.fontMetrics().ascent()), run.text);
    }
    painter.end();
    return true;
}

bool QtPrintBackend::runDialog(QWidget *parent)
{
    if (!device_)
        return false;
    QPrintDialog dialog(device_.get(), parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tk

// The entry the toolkit looks up once it has opened the module.
extern "C" Q_DECL_EXPORT tk::PrintBackend *lucimal_print_backend(int interfaceVersion)
{
    if (interfaceVersion != tk::PrintBackend::interfaceVersion)
        return nullptr;
    // Never destroyed: a call stuck in the print system may still hold the printer at exit.
    static tk::QtPrintBackend *const backend = new tk::QtPrintBackend;
    return backend;
}
