#!/usr/bin/env python3
"""Writes the sample item files and pro_item.msg into the samples folder.

Every byte of every sample is made here. Each item file is built from a table
of (offset, width, value, meaning) rows that cover the record from byte 0 to
its last byte without a gap, so the table says what every byte is. Values are
big-endian; a negative value fills its whole width with two's complement
(-20 in four bytes is FF FF FF EC).

    python3 make_samples.py           rewrite the samples
    python3 make_samples.py --check   exit 1 when a committed sample differs
                                      from what this script makes

Before anything is written, every sample is checked against what the editor
can show: list positions inside their lists, 4-byte values that fit 16 bits,
numbers that fit their text boxes, and so on (see check_sample).
"""

import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# Files in the samples folder that this script does not make.
NOT_GENERATED = {"README.md", "make_samples.py"}

ARMOR, CONTAINER, DRUG, WEAPON, AMMO, MISC, KEY = range(7)
TYPE_NAMES = ["armor", "container", "drug", "weapon", "ammo", "misc", "key"]

# The game's code page for pro_item.msg.
MSG_ENCODING = "cp1252"


class Sample:
    """One item file: its name, the texts of its messages and its byte table."""

    def __init__(self, file_name, number, name, description, rows,
                 is_item=True):
        self.file_name = file_name
        self.number = number
        self.name = name
        self.description = description
        self.rows = rows
        self.is_item = is_item

    def data(self):
        return build_record(self.rows, self.file_name)


def build_record(rows, what):
    """Packs the rows into bytes; rows must follow each other without gap or overlap."""
    data = bytearray()
    for offset, width, value, meaning in rows:
        if offset != len(data):
            raise ValueError(f"{what}: row '{meaning}' starts at 0x{offset:02X}, "
                             f"the next free byte is 0x{len(data):02X}")
        bits = 8 * width
        if not -(1 << (bits - 1)) <= value < (1 << bits):
            raise ValueError(f"{what}: {value} does not fit the {width} bytes of '{meaning}'")
        data += (value & ((1 << bits) - 1)).to_bytes(width, "big")
    return bytes(data)


def common_block(number, item_type, ground, inven, weight, price, *,
                 text_id=None, byte_1b=0, light_radius=0,
                 light_intensity=0, flags=0x20000000, more_flags=0,
                 material=0, size=1, sound=ord("A")):
    """Bytes 0x00 to 0x38, which every item type has."""
    if text_id is None:
        text_id = 100 * number
    if item_type == WEAPON:
        meaning_1b = "At Mode1 (low half) and At Mode2 (high half)"
    else:
        meaning_1b = "action flags; not edited, as the item is no weapon"
    return [
        (0x00, 2, 0x0000, "object kind, 0 for items; not edited"),
        (0x02, 2, number, "Item ID: the item number; read, never written"),
        (0x04, 2, 0x0000, "high half of the text id; not edited"),
        (0x06, 2, text_id, "text id: number of the name message, 100 x item number"),
        (0x08, 2, 0x0000, "high half of the ground frame id; not edited"),
        (0x0A, 2, ground, "Ground Frame: position in the ground frame list"),
        (0x0C, 4, light_radius, "light radius; not edited"),
        (0x10, 4, light_intensity, "light intensity; not edited"),
        (0x14, 4, flags, "object flags; not edited"),
        (0x18, 3, more_flags, "more flags; not edited"),
        (0x1B, 1, byte_1b, meaning_1b),
        (0x1C, 4, -1, "script id, -1 for none; not edited"),
        (0x20, 3, 0x000000, "high bytes of the item type; not edited"),
        (0x23, 1, item_type, "Item Type: " + TYPE_NAMES[item_type]),
        (0x24, 4, material, "material; not edited"),
        (0x28, 4, size, "size in an inventory; not edited"),
        (0x2C, 4, weight, "Weight: shown from 0x2E-0x2F, stored to all four bytes"),
        (0x30, 4, price, "Price"),
        (0x34, 2, 0x0700, "high half of the inventory frame id; not edited"),
        (0x36, 2, inven, "Inven Frame: position in the inventory frame list"),
        (0x38, 1, sound, "sound id; not edited"),
    ]


