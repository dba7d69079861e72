# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
"""The lesson and exercise 1 as a pupil who uses a screen reader does them:
through the accessibility bus only, by role and name, with actions and values.
No key, click or picture of the screen is used."""

import pyatspi

from atspi_user import (
    Events,
    action,
    application,
    check_value_limits,
    control,
    descendants,
    controls,
    fail,
    has_state,
    run,
    set_value,
    text_of,
    value_of,
    wait_for,
    window,
    window_gone,
)

SEGMENTS = [
    "0 : barre du haut",
    "1 : barre en haut à droite",
    "2 : barre en bas à droite",
    "3 : barre du bas",
    "4 : barre en bas à gauche",
    "5 : barre en haut à gauche",
    "6 : barre du milieu",
    "7 : point décimal",
]
BARE = [name.split(" : ", 1)[1] for name in SEGMENTS]


def picture_button(win, name):
    """A picture button: a push button that can be pressed but never takes the focus."""
    button = control(win, "push button", name)
    if has_state(button, pyatspi.STATE_FOCUSABLE):
        fail(f"picture button {name!r} is focusable")
    return button


def push_button(win, name):
    button = control(win, "push button", name)
    if not has_state(button, pyatspi.STATE_FOCUSABLE):
        fail(f"push button {name!r} is not focusable")
    return button


def lit_segments(display):
    """Which segments the display's pictures say are lit, checking every picture."""
    lit = set()
    for segment, name in enumerate(SEGMENTS):
        picture = control(display, "image", name)
        if picture.description not in ("allumé", "éteint"):
            fail(f"picture {name!r} says {picture.description!r}, not allumé or éteint")
        if picture.description == "allumé":
            lit.add(segment)
    return lit


def expect_display(display, lit, what):
    words = ", ".join(BARE[s] for s in sorted(lit))
    said = f"Segments allumés : {words}" if lit else "Aucun segment allumé"
    wait_for(
        f"{what}: the display says {display.description!r}, not {said!r}",
        lambda: display.description == said,
    )
    if lit_segments(display) != lit:
        fail(f"{what}: lit pictures {sorted(lit_segments(display))}, not {sorted(lit)}")


def lesson(app, menu, events):
    action(picture_button(menu, "Comment éclairer ?"), "Press")
    lesson = window(app, "frame", "Agir sur les segments")
    display = window(app, "frame", "Afficheur")
    expect_display(display, set(), "lesson opened")

    boxes = {}
    for name in SEGMENTS:
        box = control(lesson, "check box", name)
        if has_state(box, pyatspi.STATE_CHECKED):
            fail(f"{name!r} is ticked at the first opening")
        boxes[name] = box
    readout = control(lesson, "label", "Valeur obtenue")
    if text_of(readout) != "0":
        fail(f"the readout reads {text_of(readout)!r} at the first opening")

    events.clear()
    for name in (SEGMENTS[1], SEGMENTS[2]):
        action(boxes[name], "Toggle")
        wait_for(f"{name!r} is not ticked", lambda: has_state(boxes[name], pyatspi.STATE_CHECKED))
    wait_for("the readout does not read 6", lambda: text_of(readout) == "6")
    if value_of(readout) != 6:
        fail(f"the readout's value is {value_of(readout)}, not 6")
    events.wait("object:property-change:accessible-value", "Valeur obtenue", "a tick")
    # The new value is announced by the lesson, as a notification that appears.
    events.wait("object:state-changed:showing", "Valeur obtenue : 6", "a tick")
    notices = [n for n in descendants(lesson) if n.getRoleName() == "notification"]
    if [n.name for n in notices] != ["Valeur obtenue : 6"]:
        fail(f"the lesson announces {[n.name for n in notices]}, not the value 6")
    expect_display(display, {1, 2}, "1 and 2 ticked")

    action(push_button(lesson, "Fermer"), "Press")
    window_gone(app, "Agir sur les segments")
    window_gone(app, "Afficheur")


def exercise_one(app, menu, events):
    action(picture_button(menu, "Exercice numéro 1"), "Press")
    prog = window(app, "frame", "Cycle avec temporisations")
    display = window(app, "frame", "Afficheur")

    steps = control(prog, "spin button", "Nombre d'étapes")
    check_value_limits(steps, 2, 10)
    if value_of(steps) != 10:
        fail(f"'Nombre d'étapes' reads {value_of(steps)}, not 10")
    set_value(steps, 4)
    wait_for(
        "row 5 is still shown with 4 steps",
        lambda: not has_state(control(prog, "spin button", "Valeur de l'étape 5"), pyatspi.STATE_SHOWING),
    )

    answers = [63, 6, 91, 79]
    for step, value in enumerate(answers, start=1):
        field = control(prog, "spin button", f"Valeur de l'étape {step}")
        delay = control(prog, "spin button", f"Temporisation de l'étape {step}, en secondes")
        check_value_limits(field, 0, 255)
        check_value_limits(delay, 0, 10)
        set_value(field, value)
        set_value(delay, 1)
    if len(controls(prog, "spin button")) != 21:
        fail(f"{len(controls(prog, 'spin button'))} spin buttons, not 21")

    run_once = push_button(prog, "Exécuter une fois")
    if not has_state(run_once, pyatspi.STATE_IS_DEFAULT):
        fail("'Exécuter une fois' is not the default button")
    stop = push_button(prog, "Stopper l'exécution")

    def current_step():
        current = [
            f for f in controls(prog, "spin button") if f.description.startswith("étape en cours,")
        ]
        if len(current) > 1:
            fail(f"several current steps: {[f.name for f in current]}")
        return current[0].name if current else None

    events.clear()
    action(run_once, "Press")
    wait_for("'Stopper l'exécution' is not enabled while running",
             lambda: has_state(stop, pyatspi.STATE_SENSITIVE))
    heard = []
    for step in range(1, 5):
        name = f"Valeur de l'étape {step}"
        wait_for(f"step {step} is never current", lambda: current_step() == name)
        heard.append(step)
        events.wait("object:property-change:accessible-description", name, f"step {step}")
    wait_for("the run does not end", lambda: has_state(run_once, pyatspi.STATE_SENSITIVE))
    if has_state(stop, pyatspi.STATE_SENSITIVE):
        fail("'Stopper l'exécution' still enabled after the run")
    if current_step() != "Valeur de l'étape 4":
        fail(f"after the run the current step is {current_step()!r}, not step 4")
    # 79 is the digit 3: top, both right bars, bottom, middle.
    expect_display(display, {0, 1, 2, 3, 6}, "after the run")

    action(push_button(prog, "Fermer"), "Press")
    window_gone(app, "Cycle avec temporisations")


def about_box(app, menu):
    action(push_button(menu, "A propos..."), "Press")
    about = window(app, "dialog", "A propos")
    if not has_state(about, pyatspi.STATE_MODAL):
        fail("the about box is not modal")
    control(about, "image", "Icône de Lucimal")
    control(about, "label", "LUCIMAL v3.0")
    action(push_button(about, "OK"), "Press")
    window_gone(app, "A propos")


def scenario():
    app = application("lucimal")
    menu = window(app, "frame", "LUCIMAL")
    events = Events(
        "object:property-change:accessible-value",
        "object:property-change:accessible-description",
        "object:state-changed:showing",
    )
    lesson(app, menu, events)
    exercise_one(app, menu, events)
    about_box(app, menu)
    events.close()


if __name__ == "__main__":
    run(scenario)
