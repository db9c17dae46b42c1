#!/usr/bin/env python3
"""Writes the small seeds that take each fuzz target through the branches of its reader, beside
the seeds make-seeds.sh cuts from the sample maps: tests/fuzz/corpus/<target>/branch-*. Each
seed is a few bytes to a few kilobytes and named for the case it shows. Run again (make-seeds.sh
does) when a format or a reader changes.

Left out, as they need inputs far larger than seeds should be: more points than the map-point
table holds (18300, about 92 KB of points), an overlay of more entries than a selection holds,
a catalogue longer than the 64 KiB that are listed, a settings file over 1 MiB; and a map too
large to draw, which fuzz_render draws at the zoom factor the input's size picks: its mutants
would draw pictures of up to 256 MiB, slowing every run."""

import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
CUT = b"\n=====\n"


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "branch-" + name), "wb") as f:
        f.write(data)


# ---- record files ----

def point(tag, x, y):
    return tag + struct.pack("<hh", x, y)


def points(*xy):
    out = b""
    for i, (x, y) in enumerate(xy):
        out += point(b"M" if i == 0 else b"L", x, y)
    return out


def single(name, texts, code, pts):
    return b"||".join([name] + list(texts) + [code, pts]) + b"||"


def multi(name, pts):
    return name + b"||" + pts + b"||"


def records():
    place = single(b"Library", [b"Main St 1", b"open", b"9-5"], b"oak", points((10, 16)))
    road = multi(b"Elm Road", points((10, 10), (20, 10), (20, 30)))
    write("records", "single.fil", place + single(b"Hall", [b"a", b"b", b"c"], b" ", points((1, 2))))
    write("records", "multi.fil", road + multi(b"Oak Lane", points((0, 0), (31743, 31743))))
    write("records", "deleted.fil", b"!" + place[1:] + place + b"!" + road[1:])
    write("records", "cut-in-name.fil", place + b"Unfinish")
    write("records", "cut-in-texts.fil", place + b"Half||one||two")
    write("records", "cut-in-points.fil", road + b"Half||" + points((1, 1), (2, 2))[:7])
    # "|||": the separator is the first pair, the third bar starts the next field.
    write("records", "three-bars.fil", b"A|||b||c||d||e||" + points((5, 5)) + b"||" + road)
    write("records", "lone-bar.fil", single(b"a|b", [b"|", b"x|y", b"z"], b"us|", points((3, 3))))
    write("records", "stray-point-bytes.fil", multi(b"Stray", points((1, 1)) + b"L\x01\x00"))
    # A coordinate whose bytes hold "||": the readers must not take it for the record's end.
    write("records", "bars-in-point.fil",
          multi(b"Bars", point(b"M", 0x7C7C, 5) + point(b"L", 7, 0x7C7C)) + road)
    write("records", "bars-unended.fil", multi(b"Bars", point(b"M", 0x7C7C, 5)))
    write("records", "empty-fields.fil", b"||||||||||||" + b"||||" + place)
    write("records", "zero-and-latin1.fil",
          single(b"Caf\xe9\x00", [b"\xff\xfe", b"\xc3", b"\xe2\x82"], b"\x00", points((4, 4))))
    # Names past their 19 bytes, cut inside a character and on its boundary.
    write("records", "long-utf8.fil",
          single(b"abcdefghijklmnopq\xc3\xa9xyz", [b"\xe2\x82\xac" * 9, b"t", b"u"],
                 b"abcdefg\xc3\xa9", points((1, 1))) + multi(b"x" * 40, points((2, 2))))
    many = points(*[(i, i) for i in range(230)])
    write("records", "many-points.fil", multi(b"Long", many) + place)
    write("records", "over-2000-bytes.fil", single(b"Big", [b"t" * 900, b"u" * 900, b"v"], b"oak",
                                                  points((1, 1), (2, 2))) + road)
    write("records", "no-separator.fil", b"just some bytes with no end")
    write("records", "empty.fil", b"")


