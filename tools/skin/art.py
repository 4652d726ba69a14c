"""The pictures of a Keyloom look: window frame, controls, desk backgrounds, desk buttons, key caps.

Every picture is drawn for one theme (a base hue); the same drawings make the built-in look and
the default skin. Sizes and cell layouts are those the program's painters cut the pictures by;
layouts.py lists them and the skin test checks every generated file against it.
"""
import math

from raster import KEY, Canvas, Palette, hls, mix


class Theme:
    """One colour family: a base hue in three saturations, a warm accent, greys, red and green."""
    LIGHTS = [i / 47.0 * 0.9 + 0.06 for i in range(48)]

    def __init__(self, hue, accent_hue=28, dark_desk=False):
        self.hue = hue
        self.accent_hue = accent_hue
        # A dark desk under light captions: the built-in look writes its menu captions and the
        # speed meter's titles in white.
        self.dark_desk = dark_desk

    @staticmethod
    def _q(l, steps):
        return min(steps, key=lambda v: abs(v - l))

    def primary(self, l):
        return hls(self.hue, self._q(l, self.LIGHTS), 0.45)

    def deep(self, l):
        return hls(self.hue, self._q(l, self.LIGHTS), 0.65)

    def soft(self, l):
        return hls(self.hue, self._q(l, self.LIGHTS), 0.22)

    def accent(self, l):
        return hls(self.accent_hue, self._q(l, self.LIGHTS[::2]), 0.82)

    def red(self, l):
        return hls(356, self._q(l, self.LIGHTS[::3]), 0.70)

    def green(self, l):
        return hls(140, self._q(l, self.LIGHTS[::3]), 0.45)

    GREY_LEVELS = sorted(set([round(i * 255 / 31) for i in range(32)] +
                             [0x40, 0x80, 0xC0, 0xF0, 0xF6, 0xF2, 0xE6, 0xFA, 0xFF]))

    @staticmethod
    def grey(v):
        v = min(Theme.GREY_LEVELS, key=lambda g: abs(g - v))
        return (v, v, v)

    def palette(self):
        cols = [KEY]
        cols += [(g, g, g) for g in self.GREY_LEVELS]
        for l in self.LIGHTS:
            cols += [self.primary(l), self.deep(l), self.soft(l)]
        for l in self.LIGHTS[::2]:
            cols.append(self.accent(l))
        for l in self.LIGHTS[::3]:
            cols += [self.red(l), self.green(l)]
        return Palette(cols)

    # Named colours of the look.
    @property
    def window_bg(self):
        return (0xF0, 0xF0, 0xF0)

    @property
    def caption_active(self):
        return self.primary(0.42)

    @property
    def caption_inactive(self):
        return self.soft(0.62)

    @property
    def desk_bg(self):
        return self.primary(0.34) if self.dark_desk else self.soft(0.95)

    @property
    def desk_shape(self):
        """The soft shapes drawn on the desk background."""
        return self.primary(0.40) if self.dark_desk else self.primary(0.91)

    @property
    def desk_key(self):
        """The caps of the faint keyboard on the home desk, and their shadow."""
        return (self.primary(0.42), self.primary(0.30)) if self.dark_desk else (self.primary(0.93), self.primary(0.88))

    @property
    def header_band(self):
        return self.primary(0.86)

    @property
    def footer_band(self):
        return self.primary(0.28) if self.dark_desk else self.soft(0.90)


WHITE = (255, 255, 255)
PAGE = (255, 255, 255)


# --- window frame and caption buttons ---------------------------------------------------------

class FrameStyle:
    """The geometry and colours of one window frame bitmap (active half over the inactive one)."""

    def __init__(self, t, light, width, half, caption, side, bottom, radius, square_bottom):
        self.light, self.width, self.half = light, width, half
        self.caption, self.side, self.bottom = caption, side, bottom
        self.radius, self.square_bottom = radius, square_bottom
        if light:
            self.band = (t.primary(0.93), t.soft(0.95))
            self.stripe = (t.primary(0.45), t.soft(0.72))
            self.outline = (t.primary(0.55), t.soft(0.70))
            self.glyph = (t.deep(0.28), t.grey(0xA0))
            # The corner colour: shown as a square corner where no region cuts it away.
            self.key = t.deep(0.55)
        else:
            self.band = (t.primary(0.36), t.soft(0.62))
            self.stripe = (None, None)
            self.outline = (t.primary(0.22), t.soft(0.50))
            self.glyph = ((255, 255, 255), t.soft(0.88))
            self.key = t.deep(0.24)


def builtin_frame_style(t):
    return FrameStyle(t, True, 160, 80, CAPTION, BORDER_LR, BORDER_BOTTOM, 7, False)


def skin_frame_style(t):
    # Thin borders and square bottom corners: the skin's bottom row is stretched whole.
    return FrameStyle(t, False, 640, 64, SKIN_CAPTION, SKIN_SIDE, SKIN_BOTTOM, 6, True)


FRAME_W, FRAME_HALF = 160, 80
CAPTION, BORDER_LR, BORDER_BOTTOM = 34, 13, 20
SKIN_CAPTION, SKIN_SIDE, SKIN_BOTTOM, SKIN_CORNER = 30, 6, 6, 24


