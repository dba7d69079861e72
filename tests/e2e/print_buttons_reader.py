# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
"""The two print buttons as a screen reader meets them through AT-SPI, with the teacher's
setting on: "Impressions" a picture button that takes no focus, whose key binding is Alt+I,
"Imprimer résultats" a push button that takes it; pressing either opens the print window,
the second on the current exercise (opened here as exercise 4)."""

import pyatspi

from atspi_user import action, application, control, fail, has_state, run, window, window_gone

DIALOG = "Impression des cycles créés"


def checked_item(dialog):
    items = [o for o in pyatspi.findAllDescendants(dialog, lambda o: o.getRoleName() == "radio button")]
    ticked = [o.name for o in items if has_state(o, pyatspi.STATE_CHECKED)]
    if len(ticked) != 1:
        fail(f"{len(ticked)} items ticked in the print window: {ticked}")
    return ticked[0]


def press_and_close(app, button, item):
    action(button, "Press")
    dialog = window(app, "dialog", DIALOG)
    if not checked_item(dialog).startswith(item):
        fail(f"the print window opened on {checked_item(dialog)!r}, not {item!r}")
    action(control(dialog, "push button", "Fermer"), "Press")
    window_gone(app, DIALOG)


def scenario():
    app = application("lucimal")
    menu = window(app, "frame", "LUCIMAL")
    impressions = control(menu, "push button", "Impressions")
    if has_state(impressions, pyatspi.STATE_FOCUSABLE):
        fail("\"Impressions\" takes the focus, unlike the other picture buttons")
    binding = impressions.queryAction().getKeyBinding(0)
    if "Alt" not in binding or not binding.lower().endswith("i"):
        fail(f"\"Impressions\" gives the key binding {binding!r}, not Alt+I")
    press_and_close(app, impressions, "EXERCICE 1")

    action(control(menu, "push button", "Exercice numéro 4"), "Press")
    prog = window(app, "frame", "Cycle avec temporisations")
    results = control(prog, "push button", "Imprimer résultats")
    if not has_state(results, pyatspi.STATE_FOCUSABLE):
        fail("\"Imprimer résultats\" does not take the focus like the buttons around it")
    press_and_close(app, results, "EXERCICE 4")
    action(control(prog, "push button", "Fermer"), "Press")
    window_gone(app, "Cycle avec temporisations")


run(scenario)
