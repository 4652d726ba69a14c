#include "TypingApp.h"
#include "PathHelpers.h"
#include "TipsText.h"
#include "../desk/shell/MainFrame.h"
#include "../dialogs/DeskResults.h"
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

CTypingApp::CTypingApp() : CAppServices(&m_aspect, &m_content)
{
    // The services the upper layers give the lower ones.
    m_pUiSoundPaths = m_aspect.m_strSounds;
    m_strRes.SetMessageBoxService(&m_messageBox);
    CGameDeskLink::InstallDefault(&m_deskLink);
}

CTypingApp::~CTypingApp()
{
    if (&CGameDeskLink::Default() == &m_deskLink) CGameDeskLink::InstallDefault(nullptr);
    m_strRes.SetMessageBoxService(nullptr);
}

void CTypingApp::CDeskLink::ChargeMissDelay(int textPos, int milliseconds)
{
    if (CTypingDeskWnd* desk = m_app.GetTypingDesk()) desk->ChargeMissDelay(textPos, milliseconds);
}

void CTypingApp::CDeskLink::OnGameOver()
{
    if (CTypingDeskWnd* desk = m_app.GetTypingDesk()) desk->OnGameOver();
}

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

BOOL CTypingApp::LoadTextResources()
{
    // The string file.
    CString name;
    m_strRes.GetString(50000, name, TRUE);
    CString path = CString(m_szAppFolder) + "SysDat\\" + "gbo_" + name;
    if (!FileExists(path)) {
        m_strRes.MessageByIdArg(50202, path, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    if (!m_strRes.Open(path)) {
        m_strRes.MessageById(50203, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    CString type;
    if (!m_strRes.Lookup(type, "type")) {
        m_strRes.Close();
        m_strRes.MessageById(50204, nullptr, MB_OKCANCEL, FALSE);
        return FALSE;
    }

    // The dictionary of generated practice words; start-up goes on without it.
    CString dictionary = CString(m_szAppFolder) + "\\SysDat\\" + "dictionary.txt";
    if (!FileExists(dictionary)) dictionary = CString(m_szAppFolder) + "\\SysDat\\" + "en_" + "dictionary.txt";
    if (!m_content.LoadWordList(dictionary))
        m_strRes.MessageByIdArg(51038, dictionary, LoginDialogWnd(), MB_OK, FALSE);

    // The tips of the day.
    CString tipsName;
    m_strRes.GetString(50005, tipsName, FALSE);
    CString tipsPath = CString(m_szAppFolder) + "SysDat\\" + "gbo_" + tipsName;
    if (!FileExists(tipsPath)) tipsPath = CString(m_szAppFolder) + "SysDat\\" + "gb_" + tipsName;
    switch (ReadTipsFile(tipsPath, m_pszTips, m_nTipLines)) {
    case TipsReadResult::NoMemory:
        return FALSE;
    case TipsReadResult::Empty:       // an empty file only means there are no tips
    case TipsReadResult::NotOpened:
    case TipsReadResult::Read:
        break;
    }
    return TRUE;
}

BOOL CTypingApp::PreTranslateMessage(MSG* msg)
{
    // The on-screen keyboard sees every message and lights the keys; it never eats one.
    CImeKeyboardWnd* keyboard = GetKeyboardWnd();
    if (keyboard && keyboard->IsWindow()) keyboard->OnKeyMessage(msg);
    return CWinApp::PreTranslateMessage(msg);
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

BOOL CTypingApp::ApplyUserLook(BOOL loadSkin)
{
    m_aspect.SetHLSShift(m_pUser->SkinHue, m_pUser->SkinLight, m_pUser->SkinSaturation);
    m_aspect.LoadDefaults();

    BOOL result = loadSkin;
    const char* field = m_pUser->Skin_Filename;
    CString skin(field, static_cast<int>(strnlen(field, sizeof m_pUser->Skin_Filename)));
    if (loadSkin && !skin.IsEmpty()) {
        CString path = CString(m_szAppFolder) + "skin\\" + skin + "\\skin.ini";
        result = m_aspect.LoadSkin(path);
        if (!result) {
            m_strRes.MessageById(51025, LoginDialogWnd(), MB_OK, FALSE);
            m_aspect.LoadDefaults();
            memset(m_pUser->Skin_Filename, 0, sizeof m_pUser->Skin_Filename);
        }
    }
    // The user's keyboard layout, once the desk's keyboard exists.
    if (CImeKeyboardWnd* keyboard = GetKeyboardWnd()) {
        const char* name = m_pUser->Keyboard_LayoutFile;
        CString layout(name, static_cast<int>(strnlen(name, sizeof m_pUser->Keyboard_LayoutFile)));
        keyboard->LoadLayout(CString(m_szAppFolder) + "KBLayout\\" + layout + ".kbl");
    }

    m_bMute = (m_pUser->AllowBackgndMusic == 0 && m_pUser->SoundOn == 0) ? 1 : 0;
    return result;
}

CWnd* CTypingApp::LoginDialogWnd() const
{
    return m_pLoginDlg;
}

CTypingDeskWnd* CTypingApp::GetTypingDesk() const
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    return frame ? &frame->m_desk : nullptr;
}

CImeKeyboardWnd* CTypingApp::GetKeyboardWnd() const
{
    CTypingDeskWnd* desk = GetTypingDesk();
    return desk ? &desk->Keyboard() : nullptr;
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
