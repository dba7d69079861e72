// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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

} // namespace tk::accessibility
