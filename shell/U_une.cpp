// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/U_une.h"

#include "cycle/U_prog.h"
#include "lesson/U_manuel.h"
#include "printing/U_imp.h"
#include "resources/artwork/Artwork.h"
#include "shell/U_about.h"
#include "toolkit/Colors.h"
#include "toolkit/Font.h"

// Lays out the main menu and ties its buttons to the windows they open. An exercise button goes
// through openExercise(), which leaves its number in the global exercice and shows F_Prog; the
// others open the lesson, the printing window or the about box. Those windows are reached through
// global pointers, which must be set before a button is pressed.
std::int32_t exercice = 0;
TF_une *F_une = nullptr;

TF_une::TF_une() : tk::Form(QStringLiteral("LUCIMAL"))
{
    setColor(tk::color::blue);
    setFont(tk::makeFont(QStringLiteral("System"), 13));
    setDesignedPosition(10, 2);
    setOuterSize(670, 532);
    setIcon(QPixmap::fromImage(art::programIcon()));

    // Neighbours share a pixel column so that their edges meet: this button ends at 0 + 186 = 186
    // and the next starts at 185, which ends at 426 where the third starts at 425. A changed width
    // moves the buttons to its right.
    SpeedButton2 = addExerciseButton(QStringLiteral("Exercice numéro 1"), 0, 0, 186, 96);
    SpeedButton8 = addExerciseButton(QStringLiteral("Exercice numéro 2"), 185, 0, 241, 96);
    SpeedButton9 = addExerciseButton(QStringLiteral("Exercice numéro 3"), 425, 0, 191, 96);

    SpeedButton1 = add<tk::PictureButton>(QStringLiteral("Comment éclairer ?"));
    SpeedButton1->setBounds(0, 95, 185, 126);
    SpeedButton1->setGlyph(tk::Glyph::fromArtwork(art::GlyphId::Lamp, 16));
    SpeedButton1->setGlyphSide(tk::GlyphSide::Right);

    Bevel1 = add<tk::Bevel>(tk::BevelStyle::Lowered);
    Bevel1->setBounds(184, 96, 241, 241);
    Bevel1->setAccessibleName(QStringLiteral("Cadre du chiffre"));
    Image1 = add<tk::Image>();
    // Leaves 7 pixels of frame on each side of the digit: 184 + 7 = 191, 96 + 7 = 103, and 241 -
    // 14 = 227.
    Image1->setBounds(191, 103, 227, 227);
    Image1->setPicture(art::litDigit());
    Image1->setAccessibleName(QStringLiteral("Chiffre à sept segments, tous les segments allumés"));

    SpeedButton10 = addExerciseButton(QStringLiteral("Exercice numéro 4"), 424, 96, 191, 121);

    BitBtn2 = add<tk::PushButton>(QStringLiteral("&A propos..."), tk::ButtonKind::Help);
    BitBtn2->setBounds(1, 337, 184, 96);
    // No onClick is set for this button below: its action rests on its Close kind.
    BitBtn1 = add<tk::PushButton>(QStringLiteral("&Quitter"), tk::ButtonKind::Close);
    BitBtn1->setBounds(424, 336, 193, 97);
    BitBtn1->setHint(QStringLiteral("Quitter le logiciel Lucimal"));

    SpeedButton7 = add<tk::PictureButton>(QStringLiteral("Impressions"));
    SpeedButton7->setBounds(209, 400, 191, 65);
    SpeedButton7->setGlyph(tk::Glyph::fromArtwork(art::GlyphId::Printer, 16));
    SpeedButton7->setGlyphSide(tk::GlyphSide::Right);
    // Hidden unless the teacher's settings show it (shell/Startup.cpp). A picture button takes
    // no focus: Alt+I presses it, a key no other button of the program uses.
    SpeedButton7->setShortcut(QKeySequence(Qt::ALT | Qt::Key_I));
    SpeedButton7->setVisible(false);

    // The picture buttons take no focus: the keyboard reaches them by these, which no window
    // of the program uses as an access key.
    SpeedButton2->setShortcut(QKeySequence(Qt::ALT | Qt::Key_1));
    SpeedButton8->setShortcut(QKeySequence(Qt::ALT | Qt::Key_2));
    SpeedButton9->setShortcut(QKeySequence(Qt::ALT | Qt::Key_3));
    SpeedButton10->setShortcut(QKeySequence(Qt::ALT | Qt::Key_4));
    SpeedButton1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));

    setTabOrder({BitBtn1, BitBtn2});
    setInitialFocus(BitBtn1);

    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    // Button numbers do not follow exercise numbers: 2, 8, 9 and 10 open exercises 1, 2, 3 and 4.
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton8->onClick = [this] { SpeedButton8Click(); };
    SpeedButton9->onClick = [this] { SpeedButton9Click(); };
    SpeedButton10->onClick = [this] { SpeedButton10Click(); };
    SpeedButton7->onClick = [this] { SpeedButton7Click(); };
    BitBtn2->onClick = [this] { BitBtn2Click(); };
}

// Gives the exercise buttons their common stopwatch look. The caller still has to set the shortcut
// and onClick on the button returned.
tk::PictureButton *TF_une::addExerciseButton(const QString &caption, int left, int top, int width,
                                             int height)
{
    auto *button = add<tk::PictureButton>(caption);
    button->setBounds(left, top, width, height);
    button->setGlyph(tk::Glyph::fromArtwork(art::GlyphId::Stopwatch, 16));
    button->setGlyphSide(tk::GlyphSide::Right);
    return button;
}

void TF_une::openExercise(std::int32_t number)
{
    // Stored before the window is shown, so code that runs on showing finds the new choice; in the
    // other order, choosing 3 after 1 would still give it 1.
    exercice = number;
    F_Prog->show();
}

void TF_une::SpeedButton1Click()
{
    F_manuel->show();
}

void TF_une::SpeedButton2Click()
{
    openExercise(1);
}

void TF_une::SpeedButton8Click()
{
    openExercise(2);
}

void TF_une::SpeedButton9Click()
{
    openExercise(3);
}

void TF_une::SpeedButton10Click()
{
    openExercise(4);
}

void TF_une::SpeedButton7Click()
{
    // Modal, unlike the lesson and exercise windows, which open with show().
    F_imp->showModal();
}

void TF_une::BitBtn2Click()
{
    AboutBox->showModal();
}
