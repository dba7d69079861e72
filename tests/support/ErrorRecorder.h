// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// Replaces the application's error box for the lifetime of the object: reported texts are
// recorded instead of shown, so that no modal box blocks a test.
class ErrorRecorder
{
public:
    ErrorRecorder();
    ~ErrorRecorder();

    const QStringList &messages() const { return messages_; }
    QString last() const { return messages_.isEmpty() ? QString() : messages_.back(); }
    void clear() { messages_.clear(); }

private:
    QStringList messages_;
};
