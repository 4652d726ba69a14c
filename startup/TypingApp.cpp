#include "TypingApp.h"
#include "../app/PathHelpers.h"
#include "../desk/shell/MainFrame.h"
#include "../dialogs/DeskResults.h"
#include "../dialogs/stats/DeskStatistics.h"
#include "../dialogs/choice/DeskChoices.h"
#include "../dialogs/games/DeskGameDialogs.h"
#include "../dialogs/options/DeskOptions.h"
#include "../dialogs/LoginDlg.h"
#include <commctrl.h>
#include <cstring>
#include <new>

namespace {
// The title of the running copy's main window, which is also how a second start finds it.
const char kProductTitle[] = "Keyloom";
// The mark of a running copy, found also while that copy is at its login.
const char kInstanceMark[] = "Fernwick.Keyloom.Running";
}

CTypingApp& GetTypingApp() { return *static_cast<CTypingApp*>(CWinApp::GetApp()); }

BOOL CTypingApp::InitInstance()
{
    // 1. Common controls with the system's current look.
    InitCommonControls();
    m_nWinVer = GetWindowsVersionClass(nullptr);

    // 2. One copy at a time: bring the running one forward.
    if (FindRunningCopy()) return FALSE;

    // 3. Relative paths of the program rely on the program folder being the current directory.
    CString programFolder;
    GetProgramFolder(programFolder);
    SetCurrentDirectoryA(programFolder);

    // 4. The skin object starts with the start-up colour shift and the built-in look.
    m_aspect.m_hResModule = m_hInstance;
    m_aspect.SetHLSShift(-75, 0, -74);
    m_aspect.LoadDefaults();

    // 5. The current user and exercise records.
    m_pUser = new (std::nothrow) UserRecord{};
    if (!m_pUser) { m_strRes.MessageById(51015, nullptr, MB_OKCANCEL, FALSE); return FALSE; }
    m_pAction = new (std::nothrow) ActionRecord{};
    if (!m_pAction) { m_strRes.MessageById(51015, nullptr, MB_OKCANCEL, FALSE); return FALSE; }

    // 6. The program folder, lower case, with its trailing backslash.
    char modulePath[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(m_hInstance, modulePath, sizeof modulePath);
    if (n == 0 || n >= sizeof modulePath) {
        m_strRes.MessageById(50201, nullptr, MB_OKCANCEL, FALSE);
        return FALSE;
    }
    mbcs::LowerInPlace(modulePath);
    if (!GetFolderPart(modulePath, m_szAppFolder)) {
        m_strRes.MessageById(50201, nullptr, MB_OKCANCEL, FALSE);
        return FALSE;
    }

    // 7, 8. Global settings; the first start picks the language from the system.
    LoadGlobalSettings();
    if (m_bFirstUse == 1) m_nLanguage = (GetUserDefaultLangID() == 2052) ? 0 : 1;

    // 9. Strings, dictionary and tips.
    if (!LoadTextResources()) return FALSE;

    // 10. The display must show enough colours and be wide enough.
    if (!CheckDisplay()) return FALSE;

    // 11. The code-tips module.
    if (!BindCodeModuleStep()) return FALSE;

    // 12, 13. The login dialog, made hidden; its status line is not part of the login look.
    if (!CreateLoginDialog()) return FALSE;

    // 14, 15. The record files.
    if (!OpenRecordFiles()) return FALSE;

    // 16. The main frame object; its window comes with the login.
    CreateMainFrameObject();

    // 17. Automatic login of the remembered user.
    int autoLogin = TryAutoLogin();
    if (autoLogin >= 0) return autoLogin;

    // 18. The login dialog with the last user preselected.
    ShowLoginDialog();
    return TRUE;
}

BOOL CTypingApp::FindRunningCopy()
{
    if (HWND running = FindWindowExA(nullptr, nullptr, nullptr, kProductTitle)) {
        BringWindowForward(running);
        return TRUE;
    }
    // A copy at its login has no window of that title: its mark names the window to bring forward.
    // A copy that is still starting, or already ending, is given a moment to show its window or go.
    for (DWORD waited = 0;; waited += 100) {
        if (m_instance.Claim(kInstanceMark)) return FALSE;
        if (HWND running = CSingleInstance::RunningWindow(kInstanceMark)) {
            BringWindowForward(running);
            return TRUE;
        }
        if (waited >= 5000) return TRUE;
        Sleep(100);
    }
}

BOOL CTypingApp::CreateLoginDialog()
{
    m_pLoginDlg = new (std::nothrow) CLoginDlg;
    if (!m_pLoginDlg || !m_pLoginDlg->Create(CLoginDlg::IDD, nullptr)) {
        delete m_pLoginDlg;
        m_pLoginDlg = nullptr;
        m_strRes.MessageById(51000, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    CString text;
    m_strRes.GetString(53000, text, FALSE);
    m_pLoginDlg->SetStatusText(text);
    m_strRes.GetString(53001, text, FALSE);
    m_pLoginDlg->SetStatusText(text);
    m_instance.Publish(m_pLoginDlg->m_hWnd);
    return TRUE;
}

void CTypingApp::ShowLoginDialog()
{
    m_pLoginDlg->FillUserList(&m_userFile);
    m_pLoginDlg->m_bRemember = FALSE;
    m_pLoginDlg->UpdateData(FALSE);
    m_pLoginDlg->ShowLoginLook();
    RECT rc;
    m_pLoginDlg->GetWindowRect(&rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    ::SetWindowPos(m_pLoginDlg->m_hWnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pLoginDlg->ShowWindow(SW_SHOW);
    m_pLoginDlg->ShowLoginLook();
    ::SetForegroundWindow(m_pLoginDlg->m_hWnd);
}

BOOL CTypingApp::CheckDisplay()
{
    // As the skin object measured the screen when it was made.
    if (int message = DisplayProblemMessage(m_aspect.m_nScreenBits, m_aspect.m_nScreenWidth)) {
        m_strRes.MessageById(message, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    return TRUE;
}

BOOL CTypingApp::BindCodeModuleStep()
{
    CString name;
    m_strRes.GetString(160, name, FALSE);
    CodeModuleBinding binding;
    CodeModuleResult result = BindCodeModule(m_szAppFolder, name, binding);
    m_hCodeModule = binding.module;
    m_pfnFeedKey = binding.feedKey;
    m_pfnGetWordCode = binding.getWordCode;
    m_pfnGetCodeLimits = binding.getCodeLimits;
    m_pfnSetCodeFile = binding.setCodeFile;
    m_content.m_pfnGetWordCode = m_pfnGetWordCode;
    if (result == CodeModuleResult::Incomplete &&
        m_strRes.MessageById(51050, nullptr, MB_YESNO, FALSE) == IDNO)
        return FALSE;
    return TRUE;
}

BOOL CTypingApp::LoadUserCodeTips()
{
    const char* field = m_pUser->IME_Codetip_File;
    CString name(field, static_cast<int>(strnlen(field, sizeof m_pUser->IME_Codetip_File)));
    if (name.IsEmpty()) return TRUE;
    CString path = CString(m_szAppFolder) + "IMECodeTips\\" + name;
    if (name.Find(".ct") < 0) path += ".ct";
    if (m_pfnSetCodeFile) m_pfnSetCodeFile(path);
    if (name == "QUILLET" && m_content.m_pfnGetWordCode) {
        m_content.m_strCodeTableName = "QUILLET";
        m_content.m_bUseCodeModule = TRUE;
        return TRUE;
    }
    m_content.m_bUseCodeModule = FALSE;
    if (m_content.LoadCodeTable(path)) return TRUE;
    m_strRes.MessageByIdArg(51037, name, LoginDialogWnd(), MB_OK, FALSE);
    memset(m_pUser->IME_Codetip_File, 0, sizeof m_pUser->IME_Codetip_File);
    return FALSE;
}

BOOL CTypingApp::StartAfterLogin()
{
    ApplyUserLook(TRUE);
    LoadUserCodeTips();

    // 3. The main frame window with the desk in it.
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame) {
        delete m_pMainWnd;
        m_pMainWnd = frame = new CMainFrame;
    }
    CString title;
    m_strRes.GetString(128, title, FALSE);
    if (!frame->m_hWnd &&
        !frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr)) {
        m_strRes.MessageById(51000, nullptr, MB_OK, FALSE);
        delete frame;
        m_pMainWnd = nullptr;
        return FALSE;
    }
    // 4. The login dialog steps aside; the speaker button shows the sound state.
    if (m_pLoginDlg && m_pLoginDlg->m_hWnd) m_pLoginDlg->ShowWindow(SW_HIDE);
    frame->m_desk.MuteButton().SetCheck(m_bMute);
    frame->m_desk.SetResultService(&DeskResultSheetService());
    CStatisticsSheetService& statistics = DeskStatisticsSheetService();
    statistics.m_pActionFile = &m_actionFile;
    statistics.m_pUserFile = &m_userFile;
    statistics.m_pStrings = &m_strRes;
    statistics.m_pAspect = &m_aspect;
    frame->m_desk.SetStatisticsService(&statistics);
    frame->m_desk.SetChoiceService(&DeskChoiceDialogService());
    frame->m_desk.SetGameDialogService(&DeskGameDialogService());
    frame->m_desk.SetOptionService(&DeskOptionSheets());
    // 5. The user's look of the frame, then the frame is shown.
    frame->SetFullScreen(m_pUser->FullScreen);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    m_instance.Publish(frame->m_hWnd);
    // 6, 7. Tip of the day, the desk's music and the lesson choice at start-up.
    CTypingDeskWnd& desk = frame->m_desk;
    desk.ShowTipOfTheDay();
    desk.PlayDeskMusic();
    if (!desk.IsWindow()) return FALSE;
    desk.ChooseLessonAtStartup();
    m_bFirstUse = 0;
    return TRUE;
}

CWnd* CTypingApp::LoginDialogWnd() const
{
    return m_pLoginDlg;
}

BOOL CTypingApp::CreateMainFrameObject()
{
    m_pMainWnd = new CMainFrame;
    return TRUE;
}

int CTypingApp::ExitInstance()
{
    if (m_pLoginDlg) {
        if (m_pLoginDlg->m_hWnd) m_pLoginDlg->DestroyWindow();
        delete m_pLoginDlg;
        m_pLoginDlg = nullptr;
    }
    delete m_pUser;
    m_pUser = nullptr;
    delete m_pAction;
    m_pAction = nullptr;
    delete[] m_pszTips;
    m_pszTips = nullptr;
    m_nTipLines = 0;
    if (m_hCodeModule) FreeLibrary(m_hCodeModule);
    m_hCodeModule = nullptr;
    m_pfnGetWordCode = nullptr;
    m_pfnFeedKey = nullptr;
    m_pfnGetCodeLimits = nullptr;
    m_pfnSetCodeFile = nullptr;
    return CWinApp::ExitInstance();
}