SAMPLES = [
    Sample(
        # 20 characters: the preview's name column is exactly full.
        "riveted_vest_mk2.pro", 17, "Riveted Plate Vest",
        "Steel plates riveted to a leather vest. Heavy, but it stops most "
        "knives and small rounds.",
        # Frames: mtlarmor.frm on the ground, mtlarmor.frm in an inventory.
        common_block(17, ARMOR, ground=33, inven=1, weight=25, price=1200,
                     material=1, size=10, sound=ord("M"))
        + [
            (0x39, 4, 20, "Armor Class: shown from 0x3B-0x3C, stored to all four bytes"),
            (0x3D, 4, 30, "Normal Dmg Resistance, percent"),
            (0x41, 4, 20, "DR Laser, percent"),
            (0x45, 4, 15, "DR Fire, percent"),
            (0x49, 4, 10, "DR Plasma, percent"),
            (0x4D, 4, 25, "DR Electrical, percent"),
            (0x51, 4, 40, "DR EMP, percent"),
            (0x55, 4, 20, "DR Explosion, percent"),
            (0x59, 4, 5, "Normal Dmg Threshold"),
            (0x5D, 4, 4, "DT Laser"),
            (0x61, 4, 2, "DT Fire"),
            (0x65, 4, 3, "DT Plasma"),
            (0x69, 4, 1, "DT Electrical"),
            (0x6D, 4, 0, "DT EMP"),
            (0x71, 4, 4, "DT Explosion"),
            (0x75, 4, -1, "perk while worn, -1 for none; not edited"),
            (0x79, 4, 0x0100002A, "frame id of a male wearer; not edited"),
            (0x7D, 4, 0x0100002B, "frame id of a female wearer; not edited"),
        ]),

    Sample(
        "footlocker.pro", 8, "Footlocker",
        "A quartermaster\u2019s footlocker with a dented lid.",
        # Frames: footlkr1.frm on the ground, reserved.frm in an inventory.
        common_block(8, CONTAINER, ground=54, inven=0, weight=40, price=50,
                     flags=0x20000008, material=1, size=20, sound=ord("L"))
        + [
            (0x39, 4, 100, "capacity in size units; not edited"),
            (0x3D, 4, 0x00000001, "container flags; not edited"),
        ]),

    Sample(
        "Stimulant.PRO", 40, "Field Stimulant",
        "Heals 10 to 20 hit points at once.",
        # Frames: "docbag.frm  " on the ground, stimpak.frm in an inventory.
        common_block(40, DRUG, ground=117, inven=29, weight=0, price=175,
                     byte_1b=0x08, material=2, size=1, sound=ord("D"))
        + [
            # -2 makes the stat 1 amounts the least of a random stat 2 amount.
            (0x39, 4, -2, "Effect Stat 1: -2, Min Value of Stat 2"),
            (0x3D, 4, 35, "Effect Stat 2: 35, Current Hit Points"),
            (0x41, 4, -1, "Effect Stat 3: -1, None"),
            (0x45, 4, 10, "immediate amount, stat 1: least hit points healed"),
            (0x49, 4, 20, "immediate amount, stat 2: most hit points healed"),
            (0x4D, 4, 0, "immediate amount, stat 3"),
            (0x51, 4, 0, "Mid-time Begin Time, minutes"),
            (0x55, 4, 0, "mid-time amount, stat 1"),
            (0x59, 4, 0, "mid-time amount, stat 2"),
            (0x5D, 4, 0, "mid-time amount, stat 3"),
            (0x61, 4, 0, "Long-time Begin Time, minutes"),
            (0x65, 4, 0, "long-time amount, stat 1"),
            (0x69, 4, 0, "long-time amount, stat 2"),
            (0x6D, 4, 0, "long-time amount, stat 3"),
            (0x71, 4, 0, "Addiction Rate, percent"),
            (0x75, 4, -1, "addiction effect, -1 for none; never edited"),
            (0x79, 4, 0, "Addiction Begin Time, minutes"),
        ]),

    Sample(
        "battle_tonic.pro", 41, "Battle Tonic",
        "Stronger and quicker for six hours, then a hard crash. Habit-forming.",
        # Frames: "beer.frm    " on the ground and in an inventory.
        common_block(41, DRUG, ground=116, inven=117, weight=1, price=250,
                     material=0, size=1, sound=ord("D"))
        + [
            (0x39, 4, 0, "Effect Stat 1: 0, Strength"),
            (0x3D, 4, 5, "Effect Stat 2: 5, Agility"),
            (0x41, 4, 8, "Effect Stat 3: 8, Maximum Action Points"),
            (0x45, 4, 2, "immediate amount, stat 1"),
            (0x49, 4, 1, "immediate amount, stat 2"),
            (0x4D, 4, 1, "immediate amount, stat 3"),
            (0x51, 4, 360, "Mid-time Begin Time, minutes"),
            (0x55, 4, -3, "mid-time amount, stat 1"),
            (0x59, 4, -2, "mid-time amount, stat 2"),
            (0x5D, 4, -1, "mid-time amount, stat 3"),
            (0x61, 4, 1440, "Long-time Begin Time, minutes"),
            (0x65, 4, 1, "long-time amount, stat 1"),
            (0x69, 4, 1, "long-time amount, stat 2"),
            (0x6D, 4, 0, "long-time amount, stat 3"),
            (0x71, 4, 20, "Addiction Rate, percent"),
            (0x75, 4, 47, "addiction effect; never edited"),
            (0x79, 4, 2880, "Addiction Begin Time, minutes"),
        ]),

    Sample(
        "rattler_smg.pro", 9, "Rattler SMG",
        "A cheap submachine gun that chews through .45 rounds.",
        # Frames: uzi.frm on the ground and in an inventory.
        common_block(9, WEAPON, ground=44, inven=2, weight=6, price=1000,
                     byte_1b=0x76, more_flags=0x000200, material=1,
                     size=3, sound=ord("W"))
        + [
            # Most weapon fields are four bytes of which the editor uses the last two.
            (0x39, 3, 0x000000, "animation code, high bytes; not edited"),
            (0x3C, 1, 6, "Hold Frame: 6, Sub-machinegun"),
            (0x3D, 4, 5, "Min Dmg: edited in 0x3F-0x40"),
            (0x41, 4, 12, "Max Dmg: edited in 0x43-0x44"),
            (0x45, 4, 0, "Dmg Type: 0, Normal, in 0x48"),
            (0x49, 4, 30, "Mode1 Range: edited in 0x4B-0x4C"),
            (0x4D, 4, 25, "Mode2 Range: edited in 0x4F-0x50"),
            (0x51, 4, -1, "Firing Frame: -1, None, in 0x53-0x54"),
            (0x55, 4, 4, "Strength: edited in 0x57-0x58"),
            (0x59, 4, 4, "Mode1 AP: edited in 0x5B-0x5C"),
            (0x5D, 4, 5, "Mode2 AP: edited in 0x5F-0x60"),
            (0x61, 2, 0x0000, "critical failure table; not edited"),
            (0x63, 2, 2, "Reload AP: the hidden box"),
            (0x65, 4, -1, "perk, -1 for none; not edited"),
            (0x69, 4, 10, "Burst Round: edited in 0x6B-0x6C"),
            (0x6D, 4, 14, "Ammo Type: 14, .45 cal, in 0x6F-0x70"),
            (0x71, 4, 31, "Default Ammo: item 31, .45 Soft Point"),
            (0x75, 4, 30, "Ammo Capacity: edited in 0x77-0x78"),
            (0x79, 1, ord("W"), "Fire Sound ID"),
        ]),

    Sample(
        "SWORD.PRO", 6, "Short Sword",
        "A short, broad blade. Good for swinging and for thrusting.",
        # Frames: knife.frm on the ground, "knife.frm   " in an inventory.
        common_block(6, WEAPON, ground=28, inven=65, weight=4, price=300,
                     byte_1b=0x43, material=1, size=2, sound=ord("S"))
        + [
            (0x39, 3, 0x000000, "animation code, high bytes; not edited"),
            (0x3C, 1, 1, "Hold Frame: 1, Knife"),
            (0x3D, 4, 4, "Min Dmg: edited in 0x3F-0x40"),
            (0x41, 4, 10, "Max Dmg: edited in 0x43-0x44"),
            (0x45, 4, 0, "Dmg Type: 0, Normal, in 0x48"),
            (0x49, 4, 1, "Mode1 Range: edited in 0x4B-0x4C"),
            (0x4D, 4, 1, "Mode2 Range: edited in 0x4F-0x50"),
            (0x51, 4, -1, "Firing Frame: -1, None, in 0x53-0x54"),
            (0x55, 4, 3, "Strength: edited in 0x57-0x58"),
            (0x59, 4, 3, "Mode1 AP: edited in 0x5B-0x5C"),
            (0x5D, 4, 4, "Mode2 AP: edited in 0x5F-0x60"),
            (0x61, 2, 0x0000, "critical failure table; not edited"),
            (0x63, 2, 0, "Reload AP: the hidden box"),
            (0x65, 4, -1, "perk, -1 for none; not edited"),
            (0x69, 4, 0, "Burst Round: edited in 0x6B-0x6C"),
            (0x6D, 4, 0, "Ammo Type: 0, None, in 0x6F-0x70"),
            (0x71, 4, -1, "Default Ammo: -1, None"),
            (0x75, 4, 0, "Ammo Capacity: edited in 0x77-0x78"),
            (0x79, 1, ord("S"), "Fire Sound ID"),
        ]),

    Sample(
        "tube_launcher.pro", 13, "Tube Launcher",
        "Fires one rocket, then needs a long reload.",
        # Frames: rlaunch.frm on the ground, "rlaunch.frm " in an inventory.
        common_block(13, WEAPON, ground=37, inven=7, weight=15, price=2300,
                     byte_1b=0x06, more_flags=0x000300, material=1,
                     size=5, sound=ord("R"))
        + [
            (0x39, 3, 0x000000, "animation code, high bytes; not edited"),
            (0x3C, 1, 10, "Hold Frame: 10, Rocket Launcher"),
            (0x3D, 4, 35, "Min Dmg: edited in 0x3F-0x40"),
            (0x41, 4, 100, "Max Dmg: edited in 0x43-0x44"),
            (0x45, 4, 6, "Dmg Type: 6, Explosion, in 0x48"),
            (0x49, 4, 40, "Mode1 Range: edited in 0x4B-0x4C"),
            (0x4D, 4, 0, "Mode2 Range: edited in 0x4F-0x50"),
            # 0x0500 in 0x51-0x52 marks a projectile; the editor never touches it.
            (0x51, 4, 0x05000001, "Firing Frame: 1, Rocket, in 0x53-0x54"),
            (0x55, 4, 6, "Strength: edited in 0x57-0x58"),
            (0x59, 4, 6, "Mode1 AP: edited in 0x5B-0x5C"),
            (0x5D, 4, 0, "Mode2 AP: edited in 0x5F-0x60"),
            (0x61, 2, 0x0001, "critical failure table; not edited"),
            (0x63, 2, 2, "Reload AP: the hidden box"),
            (0x65, 4, -1, "perk, -1 for none; not edited"),
            (0x69, 4, 0, "Burst Round: edited in 0x6B-0x6C"),
            (0x6D, 4, 1, "Ammo Type: 1, Rocket, in 0x6F-0x70"),
            (0x71, 4, 34, "Default Ammo: item 34, Blast Rocket"),
            (0x75, 4, 1, "Ammo Capacity: edited in 0x77-0x78"),
            (0x79, 1, ord("R"), "Fire Sound ID"),
        ]),

    Sample(
        "ammo_45_sp.pro", 31, ".45 Soft Point",
        "A box of twenty soft-point .45 rounds.",
        # Frames: ammo.frm on the ground, 45cal.frm in an inventory.
        common_block(31, AMMO, ground=1, inven=236, weight=1, price=90,
                     material=1, size=1, sound=ord("A"))
        + [
            (0x39, 4, 14, "Ammo Type: 14, .45 cal; shown from 0x3B-0x3C"),
            (0x3D, 4, 20, "Magizine Capacity: shown from 0x3F-0x40"),
            (0x41, 4, -20, "AC Modifier, percent"),
            (0x45, 4, 25, "DR Modifier, percent"),
            (0x49, 4, 1, "AC Dmg Modifier: shown from 0x4C"),
            (0x4D, 4, 2, "DR Dmg Modifier: shown from 0x50"),
        ]),

    Sample(
        "oil_lantern.pro", 42, "Oil Lantern",
        "Burns lamp fuel. Lights a few steps around you.",
        # Frames: "flare.frm   " on the ground, oilcan.frm in an inventory.
        common_block(42, MISC, ground=46, inven=281, weight=3, price=40,
                     byte_1b=0x08, light_radius=4, light_intensity=0x00008000,
                     flags=0x20000020, material=1, size=2, sound=ord("O"))
        + [
            (0x39, 4, 36, "power item: 36, Fuel Canister; not edited"),
            (0x3D, 4, 2, "power type; not edited"),
            (0x41, 4, 50, "charges; not edited"),
        ]),

    Sample(
        "cafe_key.pro", 450, "Caf\u00e9 Storeroom Key",
        "Opens the storeroom behind the caf\u00e9 on Dock Street.",
        # Frames: reserved.frm on the ground, key2.frm in an inventory.
        common_block(450, KEY, ground=0, inven=315, weight=0, price=0,
                     material=1, size=1, sound=ord("K"))
        + [
            (0x39, 4, 10815, "lock code; not edited"),
        ]),

    Sample(
        # The text id is the description's number, 4301, not 4300.
        "bad_text_id.pro", 43, "Spare Lantern",
        "Kept for parts.",
        # Frames: bag.frm on the ground and in an inventory.
        common_block(43, MISC, ground=3, inven=138, weight=3, price=10,
                     text_id=4301, material=1, size=2, sound=ord("O"))
        + [
            (0x39, 4, 36, "power item: 36, Fuel Canister; not edited"),
            (0x3D, 4, 2, "power type; not edited"),
            (0x41, 4, 0, "charges; not edited"),
        ],
        is_item=False),
]

