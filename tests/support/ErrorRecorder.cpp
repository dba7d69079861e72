// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/ErrorRecorder.h"

#include "toolkit/Application.h"

// The report handler holds this object's address, so the destructor takes it away before the
// messages are destroyed.
ErrorRecorder::ErrorRecorder()
{
    tk::Application::instance().setErrorReport([this](const QString &text) { messages_ << text; });
}

ErrorRecorder::~ErrorRecorder()
{
    tk::Application::instance().resetErrorReport();
}
