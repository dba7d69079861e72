// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the teacher or the administrator sets for every pupil of the computer, in lucimal.conf:
// a file of the installed program that only the administrator can write. Nothing a pupil sets
// (a file of their own, the environment, the command line, the folder the program runs in)
// is ever read for it.
namespace teacher {

// The settings file of the installed program, in its settings folder (/etc/lucimal for the
// package). A copy that has no such folder (unpacked, or installed under another prefix) reads
// the one installed beside its statements, found from the executable's own place.
QString settingsFile();
// The same choice between the installed settings folder and the executable's folder.
QString settingsFileOf(const QString &installedFolder, const QString &executableFolder);

// True when the file says "impressions=oui": the two print buttons are shown. Any other value,
// no such line, or a file that cannot serve keeps them hidden; a refused file is named in one
// line of the error output.
bool printButtonsShown(const QString &fileName);

} // namespace teacher
