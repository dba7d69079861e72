// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Bevel.h"
#include "toolkit/Button.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"

// The simulated seven-segment digit: one image per segment, shared by the lesson and the
// cycle programmer, which decide what it shows.
class TF_simul : public tk::Form
{
public:
    TF_simul();

    tk::Bevel *Bevel1;
    tk::Image *Image3;
    tk::Image *Image4;
    tk::Image *Image5;
    tk::Image *Image6;
    tk::Image *Image1;
    tk::Image *Image2;
    tk::Image *Image7;
    tk::Image *Image8;
    tk::PushButton *BitBtn2;

    // The image of segment 0 (top bar) to 7 (decimal point).
    tk::Image *segmentImage(int segment) const;

    void BitBtn2Click();

private:
    tk::Image *addSegment(int left, int top, int width, int height);
};

extern TF_simul *F_simul;
