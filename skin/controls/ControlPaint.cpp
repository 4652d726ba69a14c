/*
 * Checks skin strips by arithmetic alone, draws a frame as nine separately scaled pieces, and
 * holds a bitmap in a memory DC for one scope.
 */
#include "ControlPaint.h"

bool StripFits(int width, int height, int cells) { return cells > 0 && height > 0 && width >= cells; }

bool SquareStripFits(int width, int height, int cells)
{
    // cells is tested first, so the division never sees zero. A 50 x 16 strip of 3 cells passes,
    // since 50 / 3 gives 16.
    return cells > 0 && height > 0 && width / cells >= height;
}

bool NineSliceStripFits(int width, int height, int cells)
{
    return cells > 0 && height >= 3 && width / cells >= 3;
}

void DrawNineSlice(HDC dst, const RECT& rc, HDC src, int sx, int sy, int sw, int sh)
{
    const int cw = sw / 3, ch = sh / 3;
    if (!dst || !src || cw <= 0 || ch <= 0) return;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return;
    // Corners keep their size unless the target is smaller than two of them.
    const int cx = w >= 2 * cw ? cw : w / 2, cy = h >= 2 * ch ? ch : h / 2;
    // A target 10 wide with 6-pixel corners gets cx = 5 and midW = 0; the loop then skips the
    // middle column.
    const int midW = w - 2 * cx, midH = h - 2 * cy;
    const int srcMidW = sw - 2 * cw, srcMidH = sh - 2 * ch;
    const int xs[3] = {rc.left, rc.left + cx, rc.right - cx};
    const int ws[3] = {cx, midW, cx};
    const int ys[3] = {rc.top, rc.top + cy, rc.bottom - cy};
    const int hs[3] = {cy, midH, cy};
    const int sxs[3] = {sx, sx + cw, sx + sw - cw};
    const int sws[3] = {cx, srcMidW, cx};
    const int sys[3] = {sy, sy + ch, sy + sh - ch};
    const int shs[3] = {cy, srcMidH, cy};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Empty pieces are skipped here, so the blits below get positive sizes on both sides.
            if (ws[col] <= 0 || hs[row] <= 0 || sws[col] <= 0 || shs[row] <= 0) continue;
            if (ws[col] == sws[col] && hs[row] == shs[row])
                ::BitBlt(dst, xs[col], ys[row], ws[col], hs[row], src, sxs[col], sys[row], SRCCOPY);
            else
                ::StretchBlt(dst, xs[col], ys[row], ws[col], hs[row], src, sxs[col], sys[row], sws[col], shs[row],
                             SRCCOPY);
        }
    }
}

BitmapDC::BitmapDC(HDC like, HBITMAP bitmap)
{
    if (!bitmap) return;
    m_dc = ::CreateCompatibleDC(like);
    if (m_dc) m_old = ::SelectObject(m_dc, bitmap);
}

BitmapDC::~BitmapDC()
{
    if (!m_dc) return;
    // The DC's first object goes back before the DC is deleted, which frees the caller's bitmap
    // for use elsewhere; it is not deleted here.
    if (m_old) ::SelectObject(m_dc, m_old);
    ::DeleteDC(m_dc);
}
