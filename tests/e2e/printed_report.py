# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a printed report back from the PDF a cups-pdf queue wrote, and checks it
against the lines it must hold: text, place on the grid, and underline.

Arguments: the PDF, then a file of expected lines, one a line, "STYLE COLUMN ROW TEXT",
where STYLE is B (the bold normal style), R (no style) or U (the error style:
underlined, not bold), COLUMN and ROW the place in X and Y units.

cups-pdf's PostScript step keeps the glyphs but not which letter each one is:
poppler gives every glyph of the page a symbol of its own, in the order the glyphs
first appear, and drops the page's very first glyph. So the text is checked as a
code: each letter of one font must always be drawn by the same symbol and no two
letters share one, across the whole page. A pupil's name that holds every digit,
drawn in the font of the graded lines, pins the digits of those lines.
"""

import html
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


def printed_lines(pdf):
    """The page's lines, top to bottom: (top, left, right, bottom, [words]) in points."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True,
                         check=True).stdout
    pattern = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                         r'yMax="([\d.]+)">(.*?)</word>')
    lines = []
    for match in pattern.finditer(out):
        x0, y0, x1, y1 = (float(match.group(i)) for i in range(1, 5))
        word = html.unescape(match.group(5))
        for line in lines:
            if abs(line[0] - y0) < 1.0:
                line[1] = min(line[1], x0)
                line[2] = max(line[2], x1)
                line[3] = max(line[3], y1)
                line[4].append((x0, word))
                break
        else:
            lines.append([y0, x0, x1, y1, [(x0, word)]])
    lines.sort(key=lambda line: line[0])
    for line in lines:
        line[4] = [word for _, word in sorted(line[4])]
    return lines


def page_picture(pdf, folder):
    """The page in grey at 144 pixels an inch (two a point): width, height, pixels."""
    subprocess.run(["pdftoppm", "-r", "144", "-gray", "-singlefile", pdf, f"{folder}/page"],
                   check=True)
    data = Path(f"{folder}/page.pgm").read_bytes()
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    return width, height, data[header.end():]


def underlined(picture, line):
    """True when a row of ink runs under the whole line, as Qt draws an underline."""
    width, height, pixels = picture
    left, right = int(line[1] * 2) + 2, int(line[2] * 2) - 2
    top, bottom = int(line[0] * 2), min(height, int(line[3] * 2) + 8)
    for y in range(top, bottom):
        row = pixels[y * width + left:y * width + right]
        if row and sum(1 for p in row if p < 128) >= 0.95 * len(row):
            return True
    return False


def main():
    pdf, expected_file = sys.argv[1], sys.argv[2]
    expected = []
    for raw in Path(expected_file).read_text(encoding="utf-8").splitlines():
        style, column, row, text = raw.split(" ", 3)
        expected.append((style, int(column), int(row), text))
    lines = printed_lines(pdf)
    if len(lines) != len(expected):
        fail(f"{pdf}: {len(lines)} lines of text, not {len(expected)}: "
             + " | ".join(" ".join(line[4]) for line in lines))

    # The page's first glyph comes back as no symbol at all, wherever that letter is drawn.
    lost = (font_of(expected[0][0]), expected[0][3][0])
    symbol_of, letter_of = {}, {}
    for line, (style, column, row, text) in zip(lines, expected):
        font = font_of(style)
        words = ["".join(c for c in word if (font, c) != lost) for word in text.split(" ")]
        words = [word for word in words if word]
        where = f"the line at ({column}, {row}), '{text}'"
        if len(words) != len(line[4]) or any(len(a) != len(b) for a, b in zip(words, line[4])):
            fail(f"{where} came back as '{' '.join(line[4])}'")
        for word, printed in zip(words, line[4]):
            for letter, symbol in zip(word, printed):
                key = (font, letter)
                if symbol_of.setdefault(key, symbol) != symbol:
                    fail(f"{where}: '{letter}' ({font}) is drawn by two glyphs")
                if letter_of.setdefault(symbol, key) != key:
                    fail(f"{where}: '{letter}' ({font}) is drawn as {letter_of[symbol]}")
        line.append((style, column, row, (font, text[0]) == lost))

    # The grid: rows one Y unit apart from the top, and two columns of left edges.
    first, last = lines[0], lines[-1]
    unit_y = (last[0] - first[0]) / (last[5][2] - first[5][2])
    origin_y = first[0] - first[5][2] * unit_y
    lefts = {}
    for line in lines:
        style, column, row, starts_lost = line[5]
        if abs(line[0] - (origin_y + row * unit_y)) > 1.0:
            fail(f"the line of row {row} is at {line[0]:.1f} pt, not {origin_y + row * unit_y:.1f}")
        if not starts_lost:
            lefts.setdefault(column, []).append(line[1])
    for column, xs in lefts.items():
        if max(xs) - min(xs) > 0.5:
            fail(f"the lines of column {column} start at {min(xs):.1f} to {max(xs):.1f} pt")
    if sorted(lefts) != [5, 10]:
        fail(f"no lines to place columns 5 and 10: {sorted(lefts)}")
    unit_x = (lefts[10][0] - lefts[5][0]) / 5
    origin_x = lefts[5][0] - 5 * unit_x
    if unit_x <= 0 or origin_x < 0 or unit_y <= 0 or origin_y < 0:
        fail(f"the grid is {unit_x:.2f} x {unit_y:.2f} pt from ({origin_x:.1f}, {origin_y:.1f})")

    with tempfile.TemporaryDirectory() as folder:
        picture = page_picture(pdf, folder)
        for line in lines:
            style, column, row, _ = line[5]
            if underlined(picture, line) != (style == "U"):
                fail(f"the line of row {row} is {'not ' if style == 'U' else ''}underlined")
    print(f"{pdf}: {len(lines)} lines as expected, grid {unit_x:.2f} x {unit_y:.2f} pt")


if __name__ == "__main__":
    main()
