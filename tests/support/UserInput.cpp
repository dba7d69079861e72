// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/UserInput.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace userinput {

// The event goes to the native window, which must exist by now, so the point is in window
// coordinates and Qt finds the widget under it.
void click(QWidget *widget, Qt::MouseButton button)
{
    QWidget *window = widget->window();
    const QPoint centre = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, centre);
}

void key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget->window()->windowHandle(), key, modifiers);
}

void type(QWidget *widget, const QString &text)
{
    QWindow *window = widget->window()->windowHandle();
    for (const QChar c : text) {
        // Qt's codes for digits and ASCII letters are their upper-case characters: 'a' goes as
        // 0x41, Key_A. Other characters, 'é' for one, go as Key_unknown and are carried by the
        // event's text alone.
        const int code = c.isDigit() || (c.unicode() < 0x80 && c.isLetter()) ? c.toUpper().unicode()
                                                                             : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::KeyAction::Click, window, Qt::Key(code), QString(c),
                            Qt::NoModifier);
    }
}

} // namespace userinput
