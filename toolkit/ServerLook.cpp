// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ServerLook.h"

#include "toolkit/PaintedImage.h"

#include <QAbstractScrollArea>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QRegion>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tk {

namespace {

// The display and what every look needs of it, found once.
struct Display
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_gcontext_t gc = 0;
    // The most pixel bytes one PutImage request may carry.
    std::size_t largestPut = 0;
    bool usable = false;
};

bool turnedOff()
{
    const QByteArray plain = qgetenv("LUCIMAL_PLAIN_PAINTING");
    return !plain.isEmpty() && plain != "0";
}

xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether a 24-bit visual holds red, green and blue in the bytes a QImage of 32 bits a pixel
// keeps them in.
bool isPlainTrueColour(const xcb_visualtype_t &visual)
{
    return visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.red_mask == 0xff0000 &&
           visual.green_mask == 0xff00 && visual.blue_mask == 0xff;
}

// The display's pixels as QImage stores them: little-endian, 32 bits for a 24-bit pixel.
bool storesPixelsAsQImage(xcb_connection_t *c)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == 24)
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    }
    return false;
}

Display findDisplay()
{
    Display display;
    if (turnedOff())
        return display;
    xcb_connection_t *c = qtConnection();
    if (!c || xcb_connection_has_error(c) || !storesPixelsAsQImage(c))
        return display;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return display;
    display.connection = c;
    display.root = screen->root;
    display.gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, display.gc, screen->root, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    const std::size_t requestBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4;
    display.largestPut = requestBytes - sizeof(xcb_put_image_request_t);
    display.usable = true;
    return display;
}

void forgetPixmaps();

// Found once for each application object (a test may make a second one).
Display &display()
{
    static Display found;
    static const QGuiApplication *lookedFor = nullptr;
    if (qGuiApp && qGuiApp != lookedFor) {
        if (lookedFor)
            forgetPixmaps();
        lookedFor = qGuiApp;
        found = findDisplay();
    }
    return found;
}

// Whether a window of Qt's is of the depth and colours of the pixmaps made here; asked of the
// server once for each window.
bool windowTakesLooks(xcb_window_t window)
{
    static std::vector<std::pair<xcb_window_t, bool>> known;
    for (const auto &[id, ok] : known) {
        if (id == window)
            return ok;
    }
    xcb_connection_t *c = display().connection;
    bool ok = false;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    if (geometry && attributes && geometry->depth == 24 &&
        attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem && !ok;
             xcb_depth_next(&d)) {
            if (d.data->depth != 24)
                continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == attributes->visual) {
                    ok = isPlainTrueColour(*v.data);
                    break;
                }
            }
        }
    }
    // A handful of windows live as long as the program.
    if (known.size() >= 32)
        known.erase(known.begin());
    known.emplace_back(window, ok);
    return ok;
}

bool sameBytes(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    const std::size_t row = std::size_t(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), row) != 0)
            return false;
    }
    return true;
}

// The pixmaps sent to the server, one for each look met, whichever control shows it: the six
// segment pictures and the few looks of the fields. A look no control shows any more is
// freed once there are more than a few.
class Pixmaps
{
public:
    // The pixmap holding these pixels, sent now if none does; 0 when the server refused it.
    xcb_pixmap_t take(const QImage &look)
    {
        Entry *entry = find(look);
        if (!entry) {
            const xcb_pixmap_t pixmap = send(look);
            if (!pixmap)
                return 0;
            forgetUnused();
            entries_.push_back({look, pixmap, 0, 0});
            entry = &entries_.back();
        }
        ++entry->users;
        entry->lastUse = ++uses_;
        return entry->pixmap;
    }

    void release(xcb_pixmap_t pixmap)
    {
        for (Entry &entry : entries_) {
            if (entry.pixmap == pixmap && entry.users > 0) {
                --entry.users;
                return;
            }
        }
    }

private:
    struct Entry
    {
        QImage look;
        xcb_pixmap_t pixmap = 0;
        int users = 0;
        quint64 lastUse = 0;
    };
    static constexpr std::size_t kept = 48;

    Entry *find(const QImage &look)
    {
        // The same picture object first: most loads give back a picture decoded before.
        for (Entry &entry : entries_) {
            if (entry.look.cacheKey() == look.cacheKey())
                return &entry;
        }
        for (Entry &entry : entries_) {
            if (sameBytes(entry.look, look)) {
                entry.look = look;
                return &entry;
            }
        }
        return nullptr;
    }