def frame(t, fs):
    c = Canvas(fs.width, fs.half * 2, fs.key, key=fs.key)
    W, R, H = fs.width, fs.radius, fs.half
    for half in (0, 1):
        band, outline, stripe = fs.band[half], fs.outline[half], fs.stripe[half]
        p = Canvas(W, H, fs.key, key=fs.key)
        # Square bottom corners: the shape runs on below the half and is cut there.
        bottom = H + R + 1 if fs.square_bottom else H
        p.round_rect(0, 0, W, bottom, R, outline)
        p.round_rect(1, 1, W - 1, bottom - 1, R - 1, t.window_bg)
        # Caption band, with a coloured stripe on a light caption.
        p.round_rect(1, 1, W - 1, fs.caption + R, R - 1, band)
        p.rect(1, fs.caption, W - 1, fs.caption + R, t.window_bg)
        if stripe:
            p.round_rect(1, 1, W - 1, 8, R - 1, stripe)
            p.rect(1, 4, W - 1, 8, band)
        else:
            p.rect(R, 1, W - R, 2, mix(band, WHITE, 0.22))
        p.rect(1, fs.caption - 1, W - 1, fs.caption, mix(band, outline, 0.5))
        # The client edge: a hairline where the client area meets the borders.
        edge = t.soft(0.84)
        s, b = fs.side, fs.bottom
        p.rect(s - 1, fs.caption, s, H - b + 1, edge)
        p.rect(W - s, fs.caption, W - s + 1, H - b + 1, edge)
        if fs.square_bottom:
            p.rect(0, H - 1, W, H, outline)
        else:
            p.rect(s - 1, H - b, W - s + 1, H - b + 1, edge)
            for (dx, dy) in ((7, 7), (11, 7), (7, 11), (15, 7), (11, 11), (7, 15)):
                p.circle(W - dx, H - dy, 1.1, t.soft(0.65))
        c.blit(p, 0, half * H)
    return c


BTN_W, BTN_H = 24, 20


def caption_glyph(c, x, y, kind, col, width=1.6, dy=0):
    cx, cy = x + BTN_W / 2.0, y + BTN_H / 2.0 + dy
    if kind == 'close':
        c.line(cx - 4.5, cy - 4.5, cx + 4.5, cy + 4.5, width, col)
        c.line(cx - 4.5, cy + 4.5, cx + 4.5, cy - 4.5, width, col)
    elif kind == 'max':
        c.polyline([(cx - 5, cy - 4), (cx + 5, cy - 4), (cx + 5, cy + 5), (cx - 5, cy + 5), (cx - 5, cy - 4)], width, col)
        c.line(cx - 5, cy - 3.2, cx + 5, cy - 3.2, width, col)
    elif kind == 'min':
        c.line(cx - 5, cy + 4, cx + 5, cy + 4, width + 0.4, col)
    elif kind == 'restore':
        c.polyline([(cx - 2, cy - 5), (cx + 6, cy - 5), (cx + 6, cy + 2)], width, col)
        c.polyline([(cx - 5, cy - 2), (cx + 3, cy - 2), (cx + 3, cy + 6), (cx - 5, cy + 6), (cx - 5, cy - 2)], width, col)


def caption_buttons(t, fs):
    """5 columns (close, maximize, minimize, restore, the place of a missing maximize box) by
    3 rows (normal, hot, inactive), on the caption band's own colour."""
    c = Canvas(BTN_W * 5, BTN_H * 3, fs.band[0])
    kinds = ['close', 'max', 'min', 'restore', 'max']
    # The built-in caption places its buttons 2 pixels above the middle of its text: the glyphs
    # sit that much lower in their cells.
    dy = 2 if fs.light else 0
    for row in range(3):
        band = fs.band[1] if row == 2 else fs.band[0]
        c.rect(0, row * BTN_H, BTN_W * 5, (row + 1) * BTN_H, band)
        for col, kind in enumerate(kinds):
            x, y = col * BTN_W, row * BTN_H
            glyph_col = fs.glyph[1] if row == 2 else fs.glyph[0]
            if row == 1:
                if kind == 'close':
                    hot, glyph_col = t.red(0.52), WHITE
                else:
                    hot = t.primary(0.82) if fs.light else mix(band, WHITE, 0.22)
                c.round_rect(x + 1, y + 1 + dy, x + BTN_W - 1, y + BTN_H - 1 + min(dy, 1), 4, hot)
            if col == 4:
                glyph_col = mix(band, glyph_col, 0.4)
            caption_glyph(c, x, y, kind, glyph_col, dy=dy)
    return c


def menu_border(t):
    # The corner colour is close to the outline: a menu without a region shows square corners.
    c = Canvas(120, 80, t.deep(0.55), key=t.deep(0.55))
    c.round_rect(0, 0, 120, 80, 6, t.primary(0.55))
    c.round_rect(1, 1, 119, 79, 5, WHITE)
    c.round_rect(1, 1, 119, 30, 5, t.primary(0.90))
    c.rect(1, 24, 119, 30, WHITE)
    c.rect(1, 23, 119, 24, t.primary(0.80))
    return c


# --- standard controls ------------------------------------------------------------------------

def check_or_radio(t, radio):
    s = 15
    c = Canvas(s * 5, s, PAGE)
    for f in range(5):
        x = f * s
        hot = f in (1, 3)
        checked = f in (2, 3)
        disabled = f == 4
        border = t.grey(0xB0) if disabled else (t.deep(0.40) if hot else t.primary(0.50))
        fill = t.grey(0xF0) if disabled else (t.primary(0.42) if checked else (t.primary(0.95) if hot else WHITE))
        if checked and hot:
            fill = t.deep(0.36)
        if radio:
            c.circle(x + 7.5, 7.5, 7.0, border)
            c.circle(x + 7.5, 7.5, 5.8, WHITE if checked else fill)
            if checked:
                c.circle(x + 7.5, 7.5, 3.6, fill)
        else:
            c.round_rect(x + 1, 1, x + 14, 14, 3, border)
            c.round_rect(x + 2, 2, x + 13, 13, 2, fill)
            if checked:
                c.polyline([(x + 4.2, 7.6), (x + 6.6, 10.2), (x + 11, 4.8)], 1.8, WHITE)
    return c


def push_button(t):
    cw, h = 24, 24
    c = Canvas(cw * 5, h, t.window_bg)
    # Hot and pressed faces stay light: both looks write their captions dark on every face.
    looks = [(WHITE, t.primary(0.62)), (t.primary(0.94), t.primary(0.45)),
             (t.primary(0.89), t.deep(0.36)), (t.grey(0xF6), t.grey(0xC0)), (t.primary(0.94), t.primary(0.45))]
    for i, (fill, border) in enumerate(looks):
        x = i * cw
        c.round_rect(x, 0, x + cw, h, 5, border)
        c.round_rect(x + 1, 1, x + cw - 1, h - 1, 4, fill)
        if i in (0, 1, 4):
            c.rect(x + 4, h - 2, x + cw - 4, h - 1, mix(fill, border, 0.35))
    return c


