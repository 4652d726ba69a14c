// The bases of every dialog of the program.
// CSkinDialog: a stand-alone dialog whose non-client area is drawn by a CSkinFrame on the
// application's skin object; every message goes to the frame first.
// CSheetPage: a borderless child page with a title (its tab text), the skin's page colour and two
// hooks the sheet calls: OnSheetOK (FALSE refuses closing; the page shows its own message first)
// and OnSheetCancel. Inside a sheet Enter and Esc on a page do nothing by themselves.
// CSheetDlg: the tabbed sheet. It owns its pages (deleting them with itself), creates them in its
// WM_CREATE, lays them out in a tab strip's frame with OK, Cancel and an extra button, asks every
// page before it closes with OK and stays on the first that refuses.
#pragma once
#include "../FontAdjustDlg.h"
#include "../SkinFrame.h"
#include "../controls/SkinButton.h"
#include "../controls/SkinTabCtrl.h"
#include <vector>

class CTypingAspect;

// The skin object of the application, or NULL when the program has no application object.
CTypingAspect* AppAspect();
// A string of the string service (the built-in table behind the string file), or def.
CString AppString(int id, const char* def = "");
void AppPlaySound(int id);

class CSkinDialog : public CFontAdjustDlg {
public:
    explicit CSkinDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CSkinDialog() override;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0) { return m_frame.ModifyStyle(remove, add, flags); }
    // The parent of the next DoModal.
    void SetParentWnd(CWnd* parent) { m_pParentWnd = parent; }
    CSkinFrame& Frame() { return m_frame; }

protected:
    CSkinFrame m_frame;
};

class CSheetPage : public CFontAdjustDlg {
public:
    explicit CSheetPage(UINT templateId = 0, CWnd* parent = nullptr);
    ~CSheetPage() override;

    const CString& GetTitle() const { return m_strTitle; }
    void SetAspect(CControlAspect* aspect);
    // Creates the page modeless as a child of parent with the control id; size gets (0, 0, w, h).
    virtual BOOL CreatePage(DWORD style, RECT* size, CWnd* parent, UINT id);
    virtual BOOL OnSheetOK() { return TRUE; }
    virtual void OnSheetCancel() {}

    INT_PTR DoModal() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CControlAspect* m_pAspect = nullptr;
    HBRUSH m_hBackBrush = nullptr;
    COLORREF m_crBack = 0xFFFFFF;
    int m_bModal = 0;
    CString m_strTitle;

protected:
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT msg, LRESULT framework);
};

class CSheetDlg : public CSkinDialog {
public:
    enum { IDD = 196, IDC_EXTRA = 3, IDC_TABSTRIP = 1000 };
    CSheetDlg(CControlAspect* aspect, CWnd* parent);
    ~CSheetDlg() override;

    void AddPage(CSheetPage* page, BOOL atTail = TRUE);
    void SetCaption(const char* text) { m_strCaption = text ? text : ""; }
    void SetOkText(const char* text) { m_strOkText = text ? text : ""; }
    void SetCancelText(const char* text) { m_strCancelText = text ? text : ""; }
    void SetExtraText(const char* text) { m_strExtraText = text ? text : ""; }
    void ShowOkButton(BOOL show);
    void SetButtonExtraWidth(int index, int pixels);
    void SetActivePage(int index);
    int GetActiveIndex() const { return m_nActivePage; }
    CSheetPage* GetPage(int index) const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CSkinTabCtrl& TabStrip() { return m_tab; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CString m_strCancelText, m_strOkText, m_strExtraText;
    SIZE m_pageSize{0, 0};
    int m_nMargin = 12;
    int m_nActivePage = 0;
    CString m_strCaption;
    CControlAspect* m_pAspect;
    std::vector<CSheetPage*> m_pages;
    int m_bShowOk = 1;
    CWnd* m_pExtraTarget = nullptr;
    UINT m_nExtraMessage = 0;
    LPARAM m_lExtraParam = 0;
    int m_extraWidth[3] = {0, 0, 0};
    int m_bOpenSound = 1;
    CSkinButton m_btnExtra, m_btnOk, m_btnCancel;
    CSkinTabCtrl m_tab;

private:
    void ShowPage(int index);
    int IndexOf(const CSheetPage* page) const;
    void Layout();
    void OnExtra();
};
