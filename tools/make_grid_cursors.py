#!/usr/bin/env python3
"""Writes the record grid header's two resize cursors as 32x32 monochrome .cur files: the
column-edge cursor (resource 241) and the cursor over the edge of a column almost hidden under
the frozen columns (resource 242), whose double bar says a column lies there.
Usage: make_grid_cursors.py RESIZE.cur HIDDEN_RESIZE.cur"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cursors import cursor  # noqa: E402

# '#' black, 'o' white, anything else transparent; rows from the top. Hot spot at the bar.
RESIZE = [
    "          ###",
    "          #o#",
    "          #o#",
    "          #o#",
    "          #o#",
    "          #o#",
    "    ##    #o#    ##",
    "   #o#    #o#    #o#",
    "  #oo######o######oo#",
    " #ooooooooooooooooooo#",
    "  #oo######o######oo#",
    "   #o#    #o#    #o#",
    "    ##    #o#    ##",
    "          #o#",
    "          #o#",
    "          #o#",
    "          #o#",
    "          #o#",
    "          ###",
]

HIDDEN_RESIZE = [
    "         #####",
    "         #o#o#",
    "         #o#o#",
    "         #o#o#",
    "         #o#o#",
    "         #o#o#",
    "    ##   #o#o#   ##",
    "   #o#   #o#o#   #o#",
    "  #oo#####o#o#####oo#",
    " #ooooooooo#ooooooooo#",
    "  #oo#####o#o#####oo#",
    "   #o#   #o#o#   #o#",
    "    ##   #o#o#   ##",
    "         #o#o#",
    "         #o#o#",
    "         #o#o#",
    "         #o#o#",
    "         #o#o#",
    "         #####",
]


def main(resize_path, hidden_path):
    with open(resize_path, "wb") as f:
        f.write(cursor(RESIZE, (11, 9)))
    with open(hidden_path, "wb") as f:
        f.write(cursor(HIDDEN_RESIZE, (11, 9)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
