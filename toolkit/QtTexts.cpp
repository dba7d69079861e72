// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/QtTexts.h"

#include <QLocale>

namespace tk {

QtTexts::QtTexts(const QString &catalogue, const QString &folder)
    : catalogue_(catalogue), folder_(folder)
{
}

QString QtTexts::translate(const char *context, const char *sourceText, const char *disambiguation,
                           int n) const
{
    return texts().translate(context, sourceText, disambiguation, n);
}

bool QtTexts::isEmpty() const
{
    return false;
}

// Qt may ask from any thread: the file is read once, by the first to ask. Reading it within a
// lookup takes Qt's lock of its translators for reading once more, which only a translator
// installed meanwhile could hold up: the program installs its translators before any window.
const QTranslator &QtTexts::texts() const
{
    std::call_once(read_, [this] {
        (void)texts_.load(QLocale(QLocale::French), catalogue_, QStringLiteral("_"), folder_);
    });
    return texts_;
}

} // namespace tk