def roads():
    road = multi(b"Elm Road", points((10, 10), (20, 10), (20, 30)))
    write("roads", "two-roads.fil", road + multi(b"Oak Lane", points((0, 0), (31743, 100))))
    write("roads", "cut-off.fil", road + b"Half||" + points((1, 1), (2, 2)))
    write("roads", "name-only.fil", road + b"Nameless")
    write("roads", "three-bars.fil", b"A|||" + points((5, 5)) + b"||" + road)
    write("roads", "lone-bars.fil", b"a|b||" + points((1, 1)) + b"|" + b"||" + road)
    write("roads", "stray-bytes.fil", multi(b"Stray", points((1, 1)) + b"L\x02") + road)
    write("roads", "empty-list.fil", b"Empty||||" + road)
    write("roads", "empty.fil", b"")
    # Bars at every block boundary the small reads make.
    write("roads", "bars-everywhere.fil", b"|" * 13 + road + b"|x|" + road)


# ---- the address index ----

def ranges(*items):
    return b"".join(struct.pack("<hhhh", *item) for item in items)


def index_record(name, items):
    return name + b"||" + items + b"||"


def address():
    main = index_record(b"Main St", ranges((2, 10, 1, 9), (12, 20, 11, 19)))
    write("address", "main-st.idx", index_record(b"Elm St", ranges((2, 4, 1, 3))) + main)
    write("address", "first-street-even.idx",
          index_record(b"Cd\x00ab", ranges((1, 2, 3, 4))) + index_record(b"Cd", ranges((0, 0x7FFF, 0, 0))))
    write("address", "main-st-lacks.idx", index_record(b"Main St", ranges((2, 4, 1, 3))))
    # The looked-up street is the input's first bytes up to a zero byte; the number is its last
    # two bytes, here "||" (0x7C7C = 31868).
    write("address", "first-street.idx",
          index_record(b"Ab\x00cd", ranges((1, 2, 3, 4))) + main
          + index_record(b"Ab", ranges((0, 0, 0, 0x7FFF))))
    write("address", "empty-name.idx", b"||" + ranges((1, 2, 3, 4)) + b"||" + main)
    write("address", "ragged-ranges.idx", index_record(b"Elm St", b"\x01\x02\x03") + main)
    write("address", "cut-off.idx", main + b"Oak St||" + ranges((1, 2, 3, 4)))
    write("address", "name-cut-off.idx", main + b"Oak St")
    write("address", "long-field.idx", index_record(b"L" * 300, ranges((1, 2, 3, 4))) + main)
    many = b"".join(index_record(b"Street %d" % i, ranges((i, i + 2, i + 1, i + 3)))
                    for i in range(40))
    write("address", "window-moves.idx", many + main)
    write("address", "bars-in-range.idx",
          index_record(b"Bar St", ranges((0x7C7C, 0x7C7C, 1, 2))) + main)
    write("address", "empty.idx", b"")


# ---- bitmap files ----

