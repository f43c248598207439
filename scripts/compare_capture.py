#!/usr/bin/env python3
"""Compares a capture of a monitor with the picture monitor_check shows.

  compare_capture.py tmux FILE     the bars, in a `tmux capture-pane -e -p` of the terminal monitor
  compare_capture.py xwd FILE      the bars, 4:3, in an `xwd -root` image of the window monitor
  compare_capture.py dots FILE     the dots at 1:1 in braille cells (a 160 x 50 pane), cell for cell
  compare_capture.py sparse FILE   the sparse picture shrunk: the status line names the scale and
                                   every one of its pixels shows
  compare_capture.py palette256 FILE   the capture's colours are 256-colour codes, none 24-bit
  compare_capture.py window-size W H FILE [TITLE]   `xwininfo -root -tree`: the window,
                                   titled with its mode (TITLE, by default that of
                                   mode 13h, then its scale), is W x H

The bars: eight bars side by side, colours 1 to 8 in the upper half and 8 to
1 in the lower half. The capture's picture is found as the box of cells or
pixels that are not black, and each of its 16 fields is sampled at its middle.
"""
import re
import struct
import sys

DAC = [(63, 0, 0), (0, 63, 0), (0, 0, 63), (63, 63, 0), (0, 63, 63), (63, 0, 63), (63, 63, 63),
       (32, 16, 0)]
