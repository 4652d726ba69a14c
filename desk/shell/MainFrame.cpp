#include "MainFrame.h"
#include "../../app/AppServices.h"
#include "../../skin/TypingAspect.h"
#include "../content/TypingContent.h"
#include <imm.h>
#include <cstdio>
#include <cstdlib>

namespace {
const char kFrameClass[] = "KeyloomMainFrame";
// One hook for the process, and the frame it serves.
HHOOK g_hook = nullptr;
CMainFrame* g_hookFrame = nullptr;
}  // namespace

CMainFrame::CMainFrame()
{
    m_bFullScreen = TRUE;
    // The frame always draws its active look: activation then never re-frames the window.
    m_skinFrame.SetForceActive(1);
    g_hookFrame = this;
    // Benchmarks: the time of every keystroke, in microseconds, one a line.
    if (const char* path = getenv("KEYLOOM_KEY_TIMES")) m_pKeyTimes = fopen(path, "w");
    if (!g_hook) g_hook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, GetCurrentThreadId());
}

void CMainFrame::RecordKeyTime(const LARGE_INTEGER& start)
{
    // Two figures a keystroke, in microseconds: until the board has shown it, and until every
    // window it changed (meter, keyboard, hints) has been repainted as well.
    LARGE_INTEGER handled, end, freq;
    QueryPerformanceCounter(&handled);
    ::RedrawWindow(m_desk.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&freq);
    LARGE_INTEGER board = m_desk.m_boardShown.QuadPart ? m_desk.m_boardShown : handled;
    fprintf(m_pKeyTimes, "%.1f %.1f\n", (board.QuadPart - start.QuadPart) * 1e6 / freq.QuadPart,
            (end.QuadPart - start.QuadPart) * 1e6 / freq.QuadPart);
    fflush(m_pKeyTimes);
}

CMainFrame::~CMainFrame()
{
    if (m_pKeyTimes) fclose(m_pKeyTimes);
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    if (g_hookFrame == this) g_hookFrame = nullptr;
    if (m_desk.IsWindow()) m_desk.DestroyWindow();
    if (m_imeBar.IsWindow()) m_imeBar.DestroyWindow();
}

LRESULT CALLBACK CMainFrame::KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    int hotkey = ImeHotkeyOf(code, wParam, lParam, (GetKeyState(VK_CONTROL) & 0x8000) != 0,
                             (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    // The message goes to the main frame only: sent to whatever window is in front it would reach
    // windows that give the same number a meaning of their own.
    if (hotkey && g_hookFrame && g_hookFrame->IsWindow()) {
        g_hookFrame->SendMessage(WM_IME_HOTKEY, hotkey, 0);
        return 1;
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (m_bFullScreen) cs.style &= ~(WS_CAPTION | WS_THICKFRAME);
    RegisterWindowClass(kFrameClass, CS_OWNDC, LoadIcon(GetModuleHandleA(nullptr), MAKEINTRESOURCE(128)));
    cs.lpszClass = kFrameClass;
    m_skinFrame.Attach(this, GetAppServices().m_pAspect);
    return TRUE;
}

BOOL CMainFrame::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
                        const char* menuName)
{
    m_bCreating = TRUE;
    BOOL made = CFrameWnd::Create(className, title, style, rect, parent, menuName);
    m_bCreating = FALSE;
    return made;
}

void CMainFrame::PostNcDestroy()
{
    // A window that goes while it is being created leaves the object to its creator.
    if (!m_bCreating) delete this;
}

int CMainFrame::OnCreate(LPARAM)
{
    CAppServices& app = GetAppServices();
    if (m_bFullScreen) ModifyStyle(WS_CAPTION, 0);
    m_desk.SetServices(app.m_pContent, &app.m_strRes);
    RECT none{0, 0, 0, 0};
    if (!m_desk.Create(none, this, app.m_pAspect)) return -1;
    m_imeBar.SetSkin(app.m_pAspect);
    if (!m_imeBar.Create(this, 2)) return -1;
    m_imeBar.m_pfnFeedKey = app.m_pfnFeedKey;
    m_imeBar.SetCodeLimits(app.m_pfnGetCodeLimits);
    return 0;
}

void CMainFrame::RecalcLayout(BOOL)
{
    if (!IsWindow()) return;
    RECT rc;
    if (m_bFullScreen) {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
        MoveWindow(rc, TRUE);
    } else {
        // The look's caption and borders around a client area of the desk's size.
        RECT borders{0, 0, 0, 0};
        m_skinFrame.GetBorderSizes(&borders);
        int w = DESK_WIDTH + borders.left + borders.right, h = DESK_HEIGHT + borders.top + borders.bottom;
        MoveWindow(0, 0, w, h, TRUE);
        CenterWindow();
    }
    RECT client;
    GetClientRect(&client);
    RECT desk = DeskRectInClient(client.right, client.bottom);
    if (m_desk.IsWindow()) {
        m_desk.MoveWindow(desk, TRUE);
        m_desk.ShowWindow(SW_SHOW);
    }
    Invalidate(TRUE);
}

void CMainFrame::OnEraseBackground(HDC hdc)
{
    CDC dc;
    dc.Attach(hdc);
    int saved = dc.SaveDC();
    if (m_desk.IsWindow() && m_desk.IsWindowVisible()) {
        RECT desk;
        m_desk.GetWindowRect(&desk);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&desk), 2);
        dc.ExcludeClipRect(desk.left, desk.top, desk.right, desk.bottom);
    }
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(client, RGB(0, 0, 0));
    dc.RestoreDC(saved);
    dc.Detach();
}

