// CTypingApp: the application object of Keyloom, and the program's start-up and shut-down. It is
// the services every window reaches (app/AppServices.h) and the desk's share of the application
// object (desk/shell/DeskApp.h); what it adds is start-up: it runs start-up up to the automatic
// login or the login dialog, finishes a login by building and showing the main window with the
// result sheet as the desk's result service, and releases everything at exit. Nothing includes
// this header but the start-up files.
#pragma once
#include "../app/SingleInstance.h"
#include "../desk/shell/DeskApp.h"

class CLoginDlg;

class CTypingApp : public CDeskApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
    void WinHelp(DWORD_PTR data, UINT cmd) override { CWinApp::WinHelp(data, cmd); }

    BOOL StartAfterLogin() override;
    BOOL CreateMainFrameObject();

    CLoginDlg* m_pLoginDlg = nullptr;

protected:
    CWnd* LoginDialogWnd() const override;

private:
    BOOL BindCodeModuleStep();
    BOOL LoadUserCodeTips();
    BOOL CheckDisplay();
    BOOL CreateLoginDialog();
    void ShowLoginDialog();
    // Another copy is running: its window brought forward; FALSE when this copy is the only one.
    BOOL FindRunningCopy();

    CSingleInstance m_instance;   // this copy's mark while it runs
};

// The one application object.
CTypingApp& GetTypingApp();
