// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <array>
#include <cmath>

namespace tk::wm {

namespace {

xcb_connection_t *connection()
{
    if (auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, qstrlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

xcb_atom_t frameExtentsAtom(xcb_connection_t *c)
{
    static const xcb_atom_t frameExtents = atom(c, "_NET_FRAME_EXTENTS");
    return frameExtents;
}

xcb_atom_t motifHintsAtom(xcb_connection_t *c)
{
    static const xcb_atom_t motifHints = atom(c, "_MOTIF_WM_HINTS");
    return motifHints;
}

class FrameWatcher : public QAbstractNativeEventFilter
{
public:
    explicit FrameWatcher(std::function<void(QWidget *)> changed) : changed_(std::move(changed)) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event);
        if (property->atom != frameExtentsAtom(connection()))
            return false;
        // Qt reads the new frame after this filter: look at it once Qt has.
        QWidget *window = QWidget::find(property->window);
        if (window && window->isWindow())
            QMetaObject::invokeMethod(
                window, [this, window] { changed_(window); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QWidget *)> changed_;
};

} // namespace

void preferX11UnderWayland()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (wayland)
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool drawsFrames()
{
    return connection() != nullptr;
}

std::optional<QMargins> frameOf(const QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    if (!window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, id, frameExtentsAtom(c), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> frame;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom, in the screen's pixels: Qt places windows in its own
        // device-independent ones, which differ under a scale factor.
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(reply));
        const qreal scale = window->devicePixelRatioF();
        const auto logical = [scale](quint32 pixels) { return int(std::lround(pixels / scale)); };
        frame = QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
    }
    free(reply);
    return frame;
}

void watchFrames(std::function<void(QWidget *window)> changed)
{
    if (!connection())
        return;
    static FrameWatcher watcher(std::move(changed));
    qGuiApp->installNativeEventFilter(&watcher);
}

void offerCloseBoxOnly(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // The Motif hints: flags, functions, decorations, input mode, status.
    enum : quint32
    {
        FunctionsGiven = 1,
        DecorationsGiven = 2,
        Move = 4,
        Close = 32,
        Border = 2,
        Title = 8,
        Menu = 16,
    };
    const std::array<quint32, 5> hints{FunctionsGiven | DecorationsGiven, Move | Close,
                                       Border | Title | Menu, 0, 0};
    const xcb_atom_t motif = motifHintsAtom(c);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif,
                        motif, 32, hints.size(), hints.data());
}

bool restoreMinimised(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    // A client maps its iconic window to make it normal again; the manager keeps the rest of
    // its state, where Qt would ask for the un-maximised state it believes the window is in.
    xcb_map_window(c, static_cast<xcb_window_t>(window->winId()));
    xcb_flush(c);
    return true;
}

} // namespace tk::wm
