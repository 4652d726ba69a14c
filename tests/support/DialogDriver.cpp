/*
 * Produces real keyboard and mouse input through SendInput, and finds and pictures the windows
 * that receive it. Key and ClickAt build whole presses from single down and up events and sleep
 * afterwards, so that the receiving thread can react before the next step. WaitForDialog polls the
 * windows of a named thread, which lets a second thread find a dialog while the first is blocked
 * inside its modal loop.
 */
#include "DialogDriver.h"
#include <fstream>

void PumpMessages(int rounds, BOOL (*pre)(MSG*))
{
    MSG msg;
    for (int i = 0; i < rounds; ++i) {
        // Each round empties the queue and then sleeps 10 ms, so 8 rounds take at least about 80
        // ms. Messages that pre keeps are neither translated nor dispatched.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (pre && pre(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

void SendKeyEvent(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
    case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE:
        // These keys share scan codes with the numeric keypad; the extended flag tells them apart.
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    }
    SendInput(1, &in, sizeof in);
}

void Key(WORD vk, WORD modifier)
{
    if (modifier) SendKeyEvent(modifier, false);
    SendKeyEvent(vk, false);
    SendKeyEvent(vk, true);
    if (modifier) SendKeyEvent(modifier, true);
    Sleep(150);
}

void CapsLockOff()
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);   // the thread's key state brought up to date
    // The low bit is the toggle state, not whether the key is held; pressing only when it is set
    // avoids turning Caps Lock on.
    if (GetKeyState(VK_CAPITAL) & 1) Key(VK_CAPITAL);
}

void MouseTo(int x, int y)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen. At a width of 1920, x =
    // 960 becomes 32784 and the last pixel, 1919, becomes 65535.
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

void MouseButton(bool up)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &in, sizeof in);
}

void ClickAt(int x, int y)
{
    MouseTo(x, y);
    Sleep(60);
    MouseButton(false);
    Sleep(60);
    MouseButton(true);
    Sleep(200);
}

POINT CentreOf(HWND wnd)
{
    RECT rc;
    GetWindowRect(wnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void ClickOn(HWND wnd, int dx)
{
    const POINT p = CentreOf(wnd);
    ClickAt(p.x + dx, p.y);
}

std::string WindowTextOf(HWND wnd)
{
    char buf[2048] = "";
    GetWindowTextA(wnd, buf, sizeof buf);
    return buf;
}

bool SaveScreen(const RECT& rc, const std::string& path)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    // A positive height stores the bottom row first, the usual order in a BMP file, so the bits
    // can be written out unchanged.
    bi.bmiHeader = {sizeof bi.bmiHeader, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    // GDI may batch its drawing; the flush completes the copy before the bits are read directly
    // from memory.
    GdiFlush();
    SelectObject(mem, old);
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const int stride = ((w * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + stride * h;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(stride) * h);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out.good();
}

bool SaveScreen(HWND wnd, const std::string& path)
{
    RECT rc;
    GetWindowRect(wnd, &rc);
    return SaveScreen(rc, path);
}

namespace {
struct DialogSearch {
    HWND except;
    HWND found;
};

BOOL CALLBACK FindDialogProc(HWND h, LPARAM l)
{
    auto* search = reinterpret_cast<DialogSearch*>(l);
    char cls[16] = "";
    GetClassNameA(h, cls, sizeof cls);
    if (h != search->except && IsWindowVisible(h) && lstrcmpA(cls, "#32770") == 0) {
        search->found = h;
        // Ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND WaitForDialog(DWORD thread, DWORD ms) { return WaitForDialog(thread, nullptr, ms); }

HWND WaitForDialog(DWORD thread, HWND except, DWORD ms)
{
    // Only the sleeps are counted, so the real wait can be somewhat longer than ms; with ms at 0
    // no search is made.
    for (DWORD waited = 0; waited < ms; waited += 50) {
        DialogSearch search{except, nullptr};
        EnumThreadWindows(thread, FindDialogProc, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            Sleep(300);   // the zoom and the first paint
            return search.found;
        }
        Sleep(50);
    }
    return nullptr;
}
