#!/usr/bin/env python3
"""Writes the record files Keyloom is installed with, and its new-user defaults.

    make_record_files.py SYSDAT_DIR DEFCONFIG_SOURCE

SYSDAT_DIR/user.dat and SYSDAT_DIR/action.dat: a 512-byte header area with the file's tag,
version, no records and the time of the build; no records follow. A file that is already a
record file of the right tag and version is left as it is.
SYSDAT_DIR/DefConfig.ini: DEFCONFIG_SOURCE (UTF-8) in the ANSI code page 936 with CR LF ends.
"""
import datetime
import os
import struct
import sys

HEADER_AREA = 512


def system_time(moment):
    # SYSTEMTIME: year, month, day of week (0 = Sunday), day, hour, minute, second, ms.
    return struct.pack("<8H", moment.year, moment.month, (moment.weekday() + 1) % 7,
                       moment.day, moment.hour, moment.minute, moment.second,
                       moment.microsecond // 1000)


def record_file_header(tag, version, moment):
    stamp = system_time(moment)
    header = struct.pack("<12sIII", tag.encode("ascii"), version, 0, 0) + stamp + stamp
    return header.ljust(HEADER_AREA, b"\0")


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def is_record_file_of(path, data):
    """A file that already has this tag and version is kept: it may hold records that a run of
    the program in the build folder made."""
    try:
        with open(path, "rb") as f:
            old = f.read(HEADER_AREA)
    except OSError:
        return False
    return len(old) == HEADER_AREA and old[:16] == data[:16]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sysdat, source = sys.argv[1], sys.argv[2]
    os.makedirs(sysdat, exist_ok=True)
    now = datetime.datetime.now()
    for name, tag, version in (("user.dat", "USEINFO", 0x105), ("action.dat", "ACTION", 256)):
        path = os.path.join(sysdat, name)
        data = record_file_header(tag, version, now)
        if not is_record_file_of(path, data):
            write_if_changed(path, data)
    with open(source, encoding="utf-8") as f:
        text = f.read()
    ini = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("gbk")
    write_if_changed(os.path.join(sysdat, "DefConfig.ini"), ini)


if __name__ == "__main__":
    main()
