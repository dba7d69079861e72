// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ScreenScale.h"

#include <QByteArray>
#include <QtGlobal>

namespace tk {

const char *drawableScale(const char *asked)
{
    if (!asked)
        return nullptr;
    // Read as Qt reads it; a text that is no positive number Qt leaves alone itself.
    bool number = false;
    const double factor = QByteArray(asked).toDouble(&number);
    return number && factor > 0 && factor < 1 ? "1" : asked;
}

void keepScaleDrawable()
{
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    if (asked.isNull())
        return;
    const char *kept = drawableScale(asked.constData());
    if (kept != asked.constData())
        qputenv("QT_SCALE_FACTOR", kept);
}

} // namespace tk