def combo_button(t):
    cw, h = 18, 20
    c = Canvas(cw * 4, h, WHITE)
    fills = [WHITE, t.primary(0.93), t.primary(0.82), t.grey(0xF6)]
    for i, fill in enumerate(fills):
        x = i * cw
        c.rect(x, 0, x + cw, h, fill)
        c.rect(x, 3, x + 1, h - 3, t.primary(0.82) if i != 3 else t.grey(0xD8))
        col = t.grey(0xB0) if i == 3 else t.deep(0.35)
        cx, cy = x + cw / 2.0 + 0.5, h / 2.0
        c.polyline([(cx - 4, cy - 2), (cx, cy + 2.2), (cx + 4, cy - 2)], 1.7, col)
    return c


SCROLL_B, SCROLL_M = 16, 6


def _scroll_vertical(t):
    """Column 0: eight arrow cells of B + M (up normal, hot, pressed, disabled, then down). The
    button face takes the B pixels at the outer end of a cell; the thumb's ends lie over the other
    M pixels at either end of its travel, so they show the track. Column 1: eight home/end cells
    of B, the track row at 8B, the thumb's top end from 8B + 1, its stretched middle row at
    8B + 1 + M and its bottom end from 8B + 2M + 1."""
    B, M = SCROLL_B, SCROLL_M
    w = B
    h = max(8 * (B + M), 8 * B + 3 * M + 1)
    c = Canvas(2 * w, h, t.grey(0xF2))
    track = t.grey(0xF2)
    states = [(t.primary(0.42), None), (t.deep(0.34), t.primary(0.90)), (WHITE, t.primary(0.50)), (t.grey(0xC8), None)]

    def arrow(x, y, cellh, up, state):
        glyph, bg = states[state]
        c.rect(x, y, x + w, y + cellh, track)
        if bg:
            c.round_rect(x + 1, y + 1, x + w - 1, y + cellh - 1, 3, bg)
        cx, cy = x + w / 2.0, y + cellh / 2.0
        d = -1 if up else 1
        c.polyline([(cx - 4, cy - 2 * d), (cx, cy + 2 * d), (cx + 4, cy - 2 * d)], 1.7, glyph)

    for i in range(8):
        y = i * (B + M)
        c.rect(0, y, w, y + B + M, track)
        arrow(0, y if i < 4 else y + M, B, i < 4, i % 4)
    for i in range(8):
        y = i * B
        arrow(w, y, B, i < 4, i % 4)
        glyph = states[i % 4][0]
        bar_y = y + 3 if i < 4 else y + B - 4
        c.line(w + 4, bar_y, w + w - 4, bar_y, 1.6, glyph)
    # Track row, then the thumb, drawn whole and cut into its three pieces.
    y = 8 * B
    c.rect(w, y, 2 * w, h, track)
    thumb = Canvas(w, 2 * M + 1, track)
    thumb.round_rect(3, 0, w - 3, 2 * M + 1, 5, t.primary(0.66))
    c.blit(thumb, w, y + 1, 0, 0, w, M)
    c.blit(thumb, w, y + 1 + M, 0, M, w, 1)
    c.blit(thumb, w, y + 2 * M + 1, 0, M + 1, w, M)
    return c


def _transpose(src):
    c = Canvas(src.h, src.w)
    for y in range(src.h):
        for x in range(src.w):
            c.px[x][y] = src.px[y][x]
    return c


def scroll_v(t):
    return _scroll_vertical(t)


def scroll_h(t):
    return _transpose(_scroll_vertical(t))


TAB_H, TAB_HALF, TAB_CELL = 28, 44, 8


def tab_strip(t, dark_unselected=False):
    c = Canvas(TAB_HALF * 2, TAB_H + 3 * TAB_CELL, WHITE)
    # Unselected tab (left half) and selected tab (right half). The built-in look writes the
    # unselected captions in white: their tab is dark enough to carry it.
    c.round_rect(0, 3, TAB_HALF, TAB_H + 6, 6, t.primary(0.26 if dark_unselected else 0.78))
    c.round_rect(1, 4, TAB_HALF - 1, TAB_H + 6, 5, t.primary(0.34 if dark_unselected else 0.93))
    x = TAB_HALF
    c.round_rect(x, 0, x + TAB_HALF, TAB_H + 6, 6, t.primary(0.62))
    c.round_rect(x + 1, 1, x + TAB_HALF - 1, TAB_H + 6, 5, WHITE)
    c.round_rect(x + 1, 1, x + TAB_HALF - 1, 5, 2, t.primary(0.45))
    c.rect(x + 1, 3, x + TAB_HALF - 1, 5, WHITE)
    c.rect(x + 1, 1, x + TAB_HALF - 1, 3, t.primary(0.45))
    c.rect(0, TAB_H, TAB_HALF * 2, TAB_H + 3 * TAB_CELL, WHITE)
    # Panel frame: 3x3 cells.
    f = 3 * TAB_CELL
    c.round_rect(0, TAB_H, f, TAB_H + f, 4, t.primary(0.62))
    c.round_rect(1, TAB_H + 1, f - 1, TAB_H + f - 1, 3, WHITE)
    return c


SLIDER_T, SLIDER_H = 14, 24


def slider(t):
    T, H = SLIDER_T, SLIDER_H
    c = Canvas(T * 8, H, KEY)
    for part, disabled in ((0, False), (4, True)):
        x = part * T
        track = t.grey(0xD0) if disabled else t.primary(0.72)
        knob_border = t.grey(0xB8) if disabled else t.primary(0.42)
        c.rect(x + T, 0, x + 2 * T, H, PAGE)
        c.round_rect(x + T / 2.0, 13, x + T + 1, 17, 2, track)
        c.rect(x + T, 13, x + 2 * T, 17, track)
        c.round_rect(x + 2 * T - 1, 13, x + 2 * T + T / 2.0, 17, 2, track)
        c.circle(x + 3 * T + T / 2.0, 15, 6.5, knob_border)
        c.circle(x + 3 * T + T / 2.0, 15, 4.4, WHITE if not disabled else t.grey(0xF0))
    c.px[0][0] = KEY
    return c


