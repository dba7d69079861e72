// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for any Qt Widgets program: one empty window, shown maximised, and the event loop.
//   lucimal-bench-minimal [--probe] [--text]
//   --probe: report the first exposure on standard output
//   --text:  one line of text in the window, so that the fonts are loaded as any program with
//            a caption has them loaded
#include "FirstFrame.h"

#include <QLabel>
#include <QWidget>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    bool probe = false, text = false;
    for (int i = 1; i < argc; ++i) {
        probe = probe || std::strcmp(argv[i], "--probe") == 0;
        text = text || std::strcmp(argv[i], "--text") == 0;
    }
    std::unique_ptr<QApplication> application = probe ? std::make_unique<FirstFrame>(argc, argv)
                                                      : std::make_unique<QApplication>(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    if (text)
        (new QLabel(QStringLiteral("Exercice numéro 1"), &window))->move(10, 10);
    window.showMaximized();
    return QApplication::exec();
}
