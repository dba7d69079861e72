// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The cycle as the programmer's fields hold it at this moment, for those that only read it.
namespace cycle {

// The value and the delay entered for one step.
struct StepEntries
{
    int value;
    int delay;
};

// Step k, 1 to 10, as its two fields read now, shown or not.
StepEntries stepEntries(int k);
// The number of steps as its field reads now, not brought within its limits.
int numberOfSteps();

} // namespace cycle
