// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: the bytes of a ".BMP" file become a picture or the toolkit's error, never a
// crash, a hang, a huge allocation or a picture that changes from one decode to the next.
#include "tests/fuzz/FuzzMain.h"
#include "tests/fuzz/Oracles.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    fuzz::check("fuzz_bitmap", oracle::bitmapFault(bytes));
    return 0;
}
