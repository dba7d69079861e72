// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts: read from Qt's French translation file only when Qt first asks for one, and
// then the same French texts as the file gives, in Qt's menus as in its dialogs.
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/QtTexts.h"
#include "toolkit/SpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

QString translationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Whether Qt's French file is mapped into this process now.
bool frenchFileMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("qtbase_fr.qm");
}

// Qt's French texts as the file itself gives them, read at once; first asked for once the test
// of the file's reading has run.
const QTranslator &fileTexts()
{
    static QTranslator texts;
    static const bool loaded = texts.load(QLocale(QLocale::French), QStringLiteral("qtbase"),
                                          QStringLiteral("_"), translationsFolder());
    Q_UNUSED(loaded);
    return texts;
}

// The texts of the menu Qt opens on a right click in the field, without their shortcuts.
QStringList contextMenuTexts(QLineEdit *field)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
    return texts;
}

} // namespace

class QtTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void theFileIsReadWhenQtFirstAsks();
    void textsAreTheFilesOwn_data();
    void textsAreTheFilesOwn();
    void aFieldsContextMenuIsInFrench();
};

// The program's start-up installs Qt's texts without reading them; the first text Qt asks for
// reads the file.
void QtTextsTest::theFileIsReadWhenQtFirstAsks()
{
    QVERIFY(!frenchFileMapped());
    tk::Application::instance().prepare();
    QVERIFY(!frenchFileMapped());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    QVERIFY(frenchFileMapped());
}

void QtTextsTest::textsAreTheFilesOwn_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("dialog button") << QByteArray("QPlatformTheme") << QByteArray("OK");
    QTest::newRow("message box") << QByteArray("QPlatformTheme") << QByteArray("&Yes");
    QTest::newRow("print dialog") << QByteArray("QPrintDialog") << QByteArray("Print");
    QTest::newRow("field menu") << QByteArray("QLineEdit") << QByteArray("&Paste");
    QTest::newRow("spin box menu") << QByteArray("QAbstractSpinBox") << QByteArray("&Step up");
    QTest::newRow("accessible action")
        << QByteArray("QAccessibleActionInterface") << QByteArray("Press");
}

void QtTextsTest::textsAreTheFilesOwn()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    const tk::QtTexts texts(QStringLiteral("qtbase"), translationsFolder());
    const QString expected = fileTexts().translate(context, source, nullptr);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(texts.translate(context, source, nullptr), expected);
}

// As the program starts, a field's menu opens in French.
void QtTextsTest::aFieldsContextMenuIsInFrench()
{
    tk::Form form(QStringLiteral("Champ"));
    tk::SpinEdit *field = form.add<tk::SpinEdit>(0, 255, 12);
    field->setBounds(10, 10, 73, 32);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));
    QStringList expected;
    for (const char *source : {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"})
        expected << fileTexts().translate("QLineEdit", source);
    QCOMPARE(contextMenuTexts(field->editor()), expected);
}

QTEST_MAIN(QtTextsTest)
#include "test_qt_texts.moc"
