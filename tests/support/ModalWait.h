// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Modal windows run their own loop: a test answers them from a timer once they are up.
namespace modalwait {

// Runs action once ready() holds, polling every 10 ms for at most five seconds.
inline void when(std::function<bool()> ready, std::function<void()> action)
{
    auto attempts = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        if (ready()) {
            action();
            *poll = nullptr;
        } else if (++*attempts < 500) {
            QTimer::singleShot(10, *poll);
        } else {
            *poll = nullptr; // given up: the poll no longer holds itself
        }
    };
    QTimer::singleShot(0, *poll);
}

// Runs action on the modal window of type W once it is up.
template <class W> void whenModal(std::function<void(W *)> action)
{
    when([] { return qobject_cast<W *>(QApplication::activeModalWidget()) != nullptr; },
         [action] { action(qobject_cast<W *>(QApplication::activeModalWidget())); });
}

} // namespace modalwait
