// CLoginDlg: the modeless login dialog made once at start-up. The user picks or types a name; a
// new name makes an account through the new-user dialog. A login hands over to the application
// object, which shows the main window; the dialog is then only hidden and lives until exit.
#pragma once
#include "../app/RecordFile.h"
#include "../skin/controls/SkinButton.h"
#include "../skin/controls/SkinComboBox.h"
#include "../skin/dialogs/SkinDialog.h"

class CTypingAspect;

// The skin's login strip, played frame by frame in the dialog's picture area.
class CLoginPictureWnd : public CWnd {
public:
    void Start(CTypingAspect* aspect);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    CTypingAspect* m_pAspect = nullptr;
    int m_nFrame = 0;
};

class CLoginDlg : public CSkinDialog {
public:
    enum { IDD = 257, IDC_STATUS = 1001, IDC_PICTURE = 1002, IDC_NAME = 1024, IDC_REMEMBER = 1025,
           IDC_ENTER = 1022, IDC_QUIT = 1023 };
    CLoginDlg();

    BOOL FillUserList(CRecordFile* userFile);
    void SetStatusText(const char* text);
    // Shows the login controls and hides the status line.
    void ShowLoginLook();

    void DoDataExchange(BOOL save) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
    void OnQuit();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CSkinButton m_btnQuit, m_btnEnter, m_btnRemember;
    CSkinComboBox m_comboName;
    CString m_strName;
    BOOL m_bRemember = FALSE;
    BOOL m_bInitialised = FALSE;
    CRecordFile* m_pUserFile = nullptr;
    CRecordFile* m_pActionFile = nullptr;

private:
    // Makes the account of a new name; FALSE when the user declined or it could not be stored.
    BOOL CreateAccount(const CString& name, UserRecord& record);
    CLoginPictureWnd m_picture;
    // The dialog's own background, under the check box and the buttons' corners.
    CBrush m_backBrush;
    COLORREF m_backColour = 0;
};
