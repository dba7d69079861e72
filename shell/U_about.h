// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Button.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"

// The about box: the program's icon, name and version, and its maker.
class TAboutBox : public tk::Form
{
public:
    TAboutBox();

    tk::Panel *Panel1;
    tk::PushButton *OKButton;
    tk::Image *ProgramIcon;
    tk::Label *ProductName;
    tk::Label *Maker;

    void OKButtonClick();
};

extern TAboutBox *AboutBox;
