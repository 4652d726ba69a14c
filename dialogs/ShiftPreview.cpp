/*
 * Loads a bitmap into a memory DC, saves its colour table, and recolours by writing shifted copies
 * of that table back. Recolor and Draw do nothing until Load has succeeded.
 */
#include "ShiftPreview.h"
#include "../skin/HlsColor.h"

CShiftPreview::~CShiftPreview()
{
    // The bitmap must leave the DC before it is deleted, because GDI does not delete a selected
    // bitmap.
    if (m_hMemDC) {
        if (m_hOldBitmap) ::SelectObject(m_hMemDC, m_hOldBitmap);
        ::DeleteDC(m_hMemDC);
    }
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

BOOL CShiftPreview::Load(HINSTANCE module, UINT resourceId)
{
    m_hBitmap = static_cast<HBITMAP>(
        ::LoadImageA(module, MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!m_hBitmap) return FALSE;
    ::GetObjectA(m_hBitmap, sizeof m_bm, &m_bm);
    HDC screen = ::GetDC(nullptr);
    m_hMemDC = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (!m_hMemDC) {
        ::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        return FALSE;
    }
    // The colour table is read through the DC, so the bitmap is selected first. A picture without
    // a palette gives 0 colours, and Recolor then leaves it alone.
    m_hOldBitmap = ::SelectObject(m_hMemDC, m_hBitmap);
    m_nColors = static_cast<int>(::GetDIBColorTable(m_hMemDC, 0, 256, m_table));
    return TRUE;
}

void CShiftPreview::Recolor(int hue, int saturation, int light)
{
    if (!m_hMemDC || m_nColors <= 0) return;
    // Always from the picture's own colours: moving away and back shows the same picture.
    RGBQUAD shifted[256];
    for (int i = 0; i < m_nColors; ++i) shifted[i] = m_table[i];
    // HlsShift takes light before saturation, unlike this method's parameters.
    ShiftColorTable(shifted, m_nColors, HlsShift{hue, light, saturation});
    ::SetDIBColorTable(m_hMemDC, 0, static_cast<UINT>(m_nColors), shifted);
}

void CShiftPreview::Draw(HDC dc, const RECT& rc) const
{
    if (!m_hMemDC) return;
    const int x = rc.left + (rc.right - rc.left - m_bm.bmWidth) / 2;
    const int y = rc.top + (rc.bottom - rc.top - m_bm.bmHeight) / 2;
    ::BitBlt(dc, x, y, m_bm.bmWidth, m_bm.bmHeight, m_hMemDC, 0, 0, SRCCOPY);
}
