// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's print support is loaded when a first print starts, never at start-up, and only from the
// absolute places taken from the executable's own folder: a module in the current folder (the
// data folder pupils may write to) is never opened, nor one that is not ours. When the module
// cannot be opened, "Imprimer" and "Configurer" report it and the program goes on.
//
// This test does not link Qt's print support itself, so what the process maps is what the
// program loads.
#include "printing/U_imp.h"
#include "shell/U_une.h"
#include "tests/support/ModalWait.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/PrintModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <dlfcn.h>
#include <memory>
#include <unistd.h>

namespace {

using modalwait::whenModal;

constexpr char printSupport[] = "libQt6PrintSupport.so";
constexpr char moduleName[] = "lucimal_print_support.so";
constexpr char childFlag[] = "--print-from-the-menu";

bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(library);
}

// The module this test's build placed beside it.
QString realModule()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(moduleName));
}

// The shared library a function of the C library's mathematics comes from: a real one, not
// ours.
QString otherLibrary()
{
    Dl_info info{};
    double (*cosine)(double) = &::cos;
    dladdr(reinterpret_cast<void *>(cosine), &info);
    return QString::fromLocal8Bit(info.dli_fname);
}

QString reported(ErrorRecorder &errors)
{
    const QString text = errors.messages().join(QLatin1Char('|'));
    errors.clear();
    return text;
}

// Cancels Qt's print dialog whenever it comes up over the print selection dialog, for as long
// as it lives.
class QtDialogCanceller
{
public:
    QtDialogCanceller()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != F_imp->widget()) {
                cancelled_ = true;
                modal->close();
            }
        });
        poll_.start(10);
    }
    bool cancelled() const { return cancelled_; }

private:
    QTimer poll_;
    bool cancelled_ = false;
};

// In the print selection dialog: "Imprimer" with a name typed, then "Configurer".
QStringList imprimerThenConfigurer(ErrorRecorder &errors)
{
    QStringList lines;
    whenModal<QInputDialog>([](QInputDialog *box) {
        userinput::type(box, QStringLiteral("Martin Léa 5B"));
        userinput::key(box, Qt::Key_Return);
    });
    userinput::click(F_imp->SpeedButton2->widget());
    lines << QStringLiteral("imprimer: %1 open=%2").arg(reported(errors)).arg(F_imp->isVisible());
    const QtDialogCanceller qtDialog;
    userinput::click(F_imp->SpeedButton1->widget());
    lines << QStringLiteral("configurer: %1 dialog=%2 open=%3")
                 .arg(reported(errors))
                 .arg(qtDialog.cancelled())
                 .arg(F_imp->isVisible());
    return lines;
}

// "Imprimer" then "Configurer" in the print selection dialog opened from the main menu; prints
// each reported error, whether Qt's print dialog opened, whether the selection dialog was still
// open after each, and whether Qt's print support got loaded. Run by a copy of this test where
// the module is missing or broken, and by tests/e2e/test_install.sh in an installed tree.
int printFromTheMenu()
{
    tk::Application::instance().prepare();
    ProgramFixture program;
    QStringList lines;
    modalwait::when([] { return F_imp->isModal() && F_imp->isVisible(); },
                    [&] {
                        lines << imprimerThenConfigurer(program.errors);
                        F_imp->close();
                    });
    F_une->SpeedButton7Click();
    lines << QStringLiteral("loaded=%1").arg(mapped(printSupport));
    std::fputs(qPrintable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}

} // namespace

class PrintModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpLoadsNoPrintSupport();
    void placesAreAbsoluteFromTheExecutable();
    void relativePlacesAreNeverOpened_data();
    void relativePlacesAreNeverOpened();
    void aFileThatIsNotOurModuleIsRefused_data();
    void aFileThatIsNotOurModuleIsRefused();
    void withoutTheModulePrintingFailsAndTheProgramGoesOn_data();
    void withoutTheModulePrintingFailsAndTheProgramGoesOn();
    void theFirstPrintLoadsIt();
};

void PrintModuleTest::initTestCase()
{
    tk::Application::instance().prepare();
    QVERIFY2(QFileInfo::exists(realModule()), qPrintable(realModule()));
}

void PrintModuleTest::startUpLoadsNoPrintSupport()
{
    ProgramFixture program;
    F_une->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(F_une->widget()));
    QVERIFY(!mapped(printSupport));
    QVERIFY(!mapped(moduleName));
}

