#!/usr/bin/env python3
"""Writes a keyboard lesson set (.btf) from its INI source, in either form.

  make_btf.py binary SOURCE.ini OUT.btf   the binary form: a 280-byte header, 644-byte lessons
  make_btf.py text   SOURCE.ini OUT.btf   the text form, checked, with CR LF line ends

The source is the text form itself; LessonCount may be left out (the lessons are counted).
Every field is checked against the limits the program reads.
"""
import configparser
import struct
import sys

HEADER = struct.Struct("<8s260sihhi")          # 280 bytes
LESSON = struct.Struct("<64s260s260sBB2xi16si32x")  # 644 bytes
assert HEADER.size == 280 and LESSON.size == 644


def fail(msg):
    sys.exit("make_btf: " + msg)


def read_source(path):
    cp = configparser.ConfigParser(interpolation=None, comment_prefixes=(";",), inline_comment_prefixes=None)
    cp.optionxform = str
    with open(path, encoding="utf-8") as f:
        cp.read_file(f)
    h = cp["Header"]
    if h.get("Tag") != "KBTRAIN":
        fail("%s: [Header] Tag must be KBTRAIN" % path)
    lessons = []
    n = 0
    while cp.has_section("Lesson_%d" % n):
        s = cp["Lesson_%d" % n]
        keys = [int(k) for k in s.get("KeyIndex", "").split()]
        lesson = {
            "Name": s.get("Name", ""), "Description": s.get("Description", ""), "Tips": s.get("Tips", ""),
            "Level": int(s.get("Level", "0")), "Timing": int(s.get("Timing", "3")), "KeyIndex": keys,
        }
        for field, limit in (("Name", 63), ("Description", 259), ("Tips", 259)):
            if len(lesson[field].encode("gbk")) > limit:
                fail("Lesson_%d %s is longer than %d bytes" % (n, field, limit))
        if not 1 <= len(keys) <= 15 or any(not 0 <= k < 255 for k in keys):
            fail("Lesson_%d needs 1 to 15 key numbers below 255" % n)
        if not 0 <= lesson["Level"] <= 255 or lesson["Timing"] <= 0:
            fail("Lesson_%d: bad Level or Timing" % n)
        lessons.append(lesson)
        n += 1
    if not lessons:
        fail("%s has no lessons" % path)
    if "LessonCount" in h and int(h["LessonCount"]) != len(lessons):
        fail("LessonCount says %s, the file has %d lessons" % (h["LessonCount"], len(lessons)))
    header = {
        "Name": h.get("Name", ""), "Version": int(h.get("Version", "0")),
        "TrainType": int(h.get("TrainType", "0")), "KeyboardLayoutType": int(h.get("KeyboardLayoutType", "0")),
    }
    if len(header["Name"].encode("gbk")) > 259 or not 0 <= header["KeyboardLayoutType"] <= 2:
        fail("bad [Header] Name or KeyboardLayoutType")
    return header, lessons


def write_binary(header, lessons, out):
    group = 1 if header["TrainType"] == 2 else 0
    data = HEADER.pack(b"KBTRAIN", header["Name"].encode("gbk"), len(lessons), header["Version"],
                       header["TrainType"], header["KeyboardLayoutType"])
    for number, l in enumerate(lessons, 1):
        keys = bytes(l["KeyIndex"]) + b"\xff" * (16 - len(l["KeyIndex"]))
        data += LESSON.pack(l["Name"].encode("gbk"), l["Description"].encode("gbk"), l["Tips"].encode("gbk"),
                            number, l["Level"], group, keys, l["Timing"])
    with open(out, "wb") as f:
        f.write(data)


def write_text(header, lessons, out):
    lines = ["[Header]", "Tag=KBTRAIN", "Name=" + header["Name"], "LessonCount=%d" % len(lessons),
             "Version=%d" % header["Version"], "TrainType=%d" % header["TrainType"],
             "KeyboardLayoutType=%d" % header["KeyboardLayoutType"], ""]
    for n, l in enumerate(lessons):
        lines += ["[Lesson_%d]" % n, "Name=" + l["Name"], "Description=" + l["Description"],
                  "Tips=" + l["Tips"], "Level=%d" % l["Level"], "Timing=%d" % l["Timing"],
                  "KeyIndex=" + " ".join(str(k) for k in l["KeyIndex"]), ""]
    with open(out, "wb") as f:
        f.write("\r\n".join(lines).encode("gbk"))


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("binary", "text"):
        fail("usage: make_btf.py binary|text SOURCE.ini OUT.btf")
    header, lessons = read_source(sys.argv[2])
    (write_binary if sys.argv[1] == "binary" else write_text)(header, lessons, sys.argv[3])


if __name__ == "__main__":
    main()
