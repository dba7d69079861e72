// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statement/U_enonce.h"

#include "toolkit/Colors.h"
#include "toolkit/Font.h"

// Sets up the window for an exercise's statement: a text area above a strip with a close button.
// The constructor leaves the text as one empty line, to be filled through Memo1.
TF_Enonce *F_Enonce = nullptr;

TF_Enonce::TF_Enonce() : tk::Form(QStringLiteral("Travail à faire"))
{
    setOuterSize(551, 618);
    setCentred(true);
    setColor(tk::color::buttonFace);
    setFont(tk::makeFont(QStringLiteral("System"), 13));

    // The text takes the whole window above the button strip, whatever the window's size.
    Memo1 = add<tk::Memo>();
    Memo1->setFont(tk::makeFont(QStringLiteral("Arial"), 16));
    Memo1->setTextColor(tk::color::windowText);
    Memo1->setScrollBars(tk::ScrollBars::Both);
    // Long lines stay whole, as the file cuts them, so the horizontal scroll bar is needed to
    // reach their ends.
    Memo1->setWordWrap(false);
    Memo1->setLines({QString()});
    Memo1->setAlign(tk::Align::Client);
    Memo1->setAccessibleName(QStringLiteral("Énoncé de l'exercice"));

    Panel1 = add<tk::Panel>();
    // Only the height counts, the bottom alignment giving the rest; the button ends at 13 + 42 =
    // 55, within the 63.
    Panel1->setBounds(0, 0, 0, 63);
    Panel1->setAlign(tk::Align::Bottom);
    Panel1->setAccessibleName(QStringLiteral("Boutons"));

    BitBtn1 = Panel1->add<tk::PushButton>(QString(), tk::ButtonKind::Close);
    BitBtn1->setBounds(120, 13, 121, 42);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
}

void TF_Enonce::BitBtn1Click()
{
    close();
}