    void forgetUnused()
    {
        while (entries_.size() >= kept) {
            auto oldest = entries_.end();
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->users == 0 && (oldest == entries_.end() || it->lastUse < oldest->lastUse))
                    oldest = it;
            }
            if (oldest == entries_.end())
                return;
            xcb_free_pixmap(display().connection, oldest->pixmap);
            entries_.erase(oldest);
        }
    }

    // Makes the pixmap, checked (a server short of memory refuses it), and sends the pixels
    // in as few requests as the server takes.
    static xcb_pixmap_t send(const QImage &look)
    {
        const Display &d = display();
        xcb_connection_t *c = d.connection;
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_generic_error_t *error = xcb_request_check(
            c, xcb_create_pixmap_checked(c, 24, pixmap, d.root, uint16_t(look.width()),
                                         uint16_t(look.height())));
        if (error) {
            std::free(error);
            return 0;
        }
        const std::size_t row = std::size_t(look.width()) * 4;
        const int rowsPerPut = int(std::max<std::size_t>(1, d.largestPut / row));
        QByteArray packed;
        for (int y = 0; y < look.height(); y += rowsPerPut) {
            const int rows = std::min(rowsPerPut, look.height() - y);
            const uint8_t *data = look.constScanLine(y);
            if (std::size_t(look.bytesPerLine()) != row) {
                packed.resize(qsizetype(row) * rows);
                for (int r = 0; r < rows; ++r)
                    std::memcpy(packed.data() + qsizetype(row) * r, look.constScanLine(y + r), row);
                data = reinterpret_cast<const uint8_t *>(packed.constData());
            }
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, d.gc, uint16_t(look.width()),
                          uint16_t(rows), 0, int16_t(y), 0, 24, uint32_t(row * rows), data);
        }
        return pixmap;
    }

    std::vector<Entry> entries_;
    quint64 uses_ = 0;

public:
    void forget() { entries_.clear(); }
};

Pixmaps &pixmaps()
{
    // Never destroyed: the server frees the pixmaps when the program disconnects.
    static Pixmaps *kept = new Pixmaps;
    return *kept;
}

void forgetPixmaps()
{
    pixmaps().forget();
}

// Whether one widget is stacked above the other in their window (later siblings above
// earlier ones, children above their parent).
bool isAbove(const QWidget *a, const QWidget *b)
{
    std::vector<const QWidget *> chainA, chainB;
    for (const QWidget *w = a; w; w = w->parentWidget())
        chainA.push_back(w);
    for (const QWidget *w = b; w; w = w->parentWidget())
        chainB.push_back(w);
    auto ia = chainA.rbegin(), ib = chainB.rbegin();
    while (ia != chainA.rend() && ib != chainB.rend() && *ia == *ib) {
        ++ia;
        ++ib;
    }
    if (ia == chainA.rend())
        return false;
    if (ib == chainB.rend())
        return true;
    const QObjectList &siblings = (*ia)->parentWidget()->children();
    return siblings.indexOf(const_cast<QWidget *>(*ia)) >
           siblings.indexOf(const_cast<QWidget *>(*ib));
}

QRect inWindow(const QWidget &widget)
{
    return {widget.mapTo(widget.window(), QPoint()), widget.size()};
}

} // namespace

// Every look shown from the server, and what takes it off: a control moved, shown, raised or
// resized over or around one of them has Qt paint that one again.
class ServerLooks : public QObject
{
public:
    static ServerLooks &instance()
    {
        static ServerLooks *looks = new ServerLooks;
        return *looks;
    }

    void shown(ServerLook *look)
    {
        if (std::find(shown_.begin(), shown_.end(), look) == shown_.end())
            shown_.push_back(look);
        if (!watching_ && qApp) {
            qApp->installEventFilter(this);
            watching_ = true;
        }
    }

    void hidden(ServerLook *look)
    {
        shown_.erase(std::remove(shown_.begin(), shown_.end(), look), shown_.end());
    }

    int count() const { return int(shown_.size()); }

    // What our windows stacked over this one hide of it, in device pixels.
    QRegion coveredAbove(const ServerLook *look) const
    {
        QRegion covered;
        for (const ServerLook *other : shown_) {
            if (other != look && other->parent_ == look->parent_ &&
                other->device_.intersects(look->device_) &&
                isAbove(&other->widget_, &look->widget_))
                covered += other->device_;
        }
        return covered;
    }

