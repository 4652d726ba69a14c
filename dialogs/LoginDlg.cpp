/*
 * Runs the login from the filled name list to the start of the application. FillUserList takes the
 * user file and reads its names into the combo; OnOK looks the entered name up in that same file
 * or has CreateAccount make a record, copies the result into the application's user record and
 * calls StartAfterLogin. FillUserList must therefore come before a login: without a user file no
 * account can be found or stored. The picture window runs beside this on its own timer, drawing
 * frames from the skin's bitmap.
 */
#include "LoginDlg.h"
#include "Accounts.h"
#include "NewUserDlg.h"
#include "../app/AppServices.h"
#include "../skin/TypingAspect.h"
#include "../app/DrawHelpers.h"
#include <memory>
#include <new>

namespace {
enum : UINT_PTR { kPictureTimer = 4096 };
}

// Keeps the bare aspect pointer, which must stay valid while the window paints. Without an aspect
// or a positive elapse time no timer starts, and the picture stays on frame 0.
void CLoginPictureWnd::Start(CTypingAspect* aspect)
{
    m_pAspect = aspect;
    m_nFrame = 0;
    if (m_pAspect && m_pAspect->m_nLoginTimeElapse > 0) SetTimer(kPictureTimer, m_pAspect->m_nLoginTimeElapse);
    Invalidate();
}

