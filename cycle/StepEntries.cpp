// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cycle/StepEntries.h"

#include "cycle/U_prog.h"

namespace cycle {

// Reads the cycle live through F_Prog, which must already point to the window when either function
// is called.
StepEntries stepEntries(int k)
{
    return {F_Prog->valueField(k)->value(), F_Prog->delayField(k)->value()};
}

int numberOfSteps()
{
    return F_Prog->SpinEdit11->value();
}

} // namespace cycle
