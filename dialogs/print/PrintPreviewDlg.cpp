/*
 * Shows one of four reports in a preview dialog with zoom, page turning, page setup and printing.
 * RunPrintPreview is the way in: it selects the report, hands it its template and data, and only
 * then runs the dialog. The reports are members of the dialog, and m_pReport points to the
 * selected one. OnInitDialog creates that report's window as a child, and from then on the
 * commands reaching WindowProc are passed to m_pReport, with the page buttons brought up to date
 * after a page turn or a page setup.
 */
#include "PrintPreviewDlg.h"
#include "../../app/StringRes.h"
#include <algorithm>

CPrintPreviewDlg::CPrintPreviewDlg(CControlAspect* aspect, CStringResMsg* strings, CWnd* parent)
    : CSkinDialog(IDD, parent), m_pAspect(aspect), m_pStrings(strings)
{
    // All four reports get the strings now, since the one to be shown is selected later.
    m_frame.Attach(this, aspect);
    for (CReportPage* r : {static_cast<CReportPage*>(&m_resultReport), static_cast<CReportPage*>(&m_trendReport),
                           static_cast<CReportPage*>(&m_historyReport), static_cast<CReportPage*>(&m_rankReport)})
        r->SetStrings(strings);
}

CString CPrintPreviewDlg::Text(int id) const
{
    CString out;
    if (m_pStrings) m_pStrings->GetString(id, out, FALSE);
    else CStringRes::GetTableString(id, out);
    return out;
}

// Must come before LoadTemplate, SetUser and SetRecord, which do nothing while no report is
// selected. The array has to follow the order of the REPORT_ constants. A kind out of range
// returns FALSE and keeps the earlier selection.
BOOL CPrintPreviewDlg::SelectReport(int kind)
{
    CReportPage* reports[REPORT_KIND_COUNT] = {&m_resultReport, &m_trendReport, &m_historyReport, &m_rankReport};
    if (kind < 0 || kind >= REPORT_KIND_COUNT) return FALSE;
    m_pReport = reports[kind];
    m_pReport->InitPage();
    return TRUE;
}

void CPrintPreviewDlg::LoadTemplate(const char* path)
{
    if (m_pReport) m_pReport->LoadTemplate(path);
}

void CPrintPreviewDlg::SetUser(const UserRecord* user)
{
    if (m_pReport) m_pReport->SetUser(user);
}

// The pointer carries no type, so it must point to what the selected report expects:
// RunPrintPreview passes the result record to the result report and the trend source to the trend
// report.
void CPrintPreviewDlg::SetRecord(const void* record)
{
    if (m_pReport) m_pReport->SetRecord(record);
}

BOOL CPrintPreviewDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_zoomList.SubclassDlgItem(IDC_ZOOM, this, m_pAspect);
    m_btnClose.SubclassDlgItem(IDC_BTN_CLOSE, this, m_pAspect);
    m_btnPrint.SubclassDlgItem(IDC_BTN_PRINT, this, m_pAspect);
    m_btnPageSetup.SubclassDlgItem(IDC_BTN_PAGESETUP, this, m_pAspect);
    m_btnPrevPage.SubclassDlgItem(IDC_BTN_PREVPAGE, this, m_pAspect);
    m_btnNextPage.SubclassDlgItem(IDC_BTN_NEXTPAGE, this, m_pAspect);

    // A preview without its page is of no use: it closes at once.
    if (!m_pReport || !m_pReport->Create(WS_CHILD, RECT{0, 0, 0, 0}, this, IDC_REPORT_VIEW)) {
        // Ends with -1, the same value RunPrintPreview returns for an unknown kind.
        EndDialog(-1);
        return FALSE;
    }
    m_pReport->ShowWindow(SW_SHOW);

    SetWindowText(Text(57357));
    m_btnPrint.SetWindowText(Text(173));
    m_btnPageSetup.SetWindowText(Text(57359));
    m_btnClose.SetWindowText(Text(52088));
    m_btnPrevPage.SetWindowText(Text(57367));
    m_btnNextPage.SetWindowText(Text(57368));

    // OnZoomChange knows the full-page entry by its place at the end of the list, so a further
    // percentage has to be added before it.
    for (const char* zoom : {"25%", "50%", "75%", "100%", "125%", "150%", "200%"}) m_zoomList.AddString(zoom);
    m_zoomList.AddString(Text(57361));
    // Index 3 is the 100% entry.
    m_zoomList.SetCurSel(3);

    RECT work;
    // Fills the work area, the screen without the taskbar. If the area can't be read, the dialog
    // keeps its size.
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        MoveWindow(work.left, work.top, work.right - work.left, work.bottom - work.top);
    // Called here as well as on WM_SIZE, because no size message comes when the window was not
    // resized.
    LayoutControls();
    UpdatePageButtons(!m_pReport->IsSinglePage());
    return TRUE;
}

