#include "toolkit/Font.h"

namespace tk {

namespace {

// Liberation fonts share Arial's and Times New Roman's metrics, so captions fit their boxes.
QString installedFamily(const QString &family)
{
    if (family == QLatin1String("Arial") || family == QLatin1String("MS Sans Serif") ||
        family == QLatin1String("System"))
        return QStringLiteral("Liberation Sans");
    if (family == QLatin1String("Times New Roman"))
        return QStringLiteral("Liberation Serif");
    return family;
}

} // namespace

QFont makeFont(const QString &family, int pixelHeight, FontStyles styles)
{
    QFont font(installedFamily(family));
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
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
}

} // namespace tk
