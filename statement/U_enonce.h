// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Button.h"
#include "toolkit/Form.h"
#include "toolkit/Memo.h"
#include "toolkit/Panel.h"

// The statement of the current exercise, read from its text file by the cycle programmer.
class TF_Enonce : public tk::Form
{
public:
    TF_Enonce();

    tk::Memo *Memo1;
    tk::Panel *Panel1;
    tk::PushButton *BitBtn1;

    void BitBtn1Click();
};

extern TF_Enonce *F_Enonce;