# Messages that belong to no sample file: ammunition known only by name, and
# ordinary lines.
OTHER_MESSAGES = [
    (10, "You see nothing out of the ordinary."),
    (11, "It is too heavy to carry."),
    (3400, "Blast Rocket"),
    (3401, "A rocket with a high-explosive head."),
    (3600, "Fuel Canister"),
    (3601, "Lamp and flamer fuel in a sealed can."),
]


def message_lines():
    messages = list(OTHER_MESSAGES)
    for sample in SAMPLES:
        messages.append((100 * sample.number, sample.name))
        messages.append((100 * sample.number + 1, sample.description))
    messages.sort()
    return ["{%d}{}{%s}" % (number, text) for number, text in messages]


def message_file():
    return b"".join(line.encode(MSG_ENCODING) + b"\r\n" for line in message_lines())


def sample_files():
    files = {sample.file_name: sample.data() for sample in SAMPLES}
    files["pro_item.msg"] = message_file()
    return files


# What the editor can show. A sample outside these limits could not be opened
# or saved again as it is.

AMMO_MESSAGE_NUMBERS = [3400, 11100, 3100, 35700, 3000, 2900, 3300, 35800,
                        35900, 3600, 3500, 36300, 36000, 12100, 16300, 1400,
                        3200, 38200, 36200, 36100, 3900, 27400, 3700, 9500, 3800]
