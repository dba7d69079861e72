// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Application.h"

#include "toolkit/DisplayConnection.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"

#include "toolkit/Font.h"
#include "toolkit/QtTexts.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPixmapCache>

#include <new>
#include <stdexcept>

namespace tk {

Application &Application::instance()
{
    static Application application;
    return application;
}

void Application::prepare()
{
    widenDisplaySendBuffer();
    installFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // French reads left to right: said here, Qt does not look the direction up in its texts.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    static QtTexts qtTexts(QStringLiteral("qtbase"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(&qtTexts);
    // The style keeps each picture it draws of a button (one per size and state, 70 KB for a
    // main menu button) for the next repaint. Buttons are rarely repainted here, and thirty
    // pupils' programs share one terminal server: the cache holds 64 KB in all, smaller
    // pictures only.
    QPixmapCache::setCacheLimit(64);
}

void Application::setTitle(const QString &title)
{
    title_ = title;
    // Only the internal name: a display name would be appended to every window title.
    QCoreApplication::setApplicationName(title.toLower());
}

void Application::setIcon(const QImage &icon)
{
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

void Application::setDesktopEntry(const QString &id)
{
    QGuiApplication::setDesktopFileName(id);
}

void Application::adoptForm(Form *form, Form **instance)
{
    forms_.push_back({form, instance});
}

int Application::run()
{
    terminated_ = false;
    QApplication::setQuitOnLastWindowClosed(false);
    if (Form *main = mainForm())
        main->showMaximized();
    if (!terminated_)
        QApplication::exec();
    destroyForms();
    return 0;
}

void Application::terminate()
{
    terminated_ = true;
    QCoreApplication::exit(0);
}

void Application::destroyForms()
{
    // Windows go together; no close handling runs while they are destroyed.
    front_ = nullptr;
    modals_.clear();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        *it->instance = nullptr;
        delete it->form;
    }
    forms_.clear();
}

void Application::dispatch(const std::function<void()> &handler)
{
    if (!handler)
        return;
    // Only the toolkit's own errors carry a text for the user. The C++ library and Qt word
    // theirs in English for a programmer ("std::bad_alloc"): the user gets one fixed French
    // text instead, and the original goes to the program's error output.
    try {
        handler();
    } catch (const Error &error) {
        reportError(error.text());
    } catch (const std::bad_alloc &error) {
        reportUnworded(error.what(), QStringLiteral("Mémoire insuffisante"));
    } catch (const std::length_error &error) {
        // A size past what any memory holds.
        reportUnworded(error.what(), QStringLiteral("Mémoire insuffisante"));
    } catch (const std::exception &error) {
        reportUnworded(error.what(), QStringLiteral("Erreur inconnue"));
    } catch (...) {
        reportError(QStringLiteral("Erreur inconnue"));
    }
}

void Application::reportUnworded(const char *original, const QString &text)
{
    qWarning("%s: %s", qPrintable(text), original);
    reportError(text);
}

void Application::reportError(const QString &text)
{
    const QString shown = reportText(text);
    if (report_)
        report_(shown);
    else
        showMessageBox(shown);
}

QString Application::reportText(const QString &text)
{
    if (!text.isEmpty() && text.back().isLetterOrNumber())
        return text + QLatin1Char('.');
    return text;
}

// Not the active window: the window manager may not yet have activated the window the
// handler brought to the front, and closing the box would raise the other one over it.
QWidget *Application::reportParent() const
{
    if (front_ && front_->isVisible())
        return front_->widget();
    return QApplication::activeWindow();
}

void Application::showMessageBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok, reportParent());
    box.exec();
}

} // namespace tk
