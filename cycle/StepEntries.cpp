/*
 * Reads the entries straight from the open window's controls, so F_Prog must already be set.
 */
#include "cycle/StepEntries.h"

#include "cycle/U_prog.h"

namespace cycle {

StepEntries stepEntries(int k)
{
    return {F_Prog->valueField(k)->value(), F_Prog->delayField(k)->value()};
}

int numberOfSteps()
{
    return F_Prog->SpinEdit11->value();
}

} // namespace cycle
