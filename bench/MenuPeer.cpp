// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up and memory peer: a plain Qt Widgets program showing the same main menu as
// Lucimal (a maximised blue window, the same buttons at the same bounds with the same captions,
// glyphs and font, the sunken frame and the lit digit) and nothing of the program's own code;
// its pictures are the pixel arrays the program's build draws for its own start-up.
//   lucimal-bench-menu-peer [--probe]
//   --probe: report the first painted frame on standard output
#include "FirstFrame.h"
#include "resources/artwork/StartupPictures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstring>
#include <memory>

namespace {

using startup_pictures::Picture;

QPixmap pixmapOf(const Picture &picture)
{
    QImage image(static_cast<const uchar *>(picture.pixels), picture.width, picture.height,
                 picture.bytesPerLine, picture.format);
    if (picture.colourCount > 0)
        image.setColorTable(QList<QRgb>(picture.colours, picture.colours + picture.colourCount));
    return QPixmap::fromImage(image);
}

QPushButton *addButton(QWidget &window, const char *caption, const QRect &bounds,
                       const Picture &glyph, Qt::FocusPolicy focus)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), &window);
    button->setGeometry(bounds);
    const QPixmap pixmap = pixmapOf(glyph);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
    // The menu's picture buttons have their glyph right of the caption.
    if (focus == Qt::NoFocus)
        button->setLayoutDirection(Qt::RightToLeft);
    button->setFocusPolicy(focus);
    return button;
}

} // namespace

int main(int argc, char **argv)
{
    const bool probe = argc > 1 && std::strcmp(argv[1], "--probe") == 0;
    std::unique_ptr<QApplication> application = probe ? std::make_unique<FirstFrame>(argc, argv)
                                                      : std::make_unique<QApplication>(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("LUCIMAL"));
    window.setWindowIcon(QIcon(pixmapOf(startup_pictures::programIcon)));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    window.setFont(font);
    window.move(10, 2);
    window.resize(662, 505);

    addButton(window, "Exercice numéro 1", {0, 0, 186, 96}, startup_pictures::stopwatch16,
              Qt::NoFocus);
    addButton(window, "Exercice numéro 2", {185, 0, 241, 96}, startup_pictures::stopwatch16,
              Qt::NoFocus);
    addButton(window, "Exercice numéro 3", {425, 0, 191, 96}, startup_pictures::stopwatch16,
              Qt::NoFocus);
    addButton(window, "Comment éclairer ?", {0, 95, 185, 126}, startup_pictures::lamp16,
              Qt::NoFocus);
    auto *frame = new QFrame(&window);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(184, 96, 241, 241);
    auto *digit = new QLabel(&window);
    digit->setGeometry(191, 103, 227, 227);
    digit->setPixmap(pixmapOf(startup_pictures::litDigit));
    addButton(window, "Exercice numéro 4", {424, 96, 191, 121}, startup_pictures::stopwatch16,
              Qt::NoFocus);
    QPushButton *about = addButton(window, "&A propos...", {1, 337, 184, 96},
                                   startup_pictures::help18, Qt::StrongFocus);
    QPushButton *quit = addButton(window, "&Quitter", {424, 336, 193, 97},
                                  startup_pictures::exitDoor18, Qt::StrongFocus);
    quit->setToolTip(QStringLiteral("Quitter le logiciel Lucimal"));
    QObject::connect(quit, &QPushButton::clicked, &window, &QWidget::close);
    addButton(window, "Impressions", {209, 400, 191, 65}, startup_pictures::printer16, Qt::NoFocus)
        ->hide();
    QWidget::setTabOrder(quit, about);

    window.showMaximized();
    return QApplication::exec();
}
