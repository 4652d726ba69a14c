/*
 * Builds tabbed sheets out of child dialog pages and gives plain dialogs a skinned frame. Pages go
 * in with AddPage before the sheet's window exists; WM_CREATE then creates their windows and the
 * tab strip and finds the largest page, and OnInitDialog fills in the texts, picks the page to
 * show and lays everything out from that size. The page list and the active index are the shared
 * state: tab clicks, a refused OK and SetActivePage change the index, and the extra button reads
 * it. A page's address doubles as its tab id, which links strip and list.
 */
#include "SkinDialog.h"
#include "../../app/DrawHelpers.h"
#include "../../app/AppServices.h"
#include "../TypingAspect.h"
#include <algorithm>

CTypingAspect* AppAspect() { return CWinApp::GetApp() ? GetAppServices().m_pAspect : nullptr; }

// With an application object the string service is asked, otherwise the static table. def replaces
// an empty result too, so an entry that is present but blank also yields def; a null def leaves
// the string empty.
CString AppString(int id, const char* def)
{
    CString out;
    if (CWinApp::GetApp()) GetAppServices().m_strRes.GetString(id, out, FALSE);
    else CStringRes::GetTableString(id, out);
    if (out.IsEmpty() && def) out = def;
    return out;
}

void AppPlaySound(int id)
{
    if (CWinApp::GetApp()) GetAppServices().PlayUiSound(id);
}

// ---- CSkinDialog ---------------------------------------------------------------------------------

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent) : CFontAdjustDlg(templateId, parent)
{
    m_frame.Attach(this, AppAspect());
}

CSkinDialog::~CSkinDialog() = default;

LRESULT CSkinDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The frame may supply a brush for these three messages. Without one the message still passes
    // through the frame's OnMessage and then the base class, so a null brush means "not handled"
    // here.
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORBTN) {
        UINT kind = msg == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC : msg == WM_CTLCOLORDLG ? CTLCOLOR_DLG : CTLCOLOR_BTN;
        HBRUSH brush = m_frame.OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), kind);
        if (brush) return reinterpret_cast<LRESULT>(brush);
    }
    LRESULT result = 0;
    if (m_frame.OnMessage(msg, wParam, lParam, result)) return result;
    return CFontAdjustDlg::WindowProc(msg, wParam, lParam);
}

// ---- CSheetPage ----------------------------------------------------------------------------------

CSheetPage::CSheetPage(UINT templateId, CWnd* parent) : CFontAdjustDlg(templateId, parent) {}

CSheetPage::~CSheetPage()
{
    if (IsWindow()) DestroyWindow();
}

// The tinted colour is computed once, here, so a later change in the skin object needs another
// call. A null aspect keeps the previous background colour but turns off the text colouring in
// OnCtlColor.
void CSheetPage::SetAspect(CControlAspect* aspect)
{
    m_pAspect = aspect;
    if (aspect) m_crBack = aspect->TintColor(aspect->m_crPageBack);
}

