// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tk::wm {

namespace {

// Works with the window manager over Qt's own X11 connection, reading frame sizes and the
// maximised state from window properties and sending hints, state requests and map requests back.
// Functions that need the server ask for the connection first; where there is none they fall back
// on Qt's geometry, report no answer or do nothing. Property reads wait for the server's reply,
// while changes are only requests whose effect comes later. The choice of platform plugin is the
// exception: it works through the environment alone and must be made before the QGuiApplication is
// built.
xcb_connection_t *connection()
{
    if (auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

// Passing false makes the server create a name it does not know yet, so XCB_ATOM_NONE comes back
// only when the request fails. Each call waits for a reply, which the caller of xcb must free.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, qstrlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// The static is filled on the first call and spares later ones the wait for the server; from then
// on the connection passed in is not used.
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

    // Returns false on every path, so Qt still handles each event itself.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        // The top bit marks an event sent by another client: 0x9C and 0x1C both count as a
        // property notification, 28.
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event);
        if (property->atom != frameExtentsAtom(connection()))
            return false;
        // Qt reads the new frame after this filter: look at it once Qt has.
        QWidget *window = QWidget::find(property->window);
        // find() gives null for a window that is no widget of this process. The window is also the
        // context of the queued call, so the call is dropped if the window is destroyed first.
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
    // A platform already chosen is kept, and without DISPLAY there is no X server for xcb to
    // reach.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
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
    // winId() would create the native window of a widget that has none, so a const query stops
    // here first.
    if (!window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, id, frameExtentsAtom(c), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> frame;
    // Four 32-bit values make 16 bytes; a property that is absent or of another shape leaves the
    // result empty.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom, in the screen's pixels: Qt places windows in its own
        // device-independent ones, which differ under a scale factor.
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(reply));
        const qreal scale = window->devicePixelRatioF();
        const auto logical = [scale](quint32 pixels) { return int(std::lround(pixels / scale)); };
        // QMargins takes left, top, right, bottom, hence the swapped indexes: 2, 2, 58, 2 at scale
        // 2 gives margins 1, 29, 1, 1.
        frame = QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
    }
    free(reply);
    return frame;
}

void watchFrames(std::function<void(QWidget *window)> changed)
{
    if (!connection())
        return;
    // Built on the first call only, so the first callback stays in force. Being static, it
    // outlives the queued calls that hold its address.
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
    // The three masks come to 3, 36 and 26.
    const std::array<quint32, 5> hints{FunctionsGiven | DecorationsGiven, Move | Close,
                                       Border | Title | Menu, 0, 0};
    const xcb_atom_t motif = motifHintsAtom(c);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif,
                        motif, 32, hints.size(), hints.data());
}

namespace {

xcb_atom_t stateAtom(xcb_connection_t *c)
{
    static const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    return state;
}

std::array<xcb_atom_t, 2> maximisedAtoms(xcb_connection_t *c)
{
    static const std::array<xcb_atom_t, 2> maximised{atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                                     atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    return maximised;
}

} // namespace

// Empty means the state could not be read; a window without the property gives false.
std::optional<bool> isMaximised(const QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, id, stateAtom(c), XCB_ATOM_ATOM, 0, 32), nullptr);
    if (!reply)
        return std::nullopt;
    int found = 0;
    if (reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (const xcb_atom_t wanted : maximisedAtoms(c))
            found += std::count(atoms, atoms + count, wanted) > 0;
    }
    free(reply);
    // Both directions are needed: a window maximised only vertically finds one atom and gives
    // false.
    return found == 2;
}

void requestMaximised(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return;
    // The EWMH request: add both states, as sent by an application.
    enum : quint32
    {
        Add = 1,
        FromApplication = 1
    };
    const std::array<xcb_atom_t, 2> maximised = maximisedAtoms(c);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = stateAtom(c);
    event.data.data32[0] = Add;
    event.data.data32[1] = maximised[0];
    event.data.data32[2] = maximised[1];
    event.data.data32[3] = FromApplication;
    // The message goes to the root window, where the manager listens through the two substructure
    // masks; event.window names the window meant.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    // xcb buffers requests, so without the flush this one could wait until something else is sent.
    xcb_flush(c);
}

// True means the map request was sent, not that the window is back on screen.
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
