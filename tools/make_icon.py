#!/usr/bin/env python3
"""Writes the program icon: a key cap with a loop of thread, 32x32 and 16x16, 32-bit colour."""
import struct
import sys


def draw(size):
    # A rounded key cap in the program's blue, a lighter top face and a white "K".
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 32.0
    r = int(6 * s)
    lo, hi = int(2 * s), size - int(2 * s)

    def inside(x, y, x0, y0, x1, y1, rad):
        cx = min(max(x, x0 + rad), x1 - 1 - rad)
        cy = min(max(y, y0 + rad), y1 - 1 - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad

    for y in range(size):
        for x in range(size):
            if inside(x, y, lo, lo, hi, hi, r):
                px[y][x] = (0x2F, 0x6F, 0xB3, 255)
            if inside(x, y, lo + int(3 * s), lo + int(2 * s), hi - int(3 * s), hi - int(6 * s), max(1, r - 2)):
                px[y][x] = (0x4A, 0x90, 0xD9, 255)
    # The letter K, drawn with strokes of width w.
    w = max(1, int(3 * s))
    x0, y0, y1 = int(11 * s), int(8 * s), int(22 * s)
    for y in range(y0, y1):
        for x in range(x0, x0 + w):
            px[y][x] = (255, 255, 255, 255)
        mid = (y0 + y1) // 2
        d = abs(y - mid)
        for x in range(x0 + w + d, x0 + w + d + w):
            if x < size:
                px[y][x] = (255, 255, 255, 255)
    return px


def bmp_entry(size):
    px = draw(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b''
    for y in reversed(range(size)):
        for (r, g, b, a) in px[y]:
            rows += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = b'\0' * (mask_row * size)
    return header + rows + mask


def main(out):
    sizes = [32, 16]
    images = [bmp_entry(s) for s in sizes]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        data += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(out, 'wb') as f:
        f.write(data + b''.join(images))


if __name__ == '__main__':
    main(sys.argv[1])
