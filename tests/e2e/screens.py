# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every window on one screen size and scale: opened through the accessibility
bus, each is inside the screen's available area; one that fits keeps its
designed size and place; in one that does not, every control can be scrolled
into view, which is tried for real on the farthest one.

Arguments: the available area "x y w h" and the screen "w h" in device
pixels, then the scale the program draws at. AT-SPI gives
places in Qt's device-independent pixels, so everything is compared in those.
With SCREENS_PICTURES naming a folder, a picture of each window's client area
is kept there, once it has stopped changing, for tests/e2e/compare_design.py.
"""

import hashlib
import os
import subprocess
import sys
import time

import pyatspi

from atspi_user import (
    action,
    application,
    children,
    control,
    descendants,
    fail,
    has_state,
    run,
    wait_for,
    window,
    window_gone,
)

area_x, area_y, area_w, area_h, screen_w, screen_h = map(int, sys.argv[1:7])
SCALE = float(sys.argv[7])
AREA = (area_x / SCALE, area_y / SCALE, area_w / SCALE, area_h / SCALE)
SCREEN = (screen_w / SCALE, screen_h / SCALE)


def x_window(caption):
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{caption}$"],
                         capture_output=True, text=True).stdout.split()
    if len(ids) != 1:
        fail(f"{len(ids)} X windows titled {caption!r}")
    return ids[0]


def frame_of(caption):
    """The window manager's frame around a window, "left right top bottom", as X tells it."""
    out = subprocess.run(["xprop", "-id", x_window(caption), "-notype", "_NET_FRAME_EXTENTS"],
                         capture_output=True, text=True).stdout
    numbers = [int(n) for n in out.split("=", 1)[1].replace(",", " ").split()]
    return tuple(n / SCALE for n in numbers)
# Qt rounds each place and size to whole pixels at either scale.
SLACK = 2

# caption, role, designed client size or outer size, designed place (None: centred on the screen)
WINDOWS = {
    "Agir sur les segments": ("frame", ("client", 473, 557), (3, 25)),
    "Afficheur": ("frame", ("client", 289, 465), (502, 47)),
    "Cycle avec temporisations": ("frame", ("outer", 416, 746), (6, 16)),
    "Exercice 1 - Cycle temporisé": ("frame", ("outer", 551, 618), None),
    "A propos": ("dialog", ("client", 298, 208), None),
}


def extents(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def inside(rect, room, what):
    x, y, w, h = rect
    rx, ry, rw, rh = room
    if x < rx - SLACK or y < ry - SLACK or x + w > rx + rw + SLACK or y + h > ry + rh + SLACK:
        fail(f"{what} {rect} is not inside {tuple(round(v) for v in room)}")


def near(actual, expected, what):
    if any(abs(a - e) > SLACK for a, e in zip(actual, expected)):
        fail(f"{what} is {actual}, not {tuple(round(v) for v in expected)} as designed")


def scroll_parts(win):
    """The client area and, when the window scrolls, its viewport and scroll bars."""
    for child in children(win):
        if not has_state(child, pyatspi.STATE_VISIBLE):
            continue
        bars = [b for part in children(child) for b in children(part)
                if b.getRoleName() == "scroll bar" and has_state(b, pyatspi.STATE_VISIBLE)]
        if not bars:
            return child, None, []
        viewport = next(p for p in children(child)
                        if not any(b.getRoleName() == "scroll bar" for b in children(p)))
        client = next(children(viewport))
        return client, viewport, bars
    fail(f"{win.name!r} has no client area")


def set_bars(bars, horizontal, vertical):
    for bar in bars:
        x, y, w, h = extents(bar)
        value = bar.queryValue()
        value.currentValue = value.maximumValue if (horizontal if w > h else vertical) else 0.0


def check_reachable(win):
    client, viewport, bars = scroll_parts(win)
    set_bars(bars, False, False)
    cx, cy, _, _ = extents(client)
    view = extents(viewport) if viewport else extents(win)
    inside(view, AREA, f"{win.name!r}'s visible client area")
    max_x = max_y = 0
    for bar in bars:
        x, y, w, h = extents(bar)
        if w > h:
            max_x = bar.queryValue().maximumValue
        else:
            max_y = bar.queryValue().maximumValue
    # What scrolling can bring into the visible area, in the client's places.
    reach = (view[0], view[1], view[2] + max_x, view[3] + max_y)
    farthest = None
    for obj in descendants(client):
        if not has_state(obj, pyatspi.STATE_VISIBLE) or obj.getRoleName() in ("filler", "scroll bar"):
            continue
        x, y, w, h = extents(obj)
        moved = (x - cx + view[0], y - cy + view[1], w, h)
        inside(moved, reach, f"{win.name!r}: {obj.getRoleName()} {obj.name!r}, even scrolled,")
        if farthest is None or x + w + y + h > sum(farthest[1][:2]) + sum(farthest[1][2:]):
            farthest = (obj, (x, y, w, h))
    if bars and farthest:
        # Scrolled to the end, the far corner of the farthest control comes into view.
        obj, _ = farthest

        def far_corner_in_view():
            x, y, w, h = extents(obj)
            return x + w <= view[0] + view[2] + SLACK and y + h <= view[1] + view[3] + SLACK

        set_bars(bars, True, True)
        wait_for(f"{win.name!r}: {obj.getRoleName()} {obj.name!r} {extents(obj)} not in view "
                 f"{view} once scrolled to the end", far_corner_in_view)
        set_bars(bars, False, False)
    return bool(bars)


def x_client(caption):
    """Where X has the window's client area, in device-independent pixels."""
    out = subprocess.run(["xwininfo", "-id", x_window(caption)], capture_output=True,
                         text=True).stdout
    fields = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    numbers = [int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                        "Width", "Height")]
    return tuple(n / SCALE for n in numbers)


