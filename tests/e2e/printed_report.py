# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads printed reports back from the PDFs a cups-pdf queue wrote, and checks each
against the lines it must hold: text, place on the grid, and underline.

Arguments: pairs of a PDF and a file of its expected lines, one a line,
"STYLE COLUMN ROW TEXT", where STYLE is B (the bold normal style), R (no style) or U
(the error style: underlined, not bold), COLUMN and ROW the place in X and Y units.

cups-pdf's PostScript step draws every glyph as a small bitmap of its own and keeps no
word of which letter it is, so the text is read the way the page shows it: in one report,
each bitmap must stand for one letter, and each letter of a font must always be the same
bitmap (a thin letter may look the same in both fonts). The lines without a number (the
date, the pupil's name, the title, the step labels) teach the digits of their font; every
digit of a graded line must be one of those bitmaps, so that a wrong number cannot pass
for the expected one. A pupil's name holding every digit teaches them all.
"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def font_of(style):
    return "bold" if style == "B" else "regular"


def apply(matrix, x, y):
    a, b, c, d, e, f = matrix
    return a * x + c * y + e, b * x + d * y + f


def read_page(pdf, folder):
    """The page's glyphs as (x, y, bitmap) at their baselines, and its drawn lines as
    (x0, x1, y), in points from the top left corner."""
    svg = f"{folder}/{Path(pdf).stem}.svg"
    subprocess.run(["pdftocairo", "-q", "-svg", pdf, svg], check=True)
    text = Path(svg).read_text()
    bitmaps = {m.group(1): m.group(2) for m in re.finditer(
        r'<symbol overflow="visible" id="([^"]+)">(.*?)</symbol>', text, re.S)}
    glyphs = [(float(m.group(2)), float(m.group(3)), bitmaps[m.group(1)]) for m in re.finditer(
        r'<use xlink:href="#([^"]+)" x="([-\d.]+)" y="([-\d.]+)"', text)]
    strokes = []
    for m in re.finditer(r'd="M ([-\d.]+) ([-\d.]+) L ([-\d.]+) ([-\d.]+) " '
                         r'transform="matrix\(([^)]*)\)"', text):
        matrix = [float(v) for v in m.group(5).split(",")]
        x0, y0 = apply(matrix, float(m.group(1)), float(m.group(2)))
        x1, y1 = apply(matrix, float(m.group(3)), float(m.group(4)))
        if abs(y0 - y1) < 0.1:
            strokes.append((min(x0, x1), max(x0, x1), y0))
    return glyphs, strokes


def lines_of(glyphs):
    """Glyphs that share a baseline, top to bottom, each line left to right."""
    lines = []
    for glyph in sorted(glyphs, key=lambda g: (g[1], g[0])):
        if lines and abs(lines[-1][0][1] - glyph[1]) < 0.5:
            lines[-1].append(glyph)
        else:
            lines.append([glyph])
    return lines


def read_expected(path):
    expected = []
    for raw in Path(path).read_text(encoding="utf-8").splitlines():
        style, column, row, text = raw.split(" ", 3)
        expected.append((style, int(column), int(row), text))
    return expected


def check_grid(pdf, lines, expected):
    first, last = 0, len(lines) - 1
    unit_y = (lines[last][0][1] - lines[first][0][1]) / (expected[last][2] - expected[first][2])
    origin_y = lines[first][0][1] - expected[first][2] * unit_y
    lefts = {}
    for line, (style, column, row, text) in zip(lines, expected):
        if abs(line[0][1] - (origin_y + row * unit_y)) > 0.5:
            fail(f"{pdf}: the line of row {row} is at {line[0][1]:.2f} pt, "
                 f"not {origin_y + row * unit_y:.2f}")
        lefts.setdefault(column, []).append(line[0][0])
    if sorted(lefts) != [5, 10]:
        fail(f"{pdf}: lines in columns {sorted(lefts)}, not 5 and 10")
    for column, xs in lefts.items():
        if max(xs) - min(xs) > 1.0:
            fail(f"{pdf}: the lines of column {column} start from {min(xs):.2f} to {max(xs):.2f} pt")
    unit_x = (min(lefts[10]) - min(lefts[5])) / 5
    if unit_y <= 0 or unit_x <= 0 or min(lefts[5]) - 5 * unit_x < -1.0:
        fail(f"{pdf}: no grid: {unit_x:.2f} x {unit_y:.2f} pt")
    return unit_x, unit_y


def check_underlines(pdf, lines, expected, strokes):
    for line, (style, column, row, text) in zip(lines, expected):
        left, right, base = line[0][0], line[-1][0], line[0][1]
        under = any(y > base and y < base + 4 and x0 <= left + 1 and x1 >= right
                    for x0, x1, y in strokes)
        if under != (style == "U"):
            fail(f"{pdf}: '{text}' is {'not ' if style == 'U' else ''}underlined")
    if len(strokes) != sum(1 for e in expected if e[0] == "U"):
        fail(f"{pdf}: {len(strokes)} lines drawn under the text")


def check_text(pdf, lines, expected):
    """Each bitmap one letter, each letter of a font one bitmap; every digit of a line
    with a number (" = ") one that a line without one (date, name, title, step label)
    has shown."""
    if len(lines) != len(expected):
        fail(f"{pdf}: {len(lines)} lines of text, not {len(expected)}")
    letter_of, bitmap_of, taught = {}, {}, set()
    for line, (style, column, row, text) in zip(lines, expected):
        letters = text.replace(" ", "")
        if len(letters) != len(line):
            fail(f"{pdf}: the line of row {row} has {len(line)} glyphs, not those of '{text}'")
        for letter, (_, _, bitmap) in zip(letters, line):
            key = (font_of(style), letter)
            # A thin letter may have the same bitmap in both fonts, never two letters.
            if letter_of.setdefault(bitmap, letter) != letter:
                fail(f"{pdf}: '{text}' shows '{letter_of[bitmap]}' where {key} is expected")
            if bitmap_of.setdefault(key, bitmap) != bitmap:
                fail(f"{pdf}: '{text}' draws {key} unlike the other lines")
            if " = " not in text:
                taught.add(bitmap)
    for line, (style, column, row, text) in zip(lines, expected):
        for letter, (_, _, bitmap) in zip(text.replace(" ", ""), line):
            if letter.isdigit() and bitmap not in taught:
                fail(f"{pdf}: the digit {letter} of '{text}' ({font_of(style)}) is in no line "
                     "without a number, so it cannot be read")


def main():
    with tempfile.TemporaryDirectory() as folder:
        for pdf, expected_file in zip(sys.argv[1::2], sys.argv[2::2]):
            glyphs, strokes = read_page(pdf, folder)
            lines, expected = lines_of(glyphs), read_expected(expected_file)
            check_text(pdf, lines, expected)
            unit_x, unit_y = check_grid(pdf, lines, expected)
            check_underlines(pdf, lines, expected, strokes)
            print(f"{pdf}: {len(lines)} lines as expected, grid {unit_x:.2f} x {unit_y:.2f} pt")


if __name__ == "__main__":
    main()
