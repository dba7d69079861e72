// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Button.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/Timer.h"

#include <array>
#include <cstdint>
#include <memory>

// The runner's state. The step values are read as 32-bit integers and kept in their low 16 bits.
extern std::int16_t valeur;   // the segment code shown; 0 = every segment off
extern std::int32_t etape;    // the step shown, 1 to 10; 0 before step 1; 11 once stalled
extern std::int32_t nbetapes; // the number of steps as last read, not clamped
extern bool boucle;           // the cycle starts again after its last step

// The cycle programmer: the editor of a cycle of 2 to 10 steps, each a segment code and a
// delay in seconds, and the timed runner that plays it on the display window.
class TF_Prog : public tk::Form
{
public:
    TF_Prog();

    tk::GroupBox *GroupBox1;
    tk::Panel *Panel1, *Panel2, *Panel3, *Panel4, *Panel5;
    tk::Panel *Panel6, *Panel7, *Panel8, *Panel9, *Panel10;
    tk::SpinEdit *SpinEdit1, *SpinEdit2, *SpinEdit3, *SpinEdit4, *SpinEdit5;
    tk::SpinEdit *SpinEdit6, *SpinEdit7, *SpinEdit8, *SpinEdit9, *SpinEdit10;
    tk::Label *Label1, *Label5, *Label6, *Label14, *Label15;
    tk::Label *Label16, *Label19, *Label20, *Label21, *Label22;
    tk::SpinEdit *SpinEdit21, *SpinEdit22, *SpinEdit23, *SpinEdit24, *SpinEdit25;
    tk::SpinEdit *SpinEdit26, *SpinEdit27, *SpinEdit28, *SpinEdit29, *SpinEdit30;

    tk::Label *Label18;
    tk::SpinEdit *SpinEdit11;
    tk::PushButton *BitBtn6;
    tk::PushButton *BitBtn4;
    tk::PushButton *BitBtn2;
    tk::PushButton *BitBtn3;
    tk::PictureButton *SpeedButton1;
    tk::PushButton *SpeedButton2;
    tk::PushButton *BitBtn1;
    tk::Timer *Timer1;

    // The controls of step 1 to 10.
    tk::Panel *stepPanel(int step) const;
    tk::SpinEdit *valueField(int step) const;
    tk::Label *delayLabel(int step) const;
    tk::SpinEdit *delayField(int step) const;

    void montre();
    void cache();
    void suite();
    void boutonsmarche();
    void boutonsarret();

    void SpinEdit11Change();
    void Timer1Timer();
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton1Click();
    void BitBtn6Click();
    void SpeedButton2Click();
    void FormShow();
    void FormCloseQuery(bool &canClose);

private:
    void addStepRow(int step);
    tk::PushButton *addButton(const QString &caption, int top, const tk::Glyph &glyph);
    void whitenValueFields(int first, int last);
    bool hasFocus(const tk::Control *control) const;

    std::unique_ptr<tk::Timer> timer_;
    std::array<tk::Panel *, 10> panels_{};
    std::array<tk::SpinEdit *, 10> valueFields_{};
    std::array<tk::Label *, 10> delayLabels_{};
    std::array<tk::SpinEdit *, 10> delayFields_{};
};

extern TF_Prog *F_Prog;
