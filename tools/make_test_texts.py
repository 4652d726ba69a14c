#!/usr/bin/env python3
"""Writes the timed-test texts into the program folder.

    make_test_texts.py SOURCE_DIR OUT_DIR [--fortunes DIR --bible PROGRAM]

Every SOURCE_DIR/*.txt (UTF-8) becomes OUT_DIR/<same name> with CR LF line ends: in UTF-16LE
with the byte-order mark FF FE when the name contains "(Unicode)", otherwise in the ANSI code
page 936 (GBK). A character that GBK cannot hold, or a file above the 32768 bytes the program
reads, is an error. With --fortunes and --bible the texts taken from Debian packages are
written as well (tools/make_package_texts.py). Any other *.txt of OUT_DIR (a text renamed or
dropped since the last build) is removed.
"""
import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from genutil import write_if_changed  # noqa: E402

MAX_BYTES = 32768  # what the program reads of a test text


def encode(name, text):
    """The bytes of the test text file NAME holding TEXT (LF or CR LF line ends)."""
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    if "(Unicode)" in name:
        data = b"\xff\xfe" + text.encode("utf-16-le")
    else:
        data = text.encode("cp936")
    if len(data) > MAX_BYTES:
        raise ValueError("%s: %d bytes, more than the %d read" % (name, len(data), MAX_BYTES))
    return data


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--fortunes")
    ap.add_argument("--bible")
    a = ap.parse_args()
    texts = {}
    for path in sorted(glob.glob(os.path.join(a.source, "*.txt"))):
        with open(path, encoding="utf-8") as f:
            texts[os.path.basename(path)] = f.read()
    if a.fortunes or a.bible:
        if not (a.fortunes and a.bible):
            sys.exit("make_test_texts: --fortunes and --bible go together")
        from make_package_texts import package_texts
        texts.update(package_texts(a.fortunes, a.bible))
    os.makedirs(a.out, exist_ok=True)
    for name, text in texts.items():
        try:
            data = encode(name, text)
        except (ValueError, UnicodeEncodeError) as e:
            sys.exit("make_test_texts: %s: %s" % (name, e))
        write_if_changed(os.path.join(a.out, name), data)
    for path in glob.glob(os.path.join(a.out, "*.txt")):
        if os.path.basename(path) not in texts:
            os.remove(path)


if __name__ == "__main__":
    main()
