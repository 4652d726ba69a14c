// GDI objects and device contexts with ownership: an object made through one of these classes is
// released by its destructor, a DC by its own kind (EndPaint, ReleaseDC or DeleteDC).
#pragma once
#include "KlString.h"
#include <windows.h>
#include <vector>

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ h) { DeleteObject(); m_hObject = h; return h != nullptr; }
    HGDIOBJ Detach() { HGDIOBJ h = m_hObject; m_hObject = nullptr; return h; }
    BOOL DeleteObject();
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreatePatternBrush(HBITMAP bmp) { return Attach(::CreatePatternBrush(bmp)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
    BOOL GetLogFont(LOGFONTA* lf) const { return ::GetObjectA(m_hObject, sizeof *lf, lf) != 0; }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    BOOL LoadBitmap(UINT id) { return Attach(::LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id))); }
    // A DIB section of the given size and depth (8 bits and less with a colour table of
    // colorCount entries); bits receives the pixel memory when asked.
    BOOL CreateDIBSection(HDC dc, int w, int h, int bitCount, const RGBQUAD* colors = nullptr,
                          int colorCount = 0, void** bits = nullptr);
    BOOL CreateCompatibleBitmap(HDC dc, int w, int h) { return Attach(::CreateCompatibleBitmap(dc, w, h)); }
    BOOL CreateBitmap(int w, int h, UINT planes, UINT bits, const void* data)
    {
        return Attach(::CreateBitmap(w, h, planes, bits, data));
    }
    BOOL GetBitmap(BITMAP* bm) const { return ::GetObjectA(m_hObject, sizeof *bm, bm) != 0; }
    SIZE GetSize() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
    int CombineRgn(HRGN a, HRGN b, int mode) { return ::CombineRgn(static_cast<HRGN>(m_hObject), a, b, mode); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
};

// Keeps a GDI object selected into a DC for the life of the scope.
class CSelectObject {
public:
    CSelectObject(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(obj ? ::SelectObject(dc, obj) : nullptr) {}
    ~CSelectObject() { if (m_old) ::SelectObject(m_dc, m_old); }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;
private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A device context. A plain CDC made by CreateCompatibleDC is a memory DC and is deleted with it;
// one given by Attach is only borrowed. Selections are the caller's to undo.
class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    BOOL CreateCompatibleDC(HDC dc);
    BOOL Attach(HDC dc) { m_hDC = dc; m_owned = false; return dc != nullptr; }
    HDC Detach() { HDC dc = m_hDC; m_hDC = nullptr; m_owned = false; return dc; }

    HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
    HGDIOBJ SelectObject(const CGdiObject& obj) { return ::SelectObject(m_hDC, obj.m_hObject); }
    HPALETTE SelectPalette(HPALETTE pal, BOOL background) { return ::SelectPalette(m_hDC, pal, background); }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    void FillSolidRect(const RECT& rc, COLORREF c);
    void FillSolidRect(int x, int y, int w, int h, COLORREF c);
    BOOL FillRect(const RECT& rc, HBRUSH brush) { return ::FillRect(m_hDC, &rc, brush); }
    BOOL BitBlt(int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, src, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, src, sx, sy, sw, sh, rop);
    }
    BOOL TextOut(int x, int y, const char* text, int len = -1);
    int DrawText(const char* text, int len, RECT* rc, UINT format) { return ::DrawTextA(m_hDC, text, len, rc, format); }
    SIZE GetTextExtent(const char* text, int len = -1) const;
    BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    BOOL DrawIconEx(int x, int y, HICON icon, int w, int h) { return ::DrawIconEx(m_hDC, x, y, icon, w, h, 0, nullptr, DI_NORMAL); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }

protected:
    bool m_owned = false;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};
private:
    HWND m_hWnd;
};

// A picture kept in memory: a bitmap of its own, selected into a memory DC of its own for as long
// as both live, so that drawing into it or from it needs no DC made on the spot.
class CMemoryImage {
public:
    CMemoryImage() = default;
    ~CMemoryImage() { Release(); }
    CMemoryImage(const CMemoryImage&) = delete;
    CMemoryImage& operator=(const CMemoryImage&) = delete;

    // A new picture of w x h in the colours of the DC given (its pixels undefined); FALSE leaves
    // none.
    BOOL Create(HDC like, int w, int h) { return Make(like, w, h, false); }
    // A new black-and-white picture (a mask).
    BOOL CreateMono(HDC like, int w, int h) { return Make(like, w, h, true); }
    void Release();
    BOOL IsReady() const { return m_old != nullptr; }
    HDC GetSafeHdc() const { return m_old ? m_dc.GetSafeHdc() : nullptr; }
    operator HDC() const { return GetSafeHdc(); }
    SIZE GetSize() const { return m_size; }

private:
    BOOL Make(HDC like, int w, int h, bool mono);
    CBitmap m_bitmap;
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
    SIZE m_size{0, 0};
};

// The rectangles of a window's update region in client coordinates, read before BeginPaint
// validates it. A window that keeps its picture in memory copies only these to the screen.
std::vector<RECT> GetUpdateRects(HWND wnd);
// Copies each rectangle from the same place of a memory picture.
void CopyRects(HDC dst, HDC src, const std::vector<RECT>& rects);

class CClientDC : public CDC {
public:
    explicit CClientDC(HWND wnd) : m_hWnd(wnd) { m_hDC = ::GetDC(wnd); }
    ~CClientDC() override { if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC); m_hDC = nullptr; }
private:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(HWND wnd) : m_hWnd(wnd) { m_hDC = ::GetWindowDC(wnd); }
    ~CWindowDC() override { if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC); m_hDC = nullptr; }
private:
    HWND m_hWnd;
};
