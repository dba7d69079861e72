// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Control.h"

#include <QImage>

namespace tk {

class ImageWidget;

// Shows a picture at its own size from the top-left corner: never stretched, clipped to the
// control, and where it is smaller the parent's background shows through.
class Image : public Control
{
public:
    explicit Image(Container &parent);

    // Reads the named bitmap file from the current directory, every time, and shows it.
    // A file that cannot be opened or is not a whole bitmap raises tk::Error and leaves the
    // picture as it was; an empty file leaves the control with no picture.
    void loadFromFile(const QString &fileName);

    void setPicture(const QImage &picture);
    const QImage &picture() const;
    // Stretches the picture over the whole control instead.
    void setStretch(bool stretch);

    // What a load of these bytes would show: a null image for no bytes, otherwise the bitmap
    // decoded whole, or tk::Error "Image bitmap incorrecte".
    static QImage decodeBitmap(const QByteArray &bytes);

private:
    ImageWidget *image() const;

    // What the widget is made with, and shows.
    QImage picture_;
    bool stretch_ = false;
};

} // namespace tk
