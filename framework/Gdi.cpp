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

CDC::~CDC()
{
    if (m_hDC && m_owned) ::DeleteDC(m_hDC);
    m_hDC = nullptr;
}

BOOL CDC::CreateCompatibleDC(HDC dc)
{
    if (m_hDC && m_owned) ::DeleteDC(m_hDC);
    m_hDC = ::CreateCompatibleDC(dc);
    m_owned = true;
    return m_hDC != nullptr;
}

void CDC::FillSolidRect(const RECT& rc, COLORREF c)
{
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

CPaintDC::CPaintDC(HWND wnd) : m_hWnd(wnd) { m_hDC = ::BeginPaint(wnd, &m_ps); }

CPaintDC::~CPaintDC()
{
    if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}
