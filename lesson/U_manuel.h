// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Label.h"
#include "toolkit/Memo.h"
#include "toolkit/Panel.h"

#include <cstdint>

// The lesson's value: the sum of the weights of the ticked boxes, 0 each time the lesson opens.
extern std::int16_t valeurmanuel;

// The segment lesson: eight check boxes laid out as the digit, the value they make, and the
// display window drawn in full at every click.
class TF_manuel : public tk::Form
{
public:
    TF_manuel();

    tk::GroupBox *GroupBox1;
    tk::CheckBox *CheckBox1;
    tk::CheckBox *CheckBox2;
    tk::CheckBox *CheckBox3;
    tk::CheckBox *CheckBox4;
    tk::CheckBox *CheckBox5;
    tk::CheckBox *CheckBox6;
    tk::CheckBox *CheckBox7;
    tk::CheckBox *CheckBox8;
    tk::PushButton *BitBtn2;
    tk::Panel *Panel1;
    tk::Label *Label1;
    tk::Memo *Memo1;

    // Loads every segment's picture for valeurmanuel.
    void montre();

    void CheckBox1Click();
    void FormShow();
    void FormCloseQuery(bool &canClose);
    void BitBtn2Click();

private:
    tk::CheckBox *addSegmentBox(int segment, int left, int top, int width);
    void addTaskText();
};

extern TF_manuel *F_manuel;
