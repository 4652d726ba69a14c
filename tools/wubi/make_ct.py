#!/usr/bin/env python3
"""Builds Quillet's Wubi 86 code table (.ct) from Rime's wubi86.dict.yaml.

The table is GBK text, one record per line: the word directly followed by its codes,
blank-separated, LF line ends. It holds every single character of the dictionary that GBK
can encode and then the most frequent words, as many as fit in 512000 bytes (all Quillet
reads). Records are ordered by frequency, so that the candidates of every code come in the
order a typist expects (Quillet lists them in file order).

Usage: make_ct.py DICT.yaml OUT.ct [--limit BYTES]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rime_dict import read_entries  # noqa: E402

LIMIT = 512000


def read_dict(path):
    """(text, code, weight, order) of every entry of a Rime dictionary."""
    return read_entries(path)


def usable(text, code):
    # 'z' is Wubi's wildcard key (the dictionary keeps symbols there); codes are 1-4 letters.
    if not code.isascii() or not code.isalpha() or not code.islower() or not 1 <= len(code) <= 4:
        return False
    if code.startswith("z"):
        return False
    # A record's word is its characters of 128 and above: no ASCII inside a word.
    if any(ord(c) < 0x100 for c in text):
        return False
    try:
        text.encode("gbk")
    except UnicodeEncodeError:
        return False
    return True


def build(entries, limit):
    words = {}  # text -> {"codes": {code: weight}, "weight": max, "order": first}
    for text, code, weight, order in entries:
        if not usable(text, code):
            continue
        w = words.setdefault(text, {"codes": {}, "weight": 0, "order": order})
        w["codes"][code] = max(weight, w["codes"].get(code, 0))
        w["weight"] = max(w["weight"], weight)

    def line(text, info):
        # Shortest code first (what a typist keys), then by weight.
        codes = sorted(info["codes"], key=lambda c: (len(c), -info["codes"][c], c))
        return (text + " ".join(codes) + "\n").encode("gbk")

    by_rank = sorted(words.items(), key=lambda kv: (-kv[1]["weight"], kv[1]["order"]))
    chosen, size = [], 0
    for text, info in by_rank:  # every single character, whatever it costs
        if len(text) == 1:
            data = line(text, info)
            chosen.append((info["weight"], info["order"], data))
            size += len(data)
    if size > limit:
        sys.exit("make_ct: the single characters alone take %d bytes, over %d" % (size, limit))
    for text, info in by_rank:  # then words, most frequent first, while they fit
        if len(text) > 1:
            data = line(text, info)
            if size + len(data) > limit:
                continue
            chosen.append((info["weight"], info["order"], data))
            size += len(data)
    chosen.sort(key=lambda c: (-c[0], c[1]))
    return b"".join(c[2] for c in chosen)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dict")
    ap.add_argument("out")
    ap.add_argument("--limit", type=int, default=LIMIT)
    args = ap.parse_args()
    data = build(read_dict(args.dict), args.limit)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
