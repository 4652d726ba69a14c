/*
 * Shows which finger of each hand strikes a key, by copying cells of one hand picture onto a
 * target DC. SetBitmap supplies the picture, Attach sets the target, the two hand areas and copies
 * of their background, and SetFingers only records the choice. Redraw then puts the backgrounds
 * back, draws both hands and invalidates the desk where a finger changed. The target and desk
 * pointers are kept but not owned, so they must stay valid while Redraw can run.
 */
#include "FingerHint.h"
#include <utility>

// Exactly one output is set for a key, and the other hand stays at -1; a null key leaves both at
// -1.
void FingersForKey(const KeyRecord* key, int* left, int* right)
{
    *left = *right = -1;
    if (!key) return;
    if (IsLeftHandKey(*key)) *left = KeyFingerOf(*key);
    else *right = KeyFingerOf(*key);
}

// An area from 10 to 210 with a cell 80 wide gives 10 + (200 - 80) / 2 = 70 as the left edge.
POINT CentreCellIn(const RECT& area, int cellWidth, int cellHeight)
{
    return POINT{area.left + (area.right - area.left - cellWidth) / 2, area.top + (area.bottom - area.top - cellHeight) / 2};
}

// Column 0 is the hand with no finger chosen, so finger -1 gives 0, finger 0 gives 1 and finger 4
// gives 5.
int FingerColumn(int finger) { return (finger >= 0 && finger <= 4) ? finger + 1 : 0; }

CFingerHint::~CFingerHint()
{
    FreeSaved();
    if (m_hBitmap && m_bOwnsBitmap) ::DeleteObject(m_hBitmap);
}

void CFingerHint::FreeSaved()
{
    if (m_hSavedLeft) ::DeleteObject(m_hSavedLeft);
    if (m_hSavedRight) ::DeleteObject(m_hSavedRight);
    m_hSavedLeft = m_hSavedRight = nullptr;
}

BOOL CFingerHint::SetBitmap(HBITMAP bitmap, BOOL owns)
{
    BITMAP bm{};
    if (bitmap) {
        // Checked before anything changes: on FALSE the former picture stays in use and the caller
        // still has the rejected bitmap.
        if (!::GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 110 || bm.bmHeight <= 0) return FALSE;
    }
    // Setting the same handle again must not delete it, as it stays in use.
    if (m_hBitmap && m_bOwnsBitmap && m_hBitmap != bitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = bitmap;
    m_bOwnsBitmap = owns ? TRUE : FALSE;
    // The picture is six columns by two rows, left hand above right: 660 by 200 gives cells of 110
    // by 100. A null bitmap leaves bm zeroed, so the cells become empty.
    m_nCellWidth = bm.bmWidth / 6;
    m_nCellHeight = bm.bmHeight / 2;
    m_nShownLeft = m_nShownRight = kNotShown;
    // Drawn at every keystroke of a tutorial: from a copy in the screen's format made once.
    m_hands.Release();
    if (bitmap) {
        CClientDC screen(nullptr);
        CDC source;
        if (screen.GetSafeHdc() && source.CreateCompatibleDC(screen) && m_hands.Create(screen, bm.bmWidth, bm.bmHeight)) {
            CSelectObject held(source, bitmap);
            ::BitBlt(m_hands, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
        }
    }
    return TRUE;
}

BOOL CFingerHint::SetFingers(int left, int right)
{
    m_nLeftFinger = (left >= 0 && left <= 4) ? left : -1;
    m_nRightFinger = (right >= 0 && right <= 4) ? right : -1;
    return TRUE;
}

void CFingerHint::Attach(CDC* target, CDC* source, CWnd* desk, const RECT& leftArea, const RECT& rightArea)
{
    m_pTarget = target;
    m_pDesk = desk;
    m_rcLeft = leftArea;
    m_rcRight = rightArea;
    m_nShownLeft = m_nShownRight = kNotShown;
    // Without a source DC the backgrounds saved earlier are kept.
    if (!source || !source->GetSafeHdc()) return;
    FreeSaved();
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    auto save = [&](const RECT& area) -> HBITMAP {
        const int w = area.right - area.left, h = area.bottom - area.top;
        // An empty area yields null, which Redraw skips.
        if (w <= 0 || h <= 0 || !mem) return nullptr;
        HBITMAP copy = ::CreateCompatibleBitmap(screen, w, h);
        if (!copy) return nullptr;
        HGDIOBJ old = ::SelectObject(mem, copy);
        ::BitBlt(mem, 0, 0, w, h, *source, area.left, area.top, SRCCOPY);
        ::SelectObject(mem, old);
        return copy;
    };
    m_hSavedLeft = save(leftArea);
    m_hSavedRight = save(rightArea);
    if (mem) ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
}

void CFingerHint::DrawHand(CDC* target)
{
    if (!m_hBitmap || !target || !target->GetSafeHdc()) return;
    CDC mem;
    HDC source = m_hands.GetSafeHdc();
    // If the screen copy could not be made, the bitmap itself is selected and drawn from.
    if (!source) {
        if (!mem.CreateCompatibleDC(*target)) return;
        mem.SelectObject(m_hBitmap);
        source = mem;
    }
    const POINT l = CentreCellIn(m_rcLeft, m_nCellWidth, m_nCellHeight);
    const POINT r = CentreCellIn(m_rcRight, m_nCellWidth, m_nCellHeight);
    target->BitBlt(l.x, l.y, m_nCellWidth, m_nCellHeight, source, FingerColumn(m_nLeftFinger) * m_nCellWidth, 0, SRCCOPY);
    target->BitBlt(r.x, r.y, m_nCellWidth, m_nCellHeight, source, FingerColumn(m_nRightFinger) * m_nCellWidth,
                   m_nCellHeight, SRCCOPY);
}

void CFingerHint::Redraw()
{
    // Backgrounds go back before the hands are drawn, since the other order would wipe the new
    // hands out.
    if (m_pTarget && m_pTarget->GetSafeHdc() && (m_hSavedLeft || m_hSavedRight)) {
        HDC mem = ::CreateCompatibleDC(*m_pTarget);
        for (auto [saved, area] : {std::pair<HBITMAP, RECT>{m_hSavedLeft, m_rcLeft}, {m_hSavedRight, m_rcRight}}) {
            if (!saved || !mem) continue;
            HGDIOBJ old = ::SelectObject(mem, saved);
            m_pTarget->BitBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, mem, 0, 0, SRCCOPY);
            ::SelectObject(mem, old);
        }
        if (mem) ::DeleteDC(mem);
    }
    DrawHand(m_pTarget);
    // The picture is whole again either way; the desk shows again only a hand that changed.
    if (m_pDesk && m_pDesk->m_hWnd) {
        // The shown fingers are updated only when the desk has a window, so a change made before
        // that is still invalidated later.
        if (m_nShownLeft != m_nLeftFinger) m_pDesk->InvalidateRect(&m_rcLeft, TRUE);
        if (m_nShownRight != m_nRightFinger) m_pDesk->InvalidateRect(&m_rcRight, TRUE);
        m_nShownLeft = m_nLeftFinger;
        m_nShownRight = m_nRightFinger;
    }
}
