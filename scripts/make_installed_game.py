#!/usr/bin/env python3
"""Writes a small game folder into DIR as a game is installed: its files
packed in master.dat, and one item that a mod changed loose under data. For
the README's steps and screenshot of the Open window on the game's items.

    python3 scripts/make_installed_game.py DIR

master.dat holds the three lists, pro_item.msg and the pictures of
make_picture_game.py, and every sample item that passes the item test as
proto/items/NNNNNNNN.pro (its item number in eight digits).
data/proto/items/00000006.pro is the sample sword with another price.

An archive is the entries' bytes, then the directory, then two numbers:
the directory's size and the file's size. The directory is the number of
entries, then per entry: the name's length, the name ("\\" between
folders), 1 for a zlib stream or 0 for stored bytes, the real size, the
size in the archive and the offset from the file's start. Every number is
unsigned 32-bit little-endian.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_picture_game as pictures  # noqa: E402

SAMPLES = pictures.SAMPLES


def archive(entries):
    """entries: (name, bytes, packed) in the directory's order."""
    contents = b""
    directory = struct.pack("<I", len(entries))
    for name, data, packed in entries:
        stored = zlib.compress(data, 9) if packed else data
        offset = len(contents)
        contents += stored
        encoded = name.replace("/", "\\").encode()
        directory += struct.pack("<I", len(encoded)) + encoded + bytes([1 if packed else 0])
        directory += struct.pack("<III", len(data), len(stored), offset)
    body = contents + directory
    return body + struct.pack("<II", len(directory), len(body) + 8)


def item_number(record):
    return struct.unpack(">H", record[2:4])[0]


def passes_item_test(record):
    number = item_number(record)
    return 0 < number < 532 and struct.unpack(">H", record[6:8])[0] == 100 * number


def main():
    folder = sys.argv[1]
    entries = [
        ("art/inven/inven.lst", pictures.frame_list(80, pictures.INVEN_FRAME, "knife.frm   "), True),
        ("art/items/items.lst", pictures.frame_list(40, pictures.GROUND_FRAME, "knife.frm"), True),
        ("proto/items/items.lst", b"".join(b"%08d.pro\r\n" % i for i in range(1, 532)), False),
        ("color.pal", pictures.palette(), True),
        ("art/inven/knife.frm", pictures.blade(56, 40), True),
        ("art/items/KNIFE.FRM", pictures.blade(34, 24), True),
    ]
    with open(os.path.join(SAMPLES, "pro_item.msg"), "rb") as f:
        entries.append(("text/english/game/pro_item.msg", f.read(), True))
    sword = None
    for name in sorted(os.listdir(SAMPLES)):
        if not name.lower().endswith(".pro"):
            continue
        with open(os.path.join(SAMPLES, name), "rb") as f:
            record = f.read()
        if passes_item_test(record):
            entries.append(("proto/items/%08d.pro" % item_number(record), record, True))
            if name == "SWORD.PRO":
                sword = bytearray(record)
    entries.sort(key=lambda entry: entry[0].lower())
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "master.dat"), "wb") as f:
        f.write(archive(entries))
    # A mod's change: the sword at price 250 (bytes 0x30-0x33).
    sword[0x30:0x34] = struct.pack(">I", 250)
    pictures.write(folder, "data/proto/items/%08d.pro" % item_number(sword), bytes(sword))


if __name__ == "__main__":
    main()
