// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Summary.h"

#include <algorithm>

Summary summarise(std::vector<double> values)
{
    Summary summary;
    summary.count = values.size();
    if (values.empty())
        return summary;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    summary.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // The smallest value that at least 99 % of the series do not exceed.
    summary.p99 = values[std::min(n - 1, (n * 99 + 99) / 100 - 1)];
    summary.min = values.front();
    summary.max = values.back();
    return summary;
}
