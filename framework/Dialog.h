// CDialog: a dialog made from a template of the program's resources, modal or modeless.
// DoModal runs the framework's own modal loop, so the application still pre-translates every
// message while the dialog is up. A derived class may rewrite the template before it is used.
#pragma once
#include "Wnd.h"
#include <vector>

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr) : m_templateId(templateId), m_pParentWnd(parent) {}

    // Modal: returns the value given to EndDialog, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Modeless, from the template given (or the constructor's).
    BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);
    // Modeless, from a template in memory; its controls' resources come from the module given
    // (NULL: the program).
    BOOL CreateIndirect(const DLGTEMPLATE* dlgTemplate, CWnd* parent = nullptr, HINSTANCE module = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Moves data between the members and the controls: FALSE fills the controls.
    virtual BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(BOOL saveAndValidate) {}

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL SetDlgItemText(int id, const char* text) { return ::SetDlgItemTextA(m_hWnd, id, text); }
    UINT GetDlgItemText(int id, CString& out) const;
    BOOL CheckDlgButton(int id, UINT check) { return ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

    UINT m_templateId;
    CWnd* m_pParentWnd;

protected:
    // The template as it will be used; the default is the resource as it stands. A derived class
    // may copy it into storage, change it there and return the copy.
    virtual const DLGTEMPLATE* PrepareTemplate(const DLGTEMPLATE* resource, std::vector<BYTE>& storage)
    {
        return resource;
    }

private:
    HWND CreateFromTemplate(HWND parent);
    HWND CreateFromMemory(const DLGTEMPLATE* resource, HWND parent, HINSTANCE module);
    bool m_modal = false;
    bool m_endModal = false;
    int m_result = -1;
};
