// CTypingApp: the application object of Keyloom, and the start-up and shut-down of the program.
// It is the services every window reaches (CAppServices, which it derives from) and owns what
// those lead to (the skin object, the practice content); it runs start-up up to the automatic
// login or the login dialog, finishes a login by showing the main window, installs the services
// the upper layers give the lower ones (the skinned message box, the desk's result sheet, the
// games' calls into the desk) and releases everything at exit. Nothing includes this header but
// the start-up files.
#pragma once
#include "AppServices.h"
#include "SingleInstance.h"
#include "../desk/TypingContent.h"
#include "../skin/TypingAspect.h"
#include "../skin/dialogs/SkinMessageService.h"
#include "../games/GameWnd.h"

class CLoginDlg;
class CImeKeyboardWnd;

class CTypingApp : public CAppServices {
public:
    CTypingApp();
    ~CTypingApp() override;

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int ExitInstance() override;
    void WinHelp(DWORD_PTR data, UINT cmd) override { CWinApp::WinHelp(data, cmd); }

    BOOL StartAfterLogin() override;
    BOOL ApplyUserLook(BOOL loadSkin);
    CTypingDeskWnd* GetTypingDesk() const override;
    CImeKeyboardWnd* GetKeyboardWnd() const;
    BOOL CreateMainFrameObject();
    BOOL LoadTextResources() override;

    CLoginDlg* m_pLoginDlg = nullptr;
    CTypingContent m_content;
    CTypingAspect m_aspect;

private:
    // The games' calls into the desk, through GetTypingDesk.
    class CDeskLink : public CGameDeskLink {
    public:
        explicit CDeskLink(CTypingApp& app) : m_app(app) {}
        void ChargeMissDelay(int textPos, int milliseconds) override;
        void OnGameOver() override;
    private:
        CTypingApp& m_app;
    };

    BOOL BindCodeModuleStep();
    BOOL LoadUserCodeTips();
    // The owner of messages shown while the login dialog is up (none before it exists).
    CWnd* LoginDialogWnd() const;
    BOOL CheckDisplay();
    BOOL CreateLoginDialog();
    void ShowLoginDialog();
    // Another copy is running: its window brought forward; FALSE when this copy is the only one.
    BOOL FindRunningCopy();

    CSkinMessageService m_messageBox;   // the box of every message
    CDeskLink m_deskLink{*this};
    CSingleInstance m_instance;   // this copy's mark while it runs
};

// The one application object.
CTypingApp& GetTypingApp();
