/*
 * Gives a system combo box a themed frame, drop button and closed face, and leaves the list, the
 * selection and the editing to the system. WindowProc and OnChildNotify keep the hot, focused and
 * dropped flags up to date and call DrawFrame, which turns them into a pen and a button cell.
 * DrawFace answers WM_PAINT separately and covers the area left of the button. Both need the
 * aspect, so it is stored before the window is attached.
 */
#include "SkinComboBox.h"
#include "ControlPaint.h"
#include <cstring>

int ComboButtonCell(bool disabled, bool dropped, bool hotOrFocused)
{
    // The tests run in order of rank: a disabled box with its list open gives 3, not 2, and an
    // open list hides the hover state.
    if (disabled) return 3;
    if (dropped) return 2;
    return hotOrFocused ? 1 : 0;
}

BOOL CSkinComboBox::SubclassDlgItem(UINT id, CWnd* parent, CControlAspect* aspect)
{
    m_pAspect = aspect;
    return CWnd::SubclassDlgItem(id, parent);
}

BOOL CSkinComboBox::SubclassWindow(HWND hWnd, CControlAspect* aspect)
{
    m_pAspect = aspect;
    return CWnd::SubclassWindow(hWnd);
}

int CSkinComboBox::FindStringExactFrom(int start, const char* text) const
{
    const int count = GetCount();
    if (!text || start < 0 || start >= count) return -1;
    CString item;
    for (int i = start; i < count; ++i) {
        GetLBText(i, item);
        if (std::strcmp(item, text) == 0) return i;
    }
    return -1;
}

bool CSkinComboBox::HasFocus() const
{
    HWND focus = ::GetFocus();
    // The flag follows the focus notifications; the direct test also covers a focus on a child
    // window, such as the edit, and a moment when flag and focus differ.
    return m_bFocused || (focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)));
}

int CSkinComboBox::DropButtonWidth() const
{
    BITMAP bm{};
    HBITMAP strip = m_pAspect ? m_pAspect->GetComboBoxBitmap(&bm) : nullptr;
    if (strip && StripFits(bm.bmWidth, bm.bmHeight, 4)) return bm.bmWidth / 4;
    return ::GetSystemMetrics(SM_CXVSCROLL);
}

