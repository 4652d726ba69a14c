#!/usr/bin/env python3
"""Writes the program's cursors as 32x32 monochrome .cur files: the input-method bar's arrow of
its window class (resource 249) and hand over its mode boxes (resource 250), and the open hand
that drags a report's page in the print preview (resource 320).
Usage: make_cursors.py ARROW.cur HAND.cur [REPORT_HAND.cur]"""
import struct
import sys

# '#' black, 'o' white, anything else transparent; rows from the top.
ARROW = [
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooo#####",
    "#oo#oo#",
    "#o# #oo#",
    "##  #oo#",
    "#    #oo#",
    "     #oo#",
    "      #oo#",
    "      #oo#",
    "       ##",
]

HAND = [
    "     ##",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo###",
    "    #oo#oo###",
    "    #oo#oo#oo##",
    " ## #oo#oo#oo#o#",
    "#oo##oooooooo#o#",
    "#ooo#ooooooooooo#",
    " #oooooooooooooo#",
    "  #ooooooooooooo#",
    "  #oooooooooooo#",
    "   #ooooooooooo#",
    "   #oooooooooo#",
    "    #ooooooooo#",
    "    #ooooooooo#",
    "    ###########",
]


# An open hand, fingers spread: the page under it can be dragged.
OPEN_HAND = [
    "       ##",
    "   ## #oo###",
    "  #oo##oo#oo#",
    "  #oo##oo#oo#",
    "   #oo#oo#oo# ##",
    "   #oo#oo#oo##oo#",
    " ## #oooooooo#oo#",
    "#oo##ooooooooooo#",
    "#ooo#oooooooooo#",
    " #oooooooooooooo#",
    "  #ooooooooooooo#",
    "  #oooooooooooo#",
    "   #ooooooooooo#",
    "    #ooooooooo#",
    "     #oooooooo#",
    "     #oooooooo#",
    "     ##########",
]


def cursor(art, hotspot):
    size = 32
    xor_rows, and_rows = [], []
    for y in range(size):
        line = art[y] if y < len(art) else ""
        xor_bits, and_bits = 0, 0
        for x in range(size):
            ch = line[x] if x < len(line) else " "
            bit = 1 << (31 - x)
            if ch == "o":
                xor_bits |= bit
            elif ch != "#":
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    # Bottom-up rows: the XOR mask, then the AND mask, after a two-colour table.
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    colours = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + colours + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


def main(arrow_path, hand_path, report_hand_path=None):
    with open(arrow_path, "wb") as f:
        f.write(cursor(ARROW, (0, 0)))
    with open(hand_path, "wb") as f:
        f.write(cursor(HAND, (5, 0)))
    if report_hand_path:
        with open(report_hand_path, "wb") as f:
            f.write(cursor(OPEN_HAND, (8, 8)))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