ATTACK_MODE_CODES = {0, 1, 3, 4, 5, 6, 7, 8}
FIRE_EFFECT_DATA = {-1, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                    24, 25, 26, 27, 28, 29, 30, 47, 48, 49, 50}

# (last byte, show width, text box length, minus sign allowed)
NUMBER_FIELDS = {
    None: [(0x2F, 2, 3, False), (0x33, 4, 5, False)],
    ARMOR: [(0x3C, 2, 2, False)]
    + [(last, 4, 3, False) for last in (0x40, 0x44, 0x48, 0x4C, 0x50, 0x54, 0x58, 0x5C)]
    + [(last, 4, 2, False) for last in (0x60, 0x64, 0x68, 0x6C, 0x70, 0x74)],
    DRUG: [(last, 4, 4, True) for last in (0x48, 0x4C, 0x50, 0x58, 0x5C, 0x60,
                                            0x68, 0x6C, 0x70)]
    + [(0x54, 4, 5, False), (0x64, 4, 5, False), (0x74, 4, 4, False),
       (0x7C, 4, 5, False)],
    WEAPON: [(0x40, 2, 4, False), (0x44, 2, 4, False), (0x4C, 2, 3, False),
             (0x50, 2, 2, False), (0x58, 2, 1, False), (0x5C, 2, 1, False),
             (0x60, 2, 1, False), (0x64, 2, 1, False), (0x6C, 2, 3, False),
             (0x78, 2, 3, False), (0x79, 1, 3, False)],
    AMMO: [(0x40, 2, 3, False), (0x44, 4, 3, True), (0x48, 4, 3, True),
           (0x4C, 1, 2, False), (0x50, 1, 2, False)],
}

