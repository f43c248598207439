#!/usr/bin/env python3
"""Checks a recording of a lifebench run against the screenshot of the same run.

  check_recording.py RUN.gif RUN.png

The recording must decode (with Pillow) to more than one frame, each 320 x 200
in black and cyan only (the first may be the cleared screen, all black), and
its last frame must be the screenshot's picture.
"""
import sys

from PIL import Image, ImageSequence

BLACK, CYAN = (0, 0, 0), (0, 255, 255)


def main():
    gif_path, png_path = sys.argv[1], sys.argv[2]
    frames = 0
    last = None
    with Image.open(gif_path) as gif:
        for frame in ImageSequence.Iterator(gif):
            frames += 1
            last = frame.convert("RGB")
            if last.size != (320, 200):
                raise SystemExit(f"frame {frames} is {last.size[0]} x {last.size[1]}")
            colours = {rgb for _, rgb in last.getcolors(256)}
            if not colours <= {BLACK, CYAN}:
                raise SystemExit(f"frame {frames} shows {sorted(colours)}, not black and cyan")
    if frames < 2:
        raise SystemExit(f"{frames} frame(s); a recording of a run has more")
    if {rgb for _, rgb in last.getcolors(256)} != {BLACK, CYAN}:
        raise SystemExit("the last frame shows no board of black and cyan")
    with Image.open(png_path) as png:
        screenshot = png.convert("RGB")
    if list(last.getdata()) != list(screenshot.getdata()):
        raise SystemExit("the last frame is not the screenshot's picture")
    print(f"{frames} frames of 320 x 200 in black and cyan; the last is the screenshot")


if __name__ == "__main__":
    main()
