#!/usr/bin/env python3
"""Writes the timed-test texts into the program folder.

    make_test_texts.py SOURCE_DIR OUT_DIR

Every SOURCE_DIR/*.txt (UTF-8) becomes OUT_DIR/<same name> with CR LF line ends: in UTF-16LE
with the byte-order mark FF FE when the name contains "(Unicode)", otherwise in the ANSI code
page 936 (GBK). A character that GBK cannot hold is an error.
"""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from genutil import write_if_changed  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(src, "*.txt"))):
        name = os.path.basename(path)
        with open(path, encoding="utf-8") as f:
            text = f.read().replace("\r\n", "\n").replace("\n", "\r\n")
        if "(Unicode)" in name:
            data = b"\xff\xfe" + text.encode("utf-16-le")
        else:
            data = text.encode("cp936")
        target = os.path.join(out, name)
        write_if_changed(target, data)


if __name__ == "__main__":
    main()
