// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QAccessibleEvent;
class QString;
class QWidget;

namespace tk::accessibility {

// Hands Qt's accessibility the toolkit's own description of every form and control: role,
// name, description, states, value and actions, as a screen reader reads them through AT-SPI.
// Installed once, before the first window or control is built.
void install();
// Called once a widget belongs to a form or control: drops what Qt may have described of it
// while it was being built, before the toolkit could describe it.
void adopt(QWidget *widget);

// The events that make a screen reader speak. Each does nothing while no assistive technology
// listens.
void nameChanged(QWidget *widget);
void descriptionChanged(QWidget *widget);
void valueChanged(QWidget *widget, int value);
void textChanged(QWidget *widget, const QString &before, const QString &after);

// Has a screen reader say the text soon, for the window that holds the widget, after what it
// is saying. Announcements are the one kind of speech a window starts by itself: a window
// speaks at most one a second, the latest, so that a running cycle cannot flood the screen
// reader. Nothing is done, and nothing kept, while no assistive technology listens.
void announce(QWidget *widget, const QString &text);
// The announcement a window last made or is about to make.
QString lastAnnouncement(const QWidget *widget);
// Behaves as if an assistive technology listened, on a platform with none (the tests').
void setListening(bool listening);
// Sees every event the toolkit raises for a screen reader, for the tests.
void watchEvents(std::function<void(const QAccessibleEvent &)> watcher);

} // namespace tk::accessibility