    // Ours in the same window of Qt's, lowest first, stacked again in Qt's order.
    void restack(xcb_window_t parent)
    {
        std::vector<ServerLook *> same;
        for (ServerLook *look : shown_) {
            if (look->parent_ == parent)
                same.push_back(look);
        }
        std::stable_sort(same.begin(), same.end(), [](ServerLook *a, ServerLook *b) {
            return isAbove(&b->widget_, &a->widget_);
        });
        const uint32_t top = XCB_STACK_MODE_ABOVE;
        for (ServerLook *look : same)
            xcb_configure_window(display().connection, look->window_, XCB_CONFIG_WINDOW_STACK_MODE,
                                 &top);
    }

    // Whether nothing but other looks of ours lies over the control, nor clips it.
    bool clearOfOthers(const QWidget &widget) const
    {
        const QWidget *top = widget.window();
        const QRect area = inWindow(widget);
        if (!QRect(QPoint(), top->size()).contains(area))
            return false;
        for (const QWidget *w = &widget; w != top; w = w->parentWidget()) {
            const QWidget *parent = w->parentWidget();
            if (!parent || qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
                return false;
            if (parent != top && !inWindow(*parent).contains(area))
                return false;
            const QObjectList &siblings = parent->children();
            for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i < siblings.size();
                 ++i) {
                const auto *sibling = qobject_cast<const QWidget *>(siblings.at(i));
                if (!sibling || sibling->isWindow() || !sibling->isVisible() ||
                    !inWindow(*sibling).intersects(area))
                    continue;
                if (!isShownLook(sibling))
                    return false;
            }
        }
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
        // Before the control leaves its window: ours is in that window.
        case QEvent::ParentAboutToChange:
        case QEvent::ParentChange:
            if (!shown_.empty() && watched->isWidgetType())
                changed(static_cast<QWidget *>(watched), event->type());
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool isShownLook(const QWidget *widget) const
    {
        return std::any_of(shown_.begin(), shown_.end(),
                           [&](const ServerLook *look) { return &look->widget_ == widget; });
    }

    // A window of Qt's moved or resized keeps our windows where they are in it.
    void changed(QWidget *widget, QEvent::Type type)
    {
        if (widget->isWindow() && (type == QEvent::Move || type == QEvent::Resize))
            return;
        const std::vector<ServerLook *> looks = shown_;
        for (ServerLook *look : looks) {
            QWidget &own = look->widget_;
            if (own.window() != widget->window())
                continue;
            const bool around = widget == &own || widget->isAncestorOf(&own);
            if (around || (type != QEvent::Hide && widget->isVisible() &&
                           inWindow(*widget).intersects(inWindow(own)) && isAbove(widget, &own)))
                look->drop();
        }
    }

    std::vector<ServerLook *> shown_;
    bool watching_ = false;
};

ServerLook::ServerLook(QWidget &widget) : widget_(widget) {}

ServerLook::~ServerLook()
{
    ServerLooks::instance().hidden(this);
    // The connection goes with the application object.
    if (!qGuiApp)
        return;
    const Display &d = display();
    if (!d.usable)
        return;
    if (pixmap_)
        pixmaps().release(pixmap_);
    // Our window goes with Qt's when Qt destroys its own.
    if (window_ && parent_ == widget_.window()->internalWinId())
        xcb_destroy_window(d.connection, window_);
}

bool ServerLook::available()
{
    return display().usable;
}

int ServerLook::shownCount()
{
    return ServerLooks::instance().count();
}

bool ServerLook::fits(const QImage &look, QRect *device) const
{
    const qreal ratio = widget_.devicePixelRatioF();
    const int scale = int(ratio);
    if (scale != ratio || scale < 1 || look.devicePixelRatio() != ratio || look.depth() != 32 ||
        (look.format() != QImage::Format_RGB32 &&
         look.format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    *device = QRect(inWindow(widget_).topLeft() * scale, widget_.size() * scale);
    return !device->isEmpty() && look.width() >= device->width() &&
           look.height() >= device->height() && device->right() < 32768 && device->bottom() < 32768;
}

bool ServerLook::show(const QImage &look, bool painted)
{
    const Display &d = display();
    const QWidget *top = widget_.window();
    const xcb_window_t parent = xcb_window_t(top->internalWinId());
    QRect device;
    if (!d.usable || !parent || !widget_.isVisible() || widget_.nativeParentWidget() != top ||
        !fits(look, &device) || !ServerLooks::instance().clearOfOthers(widget_) ||
        !windowTakesLooks(parent)) {
        hide();
        return false;
    }
    // Qt made its window again: ours went with the old one.
    if (parent != parent_) {
        if (pixmap_)
            pixmaps().release(pixmap_);
        window_ = pixmap_ = 0;
        mapped_ = false;
        parent_ = parent;
    }
    const xcb_pixmap_t pixmap = pixmaps().take(look);
    if (!pixmap) {
        hide();
        return false;
    }
    xcb_connection_t *c = d.connection;
    if (!window_) {
        if (!makeWindow(parent, device, pixmap)) {
            pixmaps().release(pixmap);
            hide();
            return false;
        }
    } else {
        if (device != device_) {
            const uint32_t bounds[] = {uint32_t(device.x()), uint32_t(device.y()),
                                       uint32_t(device.width()), uint32_t(device.height())};
            xcb_configure_window(c, window_,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                     XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                 bounds);
            device_ = device;
        }
        if (pixmap != pixmap_ || !mapped_) {
            xcb_change_window_attributes(c, window_, XCB_CW_BACK_PIXMAP, &pixmap);
            if (mapped_)
                xcb_clear_area(c, false, window_, 0, 0, 0, 0);
        }
    }
    if (pixmap_)
        pixmaps().release(pixmap_);
    pixmap_ = pixmap;
    if (!painted)
        writeIntoBackingStore(look);
    if (!mapped_) {
        xcb_map_window(c, window_);
        mapped_ = true;
        ServerLooks::instance().shown(this);
        ServerLooks::instance().restack(parent_);
    }
    return true;
}

bool ServerLook::makeWindow(std::uint32_t parent, const QRect &device, std::uint32_t pixmap)
{
    xcb_connection_t *c = display().connection;
    const xcb_window_t window = xcb_generate_id(c);
    // No events of its own: the pointer's go to Qt's window under it.
    const uint32_t values[] = {pixmap, XCB_GRAVITY_NORTH_WEST, 0};
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_create_window_checked(
               c, XCB_COPY_FROM_PARENT, window, parent, int16_t(device.x()), int16_t(device.y()),
               uint16_t(device.width()), uint16_t(device.height()), 0,
               XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
               XCB_CW_BACK_PIXMAP | XCB_CW_WIN_GRAVITY | XCB_CW_EVENT_MASK, values));
    if (error) {
        std::free(error);
        return false;
    }
    window_ = window;
    device_ = device;
    return true;
}

// Qt's window keeps, under ours, what it last sent: the backing store gets the look all the
// same, so that what Qt reads back from it (looks kept with their backdrop) is what is shown.
void ServerLook::writeIntoBackingStore(const QImage &look) const
{
    // None before the window is first painted: Qt sizes its backing store then.
    QBackingStore *store = widget_.window()->backingStore();
    QPaintDevice *device = store && !store->size().isEmpty() ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    auto *image = static_cast<QImage *>(device);
    const QRect area(device_.topLeft(), device_.size());
    if (image->depth() != 32 || !image->isDetached() ||
        (image->format() != QImage::Format_RGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied) ||
        !image->rect().contains(area))
        return;
    // Not over the part that our windows stacked above it show.
    const QRegion visible = QRegion(area) - ServerLooks::instance().coveredAbove(this);
    uchar *const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QRect &part : visible) {
        const std::size_t row = std::size_t(part.width()) * 4;
        const int left = part.left() - area.left();
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(bits + y * stride + part.left() * 4,
                        look.constScanLine(y - area.top()) + left * 4, row);
    }
}

void ServerLook::hide()
{
    if (!mapped_)
        return;
    mapped_ = false;
    ServerLooks::instance().hidden(this);
    const Display &d = display();
    if (qGuiApp && d.usable && parent_ == widget_.window()->internalWinId())
        xcb_unmap_window(d.connection, window_);
    if (pixmap_)
        pixmaps().release(pixmap_);
    pixmap_ = 0;
}

void ServerLook::drop()
{
    if (!mapped_)
        return;
    hide();
    if (onDropped)
        onDropped();
}

} // namespace tk
