/*
 * Makes, selects and frees GDI objects in the order GDI demands. Bitmaps come in through Attach,
 * which drops the object held before, so one wrapper can be filled repeatedly. A memory picture
 * joins a bitmap to a DC of its own, and m_old, the bitmap that DC held first, doubles as the sign
 * that the picture is usable. GetUpdateRects and CopyRects then move just the stale parts of such
 * a picture to the screen.
 */
#include "Gdi.h"
#include <cstring>

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}

SIZE CBitmap::GetSize() const
{
    BITMAP bm{};
    GetBitmap(&bm);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

BOOL CBitmap::CreateDIBSection(HDC dc, int w, int h, int bitCount, const RGBQUAD* colors,
                               int colorCount, void** bits)
{
    // The table below holds 256 entries, so a larger colorCount would write past it.
    if (w <= 0 || h <= 0 || colorCount < 0 || colorCount > 256) return FALSE;
    // BITMAPINFO with room for a full colour table.
    struct { BITMAPINFOHEADER hdr; RGBQUAD table[256]; } info{};
    info.hdr.biSize = sizeof info.hdr;
    info.hdr.biWidth = w;
    info.hdr.biHeight = -h;   // top-down rows
    info.hdr.biPlanes = 1;
    info.hdr.biBitCount = static_cast<WORD>(bitCount);
    info.hdr.biCompression = BI_RGB;
    info.hdr.biClrUsed = static_cast<DWORD>(colorCount);
    for (int i = 0; i < colorCount && colors; ++i) info.table[i] = colors[i];
    void* pixels = nullptr;
    HBITMAP bmp = ::CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bits) *bits = pixels;
    return Attach(bmp);
}

CDC::~CDC()
{
    if (m_hDC && m_owned) ::DeleteDC(m_hDC);
    m_hDC = nullptr;
}

BOOL CDC::CreateCompatibleDC(HDC dc)
{
    // A DC made here earlier is deleted first; a borrowed one is merely let go.
    if (m_hDC && m_owned) ::DeleteDC(m_hDC);
    m_hDC = ::CreateCompatibleDC(dc);
    m_owned = true;
    return m_hDC != nullptr;
}

void CDC::FillSolidRect(const RECT& rc, COLORREF c)
{
    // An opaque ExtTextOut without text fills the rectangle with the background colour, which
    // saves making a brush.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF c)
{
    RECT rc = {x, y, x + w, y + h};
    FillSolidRect(rc, c);
}

BOOL CDC::TextOut(int x, int y, const char* text, int len)
{
    if (len < 0) len = static_cast<int>(strlen(text));
    return ::TextOutA(m_hDC, x, y, text, len);
}

SIZE CDC::GetTextExtent(const char* text, int len) const
{
    if (len < 0) len = static_cast<int>(strlen(text));
    SIZE size{};
    ::GetTextExtentPoint32A(m_hDC, text, len, &size);
    return size;
}

BOOL CMemoryImage::Make(HDC like, int w, int h, bool mono)
{
    Release();
    if (w <= 0 || h <= 0) return FALSE;
    if (!m_dc.GetSafeHdc() && !m_dc.CreateCompatibleDC(like)) return FALSE;
    // The colour bitmap is matched to the given DC, not to m_dc: a new memory DC holds a 1 x 1
    // monochrome bitmap, and matching that would give a monochrome picture.
    if (!(mono ? m_bitmap.CreateBitmap(w, h, 1, 1, nullptr) : m_bitmap.CreateCompatibleBitmap(like, w, h))) return FALSE;
    m_old = m_dc.SelectObject(m_bitmap);
    if (!m_old) {
        m_bitmap.DeleteObject();
        return FALSE;
    }
    m_size = SIZE{w, h};
    return TRUE;
}

void CMemoryImage::Release()
{
    // GDI does not delete a bitmap that is still selected, so the DC's first bitmap goes back in
    // before DeleteObject. The DC itself stays for the next Make.
    if (m_old) m_dc.SelectObject(m_old);
    m_old = nullptr;
    m_bitmap.DeleteObject();
    m_size = SIZE{0, 0};
}

std::vector<RECT> GetUpdateRects(HWND wnd)
{
    std::vector<RECT> rects;
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    if (!region) return rects;
    // ERROR is 0 and NULLREGION is 1, so only a region with some area passes; otherwise the list
    // stays empty.
    if (::GetUpdateRgn(wnd, region, FALSE) > NULLREGION) {
        DWORD size = ::GetRegionData(region, 0, nullptr);
        std::vector<BYTE> data(size);
        auto* rd = reinterpret_cast<RGNDATA*>(data.data());
        if (size >= sizeof(RGNDATAHEADER) && ::GetRegionData(region, size, rd) == size) {
            const RECT* r = reinterpret_cast<const RECT*>(rd->Buffer);
            rects.assign(r, r + rd->rdh.nCount);
        }
    }
    ::DeleteObject(region);
    return rects;
}

void CopyRects(HDC dst, HDC src, const std::vector<RECT>& rects)
{
    for (const RECT& r : rects)
        ::BitBlt(dst, r.left, r.top, r.right - r.left, r.bottom - r.top, src, r.left, r.top, SRCCOPY);
}

CPaintDC::CPaintDC(HWND wnd) : m_hWnd(wnd) { m_hDC = ::BeginPaint(wnd, &m_ps); }

CPaintDC::~CPaintDC()
{
    if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}
