// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/CycleProbe.h"

#include "cycle/U_prog.h"
#include "display/SegmentDisplay.h"
#include "display/U_simul.h"
#include "tests/support/TempDir.h"
#include "toolkit/Colors.h"
#include "toolkit/Image.h"
#include "toolkit/Timer.h"

#include <QLineEdit>

namespace cycleprobe {

// Compares each segment's picture with the two decoded from the shipped files, not from the
// working folder. Bit n stands for segment n, so segments 1 and 2 lit give 2 + 4 = 6.
int shownCode()
{
    int code = 0;
    for (int segment = 0; segment < 8; ++segment) {
        const QImage &shown = F_simul->segmentImage(segment)->picture();
        const auto picture = [segment](bool lit) {
            return tk::Image::decodeBitmap(
                TempDir::shippedFile(QLatin1String(display::pictureFile(segment, lit))));
        };
        // The unlit picture is decoded just when the lit one does not match; a segment matching
        // neither ends the whole reading.
        if (shown == picture(true))
            code |= 1 << segment;
        else if (shown != picture(false))
            return -1;
    }
    return code;
}

bool isRed(int step)
{
    return F_Prog->valueField(step)->fieldColor() == tk::color::red;
}

QList<int> redSteps()
{
    QList<int> red;
    for (int step = 1; step <= 10; ++step) {
        if (isRed(step))
            red << step;
    }
    return red;
}

bool isRunningState()
{
    return !F_Prog->BitBtn4->isEnabled() && !F_Prog->BitBtn2->isEnabled() &&
           F_Prog->BitBtn3->isEnabled() && !F_Prog->SpeedButton1->isEnabled() &&
           !F_Prog->SpeedButton2->isEnabled();
}

bool isStoppedState()
{
    return F_Prog->BitBtn4->isEnabled() && F_Prog->BitBtn2->isEnabled() &&
           !F_Prog->BitBtn3->isEnabled() && F_Prog->SpeedButton1->isEnabled() &&
           F_Prog->SpeedButton2->isEnabled();
}

// Takes over the timer's handler and calls the window's own first, so that etape and the pictures
// are read after the step has changed. The handler holds this object's address: the recorder must
// stay in place, neither moved nor destroyed, while the timer can tick.
TickRecorder::TickRecorder()
{
    F_Prog->Timer1->onTimer = [this] {
        F_Prog->Timer1Timer();
        steps << etape;
        codes << shownCode();
        if (afterTick)
            afterTick();
    };
}

} // namespace cycleprobe
