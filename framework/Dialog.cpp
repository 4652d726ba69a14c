/*
 * Creates dialogs from resource or memory templates and runs modal ones with a message loop of its
 * own. Both kinds go through CreateFromMemory, where a derived class may swap the template and the
 * new window is bound to this object. Messages then arrive in WindowProc, which routes OK and
 * Cancel to OnOK and OnCancel; these end in EndDialog, whose flag stops the loop in DoModal.
 */
#include "Dialog.h"
#include "WinApp.h"

namespace {
// Every dialog's messages reach its object through the window procedure; the dialog procedure only
// has to leave the rest to the system.
INT_PTR CALLBACK PassiveDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}

HWND CDialog::CreateFromTemplate(HWND parent)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(inst, MAKEINTRESOURCEA(m_templateId), reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL data = res ? LoadResource(inst, res) : nullptr;
    const DLGTEMPLATE* resource = data ? static_cast<const DLGTEMPLATE*>(LockResource(data)) : nullptr;
    return resource ? CreateFromMemory(resource, parent, inst) : nullptr;
}

HWND CDialog::CreateFromMemory(const DLGTEMPLATE* resource, HWND parent, HINSTANCE module)
{
    if (!resource) return nullptr;
    if (!module) module = GetModuleHandleA(nullptr);
    std::vector<BYTE> storage;
    // The template returned may point into storage, so storage has to outlive the creation call
    // below.
    const DLGTEMPLATE* used = PrepareTemplate(resource, storage);

    HWND hWnd;
    BeginCreation();
    {
        KlCreationScope bind(this);
        hWnd = CreateDialogIndirectParamA(module, used, parent, PassiveDlgProc, 0);
    }
    return EndCreation(hWnd) ? hWnd : nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (templateId) m_templateId = templateId;
    if (parent) m_pParentWnd = parent;
    m_modal = false;
    return CreateFromTemplate(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr) != nullptr;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dlgTemplate, CWnd* parent, HINSTANCE module)
{
    if (parent) m_pParentWnd = parent;
    m_modal = false;
    return CreateFromMemory(dlgTemplate, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, module) != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // The owner may be a child window; disabling its top-level window blocks the whole frame.
    if (owner) owner = ::GetAncestor(owner, GA_ROOT);
    // An owner that is already disabled, as under another modal dialog, is neither disabled nor
    // enabled here, so it stays blocked afterwards.
    bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);

    // Set before the window is made, because OnInitDialog runs during creation and may already
    // call EndDialog. The flag then survives and the loop below is skipped without showing the
    // dialog.
    m_modal = true;
    m_endModal = false;
    m_result = -1;
    if (!CreateFromTemplate(owner)) { m_modal = false; return -1; }
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    if (!m_endModal) {
        ShowWindow(SW_SHOW);
        CWinApp* app = CWinApp::GetApp();
        while (!m_endModal && m_hWnd) {
            MSG msg;
            if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));   // leave WM_QUIT for the main loop
                break;
            }
            BOOL eaten = app ? app->PreTranslateMessage(&msg) : KlPreTranslateChain(&msg);
            if (!eaten) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    // The owner comes back before the dialog goes, so the activation returns to it.
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow();
    }
    m_modal = false;
    return m_result;
}

// A modal dialog is only flagged here; its window lives on until DoModal sees the flag and
// destroys it. A modeless one is hidden, not destroyed, so its owner can show it again.
void CDialog::EndDialog(int result)
{
    m_result = result;
    if (m_modal) m_endModal = true;
    else if (m_hWnd) ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // An override of UpdateData can return FALSE to keep the dialog open; the one in this class
    // returns TRUE.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    DoDataExchange(saveAndValidate);
    return TRUE;
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog();
    // Accelerators carry 1 in the high word but no control handle, so the test for a zero lParam
    // lets them through as well. Other notifications from a control with one of these ids go on to
    // the base class.
    case WM_COMMAND:
        // Enter, Esc and the OK and Cancel buttons.
        if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
            if (LOWORD(wParam) == IDOK) { OnOK(); return 0; }
            if (LOWORD(wParam) == IDCANCEL) { OnCancel(); return 0; }
        }
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// IsDialogMessage also dispatches what it handles, so on TRUE the caller must not dispatch the
// message again.
BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Keyboard navigation of modeless and modal dialogs alike.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}

UINT CDialog::GetDlgItemText(int id, CString& out) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    int n = item ? ::GetWindowTextLengthA(item) : 0;
    char* buf = out.GetBuffer(n + 1);
    UINT got = ::GetDlgItemTextA(m_hWnd, id, buf, n + 2);
    out.ReleaseBuffer();
    return got;
}
