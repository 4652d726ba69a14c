#!/usr/bin/env python3
"""Checks that the built-in string table and the English string file agree.

    python3 tools/check_strings.py [repository root]

Reads res/strings.rc, data/SysDat/gbo_StringRes.txt and data/SysDat/gbo_tipsofday.txt and
fails (exit code 1, one line per problem) when
  - an id of the built-in table is missing from the string file or has another text there,
  - the string file holds an id that is neither in the table nor one of the file-only ids,
  - a file-only id has crept into the table, or an id is defined twice,
  - the string file lacks the key "type", is not ASCII with CR LF line ends, or has a line
    the program would split (2047 bytes or more),
  - the tips file is not ASCII with CR LF line ends or has empty lines.
"""

import os
import re
import sys

# Read from the built-in table only (file names, settings value names): the string file
# leaves them out, and a copy there would be ignored.
TABLE_ONLY = {50000, 50001, 50002, 129, 130, 131, 132, 133, 134, 135, 136, 146, 166}

# Held only by the string file.
FILE_ONLY = {52051, 52052, 52104, 52109, 52172, 52184, 52186, 57005}

# The string file gives these a text of its own (the built-in 57001 names another game).
OWN_TEXT = {57001}

# Must be in the string file with exactly this text.
REQUIRED = {160: "Quillet.dll"}

MAX_LINE = 2047  # bytes; the program reads lines into a 2048-byte buffer


def parse_rc(text, problems):
    """Returns {id: text} of the STRINGTABLE blocks of a resource script."""
    table = {}
    inside = False
    entry = re.compile(r'^(\d+)\s*,?\s*"((?:[^"\\]|""|\\.)*)"\s*$')
    for number, raw in enumerate(text.split("\n"), 1):
        line = raw.strip()
        if not line or line.startswith("//"):
            continue
        if not inside:
            if line == "STRINGTABLE":
                continue
            if line in ("BEGIN", "{"):
                inside = True
                continue
            problems.append("strings.rc:%d: unexpected line outside STRINGTABLE: %s" % (number, line))
            continue
        if line in ("END", "}"):
            inside = False
            continue
        m = entry.match(line)
        if not m:
            problems.append("strings.rc:%d: cannot read: %s" % (number, line))
            continue
        sid = int(m.group(1))
        value = unescape_rc(m.group(2), number, problems)
        if sid in table:
            problems.append("strings.rc:%d: id %d defined twice" % (number, sid))
            continue
        table[sid] = value
    if inside:
        problems.append("strings.rc: STRINGTABLE not closed")
    return table


def unescape_rc(body, number, problems):
    out = []
    i = 0
    simple = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "r": "\r", "a": "\a"}
    while i < len(body):
        ch = body[i]
        if ch == '"':  # "" inside a string is one quote
            out.append('"')
            i += 2
        elif ch == "\\":
            nxt = body[i + 1]
            if nxt not in simple:
                problems.append("strings.rc:%d: unknown escape \\%s" % (number, nxt))
            out.append(simple.get(nxt, nxt))
            i += 2
        else:
            out.append(ch)
            i += 1
    return "".join(out)


def split_crlf(data, name, problems):
    """Splits bytes into lines, checking ASCII and CR LF line ends."""
    if any(b > 126 or (b < 32 and b not in (9, 10, 13)) for b in data):
        problems.append("%s: not plain ASCII text" % name)
    text = data.decode("ascii", "replace")
    if "\r" in text.replace("\r\n", ""):
        problems.append("%s: a CR without LF" % name)
    if "\n" in text.replace("\r\n", ""):
        problems.append("%s: a line ends in LF without CR" % name)
    if not text.endswith("\r\n"):
        problems.append("%s: the last line has no CR LF" % name)
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def parse_string_file(data, problems):
    """Reads the string file the way the program does; returns {key: text} (first one wins)."""
    entries = {}
    for number, line in enumerate(split_crlf(data, "gbo_StringRes.txt", problems), 1):
        if len(line.encode("ascii", "replace")) >= MAX_LINE:
            problems.append("gbo_StringRes.txt:%d: line too long" % number)
        body = line.lstrip(" \t=")
        if not body or body.startswith("'"):
            continue
        key, sep, value = body.partition("=")
        key = key.rstrip(" \t").lower()
        value = re.sub(r"\\[nN]", "\n", value) if sep else ""
        if key in entries:
            problems.append("gbo_StringRes.txt:%d: key %s defined twice" % (number, key))
            continue
        entries[key] = value
    return entries


def check(root):
    problems = []
    with open(os.path.join(root, "res", "strings.rc"), "rb") as f:
        rc_data = f.read()
    try:
        rc_text = rc_data.decode("ascii")
    except UnicodeDecodeError:
        problems.append("strings.rc: not plain ASCII")
        rc_text = rc_data.decode("ascii", "replace")
    table = parse_rc(rc_text.replace("\r\n", "\n"), problems)

    with open(os.path.join(root, "data", "SysDat", "gbo_StringRes.txt"), "rb") as f:
        entries = parse_string_file(f.read(), problems)

    if "type" not in entries:
        problems.append('gbo_StringRes.txt: the key "type" is missing')
    file_ids = {}
    for key, value in entries.items():
        if key == "type":
            continue
        if not key.isdigit():
            problems.append("gbo_StringRes.txt: key %r is not a string id" % key)
            continue
        file_ids[int(key)] = value

    for sid in sorted(TABLE_ONLY - set(table)):
        problems.append("id %d: missing from the built-in table" % sid)
    for sid in sorted(FILE_ONLY & set(table)):
        problems.append("id %d: belongs to the string file only, but is in the built-in table" % sid)
    for sid in sorted(FILE_ONLY - set(file_ids)):
        problems.append("id %d: missing from the string file" % sid)
    for sid, text in sorted(table.items()):
        if sid in TABLE_ONLY:
            continue
        if sid not in file_ids:
            problems.append("id %d: in the built-in table but not in the string file" % sid)
        elif sid not in OWN_TEXT and file_ids[sid] != text:
            problems.append("id %d: texts differ: table %r, string file %r" % (sid, text, file_ids[sid]))
    for sid in sorted(set(file_ids) - set(table) - FILE_ONLY):
        problems.append("id %d: in the string file but not in the built-in table" % sid)
    for sid, text in REQUIRED.items():
        if file_ids.get(sid) != text:
            problems.append("id %d: the string file must hold %r" % (sid, text))

    with open(os.path.join(root, "data", "SysDat", "gbo_tipsofday.txt"), "rb") as f:
        tips = split_crlf(f.read(), "gbo_tipsofday.txt", problems)
    if len(tips) < 2:
        problems.append("gbo_tipsofday.txt: needs a first-use tip and at least one more")
    for number, tip in enumerate(tips, 1):
        if not tip.strip():
            problems.append("gbo_tipsofday.txt:%d: empty tip" % number)
        if len(tip) >= MAX_LINE:
            problems.append("gbo_tipsofday.txt:%d: tip too long for the panel" % number)
    return problems, len(table), len(file_ids), len(tips)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems, n_table, n_file, n_tips = check(root)
    for p in problems:
        print(p)
    if problems:
        print("check_strings: %d problem(s)" % len(problems))
        return 1
    print("check_strings: %d built-in strings, %d in the string file, %d tips: ok" % (n_table, n_file, n_tips))
    return 0


if __name__ == "__main__":
    sys.exit(main())
