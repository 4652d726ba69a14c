// CTypingApp: the application object of Keyloom. It owns the services every window reaches
// through it (current user and exercise records, the record files, the string and message
// service), runs start-up up to the automatic login or the login dialog, finishes a login by
// showing the main window, and releases everything at exit.
#pragma once
#include "../framework/WinApp.h"
#include "../framework/FrameWnd.h"
#include "CodeModule.h"
#include "ConfigStore.h"
#include "RecordFile.h"
#include "SingleInstance.h"
#include "StringRes.h"
#include "UserRecord.h"
#include "ActionRecord.h"
#include "../desk/TypingContent.h"
#include "../skin/TypingAspect.h"

class CLoginDlg;
class CTypingDeskWnd;
class CImeKeyboardWnd;

// Windows version classes; callers only tell 0 (the 9x family) from the rest.
enum WindowsVersionClass {
    WINVER_CLASS_9X = 0,
    WINVER_CLASS_NT4 = 1,
    WINVER_CLASS_2000 = 2,
    WINVER_CLASS_XP = 3,
    WINVER_CLASS_2003 = 4,
    WINVER_CLASS_NT_LATER = 5,   // any other NT-family system (NT 3.x, Vista and later)
};

// The class of a system as GetVersionEx describes it.
int ClassifyWindowsVersion(const OSVERSIONINFOA& info);

// The message that ends start-up on this display (too few colours, too narrow), or 0.
int DisplayProblemMessage(int bitsPerPixel, int width);

// Command ids of the framework's standard commands.
enum { ID_APP_ABOUT = 57664, ID_HELP = 57670 };

class CTypingApp : public CWinApp {
public:
    CTypingApp();
    ~CTypingApp() override;

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int ExitInstance() override;
    void WinHelp(DWORD_PTR data, UINT cmd) override { CWinApp::WinHelp(data, cmd); }
    // The application's share of command handling (ID_APP_ABOUT, ID_HELP); TRUE when handled.
    BOOL OnCommand(UINT id);

    BOOL StartAfterLogin();
    BOOL ApplyUserLook(BOOL loadSkin);
    CTypingDeskWnd* GetTypingDesk() const;
    CImeKeyboardWnd* GetKeyboardWnd() const;
    BOOL CreateMainFrameObject();
    void GetWindowTitle(CString& out);
    void OnHelp();
    BOOL LoadTextResources();
    // Tip of the day (line 0 when first) and interface sounds (ids 0..8, UiSounds.h).
    void GetTipOfTheDay(CString& out, BOOL first);
    void PlayUiSound(int id);
    static int GetWindowsVersionClass(OSVERSIONINFOA* info);

    // Global settings: the registry key when it can be opened, else config.ini.
    BOOL GetAppDataFolder(CString& out);
    BOOL GetUserDataFolder(CString& out);
    BOOL LoadGlobalSettings();
    BOOL SaveGlobalSettings();

    // A new account's values from the new-user defaults file of the program folder.
    BOOL LoadUserDefaults(UserRecord& user) { return ::LoadUserDefaults(user, CString(m_szAppFolder) + DEFCONFIG_FILE); }

    // Record-file steps of start-up and quit.
    BOOL OpenRecordFiles();
    int TryAutoLogin();
    // Writes the current user back to user.dat, its usage count raised once per run.
    void WriteCurrentUserBack();

    HMODULE m_hCodeModule = nullptr;
    PFN_GETWORDCODE m_pfnGetWordCode = nullptr;
    PFN_FEEDKEY m_pfnFeedKey = nullptr;
    PFN_GETCODELIMITS m_pfnGetCodeLimits = nullptr;
    PFN_SETCODEFILE m_pfnSetCodeFile = nullptr;
    int m_nTipLines = 0;
    char* m_pszTips = nullptr;
    int m_nLanguage = 0;
    BOOL m_bWinNT = FALSE;
    CLoginDlg* m_pLoginDlg = nullptr;
    BOOL m_bMute = FALSE;
    BOOL m_bFirstUse = TRUE;
    CUserInfoFile m_userFile;
    CActionFile m_actionFile;
    char m_szAppFolder[MAX_PATH] = "";
    BOOL m_bUseNetwork = FALSE;
    int m_nStraightLoginID = -1;
    int m_nLastUserID = -1;
    BOOL m_bUseTcp = FALSE;
    char m_szRemoteIP[16] = "";
    int m_nRemotePort = -1;
    char m_szRemotePath[MAX_PATH] = "";
    UserRecord* m_pUser = nullptr;
    ActionRecord* m_pAction = nullptr;
    CStringResMsg m_strRes;
    int m_nWinVer = 0;
    CIconBtnFile m_iconBtnFile;
    CTypingContent m_content;
    CTypingAspect m_aspect;
    BOOL m_bUsageCounted = FALSE;   // this run's use is in the user record

private:
    BOOL BindCodeModuleStep();
    BOOL LoadUserCodeTips();
    // The owner of messages shown while the login dialog is up (none before it exists).
    CWnd* LoginDialogWnd() const;
    BOOL CheckDisplay();
    BOOL CreateLoginDialog();
    void ShowLoginDialog();
    void CreatePlainMainWindow();
    // Another copy is running: its window brought forward; FALSE when this copy is the only one.
    BOOL FindRunningCopy();

    CSingleInstance m_instance;   // this copy's mark while it runs
};

// The one application object.
CTypingApp& GetTypingApp();
