/*
 * Draws bitmaps with a transparent key colour, paints a small Enter arrow and animates windows
 * zooming from or to a point. The key colour is the source's pixel at (0, 0), and transparency
 * comes from three blits: XOR, AND with a mask, XOR. TransparentBlit builds its mask on each call,
 * while CMaskedImage prepares image and mask once in CopyFrom and reuses them in Draw until
 * Release.
 */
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
    // A colour-to-monochrome blit sets pixels equal to the source's background colour to 1 and the
    // others to 0.
    COLORREF oldSrcBk = ::SetBkColor(src, key);
    maskDC.BitBlt(0, 0, width, height, src, sx, sy, SRCCOPY);

    // These colours expand mask bits 1 to white and 0 to black. Under white the two XORs cancel
    // out: 0x0F ^ 0x3C = 0x33, and 0x33 ^ 0x3C gives back 0x0F. Under black the AND leaves 0, so
    // the last XOR writes the source pixel.
    COLORREF oldDstBk = ::SetBkColor(dst, RGB(255, 255, 255));
    COLORREF oldDstText = ::SetTextColor(dst, RGB(0, 0, 0));
    ::BitBlt(dst, x, y, width, height, src, sx, sy, SRCINVERT);
    ::BitBlt(dst, x, y, width, height, maskDC, 0, 0, SRCAND);
    ::BitBlt(dst, x, y, width, height, src, sx, sy, SRCINVERT);

    ::SetBkColor(dst, oldDstBk);
    ::SetTextColor(dst, oldDstText);
    ::SetBkColor(src, oldSrcBk);
    // GDI does not delete a bitmap that is still selected into a DC, and mask is destroyed before
    // maskDC.
    maskDC.SelectObject(oldMask);
    return TRUE;
}

BOOL CMaskedImage::CopyFrom(HBITMAP bitmap, HPALETTE palette)
{
    // Releasing first means that a failed copy leaves no earlier picture behind.
    Release();
    BITMAP bm{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return FALSE;
    CClientDC screen(nullptr);
    CDC source;
    if (!screen.GetSafeHdc() || !source.CreateCompatibleDC(screen)) return FALSE;
    // GDI lets a bitmap be selected into one DC at a time, so the caller must not hold it in
    // another.
    CSelectObject held(source, bitmap);
    HPALETTE oldSource = palette ? ::SelectPalette(source, palette, FALSE) : nullptr;
    BOOL made = m_image.Create(screen, bm.bmWidth, bm.bmHeight) && m_mask.CreateMono(screen, bm.bmWidth, bm.bmHeight);
    if (made) {
        HPALETTE oldImage = palette ? ::SelectPalette(m_image, palette, FALSE) : nullptr;
        if (palette) ::RealizePalette(m_image);
        ::BitBlt(m_image, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
        // Key pixels become white in the mask, all others black (as TransparentBlit makes it).
        COLORREF oldBk = ::SetBkColor(source, ::GetPixel(source, 0, 0));
        ::BitBlt(m_mask, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
        ::SetBkColor(source, oldBk);
        if (oldImage) ::SelectPalette(m_image, oldImage, FALSE);
    }
    if (oldSource) ::SelectPalette(source, oldSource, FALSE);
    // Also drops an image whose mask could not be made.
    if (!made) Release();
    return made;
}

void CMaskedImage::Release()
{
    m_image.Release();
    m_mask.Release();
}

void CMaskedImage::Draw(HDC dst, int x, int y, int width, int height, int sx, int sy) const
{
    if (!dst || !IsReady() || width <= 0 || height <= 0) return;
    COLORREF oldBk = ::SetBkColor(dst, RGB(255, 255, 255));
    COLORREF oldText = ::SetTextColor(dst, RGB(0, 0, 0));
    ::BitBlt(dst, x, y, width, height, m_image, sx, sy, SRCINVERT);
    ::BitBlt(dst, x, y, width, height, m_mask, sx, sy, SRCAND);
    ::BitBlt(dst, x, y, width, height, m_image, sx, sy, SRCINVERT);
    ::SetBkColor(dst, oldBk);
    ::SetTextColor(dst, oldText);
}

void DrawEnterGlyph(CDC& dc, int x, int y, int height)
{
    int b = y + height - 4;
    // LineTo leaves out its end point, so the three strokes are 1, 3 and 5 pixels tall, centred on
    // row b.
    for (int i = 0; i < 3; ++i) {           // the arrowhead
        dc.MoveTo(x + i, b - i);
        dc.LineTo(x + i, b + i + 1);
    }
    // A height of 9 gives c = 3: the shaft covers x to x + 5, and the rise stands in column x + 6
    // from b - 1 up to b - 3. From height 12 on, c stays 4.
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
    // The second remainder brings negative picks into 0..3: -1 becomes 3, the bottom right corner.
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
    // An empty rectangle at the point, so the caption grows out of it or shrinks into it.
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
