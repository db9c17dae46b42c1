#!/usr/bin/env python3
"""Draws the command ribbon's button pictures and writes them as pixel grids.

The grids in resources/ribbonpictures.cpp are the pictures' source; this script drew their
first version and can draw them again: it prints the grids that belong between the
"clang-format off" and "clang-format on" lines of that file. With --png DIR it also writes an
enlarged preview of every picture.

Grid characters (the palettes that colour them are in ribbonpictures.cpp):
  .  teal ground            ,  teal ground of the right half (button 8)
  h  bevel light edge       s  bevel dark edge          k  black
  H  S  the bevel of the right half (button 8)
  y  yellow                 g  grey                     d  dark grey
  c  cyan                   w  white
  L  the left arrow         R  the right arrow          (button 8)
  1 2 3 4 5  the wiper's coloured dots
"""
import struct
import sys
import zlib

W, H = 32, 30          # every picture; only the top-left 31 x 29 pixels are shown
SHOWN_W, SHOWN_H = 31, 29


class Canvas:
    def __init__(self, ground='.'):
        self.px = [[ground] * W for _ in range(H)]

    def set(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(y0, y1 + 1):
            self.set(x, y, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            self.hline(x0, x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r, c):
        x, y, d = r, 0, 1 - r
        while x >= y:
            for px, py in ((x, y), (y, x), (-y, x), (-x, y), (-x, -y), (-y, -x), (y, -x), (x, -y)):
                self.set(cx + px, cy + py, c)
            y += 1
            if d < 0:
                d += 2 * y + 1
            else:
                x -= 1
                d += 2 * (y - x) + 1

    def glyph(self, x, y, rows, c):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == '#':
                    self.set(x + i, y + j, c)

    def bevel(self, x0, x1, light='h', dark='s'):
        """The raised edge of a button between the columns x0 and x1."""
        self.hline(x0, x1, 0, light)
        self.vline(x0, 0, SHOWN_H - 1, light)
        self.hline(x0 + 1, x1, SHOWN_H - 1, dark)
        self.vline(x1, 1, SHOWN_H - 1, dark)

    def finish(self):
        # The unseen last column and row are black, as the frame line of a button strip.
        self.vline(W - 1, 0, H - 1, 'k')
        self.hline(0, W - 1, H - 1, 'k')
        return [''.join(row) for row in self.px]


QUESTION = [
    ".#####.",
    "##...##",
    "##...##",
    ".....##",
    "....##.",
    "...##..",
    "...##..",
    ".......",
    "...##..",
    "...##..",
]
ONE = [
    "..#.",
    ".##.",
    "#.#.",
    "..#.",
    "..#.",
    "..#.",
    ".###",
]
TWO = [
    ".##.",
    "#..#",
    "...#",
    "..#.",
    ".#..",
    "#...",
    "####",
]


def question(cv, x, y):
    cv.glyph(x + 1, y + 1, QUESTION, 'k')  # a shadow lifts the mark off the ground
    cv.glyph(x, y, QUESTION, 'y')


def map_corner(cv):
    # The corner of a map sheet: its edges and a dotted grid of grey.
    cv.hline(3, 27, 24, 'g')
    cv.vline(3, 12, 24, 'g')
    for y in range(14, 24, 3):
        for x in range(5, 27, 2):
            cv.set(x, y, 'g')
    for x in range(6, 27, 4):
        for y in range(13, 24, 2):
            cv.set(x, y, 'd')


def road_across(cv, y0, y1):
    cv.fill(1, y0, 29, y1, 'g')
    cv.hline(1, 29, y0, 'd')
    cv.hline(1, 29, y1, 'd')
    mid = (y0 + y1) // 2
    for x in range(2, 29, 5):
        cv.hline(x, x + 2, mid, 'y')


def bm1():
    cv = Canvas()
    map_corner(cv)
    question(cv, 12, 4)
    cv.bevel(0, 30)
    return cv.finish()


def bm2():
    cv = Canvas()
    road_across(cv, 18, 24)
    question(cv, 12, 3)
    cv.bevel(0, 30)
    return cv.finish()


def bm3():
    cv = Canvas()
    cv.circle(15, 14, 10, 'c')
    cv.circle(15, 14, 6, 'c')
    cv.hline(3, 27, 14, 'y')
    cv.vline(15, 2, 26, 'y')
    cv.fill(14, 13, 16, 15, 'k')
    cv.set(15, 14, 'y')
    cv.bevel(0, 30)
    return cv.finish()


def bm4():
    cv = Canvas()
    cv.fill(3, 8, 27, 20, 'y')
    cv.hline(3, 27, 21, 'k')
    cv.vline(28, 9, 21, 'k')
    for x in range(4, 27, 3):
        cv.vline(x, 8, 9 if (x - 4) % 6 else 11, 'k')
    cv.glyph(9, 13, ONE, 'k')
    cv.glyph(18, 13, TWO, 'k')
    cv.bevel(0, 30)
    return cv.finish()


def plus_minus(cv, x, y):
    cv.fill(x + 3, y, x + 4, y + 7, 'y')
    cv.fill(x, y + 3, x + 7, y + 4, 'y')
    cv.fill(x, y + 12, x + 7, y + 13, 'c')


def bm5():
    cv = Canvas()
    cv.fill(3, 1, 10, 27, 'g')
    cv.vline(3, 1, 27, 'd')
    cv.vline(10, 1, 27, 'd')
    for y in range(2, 27, 5):
        cv.vline(6, y, y + 2, 'y')
        cv.vline(7, y, y + 2, 'y')
    plus_minus(cv, 16, 6)
    cv.bevel(0, 30)
    return cv.finish()


def bm6():
    cv = Canvas()
    cv.fill(13, 3, 17, 15, 'y')
    cv.fill(9, 7, 21, 11, 'y')
    cv.fill(9, 19, 21, 22, 'c')
    cv.bevel(0, 30)
    return cv.finish()


def bm7():
    cv = Canvas()
    import math
    pivot = (15, 26)
    # The fan of coloured dots on arcs around the wiper's pivot, left of the blade: the part
    # the wiper has swept is clear.
    colours = '12345'
    for ring, radius in enumerate((7, 12, 17, 21)):
        steps = 3 + ring
        for i in range(steps):
            angle = math.pi * (0.08 + 0.50 * i / (steps - 1))
            x = round(pivot[0] - radius * math.cos(angle))
            y = round(pivot[1] - radius * math.sin(angle))
            c = colours[(i + 2 * ring) % len(colours)]
            cv.fill(x, y, x + 1, y + 1, c)
    # The wiper: its arm from the pivot and a long blade across the arm's end.
    cv.line(15, 26, 24, 8, 'k')
    cv.line(16, 26, 25, 8, 'g')
    cv.line(17, 26, 26, 8, 'd')
    cv.line(18, 2, 29, 13, 'g')
    cv.line(18, 3, 28, 13, 'g')
    cv.line(19, 2, 29, 12, 'k')
    cv.fill(14, 25, 17, 27, 'k')
    cv.bevel(0, 30)
    return cv.finish()


def bm8():
    cv = Canvas()
    cv.fill(16, 0, 31, H - 1, ',')
    # Left arrow in the left half (x 0-15), right arrow in the right half (x 16-30).
    for i in range(6):
        cv.vline(3 + i, 14 - i, 14 + i, 'L')
    cv.fill(9, 12, 13, 16, 'L')
    for i in range(6):
        cv.vline(27 - i, 14 - i, 14 + i, 'R')
    cv.fill(18, 12, 22, 16, 'R')
    cv.bevel(0, 15)
    cv.bevel(16, 30, 'H', 'S')
    return cv.finish()


def clipboard(cv):
    cv.fill(5, 4, 25, 27, 'd')     # the board
    cv.hline(5, 25, 27, 'k')
    cv.vline(26, 5, 27, 'k')
    cv.fill(8, 7, 22, 25, 'w')      # the sheet
    for y in range(11, 24, 3):
        cv.hline(10, 20, y, 'c')
    cv.fill(11, 2, 19, 6, 'y')      # the clip
    cv.fill(13, 1, 17, 2, 'y')
    cv.hline(11, 19, 6, 'k')


def sheets(cv):
    cv.fill(4, 3, 18, 21, 'w')
    cv.hline(4, 18, 22, 'k')
    cv.vline(19, 4, 22, 'k')
    for y in range(6, 20, 3):
        cv.hline(6, 16, y, 'c')
    cv.fill(11, 8, 25, 26, 'g')
    cv.hline(11, 25, 27, 'k')
    cv.vline(26, 9, 27, 'k')
    for y in range(11, 25, 3):
        cv.hline(13, 23, y, 'y')


def bm20():
    cv = Canvas()
    clipboard(cv)
    cv.bevel(0, 30)
    return cv.finish()


def bm21():
    cv = Canvas()
    sheets(cv)
    cv.bevel(0, 30)
    return cv.finish()


PICTURES = {
    'kQueryDatabase': bm1,
    'kQueryMap': bm2,
    'kRange': bm3,
    'kRuler': bm4,
    'kUpdateMap': bm5,
    'kUpdateDatabase': bm6,
    'kWiper': bm7,
    'kSelector': bm8,
    'kClipboard': bm20,
    'kSheets': bm21,
}

DESCRIPTIONS = {
    'kQueryDatabase': 'A yellow question mark over a dotted grey map corner.',
    'kQueryMap': 'A yellow question mark over a grey road with yellow dashes.',
    'kRange': 'A cross-hair target.',
    'kRuler': 'A yellow ruler marked "1 2".',
    'kUpdateMap': 'Plus and minus beside a grey road.',
    'kUpdateDatabase': 'Plus and minus.',
    'kWiper': 'A fan of coloured dots swept by a wiper.',
    'kSelector': 'A yellow left arrow and a yellow right arrow, each half a button of its own.',
    'kClipboard': 'A clipboard with a sheet of paper (31 pixels wide).',
    'kSheets': 'Two overlapping sheets.',
}

PREVIEW = {
    'H': (128, 255, 255), 'S': (0, 64, 64),
    '.': (0, 128, 128), ',': (0, 128, 128), 'h': (128, 255, 255), 's': (0, 64, 64),
    'k': (0, 0, 0), 'y': (255, 255, 0), 'g': (192, 192, 192), 'd': (128, 128, 128),
    'c': (0, 255, 255), 'w': (255, 255, 255), 'L': (255, 255, 0), 'R': (255, 255, 0),
    '1': (255, 0, 0), '2': (0, 255, 0), '3': (255, 255, 0), '4': (0, 0, 255), '5': (255, 0, 255),
}


def write_png(path, rows, scale=8):
    raw = b''
    for row in rows:
        line = b''.join(bytes(PREVIEW[c]) * scale for c in row)
        raw += (b'\0' + line) * scale
    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data))
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', len(rows[0]) * scale,
                                                            len(rows) * scale, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def main():
    png_dir = sys.argv[2] if len(sys.argv) > 2 and sys.argv[1] == '--png' else None
    out = []
    for name, draw in PICTURES.items():
        rows = draw()
        if name == 'kClipboard':
            rows = [r[:SHOWN_W] for r in rows]  # 31 wide: nothing of it is lost
        assert len(rows) == H
        assert all(len(r) == len(rows[0]) for r in rows)
        out.append(f'// {DESCRIPTIONS[name]}')
        out.append(f'constexpr std::array<std::string_view, {H}> {name}{{')
        out.extend(f'    "{r}",' for r in rows)
        out.append('};\n')
        if png_dir:
            write_png(f'{png_dir}/{name}.png', rows)
    print('\n'.join(out))


if __name__ == '__main__':
    main()
