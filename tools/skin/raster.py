"""A small RGB canvas with antialiased flat shapes, a shared 256-colour palette and 8-bit BMP output.

Shapes are filled with integer-aligned interiors (fast row slices) and antialiased edges computed
from signed distances, so that flat art stays crisp at 96 dpi and needs few palette entries.
"""
import colorsys
import math
import struct

KEY = (255, 0, 255)   # the transparent colour: every transparent sprite has it at its top-left pixel


def hls(h, l, s):
    """RGB bytes of a hue in degrees and lightness/saturation in 0..1."""
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, max(0.0, min(1.0, l)), max(0.0, min(1.0, s)))
    return (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Palette:
    """256 entries; every picture is mapped to its nearest entries."""

    def __init__(self, colours):
        colours = list(dict.fromkeys(colours))
        if len(colours) > 256:
            raise ValueError("palette has %d colours" % len(colours))
        while len(colours) < 256:
            colours.append((0, 0, 0))
        self.colours = colours
        self._cache = {}

    def index(self, c):
        i = self._cache.get(c)
        if i is None:
            best, bd = 0, 1 << 30
            for n, p in enumerate(self.colours):
                d = (p[0] - c[0]) ** 2 * 3 + (p[1] - c[1]) ** 2 * 4 + (p[2] - c[2]) ** 2 * 2
                if d < bd:
                    best, bd = n, d
                    if d == 0:
                        break
            # The key colour is never the nearest match of anything else.
            if self.colours[best] == KEY and c != KEY:
                best = self._nearest_without_key(c)
            self._cache[c] = i = best
        return i

    def _nearest_without_key(self, c):
        best, bd = 1, 1 << 30
        for n, p in enumerate(self.colours):
            if p == KEY:
                continue
            d = (p[0] - c[0]) ** 2 * 3 + (p[1] - c[1]) ** 2 * 4 + (p[2] - c[2]) ** 2 * 2
            if d < bd:
                best, bd = n, d
        return best

    def riff(self):
        """The palette as a RIFF PAL file: version 0x300, 256 entries of 4 bytes. The program reads
        byte 0 of an entry as blue, byte 1 as green and byte 2 as red, so they are stored so."""
        data = struct.pack('<HH', 0x300, 256) + b''.join(bytes((b, g, r, 0)) for (r, g, b) in self.colours)
        chunk = b'data' + struct.pack('<I', len(data)) + data
        return b'RIFF' + struct.pack('<I', 4 + len(chunk)) + b'PAL ' + chunk


class Canvas:
    def __init__(self, w, h, fill=(255, 255, 255), key=KEY):
        self.w, self.h = w, h
        self.key = key   # transparent pixels: shapes cover them or leave them, never blend with them
        self.px = [list([fill] * w) for _ in range(h)]

    # -- plain fills ---------------------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        """Fills [x0, x1) x [y0, y1)."""
        x0, y0, x1, y1 = (int(round(v)) for v in (x0, y0, x1, y1))
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(self.w, x1), min(self.h, y1)
        if x1 <= x0:
            return
        for y in range(y0, y1):
            self.px[y][x0:x1] = [c] * (x1 - x0)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        for y in range(max(0, y0), min(self.h, y1)):
            t = (y - y0) / max(1, (y1 - y0 - 1))
            self.rect(x0, y, x1, y + 1, mix(top, bottom, t))

    def blend(self, x, y, c, a):
        if 0 <= x < self.w and 0 <= y < self.h and a > 0:
            old = self.px[y][x]
            if a >= 1:
                self.px[y][x] = c
            elif old == self.key:
                # Transparent pixels are either kept or covered: a blend would tint the edge with
                # the key colour.
                if a >= 0.5:
                    self.px[y][x] = c
            else:
                self.px[y][x] = mix(old, c, a)

    def blit(self, src, dx, dy, sx=0, sy=0, w=None, h=None):
        w = src.w if w is None else w
        h = src.h if h is None else h
        for y in range(h):
            if 0 <= dy + y < self.h and 0 <= sy + y < src.h:
                row = src.px[sy + y][sx:sx + w]
                for x, c in enumerate(row):
                    if 0 <= dx + x < self.w:
                        self.px[dy + y][dx + x] = c

    # -- antialiased shapes by signed distance ---------------------------------------------------
    def sdf_fill(self, bbox, dist, c, opacity=1.0):
        x0, y0, x1, y1 = bbox
        for y in range(max(0, int(math.floor(y0))), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(math.floor(x0))), min(self.w, int(math.ceil(x1)) + 1)):
                d = dist(x + 0.5, y + 0.5)
                a = 0.5 - d
                if a > 0:
                    self.blend(x, y, c, min(1.0, a) * opacity)

    def round_rect(self, x0, y0, x1, y1, r, c, opacity=1.0):
        """A filled rounded rectangle over [x0, x1) x [y0, y1) with corner radius r."""
        r = max(0.0, min(r, (x1 - x0) / 2.0, (y1 - y0) / 2.0))
        ri = int(math.ceil(r))
        integral = all(float(v).is_integer() for v in (x0, y0, x1, y1))
        if integral and opacity >= 1.0 and x1 - x0 > 2 * ri and y1 - y0 > 2 * ri:
            self.rect(x0 + ri, y0, x1 - ri, y1, c)
            self.rect(x0, y0 + ri, x0 + ri, y1 - ri, c)
            self.rect(x1 - ri, y0 + ri, x1, y1 - ri, c)
            spans = [(x0, y0, x0 + ri, y0 + ri), (x1 - ri, y0, x1, y0 + ri),
                     (x0, y1 - ri, x0 + ri, y1), (x1 - ri, y1 - ri, x1, y1)]
        else:
            spans = [(x0, y0, x1, y1)]

        def dist(px, py):
            cx = min(max(px, x0 + r), x1 - r)
            cy = min(max(py, y0 + r), y1 - r)
            if r <= 0:
                return max(x0 - px, px - x1, y0 - py, py - y1)
            return math.hypot(px - cx, py - cy) - r if (px - cx or py - cy) else \
                max(x0 - px, px - x1, y0 - py, py - y1)

        for (a, b, cc, d) in spans:
            self.sdf_fill((a, b, cc - 1, d - 1), dist, c, opacity)

    def round_frame(self, x0, y0, x1, y1, r, c, width=1.0, fill=None):
        """An outline (and optional fill) of a rounded rectangle."""
        self.round_rect(x0, y0, x1, y1, r, c)
        inner = fill if fill is not None else None
        if inner is not None:
            self.round_rect(x0 + width, y0 + width, x1 - width, y1 - width, max(0, r - width), inner)

    def circle(self, cx, cy, r, c, opacity=1.0):
        self.sdf_fill((cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1),
                      lambda px, py: math.hypot(px - cx, py - cy) - r, c, opacity)

    def ring(self, cx, cy, r, width, c, opacity=1.0):
        self.sdf_fill((cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1),
                      lambda px, py: abs(math.hypot(px - cx, py - cy) - (r - width / 2.0)) - width / 2.0, c, opacity)

    def line(self, ax, ay, bx, by, width, c, opacity=1.0):
        """A stroke with round caps from (ax, ay) to (bx, by)."""
        hw = width / 2.0
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy

        def dist(px, py):
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
            return math.hypot(px - ax - t * dx, py - ay - t * dy) - hw

        self.sdf_fill((min(ax, bx) - hw - 1, min(ay, by) - hw - 1, max(ax, bx) + hw + 1, max(ay, by) + hw + 1),
                      dist, c, opacity)

    def polyline(self, pts, width, c):
        for (a, b) in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], width, c)

    def arc(self, cx, cy, r, a0, a1, width, c, steps=24):
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        self.polyline(pts, width, c)

    def filled_shape(self, pts, c):
        """Any simple polygon (concave too), 4x4 supersampled by the even-odd rule."""
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        edges = list(zip(pts, pts[1:] + pts[:1]))

        def inside(px, py):
            n = False
            for (a, b) in edges:
                if (a[1] > py) != (b[1] > py):
                    if px < a[0] + (py - a[1]) * (b[0] - a[0]) / (b[1] - a[1]):
                        n = not n
            return n

        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            for x in range(max(0, int(min(xs))), min(self.w, int(max(xs)) + 1)):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                if hits:
                    self.blend(x, y, c, hits / 16.0)

    def polygon(self, pts, c, opacity=1.0):
        """A convex polygon, points in clockwise screen order."""
        edges = []
        for (a, b) in zip(pts, pts[1:] + pts[:1]):
            ex, ey = b[0] - a[0], b[1] - a[1]
            n = math.hypot(ex, ey) or 1.0
            edges.append((a, ey / n, -ex / n))

        def dist(px, py):
            return max((px - a[0]) * nx + (py - a[1]) * ny for (a, nx, ny) in edges)

        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.sdf_fill((min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1), dist, c, opacity)

    # -- output ----------------------------------------------------------------------------------
    def save_bmp(self, path, palette):
        """An 8-bit bottom-up BMP with the full palette as its colour table."""
        stride = (self.w + 3) & ~3
        rows = []
        for y in reversed(range(self.h)):
            row = bytes(palette.index(c) for c in self.px[y])
            rows.append(row + b'\0' * (stride - self.w))
        pixels = b''.join(rows)
        table = b''.join(bytes((b, g, r, 0)) for (r, g, b) in palette.colours)
        offset = 14 + 40 + len(table)
        header = b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 8, 0, len(pixels), 3780, 3780, 256, 0)
        with open(path, 'wb') as f:
            f.write(header + info + table + pixels)


def read_bmp(path):
    """(width, height, bits per pixel, colour table, rows top-down of colour tuples) of an 8-bit BMP."""
    data = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    size, w, h, planes, bpp, comp, _, _, _, used, _ = struct.unpack_from('<IiiHHIIiiII', data, 14)
    ncol = used or (1 << bpp if bpp <= 8 else 0)
    table = [tuple(data[14 + size + 4 * i + k] for k in (2, 1, 0)) for i in range(ncol)]
    rows = []
    if bpp == 8:
        stride = (w + 3) & ~3
        for y in range(abs(h)):
            src = y if h < 0 else abs(h) - 1 - y
            start = offset + src * stride
            rows.append([table[i] for i in data[start:start + w]])
    return w, abs(h), bpp, table, rows
