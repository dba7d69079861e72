#pragma once

#include "toolkit/Button.h"
#include "toolkit/Form.h"

// The cycle programmer: the editor of a cycle of 2 to 10 steps and its timed runner.
class TF_Prog : public tk::Form
{
public:
    TF_Prog();

    tk::PushButton *BitBtn6;
    tk::PictureButton *SpeedButton2;

    void BitBtn6Click();
    void SpeedButton2Click();
};

extern TF_Prog *F_Prog;
