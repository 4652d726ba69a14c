/*
 * Brings screen areas and bitmap resources into one layout, rows from the top down in a flat
 * vector of COLORREF, so that DeskBackdropMatches can compare them by index. The desk's rectangle
 * is read off the screen once and then held against each backdrop in turn. A failed read gives an
 * empty vector, which leaves the counts at zero.
 */
#include "DeskPixels.h"

std::vector<COLORREF> ScreenPixels(const RECT& rc)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::vector<COLORREF> out;
    if (w <= 0 || h <= 0) return out;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP copy = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, copy);
    BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    // GetDIBits needs the bitmap out of every DC, so it is deselected before the read.
    SelectObject(mem, old);
    BITMAPINFO bi{};
    // The negative height asks for the top row first; at 32 bits a row has no padding, so w * h
    // elements fit exactly.
    bi.bmiHeader = {sizeof bi.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<RGBQUAD> bits(static_cast<size_t>(w) * h);
    if (GetDIBits(mem, copy, 0, h, bits.data(), &bi, DIB_RGB_COLORS) == h)
        for (const RGBQUAD& q : bits) out.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    DeleteObject(copy);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

std::vector<COLORREF> ResourcePixels(HMODULE module, int id, int* width, int* height)
{
    std::vector<COLORREF> out;
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP bm{};
    if (bmp && GetObjectA(bmp, sizeof bm, &bm)) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<RGBQUAD> bits(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
        HDC screen = GetDC(nullptr);
        // Width and height are written only on a full read, so the caller sets them beforehand.
        if (GetDIBits(screen, bmp, 0, bm.bmHeight, bits.data(), &bi, DIB_RGB_COLORS) == bm.bmHeight) {
            *width = bm.bmWidth;
            *height = bm.bmHeight;
            for (const RGBQUAD& q : bits) out.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
        ReleaseDC(nullptr, screen);
    }
    if (bmp) DeleteObject(bmp);
    return out;
}

ShiftMatches DeskBackdropMatches(HWND desk, HMODULE module, const ColourShift& expected, const ColourShift& other)
{
    ShiftMatches best;
    RECT rc;
    if (!GetWindowRect(desk, &rc)) return best;
    const std::vector<COLORREF> screen = ScreenPixels(rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (screen.empty()) return best;
    for (int id : {161, 254}) {   // the home backdrop, the tutorial's
        int bw = 0, bh = 0;
        const std::vector<COLORREF> source = ResourcePixels(module, id, &bw, &bh);
        ShiftMatches here;
        // Every third pixel of the overlap is sampled: 10 by 10 shared pixels give 4 by 4 points.
        for (int y = 0; y < h && y < bh; y += 3)
            for (int x = 0; x < w && x < bw; x += 3) {
                const COLORREF src = source[static_cast<size_t>(y) * bw + x];
                const COLORREF want = expected(src), instead = other(src);
                // A point where both shifts agree cannot tell them apart.
                if (want == instead) continue;
                const COLORREF got = screen[static_cast<size_t>(y) * w + x];
                here.shift += got == want;
                here.other += got == instead;
            }
        // On a tie the earlier backdrop stays.
        if (here.shift + here.other > best.shift + best.other) best = here;
    }
    return best;
}
