// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace tk {

QString inputBox(const QString &caption, const QString &prompt, const QString &initial)
{
    // Qt's own input dialog; its buttons are translated with the rest of Qt's texts.
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(initial);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QDialog::Accepted ? box.textValue() : initial;
}

} // namespace tk
