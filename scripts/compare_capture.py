#!/usr/bin/env python3
"""Compares a capture of a monitor with the picture monitor_check shows.

  compare_capture.py tmux FILE   a `tmux capture-pane -e -p` of the terminal monitor
  compare_capture.py xwd FILE    an `xwd -root` image of the window monitor

The picture: eight bars side by side, colours 1 to 8 in the upper half and 8
to 1 in the lower half. The capture's picture is found as the box of cells or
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


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "tmux":
        with open(path, encoding="utf-8", errors="replace") as f:
            pixels = tmux_grid(f.read())
        compare(pixels)
    elif kind == "xwd":
        with open(path, "rb") as f:
            pixels = xwd_grid(f.read())
        compare(pixels)
    else:
        raise SystemExit(f"unknown capture kind {kind}")


if __name__ == "__main__":
    main()
