// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tests/support/ErrorRecorder.h"
#include "tests/support/TempDir.h"

// The program as each widget test starts it: a fresh working folder (with the shipped data
// files, or empty for tests that write their own), errors recorded instead of shown, the state
// the windows share at its start values, the title set and the seven windows created hidden.
// The windows are destroyed first, then the recorder, then the folder.
class ProgramFixture
{
public:
    enum class Data
    {
        Shipped,
        Empty,
    };

    explicit ProgramFixture(Data data = Data::Shipped);
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture &) = delete;
    ProgramFixture &operator=(const ProgramFixture &) = delete;

    TempDir folder;
    ErrorRecorder errors;
};
