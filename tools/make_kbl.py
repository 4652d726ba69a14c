#!/usr/bin/env python3
"""The keyboard layouts of the installation, from one table.

    make_kbl.py OUT_DIR                 writes OUT_DIR/English US.kbl and OUT_DIR/English Dvorak.kbl
    make_kbl.py --header PATH           writes the C++ table of the built-in US layout

The program's built-in layout is compiled from the header this script writes
(desk/keyboard/UsKeyLayout.inc), and "English US.kbl" is written from the same table, so the two
are byte for byte the same (a test checks it). A .kbl file is the 476-byte header followed by 64
main-block and 17 numeric-pad key records of 16 bytes each.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from genutil import write_if_changed  # noqa: E402

TAG = b"GKEYLAYOUT"
CAPTIONS = ["Tab", "Caps Lock", "Enter", "Shift", "Ctrl", "Alt", "Alt", "Num\nLock", "Back"]
C, L, M = 0, 1, 2          # kinds: character key, letter key (Caps Lock swaps), modifier or lock key

VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU = 160, 161, 162, 163, 164, 165
VK_CAPITAL, VK_NUMLOCK = 20, 144


def key(chars, kind, hand_finger, width=2):
    """chars: "aA" (normal, shifted), or an int code alone; hand_finger: "L4", "R0", ..."""
    if isinstance(chars, int):
        normal, shifted = chars, 0
    else:
        normal, shifted = ord(chars[0]), (ord(chars[1]) if len(chars) > 1 else 0)
    left = hand_finger[0] == "L"
    flags = kind | int(hand_finger[1]) << 4 | (0x100 if left else 0)
    return (normal, shifted, flags, width)


def letters(pairs, fingers):
    return [key(p, L, f) for p, f in zip(pairs, fingers)]


def us_main():
    row1 = [key(p, C, f) for p, f in zip(
        ["`~", "1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)", "-_", "=+", "\\|"],
        ["L4", "L4", "L3", "L2", "L1", "L1", "R1", "R1", "R2", "R3", "R4", "R4", "R4", "R4"])]
    row1.append(key(8, C, "R4"))
    row2 = [key(9, C, "L4", 3)]
    row2 += letters(["qQ", "wW", "eE", "rR", "tT", "yY", "uU", "iI", "oO", "pP"],
                    ["L4", "L3", "L2", "L1", "L1", "R1", "R1", "R2", "R3", "R4"])
    row2 += [key("[{", C, "R4"), key("]}", C, "R4"), key(13, C, "R4", 73)]
    row3 = [key(VK_CAPITAL, M, "L4", 4)]
    row3 += letters(["aA", "sS", "dD", "fF", "gG", "hH", "jJ", "kK", "lL"],
                    ["L4", "L3", "L2", "L1", "L1", "R1", "R1", "R2", "R3"])
    row3 += [key(";:", C, "R4"), key("'\"", C, "R4")]
    row4 = [key(VK_LSHIFT, M, "L4", 5)]
    row4 += letters(["zZ", "xX", "cC", "vV", "bB", "nN", "mM"], ["L4", "L3", "L2", "L1", "L1", "R1", "R1"])
    row4 += [key(",<", C, "R2"), key(".>", C, "R3"), key("/?", C, "R4"), key(VK_RSHIFT, M, "R4", 5)]
    row5 = [key(VK_LCONTROL, M, "L4", 4), key(VK_LMENU, M, "L1", 4), key(32, C, "R0", 14),
            key(VK_RMENU, M, "R1", 4), key(VK_RCONTROL, M, "R4", 4)]
    return [row1, row2, row3, row4, row5]


def dvorak_main():
    """The Dvorak arrangement on the same key shapes."""
    rows = us_main()
    def relabel(row, start, pairs, kinds):
        for i, (p, k) in enumerate(zip(pairs, kinds)):
            normal, shifted, flags, width = row[start + i]
            row[start + i] = (ord(p[0]), ord(p[1]), (flags & ~0xF) | k, width)
    relabel(rows[0], 11, ["[{", "]}"], [C, C])
    relabel(rows[1], 1, ["'\"", ",<", ".>", "pP", "yY", "fF", "gG", "cC", "rR", "lL", "/?", "=+"],
            [C, C, C, L, L, L, L, L, L, L, C, C])
    relabel(rows[2], 1, ["aA", "oO", "eE", "uU", "iI", "dD", "hH", "tT", "nN", "sS", "-_"],
            [L, L, L, L, L, L, L, L, L, L, C])
    relabel(rows[3], 1, [";:", "qQ", "jJ", "kK", "xX", "bB", "mM", "wW", "vV", "zZ"],
            [C, L, L, L, L, L, L, L, L, L])
    return rows


def numeric_pad():
    pad = [key(VK_NUMLOCK, M, "R1"), key("/", C, "R2"), key("*", C, "R3"), key("-", C, "R4"),
           key("7", C, "R1"), key("8", C, "R2"), key("9", C, "R3"), key("+", C, "R4", 94),
           key("4", C, "R1"), key("5", C, "R2"), key("6", C, "R3"),
           key("1", C, "R1"), key("2", C, "R2"), key("3", C, "R3"), key(13, L, "R4", 94),
           key("0", C, "R0", 4), key(".", C, "R3")]
    assert len(pad) == 17
    return pad


def record_bytes(rec):
    normal, shifted, flags, width = rec
    return struct.pack("<BBBBB3xII", 0, normal, shifted, 0, 0, flags, width)


def layout_bytes(name, layout_type, rows):
    header = bytearray(476)
    header[0:len(TAG)] = TAG
    header[16:16 + len(name)] = name.encode("ascii")
    struct.pack_into("<III", header, 276, 81, 1772, layout_type)
    header[288:293] = bytes(len(r) for r in rows)
    for i, cap in enumerate(CAPTIONS):
        header[293 + 20 * i:293 + 20 * i + len(cap)] = cap.encode("ascii")
    main = b"".join(record_bytes(r) for row in rows for r in row)
    main += bytes(64 * 16 - len(main))
    pad = b"".join(record_bytes(r) for r in numeric_pad())
    data = bytes(header) + main + pad
    assert len(data) == 1772
    return data


LAYOUTS = {
    "English US.kbl": ("USInternatinal", 1, us_main),
    "English Dvorak.kbl": ("USDvorak", 2, dvorak_main),
}


def c_char(code):
    if code == 0:
        return "0"
    if 32 < code < 127 and chr(code) not in "'\\":
        return "'%s'" % chr(code)
    return str(code)


def write_header(path):
    lines = ["// Generated by tools/make_kbl.py from its layout table; edit the table there, not this file.",
             "// The built-in US layout: row key counts, main-block records (row by row), numeric pad.",
             "static const BYTE kUsRowKeys[5] = {%s};" % ", ".join(str(len(r)) for r in us_main()),
             "static const KeyRecord kUsMainBlock[] = {"]
    for n, row in enumerate(us_main(), 1):
        lines.append("    // row %d" % n)
        for normal, shifted, flags, width in row:
            lines.append("    {0, %s, %s, 0, 0, {0, 0, 0}, 0x%03X, %d}," % (c_char(normal), c_char(shifted), flags, width))
    lines.append("};")
    lines.append("static const KeyRecord kUsNumericPad[17] = {")
    for normal, shifted, flags, width in numeric_pad():
        lines.append("    {0, %s, %s, 0, 0, {0, 0, 0}, 0x%03X, %d}," % (c_char(normal), c_char(shifted), flags, width))
    lines.append("};")
    lines.append("static const char* const kUsCaptions[9] = {%s};" %
                 ", ".join('"%s"' % c.replace("\n", "\\n") for c in CAPTIONS))
    text = "\n".join(lines) + "\n"
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--header":
        write_header(sys.argv[2])
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for file_name, (name, layout_type, rows) in LAYOUTS.items():
        data = layout_bytes(name, layout_type, rows())
        path = os.path.join(out, file_name)
        write_if_changed(path, data)


if __name__ == "__main__":
    main()
