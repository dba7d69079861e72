// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// One line of the benchmark table, written as tab-separated fields that bench/run.sh gathers
// into one table: "ROW", what was measured, the figure, its floor, the ratio, the target and
// whether it was met.
namespace report {

enum class Verdict
{
    None,
    Met,
    Missed
};

inline Verdict atMost(double value, double limit)
{
    return value <= limit ? Verdict::Met : Verdict::Missed;
}

inline Verdict below(double value, double limit)
{
    return value < limit ? Verdict::Met : Verdict::Missed;
}

// A figure with no floor passes a floor of 0; the ratio is then left out. The ratio shown is
// figure / floor unless one is given (the median of the ratios of alternated pairs).
void row(const std::string &what, double figure, double floor, const std::string &target,
         Verdict verdict, double ratio = 0);

} // namespace report