void CMainFrame::SetFullScreen(BOOL on)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    if (WorkAreaForcesFullScreen(work.bottom - work.top)) on = TRUE;
    m_bFullScreen = on;
    if (on) ModifyFrameStyle(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 0);
    else ModifyFrameStyle(0, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU);
    RecalcLayout(TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void CMainFrame::ApplyColourChoice(int hueBefore, int saturationBefore)
{
    const UserRecord* user = GetAppServices().m_pUser;
    if (!user || !IsWindow()) return;
    if (user->SkinHue != hueBefore || user->SkinSaturation != saturationBefore) m_desk.ApplySkin();
    SetFullScreen(user->FullScreen);
}

void CMainFrame::OnActivate(WPARAM wParam)
{
    if (!m_bFullScreen) return;
    if (LOWORD(wParam) == WA_ACTIVE && HIWORD(wParam)) {
        ModifyStyle(0, WS_CAPTION);
    } else {
        ModifyStyle(WS_CAPTION, 0);
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    }
}

BOOL CMainFrame::InternalImeInUse() const
{
    CAppServices& app = GetAppServices();
    return app.m_pfnFeedKey && app.m_pUser && app.m_pUser->UseInternalIME;
}

BOOL CMainFrame::ContentRunsOwnCodeInput() const { return GetAppServices().m_pContent->m_bOwnCodeFile; }

LRESULT CMainFrame::OnImeHotkey(WPARAM which)
{
    if (!InternalImeInUse() || m_desk.GetDeskMode() == DESK_MODE_HOME || ContentRunsOwnCodeInput()) return 0;
    switch (which) {
    case IME_HOTKEY_TOGGLE_BAR:
        if (m_imeBar.IsWindowVisible()) {
            m_imeBar.ShowBar(SW_HIDE, -1, -1);
        } else {
            RECT bar;
            m_imeBar.GetWindowRect(&bar);
            MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
            if (bar.left == 0 && bar.top == 0) {
                RECT client;
                GetClientRect(&client);
                m_imeBar.ShowBar(SW_SHOW, 30, client.bottom - 30);
            } else {
                m_imeBar.ShowBar(SW_SHOW, -1, -1);
            }
        }
        break;
    case IME_HOTKEY_FULL_WIDTH:
        if (m_imeBar.IsWindowVisible()) m_imeBar.SetFullWidth(!m_imeBar.IsFullWidth());
        break;
    case IME_HOTKEY_PUNCTUATION:
        if (m_imeBar.IsWindowVisible()) m_imeBar.SetPunctuationMode(!m_imeBar.IsPunctuationMode());
        break;
    }
    m_desk.WriteTestState();
    return 1;
}

void CMainFrame::SyncImeWindows()
{
    CAppServices& app = GetAppServices();
    CTypingContent& content = *app.m_pContent;
    RECT client;
    GetClientRect(&client);
    const int lowest = client.bottom - 50;
    if (HIMC imc = ImmGetContext(m_hWnd)) {
        COMPOSITIONFORM form{};
        if (ImmGetCompositionWindow(imc, &form) && form.ptCurrentPos.y < lowest) {
            form.ptCurrentPos.y = lowest;
            ImmSetCompositionWindow(imc, &form);
        }
        POINT status{0, 0};
        if (ImmGetStatusWindowPos(imc, &status)) {
            if (status.y < lowest) status.y = lowest;
            ImmSetStatusWindowPos(imc, &status);
        }
        ImmSetOpenStatus(imc, (content.m_bOwnCodeFile || InternalImeInUse()) ? FALSE : TRUE);
        ImmReleaseContext(m_hWnd, imc);
    }
    if (InternalImeInUse() && !content.m_bOwnCodeFile) {
        if (content.GetContentType() != CONTENT_FREE_TYPING && !content.IsEnglish())
            m_imeBar.ShowBar(SW_SHOW, 30, client.bottom - 30);
        m_imeBar.SetCaption(!content.m_strContentName.IsEmpty() ? content.m_strContentName
                                                                 : content.m_strCodeTableName);
    } else {
        m_imeBar.ShowBar(SW_HIDE, 30, client.bottom - 30);
    }
}

void CMainFrame::HideImeBar() { m_imeBar.ShowBar(SW_HIDE, 0, 0); }

void CMainFrame::OnImeNotify(WPARAM which)
{
    if (which != IMN_OPENSTATUSWINDOW && which != IMN_SETOPENSTATUS && which != IMN_PRIVATE) return;
    if (PRIMARYLANGID(LOWORD(GetKeyboardLayout(0))) == LANG_ENGLISH &&
        SUBLANGID(LOWORD(GetKeyboardLayout(0))) == SUBLANG_ENGLISH_US)
        return;
    if (!InternalImeInUse() && !ContentRunsOwnCodeInput()) return;
    if (HIMC imc = ImmGetContext(m_hWnd)) {
        ImmSetOpenStatus(imc, FALSE);
        ImmReleaseContext(m_hWnd, imc);
    }
    SendMessage(WM_IME_CONTROL, IMC_CLOSESTATUSWINDOW, 0);
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && m_imeBar.IsWindow() &&
        m_imeBar.IsWindowVisible() && m_imeBar.OnImeKey(msg)) {
        m_desk.WriteTestState();   // the bar's code and candidates changed
        return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_desk.IsWindow() && m_desk.SendMessage(WM_COMMAND, wParam, lParam)) return TRUE;
    switch (LOWORD(wParam)) {
    case ID_DESK_QUIT:
        OnQuit();
        return TRUE;
    case ID_DESK_HOMEPAGE:
        return TRUE;
    }
    return GetAppServices().OnCommand(LOWORD(wParam));
}

