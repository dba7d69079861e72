// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/PrintBackend.h"
#include "toolkit/PrintThread.h"
#include "toolkit/PrinterFont.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

class QPrinter;
class QWidget;

namespace tk {

// The program's one printer, shared by every report and set up by the print dialog. A page
// is drawn as text at points in device pixels of the printable area, with the printer font.
//
// The printer works at the screen's resolution, not the printer's: the report sizes its font
// in points from the page's width in pixels, and at 600 dpi that would give 80-point text on
// a line pitch of 19 points. At the screen's resolution the grid and the characters keep the
// scale of a page seen on screen, on any printer.
//
// Until a printer is chosen in the print dialog, the system's default one is used with its own
// defaults: paper, printable area, two-sided printing and colour.
//
// Qt quietly turns a printer into a PDF writer when the system has none; here that is an
// error instead: with neither a default printer nor one chosen, the first page-size query
// raises "Aucune imprimante par défaut sélectionnée", and a chosen printer that is gone
// raises "Imprimante sélectionnée incorrecte".
//
// Every call into the print system runs on the print thread, bounded in time (docs/PRINTING.md):
// a print system that does not answer gives an error, never a program that stops.
//
// Qt's print support is loaded on the first call that needs the print system, not at start-up
// (PrintModule): when it cannot be, that call raises "Impossible de charger l'impression".
class Printer
{
public:
    // How long a question to the print system may take (finding the printers, reading one's
    // paper), and how long handing a finished page over may take.
    static constexpr std::chrono::milliseconds queryBound{10000};
    static constexpr std::chrono::milliseconds handOverBound{20000};

    static Printer &instance();

    // The Qt printer as the print dialog shows and changes it; on the caller's thread, once
    // no call into the print system is running. It loads Qt's print support: a caller that
    // uses the QPrinter itself links Qt6::PrintSupport.
    QPrinter &device();
    // The user confirmed a printer (or a file) in the print dialog: from now on it is used
    // instead of the system's default.
    void setChosen() { chosen_ = true; }
    bool isChosen() const { return chosen_; }
    // Starts finding the printer a report will use, without waiting: a print has begun.
    void prepare();
    // Before the print dialog opens: the printer follows the default and the print system
    // answers; the dialog's own requests are then bounded too, until dialogClosed().
    void prepareDialog();
    // Qt's print dialog on the printer, modal over parent; true when the user confirmed it.
    bool runDialog(QWidget *parent);
    void dialogClosed();

    // Printable area in device pixels; raises an error when there is no usable printer.
    int pageWidth();
    int pageHeight();

    PrinterFont &font() { return font_; }

    // One document of one page: begin, text, then end sends it; abandon drops it unsent.
    void beginDoc();
    void textOut(int x, int y, const QString &text);
    void endDoc();
    void abandonDoc();
    bool isPrinting() const { return printing_; }

private:
    Printer();
    void shutDown();
    // Runs work on the print thread within bound; a time-out raises the French error.
    // noAnswer is the text raised when the print system has not answered in time.
    void onPrintThread(std::chrono::milliseconds bound, const QString &noAnswer,
                       const std::function<void()> &work);
    // Qt's print support, loaded on the first use.
    PrintBackend &qt();
    // On the print thread.
    void createDevice();
    void followDefault();
    void checkUsable();
    QSize printableSize();
    void drawPage(const std::vector<PrintedText> &page);
    void checkJobAccepted();

    PrintThread thread_;
    PrintBackend *qt_ = nullptr;
    const int screenPixelsPerInch_;
    PrinterFont font_;
    std::atomic<bool> chosen_ = false;
    bool printing_ = false;
    QString jobPrinter_;
    std::vector<PrintedText> page_;
};

} // namespace tk