void CPrintPreviewDlg::OnOK() { EndDialog(IDOK); }

// Also runs on WM_SIZE, which can arrive before the buttons and the report have their windows;
// each one is therefore tested before it is moved.
void CPrintPreviewDlg::LayoutControls()
{
    if (!IsWindow()) return;
    RECT client;
    GetClientRect(&client);
    // Close, Print and Page Setup keep their sizes and heights, lined up from the right.
    int right = client.right - 10;
    // In a client area 800 wide the first right edge is 790. A Close button 80 wide goes to x =
    // 710, and the next button ends at 700, which leaves a gap of 10.
    for (CWnd* button : {static_cast<CWnd*>(&m_btnClose), static_cast<CWnd*>(&m_btnPrint),
                         static_cast<CWnd*>(&m_btnPageSetup)}) {
        if (!button->IsWindow()) continue;
        RECT rc;
        button->GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates, while a child is placed in those of its parent.
        // Both corners are converted in one call.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        const int w = rc.right - rc.left;
        button->SetWindowPos(nullptr, right - w, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        right -= w + 10;
    }
    // Only the top of this control counts: the report starts at that height and leaves 10 free on
    // the other three sides. With a client area of 800 by 600 and a top of 50 it gets 780 by 540;
    // the lower bound of 0 keeps a very small window from giving a negative size.
    HWND marker = ::GetDlgItem(m_hWnd, IDC_PREVIEW);
    if (m_pReport && m_pReport->IsWindow() && marker) {
        RECT rc;
        ::GetWindowRect(marker, &rc);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        const int top = rc.top;
        m_pReport->MoveWindow(10, top, std::max(0, static_cast<int>(client.right) - 20),
                              std::max(0, static_cast<int>(client.bottom) - 10 - top));
    }
}

int CPrintPreviewDlg::FullPageZoom() const
{
    if (!m_pReport) return 100;
    int vw = 0, vh = 0;
    m_pReport->GetViewSize(vw, vh);
    // The leading :: is needed to reach the free function, as the method of the same name hides it
    // here.
    return ::FullPageZoom(vw, vh, m_pReport->PaperWidth(), m_pReport->PaperHeight());
}

void CPrintPreviewDlg::OnZoomChange()
{
    if (!m_pReport) return;
    const int sel = m_zoomList.GetCurSel();
    if (sel < 0) return;
    // The last entry has no fixed percentage: its zoom is worked out from the present view and
    // paper sizes.
    if (sel == m_zoomList.GetCount() - 1) {
        m_pReport->SetZoom(FullPageZoom());
        return;
    }
    CString text;
    m_zoomList.GetLBText(sel, text);
    const int zoom = ZoomOfText(text);
    // A text that gives no positive zoom leaves the report as it is.
    if (zoom > 0) m_pReport->SetZoom(zoom);
}

// A request to show the buttons is overruled when there is no report or it has a single page. Of 3
// pages, page 0 disables Previous and page 2 disables Next.
void CPrintPreviewDlg::UpdatePageButtons(bool show)
{
    if (!m_pReport || m_pReport->IsSinglePage()) show = false;
    m_btnPrevPage.ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_btnNextPage.ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (!show) return;
    m_btnPrevPage.EnableWindow(m_pReport->GetCurrentPage() > 0);
    m_btnNextPage.EnableWindow(m_pReport->GetCurrentPage() < m_pReport->GetPageCount() - 1);
}

void CPrintPreviewDlg::OnPrint()
{
    if (m_pReport) m_pReport->Print();
}

// Page setup can change the paper and with it the number of pages. The zoom is therefore applied
// again, which matters for the full-page entry, and the buttons follow the new count.
void CPrintPreviewDlg::OnPageSetup()
{
    if (!m_pReport) return;
    m_pReport->PageSetup();
    OnZoomChange();
    UpdatePageButtons(m_pReport->GetPageCount() > 1);
}

void CPrintPreviewDlg::OnPrevPage()
{
    if (!m_pReport || m_pReport->GetCurrentPage() <= 0) return;
    m_pReport->PrevPage();
    UpdatePageButtons(true);
}

void CPrintPreviewDlg::OnNextPage()
{
    if (!m_pReport) return;
    const int count = m_pReport->GetPageCount();
    // With 0 pages the second test holds as well, since 0 >= -1.
    if (count == 1 || m_pReport->GetCurrentPage() >= count - 1) return;
    m_pReport->NextPage();
    UpdatePageButtons(true);
}

LRESULT CPrintPreviewDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SIZE: {
        // The base class handles the new size first, and the controls are then arranged in the
        // resulting client area.
        LRESULT r = CSkinDialog::WindowProc(msg, wParam, lParam);
        LayoutControls();
        return r;
    }
    case WM_GETMINMAXINFO: {
        LRESULT r = CSkinDialog::WindowProc(msg, wParam, lParam);
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The base class has filled in its limits already; taking the larger value raises a
        // smaller minimum and leaves a larger one alone.
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, MIN_TRACK_SIZE);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, MIN_TRACK_SIZE);
        return r;
    }
    case WM_COMMAND:
        // Commands handled here end with 0; all others fall through to the base class.
        if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == IDC_ZOOM) {
            OnZoomChange();
            return 0;
        }
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case IDC_BTN_CLOSE: OnOK(); return 0;
            case IDC_BTN_PRINT: OnPrint(); return 0;
            case IDC_BTN_PAGESETUP: OnPageSetup(); return 0;
            case IDC_BTN_PREVPAGE: OnPrevPage(); return 0;
            case IDC_BTN_NEXTPAGE: OnNextPage(); return 0;
            default: break;
            }
        }
        break;
    default:
        break;
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

