// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace tk {

// The options that Qt takes out of every program's arguments itself (-platform, -display,
// -session, -style...), read before the application object exists, and whether the platform
// they leave chosen can open its display. Qt's X11 platform aborts the program when it cannot
// connect; found out first, the program can say so and end as a command does.
class PlatformOptions
{
public:
    enum class Reading
    {
        NotQts,
        Taken,
        MissingValue
    };

    // Reads arguments[index] as one of Qt's options. Taken: index is left on its last
    // argument (its value, for an option that takes one as the next argument).
    Reading read(const QStringList &arguments, qsizetype &index);

    // Empty when the display opens, or when a platform other than X11 may be used (chosen by
    // -platform or QT_QPA_PLATFORM, or a Wayland session), whose failures Qt reports itself.
    // Otherwise one French sentence saying that no graphical display could be opened and
    // naming it, or saying that DISPLAY is unset or empty.
    QString displayFailure() const;

private:
    bool usesX11() const;

    QString platform_;
    QString display_;
    bool displayGiven_ = false;
};

} // namespace tk
