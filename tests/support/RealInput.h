// Real input for window tests: mouse moves, clicks and keys sent with SendInput, so they travel
// the whole input path of the system (hit testing, capture, focus, pre-translation) before they
// reach a window. Each call pumps the thread's messages until the input has been delivered.
// Tests that use it share the mouse, the keyboard and the focus with every window on the display:
// each runs on a display of its own (kl_add_test WINDOWS gives it a test slot) and keeps its
// windows topmost.
#pragma once
#include <windows.h>

namespace realinput {

// Runs the thread's messages through the given pre-translation first (the program's message
// loop asks the window chain before dispatching).
inline void Pump(BOOL (*preTranslate)(MSG*) = nullptr, DWORD settleMs = 30)
{
    const DWORD until = GetTickCount() + settleMs;
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (preTranslate && preTranslate(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (static_cast<LONG>(until - GetTickCount()) > 0);
}

// Clicks a point of the screen, for windows of other processes too. The cursor goes there first:
// a skinned button holds the mouse capture while the cursor is over it and lets it go at the
// first move outside, so the press waits until no other window of the target's thread holds the
// capture (a press sent at once would still go to the button). Each event carries the point, so a
// late pointer event of the display cannot move the press elsewhere.
inline void ClickScreen(POINT pt)
{
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    auto send = [&](DWORD button) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = (pt.x * 65535 + sw / 2) / (sw - 1);
        in.mi.dy = (pt.y * 65535 + sh / 2) / (sh - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
        SendInput(1, &in, sizeof in);
    };
    send(0);
    const HWND target = WindowFromPoint(pt);
    const DWORD thread = target ? GetWindowThreadProcessId(target, nullptr) : 0;
    for (int i = 0; thread && i < 150; ++i) {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        if (!GetGUIThreadInfo(thread, &gi) || !gi.hwndCapture || gi.hwndCapture == target) break;
        Sleep(20);
    }
    send(MOUSEEVENTF_LEFTDOWN);
    send(MOUSEEVENTF_LEFTUP);
}

// Moves the cursor to a point of the window's client area.
inline void MoveTo(HWND wnd, int x, int y, BOOL (*pre)(MSG*) = nullptr)
{
    POINT pt = {x, y};
    ClientToScreen(wnd, &pt);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (pt.x * 65535 + sw / 2) / (sw - 1);
    in.mi.dy = (pt.y * 65535 + sh / 2) / (sh - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    Pump(pre);
}

inline void Button(bool down, BOOL (*pre)(MSG*) = nullptr)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
    Pump(pre);
}

inline void Click(HWND wnd, int x, int y, BOOL (*pre)(MSG*) = nullptr)
{
    MoveTo(wnd, x, y, pre);
    Button(true, pre);
    Button(false, pre);
}

// Clicks the middle of a window.
inline void ClickCentre(HWND wnd, BOOL (*pre)(MSG*) = nullptr)
{
    RECT rc;
    GetClientRect(wnd, &rc);
    Click(wnd, rc.right / 2, rc.bottom / 2, pre);
}

// Keys go to the focus of the foreground window: when another program took it, the target's
// window is brought back first.
inline void Key(HWND target, WORD vk, BOOL (*pre)(MSG*) = nullptr)
{
    if (target && GetFocus() != target) {
        SetForegroundWindow(GetAncestor(target, GA_ROOT));
        SetFocus(target);
    }
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[0].ki.wScan = in[1].ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
    Pump(pre);
}

}  // namespace realinput
