#include "SkinEdit.h"

BOOL CSkinEdit::SubclassDlgItem(UINT id, CWnd* parent, CControlAspect* aspect)
{
    m_pAspect = aspect;
    return CWnd::SubclassDlgItem(id, parent);
}

void CSkinEdit::DrawBorder()
{
    if (!m_hWnd || !m_pAspect) return;
    RECT rc;
    GetWindowRect(&rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    {
        CWindowDC dc(m_hWnd);
        if (!dc.GetSafeHdc()) return;
        // The caret is drawn by inverting: it must not be painted over while it shows.
        ::HideCaret(m_hWnd);
        HPALETTE oldPalette = m_pAspect->SelectAspectPalette(dc);
        HPEN pen = !::IsWindowEnabled(m_hWnd) ? m_pAspect->m_penBorderDisable
                 : (m_bFocused || m_bHot) ? m_pAspect->m_penBorderActivate : m_pAspect->m_penBorderNormal;
        CBrush white(0xFFFFFF);
        CSelectObject usePen(dc, pen);
        CSelectObject useBrush(dc, white);
        const int round = m_pAspect->m_nBorderRound;
        if (round != 0) dc.RoundRect(rc.left, rc.top, rc.right, rc.bottom, round, round);
        else dc.Rectangle(rc.left, rc.top, rc.right, rc.bottom);
        if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
        ::ShowCaret(m_hWnd);
    }
    // The edit paints its text again inside the new frame.
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

LRESULT CSkinEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!m_bFocused && !m_bHot) {
            SetTimer(kHoverTimer, kHoverPollMs);
            m_bHot = TRUE;
            DrawBorder();
        }
        break;
    case WM_TIMER:
        // The hover timer is this object's own; the edit's timers go on to it.
        if (wParam != kHoverTimer) break;
        {
            POINT pt;
            RECT rc;
            ::GetCursorPos(&pt);
            GetWindowRect(&rc);
            if (!::PtInRect(&rc, pt)) {
                KillTimer(kHoverTimer);
                m_bHot = FALSE;
                DrawBorder();
            }
        }
        return 0;
    case WM_SETFOCUS:
        m_bFocused = TRUE;
        DrawBorder();
        break;
    case WM_KILLFOCUS:
        m_bFocused = FALSE;
        DrawBorder();
        break;
    case WM_NCPAINT:
        DrawBorder();
        return 0;
    case WM_ENABLE: {
        LRESULT result = Default();
        DrawBorder();
        return result;
    }
    case WM_DESTROY:
        KillTimer(kHoverTimer);
        break;
    }
    // Everything else, WM_PAINT included, is the system edit's: it draws the text, the caret and
    // the selection.
    return CEdit::WindowProc(msg, wParam, lParam);
}
