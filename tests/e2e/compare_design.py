# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether a window drawn at one scale looks as designed: a picture of its client area at
that scale and one at scale 1 are both averaged over blocks of the same part of the design,
and no block may differ by more than the tolerance on any channel. Glyphs drawn at another
size, anti-aliased otherwise, move a few pixels of a block; a control drawn as a black box,
a caption left out or a picture drawn at the wrong size changes whole blocks.

    compare_design.py DESIGN PICTURE SCALE WIDTH HEIGHT [BLOCK [TOLERANCE]]

WIDTH and HEIGHT give the part compared, from the top left corner, in design pixels. Prints
the worst block; exits 1 when it is past the tolerance, 2 when a picture is too small.
"""

import subprocess
import sys


def blocks(path, scale, width, height, block):
    """The mean colour of each block, as bytes: R G B, row after row."""
    w, h = round(width * scale), round(height * scale)
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    if int(size[0]) < w or int(size[1]) < h:
        print(f"{path} is {size[0]} x {size[1]}, smaller than {w} x {h}")
        sys.exit(2)
    # -scale averages every pixel of a block (a box filter), whatever the ratio.
    out = subprocess.run(["convert", path, "-alpha", "off", "-crop", f"{w}x{h}+0+0", "+repage",
                          "-scale", f"{width // block}x{height // block}!", "-depth", "8",
                          "rgb:-"], capture_output=True, check=True).stdout
    return out


def main():
    design, picture = sys.argv[1:3]
    scale = float(sys.argv[3])
    width, height = int(sys.argv[4]), int(sys.argv[5])
    block = int(sys.argv[6]) if len(sys.argv) > 6 else 8
    tolerance = int(sys.argv[7]) if len(sys.argv) > 7 else 48
    ours = blocks(picture, scale, width, height, block)
    theirs = blocks(design, 1, width, height, block)
    across = width // block
    worst, at = 0, (0, 0)
    for i in range(0, len(ours), 3):
        diff = max(abs(a - b) for a, b in zip(ours[i:i + 3], theirs[i:i + 3]))
        if diff > worst:
            worst, at = diff, ((i // 3) % across * block, (i // 3) // across * block)
    print(f"worst block of {block} x {block} at {at}: {worst} (tolerance {tolerance})")
    sys.exit(1 if worst > tolerance else 0)


if __name__ == "__main__":
    main()