void CSkinComboBox::DrawFrame()
{
    if (!m_hWnd || !m_pAspect) return;
    CWindowDC dc(m_hWnd);
    if (!dc.GetSafeHdc()) return;
    if (!m_pAspect->m_bWinNT) dc.SetStretchBltMode(HALFTONE);
    HPALETTE oldPalette = m_pAspect->SelectAspectPalette(dc);
    // A window DC has its origin at the window's corner, not the screen's, so the rectangle is
    // moved to start at 0,0.
    RECT rc;
    GetWindowRect(&rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    const bool disabled = !::IsWindowEnabled(m_hWnd);
    HPEN pen = disabled ? m_pAspect->m_penBorderDisable
             : (m_bHot || m_bFocused) ? m_pAspect->m_penBorderActivate : m_pAspect->m_penBorderNormal;
    CSelectObject usePen(dc, pen);
    CSelectObject useBrush(dc, ::GetStockObject(HOLLOW_BRUSH));
    const int round = m_pAspect->m_nBorderRound;
    if (round != 0) dc.RoundRect(rc.left, rc.top, rc.right, rc.bottom, round, round);
    else dc.Rectangle(rc.left, rc.top, rc.right, rc.bottom);

    const int b = DropButtonWidth();
    const int x = rc.right - b;
    const int h = rc.bottom - rc.top;
    // The guards keep both sizes positive: a button 17 wide in a box 22 high gets a white patch of
    // 15 by 16.
    if (b > 2 && h > 6) dc.FillSolidRect(x, rc.top + 3, b - 2, h - 6, 0xFFFFFF);
    dc.MoveTo(x, rc.top);
    dc.LineTo(x, rc.bottom);

    // Both must hold: the flag is set by a press or the Down key and may outlive the list, while
    // the list may stay open after the mouse button is up, when the flag is already cleared.
    const bool dropped = m_bDropped && GetDroppedState();
    BITMAP bm{};
    HBITMAP strip = m_pAspect->GetComboBoxBitmap(&bm);
    if (strip && StripFits(bm.bmWidth, bm.bmHeight, 4)) {
        const int cell = bm.bmWidth / 4;
        BitmapDC mem(dc, strip);
        if (mem)
            dc.StretchBlt(x, rc.top, rc.right - x, h, mem.dc(), ComboButtonCell(disabled, dropped, m_bHot || m_bFocused) * cell,
                          0, cell, bm.bmHeight, SRCCOPY);
    } else {
        // A drawn arrow, pointing down, in the border pen.
        const int left = x + b / 4, right = rc.right - b / 4;
        // With b = 16 and h = 22 the arrow is 8 wide: its top edge lies at y = 7 + 2 = 9 and its
        // tip 4 lower, at 13.
        const int w = right - left;
        if (w > 0) {
            int top = rc.top + (h - w) / 2 + w / 3;
            int l = left;
            if (dropped) { ++l; ++top; }
            dc.MoveTo(l, top);
            dc.LineTo(l + w, top);
            dc.LineTo(l + w / 2, top + w / 2);
            dc.LineTo(l, top);
        }
    }
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
}

void CSkinComboBox::DrawFace()
{
    // The paint DC is made before the early return, because it validates the window; without it
    // WM_PAINT would come again and again.
    CPaintDC dc(m_hWnd);
    if (!IsDropList() || !m_pAspect) return;
    RECT rc;
    GetClientRect(&rc);
    const int buttonLeft = rc.right - DropButtonWidth();
    if (HasFocus()) {
        // The system paints the focused selection; it is kept inside the skin's frame.
        dc.IntersectClipRect(rc.left + 2, rc.top + 2, buttonLeft, rc.bottom - 2);
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        return;
    }
    // The face is cleared inside the frame first: what the system painted while the list had the
    // focus (its highlighted selection) must not show through the text.
    if (buttonLeft > rc.left + 2 && rc.bottom > rc.top + 4)
        dc.FillSolidRect(rc.left + 2, rc.top + 2, buttonLeft - rc.left - 2, rc.bottom - rc.top - 4, 0xFFFFFF);
    CString text;
    GetWindowText(text);
    RECT face = {rc.left + 4, rc.top, buttonLeft, rc.bottom};
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    CSelectObject useFont(dc, font);
    dc.SetBkMode(TRANSPARENT);
    const COLORREF colour = ::IsWindowEnabled(m_hWnd) ? m_pAspect->m_crTextInactivate : m_pAspect->m_crTextDisable;
    dc.SetTextColor(m_pAspect->TintColor(colour));
    dc.DrawText(text, text.GetLength(), &face, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

BOOL CSkinComboBox::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DOWN && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        // The list is opened first, because DrawFrame asks the system whether it is down. The key
        // itself still goes on to the base class.
        ShowDropDown(TRUE);
        m_bDropped = TRUE;
        DrawFrame();
    }
    return CComboBox::PreTranslateMessage(msg);
}

BOOL CSkinComboBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg != WM_COMMAND || reinterpret_cast<HWND>(lParam) != m_hWnd) return CComboBox::OnChildNotify(msg, wParam, lParam, result);
    switch (HIWORD(wParam)) {
    case CBN_SETFOCUS:
        m_bFocused = TRUE;
        KillTimer(kHoverTimer);
        DrawFrame();
        break;
    case CBN_KILLFOCUS:
        m_bFocused = FALSE;
        m_bHot = FALSE;
        KillTimer(kHoverTimer);
        DrawFrame();
        break;
    case CBN_CLOSEUP:
        m_bDropped = FALSE;
        DrawFrame();
        break;
    case CBN_DROPDOWN:
        break;
    default:
        // Other notifications, such as a selection change, are reported as not handled here.
        return FALSE;
    }
    *result = 0;
    return TRUE;
}

LRESULT CSkinComboBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        // The timer starts once per hover; with the focus the frame is already in its active pen
        // and needs no polling.
        if (!m_bHot && !m_bFocused) {
            SetTimer(kHoverTimer, kHoverPollMs);
            m_bHot = TRUE;
            DrawFrame();
        }
        break;
    case WM_TIMER:
        if (wParam != kHoverTimer) break;
        if (!m_bFocused) {
            POINT pt;
            RECT rc;
            ::GetCursorPos(&pt);
            GetWindowRect(&rc);
            if (!::PtInRect(&rc, pt)) {
                m_bHot = FALSE;
                KillTimer(kHoverTimer);
                DrawFrame();
            }
        } else {
            KillTimer(kHoverTimer);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        // The system handles the press first, so that GetDroppedState tells the new state when the
        // frame is drawn.
        LRESULT result = Default();
        m_bDropped = TRUE;
        DrawFrame();
        return result;
    }
    case WM_LBUTTONUP: {
        m_bDropped = FALSE;
        LRESULT result = Default();
        DrawFrame();
        return result;
    }
    // The base is not called, so the system's own border does not appear over the skin's.
    case WM_NCPAINT:
        DrawFrame();
        return 0;
    case WM_PAINT:
        DrawFace();
        return 0;
    case WM_ENABLE: {
        LRESULT result = Default();
        DrawFrame();
        return result;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // The combo's own edit and list: the parent colours the DC, the face is white.
        Default();
        return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
    case WM_DESTROY:
        KillTimer(kHoverTimer);
        break;
    }
    return CComboBox::WindowProc(msg, wParam, lParam);
}