# --- desk glyphs --------------------------------------------------------------------------------

def glyph(c, kind, x, y, s, col, sw=None):
    """A white line glyph in the square (x, y, s)."""
    sw = sw or max(1.6, s * 0.075)
    u = s / 24.0

    def P(a, b):
        return (x + a * u, y + b * u)

    def L(a, b, cc, d, w=sw):
        p, q = P(a, b), P(cc, d)
        c.line(p[0], p[1], q[0], q[1], w, col)

    def box(a, b, cc, d):
        c.polyline([P(a, b), P(cc, b), P(cc, d), P(a, d), P(a, b)], sw, col)

    if kind == 'keyboard':
        box(3, 7, 21, 17)
        for i in range(4):
            c.circle(*P(6.5 + i * 3.7, 10.5), r=sw * 0.55, c=col)
        for i in range(3):
            c.circle(*P(8.3 + i * 3.7, 13.6), r=sw * 0.55, c=col)
    elif kind == 'key':
        box(6, 6, 18, 18)
        L(9, 15, 15, 15)
    elif kind == 'stopwatch':
        cx, cy = P(12, 13.5)
        c.ring(cx, cy, 8 * u, sw, col)
        L(12, 13.5, 12, 9)
        L(12, 13.5, 15, 15)
        L(10, 3, 14, 3)
        L(12, 3, 12, 5.2)
    elif kind == 'chart':
        L(4, 20, 20, 20)
        for i, hgt in enumerate((7, 12, 9)):
            a = 6.5 + i * 5
            c.round_rect(x + a * u, y + (18 - hgt) * u, x + (a + 3) * u, y + 18 * u, 0.8 * u, col)
    elif kind == 'review':
        cx, cy = P(12, 12)
        c.arc(cx, cy, 7 * u, -60, 220, sw, col)
        hx, hy = cx + 7 * u * math.cos(math.radians(-60)), cy + 7 * u * math.sin(math.radians(-60))
        c.polygon([(hx - 1 * u, hy - 4.2 * u), (hx + 3.6 * u, hy + 0.4 * u), (hx - 2.6 * u, hy + 2.2 * u)], col)
    elif kind == 'gear':
        cx, cy = P(12, 12)
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            c.line(cx + 5 * u * math.cos(a), cy + 5 * u * math.sin(a), cx + 8.4 * u * math.cos(a),
                   cy + 8.4 * u * math.sin(a), sw * 1.5, col)
        c.ring(cx, cy, 6.6 * u, sw * 1.1, col)
        c.ring(cx, cy, 3 * u, sw, col)
    elif kind == 'house':
        c.polyline([P(4, 12), P(12, 4.5), P(20, 12)], sw, col)
        c.polyline([P(6.5, 10.5), P(6.5, 19.5), P(17.5, 19.5), P(17.5, 10.5)], sw, col)
        box(10.5, 14, 13.5, 19.5)
    elif kind == 'power':
        cx, cy = P(12, 13)
        c.arc(cx, cy, 7.5 * u, -55, 235, sw, col)
        L(12, 3.5, 12, 11)
    elif kind == 'layers':
        c.polyline([P(12, 4), P(20.5, 9), P(12, 14), P(3.5, 9), P(12, 4)], sw, col)
        c.polyline([P(5, 13), P(12, 17.5), P(19, 13)], sw, col)
        c.polyline([P(5, 16.5), P(12, 21), P(19, 16.5)], sw, col)
    elif kind == 'next':
        L(5, 12, 18, 12)
        c.polyline([P(13, 7), P(18.5, 12), P(13, 17)], sw, col)
    elif kind == 'back':
        L(6, 12, 19, 12)
        c.polyline([P(11, 7), P(5.5, 12), P(11, 17)], sw, col)
    elif kind == 'stop':
        c.round_rect(x + 7 * u, y + 7 * u, x + 17 * u, y + 17 * u, 2 * u, col)
    elif kind == 'game':
        c.polyline([P(7, 8), P(17, 8), P(21, 15.5), P(19, 18), P(15.5, 15), P(8.5, 15), P(5, 18), P(3, 15.5), P(7, 8)], sw, col)
        L(7, 11.5, 11, 11.5)
        L(9, 9.5, 9, 13.5)
        c.circle(*P(15, 10.6), r=sw * 0.6, c=col)
        c.circle(*P(17.4, 12.8), r=sw * 0.6, c=col)
    elif kind == 'question':
        cx, cy = P(12, 9.5)
        c.arc(cx, cy, 4.2 * u, 180, 360 + 45, sw, col)
        L(12 + 4.2 * math.cos(math.radians(45)), 9.5 + 4.2 * math.sin(math.radians(45)), 12, 15)
        c.circle(*P(12, 19), r=sw * 0.75, c=col)
    elif kind == 'exclaim':
        L(12, 5, 12, 14)
        c.circle(*P(12, 18.8), r=sw * 0.75, c=col)
    elif kind == 'info':
        c.circle(*P(12, 6), r=sw * 0.75, c=col)
        L(12, 10, 12, 19)
    elif kind == 'cross':
        L(7, 7, 17, 17)
        L(7, 17, 17, 7)
    elif kind == 'speaker':
        c.polygon([P(4, 9.5), P(8, 9.5), P(12.5, 5), P(12.5, 19), P(8, 14.5), P(4, 14.5)], col)
    elif kind == 'chevron_left':
        c.polyline([P(14.5, 6.5), P(9, 12), P(14.5, 17.5)], sw, col)
    elif kind == 'chevron_right':
        c.polyline([P(9.5, 6.5), P(15, 12), P(9.5, 17.5)], sw, col)
    elif kind == 'pencil':
        L(6, 18, 17, 7, sw * 1.6)
        L(5, 19, 6.5, 17.5, sw)
    elif kind == 'page':
        c.polyline([P(6, 3.5), P(14, 3.5), P(18.5, 8), P(18.5, 20.5), P(6, 20.5), P(6, 3.5)], sw, col)
        L(9, 11, 15.5, 11)
        L(9, 14.5, 15.5, 14.5)
    elif kind == 'folder':
        c.polyline([P(3.5, 6), P(9.5, 6), P(11.5, 8.5), P(20.5, 8.5), P(20.5, 18.5), P(3.5, 18.5), P(3.5, 6)], sw, col)
    elif kind == 'book':
        c.polyline([P(12, 6.5), P(4, 5), P(4, 18), P(12, 19.5), P(20, 18), P(20, 5), P(12, 6.5), P(12, 19.5)], sw, col)
    elif kind == 'mole':
        c.arc(*P(12, 16), r=6.5 * u, a0=180, a1=360, width=sw, c=col)
        L(3.5, 16, 20.5, 16)
        c.circle(*P(9.8, 12.4), r=sw * 0.55, c=col)
        c.circle(*P(14.2, 12.4), r=sw * 0.55, c=col)
    elif kind == 'ufo':
        c.arc(*P(12, 12), r=4.5 * u, a0=180, a1=360, width=sw, c=col)
        c.polyline([P(3.5, 13), P(20.5, 13), P(17, 16.5), P(7, 16.5), P(3.5, 13)], sw, col)
        L(8, 18.5, 6.5, 20.5)
        L(16, 18.5, 17.5, 20.5)
    elif kind == 'buoy':
        cx, cy = P(12, 12)
        c.ring(cx, cy, 8 * u, sw, col)
        c.ring(cx, cy, 3.6 * u, sw, col)
        for a in (45, 135, 225, 315):
            r = math.radians(a)
            c.line(cx + 3.6 * u * math.cos(r), cy + 3.6 * u * math.sin(r), cx + 8 * u * math.cos(r),
                   cy + 8 * u * math.sin(r), sw * 1.3, col)
    elif kind == 'balloon':
        cx, cy = P(12, 9.5)
        c.ring(cx, cy, 6 * u, sw, col)
        c.polyline([P(12, 15.5), P(11, 18), P(13, 20), P(12, 22)], sw * 0.8, col)
    elif kind == 'cards':
        c.polyline([P(5, 6.5), P(13, 4.5), P(16, 17.5), P(8, 19.5), P(5, 6.5)], sw, col)
        c.polyline([P(14.5, 6), P(19.5, 7.5), P(17, 20)], sw, col)
    elif kind == 'star':
        cx, cy = P(12, 12.5)
        pts = []
        for i in range(10):
            r = (8.5 if i % 2 == 0 else 3.6) * u
            a = math.radians(-90 + i * 36)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        c.filled_shape(pts, col)
    else:
        raise ValueError(kind)


