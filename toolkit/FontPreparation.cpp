// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/FontPreparation.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace tk {

FontPreparation::FontPreparation()
{
    // Where no thread can start, the reading is done here: it only moves earlier.
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        FcInit();
    }
}

FontPreparation::~FontPreparation()
{
    finish();
}

void FontPreparation::finish()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace tk
