/*
 * Turns a rectangle and an optional menu resource name into a CreateEx call, and gives the loaded
 * menu back when that call fails.
 */
#include "FrameWnd.h"

const RECT CFrameWnd::rectDefault = {static_cast<LONG>(CW_USEDEFAULT), static_cast<LONG>(CW_USEDEFAULT), 0, 0};

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect,
                       CWnd* parent, const char* menuName)
{
    HMENU menu = menuName ? LoadMenuA(GetModuleHandleA(nullptr), menuName) : nullptr;
    int x = rect.left, y = rect.top, w = rect.right - rect.left, h = rect.bottom - rect.top;
    // CW_USEDEFAULT in left alone hands both position and size to the system, whatever the other
    // sides say.
    if (rect.left == static_cast<LONG>(CW_USEDEFAULT)) { x = y = w = h = CW_USEDEFAULT; }
    if (!CreateEx(0, className, title, style, x, y, w, h, parent ? parent->m_hWnd : nullptr, menu)) {
        if (menu) DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}
