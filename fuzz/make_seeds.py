#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/NAME/, one small input per case.

The layouts are those the targets read: little-endian fields first, then
the rest of the input as bytes (see the comment at the top of each target).
Run it again after changing a layout; the files are kept in the repository.
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def w(v):
    return struct.pack("<H", v & 0xFFFF)


def s(v):
    return struct.pack("<h", v)


def d(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


CODES = bytes([0xA0, 0xA1, 0xA2, 0xA3])  # long byte, short byte, long word, short word


# The placement of a decoder's target and stream (ReadPlacement): the lead,
# then bit 0 ends the target at the segment's limit, bit 1 moves it past
# 64 KB, bit 2 puts the stream there; bits 4-6 add 64 KB steps.
NEAR = b"\x00"
AT_THE_LIMIT = b"\x01"
FAR = b"\x27"


def unpack_runs():
    yield "byte_and_word_runs", CODES + w(40) + b"\x00" + NEAR + (
        b"\xA1\x04\x41" + b"\xA0\x08\x00\x42" + b"\x43\x44" + b"\xA3\x03\x45\x46" +
        b"\xA2\x05\x00\x47\x48" + b"\xA1\x01\xA0" + b"\x49" * 8)
    yield "run_past_the_end", CODES + w(10) + b"\x05" + NEAR + b"\xA0\x00\x01\x55"
    yield "run_past_the_limit", CODES + w(10) + b"\x05" + AT_THE_LIMIT + b"\xA0\x00\x01\x55"
    yield "far_offsets", CODES + w(300) + b"\x07" + FAR + b"\xA2\x20\x00\x12\x34" + b"\xA0\x00\x01\x56"
    yield "word_run_cut_after_a_byte", CODES + w(5) + b"\x03" + AT_THE_LIMIT + b"\xA3\x09\x12\x34"
    yield "stream_ends_early", CODES + w(100) + b"\x00" + NEAR + b"\xA1\x10\x01\x02"
    yield "codes_equal", bytes([0xB0] * 4) + w(12) + b"\x01" + NEAR + b"\xB0\x06\x77" * 3
    yield "zero_counts", CODES + w(4) + b"\x00" + NEAR + b"\xA1\x00\x11\xA0\x00\x00\x22" + b"abcd"


def unpack_pcx_runs():
    yield "runs_and_literals", w(80) + b"\x00" + NEAR + b"\xFF\x07\xC7\x07\xC1\xC5\x3F\x40\x41"
    yield "empty_run", w(3) + b"\x02" + NEAR + b"\xC0\x55\x01\x02\x03"
    yield "run_past_the_end", w(10) + b"\x07" + NEAR + b"\xC9\x01\xFF\x02"
    yield "run_past_the_limit", w(10) + b"\x07" + AT_THE_LIMIT + b"\xC9\x01\xFF\x02"
    yield "far_offsets", w(200) + b"\x03" + FAR + b"\xFF\x07" * 4
    yield "stream_ends_early", w(64) + b"\x00" + NEAR + b"\xC5"


def unpack_image():
    tokens = b"\xA0\x80\x00\x05" + b"\xA1\x40\x06" + b"\xA3\x20\x07\x08" + b"xyz" * 20
    yield "fills_a_x_b", w(16) + w(16) + d(300) + d(0) + CODES + tokens
    yield "base_inside", w(20) + w(10) + d(400) + d(37) + CODES + tokens
    yield "end_below_base", w(2) + w(3) + d(100) + d(50) + CODES + tokens
    yield "past_the_segment", w(1000) + w(1000) + d(256) + d(0) + CODES + b"\xA0\xFF\xFF\x09" * 3


def sprite(rows):
    table = b"".join(w(2 * len(rows)) if i == 0 else w(0) for i in range(len(rows)))
    body = b""
    for runs in rows:
        body += bytes([len(runs)])
        for skip, pixels in runs:
            body += w(skip) + w(len(pixels)) + pixels
    return b"HEADER!!" + table + body


def put_sprite():
    small = sprite([[(0, b"\x01\x02\x03")], [], [(1, b"\x04"), (2, b"\x05\x06")]])
    yield "inside", w(8) + w(6) + s(1) + s(1) + small
    yield "past_the_right_edge", w(8) + w(6) + s(6) + s(2) + small
    yield "negative_position", w(8) + w(6) + s(-2) + s(-1) + small
    yield "no_rows", w(4) + w(4) + s(0) + s(0) + b"HEADER!!" + w(0)
    yield "runs_past_the_block", w(8) + w(6) + s(0) + s(0) + sprite([[(0, b"\x01")]])[:-1] + b"\x00\x10"
    yield "row_beyond_the_table", w(8) + w(6) + s(0) + s(1300) + small


def run_length_round_trip():
    yield "text", b"\x00" + CODES + b"Conway's Life on a 320 x 200 board, 256 colours."
    yield "runs", b"\x00" + CODES + b"AAAAB" + b"ABABABC" + b"\x07" * 300 + b"AAAA"
    yield "codes_as_data", b"\x00" + CODES + CODES + b"\xA0\xA0\xA0\xA0\xA0\xA1"
    yield "long_runs", b"\x01" + CODES + b"\x55\xFF\x56\xFF\x56\x20\x12\x00\x34\x00"
    yield "equal_codes", b"\x00" + b"\x10\x10\x10\x10" + b"\x10\x11\x12\x13\x10\x10\x10\x10\x10"


def pcx_round_trip():
    yield "text", b"\x00" + b"Conway's Life\xC0\xC5\xFF"
    yield "runs", b"\x00" + b"\x07" * 70 + b"\xC5" + b"\x3F" + b"\xC8" * 3
    yield "long_runs", b"\x01" + b"\x07\xFF\xC0\x3E\xC1\x00\x01\x3F"


def op(n, colour, *shorts):
    return bytes([n, colour]) + b"".join(s(v) for v in shorts)


def points(pts):
    return bytes([len(pts)]) + b"".join(s(x) + s(y) for x, y in pts)


def clipped_drawing():
    board = w(40) + w(30)
    yield "lines", board + op(0, 1, -5, 50, 3) + op(1, 2, 7, -100, 100) + op(
        2, 3, -10, -10, 100, 50) + op(2, 4, -10, 20, 20, -10)
    yield "rectangles", board + op(3, 5, 10, 10, -5, -5) + op(4, 6, -3, 4, 45, 33)
    yield "polygons", board + bytes([5, 7]) + points([(0, 0), (50, 0), (10, 40)]) + bytes(
        [6, 8]) + points([(-10, 0), (10, -4), (60, 20), (5, 35)])
    yield "circle_and_arc", board + op(7, 9, 20, 15, 18) + bytes([8, 10]) + s(5) + s(5) + w(
        30) + w(300) + w(30)
    yield "curves", board + op(9, 11, 0, 0, 50, 50, 100, 0) + w(4) + op(
        10, 12, 0, 0, 0, 30, 30, 30, 30, 0) + w(3) + bytes([11, 13]) + w(2) + points(
            [(0, 0), (60, 0), (60, 60), (0, 60), (0, 0)])
    yield "stretch", board + bytes([12, 0, 8, 8, 0, 7, 0, 7]) + s(30) + s(-4) + s(60) + s(40)
    yield "extremes", w(0x8000 | 32767) + w(3) + op(0, 1, -32768, 32767, 1) + op(
        2, 2, -32768, -32768, 32767, 32767) + op(3, 3, -32768, -32768, 32767, 32767)
    yield "no_pixels", w(0) + w(0) + op(0, 1, -5, 50, 0) + op(1, 2, 0, -1, 1) + op(
        2, 3, -1, -1, 1, 1) + op(3, 4, 0, 0, 0, 0) + op(4, 5, -1, 0, 0, -1)
    yield "no_columns", w(0) + w(9) + op(0, 1, -1, 1, 4) + op(2, 3, -10, 4, 10, 5) + op(3, 4, 0, 0, 5, 5)
    yield "tall", w(2) + w(0x8000 | 1200) + op(1, 1, 1, -32768, 32767) + bytes([6, 2]) + points(
        [(0, -500), (3, 2000), (-4, 1199)])


def filled_shapes():
    # Kinds: 0 FillCircle, 1 Ellipse, 2 FillEllipse, 3 FillAnyPolygon (a rule
    # byte, odd for non-zero), 4 FloodFill (a byte, 0 for a seed anywhere),
    # 5 FlipVertical.
    board = w(40) + w(30)
    star = points([(20, 0), (32, 29), (1, 10), (39, 10), (8, 29)])
    yield "circles", board + op(0, 1, 20, 15, 9) + op(1, 2, 20, 15, 12, 5) + op(2, 3, -3, 28, 20, 6)
    yield "star_both_rules", board + bytes([3, 4, 0]) + star + bytes([3, 5, 1]) + star
    yield "fill_walls", board + op(1, 6, 20, 15, 15, 10) + op(1, 7, 20, 15, 6, 12) + bytes(
        [4, 8, 1]) + s(20) + s(15) + bytes([4, 9, 1]) + s(0) + s(0) + bytes([5, 0])
    yield "seed_outside", board + op(0, 1, 5, 5, 3) + bytes([4, 2, 0]) + s(-1) + s(3)
    yield "extremes", w(0x8000 | 300) + w(0x8000 | 200) + op(0, 1, -32768, 32767, 32767) + op(
        2, 2, 32767, -32768, 32767, 1) + bytes([3, 3, 1]) + points(
            [(-32768, -32768), (32767, 0), (-32768, 32767), (100, 100)]) + bytes([5, 0])
    yield "no_pixels", w(0) + w(0) + op(0, 1, 0, 0, 4) + bytes([4, 2, 1]) + s(0) + s(0) + bytes([5, 0])


def screen_drawing():
    # Each operation follows a choice byte: 0 draws it; 7 (the low three bits
    # set) reaches for a row past the row table instead (a row word, a byte
    # choosing the operation).
    ops = [op(20, 3), op(0, 1, -5, 700, 100), op(1, 2, 300, -10, 500),
           op(2, 4, -100, -50, 900, 700), op(3, 5, 10, 10, 200, 150), op(13, 6, 319, 199),
           op(14, 7, 0, 0, 319, 199),
           bytes([15, 0, 40, 20]) + w(100) + w(50) + bytes(range(200)) * 4,
           bytes([16, 0]) + s(5) + s(5) + s(60) + s(40),
           bytes([17, 0, 3]) + w(30) + w(20) + bytes([2, 0, 10, 5, 7, 1, 1, 3, 9, 9]),
           bytes([18, 0, 30, 20]) + w(250) + w(100) + bytes([3, 4]), bytes([19, 0]),
           op(7, 8, 160, 100, 90), op(21, 9, 100, 80, 50), op(22, 10, 200, 120, 90, 30),
           op(23, 11, 40, 150, 30, 60), bytes([24, 12, 1]) + points([(10, 10), (300, 60), (20, 190), (250, 5)]),
           bytes([25, 13, 1]) + s(0) + s(0)]
    drawn = b"".join(b"\x00" + o for o in ops)
    whole = b"\x00"  # no view
    for n, mode in enumerate([0x13, 0x100, 0x101, 0x103]):
        yield "mode_%xh" % mode, bytes([n]) + whole + drawn
    crossing = [op(0, 9, 0, 639, 102), op(1, 10, 400, 0, 479), op(3, 11, 0, 95, 639, 110),
                op(14, 12, 639, 0, 0, 479), bytes([19, 0])]
    yield "banks_crossed", bytes([2]) + whole + b"".join(b"\x00" + o for o in crossing)
    # 400 x 200 pixels from (100, 90) in mode 101h, across two bank boundaries.
    view = b"\x01" + w(100) + w(90) + w(399) + w(199)
    yield "view_101h", bytes([2]) + view + drawn
    yield "view_13h", bytes([0]) + b"\x01" + w(40) + w(30) + w(200) + w(150) + drawn
    past = b"".join(b"\x07" + w(k * 1000) + bytes([k]) for k in range(8))
    yield "rows_past_the_table", bytes([2]) + whole + past + b"\x00" + op(20, 3)


def terminal_picture():
    # width - 1, height - 1, columns - 1, rows - 1, colours, entries - 1, DAC, pixels
    black_cyan = bytes([0, 0, 0, 0, 63, 63])
    yield "board_1to1", bytes([159, 99, 79, 24, 0, 1]) + black_cyan + bytes([0, 0, 1, 0, 0, 0, 1])
    yield "board_shrunk", bytes([159, 159, 39, 11, 1, 1]) + black_cyan + bytes([0] * 50 + [1])
    yield "colours", bytes([63, 40, 30, 9, 0, 3]) + bytes([0, 0, 0, 63, 0, 0, 0, 63, 0, 0, 0, 63]) + bytes(
        (i * 7) % 4 for i in range(97))
    yield "tiny_terminal", bytes([99, 99, 0, 0, 2, 2]) + bytes([0, 0, 0, 63, 63, 63, 20, 20, 20]) + bytes(
        [0, 1, 2, 0])


def gif_animation():
    # width - 1, height - 1, then steps: op, its bytes, time step
    yield "pixels", bytes([15, 9]) + bytes([1, 3, 4, 5, 2]) + bytes([5, 0, 0, 1, 15, 9, 2, 1]) + bytes(
        [9, 7, 7, 9, 1, 1, 1, 0])
    yield "palette", bytes([7, 7]) + bytes([1, 1, 1, 1, 3]) + bytes([0, 1, 255, 0, 0, 4]) + bytes(
        [0, 1, 0, 255, 0, 0])
    yield "quick_steps", bytes([31, 3]) + bytes([1, 0, 0, 200, 0] * 6 + [1, 31, 3, 250, 7])


def pcx(width, height, packed, line_bytes=None, dpi=(12, 12)):
    line_bytes = line_bytes or (width + 1) & ~1
    header = bytes([0x0A, 5, 1, 8]) + w(0) + w(0) + w(width - 1) + w(height - 1) + w(dpi[0]) + w(
        dpi[1])
    header += bytes(48) + b"\x00\x01" + w(line_bytes) + w(1)
    header += bytes(128 - len(header))
    return header + packed + b"\x0c" + bytes(range(256)) * 3


def load_pcx():
    yield "literals", pcx(3, 2, bytes([1, 2, 3, 0, 4, 5, 6, 0]))
    yield "runs_across_lines", pcx(3, 2, bytes([0xC6, 9, 0xC2, 0xC1]), dpi=(72, 60))
    yield "cut_short", pcx(16, 16, bytes([0xFF, 7]))
    yield "odd_lines", pcx(5, 1, bytes([0xC5, 0xC0, 0xC1, 1]), line_bytes=5)


def png(width, height, depth, colour_type, rows, entries=0, extra=b""):
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth,
                                                                 colour_type, 0, 0, 0))
    if entries:
        out += chunk(b"PLTE", bytes(x for i in range(entries) for x in (i * 7 % 256, 255 - i, i)))
    out += extra
    out += chunk(b"IDAT", zlib.compress(b"".join(b"\x00" + r for r in rows)))
    return out + chunk(b"IEND", b"")