LRESULT CLoginPictureWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TIMER:
        if (wParam != kPictureTimer) break;
        ++m_nFrame;
        // No erase is needed, because WM_PAINT fills the whole client area before it draws the
        // frame.
        Invalidate(FALSE);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        RECT rc;
        GetClientRect(&rc);
        // Asks the parent for a brush as a static control would, so that the picture stands on the
        // dialog's own background. White is used when the parent answers 0.
        HBRUSH back = reinterpret_cast<HBRUSH>(
            ::SendMessageA(::GetParent(m_hWnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
        ::FillRect(dc, &rc, back ? back : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        BITMAP bm{};
        HBITMAP strip = m_pAspect ? m_pAspect->m_hLoginBitmap : nullptr;
        const int fw = m_pAspect ? m_pAspect->m_nLoginFrameWidth : 0, fh = m_pAspect ? m_pAspect->m_nLoginFrameHeight : 0;
        // A strip narrower than one frame is not drawn; testing fw first also keeps the division
        // below from dividing by 0.
        if (strip && fw > 0 && fh > 0 && ::GetObjectA(strip, sizeof bm, &bm) && bm.bmWidth >= fw) {
            const int frames = bm.bmWidth / fw;
            // The counter runs on and is wrapped here: a strip 400 wide with frames of 100 has 4
            // frames, so count 6 shows frame 2, copied from x = 200.
            const int f = frames > 0 ? m_nFrame % frames : 0;
            HDC mem = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(mem, strip);
            ::BitBlt(dc, (rc.right - fw) / 2, (rc.bottom - fh) / 2, fw, fh, mem, f * fw, 0, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(kPictureTimer);
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

CLoginDlg::CLoginDlg() : CSkinDialog(IDD, nullptr) {}

BOOL CLoginDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    CTypingAspect* aspect = AppAspect();
    m_btnQuit.SubclassDlgItem(IDC_QUIT, this, aspect);
    m_btnEnter.SubclassDlgItem(IDC_ENTER, this, aspect);
    m_btnRemember.SubclassDlgItem(IDC_REMEMBER, this, aspect);
    m_comboName.SubclassDlgItem(IDC_NAME, this, aspect);
    // The name field holds what user.dat can store.
    m_comboName.SendMessage(CB_LIMITTEXT, USER_NAME_MAX_BYTES);
    m_picture.SubclassDlgItem(IDC_PICTURE, this);
    // Comes after the subclassing, since SetTimer and Invalidate need the picture's window.
    m_picture.Start(aspect);

    ::SetWindowTextA(m_hWnd, AppString(52004, "Login"));
    SetDlgItemText(IDC_QUIT, AppString(52000, "&Quit"));
    SetDlgItemText(IDC_ENTER, AppString(52001, "&Enter"));
    SetDlgItemText(IDC_REMEMBER, AppString(52002, "&Remember me"));
    SetDlgItemText(1000, AppString(52003, "&User name:"));
    ShowLoginLook();
    m_bInitialised = TRUE;
    return TRUE;
}

void CLoginDlg::ShowLoginLook()
{
    if (!m_hWnd) return;
    for (int id : {int(IDC_QUIT), int(IDC_ENTER), 1000, int(IDC_REMEMBER), int(IDC_NAME)}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_STATUS), SW_HIDE);
}

// Changes the text but does not show the line, which ShowLoginLook hides. UpdateWindow paints at
// once, so a visible line changes even when the caller goes on working without returning to the
// message loop.
void CLoginDlg::SetStatusText(const char* text)
{
    HWND status = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_STATUS) : nullptr;
    if (!status) return;
    ::SetWindowTextA(status, text);
    ::InvalidateRect(status, nullptr, TRUE);
    ::UpdateWindow(status);
}

// Adds the names to whatever the combo already holds, so a second call would list them twice. The
// name to offer goes into m_strName: that of the last user's id if it is found, else the first in
// the file. DoDataExchange(FALSE) is what brings it into the combo.
BOOL CLoginDlg::FillUserList(CRecordFile* userFile)
{
    m_pUserFile = userFile;
    CAppServices& app = GetAppServices();
    m_pActionFile = &app.m_actionFile;
    CString first;
    std::unique_ptr<UserRecord> record(new (std::nothrow) UserRecord);
    if (record && userFile && userFile->MoveFirst()) {
        const DWORD count = userFile->m_nCount;
        for (DWORD i = 0; i < count; ++i) {
            // MoveFirst already stands on record 0, so stepping starts with the second round. A
            // failed step or read ends the loop and keeps the names added so far.
            if (i > 0 && !userFile->MoveNext()) break;
            if (!userFile->GetRecord(record.get())) break;
            TerminateStringFields(*record);
            m_comboName.AddString(record->UserName);
            if (i == 0) first = record->UserName;
            if (record->UserID == app.m_nLastUserID) m_strName = record->UserName;
        }
    }
    if (m_comboName.GetCount() > 0 && m_comboName.GetCurSel() < 0) m_comboName.SetCurSel(0);
    if (m_strName.IsEmpty()) m_strName = first;
    return TRUE;
}

void CLoginDlg::DoDataExchange(BOOL save)
{
    if (!m_hWnd) return;
    if (save) {
        // Reads the text, not the selected item, so that a name missing from the list can be
        // typed.
        GetDlgItemText(IDC_NAME, m_strName);
        m_bRemember = m_btnRemember.GetCheck();
        return;
    }
    // The item of exactly this name (in any letter case), not the first that begins with it.
    const int item = static_cast<int>(m_comboName.SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                              reinterpret_cast<LPARAM>(m_strName.GetString())));
    // A negative result means the name is not listed; it is then shown as plain text in the field.
    if (item >= 0) m_comboName.SetCurSel(item);
    else ::SetWindowTextA(m_comboName.m_hWnd, m_strName);
    m_btnRemember.SetCheck(m_bRemember);
}

// Swallows Escape and Ctrl+Break for the dialog and its child windows before the dialog handling
// can take them as a cancel.
BOOL CLoginDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_CANCEL) && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}