# The bottom row's buttons stand at y 485 of the 572-pixel desk: a frame of this size, the caption
# gap of 15 and a caption line of the 11-point caption font end above the desk's bottom edge.
BOTTOM_BUTTON = 46
DESK_BUTTONS = {
    # resource id: (skin key prefix, glyph, frame size)
    150: ('Tutorial', 'keyboard', 88), 153: ('Test', 'stopwatch', 88), 209: ('Statistic', 'chart', 88),
    284: ('Game', 'game', 88), 152: ('Review', 'review', BOTTOM_BUTTON), 151: ('Config', 'gear', BOTTOM_BUTTON),
    148: ('Homepage', 'house', BOTTOM_BUTTON), 149: ('Quit', 'power', BOTTOM_BUTTON),
    185: ('Tutor_Base', 'key', BOTTOM_BUTTON), 186: ('Tutor_Colligate', 'layers', BOTTOM_BUTTON),
    183: ('Tutor_Next', 'next', BOTTOM_BUTTON), 184: ('Stop', 'stop', BOTTOM_BUTTON), 188: ('Back', 'back', BOTTOM_BUTTON),
}
DESK_BUTTON_FRAMES = 8   # idle, pressed, alternate idle, disabled, four hover frames


def desk_button(t, kind, s):
    c = Canvas(s * DESK_BUTTON_FRAMES, s, KEY)
    m = int(round(s * 0.12))
    for f in range(DESK_BUTTON_FRAMES):
        x = f * s
        fill, gcol, dy = t.primary(0.46), WHITE, 0
        if f == 1:
            fill, dy = t.deep(0.34), 1
        elif f == 2:
            fill = t.accent(0.52)
        elif f == 3:
            fill, gcol = t.grey(0xC4), t.grey(0xF2)
        elif f >= 4:
            step = f - 4
            fill = t.primary(0.52)
            c.round_rect(x + m - 1 - step, m - 1 - step, x + s - m + 1 + step, s - m + 1 + step,
                         s * 0.24 + step, t.primary(0.84 - step * 0.03))
        # A soft shadow, the badge and its glyph.
        if f != 1:
            c.round_rect(x + m, m + 2, x + s - m, s - m + 2, s * 0.22, t.soft(0.80))
        c.round_rect(x + m, m + dy, x + s - m, s - m + dy, s * 0.22, fill)
        # A one-pixel highlight along the straight part of the badge's top edge.
        inset = int(s * 0.22) + 1
        c.rect(x + m + inset, m + dy + 1, x + s - m - inset, m + dy + 2, mix(fill, WHITE, 0.18))
        g = s - 2 * m
        glyph(c, kind, x + m + g * 0.17, m + dy + g * 0.17, g * 0.66, gcol)
    return c


SMALL_W, SMALL_H = 24, 22


