/*
 * Converts ANSI text to UTF-16 and shows it in a text viewer that fills the panel's client area.
 * SetText converts into one buffer kept for the panel's lifetime, hands it to the viewer and
 * refits the viewer. Both child windows are created on WM_CREATE; before that, SetText skips the
 * fitting and redrawing.
 */
#include "InfomationWnd.h"
#include "../../skin/TypingAspect.h"
#include <cstring>

int AnsiToPanelText(const char* text, int maxBytes, UINT codePage, wchar_t* out, int outUnits)
{
    if (!out || outUnits <= 0) return 0;
    std::memset(out, 0, sizeof(wchar_t) * outUnits);
    if (!text || maxBytes <= 0 || outUnits == 1) return 0;

    // Walk whole characters: each single- or double-byte character of an ANSI code page becomes
    // one UTF-16 unit, so the walk can stop where both the byte and the unit limit allow.
    const int maxChars = outUnits - 1;
    int bytes = 0, chars = 0;
    // With maxBytes 5 and three double-byte characters, the walk ends at bytes 4 and chars 2,
    // because the fifth byte has no trail byte within the limit.
    while (bytes < maxBytes && text[bytes] && chars < maxChars) {
        int size = 1;
        if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[bytes]))) {
            if (bytes + 1 >= maxBytes || !text[bytes + 1]) break;   // its trail byte is cut off
            size = 2;
        }
        bytes += size;
        ++chars;
    }
    if (bytes == 0) return 0;
    // The explicit byte count keeps a terminator from being converted, and maxChars leaves one
    // unit free for the 0 set below.
    const int written = MultiByteToWideChar(codePage, 0, text, bytes, out, maxChars);
    if (written <= 0) {
        out[0] = 0;
        return 0;
    }
    out[written] = 0;
    return written;
}

CInfomationWnd::CInfomationWnd()
{
    m_pTextBuffer = new wchar_t[TEXT_BUFFER_CHARS]();
}

CInfomationWnd::~CInfomationWnd()
{
    // The window goes first: DestroyWindow sends messages to WindowProc, which still needs this
    // object's members.
    if (IsWindow()) DestroyWindow();
    delete[] m_pTextBuffer;
}

BOOL CInfomationWnd::SetText(const char* text, BOOL redraw)
{
    if (!m_pTextBuffer) return FALSE;
    int length = 0;
    if (text) {
        length = AnsiToPanelText(text, TEXT_BYTES, CP_ACP, m_pTextBuffer, TEXT_BUFFER_CHARS);
    } else {
        m_pTextBuffer[0] = 0;
    }
    m_textView.SetText(m_pTextBuffer, length, FALSE);
    FitViewer();
    if (redraw && m_textView.IsWindow()) m_textView.Invalidate();
    return TRUE;
}

void CInfomationWnd::FitViewer()
{
    if (!IsWindow() || !m_textView.IsWindow()) return;
    RECT rc;
    GetClientRect(&rc);
    m_textView.MoveWindow(rc, FALSE);
}

int CInfomationWnd::OnCreate()
{
    // Colours and font come from the typing aspect; without one, the -1 returned through WM_CREATE
    // makes the window's creation fail.
    CTypingAspect* aspect = dynamic_cast<CTypingAspect*>(m_pAspect);
    if (!aspect) return -1;
    const RECT empty = {0, 0, 0, 0};
    if (!m_iconBar.Create(WS_VISIBLE, empty, this, ID_ICONBAR)) return -1;
    RECT rc;
    GetClientRect(&rc);
    if (!m_textView.Create(WS_VISIBLE, rc, this, ID_TEXTVIEW)) return -1;
    m_textView.SetMargins(10, 10, 10, 10);
    m_textView.m_crBackground = aspect->m_crInfoBack;
    int size = aspect->m_nInfoFontSize;
    if (size < 70 || size > 200) size = 90;
    m_textView.SetTextFont(aspect->m_strInfoFontName.GetString(), size, aspect->m_crInfoText,
                           aspect->m_bInfoFontBold, aspect->m_bInfoFontItalic);
    return 0;
}

LRESULT CInfomationWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        if (CSkinPanelWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
        return OnCreate();
    case WM_SIZE:
        CSkinPanelWnd::WindowProc(msg, wParam, lParam);
        FitViewer();
        return 0;
    case WM_PAINT: {
        // The frame and the viewer draw everything.
        PAINTSTRUCT ps;
        // This pair validates the update region; without it Windows would keep sending WM_PAINT.
        BeginPaint(m_hWnd, &ps);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    }
    return CSkinPanelWnd::WindowProc(msg, wParam, lParam);
}
