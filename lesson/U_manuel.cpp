// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson/U_manuel.h"

#include "display/SegmentDisplay.h"
#include "display/U_simul.h"
#include "toolkit/Colors.h"
#include "toolkit/Font.h"

// Runs the lesson in which ticking boxes lights the segments of a digit. Each click goes to
// CheckBox1Click, which adds up the weights of the ticked boxes into valeurmanuel, writes the sum
// in the readout and calls montre to redraw the display window. Showing the lesson resets the
// value and opens that window, and the close query closes it again, so F_simul must be set before
// the lesson is shown.
std::int16_t valeurmanuel = 0;
TF_manuel *F_manuel = nullptr;

TF_manuel::TF_manuel() : tk::Form(QStringLiteral("Agir sur les segments"))
{
    setBorder(tk::BorderStyle::Single);
    setClientSize(473, 557);
    // The lesson's client area runs from x 3 to 476, which leaves it clear of the display window
    // designed at x 502.
    setDesignedPosition(3, 25);
    setColor(tk::color::silver);
    setFont(tk::makeFont(QStringLiteral("System"), 13));

    GroupBox1 = add<tk::GroupBox>(QStringLiteral("Allumer les segments"));
    GroupBox1->setBounds(8, 8, 217, 177);
    // Each box stands where its segment stands on the digit.
    CheckBox1 = addSegmentBox(0, 58, 22, 47);
    CheckBox2 = addSegmentBox(1, 98, 56, 47);
    CheckBox3 = addSegmentBox(2, 98, 123, 47);
    CheckBox4 = addSegmentBox(3, 58, 150, 47);
    CheckBox5 = addSegmentBox(4, 18, 120, 47);
    CheckBox6 = addSegmentBox(5, 18, 59, 50);
    CheckBox7 = addSegmentBox(6, 58, 93, 39);
    CheckBox8 = addSegmentBox(7, 162, 149, 47);

    BitBtn2 = add<tk::PushButton>(QStringLiteral("&Fermer"), tk::ButtonKind::Close);
    BitBtn2->setBounds(288, 64, 153, 65);
    BitBtn2->onClick = [this] { BitBtn2Click(); };

    const QFont readoutFont = tk::makeFont(QStringLiteral("Arial"), 19, tk::Bold);
    Panel1 = add<tk::Panel>(QStringLiteral("   Valeur obtenue :"));
    Panel1->setBounds(8, 192, 305, 89);
    Panel1->setBevels(tk::BevelStyle::Lowered, std::nullopt);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel1->setColor(tk::color::silver);
    Panel1->setFont(readoutFont);
    Panel1->setTextColor(tk::color::red);

    // The starting caption matches the initial valeurmanuel, since nothing writes the readout
    // before the first click.
    Label1 = Panel1->add<tk::Label>(QStringLiteral("0"));
    Label1->setBounds(208, 37, 49, 25);
    Label1->setColor(tk::color::silver);
    Label1->setFont(readoutFont);
    Label1->setTextColor(tk::color::red);
    Label1->setAccessibleName(QStringLiteral("Valeur obtenue"));
    // The pupil hears the new value after each tick, on the box just ticked.
    Label1->setAnnounced(true);

    // Must come before setTabOrder, which takes the Memo1 pointer set here.
    addTaskText();

    setTabOrder({CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7,
                 CheckBox8, BitBtn2, Memo1});
    setInitialFocus(CheckBox1);

    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool &canClose) { FormCloseQuery(canClose); };
}

// Adds the box to GroupBox1, which therefore has to exist first. The visible caption is the bare
// segment number; the accessible name adds which bar it is.
tk::CheckBox *TF_manuel::addSegmentBox(int segment, int left, int top, int width)
{
    auto *box = GroupBox1->add<tk::CheckBox>(QString::number(segment));
    box->setBounds(left, top, width, 17);
    box->setAccessibleName(display::segmentControlName(segment));
    // The eight boxes share one handler: it reads all of them again.
    box->onClick = [this] { CheckBox1Click(); };
    return box;
}

void TF_manuel::addTaskText()
{
    Memo1 = add<tk::Memo>();
    // 296 + 261 = 557, the client height: the memo takes the full width at the bottom, below the
    // panel that ends at 281.
    Memo1->setBounds(0, 296, 473, 261);
    Memo1->setAlign(tk::Align::Bottom);
    Memo1->setFont(tk::makeFont(QStringLiteral("Arial"), 19));
    Memo1->setTextColor(tk::color::blue);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Travail à faire"));
    Memo1->setScrollBars(tk::ScrollBars::Vertical);
    Memo1->setLines({
        QStringLiteral("                    TRAVAIL A FAIRE"),
        QStringLiteral(" "),
        QStringLiteral("Dans le cadre \"Allumer les segments\", "),
        QStringLiteral("essayez de coher les cases"),
        QStringLiteral("afin de faire afficher un chiffre."),
        QStringLiteral("A chaque chiffre allumé correspond une "),
        QStringLiteral("valeur numérique."),
        QStringLiteral("Essayez d'allumer lles chiffres de 0 à 9 et "),
        QStringLiteral("notez les valeurs pour chacun d'eux."),
        QStringLiteral("  "),
    });
}

// A full update compares with no flags, so the display comes out right whatever its pictures
// showed before.
void TF_manuel::montre()
{
    display::fullUpdate(valeurmanuel);
}

void TF_manuel::CheckBox1Click()
{
    // The position in this array is the segment number and so the bit weight; reordering it would
    // change the values.
    const tk::CheckBox *const boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4,
                                         CheckBox5, CheckBox6, CheckBox7, CheckBox8};
    // The sum restarts at each click, so a box just unticked loses its weight without being
    // subtracted.
    valeurmanuel = 0;
    for (int segment = 0; segment < 8; ++segment) {
        // Boxes 1 and 2 give 2 + 4 = 6, the digit 1. All eight give 255, well within 16 bits.
        if (boxes[segment]->isChecked())
            valeurmanuel = std::int16_t(valeurmanuel + (1 << segment));
    }
    Label1->setCaption(QString::number(valeurmanuel));
    montre();
}

// If boxes 1 and 2 are still ticked on reopening, the value is 0 until the next click; ticking box
// 0 then gives 7, not 1, as every box is read again.
void TF_manuel::FormShow()
{
    // The boxes and the readout keep what they showed; only the value and the display restart.
    valeurmanuel = 0;
    F_simul->show();
    montre();
}

// Takes the display window down with the lesson. The flag is left as it came, so this handler
// never refuses the close.
void TF_manuel::FormCloseQuery(bool &)
{
    F_simul->close();
}

void TF_manuel::BitBtn2Click()
{
    close();
}