def small_button(t, kind, bg):
    """Five frames: normal, hot, pressed, disabled, checked."""
    c = Canvas(SMALL_W * 5, SMALL_H, bg)
    for f in range(5):
        x = f * SMALL_W
        dark_bg = sum(bg) < 3 * 128
        col = WHITE if dark_bg else t.deep(0.30)
        if f == 1:
            c.round_rect(x + 1, 1, x + SMALL_W - 1, SMALL_H - 1, 5, mix(bg, WHITE, 0.6))
        elif f == 2:
            c.round_rect(x + 1, 1, x + SMALL_W - 1, SMALL_H - 1, 5, t.primary(0.62))
            col = WHITE
        elif f == 3:
            col = t.grey(0x80 if dark_bg else 0xB0)
        gx, gy = x + 1, -0.5
        if kind == 'speaker':
            glyph(c, 'speaker', gx, gy, 22, col)
            if f == 4:
                c.line(gx + 15, gy + 9, gx + 20, gy + 14, 1.7, t.red(0.45))
                c.line(gx + 15, gy + 14, gx + 20, gy + 9, 1.7, t.red(0.45))
            else:
                c.arc(gx + 13, gy + 12, 3.5, -50, 50, 1.5, col)
                c.arc(gx + 13, gy + 12, 6.5, -50, 50, 1.5, col)
        elif kind == 'help':
            c.ring(x + SMALL_W / 2.0, SMALL_H / 2.0, 8.5, 1.6, col)
            glyph(c, 'question', x + 4.5, 3.5, 15, col, sw=1.7)
        else:
            glyph(c, kind, gx, gy, 22, col, sw=2.0)
    return c


# --- key caps -----------------------------------------------------------------------------------

KEY_W, KEY_H, KEY_GX, KEY_GY = 32, 36, 2, 2


def key_images():
    """(x, y, w, h, shape, look) of every key image inside one band (look: None = the band's own)."""
    W, H, GX, GY = KEY_W, KEY_H, KEY_GX, KEY_GY
    w3 = (1 * GX) // 2 + (3 * W) // 2
    w4 = (2 * GX) // 2 + 2 * W
    w5 = (3 * GX) // 2 + (5 * W) // 2
    w14 = (12 * GX) // 2 + 7 * W
    tall = 2 * H + GY
    x_w4 = (5 * W) // 2 + GX // 2
    x_w5 = (9 * W) // 2 + (3 * GX) // 2
    x_mod = (11 * W) // 2 + (3 * GX) // 2
    return [
        (0, 0, W, H, 'plain'), (W, 0, w3, H, 'plain'), (x_w4, 0, w4, H, 'plain'),
        (x_mod, 0, W, H, 'plain'), (x_w5, 0, w5, H, 'plain'),
        (0, H, w14, H, 'plain'),
        (0, 2 * H, W, tall, 'plain'), (W, 2 * H, w3, tall, 'enter83'), (x_w4, 2 * H, w4, tall, 'enter73'),
        (x_w5, 2 * H, W, tall, 'plain'), (x_mod, 2 * H, W, H, 'plain'),
        (x_w5, 3 * H, w3, H, 'plain'),
    ]


def key_band_height():
    return 4 * KEY_H + KEY_GY


