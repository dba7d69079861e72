// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Font.h"

#include <QApplication>

#include <array>

namespace tk {

namespace {

struct Substitute
{
    const char *designed;
    const char *installed;
    QFont::StyleHint kind;
};

// Liberation fonts share Arial's and Times New Roman's metrics, so captions fit their boxes.
constexpr std::array<Substitute, 4> substitutes{{
    {"Arial", "Liberation Sans", QFont::SansSerif},
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"System", "Liberation Sans", QFont::SansSerif},
    {"Times New Roman", "Liberation Serif", QFont::Serif},
}};

const Substitute *substituteFor(const QString &family)
{
    for (const Substitute &substitute : substitutes) {
        if (family == QLatin1String(substitute.designed))
            return &substitute;
    }
    return nullptr;
}

QString installedFamily(const QString &family)
{
    const Substitute *substitute = substituteFor(family);
    return substitute ? QString::fromLatin1(substitute->installed) : family;
}

// Where the family is missing, a face of the same kind rather than the first one found.
QFont::StyleHint kindOf(const QString &family)
{
    const Substitute *substitute = substituteFor(family);
    return substitute ? substitute->kind : QFont::SansSerif;
}

} // namespace

QFont makeFont(const QString &family, int pixelHeight, FontStyles styles)
{
    QFont font(installedFamily(family));
    font.setStyleHint(kindOf(family));
    font.setPixelSize(pixelHeight);
    // The old system font is a bold face; its captions are drawn that way.
    if (family == QLatin1String("System"))
        styles |= Bold;
    applyStyles(font, styles);
    return font;
}

FontStyles stylesOf(const QFont &font)
{
    FontStyles styles = NoStyle;
    if (font.bold())
        styles |= Bold;
    if (font.italic())
        styles |= Italic;
    if (font.underline())
        styles |= Underline;
    if (font.strikeOut())
        styles |= StrikeOut;
    return styles;
}

void applyStyles(QFont &font, FontStyles styles)
{
    font.setBold(styles & Bold);
    font.setItalic(styles & Italic);
    font.setUnderline(styles & Underline);
    font.setStrikeOut(styles & StrikeOut);
}

void installFontSubstitutes()
{
    for (const Substitute &substitute : substitutes)
        QFont::insertSubstitution(QString::fromLatin1(substitute.designed),
                                  QString::fromLatin1(substitute.installed));
    // Controls without a font of their own use the old default face, mapped like the others,
    // at the platform's size: never whichever face the machine happens to prefer.
    const QString defaultFace = QStringLiteral("MS Sans Serif");
    QFont font = QApplication::font();
    font.setFamilies({installedFamily(defaultFace)});
    font.setStyleHint(kindOf(defaultFace));
    QApplication::setFont(font);
}

} // namespace tk
