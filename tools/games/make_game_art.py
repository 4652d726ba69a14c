#!/usr/bin/env python3
"""Draws the pictures of the five typing games and writes their resource script.

    make_game_art.py OUT_DIR

OUT_DIR/games/*.bmp (24-bit) and OUT_DIR/games_art.rc with one BITMAP line per picture, under
the resource ids the games load. Sprite sheets have the key colour (magenta) at their top-left
pixel: the games make their masks from it. Everything is drawn here with the skin generator's
canvas, so a build always writes the same bytes.
"""
import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'skin'))
sys.path.insert(0, os.path.join(HERE, '..'))
from raster import KEY, Canvas, hls, mix  # noqa: E402
from genutil import write_if_changed  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


# -- drawing helpers ------------------------------------------------------------------------------
def ellipse(c, cx, cy, rx, ry, col, opacity=1.0):
    m = min(rx, ry)
    c.sdf_fill((cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1),
               lambda px, py: (math.hypot((px - cx) / rx, (py - cy) / ry) - 1.0) * m, col, opacity)


def shaded_ellipse(c, cx, cy, rx, ry, base, light=0.35, dark=0.35):
    """An ellipse with a darker lower rim and a highlight, for round bodies."""
    ellipse(c, cx, cy, rx, ry, mix(base, BLACK, dark))
    ellipse(c, cx - rx * 0.08, cy - ry * 0.1, rx * 0.9, ry * 0.86, base)
    ellipse(c, cx - rx * 0.35, cy - ry * 0.4, rx * 0.3, ry * 0.22, mix(base, WHITE, light + 0.3))


def star(c, cx, cy, r, col, points=5, inner=0.45, rot=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180.0 / points)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.filled_shape(pts, col)


def heart(c, cx, cy, s, col):
    ellipse(c, cx - s * 0.27, cy - s * 0.12, s * 0.3, s * 0.28, col)
    ellipse(c, cx + s * 0.27, cy - s * 0.12, s * 0.3, s * 0.28, col)
    c.filled_shape([(cx - s * 0.55, cy - 0.02 * s), (cx + s * 0.55, cy - 0.02 * s), (cx, cy + s * 0.5)], col)
    ellipse(c, cx - s * 0.3, cy - s * 0.2, s * 0.1, s * 0.08, mix(col, WHITE, 0.6))


def burst(c, cx, cy, r, t, seed=0):
    """An explosion at stage t (0..1): a fireball that grows, then breaks into smoke and sparks."""
    grow = min(1.0, 0.35 + t * 1.2)
    fade = max(0.0, (t - 0.55) / 0.45)
    rr = r * grow
    outer = mix((255, 120, 20), (90, 80, 80), fade)
    mid = mix((255, 200, 40), (140, 130, 120), fade)
    core = mix((255, 255, 210), (190, 180, 170), fade)
    star(c, cx, cy, rr, outer, points=9, inner=0.62, rot=seed * 17)
    ellipse(c, cx, cy, rr * 0.7, rr * 0.62, mid)
    if fade < 0.8:
        ellipse(c, cx, cy, rr * 0.38 * (1 - fade * 0.5), rr * 0.32 * (1 - fade * 0.5), core)
    for i in range(7):
        a = math.radians(seed * 31 + i * 360 / 7)
        d = rr * (0.9 + t * 0.6)
        if t > 0.2:
            c.circle(cx + d * math.cos(a), cy + d * math.sin(a) * 0.8, max(1.0, 2.2 - t * 1.5), (255, 230, 120))


def mirror(src):
    out = Canvas(src.w, src.h, KEY)
    for y in range(src.h):
        out.px[y] = list(reversed(src.px[y]))
    return out


def save_bmp24(canvas, path):
    stride = (canvas.w * 3 + 3) & ~3
    rows = []
    for y in reversed(range(canvas.h)):
        row = bytearray()
        for (r, g, b) in canvas.px[y]:
            row += bytes((b, g, r))
        row += b'\0' * (stride - canvas.w * 3)
        rows.append(bytes(row))
    pixels = b''.join(rows)
    header = b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, canvas.w, canvas.h, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    write_if_changed(path, header + info + pixels)


def sheet(frames_per_row, rows, fw, fh):
    return Canvas(frames_per_row * fw, rows * fh, KEY)


