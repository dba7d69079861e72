// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <vector>

class QEventLoop;
class QImage;
class QWidget;

namespace tk {

class Form;

// The program-wide application object: title, windows in creation order, event loop,
// and the default report of errors raised by event handlers.
class Application
{
public:
    using ErrorReport = std::function<void(const QString &text)>;

    static Application &instance();

    // French texts for Qt's own dialogs, the font mapping and the display connection's room;
    // once, before any window.
    void prepare();
    void setTitle(const QString &title);
    // The name of the program's desktop entry, by which desktops match its windows to it.
    void setDesktopEntry(const QString &id);
    QString title() const { return title_; }
    // The program's icon: every window and the error box carry it, as the main window does.
    void setIcon(const QImage &icon);

    // Creates a window and stores it in its global instance; the first one is the main window.
    template <class F> void createForm(F *&instance)
    {
        instance = new F();
        adoptForm(instance, reinterpret_cast<Form **>(&instance));
    }
    // Takes a window already built; *instance is cleared when the windows are destroyed.
    void adoptForm(Form *form, Form **instance);
    Form *mainForm() const { return forms_.empty() ? nullptr : forms_.front().form; }

    // Shows the main window maximised and processes events until the program is ended.
    int run();
    // Ends the program: every running event loop returns.
    void terminate();
    bool isTerminated() const { return terminated_; }
    // Destroys every window together and clears their global instances.
    void destroyForms();

    // Every event handler runs through here: an error ends the handler and is reported.
    void dispatch(const std::function<void()> &handler);
    void setErrorReport(ErrorReport report) { report_ = std::move(report); }
    void resetErrorReport() { report_ = nullptr; }
    void reportError(const QString &text);

    // The window the program or the user brought to the front last: the report's box
    // stands on it, so that closing the box leaves the windows stacked as they were.
    void setFrontForm(Form *form) { front_ = form; }
    Form *frontForm() const { return front_; }
    // The window the report's box stands on.
    QWidget *reportParent() const;
    // The modal windows open, innermost last.
    void enterModal(Form *form) { modals_.push_back(form); }
    void leaveModal(Form *form) { std::erase(modals_, form); }
    Form *modalForm() const { return modals_.empty() ? nullptr : modals_.back(); }

    // The text the report shows: a full stop is added after a final letter or digit.
    static QString reportText(const QString &text);

private:
    struct Entry
    {
        Form *form;
        Form **instance;
    };

    Application() = default;
    void showMessageBox(const QString &text);
    // Reports an error whose own text is not for the user under a French one.
    void reportUnworded(const char *original, const QString &text);

    QString title_;
    std::vector<Entry> forms_;
    ErrorReport report_;
    Form *front_ = nullptr;
    std::vector<Form *> modals_;
    bool terminated_ = false;
};

} // namespace tk
