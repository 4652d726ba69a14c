#include "DrawHelpers.h"
#include <cstdlib>

BOOL TransparentBlit(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy)
{
    if (!dst || !src || width == 0 || height == 0) return FALSE;

    CDC maskDC;
    if (!maskDC.CreateCompatibleDC(dst)) return FALSE;
    CBitmap mask;
    if (!mask.CreateBitmap(width, height, 1, 1, nullptr)) return FALSE;
    HGDIOBJ oldMask = maskDC.SelectObject(mask);

    // Key pixels become white in the mask, all others black.
    COLORREF key = ::GetPixel(src, 0, 0);
    COLORREF oldSrcBk = ::SetBkColor(src, key);
    maskDC.BitBlt(0, 0, width, height, src, sx, sy, SRCCOPY);

    COLORREF oldDstBk = ::SetBkColor(dst, RGB(255, 255, 255));
    COLORREF oldDstText = ::SetTextColor(dst, RGB(0, 0, 0));
    ::BitBlt(dst, x, y, width, height, src, sx, sy, SRCINVERT);
    ::BitBlt(dst, x, y, width, height, maskDC, 0, 0, SRCAND);
    ::BitBlt(dst, x, y, width, height, src, sx, sy, SRCINVERT);

    ::SetBkColor(dst, oldDstBk);
    ::SetTextColor(dst, oldDstText);
    ::SetBkColor(src, oldSrcBk);
    maskDC.SelectObject(oldMask);
    return TRUE;
}

void DrawEnterGlyph(CDC& dc, int x, int y, int height)
{
    int b = y + height - 4;
    for (int i = 0; i < 3; ++i) {           // the arrowhead
        dc.MoveTo(x + i, b - i);
        dc.LineTo(x + i, b + i + 1);
    }
    int c = height / 3;
    if (c > 4) c = 4;
    dc.MoveTo(x, b);                        // the shaft
    dc.LineTo(x + c + 3, b);
    dc.MoveTo(x + c + 3, b - 1);            // the rise
    dc.LineTo(x + c + 3, b - c - 1);
}

POINT ZoomStartPoint(BOOL fromCursor, int pick)
{
    POINT pt{0, 0};
    if (fromCursor) {
        ::GetCursorPos(&pt);
        return pt;
    }
    int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    switch (((pick % 4) + 4) % 4) {
    case 1: pt = {w, 0}; break;
    case 2: pt = {0, h}; break;
    case 3: pt = {w, h}; break;
    default: break;
    }
    return pt;
}

void AnimateWindowZoom(HWND wnd, BOOL opening, BOOL fromCursor)
{
    if (!wnd) return;
    POINT pt = ZoomStartPoint(fromCursor, fromCursor ? 0 : rand());
    RECT point = {pt.x, pt.y, pt.x, pt.y};
    RECT window;
    ::GetWindowRect(wnd, &window);
    if (opening) ::DrawAnimatedRects(wnd, IDANI_CAPTION, &point, &window);
    else ::DrawAnimatedRects(wnd, IDANI_CAPTION, &window, &point);
}

void AnimateWindowZoom(CWnd* wnd, BOOL opening, BOOL fromCursor)
{
    if (!wnd) return;
    AnimateWindowZoom(wnd->GetSafeHwnd(), opening, fromCursor);
}
