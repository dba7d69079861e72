// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printing/U_imp.h"

#include "printing/Reports.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/Colors.h"
#include "toolkit/Cursor.h"
#include "toolkit/InputBox.h"
#include "toolkit/Printer.h"

#include <QScopeGuard>
#include <cstdlib>

std::int32_t unitex = 0;
std::int32_t unitey = 0;
tk::FontStyles stylenormal = tk::NoStyle;
std::int32_t erreurs = 0;
TF_imp *F_imp = nullptr;

TF_imp::TF_imp() : tk::Form(QStringLiteral("Impression des cycles créés")), PrintDialog1(*this)
{
    setBorder(tk::BorderStyle::Dialog);
    setClientSize(561, 388);
    setColor(tk::color::silver);
    setFont(tk::makeFont(QStringLiteral("MS Sans Serif"), 11, tk::Bold));
    setCentred(true);

    RadioGroup1 = add<tk::RadioGroup>(
        QStringLiteral("Cocher le type d'impression voulu"),
        QStringList{QStringLiteral("EXERCICE 1 (apprentissage avec compte des erreurs)"),
                    QStringLiteral("EXERCICE 2 (évaluation avec compte des erreurs)"),
                    QStringLiteral("EXERCICE 3 (évaluation avec compte des erreurs)"),
                    QStringLiteral("EXERCICE 4 (évaluation sans comptabilité d'erreurs)")});
    RadioGroup1->setBounds(0, 0, 553, 305);
    RadioGroup1->setColor(tk::color::silver);
    RadioGroup1->setFont(tk::makeFont(QStringLiteral("Times New Roman"), 16, tk::Bold));
    RadioGroup1->setTextColor(tk::color::blue);
    RadioGroup1->setItemIndex(0);

    SpeedButton1 = add<tk::PictureButton>(QStringLiteral("Configurer"));
    SpeedButton1->setBounds(8, 320, 121, 33);
    SpeedButton1->setGlyph(tk::Glyph::fromArtwork(art::GlyphId::PrinterSetup, 20));

    SpeedButton2 = add<tk::PictureButton>(QStringLiteral("Imprimer"));
    SpeedButton2->setBounds(192, 312, 153, 73);
    SpeedButton2->setGlyph(tk::Glyph::fromArtwork(art::GlyphId::PrinterSheet, 20));

    CancelBtn = add<tk::PushButton>(QString(), tk::ButtonKind::Close);
    CancelBtn->setBounds(424, 312, 121, 33);
    CancelBtn->setMargin(2);
    CancelBtn->setSpacing(-1);

    setTabOrder({CancelBtn, RadioGroup1});
    setInitialFocus(CancelBtn);

    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
}

void TF_imp::SpeedButton1Click()
{
    PrintDialog1.execute();
}

QString TF_imp::ligneDate(const QDate &date)
{
    return QStringLiteral("Le %1-%2-%3").arg(date.day()).arg(date.month()).arg(date.year());
}

// The printer font and the grid, from the printable page. The first page-size query is where
// a missing printer shows, before anything is drawn. The printer works at the screen's
// resolution (toolkit/Printer.h): the page's width in pixels, taken as points, gives text
// that fills a sixtieth of the width, whereas at 600 dpi it would give 80-point text on a line
// pitch of 19 points.
void TF_imp::metEnPage()
{
    tk::Printer &printer = tk::Printer::instance();
    tk::PrinterFont &police = printer.font();
    police.setName(QStringLiteral("Arial"));
    police.setSize(printer.pageWidth() / 60);
    // A cell height of a sixtieth of the page keeps the 40 rows of the grid on the page.
    if (std::abs(police.height()) * 60 > printer.pageHeight())
        police.setHeight(printer.pageHeight() / 60);
    police.setColor(tk::color::black);

    const std::int32_t h = std::abs(police.height());
    unitey = h + h / 2;
    unitex = std::abs(police.size());
}

void TF_imp::SpeedButton2Click()
{
    // The printer is looked for while the name is typed.
    tk::Printer::instance().prepare();
    const QString nom = tk::inputBox(QStringLiteral("Saisie du nom"),
                                     QStringLiteral("Nom Prénom Classe :"), QString());
    if (nom.isEmpty())
        return;
    const QDate aujourdhui = QDate::currentDate();
    metEnPage();
    stylenormal = tk::stylesOf(font());
    erreurs = 0;

    tk::BusyCursor sablier;
    tk::Printer &printer = tk::Printer::instance();
    printer.beginDoc();
    // A step that fails leaves no half-made document behind for the next report.
    const auto abandon = qScopeGuard([&printer] {
        if (printer.isPrinting())
            printer.abandonDoc();
    });
    printer.textOut(5 * unitex, 2 * unitey, ligneDate(aujourdhui));
    printer.textOut(5 * unitex, 3 * unitey, QStringLiteral("Nom Prénom Classe : ") + nom);
    printer.font().setStyle(stylenormal);
    switch (RadioGroup1->itemIndex()) {
    case 0:
        reports::exercice1();
        break;
    case 1:
        reports::exercice2();
        break;
    case 2:
        reports::exercice3();
        break;
    case 3:
        reports::exercice4();
        break;
    }
    printer.endDoc();
}
