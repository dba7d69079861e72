// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printing/Reports.h"

#include "cycle/StepEntries.h"
#include "printing/U_imp.h"
#include "toolkit/Printer.h"

#include <array>

namespace reports {

namespace {

// The error style: underline alone, without the normal style's bold.
constexpr tk::FontStyles styleerreur = tk::Underline;

int valeur(int k)
{
    return cycle::stepEntries(k).value;
}

int tempo(int k)
{
    return cycle::stepEntries(k).delay;
}

int nombreEtapes()
{
    return cycle::numberOfSteps();
}

// A line at (x, y) of the grid, in the style in force.
void ligne(int x, int y, const QString &texte)
{
    tk::Printer::instance().textOut(x * unitex, y * unitey, texte);
}

// Sets the style of the graded line about to be drawn, and counts it when it is wrong.
void note(bool juste)
{
    if (!juste)
        ++erreurs;
    tk::Printer::instance().font().setStyle(juste ? stylenormal : styleerreur);
}

QString etape(int k)
{
    return QStringLiteral("Etape %1").arg(k);
}

QString valeurDe(int k)
{
    return QStringLiteral("Valeur = %1").arg(valeur(k));
}

QString tempoDe(int k)
{
    return QStringLiteral("temporisation = %1").arg(tempo(k));
}

void ligneErreurs(int y)
{
    tk::Printer::instance().font().setStyle(stylenormal);
    ligne(5, y, QStringLiteral("Nombre d'erreurs = %1").arg(erreurs));
}

// Exercises 1 and 2: four steps whatever the number of steps, each with its expected value
// and a delay of 1 s.
void quatreEtapes(const QString &titre, const std::array<int, 4> &attendues)
{
    ligne(5, 5, titre);
    for (int k = 1; k <= 4; ++k) {
        ligne(5, 4 + 3 * k, etape(k));
        note(valeur(k) == attendues[k - 1]);
        ligne(10, 5 + 3 * k, valeurDe(k));
        note(tempo(k) == 1);
        ligne(10, 6 + 3 * k, tempoDe(k));
    }
    ligneErreurs(26);
}

} // namespace

void exercice1()
{
    // The digits 0, 1, 2 and 3.
    quatreEtapes(QStringLiteral("Lucimal : exercice 1"), {63, 6, 91, 79});
}

void exercice2()
{
    // The digits 5, 6, 7 and 8.
    quatreEtapes(QStringLiteral("Lucimal : exercice 2"), {109, 125, 39, 127});
}

void exercice3()
{
    // Two steps blinking the digit 2: all off then 2, or 2 then all off.
    const auto eteintOuDeux = [](int v) { return v == 0 || v == 91; };
    ligne(5, 5, QStringLiteral("Lucimal : exercice 3"));
    note(nombreEtapes() == 2);
    ligne(10, 7, QStringLiteral("Nombre d'étapes = %1").arg(nombreEtapes()));
    ligne(5, 8, etape(1));
    note(eteintOuDeux(valeur(1)));
    ligne(10, 9, valeurDe(1));
    note(tempo(1) == 1);
    ligne(10, 10, tempoDe(1));
    ligne(5, 11, etape(2));
    if (valeur(1) == 0)
        note(valeur(2) == 91);
    else if (valeur(1) == 91)
        note(valeur(2) == 0);
    else
        note(eteintOuDeux(valeur(2)));
    ligne(10, 12, valeurDe(2));
    note(tempo(2) == 1);
    ligne(10, 13, tempoDe(2));
    ligneErreurs(20);
}

void exercice4()
{
    // No grading: every line in the normal style the header left in force.
    ligne(5, 5, QStringLiteral("Lucimal : exercice 4"));
    ligne(10, 6, QStringLiteral("Nombre d'étapes = %1").arg(nombreEtapes()));
    int k = 1;
    do {
        ligne(5, 4 + 3 * k, etape(k));
        ligne(10, 5 + 3 * k, valeurDe(k));
        ligne(10, 6 + 3 * k, tempoDe(k));
        ++k;
    } while (k <= nombreEtapes() && k <= 10);
}

} // namespace reports
