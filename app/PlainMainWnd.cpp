/*
 * Offers each message to the skin frame first and handles only what that leaves: it paints the
 * client area, passes commands to the application and, on closing, saves the global settings
 * before the window is destroyed. The rest goes to CFrameWnd.
 */
#include "PlainMainWnd.h"
#include "TypingApp.h"
#include "../framework/Gdi.h"

CPlainMainWnd::CPlainMainWnd() { m_frame.Attach(this, &GetTypingApp().m_aspect); }

LRESULT CPlainMainWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT framed = 0;
    if (m_frame.OnMessage(msg, wParam, lParam, framed)) return framed;
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // OnPaint fills the whole client area, so erasing it first would only add flicker.
        return 1;
    case WM_COMMAND:
        if (GetTypingApp().OnCommand(LOWORD(wParam))) return 0;
        break;
    case WM_CLOSE:
        GetTypingApp().SaveGlobalSettings();
        DestroyWindow();
        return 0;
    }
    return CFrameWnd::WindowProc(msg, wParam, lParam);
}

void CPlainMainWnd::OnPaint()
{
    CPaintDC dc(m_hWnd);
    RECT rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetTypingApp().m_aspect.TintColor(RGB(0xF4, 0xF6, 0xF8)));
    CString title;
    GetTypingApp().GetWindowTitle(title);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetTypingApp().m_aspect.TintColor(RGB(0x20, 0x40, 0x60)));
    dc.DrawText(title, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
