#pragma once

#include "toolkit/Form.h"

class TF_manuel : public tk::Form
{
public:
    TF_manuel();
};

extern TF_manuel *F_manuel;