void PrintModuleTest::placesAreAbsoluteFromTheExecutable()
{
    const QStringList places = tk::PrintModule::places();
    QCOMPARE(places.size(), 2);
    QCOMPARE(places.front(), realModule());
    QVERIFY2(QDir::isAbsolutePath(places.back()), qPrintable(places.back()));
    QVERIFY2(places.back().endsWith(QStringLiteral("/lucimal/") + QLatin1String(moduleName)),
             qPrintable(places.back()));
    // The same whatever the current folder.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QStringList fromElsewhere = tk::PrintModule::places();
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(fromElsewhere, places);
}

void PrintModuleTest::relativePlacesAreNeverOpened_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("bare name") << QString::fromLatin1(moduleName);
    QTest::newRow("current folder") << QStringLiteral("./") + moduleName;
    QTest::newRow("through a sub-folder") << QStringLiteral("sub/../") + moduleName;
}

// A pupil's copy of the module in the data folder the program runs in.
void PrintModuleTest::relativePlacesAreNeverOpened()
{
    QFETCH(QString, place);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::copy(realModule(), QDir(folder.path()).filePath(QLatin1String(moduleName))));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const tk::PrintModule::Opened opened = tk::PrintModule::open({place});
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(!opened.backend);
    QVERIFY(!mapped(printSupport));
    QVERIFY(!mapped(moduleName));
}

void PrintModuleTest::aFileThatIsNotOurModuleIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("library");
    QTest::newRow("not a library") << QByteArray("#!/bin/sh\necho pwned\n") << QString();
    QTest::newRow("a library that is not ours") << QByteArray() << otherLibrary();
}

// The first place that exists is the one used: a broken module beside the program never
// sends it to the installed one, which may be of another build.
void PrintModuleTest::aFileThatIsNotOurModuleIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, library);
    QTemporaryDir folder;
    QString place = library;
    if (place.isEmpty()) {
        place = QDir(folder.path()).filePath(QLatin1String(moduleName));
        QFile file(place);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const tk::PrintModule::Opened opened = tk::PrintModule::open({place, realModule()});
    QVERIFY(!opened.backend);
    QVERIFY(!opened.failure.isEmpty());
    QVERIFY(!mapped(printSupport));
    QVERIFY(!mapped(moduleName));
}

void PrintModuleTest::withoutTheModulePrintingFailsAndTheProgramGoesOn_data()
{
    QTest::addColumn<bool>("brokenBeside");
    QTest::newRow("no module anywhere") << false;
    QTest::newRow("a broken module beside the program") << true;
}

// A copy of this test in a folder of its own, started as the program would be.
void PrintModuleTest::withoutTheModulePrintingFailsAndTheProgramGoesOn()
{
    QFETCH(bool, brokenBeside);
    QTemporaryDir folder;
    const QString bin = QDir(folder.path()).filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString copy = QDir(bin).filePath(QStringLiteral("lucimal"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    if (brokenBeside) {
        QFile broken(QDir(bin).filePath(QLatin1String(moduleName)));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a module");
    }
    QProcess child;
    child.setWorkingDirectory(folder.path());
    child.start(copy, {QLatin1String(childFlag)});
    QVERIFY(child.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(err));
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString failure = QStringLiteral("Impossible de charger l'impression.");
    QCOMPARE(lines, (QStringList{QStringLiteral("imprimer: %1 open=1").arg(failure),
                                 QStringLiteral("configurer: %1 dialog=0 open=1").arg(failure),
                                 QStringLiteral("loaded=0")}));
    // The reason, with the place, is left for whoever reads the program's log.
    QVERIFY2(err.contains(QDir(bin).filePath(QLatin1String(moduleName))), qPrintable(err));
}

// With no print system to answer, the print fails on its printer, after the module came in.
void PrintModuleTest::theFirstPrintLoadsIt()
{
    QTemporaryDir folder;
    qputenv("CUPS_SERVER",
            QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("nobody"))));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(folder.path()));
    qputenv("PRINTER", "");
    qputenv("LPDEST", "");
    ProgramFixture program;
    QVERIFY(!mapped(printSupport));
    modalwait::when([] { return F_imp->isModal() && F_imp->isVisible(); },
                    [] {
                        whenModal<QInputDialog>([](QInputDialog *box) {
                            userinput::type(box, QStringLiteral("Martin"));
                            userinput::key(box, Qt::Key_Return);
                        });
                        userinput::click(F_imp->SpeedButton2->widget());
                        F_imp->close();
                    });
    F_une->SpeedButton7Click();
    QCOMPARE(program.errors.messages(),
             QStringList{QStringLiteral("Aucune imprimante par défaut sélectionnée.")});
    QVERIFY(mapped(printSupport));
    QVERIFY(mapped(qPrintable(realModule())));
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], childFlag) == 0)
        return printFromTheMenu();
    PrintModuleTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_print_module.moc"
