#!/usr/bin/env python3
"""Checks a recording of a lifebench run against the screenshot of the same run.

  check_recording.py RUN.gif RUN.png [TIME COUNT]

The recording must decode (with Pillow) to more than one frame, each 320 x 200
in black and cyan only, and its last frame must be the screenshot's picture.

Given the run's --time (HH:MM:SS.hh, which seeds the board) and the count it
printed, every frame must also be one generation of a model of the board, the
generations never going back: the first frame the seeded board (generation 0),
the last one the picture of generation COUNT. A frame that is no generation (the top of one
picture over the bottom of another) fails.
"""
import sys

from PIL import Image, ImageSequence

BLACK, CYAN = (0, 0, 0), (0, 255, 255)
WIDTH, HEIGHT = 320, 200


class Random:
    """The program's generator: a 32-bit linear congruence, seeded from the time."""

    def __init__(self, time):
        hours, minutes, rest = time.split(":")
        seconds, hundredths = rest.split(".")
        dx = int(seconds) << 8 | int(hundredths)
        cx = int(hours) << 8 | int(minutes)
        self.seed = (dx << 16 | cx) & 0xFFFFFFFF
        for _ in range(10):
            self.next(65535)

    def next(self, n):
        self.seed = (self.seed * 134775813 + 1) & 0xFFFFFFFF
        return (self.seed * n) >> 32

    def cell(self):
        a = self.next(2)
        return self.next(2) if a == 1 else a


def bit(x, y):
    """Cell (x, y)'s bit: the first pixel is the highest, as the packed rows are read."""
    return WIDTH * HEIGHT - 1 - (y * WIDTH + x)


def seeded_board(time):
    """Generation 0 as an integer of WIDTH * HEIGHT bits, filled column by column."""
    random = Random(time)
    board = 0
    for x in range(WIDTH):
        for y in range(HEIGHT):
            if random.cell():
                board |= 1 << bit(x, y)
    return board


INTERIOR = sum(((1 << (WIDTH - 2)) - 1) << bit(WIDTH - 2, y) for y in range(1, HEIGHT - 1))


def next_generation(source, dest):
    """The interior of `dest` as the generation after `source`, its border kept:
    birth on three live neighbours, survival on two or three."""
    neighbours = [source << 1, source >> 1, source << WIDTH, source >> WIDTH,
                  source << (WIDTH + 1), source << (WIDTH - 1),
                  source >> (WIDTH + 1), source >> (WIDTH - 1)]
    ones = twos = fours = 0  # the count's bits, bit-sliced over every cell
    for n in neighbours:
        carry = ones & n
        ones ^= n
        carry2 = twos & carry
        twos ^= carry
        fours ^= carry2
    three = ones & twos & ~fours
    two = ~ones & twos & ~fours
    alive = (three | (two & source)) & INTERIOR
    return (dest & ~INTERIOR) | alive


def generations(time):
    """Generation 0, 1, 2, ... on the program's two boards (the second starts empty)."""
    boards = [seeded_board(time), 0]
    yield boards[0]
    current = 0
    while True:
        boards[1 - current] = next_generation(boards[current], boards[1 - current])
        current = 1 - current
        yield boards[current]


def board_of(picture):
    """The picture's live (cyan) cells as a board, through a 1-bit image's packed rows."""
    green = picture.getchannel("G").point(lambda v: 255 if v else 0).convert("1")
    return int.from_bytes(green.tobytes(), "big")


def match_generations(frames, time, count):
    model = generations(time)
    generation, board = 0, next(model)
    for index, frame in enumerate(frames, 1):
        start = generation
        while board != frame and generation < count:
            generation, board = generation + 1, next(model)
        if board != frame:
            raise SystemExit(f"frame {index} is no generation from {start} to {count}")
        if index == 1 and generation != 0:
            raise SystemExit(f"the first frame is generation {generation}, not the seeded board")
    # A board that has settled repeats itself, so the last frame may have
    # matched an earlier generation of the same picture.
    while generation < count:
        generation, board = generation + 1, next(model)
    if board != frames[-1]:
        raise SystemExit(f"the last frame is not generation {count}")


def main():
    gif_path, png_path = sys.argv[1], sys.argv[2]
    boards = []
    last = None
    with Image.open(gif_path) as gif:
        for frame in ImageSequence.Iterator(gif):
            last = frame.convert("RGB")
            if last.size != (WIDTH, HEIGHT):
                raise SystemExit(f"frame {len(boards) + 1} is {last.size[0]} x {last.size[1]}")
            colours = {rgb for _, rgb in last.getcolors(256)}
            if not colours <= {BLACK, CYAN}:
                raise SystemExit(f"frame {len(boards) + 1} shows {sorted(colours)}, not black and cyan")
            boards.append(board_of(last))
    if len(boards) < 2:
        raise SystemExit(f"{len(boards)} frame(s); a recording of a run has more")
    if {rgb for _, rgb in last.getcolors(256)} != {BLACK, CYAN}:
        raise SystemExit("the last frame shows no board of black and cyan")
    with Image.open(png_path) as png:
        screenshot = png.convert("RGB")
    if list(last.getdata()) != list(screenshot.getdata()):
        raise SystemExit("the last frame is not the screenshot's picture")
    if len(sys.argv) > 3:
        match_generations(boards, sys.argv[3], int(sys.argv[4]))
        print(f"{len(boards)} frames, each a generation from 0 to {sys.argv[4]}; "
              "the last is the screenshot")
    else:
        print(f"{len(boards)} frames of {WIDTH} x {HEIGHT} in black and cyan; "
              "the last is the screenshot")


if __name__ == "__main__":
    main()