# (last byte, show width, entries in the list)
POSITION_FIELDS = {
    None: [(0x0B, 2, 192), (0x37, 2, 367)],
    WEAPON: [(0x48, 1, 7), (0x3C, 1, 11), (0x70, 2, 19)],
    AMMO: [(0x3C, 2, 19)],
}

# Fields read or written with width 4 (byte ranges the editor stores whole).
WIDE_FIELDS = {
    None: [0x2F, 0x33],
    ARMOR: list(range(0x3C, 0x75, 4)),
    DRUG: list(range(0x3C, 0x75, 4)) + [0x7C],
    WEAPON: [0x74],
    AMMO: list(range(0x3C, 0x51, 4)),
}

BLOCK_END = {ARMOR: 0x75, CONTAINER: 0x39, DRUG: 0x7D, WEAPON: 0x7A,
             AMMO: 0x51, MISC: 0x39, KEY: 0x39}


def get_field(data, last, width):
    """Reads a field as the editor does: big-endian, through 16 bits."""
    if last < 3 or last >= len(data):
        return 0
    raw = int.from_bytes(data[last - width + 1:last + 1], "big")
    if width == 1:
        return raw
    if width == 4 and raw > 0xFFFF:
        if raw < 0xFFFF8000:
            raise ValueError(f"4-byte field ending at 0x{last:02X} is outside 16 bits")
        return raw - (1 << 32)
    return raw - 0x10000 if raw >= 0x8000 else raw


