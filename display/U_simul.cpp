// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/U_simul.h"

#include "display/SegmentDisplay.h"
#include "toolkit/Colors.h"

// Builds the window of the simulated digit and maps segment numbers to its images. The images are
// placed without a picture; the display routines load one into each through F_simul and
// segmentImage, so F_simul must point to a window before they run.
TF_simul *F_simul = nullptr;

TF_simul::TF_simul() : tk::Form(QStringLiteral("Afficheur"))
{
    setBorder(tk::BorderStyle::ToolLike);
    setClientSize(289, 465);
    setDesignedPosition(502, 47);
    setColor(tk::color::black);

    // Stacking order from the back: the horizontal bars cover the ends of the vertical ones.
    Bevel1 = add<tk::Bevel>(tk::BevelStyle::Raised);
    Bevel1->setBounds(40, 32, 193, 281);
    Bevel1->setAccessibleName(QStringLiteral("Cadre du chiffre"));
    Image3 = addSegment(151, 160, 20, 97);
    Image5 = addSegment(56, 160, 20, 97);
    Image6 = addSegment(56, 64, 20, 97);
    Image2 = addSegment(151, 64, 20, 97);
    Image8 = addSegment(193, 260, 25, 35);
    Image1 = addSegment(66, 54, 95, 18);
    // The middle bar spans y 152 to 170, hiding the joint where the upper bars end at 161 and the
    // lower ones begin at 160.
    Image7 = addSegment(66, 152, 95, 18);
    Image4 = addSegment(66, 250, 95, 18);

    BitBtn2 = add<tk::PushButton>(QString(), tk::ButtonKind::Close);
    BitBtn2->setBounds(56, 384, 161, 49);
    BitBtn2->onClick = [this] { BitBtn2Click(); };

    // Runs after the last addSegment, because segmentImage reads all eight pointers.
    for (int segment = 0; segment <= 7; ++segment)
        segmentImage(segment)->setAccessibleName(display::segmentControlName(segment));
}

tk::Image *TF_simul::addSegment(int left, int top, int width, int height)
{
    auto *image = add<tk::Image>();
    image->setBounds(left, top, width, height);
    return image;
}

tk::Image *TF_simul::segmentImage(int segment) const
{
    // Listed in segment order, not creation order: segment i is Image(i+1). The index is not
    // checked and must be 0 to 7.
    tk::Image *const images[] = {Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8};
    return images[segment];
}

void TF_simul::BitBtn2Click()
{
    close();
}
