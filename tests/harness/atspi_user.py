# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader user can do and read through AT-SPI, and nothing more.

Every look-up goes by role and accessible name, as Orca's object navigation does;
every action goes through the Action and Value interfaces. Waits poll the tree
(and pump the events) until a deadline, so nothing depends on how fast the
program answers.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 15.0


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, timeout=DEADLINE):
    """Calls probe until it returns something true, and returns that. what may be a
    function, called only when the wait fails, for a message that reads the present."""
    end = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            result = probe()
            if result:
                return result
        except Exception as error:  # a defunct object while windows change
            last_error = error
        if time.monotonic() > end:
            detail = f" ({last_error})" if last_error else ""
            fail(f"{what() if callable(what) else what} after {timeout:.0f} s{detail}")
        time.sleep(0.05)


def states(obj):
    return set(obj.getState().getStates())


def has_state(obj, state):
    return state in states(obj)


def children(obj):
    for index in range(obj.childCount):
        child = obj.getChildAtIndex(index)
        if child is not None:
            yield child


def descendants(obj):
    for child in children(obj):
        yield child
        yield from descendants(child)


def application(name):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app.name == name:
                return app
        return None

    return wait_for(f"no application {name!r} on the accessibility bus", probe)


def window(app, role, name, timeout=DEADLINE):
    """A shown top-level window, checked for its role."""

    def probe():
        for win in children(app):
            if win.name == name and has_state(win, pyatspi.STATE_SHOWING):
                return win
        return None

    win = wait_for(f"no window {name!r} shown", probe, timeout)
    if win.getRoleName() != role:
        fail(f"window {name!r} is a {win.getRoleName()!r}, not a {role!r}")
    return win


def window_gone(app, name):
    def probe():
        return not any(
            w.name == name and has_state(w, pyatspi.STATE_SHOWING) for w in children(app)
        )

    wait_for(f"window {name!r} still shown", probe)


def control(win, role, name):
    """The one control of the window with this role and name."""
    found = [o for o in descendants(win) if o.name == name and o.getRoleName() == role]
    if len(found) != 1:
        named = [(o.getRoleName(), o.name) for o in descendants(win) if o.name == name]
        fail(f"{len(found)} {role!r} named {name!r} in {win.name!r} (with that name: {named})")
    return found[0]


def controls(win, role):
    return [o for o in descendants(win) if o.getRoleName() == role]


def action(obj, name):
    act = obj.queryAction()
    names = [act.getName(i) for i in range(act.nActions)]
    if name not in names:
        fail(f"{obj.name!r} has no action {name!r} (it has {names})")
    if not act.doAction(names.index(name)):
        fail(f"action {name!r} of {obj.name!r} refused")


def text_of(obj):
    text = obj.queryText()
    return text.getText(0, text.characterCount)


def value_of(obj):
    return obj.queryValue().currentValue


def check_value_limits(obj, minimum, maximum):
    value = obj.queryValue()
    if (value.minimumValue, value.maximumValue) != (minimum, maximum):
        fail(
            f"{obj.name!r} has limits {value.minimumValue}..{value.maximumValue}, "
            f"not {minimum}..{maximum}"
        )


def set_value(obj, number):
    obj.queryValue().currentValue = number
    wait_for(f"{obj.name!r} does not read {number}", lambda: value_of(obj) == number)


class Events:
    """Records the events of a kind, as a screen reader listening to them would."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        pyatspi.Registry.registerEventListener(self._record, *kinds)

    def _record(self, event):
        try:
            self.seen.append((event.type, event.source.name, event.any_data))
        except Exception:
            pass

    def clear(self):
        pump()
        self.seen.clear()

    def wait(self, kind, source_name, what):
        def probe():
            return any(t.startswith(kind) and s == source_name for t, s, _ in self.seen)

        wait_for(lambda: f"no {kind} from {source_name!r} ({what}); seen: {self.seen[-10:]}",
                 probe)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._record, *self.kinds)


def run(scenario):
    """Runs the scenario and turns its failure into a message and exit status 1."""
    try:
        scenario()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    print("ok")