void CMainFrame::OnQuit()
{
    // Never under a modal window of the desk: its loop and the desk handler running it would go
    // on over the destroyed frame. The desk posts the quit again once the window has closed.
    if (m_desk.IsWindow() && m_desk.HoldQuit()) return;
    GetAppServices().SaveGlobalSettings();
    DestroyWindow();
}

void CMainFrame::OnEndSession()
{
    // The process ends as soon as this message returns, whatever window is open: what a quit
    // saves is saved now, with what the result sheet on show would store. Should the process go
    // on after all, the quit waits for the open window as any quit does.
    if (!m_desk.IsWindow() || !m_desk.HoldQuit()) {
        OnQuit();
        return;
    }
    m_desk.OnSessionEnd();
    GetAppServices().SaveGlobalSettings();
}

void CMainFrame::ModifyFrameStyle(DWORD remove, DWORD add)
{
    // The skinned frame keeps the caption in the style it remembers; the real style never has it.
    m_skinFrame.ModifyStyle(remove, add);
}

BOOL CMainFrame::SkinFrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Full screen has no frame; the frame's own background would cover the black around the desk.
    if (m_bFullScreen || msg == WM_ERASEBKGND) return FALSE;
    // Maximizing is the system command that goes full screen, as with the system's caption.
    if (msg == WM_NCLBUTTONDOWN && wParam == HTMAXBUTTON) {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
        result = 0;
        return TRUE;
    }
    return m_skinFrame.OnMessage(msg, wParam, lParam, result);
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT framed = 0;
    if (SkinFrameMessage(msg, wParam, lParam, framed)) return framed;
    switch (msg) {
    case WM_ERASEBKGND:
        OnEraseBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_CREATE:
        if (CFrameWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
        return OnCreate(lParam);
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return 0;
    case WM_ACTIVATE: {
        LRESULT r = CFrameWnd::WindowProc(msg, wParam, lParam);
        OnActivate(wParam);
        return r;
    }
    case WM_CHAR: {
        WORD code = 0;
        if (m_pairing.OnChar(static_cast<BYTE>(wParam), HIWORD(lParam), &code) && m_desk.IsWindow()) {
            LARGE_INTEGER start{};
            if (m_pKeyTimes) {
                m_desk.m_bTimeKeys = TRUE;
                m_desk.m_boardShown.QuadPart = 0;
                QueryPerformanceCounter(&start);
            }
            m_desk.OnTypingChar(code, LOWORD(lParam), HIWORD(lParam));
            if (m_pKeyTimes) RecordKeyTime(start);
        }
        return Default();
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            OnQuit();
            return 0;
        case SC_MAXIMIZE:
            SetFullScreen(TRUE);
            if (GetAppServices().m_pUser) GetAppServices().m_pUser->FullScreen = 1;
            return 0;
        }
        break;
    case WM_CLOSE:
        OnQuit();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) OnEndSession();
        return 0;
    case WM_IME_CHAR:
    case WM_IMEBAR_CHAR:
        if (m_desk.IsWindow()) m_desk.OnTypingChar(ImeCharCode(wParam), 0, 0);
        return 1;
    case WM_IME_NOTIFY:
        OnImeNotify(wParam);
        break;
    case WM_IME_HOTKEY:
        return OnImeHotkey(wParam);
    }
    return CFrameWnd::WindowProc(msg, wParam, lParam);
}
