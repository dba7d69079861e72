// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Bevel.h"
#include "toolkit/Button.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"

#include <cstdint>

// The exercise the pupil chose last in the main menu: 0 until the first choice, then 1 to 4.
extern std::int32_t exercice;

// The main menu, the program's main window.
class TF_une : public tk::Form
{
public:
    TF_une();

    tk::PictureButton *SpeedButton2;
    tk::PictureButton *SpeedButton8;
    tk::PictureButton *SpeedButton9;
    tk::PictureButton *SpeedButton1;
    tk::Bevel *Bevel1;
    tk::Image *Image1;
    tk::PictureButton *SpeedButton10;
    tk::PushButton *BitBtn2;
    tk::PushButton *BitBtn1;
    tk::PictureButton *SpeedButton7;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton7Click();
    void BitBtn2Click();

private:
    tk::PictureButton *addExerciseButton(const QString &caption, int left, int top, int width,
                                         int height);
    void openExercise(std::int32_t number);
};

extern TF_une *F_une;
