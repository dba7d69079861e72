// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <functional>
#include <optional>

class QWidget;

namespace tk::wm {

// Called before the application object is made. In a Wayland session with XWayland the
// program runs as an X11 client, unless the user chose a platform (QT_QPA_PLATFORM, or
// -platform, which Qt reads after this): a Wayland client cannot choose where its windows go,
// and every window of the program opens at a designed place or centred on the screen.
void preferX11UnderWayland();

// False on a platform whose windows have no frame at all, such as the offscreen tests'.
bool drawsFrames();

// The frame the window manager drew around a top-level window, once it has framed it; on a
// platform without one (the offscreen tests) the frame is known at once and empty.
std::optional<QMargins> frameOf(const QWidget *window);

// Calls changed(window) each time the window manager reports a new frame for a window.
void watchFrames(std::function<void(QWidget *window)> changed);

// Asks for a title bar with a close box only, and only moving and closing as operations:
// no minimise, maximise or resize, neither as a button nor as a menu entry.
void offerCloseBoxOnly(QWidget *window);

// Whether the window manager has the window maximised both ways, as it says on the window;
// nothing where windows have no window manager, or before the window exists.
std::optional<bool> isMaximised(const QWidget *window);

// Asks the window manager to maximise a window it has mapped, both ways.
void requestMaximised(QWidget *window);

// Has the window manager bring a window it minimised back in the state it had, maximised or
// not, by mapping it again. False where windows have no window manager.
bool restoreMinimised(QWidget *window);

} // namespace tk::wm
