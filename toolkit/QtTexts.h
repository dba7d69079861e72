// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTranslator>

#include <mutex>

namespace tk {

// Qt's own texts in French (its dialogs' buttons, the context menus of typed fields, the
// accessible names of actions). Installed at start-up, it reads Qt's translation file only when
// Qt first asks for a text: the main menu shows none, and the file's pages would otherwise stay
// mapped from the start.
class QtTexts : public QTranslator
{
public:
    // catalogue: Qt's file name prefix ("qtbase"); folder: where Qt's translations lie.
    QtTexts(const QString &catalogue, const QString &folder);

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    // Not empty before reading, so that QCoreApplication keeps it.
    bool isEmpty() const override;

private:
    const QTranslator &texts() const;

    QString catalogue_;
    QString folder_;
    mutable std::once_flag read_;
    mutable QTranslator texts_;
};

} // namespace tk
