// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What both fuzz targets share: a GUI application for QImage, quiet, and the way a broken
// rule ends the run so that libFuzzer keeps the input.

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void startApplication(int *argc, char ***argv)
{
    // Qt's warnings about each bad input would drown the fuzzer's own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

inline void check(const char *target, const QString &fault)
{
    if (fault.isEmpty())
        return;
    std::fprintf(stderr, "%s: %s\n", target, qPrintable(fault));
    std::abort();
}

} // namespace fuzz
