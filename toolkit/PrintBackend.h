// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

class QPrinter;
class QWidget;

namespace tk {

// One text of a page: its top-left corner in device pixels, and how it is drawn.
struct PrintedText
{
    QPoint topLeft;
    QString text;
    QFont font;
    QColor color;
};

// What the printer and the print dialog ask of Qt's print support. It lives in a module of its
// own (toolkit/printsupport/), opened when a first print starts, so that the program does not
// load Qt's print support at start-up. The module only speaks to Qt: what to ask and what an
// answer means stays in Printer and PrintDialog. No call raises an error of its own; each says
// how it went in what it returns. Only the standard library's own exceptions (memory running
// out inside Qt) pass through, to be reported as anywhere else. Calls run on the print thread, or
// on the caller's thread while the print thread is idle (the dialog).
class PrintBackend
{
public:
    // Changed whenever anything below changes, so that a module of another build is refused.
    static constexpr int interfaceVersion = 3;

    // The Qt printer, made on the first call at the given resolution; destroyDevice() ends it.
    virtual QPrinter &device(int pixelsPerInch) = 0;
    virtual bool hasDevice() const = 0;
    virtual void destroyDevice() = 0;

    // The device's destination: a printer of the print system (its name, possibly empty), or a
    // PDF file (its name, possibly empty).
    virtual bool printsNatively() const = 0;
    virtual QString printerName() const = 0;
    virtual QString outputFileName() const = 0;
    virtual QSize printableSize() const = 0;
    virtual int resolution() const = 0;

    // Questions to the print system.
    virtual QString defaultPrinterName() = 0;
    // Whether the print system knows that printer; the answer is kept for followFound().
    virtual bool findPrinter(const QString &printer) = 0;
    virtual void listPrinters() = 0;
    // The device prints on the printer last found, with that printer's own defaults: its
    // paper, two-sided setting and colour mode (each asked of the print system).
    virtual void followFound() = 0;

    // Draws one page and hands it over; false when the device cannot be opened.
    virtual bool drawPage(const std::vector<PrintedText> &page) = 0;

    // On the caller's thread: Qt's print dialog, modal, on the device; true when confirmed.
    virtual bool runDialog(QWidget *parent) = 0;

protected:
    ~PrintBackend() = default;
};

// The module's one exported function, looked up by this name: its backend, or null when the
// module was built for another interface version.
inline constexpr char printBackendEntry[] = "lucimal_print_backend";
using PrintBackendEntry = PrintBackend *(*)(int interfaceVersion);

} // namespace tk