BOOL CSheetPage::CreatePage(DWORD style, RECT* size, CWnd* parent, UINT id)
{
    // The window comes from the template first and is turned into a captionless child afterwards.
    // SWP_FRAMECHANGED makes Windows apply the new styles to the frame, so the rectangle measured
    // below is that of the borderless page. Of style only WS_VISIBLE is used.
    if (!CFontAdjustDlg::Create(m_templateId, parent)) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>((GetStyle() & ~(WS_CAPTION | WS_POPUP)) | WS_CHILD));
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(GetExStyle() & ~WS_EX_CLIENTEDGE));
    ::SetWindowLongA(m_hWnd, GWL_ID, static_cast<LONG>(id));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT wr;
    GetWindowRect(&wr);
    if (size) *size = RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top};
    ShowWindow((style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
    return TRUE;
}

INT_PTR CSheetPage::DoModal()
{
    m_bModal = 1;
    return IDCANCEL;
}

void CSheetPage::OnOK()
{
    // In a sheet m_bModal is 0, so the hook runs but the base OnOK, which would end the dialog, is
    // not reached.
    if (OnSheetOK() && m_bModal) CFontAdjustDlg::OnOK();
}

void CSheetPage::OnCancel()
{
    if (m_bModal) EndDialog(IDCANCEL);
}

// The result of CWnd's version is dropped and FALSE returned, so the page never claims a message
// as handled at this point.
BOOL CSheetPage::PreTranslateMessage(MSG* msg)
{
    CWnd::PreTranslateMessage(msg);
    return FALSE;
}

HBRUSH CSheetPage::OnCtlColor(HDC dc, HWND control, UINT msg, LRESULT framework)
{
    HBRUSH answer = reinterpret_cast<HBRUSH>(framework);
    if (msg == WM_CTLCOLORBTN) {
        // Buttons clear to the page's own colour, not the system's button face.
        if (m_hBackBrush) return m_hBackBrush;
        // The brush is kept in a member because the control paints with it after this call
        // returns. It is made again only when m_crBack has changed since the last one.
        if (!m_pageBrush.GetSafeHandle() || m_pageBrushColour != m_crBack) {
            m_pageBrush.CreateSolidBrush(m_crBack);
            m_pageBrushColour = m_crBack;
        }
        return static_cast<HBRUSH>(m_pageBrush.GetSafeHandle());
    }
    if (!m_pAspect || (msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLOREDIT)) return answer;
    const BOOL enabled = ::IsWindowEnabled(control);
    ::SetTextColor(dc, m_pAspect->TintColor(enabled ? m_pAspect->m_crTextInactivate : m_pAspect->m_crTextDisable));
    char cls[16] = "";
    ::GetClassNameA(control, cls, sizeof cls);
    // The class is checked as well as the message because disabled and read-only edit fields send
    // WM_CTLCOLORSTATIC; without this they would get the transparent treatment below. A class name
    // cut to 15 characters still cannot match "Edit" by mistake.
    if (lstrcmpiA(cls, "Edit") == 0) return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    if (msg == WM_CTLCOLORSTATIC) {
        ::SetBkMode(dc, TRANSPARENT);
        // The null brush paints nothing, so the background drawn in WM_ERASEBKGND shows through
        // behind the label.
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return answer;
}

LRESULT CSheetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(&rc);
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (m_hBackBrush) {
            ::FillRect(dc, &rc, m_hBackBrush);
        } else {
            HBRUSH brush = ::CreateSolidBrush(m_crBack);
            ::FillRect(dc, &rc, brush);
            ::DeleteObject(brush);
        }
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        LRESULT framework = CFontAdjustDlg::WindowProc(msg, wParam, lParam);
        return reinterpret_cast<LRESULT>(
            OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), msg, framework));
    }
    }
    return CFontAdjustDlg::WindowProc(msg, wParam, lParam);
}

// ---- CSheetDlg -----------------------------------------------------------------------------------

CSheetDlg::CSheetDlg(CControlAspect* aspect, CWnd* parent) : CSkinDialog(IDD, parent), m_pAspect(aspect) {}

CSheetDlg::~CSheetDlg()
{
    // The window must go first: its WM_DESTROY handler still walks m_pages, which the next lines
    // delete. Pages therefore have to be allocated with new and belong to one sheet only.
    if (IsWindow()) DestroyWindow();
    for (CSheetPage* page : m_pages) delete page;
    m_pages.clear();
}

int CSheetDlg::IndexOf(const CSheetPage* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page) return static_cast<int>(i);
    return -1;
}

CSheetPage* CSheetDlg::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void CSheetDlg::AddPage(CSheetPage* page, BOOL atTail)
{
    // A page already in the list is ignored, since a second entry would be deleted twice by the
    // destructor.
    if (!page || IndexOf(page) >= 0) return;
    const int id = static_cast<int>(reinterpret_cast<INT_PTR>(page));
    if (atTail) m_pages.push_back(page);
    else m_pages.insert(m_pages.begin(), page);
    m_tab.AddTab(id, page->GetTitle(), nullptr, 0, atTail);
}

void CSheetDlg::ShowOkButton(BOOL show)
{
    m_bShowOk = show ? 1 : 0;
    if (IsWindow()) ::ShowWindow(::GetDlgItem(m_hWnd, IDOK), show ? SW_SHOW : SW_HIDE);
}

void CSheetDlg::SetButtonExtraWidth(int index, int pixels)
{
    // Index 0 widens Cancel, 1 OK and 2 the extra button. Layout reads the values, so set them
    // before the sheet opens.
    if (index >= 0 && index < 3) m_extraWidth[index] = pixels;
}