// Returns -1 for an unknown kind, before any dialog is built; otherwise the result of the dialog
// run.
INT_PTR RunPrintPreview(const PrintPreviewRequest& rq, CControlAspect* skin, CStringResMsg* strings)
{
    if (rq.kind < 0 || rq.kind >= REPORT_KIND_COUNT) return -1;
    CPrintPreviewDlg dialog(skin, strings, rq.parent);
    dialog.SelectReport(rq.kind);
    // Each report takes its template and data in the order its texts need them.
    switch (rq.kind) {
    case REPORT_RESULT:
        dialog.LoadTemplate(rq.templatePath);
        dialog.SetUser(rq.user);
        dialog.SetRecord(rq.record);
        break;
    case REPORT_TREND:
        dialog.SetUser(rq.user);
        // The trend report gets the same source twice, once by its typed setter and once as the
        // record.
        dialog.m_trendReport.SetSourcePage(rq.trend);
        dialog.SetRecord(rq.trend);
        dialog.LoadTemplate(rq.templatePath);
        break;
    case REPORT_HISTORY:
        // The source must come before the user, because the history report's SetUser reads the
        // category and the row count from it.
        dialog.m_historyReport.SetSourcePage(rq.history);
        dialog.SetUser(rq.user);
        dialog.LoadTemplate(rq.templatePath);
        break;
    case REPORT_RANK:
        dialog.m_rankReport.SetSourcePage(rq.rank);
        dialog.SetUser(rq.user);
        dialog.LoadTemplate(rq.templatePath);
        break;
    }
    // A caller can supply its own way to run the dialog in place of DoModal. The dialog is a local
    // object, so a supplied function must be done with it when it returns, and the history and
    // rank data must last until then, as those reports keep only pointers to it.
    return rq.runDialog ? rq.runDialog(dialog) : dialog.DoModal();
}
