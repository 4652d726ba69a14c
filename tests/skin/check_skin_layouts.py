#!/usr/bin/env python3
"""Checks the generated looks against the cell layouts the painters cut them by.

  check_skin_layouts.py BUILTIN_RES_DIR SKIN_FOLDER

BUILTIN_RES_DIR holds skin_builtin.rc and skin_builtin/; SKIN_FOLDER holds skin.ini. Every
bitmap must be palettized (8 bits) so that the colour shift can tint its colour table, and follow
the layout of the window that draws it.
"""
import configparser
import os
import re
import struct
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'skin'))
from raster import KEY, read_bmp  # noqa: E402

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def frames_of(w, frame):
    return frame > 0 and w % frame == 0


# name: (check(width, height, rows) -> list of (condition, text), needs the key colour at top-left)
def layout_checks(ini):
    def get(section, key):
        return int(ini[section][key])

    cap = get('Window', 'Caption_Height')
    lb, rb = get('Window', 'Caption_WidthLeftBorder'), get('Window', 'Caption_WidthRightBorder')
    bottom = get('Window', 'Caption_HeightBottomBorder')
    lt, rt = get('Window', 'Caption_WidthLeftTop'), get('Window', 'Caption_WidthRightTop')
    B = get('Stand_Control', 'ScrollButtonSize')
    M = 6
    tab_h = get('Stand_Control', 'TabStrip_TabBit_Height')
    tab_l, tab_r = get('Stand_Control', 'TabStrip_TabBit_LeftWidth'), get('Stand_Control', 'TabStrip_TabBit_RightWidth')
    s_start, s_size = get('Stand_Control', 'Slider_Stretch_Start'), get('Stand_Control', 'Slider_Stretch_Size')
    kw, kh = get('Keyboard', 'Button_WidhtAlpha'), get('Keyboard', 'Button_HeightAlpha')
    gx, gy = get('Keyboard', 'Button_WidthSpace'), get('Keyboard', 'Button_HeightSpace')
    mw, mh = get('Message', 'Bitmap_FrameWidth'), get('Message', 'Bitmap_FrameHeight')
    lw, lh = get('Bitmap_Animate', 'Login_FrameWidth'), get('Bitmap_Animate', 'Login_FrameHeight')
    icon_h = get('ListBox', 'IconHeight')
    mcap, mlt, mrt = get('MenuBorder', 'Border_CaptionHeight'), get('MenuBorder', 'Border_WidthLeftTop'), get('MenuBorder', 'Border_WidthRightTop')
    mbot = get('MenuBorder', 'Border_HeightBottomBorder')
    cap_size = get('InfomationWnd', 'TypingInfo_ProcessBit_TopSize')
    cx, cy = get('TimerWnd', 'Emulate_CenterX'), get('TimerWnd', 'Emulate_CenterY')
    ptr = get('TimerWnd', 'Emulate_PointerSize')

    return {
        'Bitmap_Caption': (lambda w, h: [(h % 2 == 0, 'two equal halves'),
                                         (h // 2 >= cap + bottom + 1, 'a half holds caption, side rows and bottom'),
                                         (w >= lt + rt and w >= lb + rb + 1, 'corner pieces fit')], False),
        'Bitmap_CaptionButton': (lambda w, h: [(w % 5 == 0 and h % 3 == 0, '5 columns by 3 rows'),
                                               (h // 3 <= cap, 'a button fits the caption')], False),
        'Bitmap_Check': (lambda w, h: [(w == 5 * h, 'five square frames')], False),
        'Bitmap_Radio': (lambda w, h: [(w == 5 * h, 'five square frames')], False),
        'Bitmap_Button': (lambda w, h: [(w % 5 == 0, 'five columns'), ((w // 5) % 3 == 0 and h % 3 == 0, 'nine-slice columns')], False),
        'Bitmap_ComboBox': (lambda w, h: [(w % 4 == 0, 'four cells')], False),
        'Bitmap_VScroll': (lambda w, h: [(w % 2 == 0, 'two columns'), (h >= 8 * (B + M) and h >= 8 * B + 3 * M + 1, 'arrow, track and thumb rows')], False),
        'Bitmap_HScroll': (lambda w, h: [(h % 2 == 0, 'two rows'), (w >= 8 * (B + M) and w >= 8 * B + 3 * M + 1, 'arrow, track and thumb columns')], False),
        'Bitmap_TabStrip': (lambda w, h: [(w % 2 == 0, 'two tab halves'), (w // 2 > tab_l + tab_r, 'tab ends fit'),
                                          (h > tab_h and (h - tab_h) % 3 == 0, 'tabs over a 3x3 frame')], False),
        'Bitmap_Slider': (lambda w, h: [(w % 8 == 0, 'eight columns'), (s_start + s_size <= h and s_size > 0, 'stretched rows inside')], True),
        'Bitmap_Border': (lambda w, h: [(w >= mlt + mrt, 'menu corners fit'), (h >= mcap + mbot + 1, 'menu rows fit')], False),
        'Login': (lambda w, h: [(frames_of(w, lw) and h == lh, 'login frames')], False),
        'Bitmap': (lambda w, h: [(frames_of(w, mw) and h == 4 * mh, 'four rows of frames')], True),
        'Bitmap_KeyButton': (lambda w, h: [(h % 3 == 0, 'three bands'), (w >= 7 * kw + 6 * gx, 'wide enough for the space bar'),
                                           (h // 3 >= 4 * kh + gy, 'band holds every key image')], True),
        'IMEBitmap_KeyButton': (lambda w, h: [(h % 3 == 0 and w > 0, 'one key in three bands')], True),
        'Bitmap_TypingInfo_ProcessBar': (lambda w, h: [(h % 3 == 0, 'three bar rows'), (w > 2 * cap_size, 'end caps fit')], True),
        'Bitmap_TypingInfo_Finger': (lambda w, h: [(w % 6 == 0 and h % 2 == 0, '6 columns by 2 rows'), (w > 110, 'wider than 110')], False),
        'Bitmap_Emulate': (lambda w, h: [(0 < cx < w and 0 < cy < h, 'dial centre inside'),
                                         (ptr <= min(cx, cy, w - cx, h - cy), 'hands inside')], False),
        'Bitmap_ListBox': (lambda w, h: [(w % 5 == 0 and w // 5 == icon_h and h % icon_h == 0, 'five columns of square icons')], True),
        'ViewListIcon': (lambda w, h: [(w % 5 == 0 and w // 5 == 36 and h % 36 == 0, 'five columns of 36-pixel icons')], True),
        'Bitmap_Result': (lambda w, h: [(w == 5 * h, 'five square grade cells')], False),
        'MainWindow_Back': (lambda w, h: [((w, h) == (800, 600), 'desk size')], False),
        'MainWindow_TrainBack': (lambda w, h: [((w, h) == (800, 600), 'desk size')], False),
        'MainWindow_TestBack': (lambda w, h: [((w, h) == (800, 600), 'desk size')], False),
        'MainWindow_TrainBack3Row': (lambda w, h: [(w > 0 and 633 + w <= 779, 'ends inside the keyboard panel (its outline is at x 779)')], False),
        'Page_Next': (lambda w, h: [(w % 5 == 0, 'five frames')], False),
        'Page_Prev': (lambda w, h: [(w % 5 == 0, 'five frames')], False),
        'Help': (lambda w, h: [(w % 5 == 0, 'five frames')], False),
        'Speaker': (lambda w, h: [(w % 5 == 0, 'five frames')], False),
        '_Bitmap': (lambda w, h: [(w % h == 0, 'square frames'), (w // h > 4, 'more than four frames, so hovering animates')], True),
    }


BUILTIN_KEYS = {133: 'Bitmap_Caption', 134: 'Bitmap_CaptionButton', 135: 'Bitmap_Check', 136: 'Bitmap_Radio',
                137: 'Bitmap_Button', 138: 'Bitmap_ComboBox', 139: 'Bitmap_VScroll', 141: 'Bitmap_HScroll',
                145: 'Bitmap_Border', 198: 'Bitmap_TabStrip', 304: 'Bitmap_Slider', 143: 'Login', 144: 'Bitmap',
                155: 'Bitmap_KeyButton', 212: 'IMEBitmap_KeyButton', 161: 'MainWindow_Back', 254: 'MainWindow_TrainBack',
                221: 'MainWindow_TestBack', 309: 'MainWindow_TrainBack3Row', 166: 'Bitmap_Emulate', 170: 'Bitmap_ListBox',
                287: 'ViewListIcon', 192: 'Bitmap_TypingInfo_ProcessBar', 193: 'Bitmap_TypingInfo_Finger',
                194: 'Bitmap_Result', 225: 'Page_Prev', 226: 'Page_Next', 303: 'Help', 285: 'Speaker'}
BUTTON_IDS = {150, 153, 209, 284, 152, 151, 148, 149, 185, 186, 183, 184, 188}


def check_bitmap(path, key, checks, label):
    if not os.path.isfile(path):
        failures.append('%s: %s missing' % (label, path))
        return
    w, h, bpp, table, rows = read_bmp(path)
    check(bpp == 8 and 0 < len(table) <= 256, '%s: %s is not palettized' % (label, path))
    rule = checks['_Bitmap' if key.endswith('_Bitmap') else key]
    for ok, what in rule[0](w, h):
        check(ok, '%s: %s (%dx%d): %s' % (label, os.path.basename(path), w, h, what))
    if rule[1]:
        check(rows and rows[0][0] == KEY, '%s: %s: top-left pixel is not the transparent colour' % (label, path))


def main():
    res_dir, skin_dir = sys.argv[1], sys.argv[2]
    ini = configparser.ConfigParser(interpolation=None, strict=True)
    ini.optionxform = str
    ini.read(os.path.join(skin_dir, 'skin.ini'))
    checks = layout_checks(ini)

    # The default skin: every bitmap key names a file that follows its layout; every sound exists.
    for section in ini.sections():
        for key, value in ini[section].items():
            is_bitmap = key.startswith('Bitmap') or key.endswith('_Bitmap') or key in (
                'Login', 'ViewListIcon', 'MainWindow_Back', 'MainWindow_TrainBack', 'MainWindow_TestBack',
                'MainWindow_TrainBack3Row', 'Page_Next', 'Page_Prev', 'Help', 'Speaker', 'IMEBitmap_KeyButton')
            if is_bitmap and key not in ('Bitmap_FrameWidth', 'Bitmap_FrameHeight', 'Bitmap_TimeElapse'):
                check_bitmap(os.path.join(skin_dir, value), key, checks, 'skin')
            if section == 'Sound':
                check(os.path.isfile(os.path.join(skin_dir, value.replace('\\', os.sep))), 'skin: sound %s missing' % value)

    # The built-in look: every resource of the script, with the layout of the key it stands for.
    rc = open(os.path.join(res_dir, 'skin_builtin.rc')).read()
    found = dict((int(i), f) for i, f in re.findall(r'^(\d+) BITMAP "([^"]+)"', rc, re.M))
    for rid in list(BUILTIN_KEYS) + sorted(BUTTON_IDS):
        check(rid in found, 'built-in: resource %d missing' % rid)
        if rid in found:
            check_bitmap(os.path.join(res_dir, found[rid]), BUILTIN_KEYS.get(rid, 'Tutorial_Bitmap'), checks, 'built-in')
    pal = re.search(r'^264 PALETTE "([^"]+)"', rc, re.M)
    check(pal is not None, 'built-in: palette resource 264 missing')
    if pal:
        data = open(os.path.join(res_dir, pal.group(1)), 'rb').read()
        check(data[:4] == b'RIFF' and data[8:12] == b'PAL ' and data[12:16] == b'data', 'palette: not a RIFF PAL file')
        check(struct.unpack_from('<HH', data, 20) == (0x300, 256) and len(data) >= 24 + 1024, 'palette: not 256 entries')

    for f in failures:
        print('FAIL', f)
    print('%d failure(s)' % len(failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