def put(sheet_canvas, frame, fpr, fw, fh, sub):
    sheet_canvas.blit(sub, (frame % fpr) * fw, (frame // fpr) * fh)


# -- alien attack ---------------------------------------------------------------------------------
ALIEN_W, ALIEN_H = 95, 27


def alien_fighter(step, locked):
    """A green alien in a pod flying left; step 0..5 flickers the engine and blinks the lights."""
    s = Canvas(ALIEN_W, ALIEN_H, KEY)
    hull = (200, 60, 60) if locked else (120, 200, 90)
    dark = mix(hull, BLACK, 0.45)
    # Engine flame at the back (right), flickering.
    fl = 8 + (step % 3) * 4
    s.filled_shape([(78, 9), (78 + fl, 13.5), (78, 18)], (255, 170, 40))
    s.filled_shape([(78, 11), (78 + fl * 0.6, 13.5), (78, 16)], (255, 250, 180))
    # Wings.
    s.filled_shape([(48, 13), (70, 1), (76, 1), (66, 13)], dark)
    s.filled_shape([(48, 14), (70, 26), (76, 26), (66, 14)], dark)
    # Hull: a long pointed body.
    s.filled_shape([(3, 13.5), (20, 6), (72, 6), (80, 10), (80, 17), (72, 21), (20, 21)], dark)
    s.filled_shape([(6, 13), (21, 7.5), (71, 7.5), (78, 11), (78, 15), (71, 19), (21, 19)], hull)
    s.line(22, 10, 68, 10, 1.4, mix(hull, WHITE, 0.45))
    # Cockpit dome with the alien.
    ellipse(s, 36, 11, 11, 7, (150, 210, 240))
    ellipse(s, 36, 12, 5, 5, (90, 230, 90) if not locked else (250, 200, 60))
    s.circle(34, 11, 1.3, BLACK)
    s.circle(38, 11, 1.3, BLACK)
    ellipse(s, 32, 8, 3, 1.5, WHITE, 0.8)
    # Blinking lights.
    for i, lx in enumerate((52, 60, 68)):
        on = (step + i) % 3 == 0
        s.circle(lx, 15.5, 1.6, (255, 255, 120) if on else mix(hull, BLACK, 0.25))
    if locked:
        # A target reticle around the cockpit.
        s.ring(36, 13, 12, 1.5, (255, 40, 40))
        for (ax, ay, bx, by) in ((36, 0, 36, 4), (36, 22, 36, 26), (22, 13, 26, 13), (46, 13, 50, 13)):
            s.line(ax, ay, bx, by, 1.5, (255, 40, 40))
    return s


def saucer(step):
    s = Canvas(ALIEN_W, ALIEN_H, KEY)
    ellipse(s, 47, 20, 20, 3, (120, 255, 200), 0.5)
    ellipse(s, 47, 16, 40, 7, (90, 90, 110))
    ellipse(s, 47, 15, 38, 6, (170, 175, 195))
    ellipse(s, 47, 13, 36, 3, (215, 220, 235))
    ellipse(s, 47, 10, 15, 8, (120, 200, 255))
    ellipse(s, 43, 7, 6, 3, (230, 250, 255), 0.9)
    for i in range(6):
        x = 17 + i * 12
        on = (i + step) % 3 == 0
        s.circle(x, 17, 2, (255, 90, 90) if on else (255, 230, 120))
    return s


def explosion(step):
    s = Canvas(ALIEN_W, ALIEN_EXPLOSION_H, KEY)
    burst(s, 47, 18, 17, step / 5.0, seed=step)
    return s


ALIEN_EXPLOSION_H = 37


def alien_sheet():
    fpr = 6
    c = Canvas(fpr * ALIEN_W, 150, KEY)
    for i in range(6):
        put(c, i, fpr, ALIEN_W, ALIEN_H, alien_fighter(i, False))
        put(c, 6 + i, fpr, ALIEN_W, ALIEN_H, saucer(i))
        put(c, 12 + i, fpr, ALIEN_W, ALIEN_H, alien_fighter(i, True))
    for i in range(6):
        c.blit(explosion(i), i * ALIEN_W, 3 * ALIEN_H)
    # The life icon: a small blue planet with a ring, 28 x 28 at (0, 121).
    icon = Canvas(28, 28, KEY)
    shaded_ellipse(icon, 14, 14, 10, 10, (60, 130, 230))
    ellipse(icon, 11, 11, 4, 3, (90, 200, 110))
    ellipse(icon, 17, 17, 3, 2, (90, 200, 110))
    icon.arc(14, 14, 13, 150, 390, 1.6, (250, 220, 120))
    c.blit(icon, 0, 121)
    return c


def alien_base():
    """The earth base at the left edge: a curved planet horizon with a domed city."""
    w, h = 70, 360
    c = Canvas(w, h, BLACK)
    for i in range(40):
        x = (i * 37) % w
        y = (i * 53) % h
        c.circle(x, y, 0.7, (200, 200, 230), 0.7)
    ellipse(c, -170, h / 2, 220, 230, (30, 70, 160))
    ellipse(c, -172, h / 2, 214, 224, (40, 110, 210))
    # Land masses reaching the visible rim.
    for (cx, cy, rx, ry) in ((10, h / 2 - 120, 22, 40), (0, h / 2 + 40, 26, 70), (18, h / 2 + 135, 14, 22),
                             (22, h / 2 - 30, 10, 18)):
        ellipse(c, cx, cy, rx, ry, (70, 160, 90))
    ellipse(c, -172, h / 2, 218, 228, (120, 180, 255), 0.15)
    for j, (dy, r) in enumerate(((-60, 14), (0, 18), (60, 14))):
        cx = 44 - abs(dy) * 0.06
        cy = h / 2 + dy
        ellipse(c, cx, cy, r, r, (150, 200, 240), 0.55)
        c.ring(cx, cy, r, 1.5, (200, 230, 255))
        c.rect(cx - 4, cy - 6, cx + 4, cy + 10, (230, 230, 240))
        c.circle(cx, cy - 8, 3, (255, 220, 90))
    return c


# -- balloon --------------------------------------------------------------------------------------
BAL = 74
BALLOON_COLOURS = [(230, 60, 60), (60, 140, 235), (250, 190, 40), (90, 200, 90)]


def balloon(colour, stage=None, pop=None):
    """A balloon on a string. stage 0..3: bursting; pop 0..3: floating away upwards, smaller."""
    s = Canvas(BAL, BAL, KEY)
    base = BALLOON_COLOURS[colour]
    if stage is not None:
        t = (stage + 1) / 4.0
        for i in range(8):
            a = math.radians(i * 45 + stage * 10)
            d = 10 + t * 22
            x, y = 37 + d * math.cos(a), 36 + d * math.sin(a)
            s.line(37 + (d - 8) * math.cos(a), 36 + (d - 8) * math.sin(a), x, y, 3 - t * 1.5, base)
        star(s, 37, 36, 14 + t * 8, mix(base, WHITE, 0.5), points=8, inner=0.4)
        if stage < 2:
            ellipse(s, 37, 36, 18 - stage * 6, 20 - stage * 6, base)
        return s
    scale = 1.0 if pop is None else 0.92 - pop * 0.1
    cx, cy = 37, 36 - (0 if pop is None else pop * 3)
    rx, ry = 24 * scale, 29 * scale
    # String.
    pts = [(cx, cy + ry + 3), (cx - 3, cy + ry + 9), (cx + 2, cy + ry + 15), (cx - 1, min(73, cy + ry + 22))]
    s.polyline(pts, 1.2, (110, 110, 110))
    s.filled_shape([(cx - 3, cy + ry + 4), (cx + 3, cy + ry + 4), (cx, cy + ry - 1)], mix(base, BLACK, 0.3))
    shaded_ellipse(s, cx, cy, rx, ry, base, light=0.2, dark=0.3)
    # A light face of the letter area stays clear of the highlight.
    if pop is not None:
        for i in range(3):
            a = math.radians(200 + i * 70 + pop * 20)
            s.circle(cx + (rx + 6) * math.cos(a), cy + (ry + 4) * math.sin(a), 2, (255, 240, 150))
    return s


def balloon_sheet():
    fpr = 5
    c = Canvas(fpr * BAL, 8 * BAL, KEY)
    for colour in range(4):
        c.blit(balloon(colour), 0, colour * BAL)
        for stage in range(4):
            c.blit(balloon(colour, stage=stage), (1 + stage) * BAL, colour * BAL)
        for stage in range(4):
            p = 20 + stage + 4 * colour
            c.blit(balloon(colour, pop=stage), (p % fpr) * BAL, (p // fpr) * BAL)
    icon = Canvas(24, 24, KEY)
    ellipse(icon, 12, 10, 8, 9, (230, 60, 60))
    ellipse(icon, 9, 7, 2.5, 2, (255, 200, 200))
    icon.line(12, 19, 12, 23, 1, (90, 90, 90))
    c.blit(icon, 74, 518)
    return c


SKY = (0xDB, 0xF0, 0xFB)


def balloon_ground():
    w, h = 330, 64
    c = Canvas(w, h, SKY)
    # Rolling hills, then a meadow with flowers and a fence.
    for (cx, rx, col) in ((60, 120, (150, 205, 120)), (250, 140, (135, 195, 110)), (390, 120, (150, 205, 120))):
        ellipse(c, cx, 40, rx, 26, col)
    for (cx, rx) in ((-60, 120), (270, 120)):
        ellipse(c, cx + 60, 40, rx, 26, (150, 205, 120))
    c.rect(0, 38, w, h, (110, 180, 80))
    c.rect(0, 52, w, h, (95, 160, 70))
    for x in range(6, w, 22):
        c.rect(x, 30, x + 4, 50, (240, 235, 220))
    c.rect(0, 35, w, 38, (240, 235, 220))
    c.rect(0, 43, w, 46, (240, 235, 220))
    for i in range(18):
        x = (i * 71) % w + 5
        y = 50 + (i * 13) % 10
        col = [(255, 90, 120), (255, 230, 80), (255, 255, 255)][i % 3]
        c.circle(x, y, 2.2, col)
        c.circle(x, y, 0.9, (250, 200, 60))
    return c


def balloon_cloud():
    """Two clouds: a big one in the top 118 rows, a small one below within two thirds of the width."""
    w, h = 240, 190
    c = Canvas(w, h, KEY)
    for (cx, cy, r) in ((60, 70, 34), (105, 50, 44), (160, 66, 36), (195, 82, 26), (30, 88, 22), (120, 86, 30)):
        ellipse(c, cx, cy + 3, r, r * 0.85, (205, 220, 235))
    for (cx, cy, r) in ((60, 68, 32), (105, 48, 42), (160, 64, 34), (195, 80, 24), (30, 86, 20), (120, 84, 28)):
        ellipse(c, cx, cy, r, r * 0.85, WHITE)
    c.rect(22, 86, 205, 104, WHITE)
    for (cx, cy, r) in ((40, 160, 22), (75, 145, 28), (112, 160, 22)):
        ellipse(c, cx, cy + 2, r, r * 0.8, (205, 220, 235))
        ellipse(c, cx, cy, r - 1, r * 0.8 - 1, WHITE)
    c.rect(22, 160, 130, 176, WHITE)
    return c


# -- card -----------------------------------------------------------------------------------------
CARD_COLOURS = [(200, 50, 60), (40, 110, 200), (40, 150, 80), (220, 140, 30)]
CARD_FACES = {274: (41, 34), 270: (50, 42), 269: (65, 54)}


def card_faces(w, h):
    """Four card faces stacked: a cream card with a coloured border and corner pips, no mask."""
    c = Canvas(w, 4 * h, WHITE)
    for i, col in enumerate(CARD_COLOURS):
        y0 = i * h
        c.round_rect(0, y0, w, y0 + h + 6, 5, mix(col, BLACK, 0.25))
        c.round_rect(1, y0 + 1, w - 1, y0 + h + 6, 4, col)
        c.round_rect(4, y0 + 4, w - 4, y0 + h + 6, 3, (255, 250, 238))
        pip = max(2.0, w / 16.0)
        c.circle(4 + pip + 2, y0 + 4 + pip + 2, pip, col)
        c.circle(w - 4 - pip - 2, y0 + 4 + pip + 2, pip, col)
    return c


def card_slots():
    """Six slot images of 104 x 24 stacked; slot i fits the face of size i % 3, which lies at
    x 0 (small) or x 10 (middle, large) within its slot image."""
    c = Canvas(104, 144, KEY)
    spans = [(0, 47), (4, 66), (4, 81)]
    for i in range(6):
        y0 = i * 24
        l, r = spans[i % 3]
        c.round_rect(l, y0 + 6, r, y0 + 22, 7, (120, 96, 70))
        c.round_rect(l + 1, y0 + 7, r - 1, y0 + 20, 6, (160, 130, 95))
        c.round_rect(l + 5, y0 + 10, r - 5, y0 + 14, 2, (50, 35, 25))
        c.line(l + 6, y0 + 18, r - 6, y0 + 18, 1, (190, 160, 120))
    c.px[0][0] = KEY
    return c


def card_cross():
    c = Canvas(77, 49, KEY)
    for (ax, ay, bx, by) in ((14, 8, 63, 41), (63, 8, 14, 41)):
        c.line(ax, ay, bx, by, 9, (150, 20, 20))
        c.line(ax, ay, bx, by, 6, (235, 40, 40))
    return c


def card_pointer():
    c = Canvas(16, 8, KEY)
    # The top-left pixel stays the key colour: the pointer is drawn keyed on it.
    c.filled_shape([(1, 0), (15, 0), (8, 8)], (230, 80, 40))
    c.filled_shape([(4, 1), (12, 1), (8, 5)], (255, 150, 90))
    c.px[0][0] = KEY
    return c


# -- rescue ---------------------------------------------------------------------------------------
TILE = 96


def terrain():
    """Ten tiles: 0-4 ledges (plain, bush, rock, sapling, flowers), 5 a ledge's left end, 6 its
    right end, 7 a ledge of one; 8 earth under a ledge, 9 deep earth. Ledges sit on the tile's
    bottom 13 rows; the rest is transparent."""
    c = Canvas(5 * TILE, 2 * TILE, KEY)

    def ledge(t, left_end, right_end):
        x0, y0 = (t % 5) * TILE, (t // 5) * TILE
        top = y0 + 83
        l = x0 + (8 if left_end else 0)
        r = x0 + TILE - (8 if right_end else 0)
        c.round_rect(l, top, r, y0 + TILE, 5 if (left_end or right_end) else 0, (105, 75, 50))
        c.rect(l + (5 if left_end else 0), top, r - (5 if right_end else 0), top + 5, (85, 170, 60))
        c.rect(l + (5 if left_end else 0), top, r - (5 if right_end else 0), top + 2, (130, 210, 90))
        for i in range(6):
            sx = x0 + 8 + i * 15
            if l + 3 < sx < r - 3:
                c.circle(sx, top + 10, 1.5, (80, 55, 35))
        if left_end:
            c.filled_shape([(l, top + 2), (l + 8, top), (l + 8, top + 6)], (85, 170, 60))
        if right_end:
            c.filled_shape([(r, top + 2), (r - 8, top), (r - 8, top + 6)], (85, 170, 60))

    for t in range(8):
        ledge(t, t in (5, 7), t in (6, 7))
    # Decorations above the ledges (they keep to the tile's edges, clear of the hostages).
    x0 = 1 * TILE
    for (cx, cy, r) in ((x0 + 14, 76, 9), (x0 + 24, 72, 11), (x0 + 34, 77, 8)):
        ellipse(c, cx, cy, r, r * 0.8, (50, 130, 60))
    x0 = 2 * TILE
    ellipse(c, x0 + 16, 77, 12, 7, (120, 120, 130))
    ellipse(c, x0 + 14, 75, 8, 4, (160, 160, 170))
    x0 = 3 * TILE
    c.rect(x0 + 10, 60, x0 + 14, 84, (110, 80, 50))
    ellipse(c, x0 + 12, 56, 11, 12, (60, 150, 70))
    ellipse(c, x0 + 9, 52, 4, 4, (100, 190, 100))
    x0 = 4 * TILE
    for i, col in enumerate(((255, 110, 130), (255, 230, 80), (200, 140, 255))):
        fx = x0 + 8 + i * 8
        c.line(fx, 83, fx, 74, 1.2, (70, 140, 60))
        c.circle(fx, 73, 2.6, col)
    # Earth under a ledge, and deep earth.
    for t, base in ((8, (95, 68, 45)), (9, (70, 50, 35))):
        x0, y0 = (t % 5) * TILE, (t // 5) * TILE
        c.rect(x0, y0, x0 + TILE, y0 + TILE, base)
        rnd = random.Random(t)
        for i in range(12):
            sx = x0 + 8 + rnd.randrange(TILE - 16)
            sy = y0 + 8 + rnd.randrange(TILE - 16)
            ellipse(c, sx, sy, 5 + i % 4, 3 + i % 3, mix(base, WHITE, 0.12))
            ellipse(c, sx + 1, sy + 1, 3 + i % 3, 2, mix(base, BLACK, 0.2))
        if t == 8:
            for i in range(8):
                rx = x0 + 6 + i * 12
                c.line(rx, y0, rx + (i % 3 - 1) * 4, y0 + 10 + (i * 7) % 12, 1.2, (140, 110, 70))
    return c


def person(s, x, y, body, step, arms_up, sign_side):
    """A small figure 48 x 48: head, body and legs; arms wave by step."""
    skin = (250, 210, 170)
    s.rect(x + 19, y + 38, x + 22, y + 47, (60, 60, 90))
    s.rect(x + 26, y + 38, x + 29, y + 47, (60, 60, 90))
    s.round_rect(x + 17, y + 24, x + 31, y + 40, 4, body)
    s.circle(x + 24, y + 19, 6, skin)
    s.circle(x + 22, y + 18, 0.9, BLACK)
    s.circle(x + 26, y + 18, 0.9, BLACK)
    s.arc(x + 24, y + 20, 2.5, 20, 160, 1, (150, 60, 50))
    wave = [0, 3, -3][step % 3]
    if arms_up:
        s.line(x + 18, y + 27, x + 12, y + 16 + wave, 2.5, skin)
        s.line(x + 30, y + 27, x + 36, y + 16 - wave, 2.5, skin)
    else:
        s.line(x + 18, y + 27, x + 14, y + 36 + wave, 2.5, skin)
        s.line(x + 30, y + 27, x + 36, y + 20 - wave, 2.5, skin)


def rescue_sheet():
    fpr = 6
    c = Canvas(fpr * 48, 5 * 48, KEY)
    for step in range(3):
        # Rescuer: an orange suit, a helmet with a lamp, a rope coil.
        s = Canvas(48, 48, KEY)
        person(s, 0, 2, (240, 120, 30), step, False, 0)
        s.arc(24, 19, 7, 180, 360, 3, (250, 220, 60))
        s.circle(24, 12, 1.8, (255, 255, 200))
        s.ring(14, 33, 5, 1.6, (200, 170, 110))
        if step == 1:
            s.line(24, 10, 24, 2, 1, (255, 255, 180))
        put(c, step, fpr, 48, 48, s)
        # Hostages: three looks, each holding a sign up (the sign box is drawn by the game).
        for look, body in enumerate(((70, 130, 220), (200, 70, 150), (90, 170, 90))):
            s = Canvas(48, 48, KEY)
            sx = 0 if look < 2 else -8
            person(s, sx, 4, body, step, True, 1)
            put(c, 3 + look * 3 + step, fpr, 48, 48, s)
    for i in range(6):
        s = Canvas(48, 48, KEY)
        burst(s, 24, 26, 17, i / 5.0, seed=i + 3)
        put(c, 12 + i, fpr, 48, 48, s)
        s = Canvas(48, 48, KEY)
        y = 30 - i * 4
        s.round_rect(4, y, 44, y + 16, 5, (250, 200, 40))
        s.round_rect(6, y + 2, 42, y + 14, 4, (255, 240, 120))
        for k, dx in enumerate((10, 20, 30)):
            d = (1, 0, 0)[k]
            ox = 4 + dx
            if d:
                s.rect(ox + 2, y + 4, ox + 4, y + 12, (200, 60, 30))
            else:
                s.ring(ox + 3, y + 8, 4, 1.6, (200, 60, 30))
        star(s, 40, y - 2, 4, (255, 255, 255))
        put(c, 18 + i, fpr, 48, 48, s)
    return c


# -- hit rats -------------------------------------------------------------------------------------
RAT = 48
FUR = (150, 135, 125)
FUR_DARK = (105, 92, 85)


def hole(s, depth=1.0):
    ellipse(s, 24, 42, 20, 6, (90, 60, 35))
    ellipse(s, 24, 42, 17, 4.5 * depth, (25, 15, 10))


def rat_front(s, y, blink=False, look=0, restless=False, dizzy=0):
    """A rat facing the player from the waist up, its top at y; the letter box is on its belly."""
    cx = 24 + look
    ellipse(s, cx - 10, y + 5, 5, 5, FUR_DARK)         # ears
    ellipse(s, cx + 10, y + 5, 5, 5, FUR_DARK)
    ellipse(s, cx - 10, y + 5, 3, 3, (240, 170, 180))
    ellipse(s, cx + 10, y + 5, 3, 3, (240, 170, 180))
    ellipse(s, 24, y + 28, 13, 14, FUR)                 # body
    ellipse(s, cx, y + 12, 10, 8, FUR)                  # head
    eye = (220, 30, 30) if restless else BLACK
    if blink:
        s.line(cx - 6, y + 10, cx - 2, y + 10, 1.2, BLACK)
        s.line(cx + 2, y + 10, cx + 6, y + 10, 1.2, BLACK)
    elif dizzy:
        s.line(cx - 6, y + 8, cx - 2, y + 12, 1.2, BLACK)
        s.line(cx - 6, y + 12, cx - 2, y + 8, 1.2, BLACK)
        s.line(cx + 2, y + 8, cx + 6, y + 12, 1.2, BLACK)
        s.line(cx + 2, y + 12, cx + 6, y + 8, 1.2, BLACK)
    else:
        s.circle(cx - 4, y + 10, 1.8, eye)
        s.circle(cx + 4, y + 10, 1.8, eye)
        s.circle(cx - 4.5, y + 9.4, 0.6, WHITE)
        s.circle(cx + 3.5, y + 9.4, 0.6, WHITE)
    s.circle(cx, y + 15, 1.8, (230, 120, 140))         # nose
    for dy in (-1, 1):
        s.line(cx - 2, y + 15 + dy, cx - 10, y + 14 + dy * 2, 0.7, (60, 50, 50))
        s.line(cx + 2, y + 15 + dy, cx + 10, y + 14 + dy * 2, 0.7, (60, 50, 50))
    s.rect(cx - 2, y + 17, cx + 2, y + 20, WHITE)      # teeth
    if restless:
        ellipse(s, cx + 11, y + 2, 2, 3, (120, 190, 255))   # a drop of sweat


def rat_side(s, step):
    """A rat running left, legs by step."""
    ellipse(s, 26, 30, 14, 8, FUR)
    ellipse(s, 12, 28, 7, 6, FUR)
    s.filled_shape([(3, 29), (8, 25), (8, 32)], FUR)
    ellipse(s, 14, 22, 3, 3, FUR_DARK)
    s.circle(9, 26, 1.3, BLACK)
    s.circle(3, 29, 1.2, (230, 120, 140))
    s.polyline([(39, 30), (44, 26 + step % 2 * 3), (47, 22)], 1.4, (220, 160, 160))
    legs = [(-3, 3), (3, -3)][step % 2]
    s.line(18, 35, 18 + legs[0], 41, 2, FUR_DARK)
    s.line(32, 35, 32 + legs[1], 41, 2, FUR_DARK)
    if step % 2:
        ellipse(s, 44, 40, 3, 1.5, (200, 190, 170), 0.7)


def rats_sheet():
    fpr = 7
    c = Canvas(fpr * RAT, 5 * RAT, KEY)

    def frame(f, s):
        put(c, f, fpr, RAT, RAT, s)

    for i in range(7):           # up, looking around
        s = Canvas(RAT, RAT, KEY)
        hole(s)
        rat_front(s, 3, blink=(i == 3), look=[0, -1, -2, 0, 2, 1, 0][i])
        frame(i, s)
    for i in range(4):           # hit: dizzy, sinking
        s = Canvas(RAT, RAT, KEY)
        hole(s)
        rat_front(s, 3 + i * 6, dizzy=1)
        s.rect(0, 44, RAT, RAT, KEY)
        hole(s)
        for k in range(3):
            a = math.radians(i * 40 + k * 120)
            star(s, 24 + 13 * math.cos(a), 6 + i * 6 + 4 * math.sin(a), 3.5, (255, 220, 50))
        frame(7 + i, s)
    for i in range(4):           # running left (11-14) and right (15-18)
        s = Canvas(RAT, RAT, KEY)
        rat_side(s, i)
        frame(11 + i, s)
        frame(15 + i, mirror(s))
    for i in range(5):           # rising
        s = Canvas(RAT, RAT, KEY)
        hole(s)
        top = 40 - i * 9
        if i > 0:
            sub = Canvas(RAT, RAT, KEY)
            rat_front(sub, top)
            for y in range(min(RAT, 42)):
                for x in range(RAT):
                    if sub.px[y][x] != KEY:
                        s.px[y][x] = sub.px[y][x]
            ellipse(s, 24, 44, 17, 3, (90, 60, 35))
        frame(21 + i, s)
    for i in range(7):           # up past half the escape time: restless
        s = Canvas(RAT, RAT, KEY)
        hole(s)
        rat_front(s, 3 - (i % 2), look=[0, -3, 3, -3, 3, 0, 0][i], restless=True)
        frame(28 + i, s)
    icon = Canvas(32, 32, KEY)
    heart(icon, 16, 16, 26, (230, 40, 60))
    c.blit(icon, 240, 144)
    return c


def rats_background():
    """Grass tile with holes at (0, 384); a farm scene for the top-left corner at (0, 144); a barn
    for the top-right corner at (0, 0)."""
    w, h = 280, 480
    c = Canvas(w, h, KEY)
    # The grass tile: 96 x 96, two by two cells of 48.
    grass = (110, 175, 70)
    c.rect(0, 384, 96, 480, grass)
    rnd = random.Random(291)
    for (px, py, r) in ((20, 20, 22), (70, 60, 26), (15, 80, 14)):
        ellipse(c, px, 384 + py, r, r * 0.7, (118, 183, 76))
    for i in range(46):
        gx = rnd.randrange(2, 92)
        gy = 384 + rnd.randrange(6, 94)
        c.line(gx, gy, gx + 2, gy - 4, 1, (90, 150, 55))
        c.line(gx + 3, gy, gx + 5, gy - 3, 1, (140, 200, 90))
    fx, fy = rnd.randrange(8, 88), rnd.randrange(8, 88)
    c.circle(fx, 384 + fy, 1.8, (255, 255, 255))
    c.circle(fx, 384 + fy, 0.7, (250, 210, 60))
    # Top-left picture (256 x 240 at y 144): a big tree and a cheese pile, kept to the corner.
    y0 = 144
    c.rect(48, y0 + 70, 72, y0 + 170, (110, 75, 45))
    for (cx, cy, r) in ((60, y0 + 58, 48), (25, y0 + 80, 30), (100, y0 + 75, 34), (60, y0 + 32, 30)):
        ellipse(c, cx, cy, r, r * 0.9, (45, 120, 50))
    for (cx, cy, r) in ((50, y0 + 48, 30), (90, y0 + 65, 20), (70, y0 + 25, 18)):
        ellipse(c, cx, cy, r, r * 0.85, (70, 150, 65))
    for i in range(6):
        c.circle(30 + i * 15, y0 + 50 + (i % 3) * 18, 4, (220, 40, 40))
    c.filled_shape([(120, y0 + 125), (215, y0 + 80), (225, y0 + 125)], (250, 200, 50))
    c.filled_shape([(120, y0 + 125), (225, y0 + 125), (225, y0 + 135), (120, y0 + 135)], (225, 170, 30))
    for (hx, hy, r) in ((160, y0 + 113, 5), (195, y0 + 105, 4), (205, y0 + 122, 3)):
        c.circle(hx, hy, r, (225, 170, 30))
    c.round_rect(0, y0 + 150, 140, y0 + 190, 8, (150, 110, 70))
    c.rect(0, y0 + 160, 140, y0 + 164, (110, 80, 50))
    c.rect(0, y0 + 176, 140, y0 + 180, (110, 80, 50))
    # Top-right picture (280 x 144 at 0): a red barn and a fence.
    c.filled_shape([(90, 40), (170, 2), (250, 40)], (150, 40, 35))
    c.rect(100, 40, 240, 94, (190, 50, 45))
    c.rect(150, 58, 190, 94, (240, 230, 210))
    c.line(150, 58, 190, 94, 3, (190, 50, 45))
    c.line(190, 58, 150, 94, 3, (190, 50, 45))
    c.rect(160, 20, 180, 33, (240, 230, 210))
    for x in range(0, 100, 14):
        c.rect(x, 62, x + 5, 94, (235, 225, 200))
    c.rect(0, 68, 100, 72, (235, 225, 200))
    c.rect(0, 82, 100, 86, (235, 225, 200))
    ellipse(c, 262, 70, 16, 22, (60, 130, 55))
    c.rect(259, 86, 265, 94, (110, 75, 45))
    return c


# -- output ---------------------------------------------------------------------------------------
PICTURES = [
    (301, 'alien_sprites', alien_sheet), (300, 'alien_base', alien_base),
    (296, 'balloon_sprites', balloon_sheet), (297, 'balloon_ground', balloon_ground),
    (299, 'balloon_cloud', balloon_cloud),
    (267, 'card_slots', card_slots), (268, 'card_cross', card_cross), (275, 'card_pointer', card_pointer),
    (274, 'card_small', lambda: card_faces(*CARD_FACES[274])),
    (270, 'card_middle', lambda: card_faces(*CARD_FACES[270])),
    (269, 'card_large', lambda: card_faces(*CARD_FACES[269])),
    (238, 'rescue_terrain', terrain), (213, 'rescue_sprites', rescue_sheet),
    (290, 'hitrat_sprites', rats_sheet), (291, 'hitrat_scene', rats_background),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(os.path.join(out, 'games'), exist_ok=True)
    lines = ['// The typing games\' pictures, drawn by tools/games/make_game_art.py.']
    for rid, name, draw in PICTURES:
        save_bmp24(draw(), os.path.join(out, 'games', name + '.bmp'))
        lines.append('%d BITMAP "games/%s.bmp"' % (rid, name))
    write_if_changed(os.path.join(out, 'games_art.rc'), ('\n'.join(lines) + '\n').encode())


if __name__ == '__main__':
    main()
