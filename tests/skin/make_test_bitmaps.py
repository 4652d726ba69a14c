#!/usr/bin/env python3
"""Writes the true-colour bitmap the skin tests compile in: 24 bits per pixel, no colour table."""
import struct
import sys

w, h = 4, 2
rows = b''
for y in range(h):
    row = b''.join(bytes((0x3B, 0x6D, 0x9D)) for _ in range(w))   # blue, green, red
    rows += row + b'\0' * ((4 - len(row) % 4) % 4)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 0, 0, 0, 0)
with open(sys.argv[1], 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(rows), 0, 0, 54) + info + rows)
