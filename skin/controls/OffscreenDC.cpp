/*
 * Gives a caller a memory DC to draw on in place of the target, or the target itself when the clip
 * box is empty or a GDI call fails. Without a target DC the object stays unattached.
 */
#include "OffscreenDC.h"

COffscreenDC::COffscreenDC(CDC* target, BOOL copyBack) : m_pTarget(target), m_bCopyBack(copyBack)
{
    HDC dc = target ? target->GetSafeHdc() : nullptr;
    if (!dc) return;
    ::GetClipBox(dc, &m_rect);
    if (m_rect.right > 0 && m_rect.bottom > 0 && CreateCompatibleDC(dc) &&
        m_bitmap.CreateCompatibleBitmap(dc, m_rect.right, m_rect.bottom)) {
        m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
        return;
    }
    // No buffer: draw on the target itself.
    if (m_hDC && m_owned) ::DeleteDC(m_hDC);
    Attach(dc);
}

COffscreenDC::~COffscreenDC()
{
    if (IsBuffered()) {
        // The copy needs the bitmap still selected, and the old bitmap goes back in before
        // m_bitmap is destroyed.
        if (m_bCopyBack) CopyToTarget();
        ::SelectObject(m_hDC, m_hOldBitmap);
    }
}

void COffscreenDC::CopyToTarget()
{
    if (!IsBuffered() || !m_pTarget) return;
    ::BitBlt(m_pTarget->GetSafeHdc(), m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
             m_hDC, m_rect.left, m_rect.top, SRCCOPY);
}
