// CFrameWnd: a top-level window that deletes its object when the window is destroyed.
#pragma once
#include "Wnd.h"

class CFrameWnd : public CWnd {
public:
    static const RECT rectDefault;
    // A NULL class name uses the framework's window class; rectDefault lets the system place it.
    BOOL Create(const char* className, const char* title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, const char* menuName = nullptr);
    void PostNcDestroy() override { delete this; }
};
