/*
 * Puts a popup window on screen whose picture is kept in a memory bitmap. Make creates the window,
 * then the bitmap, and paints the background into it; tests draw on through Back, and Present or
 * WM_PAINT copies the bitmap to the window. Panel messages end in public counters, which a test
 * reads after Pump or PumpFor has let waiting messages run.
 */
#include "PanelTestHost.h"
#include "desk/keyboard/KeyboardWnd.h"
#include "views/TimerWnd.h"
#include <fstream>
#include <sstream>

bool LoadLook(TestAspect& aspect, bool skin, const TempDir& dir, void (*edit)(const std::string& ini))
{
    aspect.LoadDefaults();
    if (!skin) return true;
    const std::string folder = dir.path() + "Lagoon\\";
    if (!CopyTree(KL_DEFAULT_SKIN_DIR, folder)) return false;
    const std::string ini = folder + "skin.ini";
    // The edit has to come before LoadSkin, which reads the ini. With skin false it is not called
    // at all.
    if (edit) edit(ini);
    return aspect.LoadSkin(ini.c_str()) != FALSE;
}

CPanelHost::~CPanelHost()
{
    // GDI does not delete a bitmap that is still selected, so the DC takes its first bitmap back.
    if (m_oldBack) m_backDC.SelectObject(m_oldBack);
    if (m_hWnd) DestroyWindow();
}

bool CPanelHost::Make(CTypingAspect& aspect, const char* title, int width, int height, int x, int y)
{
    if (!CreateEx(0, nullptr, title, WS_POPUP | WS_CLIPCHILDREN, x, y, width, height, nullptr, nullptr)) return false;
    CClientDC screen(m_hWnd);
    m_backDC.CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one matched
    // to it would have no colour.
    m_back.CreateCompatibleBitmap(screen, width, height);
    m_oldBack = m_backDC.SelectObject(m_back);
    m_size = SIZE{width, height};
    m_backDC.FillSolidRect(0, 0, width, height, aspect.m_crMainBack);
    BITMAP bm{};
    if (HBITMAP train = aspect.GetTrainBackBitmap(&bm)) {
        CDC mem;
        mem.CreateCompatibleDC(screen);
        HGDIOBJ old = mem.SelectObject(train);
        m_backDC.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
    }
    ShowWindow(SW_SHOW);
    UpdateWindow();
    Pump();
    return true;
}

void CPanelHost::Present()
{
    CClientDC dc(m_hWnd);
    dc.BitBlt(0, 0, m_size.cx, m_size.cy, m_backDC, 0, 0, SRCCOPY);
}

LRESULT CPanelHost::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOCKTICK:
        ++ticks;
        return 0;
    case WM_CLOCKTIMEOUT:
        ++timeouts;
        lastTimeoutElapsed = wParam;
        lastTimeoutLimit = lParam;
        return 0;
    case WM_KEYBOARD_RESULT:
        ++(wParam ? hintsTyped : otherKeys);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        CPaintDC dc(m_hWnd);
        if (m_backDC.GetSafeHdc()) dc.BitBlt(0, 0, m_size.cx, m_size.cy, m_backDC, 0, 0, SRCCOPY);
        return 0;
    }
    default:
        return CWnd::WindowProc(msg, wParam, lParam);
    }
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void PumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps, and the loop pumps once even
    // for 0 ms.
    do {
        Pump();
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

bool Screenshot(HWND wnd, const char* name)
{
    std::string dir = std::string(KL_BUILD_DIR) + "\\screenshots";
    CreateDirectoryA(dir.c_str(), nullptr);
    return KeyloomProcess::SaveScreenshot(wnd, dir + "\\" + name);
}