void CSheetDlg::ShowPage(int index)
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->IsWindow()) m_pages[i]->ShowWindow(static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
    if (CSheetPage* page = GetPage(index)) m_tab.SelectTab(static_cast<int>(reinterpret_cast<INT_PTR>(page)));
}

void CSheetDlg::SetActivePage(int index)
{
    // Before the window exists the index is stored unchecked; OnInitDialog calls again and checks
    // it then. With two pages, a stored 5 becomes 0.
    m_nActivePage = index;
    if (!IsWindow()) return;
    // Past the last page the first one shows, and the index follows what is shown.
    if (index < 0 || index >= GetPageCount()) m_nActivePage = 0;
    ShowPage(m_nActivePage);
}

// Works outward from the largest page. With margin 12, a 300x200 page, s = 2 and t = 20, the strip
// sits at (12, 12) sized 304x222, pages start at (14, 32) and the buttons at y = 246. The right
// edge is 316, so a 75-pixel Cancel starts at 241 and an equally wide OK at 241 - 6 - 75 = 160.
void CSheetDlg::Layout()
{
    const int m = m_nMargin;
    const int W = m_pageSize.cx, H = m_pageSize.cy;
    int s = 0, t = 0;
    if (!m_pages.empty()) {
        m_tab.GetMetrics(&s, &t);
        m_tab.MoveWindow(m, m, W + 2 * s, H + s + t);
        m_tab.ShowWindow(SW_SHOW);
    } else {
        m_tab.ShowWindow(SW_HIDE);
    }
    HWND ok = ::GetDlgItem(m_hWnd, IDOK), cancel = ::GetDlgItem(m_hWnd, IDCANCEL), extra = ::GetDlgItem(m_hWnd, IDC_EXTRA);
    RECT okRect{};
    if (ok) ::GetWindowRect(ok, &okRect);
    // OK's height serves all three buttons, and a hidden OK still supplies it because
    // GetWindowRect works on hidden windows.
    const int buttonHeight = okRect.bottom - okRect.top;
    const int clientW = W + 2 * m + 2 * s;
    const int clientH = H + 2 * m + s + t + buttonHeight;
    RECT borders{};
    m_frame.GetBorderSizes(&borders);
    const int winW = clientW + borders.left + borders.right, winH = clientH + borders.top + borders.bottom;
    SetWindowPos(nullptr, 0, 0, winW, winH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring depends on the window's size, so it follows the resize.
    CenterWindow(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
    // The pages are siblings of the tab strip and overlap it; HWND_TOP keeps them above it.
    for (CSheetPage* page : m_pages)
        if (page->IsWindow()) page->SetWindowPos(HWND_TOP, m + s, m + t, W, H, SWP_NOACTIVATE);

    const int top = m + t + H + s + m;
    auto width = [](HWND b) {
        RECT r{};
        ::GetWindowRect(b, &r);
        return r.right - r.left;
    };
    const int right = m + W + 2 * s;
    int cancelLeft = right;
    if (cancel) {
        const int w = width(cancel) + m_extraWidth[0];
        cancelLeft = right - w;
        ::MoveWindow(cancel, cancelLeft, top, w, buttonHeight, TRUE);
    }
    if (ok) {
        const int w = width(ok) + m_extraWidth[1];
        ::MoveWindow(ok, cancelLeft - m / 2 - w, top, w, buttonHeight, TRUE);
    }
    if (extra) ::MoveWindow(extra, m, top, width(extra) + m_extraWidth[2], buttonHeight, TRUE);
}

BOOL CSheetDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    if (!m_bShowOk) ::ShowWindow(::GetDlgItem(m_hWnd, IDOK), SW_HIDE);
    m_btnOk.SubclassDlgItem(IDOK, this, m_pAspect);
    m_btnCancel.SubclassDlgItem(IDCANCEL, this, m_pAspect);
    m_btnExtra.SubclassDlgItem(IDC_EXTRA, this, m_pAspect);
    // A sheet with a single page and no caption of its own borrows the page's window text,
    // available here because WM_CREATE has already made the page.
    if (m_pages.size() == 1 && m_strCaption.IsEmpty() && m_pages[0]->IsWindow()) m_pages[0]->GetWindowText(m_strCaption);
    SetWindowText(m_strCaption);
    SetDlgItemText(IDOK, m_strOkText.IsEmpty() ? AppString(50103, "&OK") : m_strOkText);
    SetDlgItemText(IDCANCEL, m_strCancelText.IsEmpty() ? AppString(50104, "&Cancel") : m_strCancelText);
    SetDlgItemText(IDC_EXTRA, m_strExtraText);
    if (m_strExtraText.IsEmpty()) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_EXTRA), SW_HIDE);
    SetActivePage(m_nActivePage);
    Layout();
    AnimateWindowZoom(this, TRUE, FALSE);
    if (m_bOpenSound) AppPlaySound(UISOUND_WINDOW_EXPAND);
    // The focus goes to the sheet's own buttons: given to a page's first control by the dialog
    // manager, an automatic radio button would check itself and overrule the page's choice.
    HWND first = ::IsWindowVisible(::GetDlgItem(m_hWnd, IDOK)) ? ::GetDlgItem(m_hWnd, IDOK) : ::GetDlgItem(m_hWnd, IDCANCEL);
    // IsWindowVisible also takes the parent into account, so OK is chosen only if the sheet itself
    // is showing by now. Returning FALSE afterwards stops the dialog manager from moving the focus
    // again.
    if (first) ::SetFocus(first);
    return FALSE;
}