def default_ammo_numbers(lines):
    numbers = set()
    for line in lines:
        num = line[1:line.index("}")]
        if int(num) in AMMO_MESSAGE_NUMBERS:
            numbers.add(int(num) // 100)
    return numbers


def check_message_lines(lines):
    problems = []
    for line in lines:
        close = line.find("}")
        if close < 3:
            problems.append(f"pro_item.msg: first '}}' before the fourth character: {line}")
        elif line[1:close] in map(str, AMMO_MESSAGE_NUMBERS) and len(line) < close - 1 + 6:
            problems.append(f"pro_item.msg: ammunition line too short: {line}")
    return problems


def check_sample(sample, ammo_numbers):
    data = sample.data()
    what = sample.file_name
    problems = []
    number = int.from_bytes(data[2:4], "big")
    text_id = int.from_bytes(data[6:8], "big")
    passes_item_test = 0 < number < 532 and text_id == 100 * number
    if passes_item_test != sample.is_item:
        problems.append(f"{what}: item test gives {passes_item_test}")
    if len(data) > 8000:
        problems.append(f"{what}: longer than 8000 bytes")
    item_type = data[0x23]
    if item_type > KEY:
        return problems + [f"{what}: unknown item type {item_type}"]
    if len(data) < BLOCK_END[item_type]:
        problems.append(f"{what}: {len(data)} bytes, shorter than its block")
    if len(sample.name) > 30 or len(sample.description) > 255:
        problems.append(f"{what}: name or description too long for its box")

    try:
        for last in WIDE_FIELDS[None] + WIDE_FIELDS.get(item_type, []):
            get_field(data, last, 4)
        for last, width, length, minus in NUMBER_FIELDS[None] + NUMBER_FIELDS.get(item_type, []):
            value = get_field(data, last, width)
            if len(str(value)) > length or (value < 0 and not minus):
                problems.append(f"{what}: {value} at 0x{last:02X} does not fit its text box")
        for last, width, count in POSITION_FIELDS[None] + POSITION_FIELDS.get(item_type, []):
            value = get_field(data, last, width)
            if not 0 <= value < count:
                problems.append(f"{what}: position {value} at 0x{last:02X} is outside its list")
        if item_type == DRUG:
            # Stat 38 would select position 39 of the first list, which stores back as -2.
            for last, allowed in ((0x3C, [-2] + list(range(-1, 38))),
                                  (0x40, range(-1, 38)), (0x44, range(-1, 38))):
                if get_field(data, last, 4) not in allowed:
                    problems.append(f"{what}: stat at 0x{last:02X} has no list entry")
        if item_type == WEAPON:
            modes = get_field(data, 0x1B, 1)
            if modes >> 4 not in ATTACK_MODE_CODES or modes & 0xF not in ATTACK_MODE_CODES:
                problems.append(f"{what}: attack modes 0x{modes:02X} have no list entries")
            if get_field(data, 0x54, 2) not in FIRE_EFFECT_DATA:
                problems.append(f"{what}: firing effect has no list entry")
            ammo = get_field(data, 0x74, 4)
            if ammo != -1 and ammo not in ammo_numbers:
                problems.append(f"{what}: default ammo {ammo} is not in pro_item.msg")
    except ValueError as error:
        problems.append(f"{what}: {error}")
    return problems


def check_all():
    lines = message_lines()
    problems = check_message_lines(lines)
    ammo_numbers = default_ammo_numbers(lines)
    names = set()
    for sample in SAMPLES:
        problems += check_sample(sample, ammo_numbers)
        if sample.file_name.lower() in names:
            problems.append(f"{sample.file_name}: two samples share this name")
        names.add(sample.file_name.lower())
    return problems


def write_files(folder):
    for name, data in sample_files().items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def compare_with_committed():
    """Regenerates into a temporary folder and lists what differs from HERE."""
    differences = []
    with tempfile.TemporaryDirectory() as scratch:
        write_files(scratch)
        made = sorted(os.listdir(scratch))
        for name in made:
            committed = os.path.join(HERE, name)
            if not os.path.isfile(committed):
                differences.append(f"{name}: missing")
                continue
            with open(committed, "rb") as a, open(os.path.join(scratch, name), "rb") as b:
                if a.read() != b.read():
                    differences.append(f"{name}: differs from what make_samples.py makes")
    for name in sorted(os.listdir(HERE)):
        if (name in made or name in NOT_GENERATED or name.startswith(".")
                or name == "__pycache__"):
            continue
        differences.append(f"{name}: not made by make_samples.py")
    return differences


def main():
    parser = argparse.ArgumentParser(description="Write the sample item files and pro_item.msg.")
    parser.add_argument("--check", action="store_true",
                        help="compare the committed samples with what this script makes")
    args = parser.parse_args()

    problems = check_all()
    if problems:
        for problem in problems:
            print(problem, file=sys.stderr)
        return 2

    if args.check:
        differences = compare_with_committed()
        for difference in differences:
            print(difference)
        return 1 if differences else 0

    write_files(HERE)
    return 0


if __name__ == "__main__":
    sys.exit(main())
