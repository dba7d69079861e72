// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PlatformOptions.h"

#include <QtGlobal>
#include <xcb/xcb.h>

#include <algorithm>
#include <iterator>

namespace tk {

namespace {

using namespace Qt::Literals::StringLiterals;

// As QGuiApplication, QApplication and the X11 platform read them in Qt 6: each with one dash
// or two, a value as the next argument, or after "=" for the three that Qt also reads so.
constexpr QLatin1StringView valueOptions[] = {
    // QGuiApplication's
    "platform"_L1, "platformpluginpath"_L1, "platformtheme"_L1, "plugin"_L1, "qwindowgeometry"_L1,
    "qwindowicon"_L1, "qwindowtitle"_L1, "session"_L1, "style"_L1,
    // QApplication's, QCoreApplication's
    "stylesheet"_L1, "qmljsdebugger"_L1,
    // the X11 platform's, and X11's names for three of the first
    "display"_L1, "name"_L1, "visual"_L1, "geometry"_L1, "icon"_L1, "title"_L1};
constexpr QLatin1StringView joinedValueOptions[] = {"style="_L1, "stylesheet="_L1,
                                                    "qmljsdebugger="_L1};
constexpr QLatin1StringView flagOptions[] = {"reverse"_L1, "widgetcount"_L1, "testability"_L1,
                                             "nograb"_L1, "dograb"_L1};

template <std::size_t N> bool isOneOf(QStringView name, const QLatin1StringView (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

template <std::size_t N> bool startsWithOneOf(QStringView name, const QLatin1StringView (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [name](QLatin1StringView known) { return name.startsWith(known); });
}

} // namespace

PlatformOptions::Reading PlatformOptions::read(const QStringList &arguments, qsizetype &index)
{
    QStringView name(arguments.at(index));
    if (!name.startsWith(u'-'))
        return Reading::NotQts;
    name = name.sliced(name.startsWith(u"--") ? 2 : 1);
    if (isOneOf(name, flagOptions) || startsWithOneOf(name, joinedValueOptions))
        return Reading::Taken;
    if (!isOneOf(name, valueOptions))
        return Reading::NotQts;
    if (index + 1 >= arguments.size())
        return Reading::MissingValue;
    const QString &value = arguments.at(++index);
    if (name == u"platform")
        platform_ = value;
    if (name == u"display") {
        display_ = value;
        displayGiven_ = true;
    }
    return Reading::Taken;
}

bool PlatformOptions::usesX11() const
{
    // The same order of choice as Qt's: the option, then the variable.
    QString platform = platform_;
    if (platform.isEmpty())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.section(u':', 0, 0) == u"xcb" && !platform.contains(u';');
    return !qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
           qgetenv("XDG_SESSION_TYPE") != QByteArrayLiteral("wayland");
}

QString PlatformOptions::displayFailure() const
{
    if (!usesX11())
        return {};
    const QString lead = QStringLiteral("aucun affichage graphique n'a pu être ouvert");
    if (!displayGiven_ && !qEnvironmentVariableIsSet("DISPLAY"))
        return lead + QStringLiteral(" (la variable DISPLAY n'est pas définie).");
    const QString name = displayGiven_ ? display_ : qEnvironmentVariable("DISPLAY");
    if (!displayGiven_ && name.isEmpty())
        return lead + QStringLiteral(" (la variable DISPLAY est vide).");

    // A connection of its own, closed at once: Qt's platform makes its own afterwards.
    xcb_connection_t *connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed)
        return {};
    const QString source =
        displayGiven_ ? QStringLiteral("option -display") : QStringLiteral("variable DISPLAY");
    return lead + QStringLiteral(" sur « %1 » (%2).").arg(name, source);
}

} // namespace tk
