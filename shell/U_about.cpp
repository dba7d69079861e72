// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/U_about.h"

#include "resources/artwork/Artwork.h"
#include "toolkit/Colors.h"
#include "toolkit/Font.h"

// Builds the about box in its constructor, with controls at fixed pixel places, and closes it from
// the OK button. The main menu opens it through the AboutBox pointer, which starts null and must
// point to a form before the menu's button is pressed.
TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox() : tk::Form(QStringLiteral("A propos"))
{
    setBorder(tk::BorderStyle::Dialog);
    setClientSize(298, 208);
    setCentred(true);
    setColor(tk::color::silver);

    Panel1 = add<tk::Panel>();
    Panel1->setBounds(7, 8, 281, 93);
    Panel1->setBevels(tk::BevelStyle::Lowered, tk::BevelStyle::Lowered);
    Panel1->setColor(tk::color::silver);
    Panel1->setAccessibleName(QStringLiteral("Présentation du logiciel"));

    ProgramIcon = Panel1->add<tk::Image>();
    ProgramIcon->setBounds(8, 8, 47, 39);
    ProgramIcon->setStretch(true);
    ProgramIcon->setPicture(art::programIcon());
    ProgramIcon->setAccessibleName(QStringLiteral("Icône de Lucimal"));

    // The end of the constructor reads this caption back for the dialog's spoken description, so a
    // version changed here changes in both places.
    ProductName = Panel1->add<tk::Label>(QStringLiteral("LUCIMAL v3.0"));
    ProductName->setBounds(60, 5, 206, 42);
    ProductName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ProductName->setFont(tk::makeFont(QStringLiteral("Arial"), 19));
    ProductName->setTextColor(tk::color::red);

    Maker = Panel1->add<tk::Label>(QStringLiteral("Quorvin"));
    // Keeps the maker centred under the product name: 60 + 206 / 2 and 119 + 88 / 2 both give 163,
    // so moving or widening one label means adjusting the other.
    Maker->setBounds(119, 52, 88, 21);
    Maker->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Maker->setFont(tk::makeFont(QStringLiteral("MS Sans Serif"), 13, tk::Bold));
    Maker->setTextColor(tk::color::blue);

    OKButton = add<tk::PushButton>(QStringLiteral("OK"), tk::ButtonKind::Ok);
    OKButton->setBounds(100, 130, 87, 51);
    OKButton->setMargin(2);
    OKButton->setSpacing(-1);
    OKButton->setFont(tk::makeFont(QStringLiteral("MS Sans Serif"), 12, tk::Bold));
    OKButton->setTextColor(tk::color::black);
    // The lambda holds a bare this, valid only while the form lives.
    OKButton->onClick = [this] { OKButtonClick(); };
    setDefaultButton(OKButton);
    setInitialFocus(OKButton);
    // Said with the dialog as it opens: a screen reader leaves out labels this short.
    setAccessibleDescription(ProductName->caption() + QStringLiteral(", ") + Maker->caption());
}

void TAboutBox::OKButtonClick()
{
    close();
}
