#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

The seeds start from the project's own samples and add small inputs for the
paths that the samples do not take. Every seed is made here.

    python3 make_corpus.py    rewrite fuzz/corpus
"""

import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "samples")
CORPUS = os.path.join(HERE, "corpus")

ARMOR, CONTAINER, DRUG, WEAPON, AMMO, MISC, KEY = range(7)


def sample(name):
    with open(os.path.join(SAMPLES, name), "rb") as f:
        return f.read()


def sample_records():
    return {name: sample(name) for name in sorted(os.listdir(SAMPLES))
            if name.lower().endswith(".pro")}


def put(record, last_byte, width, value):
    """A big-endian value of width bytes ending at last_byte."""
    value &= (1 << (8 * width)) - 1
    record[last_byte - width + 1:last_byte + 1] = value.to_bytes(width, "big")


def record(length, item_type, number):
    data = bytearray(length)
    put(data, 0x03, 2, number)
    put(data, 0x07, 2, 100 * number)
    if length > 0x23:
        data[0x23] = item_type
    return data


def record_seeds():
    seeds = {name.lower(): data for name, data in sample_records().items()}

    seeds["empty"] = b""
    seeds["short_armor"] = bytes(record(0x30, ARMOR, 5))
    seeds["unknown_type"] = bytes(record(0x40, 7, 5))

    drug = record(0x7d, DRUG, 6)
    put(drug, 0x3c, 4, 38)   # DID1: stat 38, which has no entry there
    put(drug, 0x40, 4, -2)   # DID2: no selection, and no failure
    put(drug, 0x44, 4, -1)   # DID3: "None"
    seeds["drug_stats"] = bytes(drug)
    seeds["drug_short"] = bytes(record(0x60, DRUG, 6))

    weapon = bytearray(sample("rattler_smg.pro"))
    weapon[0x1b] = 0x2a      # attack-mode half 10: cannot be shown
    seeds["weapon_mode_hex"] = bytes(weapon)
    weapon[0x1b] = 0x92      # codes 2 and 9 have no entry: kept selection
    seeds["weapon_mode_unmatched"] = bytes(weapon)
    weapon[0x1b] = 0x61
    put(weapon, 0x74, 4, 200)  # a default ammo that no entry carries
    put(weapon, 0x54, 2, 5)    # a firing effect that no entry carries
    seeds["weapon_items_unmatched"] = bytes(weapon)
    put(weapon, 0x74, 4, 36)   # an ammunition name on two message lines
    put(weapon, 0x54, 2, 1)
    seeds["weapon_default_ammo_twice"] = bytes(weapon)

    price = bytearray(sample("oil_lantern.pro"))
    put(price, 0x33, 4, 0x10000)  # does not fit 16 bits
    seeds["price_overflow"] = bytes(price)
    put(price, 0x33, 4, 0xFFF6)   # 00 00 FF F6 reads -10
    seeds["price_negative"] = bytes(price)

    # Item numbers whose message lines are too short, negative or zero.
    for number, name in ((7, "name_line_short"), (8, "description_line_short"),
                         (10, "description_apart"), (-5, "negative_item"),
                         (0, "item_zero"), (12, "name_last_line")):
        seeds[name] = bytes(record(0x39, MISC, number))
    return seeds


def messages_seed(code_page, flags, number, name, description, file_bytes):
    """The message target's input: header, new name and description, the file."""
    header = bytes([code_page, flags]) + (number & 0xFFFF).to_bytes(2, "big")
    header += bytes([len(name), len(description)])
    return header + name + description + file_bytes


def messages_seeds():
    msg = sample("pro_item.msg")
    seeds = {
        "sample_1252": messages_seed(0, 3, 6, b"Long Sword", b"A longer blade.", msg),
        "sample_1250": messages_seed(1, 2, 40, b"Stim\xe9", b"", msg),
        "sample_1251": messages_seed(2, 3, 450, b"\xca\xeb\xfe\xf7", b"\xc4\xe2\xe5\xf0\xfc", msg),
        # windows-1253 leaves some bytes undefined.
        "undefined_bytes_1253": messages_seed(3, 1, 17, b"\xaa\xd2", b"\xff",
                                              b"{1700}{}{\xaa}\r\n{1701}{}{\xd2\xff}\r\n"),
        "line_ends": messages_seed(0, 3, 12, b"Big Knife", b"Sharper.",
                                   b"{1200}{}{Knife}\r{1201}{}{A sharp blade.}\n"
                                   b"{10}{}{x}\r\n\r\n{3400}{}{Rocket}"),
        "name_twice": messages_seed(0, 3, 5, b"First", b"Second",
                                    b"{500}{}{Knife}\r\n{500}{}{Other}\r\n{501}{}{Desc}\r\n"),
        "short_lines": messages_seed(0, 3, 7, b"N", b"D",
                                     b"{700}\r\n{701}{}{d}\r\n{800}{}{x}\r\n{801}\r\n{3400}\r\n"),
        "keys_in_text": messages_seed(0, 3, -5, b"{-501}{}{", b"neg",
                                      b"{-500}{}{a}{-501}{}{b}\r\n{-501}{}{c}\r\n{000}{}{zero}\r\n"),
        "ammo_cut": messages_seed(0, 3, 34, b"Rocket", b"Boom",
                                  b"{3400}{}{Blast Rocket}  \r\n{3401}{}{}\r\n{340}{}{x}\r\n"
                                  b"{13400}{}{y}\r\n{10}{}{z}\r\n"),
        "empty_file": messages_seed(0, 0, 1, b"", b"", b""),
    }
    return seeds


