// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <thread>

namespace tk {

// The first caption of a program waits for fontconfig to read its whole configuration, a good
// part of the start. Begun before the application object is made, the reading runs on a
// thread of its own while Qt loads its platform and connects to the display; where no thread
// can start, it is done at once on the caller's.
class FontPreparation
{
public:
    // Starts reading the font configuration.
    FontPreparation();
    ~FontPreparation();
    FontPreparation(const FontPreparation &) = delete;
    FontPreparation &operator=(const FontPreparation &) = delete;

    // Waits for the reading to be done. Called once the application object exists and before
    // any window is made, so that nothing else runs beside the program's own start (a child
    // process started while another thread allocates memory can hang under some allocators).
    void finish();

private:
    std::thread thread_;
};

} // namespace tk
