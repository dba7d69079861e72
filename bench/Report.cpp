// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Report.h"

#include <cstdio>

namespace report {

// Without a positive floor both columns show a dash, even if a ratio was given. Otherwise a
// positive ratio wins over the division: 30 against 24 shows 1.25.
void row(const std::string &what, double figure, double floor, const std::string &target,
         Verdict verdict, double ratio)
{
    char floorText[32] = "-";
    char ratioText[32] = "-";
    if (floor > 0) {
        std::snprintf(floorText, sizeof floorText, "%.3f", floor);
        std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio > 0 ? ratio : figure / floor);
    }
    const char *verdictText = verdict == Verdict::Met      ? "met"
                              : verdict == Verdict::Missed ? "MISSED"
                                                           : "-";
    // Absent values become dashes so that no column is empty; the texts must not contain tabs or
    // line breaks themselves.
    std::printf("ROW\t%s\t%.3f\t%s\t%s\t%s\t%s\n", what.c_str(), figure, floorText, ratioText,
                target.empty() ? "-" : target.c_str(), verdictText);
    std::fflush(stdout);
}

} // namespace report