COLOURS = [tuple((v * 255 + 31) // 63 for v in c) for c in DAC]


def expected(bar, lower):
    return COLOURS[7 - bar] if lower else COLOURS[bar]


SPARSE = [(0, 0), (319, 0), (0, 199), (319, 199), (160, 100), (1, 97), (77, 13), (250, 181),
          (303, 45), (31, 150), (200, 2), (118, 198), (317, 120), (44, 66), (139, 141)]
BRAILLE_BITS = [[0x01, 0x08], [0x02, 0x10], [0x04, 0x20], [0x40, 0x80]]
CUBE = [0, 95, 135, 175, 215, 255]


def dot_of_dots(x, y):
    return (13 * x + 7 * y + x * y) % 11 == 0


def colour_256(n):
    """The RGB of a 256-colour palette index from 16 up."""
    if n >= 232:
        return (8 + 10 * (n - 232),) * 3
    n -= 16
    return (CUBE[n // 36], CUBE[n // 6 % 6], CUBE[n % 6])


def cells(text):
    """Each cell's (character, foreground, background) by (column, row);
    colours as RGB, or None for the default."""
    grid = {}
    fg = bg = None
    for y, line in enumerate(text.split("\n")):
        x = 0
        for token in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
            if token.group(1) is None:
                grid[(x, y)] = (token.group(2), fg, bg)
                x += 1
                continue
            codes = [int(c) if c else 0 for c in token.group(1).split(";")]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
                    rgb, i = tuple(codes[i + 2:i + 5]), i + 5
                elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                    rgb, i = colour_256(codes[i + 2]), i + 3
                else:
                    if c == 0:
                        fg = bg = None
                    elif c == 39:
                        fg = None
                    elif c == 49:
                        bg = None
                    i += 1
                    continue
                if c == 38:
                    fg = rgb
                else:
                    bg = rgb
    return grid


def braille_dots(grid):
    """The raised dots of the braille cells, relative to the picture's top
    left cell, and the picture's size in cells."""
    picture = {p: c for p, c in grid.items() if "\u2800" <= c[0] <= "\u28ff"}
    if not picture:
        raise SystemExit("the capture shows no braille cells")
    left = min(x for x, _ in picture)
    top = min(y for _, y in picture)
    width = max(x for x, _ in picture) - left + 1
    height = max(y for _, y in picture) - top + 1
    dots = set()
    for (x, y), (glyph, _, _) in picture.items():
        bits = ord(glyph) - 0x2800
        for dy in range(4):
            for dx in range(2):
                if bits & BRAILLE_BITS[dy][dx]:
                    dots.add((2 * (x - left) + dx, 4 * (y - top) + dy))
    return dots, picture, (left, top, width, height)


def check_dots(text):
    dots, picture, (left, top, width, height) = braille_dots(cells(text))
    print(f"braille picture at ({left}, {top}), {width} x {height} cells")
    if (width, height) != (160, 50) or len(picture) != 160 * 50:
        raise SystemExit(f"expected 160 x 50 braille cells, got {width} x {height} ({len(picture)})")
    wrong = [(x, y) for y in range(200) for x in range(320) if ((x, y) in dots) != dot_of_dots(x, y)]
    colours = {(fg, bg) for _, fg, bg in picture.values()}
    if colours != {((0, 255, 255), (0, 0, 0))}:
        raise SystemExit(f"cells not cyan on black: {sorted(colours, key=str)[:4]}")
    if wrong:
        raise SystemExit(f"{len(wrong)} of 64000 dots differ, first at {wrong[0]}")
    print("8000 of 8000 cells match, 64000 dots")


def check_sparse(text):
    status = re.search("320\u00d7200 at 1:([0-9]+)", re.sub(r"\x1b\[[0-9;]*m", "", text))
    if not status:
        raise SystemExit("no status line naming the scale")
    scale = int(status.group(1))
    dots, _, (left, top, width, height) = braille_dots(cells(text))
    print(f"status '{status.group(0)}', picture {width} x {height} cells")
    want = {(x // scale, y // scale) for x, y in SPARSE}
    missing = want - dots
    if missing:
        raise SystemExit(f"{len(missing)} of {len(want)} pixels lost, for instance {min(missing)}")
    if dots != want:
        raise SystemExit(f"{len(dots - want)} dots raised with no pixel under them")
    print(f"{len(want)} of {len(want)} pixels shown at 1:{scale}")


def check_palette256(text):
    sgr = re.findall(r"\x1b\[([0-9;]*)m", text)
    palette = [s for s in sgr if re.search(r"(^|;)[34]8;5;", s)]
    truecolour = [s for s in sgr if re.search(r"(^|;)[34]8;2;", s)]
    if truecolour:
        raise SystemExit(f"24-bit colour codes in the capture: {truecolour[0]}")
    if not palette:
        raise SystemExit("no 256-colour codes in the capture")
    print(f"{len(palette)} 256-colour codes, no 24-bit ones")


def check_window_size(width, height, text, title="lifebench: mode 13h, 320\u00d7200"):
    size = re.search('"' + re.escape(title) + r'( at [0-9]+:[0-9]+)?":.*?\s([0-9]+)x([0-9]+)\+',
                     text)
    if not size:
        raise SystemExit(f"no window titled '{title}' in the xwininfo output")
    got = (int(size.group(2)), int(size.group(3)))
    print(f"window {got[0]} x {got[1]}")
    if got != (width, height):
        raise SystemExit(f"expected {width} x {height}")


def tmux_grid(text):
    """Pixels (two per cell) of the half-block cells: {(x, y): rgb}."""
    pixels = {}
    fg = bg = None
    for y, line in enumerate(text.split("\n")):
        x = 0
        for token in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
            if token.group(1) is not None:
                codes = [int(c) if c else 0 for c in token.group(1).split(";")]
                i = 0
                while i < len(codes):
                    if codes[i] in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
                        rgb = tuple(codes[i + 2:i + 5])
                        if codes[i] == 38:
                            fg = rgb
                        else:
                            bg = rgb
                        i += 5
                        continue
                    if codes[i] == 0:
                        fg = bg = None
                    elif codes[i] == 39:
                        fg = None
                    elif codes[i] == 49:
                        bg = None
                    i += 1
                continue
            if token.group(2) == "\u2584" and fg is not None and bg is not None:
                pixels[(x, 2 * y)] = bg
                pixels[(x, 2 * y + 1)] = fg
            x += 1
    return pixels


def xwd_grid(data):
    header = struct.unpack(">25I", data[:100])
    header_size, version, width, height = header[0], header[1], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    byte_order = header[7]
    if version != 7 or bits_per_pixel not in (24, 32):
        raise SystemExit(f"unexpected xwd image: version {version}, {bits_per_pixel} bits")
    pixels_at = header_size + ncolors * 12
    step = bits_per_pixel // 8
    pixels = {}
    for y in range(0, height):
        row = data[pixels_at + y * bytes_per_line:pixels_at + (y + 1) * bytes_per_line]
        for x in range(0, width):
            p = row[x * step:x * step + step]
            value = int.from_bytes(p, "little" if byte_order == 0 else "big")
            rgb = ((value >> 16) & 255, (value >> 8) & 255, value & 255)
            if rgb != (0, 0, 0):
                pixels[(x, y)] = rgb
    return pixels


def compare(pixels):
    lit = [p for p, rgb in pixels.items() if rgb != (0, 0, 0)]
    if not lit:
        raise SystemExit("the capture shows no picture")
    left = min(x for x, _ in lit)
    right = max(x for x, _ in lit) + 1
    top = min(y for _, y in lit)
    bottom = max(y for _, y in lit) + 1
    width, height = right - left, bottom - top
    ratio = width / height
    print(f"picture at ({left}, {top}), {width} x {height}, shape {ratio:.2f}")
    wrong = 0
    for half in range(2):
        for bar in range(8):
            x = left + int((bar + 0.5) * width / 8)
            y = top + int((half + 0.5) * height / 2)
            got = pixels.get((x, y), (0, 0, 0))
            want = expected(bar, half == 1)
            if any(abs(g - w) > 8 for g, w in zip(got, want)):
                print(f"bar {bar} {'lower' if half else 'upper'}: got {got}, expected {want}")
                wrong += 1
    if wrong:
        raise SystemExit(f"{wrong} of 16 fields differ")
    print("16 of 16 fields match")
    return width, height


def main():
    kind, path = sys.argv[1], sys.argv[-1]
    checks = {"dots": check_dots, "sparse": check_sparse, "palette256": check_palette256}
    if kind in checks:
        with open(path, encoding="utf-8", errors="replace") as f:
            checks[kind](f.read())
    elif kind == "window-size":
        with open(sys.argv[4], encoding="utf-8") as f:
            check_window_size(int(sys.argv[2]), int(sys.argv[3]), f.read(), *sys.argv[5:6])
    elif kind == "tmux":
        with open(path, encoding="utf-8", errors="replace") as f:
            pixels = tmux_grid(f.read())
        compare(pixels)
    elif kind == "xwd":
        with open(path, "rb") as f:
            pixels = xwd_grid(f.read())
        width, height = compare(pixels)
        if abs(width / height - 4 / 3) > 0.01:
            raise SystemExit(f"the window's picture is {width} x {height}, not 4:3")
    else:
        raise SystemExit(f"unknown capture kind {kind}")


if __name__ == "__main__":
    main()
