// Drawing and window helpers shared by the painters: a transparent blit keyed on the source
// bitmap's top-left pixel (and a masked copy of a bitmap for pictures drawn again and again),
// the Enter-key arrow and the zoom animation of opening windows.
#pragma once
#include "../framework/Gdi.h"
#include "../framework/Wnd.h"
#include <windows.h>

// Copies the source rectangle to (x, y), leaving out every pixel of the colour found at (0, 0)
// of the source DC (the top-left corner of the whole source bitmap, whatever sx and sy are).
// FALSE when a DC is NULL or the width or height is 0.
BOOL TransparentBlit(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy);

// A copy of a bitmap with its transparency mask made once (the key colour is its top-left pixel),
// for a picture a painter draws at every keystroke: Draw is TransparentBlit without a mask and
// two DCs made each time. The copy is the painter's own, so the skin may free its bitmap.
class CMaskedImage {
public:
    // FALSE, and no image, when it cannot be made; the palette (8-bit screens) is selected while
    // copying.
    BOOL CopyFrom(HBITMAP bitmap, HPALETTE palette = nullptr);
    void Release();
    BOOL IsReady() const { return m_image.IsReady() && m_mask.IsReady(); }
    SIZE GetSize() const { return m_image.GetSize(); }
    // The copy itself, for plain copies and stretches.
    HDC ImageDC() const { return m_image.GetSafeHdc(); }
    // The image's rectangle at (sx, sy) drawn at (x, y), its key-coloured pixels left out.
    void Draw(HDC dst, int x, int y, int width, int height, int sx, int sy) const;

private:
    CMemoryImage m_image, m_mask;
};

// The Enter-key arrow, pointing left, in the DC's current pen; its baseline is y + height - 4.
void DrawEnterGlyph(CDC& dc, int x, int y, int height);

// Animates a caption rectangle between a point and the window: the cursor position, or a random
// screen corner, into the window when opening, back out of it when closing. Nothing for NULL.
void AnimateWindowZoom(CWnd* wnd, BOOL opening, BOOL fromCursor);
// The same for a window handle; corner picks 0..3 come from random() when no cursor is used.
void AnimateWindowZoom(HWND wnd, BOOL opening, BOOL fromCursor);
// The start point of the zoom: the cursor, or screen corner pick % 4 (top-left, top-right,
// bottom-left, bottom-right).
POINT ZoomStartPoint(BOOL fromCursor, int pick);
