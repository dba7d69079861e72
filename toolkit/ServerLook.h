// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <QtGlobal>

#include <cstdint>
#include <functional>

class QWidget;

namespace tk {

// What a control shows, kept by the X server as a pixmap and shown there by the server itself.
//
// Without shared memory (a thin client, a display over the network) every pixel Qt paints is
// sent again at each repaint, although a segment picture or a field's look comes back over and
// over. Here each look is sent once, into a pixmap of the server's, and the control's area is
// covered by a small window of ours whose background is that pixmap: showing another look is
// two requests of a few bytes, and the server redraws the area by itself whenever it is
// exposed. Qt's own window keeps its pixels under ours, never shown, so ours are also written
// into Qt's backing store: what it holds stays what is shown.
//
// Only on an X display of the usual kind (24-bit true colour, 32 bits a pixel), at a whole
// scale, for an opaque look covering the whole control, with nothing of another control over
// it and no scroll area around it; anywhere else show() answers false and Qt paints the control
// as always. LUCIMAL_PLAIN_PAINTING=1 in the environment has Qt paint everything.
class ServerLook
{
public:
    explicit ServerLook(QWidget &widget);
    ~ServerLook();
    Q_DISABLE_COPY_MOVE(ServerLook)

    // Called when the look is taken off the server because something changed around the
    // control (it moved, another control came over it): Qt is to paint the control again.
    std::function<void()> onDropped;

    // Shows the look (device pixels from the control's top left corner, at least the
    // control's size) from the server; true when it is shown so. The look is also written into
    // the backing store unless Qt has just painted it there itself (painted).
    bool show(const QImage &look, bool painted = false);
    // Takes the look off the server: Qt's painting shows again.
    void hide();
    bool isShown() const { return mapped_; }

    // Whether looks can be kept by the server at all on this display.
    static bool available();
    // How many controls show a look from the server now (for tests).
    static int shownCount();

private:
    friend class ServerLooks;
    bool fits(const QImage &look, QRect *device) const;
    bool makeWindow(std::uint32_t parent, const QRect &device, std::uint32_t pixmap);
    void writeIntoBackingStore(const QImage &look) const;
    void drop();

    QWidget &widget_;
    std::uint32_t window_ = 0;
    std::uint32_t parent_ = 0;
    std::uint32_t pixmap_ = 0;
    QRect device_;
    bool mapped_ = false;
};

} // namespace tk
