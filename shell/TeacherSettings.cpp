// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/TeacherSettings.h"

#include "toolkit/ExecutableFolder.h"
#include "toolkit/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

namespace teacher {

namespace {

const QString settingsFileName = QStringLiteral("lucimal.conf");

} // namespace

QString settingsFile()
{
    return settingsFileOf(QStringLiteral(LUCIMAL_SETTINGS_DIR), tk::executableFolder());
}

QString settingsFileOf(const QString &installedFolder, const QString &executableFolder)
{
    // Wherever the package is installed its folder is there, and then it alone counts: a
    // copy of the program that a pupil makes elsewhere still reads the administrator's file.
    const QFileInfo installed(installedFolder);
    if (installed.exists() || installed.isSymLink())
        return QDir::cleanPath(installedFolder + QLatin1Char('/') + settingsFileName);
    if (executableFolder.isEmpty())
        return {};
    return QDir::cleanPath(executableFolder + QStringLiteral("/" LUCIMAL_SETTINGS_FROM_BIN "/") +
                           settingsFileName);
}

bool printButtonsShown(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const tk::SettingsFile settings = tk::SettingsFile::read(fileName);
    if (!settings.complaint().isEmpty())
        qWarning("lucimal : %s ignoré : %s", qPrintable(fileName),
                 qPrintable(settings.complaint()));
    return settings.value(QStringLiteral("impressions")) == QStringLiteral("oui");
}

} // namespace teacher
