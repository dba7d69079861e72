#pragma once

#include "toolkit/PrintBackend.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace tk {

// The print backend on Qt's print support: the module's one object, made when the module is
// first asked for it and kept to the end of the process.
class QtPrintBackend final : public PrintBackend
{
public:
    QPrinter &device(int pixelsPerInch) noexcept override;
    bool hasDevice() const noexcept override { return bool(device_); }
    void destroyDevice() noexcept override { device_.reset(); }

    bool printsNatively() const noexcept override;
    QString printerName() const noexcept override;
    QString outputFileName() const noexcept override;
    QSize printableSize() const noexcept override;
    int resolution() const noexcept override;

    QString defaultPrinterName() noexcept override;
    bool findPrinter(const QString &printer) noexcept override;
    void listPrinters() noexcept override;
    void followFound() noexcept override;

    bool drawPage(const std::vector<PrintedText> &page) noexcept override;

    bool runDialog(QWidget *parent) noexcept override;

private:
    std::unique_ptr<QPrinter> device_;
    QPrinterInfo found_;
};

} // namespace tk
