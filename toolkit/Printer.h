#pragma once

#include "toolkit/PrinterFont.h"

#include <QPoint>
#include <QPrinter>
#include <QString>
#include <memory>
#include <vector>

namespace tk {

// The program's one printer, shared by every report and set up by the print dialog. A page
// is drawn as text at points in device pixels of the printable area, with the printer font.
//
// Qt quietly turns a printer into a PDF writer when the system has none; here that is an
// error instead: with neither a default printer nor one chosen, the first page-size query
// raises "Aucune imprimante par défaut sélectionnée", and a chosen printer that is gone
// raises "Imprimante sélectionnée incorrecte".
class Printer
{
public:
    static Printer &instance();

    // The Qt printer as the print dialog shows and changes it.
    QPrinter &device() { return *device_; }
    // The user confirmed a printer (or a file) in the print dialog: from now on it is used
    // instead of the system's default.
    void setChosen() { chosen_ = true; }
    bool isChosen() const { return chosen_; }
    // Until a printer is chosen, the system's default one, when there is one.
    void followSystemDefault();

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
    struct TextRun
    {
        QPoint topLeft;
        QString text;
        QFont font;
        QColor color;
    };

    Printer();
    void checkUsable();
    void drawPage();
    void checkJobAccepted() const;

    std::unique_ptr<QPrinter> device_;
    PrinterFont font_;
    bool chosen_ = false;
    bool printing_ = false;
    std::vector<TextRun> page_;
};

} // namespace tk
