#!/usr/bin/env python3
"""Writes SysDat\\dictionary.txt, the word list of generated practice text, from Debian's English
word list (wamerican, /usr/share/dict/words).

The program reads at most 65536 bytes and splits the list at blanks only, so the words go on
lines that begin and end with a blank. The words are chosen for the keyboard course: first those
that use only the keys of its early lessons, stage by stage, so that even the home row has real
words to type, then a spread over the whole list.

  make_dictionary.py /usr/share/dict/words OUT.txt
"""
import os
import sys

LIMIT = 65536
# The letters the course has introduced after each of its stages.
STAGES = ["asdfjkl", "gh", "ei", "rtuy", "wo", "qp", "vbnm", "c", "x", "z"]
PER_STAGE = 450
# Two-letter entries of the list are mostly abbreviations; these are words.
TWO_LETTER = set("am an as at be by do go he hi if in is it me my no of oh ok on or ox so to up us we".split())
# Words a typing course for all ages leaves out.
AVOID_PARTS = ("fuck", "shit", "cunt", "nigg", "whor", "slut", "bitch", "piss", "twat", "dick", "cock")
AVOID_WORDS = set("ass asses arse fag fags faggot dyke dykes kike kikes spic spics chink chinks gook gooks "
                  "wop wops tit tits crap damn hell jap japs homo homos pussy pussies bastard bastards".split())


def suitable(w):
    if len(w) == 2 and w not in TWO_LETTER:
        return False
    return w not in AVOID_WORDS and not any(p in w for p in AVOID_PARTS)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_dictionary.py WORDS OUT.txt")
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        words = sorted({w.strip() for w in f
                        if w.strip().isascii() and w.strip().isalpha() and w.strip().islower()
                        and 2 <= len(w.strip()) <= 8})
    words = [w for w in words if suitable(w)]
    chosen, taken = [], set()
    letters = ""
    for stage in STAGES:
        letters += stage
        fits = [w for w in words if w not in taken and set(w) <= set(letters)]
        # Short, common-looking words first; a spread when there are many.
        fits.sort(key=lambda w: (abs(len(w) - 5), w))
        for w in fits[:PER_STAGE]:
            chosen.append(w)
            taken.add(w)
    rest = [w for w in words if w not in taken]
    step = max(1, len(rest) // 6000)
    chosen += rest[::step]

    lines, line, size = [], [], 0
    for w in chosen:
        line.append(w)
        if len(line) == 12:
            text = " " + " ".join(line) + " \r\n"
            if size + len(text) > LIMIT:
                break
            lines.append(text)
            size += len(text)
            line = []
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
    with open(sys.argv[2], "wb") as f:
        f.write("".join(lines).encode("ascii"))


if __name__ == "__main__":
    main()
