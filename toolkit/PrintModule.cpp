// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PrintModule.h"

#include "toolkit/Error.h"
#include "toolkit/ExecutableFolder.h"
#include "toolkit/PrintBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <dlfcn.h>

namespace tk {

namespace {

PrintBackend *opened = nullptr;

} // namespace

QStringList PrintModule::places()
{
    const QString folder = executableFolder();
    if (folder.isEmpty())
        return {};
    const QString name = QStringLiteral(LUCIMAL_PRINT_MODULE_NAME);
    return {QDir::cleanPath(folder + QLatin1Char('/') + name),
            QDir::cleanPath(folder + QStringLiteral("/" LUCIMAL_PRINT_MODULE_FROM_BIN "/") + name)};
}

PrintModule::Opened PrintModule::open(const QStringList &places)
{
    for (const QString &place : places) {
        // dlopen would search its own paths for a bare name, and a relative one starts from
        // the current folder.
        if (!QDir::isAbsolutePath(place) || !QFileInfo::exists(place))
            continue;
        void *handle = dlopen(QFile::encodeName(place).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return {nullptr, QString::fromLocal8Bit(dlerror())};
        const auto entry = reinterpret_cast<PrintBackendEntry>(dlsym(handle, printBackendEntry));
        PrintBackend *backend = entry ? entry(PrintBackend::interfaceVersion) : nullptr;
        if (!backend) {
            dlclose(handle);
            return {nullptr, place + QStringLiteral(": not a print module of this build")};
        }
        // Kept open to the end: the Qt printer and Qt's print plug-in live in it.
        return {backend, {}};
    }
    return {nullptr, QStringLiteral("no print module at ") + places.join(QStringLiteral(", "))};
}

PrintBackend &PrintModule::backend()
{
    if (!opened) {
        const Opened module = open(places());
        if (!module.backend) {
            qWarning("%s", qPrintable(module.failure));
            throw Error(cannotLoad());
        }
        opened = module.backend;
    }
    return *opened;
}

QString PrintModule::cannotLoad()
{
    return QStringLiteral("Impossible de charger l'impression");
}

} // namespace tk
