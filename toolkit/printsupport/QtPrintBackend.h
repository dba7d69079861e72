// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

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
    QPrinter &device(int pixelsPerInch) override;
    bool hasDevice() const override { return bool(device_); }
    void destroyDevice() override { device_.reset(); }

    bool printsNatively() const override;
    QString printerName() const override;
    QString outputFileName() const override;
    QSize printableSize() const override;
    int resolution() const override;

    QString defaultPrinterName() override;
    bool findPrinter(const QString &printer) override;
    void listPrinters() override;
    void followFound() override;

    bool drawPage(const std::vector<PrintedText> &page) override;

    bool runDialog(QWidget *parent) override;

private:
    std::unique_ptr<QPrinter> device_;
    QPrinterInfo found_;
};

} // namespace tk
