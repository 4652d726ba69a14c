// CAppServices: what every window and page reaches of the running program, from below the skin:
// the current user and exercise records, the record files, the strings and messages, the program
// folder, the global settings, the tips and the interface sounds. The application object
// (CTypingApp, startup/) derives from it, owns the skin object and the practice content that the
// two pointers below lead to, and carries out the operations that belong to start-up. Nothing
// here includes a header above app/; a window includes the header of the skin object or the
// content itself, from its own layer.
#pragma once
#include "../framework/WinApp.h"
#include "ActionRecord.h"
#include "CodeModule.h"
#include "RecordFile.h"
#include "StringRes.h"
#include "SystemChecks.h"
#include "UserRecord.h"

class CTypingAspect;    // the skin object (skin/TypingAspect.h)
class CTypingContent;   // the practice content (desk/content/TypingContent.h)
class CTypingDeskWnd;   // the typing desk (desk/shell/TypingDeskWnd.h)

// Command ids of the framework's standard commands.
enum { ID_APP_ABOUT = 57664, ID_HELP = 57670 };

class CAppServices : public CWinApp {
public:
    // The skin object and the content are the application object's; they are given here before
    // they are made, so that what is made beside them (a skinned dialog) already finds them.
    explicit CAppServices(CTypingAspect* aspect = nullptr, CTypingContent* content = nullptr);
    ~CAppServices() override;

    // The application's share of command handling (ID_APP_ABOUT, ID_HELP); TRUE when handled.
    BOOL OnCommand(UINT id);
    void OnHelp();
    void GetWindowTitle(CString& out);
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

    // What start-up carries out for the layers below it (the application object overrides them;
    // without one they do nothing): the end of a login, the strings, word list and tips read
    // again, and the desk of the main frame (NULL while there is none).
    virtual BOOL StartAfterLogin() { return FALSE; }
    virtual BOOL LoadTextResources() { return FALSE; }
    virtual CTypingDeskWnd* GetTypingDesk() const { return nullptr; }

    HMODULE m_hCodeModule = nullptr;
    PFN_GETWORDCODE m_pfnGetWordCode = nullptr;
    PFN_FEEDKEY m_pfnFeedKey = nullptr;
    PFN_GETCODELIMITS m_pfnGetCodeLimits = nullptr;
    PFN_SETCODEFILE m_pfnSetCodeFile = nullptr;
    int m_nTipLines = 0;
    char* m_pszTips = nullptr;
    int m_nLanguage = 0;
    BOOL m_bWinNT = FALSE;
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
    BOOL m_bUsageCounted = FALSE;   // this run's use is in the user record

    // The skin object and the practice content, members of the application object.
    CTypingAspect* m_pAspect;
    CTypingContent* m_pContent;
    // The skin object's nine interface sound files (UISOUND_*): the services cannot look into
    // the skin object, so the application object points them here.
    const CString* m_pUiSoundPaths = nullptr;
};

// The one application object, as the services it offers.
CAppServices& GetAppServices();
