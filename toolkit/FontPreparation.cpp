// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/FontPreparation.h"

#include <fontconfig/fontconfig.h>

#include <malloc.h>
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
    if (!thread_.joinable())
        return;
    thread_.join();
    // What the reading freed stays in the thread's own malloc arena, where the main thread
    // never allocates: its pages go back to the system.
    malloc_trim(0);
}

} // namespace tk
