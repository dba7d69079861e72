// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The designed font families end up drawn in the fonts the package depends on, whatever other
// fonts the machine has: Liberation Sans and Liberation Serif.
#include "toolkit/Font.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

class FontTest : public QObject
{
    Q_OBJECT

private slots:
    void designedFamiliesAreDrawnInLiberation_data();
    void designedFamiliesAreDrawnInLiberation();
    void controlsWithoutAFontUseLiberationSans();
};

void FontTest::designedFamiliesAreDrawnInLiberation_data()
{
    QTest::addColumn<QString>("designed");
    QTest::addColumn<tk::FontStyles>("styles");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<bool>("bold");
    const QString sans = QStringLiteral("Liberation Sans");
    QTest::newRow("Arial") << "Arial" << tk::FontStyles(tk::NoStyle) << sans << false;
    QTest::newRow("Arial bold") << "Arial" << tk::FontStyles(tk::Bold) << sans << true;
    QTest::newRow("MS Sans Serif")
        << "MS Sans Serif" << tk::FontStyles(tk::NoStyle) << sans << false;
    // The old system font is a bold face.
    QTest::newRow("System") << "System" << tk::FontStyles(tk::NoStyle) << sans << true;
    QTest::newRow("Times New Roman italic")
        << "Times New Roman" << tk::FontStyles(tk::Italic) << "Liberation Serif" << false;
}

void FontTest::designedFamiliesAreDrawnInLiberation()
{
    QFETCH(QString, designed);
    QFETCH(tk::FontStyles, styles);
    QFETCH(QString, drawn);
    QFETCH(bool, bold);
    const QFont font = tk::makeFont(designed, 13, styles);
    // QFontInfo tells the face the font machinery really picked, not the one asked for.
    const QFontInfo picked(font);
    QCOMPARE(picked.family(), drawn);
    QCOMPARE(picked.pixelSize(), 13);
    QCOMPARE(picked.bold(), bold);
    QCOMPARE(picked.italic(), bool(styles & tk::Italic));
}

void FontTest::controlsWithoutAFontUseLiberationSans()
{
    const qreal platformSize = QApplication::font().pointSizeF();
    tk::installFontSubstitutes();
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QApplication::font().pointSizeF(), platformSize);
    // Qt's own families are mapped too, as a message box or a dialog may use them.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(),
             QStringLiteral("Liberation Sans"));
}

QTEST_MAIN(FontTest)
#include "test_font.moc"