def load_png():
    yield "eight_bits", png(4, 2, 8, 3, [bytes([0, 1, 2, 3]), bytes([3, 2, 1, 0])], 4,
                            b"\x00\x00\x00\x09pHYs\x00\x00\x00\x06\x00\x00\x00\x05\x00" +
                            struct.pack(">I", 0x4F3E9A0D))
    yield "four_bits", png(3, 2, 4, 3, [bytes([0x12, 0x30]), bytes([0x45, 0x00])], 6)
    yield "past_the_palette", png(2, 1, 8, 3, [bytes([1, 5])], 2)
    yield "truecolour", png(1, 1, 8, 2, [bytes([1, 2, 3])])


def main():
    for name, cases in [("unpack_runs", unpack_runs), ("unpack_pcx_runs", unpack_pcx_runs),
                        ("unpack_image", unpack_image), ("put_sprite", put_sprite),
                        ("run_length_round_trip", run_length_round_trip),
                        ("pcx_round_trip", pcx_round_trip), ("clipped_drawing", clipped_drawing),
                        ("filled_shapes", filled_shapes),
                        ("screen_drawing", screen_drawing), ("terminal_picture", terminal_picture),
                        ("gif_animation", gif_animation), ("load_pcx", load_pcx),
                        ("load_png", load_png)]:
        folder = os.path.join(HERE, "corpus", name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for case, data in cases():
            with open(os.path.join(folder, case), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
