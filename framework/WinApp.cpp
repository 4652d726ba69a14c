/*
 * Runs the program from WinMain to exit. The application object puts itself in g_app when
 * constructed, which must happen before WinMain looks for it. Each message is then offered up the
 * parent chain, and only one that nobody takes is translated and dispatched.
 */
#include "WinApp.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }
CWinApp::~CWinApp() { if (g_app == this) g_app = nullptr; }
CWinApp* CWinApp::GetApp() { return g_app; }

BOOL KlPreTranslateChain(MSG* msg)
{
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return KlPreTranslateChain(msg); }

BOOL CWinApp::PumpMessage()
{
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
        m_exitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    if (!PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return TRUE;
}

int CWinApp::Run()
{
    for (;;) {
        MSG peek;
        // Temporary wrappers are dropped whenever the queue runs dry, so a pointer from FromHandle
        // must not be kept beyond the message in which it was obtained.
        if (!PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) KlDeleteTemporaryWindows();
        if (!PumpMessage()) break;
    }
    return ExitInstance();
}

// The program's entry point: the application object is the one static instance the program defines.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    CWinApp* app = CWinApp::GetApp();
    if (!app) return 1;
    app->m_hInstance = instance;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