// Hides the login window while it asks and shows it again on both failing paths. On success it
// stays hidden, and OnOK goes on to end the dialog.
BOOL CLoginDlg::CreateAccount(const CString& name, UserRecord& record)
{
    CAppServices& app = GetAppServices();
    ShowWindow(SW_HIDE);
    if (app.m_strRes.MessageByIdArg(50302, name, this, MB_YESNO | MB_ICONQUESTION, FALSE) == IDNO) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    CNewUserDlg choices(this);
    // The result of DoModal is not needed: the new-user dialog has no cancelling way out, and its
    // object still holds the choices afterwards.
    choices.DoModal();

    memset(&record, 0, sizeof record);
    record.Status = RECORD_LIVE;
    StoreFieldText(record.UserName, sizeof record.UserName, name);
    ::GetLocalTime(&record.DateCreate);
    // The account is stored complete: a crash after the login leaves no zeroed record behind.
    app.LoadUserDefaults(record);
    // Must follow LoadUserDefaults, which would otherwise overwrite the choices.
    choices.ApplyToUser(record);
    // The id comes from user.dat as it is now, not as it was when the dialog came up.
    if (!m_pUserFile || !AddNewAccount(*m_pUserFile, record)) {
        app.m_strRes.MessageById(51011, this, MB_OK, FALSE);
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    m_comboName.AddString(record.UserName);
    // Needs the id that AddNewAccount settled, hence after the store. Actions already filed under
    // that id would otherwise count as the new user's.
    if (m_pActionFile) PurgeUserActions(*m_pActionFile, record.UserID);
    return TRUE;
}

void CLoginDlg::OnOK()
{
    CAppServices& app = GetAppServices();
    UpdateData(TRUE);
    // Looked up as it will be stored: a name typed with blanks around it finds its account.
    const CString name = CleanUserName(m_strName);
    if (name.IsEmpty()) {
        app.m_strRes.MessageById(50206, this, MB_OK, FALSE);
        return;
    }
    std::unique_ptr<UserRecord> record(new (std::nothrow) UserRecord);
    // Without memory or a user record to fill, the login stops here and the dialog stays open.
    if (!record || !app.m_pUser) return;
    if (!m_pUserFile || !FindUserByName(*m_pUserFile, name, record.get())) {
        // Either the lookup or CreateAccount has filled the record by the time it is copied below.
        if (!CreateAccount(name, *record)) return;
    }
    *app.m_pUser = *record;
    // -1 stands for no user when the box is not checked.
    app.m_nStraightLoginID = m_bRemember ? record->UserID : -1;
    app.m_nLastUserID = record->UserID;
    CSkinDialog::OnOK();
    // Comes last, because it takes no arguments and relies on the user record and ids set above.
    app.StartAfterLogin();
}

// Calls the base OnOK, since this class's own would log in. If the main window exists, just the
// dialog ends; otherwise a frame object without a window is deleted and the message loop is told
// to stop.
void CLoginDlg::OnQuit()
{
    CSkinDialog::OnOK();
    CAppServices& app = GetAppServices();
    if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd) return;
    if (app.m_pMainWnd) {
        delete app.m_pMainWnd;
        app.m_pMainWnd = nullptr;
    }
    ::PostQuitMessage(0);
}

LRESULT CLoginDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        // BN_CLICKED is 0, so button clicks and menu commands pass the first test. An accelerator
        // has 1 in the high word and passes by its lParam of 0. Combo notifications go to the base
        // class.
        if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
            if (LOWORD(wParam) == IDC_ENTER || LOWORD(wParam) == IDOK) {
                OnOK();
                return 0;
            }
            if (LOWORD(wParam) == IDC_QUIT) {
                OnQuit();
                return 0;
            }
        }
        break;
    case WM_CLOSE: {
        const LRESULT r = CSkinDialog::WindowProc(msg, wParam, lParam);
        OnQuit();
        return r;
    }
    case WM_HELP:
        return TRUE;
    case WM_CTLCOLORBTN:
        // Buttons clear to the colour the dialog is painted with, not the system's button face.
        if (CTypingAspect* aspect = AppAspect()) {
            const COLORREF back = aspect->GetWindowBackColor();
            // The brush is a member because the system paints with it after this message returns;
            // it is made again when the skin's back colour changes.
            if (!m_backBrush.GetSafeHandle() || back != m_backColour) {
                m_backBrush.CreateSolidBrush(back);
                m_backColour = back;
            }
            return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_backBrush));
        }
        break;
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
