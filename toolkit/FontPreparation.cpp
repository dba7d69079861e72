// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/FontPreparation.h"

#include <fontconfig/fontconfig.h>

namespace tk {

FontPreparation::FontPreparation() : thread_([] { FcInit(); }) {}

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
