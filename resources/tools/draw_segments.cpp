// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the display's six segment pictures and the program icons into the data folder, so the
// shipped pictures always come from the drawing code in resources/artwork.
#include "resources/artwork/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

bool save(const QImage &image, const QDir &folder, const QString &name, const char *format)
{
    const QString path = folder.filePath(name);
    if (image.save(path, format))
        return true;
    std::fprintf(stderr, "draw_segments: cannot write %s\n", qPrintable(path));
    return false;
}

bool saveSegments(const QDir &folder)
{
    bool saved = true;
    for (art::Segment kind :
         {art::Segment::Horizontal, art::Segment::Vertical, art::Segment::Point})
        for (bool lit : {false, true})
            saved &= save(art::segmentPicture(kind, lit), folder, art::segmentFileName(kind, lit),
                          "BMP");
    return saved;
}

// Every size the desktop's icon theme looks for; at 32 x 32 it is the window's own icon.
bool saveIcons(const QDir &folder)
{
    bool saved = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon = size == 32 ? art::programIcon() : art::programIconAtSize(size);
        saved &= save(icon, folder, QStringLiteral("lucimal-%1.png").arg(size), "PNG");
    }
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_segments OUTDIR\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "draw_segments: cannot create %s\n", argv[1]);
        return 1;
    }
    const bool segmentsSaved = saveSegments(folder);
    const bool iconsSaved = saveIcons(folder);
    return segmentsSaved && iconsSaved ? 0 : 1;
}
