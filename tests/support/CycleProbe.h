// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <functional>

// What the cycle programmer and the display window show, read back the way a pupil sees them.
namespace cycleprobe {

// The segment code the display window shows, read back from its pictures; -1 when a segment
// shows neither of its own two pictures.
int shownCode();
bool isRed(int step);
// The steps whose value field is red, in order.
QList<int> redSteps();
bool isRunningState();
bool isStoppedState();

// After each tick the window's own handler has run: the step it started and the code shown.
struct TickRecorder
{
    QList<int> steps;
    QList<int> codes;
    std::function<void()> afterTick;

    TickRecorder();
};

} // namespace cycleprobe