def managed(caption):
    """Whether the window manager has taken the window: until then X still shows it where the
    program asked, without its frame, as a loaded machine lets a test see."""
    out = subprocess.run(["xprop", "-id", x_window(caption), "-notype", "WM_STATE"],
                         capture_output=True, text=True).stdout
    return "Normal" in out


def settled(caption, win):
    """The window's place once the window manager has put it there and the program knows it:
    the window is managed, and what AT-SPI says agrees with X and has not moved for a third of a
    second (the program may place it once more when it learns the frame's size)."""
    seen = []
    since = [0.0]

    def probe():
        if not managed(caption):
            return None
        now = extents(win)
        agrees = all(abs(a - b) <= SLACK for a, b in zip(now, x_client(caption)))
        if not seen or seen[-1] != now or not agrees:
            since[0] = time.monotonic()
        seen.append(now)
        return now if agrees and time.monotonic() - since[0] >= 0.3 else None

    # The message is made only on failure: X may not show the window yet when the wait starts.
    return wait_for(lambda: f"{caption!r} does not settle (last seen {seen[-1:]}, "
                    f"X: {x_client(caption)})", probe)


def keep_picture(caption):
    """The window's client area as X shows it, once two grabs a moment apart agree."""
    folder = os.environ.get("SCREENS_PICTURES")
    if not folder:
        return
    path = os.path.join(folder, caption + ".png")
    before = None
    for _ in range(25):
        subprocess.run(["import", "-silent", "-window", x_window(caption), "-strip", "png:" + path],
                       check=True)
        with open(path, "rb") as f:
            now = hashlib.md5(f.read()).hexdigest()
        if now == before:
            return
        before = now
        time.sleep(0.2)
    fail(f"{caption!r} is still changing")


def check_window(app, caption):
    role, (kind, width, height), place = WINDOWS[caption]
    win = window(app, role, caption)
    client = settled(caption, win)
    fl, fr, ft, fb = wait_for(f"no frame around {caption!r}", lambda: frame_of(caption))
    outer = (client[0] - fl, client[1] - ft, client[2] + fl + fr, client[3] + ft + fb)
    inside(outer, AREA, f"{caption!r} with its frame")
    designed = (width, height) if kind == "client" else (width - fl - fr, height - ft - fb)
    outer_size = (designed[0] + fl + fr, designed[1] + ft + fb)
    # Within the rounding of a fractional scale, a window as large as the area may be taken
    # either way; beyond it, one that fits never scrolls and one that does not always does.
    fits = all(o <= a - SLACK for o, a in zip(outer_size, AREA[2:]))
    too_large = any(o > a + SLACK for o, a in zip(outer_size, AREA[2:]))
    scrolls = check_reachable(win)
    if scrolls and fits:
        fail(f"{caption!r} fits the screen but scrolls")
    if not scrolls:
        if too_large:
            fail(f"{caption!r} does not fit the screen and has no scroll bars")
        near(client[2:], designed, f"{caption!r}'s client size")
        if place is None:
            place = ((SCREEN[0] - outer_size[0]) // 2, (SCREEN[1] - outer_size[1]) // 2)
        # As designed, moved only as far as it takes to be inside the area.
        left = max(AREA[0], min(place[0], AREA[0] + AREA[2] - outer_size[0]))
        top = max(AREA[1], min(place[1], AREA[1] + AREA[3] - outer_size[1]))
        near(outer[:2], (left, top), f"{caption!r}'s place")
    keep_picture(caption)
    return win


def scenario():
    app = application("lucimal")
    menu = window(app, "frame", "LUCIMAL")
    if not has_state(menu, pyatspi.STATE_SHOWING):
        fail("the main menu is not shown")
    inside(extents(menu), AREA, "the main menu's client area")
    check_reachable(menu)
    keep_picture("LUCIMAL")

    action(control(menu, "push button", "Comment éclairer ?"), "Press")
    check_window(app, "Agir sur les segments")
    check_window(app, "Afficheur")
    action(control(window(app, "frame", "Agir sur les segments"), "push button", "Fermer"), "Press")
    window_gone(app, "Agir sur les segments")

    action(control(menu, "push button", "Exercice numéro 1"), "Press")
    prog = check_window(app, "Cycle avec temporisations")
    check_window(app, "Afficheur")
    action(control(prog, "push button", "TRAVAIL A FAIRE"), "Press")
    check_window(app, "Exercice 1 - Cycle temporisé")

    action(control(menu, "push button", "A propos..."), "Press")
    about = check_window(app, "A propos")
    action(control(about, "push button", "OK"), "Press")
    window_gone(app, "A propos")


if __name__ == "__main__":
    run(scenario)
