#!/usr/bin/env python3
"""Writes a small data folder with item pictures into DIR, for the README's
screenshot of the window with --data: the three lists, pro_item.msg from
the samples, a palette and the pictures of the sample sword's two frames.
Every colour and picture is invented here.

    python3 scripts/make_picture_game.py DIR
"""

import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "samples")

# SWORD.PRO shows inventory frame 65 and ground frame 28.
INVEN_FRAME = 65
GROUND_FRAME = 28


def palette():
    """Index 0 transparent; 1-31 a grey ramp, 32-63 a brown ramp, 64-95 a
    steel-blue ramp; the rest a dull green. Levels are 0 to 63."""
    colours = [(0, 0, 0)]
    colours += [(2 * i, 2 * i, 2 * i) for i in range(1, 32)]
    colours += [(20 + i, 10 + i // 2, 4 + i // 4) for i in range(32)]
    colours += [(16 + i, 20 + i, 26 + i) for i in range(32)]
    colours += [(10, 30, 12)] * (256 - len(colours))
    return bytes(level for colour in colours for level in colour)


def picture(width, height, pixel):
    """A picture file of one frame in one direction; pixel(x, y) gives the
    colour index."""
    indices = bytes(pixel(x, y) for y in range(height) for x in range(width))
    frame = struct.pack(">HHIhh", width, height, width * height, 0, 0) + indices
    header = struct.pack(">IHHH", 4, 10, 0, 1) + bytes(24) + bytes(24) + struct.pack(">I", len(frame))
    return header + frame


def blade(width, height):
    """A short sword lying from lower left to upper right: a grip, a guard
    and a shaded blade."""
    def pixel(x, y):
        # Distance across the diagonal and position along it.
        along = (x / (width - 1) + (height - 1 - y) / (height - 1)) / 2
        across = (x / (width - 1)) - ((height - 1 - y) / (height - 1))
        if along < 0.22:
            return 40 + int(along * 60) if abs(across) < 0.12 else 0
        if along < 0.28:
            return 20 if abs(across) < 0.35 else 0
        if along < 0.97 and abs(across) < 0.16 * (1.05 - along):
            return 70 + int(20 * (1 - abs(across) / 0.16))
        return 0
    return picture(width, height, pixel)


def frame_list(count, named_line, name):
    lines = ["frame%d.frm" % i for i in range(count)]
    lines[named_line] = name
    return "".join(line + "\r\n" for line in lines).encode()


def write(folder, relative, data):
    path = os.path.join(folder, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    folder = sys.argv[1]
    write(folder, "art/inven/inven.lst", frame_list(80, INVEN_FRAME, "knife.frm   "))
    write(folder, "art/items/items.lst", frame_list(40, GROUND_FRAME, "knife.frm"))
    write(folder, "proto/items/items.lst", b"".join(b"%08d.pro\r\n" % i for i in range(1, 532)))
    with open(os.path.join(SAMPLES, "pro_item.msg"), "rb") as f:
        write(folder, "text/english/game/pro_item.msg", f.read())
    write(folder, "color.pal", palette())
    write(folder, "art/inven/knife.frm", blade(56, 40))
    write(folder, "art/items/KNIFE.FRM", blade(34, 24))
    shutil.copy(os.path.join(SAMPLES, "SWORD.PRO"), os.path.join(folder, "SWORD.PRO"))


if __name__ == "__main__":
    main()
