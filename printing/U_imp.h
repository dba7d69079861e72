#pragma once

#include "toolkit/Form.h"
#include "toolkit/RadioGroup.h"

// The print selection dialog: which exercise's report to print, printer set-up, printing.
class TF_imp : public tk::Form
{
public:
    TF_imp();

    tk::RadioGroup *RadioGroup1;
};

extern TF_imp *F_imp;