def preview_seeds():
    msg = sample("pro_item.msg")
    seeds = {}
    for name, data in sample_records().items():
        first = data[:8]
        seeds[name.lower()] = bytes([len(first)]) + first + msg
    knife = b"\x00\x00\x00\x05\x00\x00\x01\xf4"
    seeds["knife_last_line_wins"] = bytes([8]) + knife + b"{500}{}{Knife}\r\n{500}{}{Dagger}\r\n"
    seeds["knife_short_line"] = bytes([8]) + knife + b"{500}{}{Knife}\r\n{500}\r\n"
    seeds["item_382"] = bytes([8]) + b"\xff\xff\x01\x7e\xff\xff\x95\x38" + b"{38200}{}{Last}\r\n"
    seeds["text_id_501"] = bytes([8]) + b"\x00\x00\x00\x05\x00\x00\x01\xf5" + b"{501}{}{x}\r\n"
    seeds["short_file"] = bytes([3]) + b"\x00\x00\x00" + msg
    # The highest item number that passes the test, and the first that fails.
    for number in (531, 532):
        first = b"\x00\x00" + number.to_bytes(2, "big") + b"\x00\x00" + (100 * number).to_bytes(2, "big")
        seeds[f"item_{number}"] = bytes([8]) + first + b"{%d}{}{Item %d}\r\n" % (100 * number, number)
    return seeds


def archive(entries, directory_size=None, file_size=None):
    """A game archive: the contents, the directory, its size, the file's size.
    entries: (name, content, packed) with "\\" between folders."""
    contents = b""
    directory = struct.pack("<I", len(entries))
    for name, content, packed in entries:
        stored = zlib.compress(content, 9) if packed else content
        directory += struct.pack("<I", len(name)) + name + bytes([1 if packed else 0])
        directory += struct.pack("<III", len(content), len(stored), len(contents))
        contents += stored
    data = contents + directory
    data += struct.pack("<I", len(directory) if directory_size is None else directory_size)
    return data + struct.pack("<I", len(data) + 4 if file_size is None else file_size)


def archive_seeds():
    msg = sample("pro_item.msg")
    lists = b"reserved.frm\r\nknife.frm\r\n"
    game = [(b"ART\\ITEMS\\ITEMS.LST", lists, True), (b"art\\inven\\inven.lst", lists, False),
            (b"Text\\English\\Game\\pro_item.msg", msg, True),
            (b"proto\\items\\00000005.pro", sample("SWORD.PRO"), False)]
    return {
        "game": archive(game),
        "names_in_case_only": archive([(b"a\\b.lst", b"1", True), (b"A\\B.LST", b"2", True),
                                       (b"A\\b.lst", b"3", False)]),
        "one_stored": archive([(b"x", b"", False)]),
        "no_entries": archive([]),
        "directory_too_large": archive(game, directory_size=0x7fffffff),
        "wrong_file_size": archive(game, file_size=12),
    }


def picture(directions, data_size=None, first_offset=None):
    """A picture file: each direction a list of (width, height, indices)
    frames; the frame data holds the directions last to first."""
    data = b""
    offsets = [0] * 6
    for d in reversed(range(len(directions))):
        offsets[d] = len(data)
        for width, height, indices in directions[d]:
            data += struct.pack(">HHIhh", width, height, width * height, -2, 3) + indices
    if first_offset is not None:
        offsets[0] = first_offset
    header = struct.pack(">IHHH", 4, 10, 0, len(directions[0]) if directions else 0)
    header += struct.pack(">12h", *range(-6, 6))
    header += struct.pack(">6I", *offsets)
    header += struct.pack(">I", len(data) if data_size is None else data_size)
    return header + data


def picture_seeds():
    def frame(width, height, first):
        return (width, height, bytes((first + x + 2 * y) % 256 if 0 < x < width - 1 and 0 < y < height - 1 else 0
                                     for y in range(height) for x in range(width)))
    two = [[frame(6, 4, 10), frame(3, 3, 20)], [frame(5, 2, 30)]]
    return {
        "one_frame": picture([[frame(4, 3, 1)]]),
        "two_directions": picture(two),
        "six_directions": picture([[frame(2, 2, d)] for d in range(6)]),
        "short_header": picture(two)[:40],
        "data_size_past_file": picture(two, data_size=1000),
        "offset_past_data": picture(two, first_offset=500),
        "palette": bytes((i * 7) % 80 for i in range(768)),
    }


def write(target, seeds):
    folder = os.path.join(CORPUS, target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    write("record", record_seeds())
    write("messages", messages_seeds())
    write("preview", preview_seeds())
    write("archive", archive_seeds())
    write("picture", picture_seeds())


if __name__ == "__main__":
    main()
