// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Button.h"
#include "toolkit/Font.h"
#include "toolkit/Form.h"
#include "toolkit/PrintDialog.h"
#include "toolkit/RadioGroup.h"

#include <QDate>
#include <QString>
#include <cstdint>

// The report's grid, in device pixels, worked out afresh from the printer font on every print.
extern std::int32_t unitex; // X unit
extern std::int32_t unitey; // Y unit
// The style of right entries and of the titles: the dialog's own font style.
extern tk::FontStyles stylenormal;
// Wrong entries counted by the report being printed.
extern std::int32_t erreurs;

// The print selection dialog: which exercise's report to print, printer set-up, printing.
class TF_imp : public tk::Form
{
public:
    TF_imp();

    tk::RadioGroup *RadioGroup1;
    tk::PictureButton *SpeedButton1;
    tk::PictureButton *SpeedButton2;
    tk::PushButton *CancelBtn;
    tk::PrintDialog PrintDialog1;

    void SpeedButton1Click();
    void SpeedButton2Click();

    // The report's first line, the date without leading zeros: "Le 7-3-2004".
    static QString ligneDate(const QDate &date);

private:
    void metEnPage();
};

extern TF_imp *F_imp;