def key_caps(t):
    band = key_band_height()
    width = 7 * KEY_W + 6 * KEY_GX + 4
    c = Canvas(width, band * 3, KEY)
    # The lit band (hinted, down and wrong keys) is dark enough under every colour preset for the
    # light captions both looks write on it.
    looks = [(t.grey(0xFA), t.grey(0xC8), t.grey(0x9C)), (t.primary(0.30), t.deep(0.24), t.deep(0.18)),
             (t.grey(0x74), t.grey(0x66), t.grey(0x55))]
    W, H, GY = KEY_W, KEY_H, KEY_GY
    for b, (face, edge, shadow) in enumerate(looks):
        y0 = b * band
        for (x, y, w, h, shape) in key_images():
            if b == 1 and (x, y) == ((9 * W) // 2 + (3 * KEY_GX) // 2, 2 * H):
                # Band 1 holds the up look of the numeric-pad 0 key here, and of other wide keys below.
                shape, use = 'plain', looks[0]
                w = (2 * KEY_GX) // 2 + 2 * W
                h = H
            elif b == 1 and y == 3 * H:
                use = looks[0]
            else:
                use = (face, edge, shadow)
            if b != 1 and y == 3 * H:
                continue
            _key(c, x, y0 + y, w, h, shape, use)
    c.px[0][0] = KEY
    return c


def _key(c, x, y, w, h, shape, look):
    face, edge, shadow = look
    r = 5
    c.round_rect(x + 1, y + 2, x + w - 1, y + h, r, shadow)
    c.round_rect(x + 1, y + 1, x + w - 1, y + h - 1, r, edge)
    c.round_rect(x + 2, y + 1, x + w - 2, y + h - 3, r - 1, face)
    if shape in ('enter73', 'enter83'):
        cut_w = KEY_W // 2 + 1
        cut_h = KEY_H + KEY_GY
        if shape == 'enter73':
            c.rect(x, y, x + cut_w, y + cut_h, KEY)
            c.round_rect(x, y + cut_h, x + cut_w + 3, y + h, r, shadow)
            c.round_rect(x + 1, y + cut_h, x + cut_w + 3, y + h - 1, r, edge)
            c.round_rect(x + 2, y + cut_h, x + cut_w + 3, y + h - 3, r - 1, face)
            c.rect(x + cut_w - 1, y + cut_h - 1, x + cut_w + 4, y + h - 3, face)
        else:
            c.rect(x, y + h - cut_h, x + cut_w, y + h, KEY)
            c.round_rect(x + 1, y + h - cut_h - 2, x + cut_w + 1, y + h - cut_h + 1, 2, shadow)
            c.rect(x + 2, y + h - cut_h - 4, x + cut_w + 3, y + h - cut_h - 1, face)


# Room for three lines of four 9-point radicals inside the caption insets, the first line beside
# the larger stressed radical; ten keys and their gaps fit between the desk's clock and the right
# end of its keyboard panel.
IME_W, IME_H = 60, 48


def ime_caps(t):
    """Input-method key caps: up, lit and disabled. Every face is light: the large white key letter
    stays a faint mark behind the radicals, which are written dark on it. The lit face is warm, so
    that the key to type stands out by its colour and its edge."""
    c = Canvas(IME_W, IME_H * 3, KEY)
    looks = [(t.primary(0.91), t.primary(0.62), t.soft(0.78)), (t.accent(0.88), t.accent(0.50), t.accent(0.40)),
             (t.grey(0xF0), t.grey(0xD0), t.grey(0xE0))]
    for b, look in enumerate(looks):
        _key(c, 0, b * IME_H, IME_W, IME_H, 'plain', look)
    c.px[0][0] = KEY
    return c


# --- desk pieces ------------------------------------------------------------------------------

def process_bar(t):
    """The meter's three bars (speed, accuracy, pulse), each a row as high as the desk's meter strip.

    The middle of a row is stretched as it is, so only the corners inside the 3-pixel end caps
    may show the key colour. The meter writes the speed and the accuracy over their bars in its
    title colour: light on the dark desk's deep bars, dark on the light desk's pale ones."""
    w, third = 120, 20
    c = Canvas(w, third * 3, KEY)
    bars = ((t.primary(0.32), t.green(0.30), t.accent(0.55)) if t.dark_desk
            else (t.primary(0.78), t.green(0.76), t.accent(0.62)))
    for i, col in enumerate(bars):
        y = i * third
        c.round_rect(0, y, w, y + third, 3, mix(col, (0, 0, 0), 0.18))
        c.round_rect(0, y, w, y + third - 1, 3, col)
        c.rect(3, y + 1, w - 3, y + 3, mix(col, WHITE, 0.35))
    return c


FINGER_CW, FINGER_CH = 96, 108


def fingers(t, bg):
    c = Canvas(FINGER_CW * 6, FINGER_CH * 2, bg)
    # Finger tips of a left hand, little finger first: (x, top, width), thumb last.
    tips = [(14, 30, 11), (28, 16, 12), (43, 10, 12), (58, 18, 12)]
    for row in range(2):
        for col in range(6):
            x0, y0 = col * FINGER_CW, row * FINGER_CH
            marked = col - 1
            sub = Canvas(FINGER_CW, FINGER_CH, bg)
            line, skin = t.primary(0.55), WHITE
            for i, (fx, top, fw) in enumerate(tips):
                fill = t.accent(0.55) if marked == i else skin
                sub.round_rect(fx - 1, top - 1, fx + fw + 1, 72, fw / 2.0 + 1, line)
                sub.round_rect(fx, top, fx + fw, 72, fw / 2.0, fill)
            # Thumb.
            fill = t.accent(0.55) if marked == 4 else skin
            sub.line(70, 76, 85, 55, 13, line)
            sub.line(70, 76, 85, 55, 11, fill)
            sub.round_rect(12, 58, 74, 100, 16, line)
            sub.round_rect(13, 59, 73, 99, 15, skin)
            for i, (fx, top, fw) in enumerate(tips):
                if marked == i:
                    sub.round_rect(fx, 58, fx + fw, 66, 3, t.accent(0.55))
            if row == 1:
                sub = _mirror(sub)
            c.blit(sub, x0, y0)
    return c


def _mirror(src):
    out = Canvas(src.w, src.h)
    for y in range(src.h):
        out.px[y] = list(reversed(src.px[y]))
    return out


DIAL = 70


def dial(t, bg, dark=False):
    """The clock's dial; a dark face for light hands (the built-in look's hands are white)."""
    c = Canvas(DIAL, DIAL, bg)
    cx = cy = 35
    rim, face, marks = ((t.primary(0.70), t.primary(0.36), t.primary(0.85)) if dark
                        else (t.primary(0.40), WHITE, t.primary(0.45)))
    c.circle(cx, cy, 33.5, rim)
    c.circle(cx, cy, 30.5, face)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 25 if i % 3 == 0 else 27
        c.line(cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + 29 * math.cos(a), cy + 29 * math.sin(a),
               2.0 if i % 3 == 0 else 1.2, marks)
    c.circle(cx, cy, 2.5, rim)
    return c


def list_icons(t, side, kinds):
    c = Canvas(side * 5, side * len(kinds), KEY)
    for row, kind in enumerate(kinds):
        for col in range(5):
            x, y = col * side, row * side
            fill = [t.primary(0.48), t.deep(0.36), t.accent(0.52), t.accent(0.42), t.grey(0xC0)][col]
            m = max(1, side // 12)
            c.round_rect(x + m, y + m, x + side - m, y + side - m, side * 0.22, fill)
            g = side - 2 * m
            glyph(c, kind, x + m + g * 0.12, y + m + g * 0.12, g * 0.76, WHITE)
    c.px[0][0] = KEY
    return c


def result_grades(t):
    s = 64
    c = Canvas(s * 5, s, WHITE)
    for g in range(5):
        x = g * s
        col = [t.soft(0.55), t.primary(0.55), t.primary(0.45), t.deep(0.40), t.accent(0.50)][g]
        c.circle(x + 32, 30, 25, col)
        c.circle(x + 32, 30, 20, mix(col, WHITE, 0.25))
        glyph(c, 'star', x + 17, 14, 30, WHITE)
        for i in range(g + 1):
            dx = x + 32 + (i - g / 2.0) * 8
            c.circle(dx, 59, 2.6, col)
    return c


def login_strip(t):
    fw, fh, n = 100, 85, 4
    c = Canvas(fw * n, fh, t.window_bg)
    for f in range(n):
        x = f * fw
        c.round_rect(x + 10, 22, x + 90, 70, 8, t.primary(0.50))
        c.round_rect(x + 12, 24, x + 88, 66, 6, t.primary(0.93))
        for row in range(3):
            for k in range(6 - (row == 2)):
                kx = x + 16 + k * 12 + row * 3
                ky = 28 + row * 12
                lit = (k + row * 6) % 4 == f
                c.round_rect(kx, ky, kx + 10, ky + 10, 2, t.accent(0.55) if lit else WHITE)
        c.round_rect(x + 30, 58 - 0, x + 70, 63, 2, WHITE)
    return c


def message_icons(t):
    fw = 80
    c = Canvas(fw * 4, fw * 4, KEY)
    rows = [('question', t.primary(0.46)), ('exclaim', t.accent(0.52)), ('info', t.primary(0.46)),
            ('cross', t.red(0.50))]
    for row, (kind, col) in enumerate(rows):
        for f in range(4):
            x, y = f * fw, row * fw
            cx, cy = x + 40, y + 40
            c.circle(cx, cy, 27 + f * 2.4, mix(col, WHITE, 0.62 + f * 0.08))
            if kind == 'exclaim':
                c.polygon([(cx, cy - 27), (cx + 28, cy + 22), (cx - 28, cy + 22)], col)
            else:
                c.circle(cx, cy, 26, col)
            glyph(c, kind, cx - 17, cy - 17 + (3 if kind == 'exclaim' else 0), 34, WHITE, sw=4.2)
    c.px[0][0] = KEY
    return c


# --- desk backgrounds -------------------------------------------------------------------------

DESK_W, DESK_H = 800, 600


def _desk_frame(t, c):
    c.rect(0, 0, DESK_W, 30, t.header_band)
    c.rect(0, 30, DESK_W, 31, t.primary(0.70))
    c.rect(0, 470, DESK_W, DESK_H, t.footer_band)
    c.rect(0, 470, DESK_W, 471, t.soft(0.80))


def _card(t, c, x0, y0, x1, y1, fill=WHITE):
    c.round_rect(x0, y0 + 2, x1, y1 + 2, 10, t.soft(0.86))
    c.round_rect(x0, y0, x1, y1, 10, t.soft(0.80))
    c.round_rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 9, fill)


def _code_tip_box(t, c, y):
    """On a dark desk, a light box behind the speed meter's code-tips column (x 711 to 791 of the
    meter row at y), whose text the meter writes in the dark shadow colour."""
    if t.dark_desk:
        c.round_rect(713, y + 1, 789, y + 19, 4, t.primary(0.90))


def main_back(t):
    c = Canvas(DESK_W, DESK_H, t.desk_bg)
    # Soft shapes behind the four large menu buttons.
    for (cx, cy, r) in ((164, 181, 120), (268, 269, 70), (582, 419, 90), (410, 347, 60)):
        c.circle(cx, cy, r, t.desk_shape, opacity=0.7)
    _desk_frame(t, c)
    # A faint keyboard drawn into the free corner: rows of caps, the home row's bumps, a space bar.
    kw, kh, g = 24, 24, 5
    for row, (keys, indent) in enumerate(((11, 0), (11, 10), (10, 18), (9, 30))):
        for k in range(keys):
            x = 454 + indent + k * (kw + g)
            y = 96 + row * (kh + g)
            c.round_rect(x, y + 2, x + kw, y + kh + 2, 5, t.desk_key[1], opacity=0.6)
            c.round_rect(x, y, x + kw, y + kh, 5, t.desk_key[0])
            if row == 2 and k in (3, 6):
                c.round_rect(x + 8, y + kh - 6, x + kw - 8, y + kh - 4, 1, t.desk_shape)
    c.round_rect(544, 214 + 2, 690, 238 + 2, 5, t.desk_key[1], opacity=0.6)
    c.round_rect(544, 214, 690, 238, 5, t.desk_key[0])
    return c


def train_back(t):
    c = Canvas(DESK_W, DESK_H, t.desk_bg)
    _desk_frame(t, c)
    _card(t, c, 4, 34, 796, 231)
    _card(t, c, 20, 262, 780, 466, t.primary(0.975))
    _code_tip_box(t, c, 236)
    return c


def test_back(t):
    c = Canvas(DESK_W, DESK_H, t.desk_bg)
    _desk_frame(t, c)
    _card(t, c, 4, 34, 796, 444)
    _code_tip_box(t, c, 449)
    return c


def train_back_3row(t):
    """The backdrop behind the right end of a three-row input-method keyboard, drawn at (633, 266)
    on the tutorial desk: it ends inside the keyboard panel's fill, one pixel before its outline
    at x 779."""
    c = Canvas(146, 120, t.primary(0.975))
    c.round_rect(6, 6, 140, 114, 8, t.primary(0.93))
    return c


def desk_decor(t, which):
    """The two small home-desk decorations: a row of dots and a row of home-row key caps."""
    if which == 1:
        c = Canvas(84, 20, KEY)
        for i in range(5):
            c.circle(10 + i * 16, 10, 5 if i != 2 else 6, t.primary(0.62 + i * 0.05))
        return c
    c = Canvas(132, 40, KEY)
    for i in range(4):
        x = 4 + i * 32
        c.round_rect(x, 6, x + 28, 36, 6, t.soft(0.80))
        c.round_rect(x, 4, x + 28, 33, 6, WHITE if i % 3 else t.primary(0.90))
        c.round_rect(x + 9, 27, x + 19, 29, 1, t.primary(0.60))
    return c


def colour_preview(t):
    """A small picture of the desk (150 x 107) on which the colour page shows a colour shift."""
    c = Canvas(150, 107, t.window_bg)
    c.rect(0, 0, 150, 12, t.header_band)
    c.round_rect(4, 2, 40, 10, 3, t.primary(0.93))
    c.rect(0, 95, 150, 107, t.footer_band)
    for i in range(4):
        c.round_rect(8 + i * 35, 97, 36 + i * 35, 105, 3, t.primary(0.50) if i else t.accent(0.55))
    c.round_rect(6, 16, 144, 44, 4, t.primary(0.50))
    c.round_rect(7, 17, 143, 43, 3, WHITE)
    for row, width in enumerate((120, 96)):
        c.rect(12, 22 + row * 10, 12 + width, 26 + row * 10, t.primary(0.30))
    c.rect(12, 22, 52, 26, t.green(0.50))
    c.round_rect(6, 48, 144, 92, 4, t.primary(0.70))
    for row in range(4):
        keys = 12 - row
        for k in range(keys):
            kx = 10 + row * 4 + k * 10.6
            ky = 51 + row * 10
            lit = (row, k) == (1, 4)
            c.round_rect(kx, ky, kx + 9, ky + 8, 2, t.accent(0.55) if lit else t.primary(0.93))
    return c
