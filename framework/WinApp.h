// CWinApp: the one application object. The framework's WinMain calls InitInstance, then runs the
// message loop until WM_QUIT, then ExitInstance. Before a message is translated and dispatched the
// loop asks the application's PreTranslateMessage, which by default offers it to the window under
// the message and then to each of its parents in turn.
#pragma once
#include "Wnd.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    static CWinApp* GetApp();

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_exitCode; }
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void WinHelp(DWORD_PTR data, UINT cmd) {}
    // Runs the message loop; returns ExitInstance's result.
    virtual int Run();
    // One message through pre-translation, translation and dispatch; FALSE at WM_QUIT.
    BOOL PumpMessage();

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;

protected:
    int m_exitCode = 0;
};

// Offers a message to the window it is for and to that window's parents (the chain stops at the
// first that takes it). Used by the application and by modal loops.
BOOL KlPreTranslateChain(MSG* msg);