void CSheetDlg::OnOK()
{
    // Pages are asked in list order and the first refusal ends the loop. If the second of three
    // refuses, the first has already run its hook and will run it again at the next OK, so
    // OnSheetOK must tolerate repeated calls.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_pages[i]->OnSheetOK()) {
            // The sheet stays on the refusing page, and the extra button then acts on it.
            m_nActivePage = static_cast<int>(i);
            ShowPage(m_nActivePage);
            return;
        }
    }
    CSkinDialog::OnOK();
}

void CSheetDlg::OnCancel()
{
    for (CSheetPage* page : m_pages) page->OnSheetCancel();
    EndDialog(IDCANCEL);
}

void CSheetDlg::OnExtra()
{
    if (!m_pExtraTarget) return;
    // A nonzero m_lExtraParam is sent as it is with wParam -1; otherwise the target receives the
    // active index and its page. SendMessage waits for the target to finish.
    if (m_lExtraParam) {
        m_pExtraTarget->SendMessage(m_nExtraMessage, static_cast<WPARAM>(-1), m_lExtraParam);
        return;
    }
    if (CSheetPage* page = GetPage(m_nActivePage))
        m_pExtraTarget->SendMessage(m_nExtraMessage, static_cast<WPARAM>(m_nActivePage), reinterpret_cast<LPARAM>(page));
}

LRESULT CSheetDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = CSkinDialog::WindowProc(msg, wParam, lParam);
        if (r == -1) return -1;
        m_pageSize = SIZE{0, 0};
        // Takes the maximum of width and height separately: pages of 300x200 and 250x260 give
        // 300x260. A page that fails to create is skipped but stays in the list without a window,
        // hence the IsWindow tests elsewhere. The template's buttons do not exist yet, so layout
        // waits for OnInitDialog.
        for (CSheetPage* page : m_pages) {
            page->SetAspect(m_pAspect);
            RECT size{};
            if (!page->CreatePage(0, &size, this, 0)) continue;
            m_pageSize.cx = std::max(m_pageSize.cx, size.right);
            m_pageSize.cy = std::max(m_pageSize.cy, size.bottom);
        }
        if (m_pages.empty()) return -1;
        if (!m_tab.Create(this, IDC_TABSTRIP)) return -1;
        m_tab.SetSkin(m_pAspect);
        return r;
    }
    case WM_TABSELECT: {
        // IndexOf compares addresses without dereferencing them, so an id that matches no page is
        // simply ignored.
        const int index = IndexOf(reinterpret_cast<CSheetPage*>(static_cast<INT_PTR>(wParam)));
        if (index >= 0) {
            m_nActivePage = index;
            for (size_t i = 0; i < m_pages.size(); ++i)
                if (m_pages[i]->IsWindow()) m_pages[i]->ShowWindow(static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
            AppPlaySound(UISOUND_CLIP_PAGE);
        }
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_EXTRA && HIWORD(wParam) == BN_CLICKED) {
            OnExtra();
            return 0;
        }
        break;
    case WM_DESTROY:
        AppPlaySound(UISOUND_WINDOW_COLLECT);
        // Only the windows go here; the page objects live on until the sheet's destructor, so
        // their data can still be read after the sheet closes.
        for (CSheetPage* page : m_pages)
            if (page->IsWindow()) page->DestroyWindow();
        break;
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
