// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Qt>

class QWidget;

// Input as the user gives it: through the window system, so that a modal window blocks it
// and access keys, focus and default buttons behave as on screen.
namespace userinput {

void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);
void key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types text into the focused widget of widget's window, one key event per character, so that
// accented letters go through as well.
void type(QWidget *widget, const QString &text);

} // namespace userinput
