#pragma once

#include "toolkit/Form.h"

class TF_Prog : public tk::Form
{
public:
    TF_Prog();
};

extern TF_Prog *F_Prog;