def bmp(width, height, depth, compression=0, colours=None, pixels=None, core=False,
        file_header=True, offset=None, clr_used=None, header_size=None, planes=1, size_image=0):
    if colours is None:
        colours = (1 << depth) if depth <= 8 else 0
    entry = 3 if core else 4
    table = b"".join(bytes([(i * 37) % 256, (i * 91) % 256, (i * 53) % 256] + ([] if core else [0]))
                     for i in range(colours))
    if pixels is None:
        row = ((width * depth + 31) // 32) * 4
        pixels = bytes((i * 7) % 256 for i in range(row * abs(height)))
    if core:
        info = struct.pack("<IHHHH", 12 if header_size is None else header_size, width,
                           height & 0xFFFF, planes, depth)
    else:
        info = struct.pack("<IiiHHIIiiII", 40 if header_size is None else header_size, width,
                           height, planes, depth, compression, size_image, 2835, 2835,
                           colours if clr_used is None else clr_used, 0)
    body = info + table + pixels
    if not file_header:
        return body
    if offset is None:
        offset = 14 + len(info) + len(table)
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def bitmap():
    for depth in (1, 4, 8, 16, 24, 32):
        write("bitmap", "plain-%d.bmp" % depth, bmp(5, 3, depth))
    write("bitmap", "top-down-8.bmp", bmp(5, -3, 8))
    write("bitmap", "top-down-24.bmp", bmp(3, -2, 24))
    write("bitmap", "no-file-header.bmp", bmp(4, 2, 8, file_header=False))
    write("bitmap", "core-4.bmp", bmp(6, 3, 4, core=True))
    write("bitmap", "core-no-file-header.bmp", bmp(6, 3, 1, core=True, file_header=False))
    write("bitmap", "core-24.bmp", bmp(2, 2, 24, core=True))
    # Fewer colours than the depth holds, and a table that says nothing (the full one).
    write("bitmap", "short-table.bmp", bmp(4, 2, 8, colours=2))
    write("bitmap", "no-colour-count.bmp", bmp(4, 2, 4, clr_used=0))
    write("bitmap", "too-many-colours.bmp", bmp(4, 2, 8, colours=2, clr_used=300))
    write("bitmap", "unknown-depth.bmp", bmp(4, 2, 3, colours=0))
    write("bitmap", "too-wide.bmp", bmp(16385, 1, 1, pixels=b"\0" * 16))
    write("bitmap", "no-rows.bmp", bmp(4, 0, 8))
    write("bitmap", "header-size-56.bmp", bmp(4, 2, 8, header_size=56))
    write("bitmap", "huge-image-size.bmp", bmp(4, 2, 24, size_image=0x7FFFFFFF))
    write("bitmap", "offset-zero.bmp", bmp(4, 2, 8, offset=0))
    write("bitmap", "offset-past-end.bmp", bmp(4, 2, 24, offset=4000))
    write("bitmap", "offset-in-header.bmp", bmp(4, 2, 24, offset=20))
    write("bitmap", "offset-gap.bmp", bmp(4, 2, 24, offset=14 + 40 + 6) + b"\0" * 6)
    write("bitmap", "short-pixels.bmp", bmp(8, 8, 24)[:14 + 40 + 30])
    write("bitmap", "short-table-read.bmp", bmp(4, 2, 8)[:14 + 40 + 100])
    write("bitmap", "short-header.bmp", bmp(4, 2, 8)[:14 + 20])
    write("bitmap", "tiny.bmp", b"BM\x00\x00")
    # Run-length coded pixels: runs, literal runs (odd and even), moves, ends of line and picture.
    rle8 = bytes([3, 1, 0, 3, 5, 6, 7, 0, 0, 0, 0, 2, 1, 1, 2, 9, 0, 4, 1, 2, 3, 4, 0, 0, 0, 1])
    write("bitmap", "rle8.bmp", bmp(6, 4, 8, compression=1, colours=16, pixels=rle8))
    rle4 = bytes([4, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 2, 0, 3, 0x67, 0, 0, 0, 1])
    write("bitmap", "rle4.bmp", bmp(7, 3, 4, compression=2, pixels=rle4))
    write("bitmap", "rle8-unended.bmp", bmp(6, 2, 8, compression=1, colours=4, pixels=bytes([9, 1, 0])))
    write("bitmap", "rle8-top-down.bmp", bmp(6, -2, 8, compression=1, colours=4, pixels=rle8))
    write("bitmap", "rle-wrong-depth.bmp", bmp(6, 2, 4, compression=1, pixels=rle8))
    write("bitmap", "bitfields-16.bmp", bmp(4, 2, 16, compression=3,
                                            pixels=struct.pack("<III", 0xF800, 0x7E0, 0x1F) + b"\1" * 16))
    write("bitmap", "planes-0.bmp", bmp(4, 2, 8, planes=0))
    write("bitmap", "core-8.bmp", bmp(3, 2, 8, core=True))
    write("bitmap", "no-width.bmp", bmp(0, 2, 8, pixels=b""))
    write("bitmap", "negative-width.bmp", bmp(-4, 2, 8, pixels=b""))
    write("bitmap", "too-tall.bmp", bmp(1, 16385, 1, pixels=b"\0" * 16))
    # Sides within their bound whose pixels are not: 16384 x 16384 at 32 bits is 1 GiB.
    write("bitmap", "too-many-pixels.bmp", bmp(16384, 16384, 32, pixels=b"\0" * 16))
    # A run-length coded picture that may be stored but is too large to decode whole.
    write("bitmap", "rle-too-large-to-decode.bmp",
          bmp(16384, 16384, 8, compression=1, colours=2, pixels=bytes([4, 1, 0, 1])))


# ---- settings files ----

def settings():
    write("settings", "quotes.ini", b"[setup]\nname=\"West Oakland\"\nunit='100 feet'\n"
          b"scale=\"unended\nbitmap=''\nlock=\"\"\n")
    write("settings", "comments-blanks.ini", b"; a comment\n\n  [ setup ]  \n  unit = feet \n"
          b"\t height\t=\t7\t\n;name=no\n[DataBase]\ndb0=Streets\n")
    write("settings", "crlf.ini", b"[Terravex]\r\ncode=oak\r\nMiniWnd=1\r\n\r\n[windows]\r\n"
          b"device=PDF,pdf,map.pdf\r\n")
    write("settings", "no-final-line-end.ini", b"[setup]\nZoom=3")
    write("settings", "cr-at-end.ini", b"[setup]\nZoom=3\r")
    write("settings", "odd-lines.ini", b"[unclosed\nno equals sign\n=value without key\n"
          b"[]\nkey=\n[setup] trailing\nzoom=4\n")
    write("settings", "duplicates.ini", b"[setup]\nscale=1\nSCALE=2\n[SETUP]\nscale=3\n"
          b"[dbtype]\ntype0=1\ntype0=0\n")
    write("settings", "numbers.ini", b"[setup]\nheight=+34\nwidth=-12\nscale=2147483648\n"
          b"Zoom=-99999999999\nlock= 7x\nbitmap=x7\n[Terravex]\ncode=\n")
    write("settings", "sections-only.ini", b"[a]\n[b]\n[c]\n[d]\n[e]\n[f]\n[g]\n[h]\n[i]\n[j]\n")
    write("settings", "entries-before-section.ini", b"width=5\nheight=6\n[setup]\nname=x\n")
    write("settings", "utf8-and-zero.ini", b"[setup]\nname=Caf\xc3\xa9 \xe2\x82\xac\nunit=a\x00b\n"
          b"[\xc3\xa9t\xc3\xa9]\nk\xc3\xa9y=v\n")
    many = b"[dbColor]\n" + b"".join(b"red%d=%d\n" % (i, i * 10) for i in range(60))
    write("settings", "many-entries.ini", many)
    write("settings", "empty.ini", b"")
    write("settings", "lone-lf.ini", b"\n")


# ---- the catalogue ----

def guide():
    write("guide", "plain.ini", b"United States:usc,West Oakland:oak")
    write("guide", "blanks-and-lines.ini", b"  United States : usc ,\r\n West Oakland:oak\r\n")
    write("guide", "no-code.ini", b"Nowhere,Empty:,:nameless")
    write("guide", "two-colons.ini", b"A:b:c,Time: 12:30:usc")
    write("guide", "empty-entries.ini", b",,, ,\n,")
    write("guide", "zero-byte.ini", b"Before:bf\x00,After:af")
    write("guide", "long-name.ini", b"abcdefghijklmnopqrstuvwxyzabcdefghijkl\xc3\xa9mno:lng,"
          + b"\xe2\x82\xac" * 14 + b":eur")
    write("guide", "many-entries.ini", b",".join(b"Map %d:m%d" % (i, i) for i in range(90)))
    write("guide", "ends-with-comma.ini", b"Only:one,")
    write("guide", "empty.ini", b"")


# ---- overlays ----

def entry(x, y, record, database, tag):
    return struct.pack("<hhIh", x, y, record, database) + tag


def overlay():
    write("overlay", "fits.fzz", entry(10, 16, 0, 1, b"M") + entry(12, 18, 3, 1, b"L"))
    write("overlay", "past-end.fzz", entry(10, 16, 0, 1, b"M") + entry(1, 1, 500, 1, b"L"))
    write("overlay", "missing-file.fzz", entry(10, 16, 0, 2, b"M"))
    write("overlay", "database-26.fzz", entry(10, 16, 0, 26, b"M"))
    write("overlay", "database-negative.fzz", entry(10, 16, 0, -1, b"M"))
    write("overlay", "database-25.fzz", entry(10, 16, 0, 25, b"L"))
    write("overlay", "tail.fzz", entry(10, 16, 0, 1, b"M") + b"\x01\x02\x03")
    write("overlay", "short.fzz", b"\x01\x02\x03\x04\x05")
    write("overlay", "empty.fzz", b"")


# ---- whole maps, for tvx check, dump and render ----

def bundle(*parts):
    return CUT.join(parts)


SETUP = (b"[setup]\nname=Fuzz\nunit=feet\nscale=10\nbitmap=0\nwidth=200\nheight=150\nZoom=1\n"
         b"[DataBase]\ndb0=Roads\ndb1=Places\ndb2=Lines\n[dbtype]\ntype0=1\ntype1=0\ntype2=1\n"
         b"[dbSymbol]\nsymbol1=2\nsymbol2=1\n[dbColor]\nred1=255\ngreen2=128\n")
ROADS = (multi(b"Elm Road", points((10, 10), (100, 10), (100, 120)))
         + multi(b"Oak Lane", points((5, 140), (190, 5))))
PLACES = (single(b"Library", [b"Main St 1", b"open", b"9-5"], b"oak", points((20, 30)))
          + b"!" + single(b"Gone", [b"a", b"b", b"c"], b" ", points((40, 40)))[1:])
LINES = multi(b"Bus 1", points((10, 10), (50, 60), (90, 20)))


def check():
    write("check", "clean.map", bundle(SETUP, ROADS, PLACES, LINES))
    bad = (single(b"", [b"a|b", b"z\x00", b""], b"oak", point(b"L", 0x7C00, 5) + b"\x01\x02")
           + single(b"Big", [b"t" * 1000, b"u" * 1000, b"v"], b"oak", points((1, 1)))
           + single(b"Many", [b"a", b"b", b"c"], b"oak", points(*[(i, i) for i in range(205)]))
           + single(b"Tags", [b"a", b"b", b"c"], b"oak",
                    point(b"L", 1, 1) + point(b"M", 2, 2) + point(b"x", 3, 0x7D00))
           + b"left over")
    write("check", "problems.map", bundle(SETUP, ROADS + b"cut", bad, LINES + b"|"))
    write("check", "no-setup.map", bundle(b"", ROADS, PLACES))
    write("check", "multi-as-single.map",
          bundle(SETUP.replace(b"type1=0", b"type1=1"), ROADS, PLACES, PLACES))
    write("check", "roads-only.map", ROADS)
    write("check", "dump-odd-bytes.map",
          bundle(SETUP, ROADS, single(b"\"q\\\x01\xc3\xa9\xe2\x82\xac\xf0\x9f\x97\xba\xc3",
                                      [b"\xe2\x82", b"\xf5\x80", b"\x7f"], b"oak",
                                      point(b"\x01", 1, 1) + point(b"\x7f", 2, 2)), LINES))


def render():
    write("render", "vector.map", bundle(SETUP, ROADS, PLACES, LINES))
    write("render", "vector-overlay.map",
          bundle(SETUP, ROADS, PLACES, LINES, b"", entry(20, 30, 0, 1, b"M") + entry(10, 10, 0, 2, b"M")
                 + entry(50, 60, 0, 2, b"L")))
    write("render", "overlay-past-end.map",
          bundle(SETUP, ROADS, PLACES, LINES, b"", entry(20, 30, 9999, 1, b"M")))
    painted = b"[setup]\nname=Painted\nbitmap=1\nwidth=8\nheight=6\nZoom=1\n[dbtype]\ntype1=0\n"
    write("render", "painted.map",
          bundle(painted, b"", PLACES, b"", b"", bmp(8, 6, 8, colours=4)))
    write("render", "painted-rle.map",
          bundle(painted, b"", PLACES, b"", b"",
                 bmp(6, 4, 8, compression=1, colours=16,
                     pixels=bytes([3, 1, 0, 3, 5, 6, 7, 0, 0, 0, 2, 1, 1, 2, 9, 0, 0, 0, 1]))))
    write("render", "painted-missing.map", bundle(painted, b"", PLACES))
    write("render", "no-roads.map", bundle(SETUP, b"", PLACES, LINES))
    write("render", "setup-only.map", SETUP)
    write("render", "names.map", bundle(SETUP, ROADS, PLACES, LINES + multi(b"Bus 2", points((1, 1)))))


def main():
    for target in os.listdir(CORPUS) if os.path.isdir(CORPUS) else []:
        for name in os.listdir(os.path.join(CORPUS, target)):
            if name.startswith("branch-"):
                os.remove(os.path.join(CORPUS, target, name))
    for make in (records, roads, address, bitmap, settings, guide, overlay, check, render):
        make()
    return 0


if __name__ == "__main__":
    sys.exit(main())
