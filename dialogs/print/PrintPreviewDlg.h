// CPrintPreviewDlg: the modal window in which a report is previewed, zoomed, paged, set up and
// printed. It owns one report of each kind and shows the one selected before it runs, as a child
// window under a zoom list, page buttons, Page Setup, Print and Close. The skin object and the
// string service are given at creation and never owned.
//
// RunPrintPreview is the way in: the report kind, its template, the user and the record or the
// source rows; it prepares the report in the order that report needs and runs the dialog.
#pragma once
#include "PagedReports.h"
#include "ResultReport.h"
#include "TrendReport.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinComboBox.h"
#include "../../skin/dialogs/SkinDialog.h"

class CPrintPreviewDlg : public CSkinDialog {
public:
    enum { IDD = 317, IDC_ZOOM = 1151, IDC_BTN_PRINT = 1186, IDC_BTN_CLOSE = 1187, IDC_PREVIEW = 1189,
           IDC_BTN_PAGESETUP = 1190, IDC_BTN_PREVPAGE = 1191, IDC_BTN_NEXTPAGE = 1192, IDC_REPORT_VIEW = 1 };
    enum { MIN_TRACK_SIZE = 300 };
    CPrintPreviewDlg(CControlAspect* aspect, CStringResMsg* strings, CWnd* parent = nullptr);

    // Kind 0 result, 1 trend line, 2 history, 3 rank: selects that report and prepares its page;
    // another kind is refused (FALSE) and the selection stays.
    BOOL SelectReport(int kind);
    void LoadTemplate(const char* path);
    void SetUser(const UserRecord* user);
    void SetRecord(const void* record);
    CReportPage* Report() const { return m_pReport; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The zoom at which the whole page fits the report's view.
    int FullPageZoom() const;
    void LayoutControls();

    CResultReport m_resultReport;
    CTrendReport m_trendReport;
    CHistoryReport m_historyReport;
    CRankReport m_rankReport;
    CSkinComboBox m_zoomList;
    CSkinButton m_btnClose, m_btnPrint, m_btnPageSetup, m_btnPrevPage, m_btnNextPage;
    CReportPage* m_pReport = nullptr;

private:
    void OnZoomChange();
    void OnPrint();
    void OnPageSetup();
    void OnPrevPage();
    void OnNextPage();
    // Page buttons of a paged report: shown (when asked) and enabled by the current page.
    void UpdatePageButtons(bool show);
    CString Text(int id) const;

    CControlAspect* m_pAspect;
    CStringResMsg* m_pStrings;
};

// What a print request gives the preview.
struct PrintPreviewRequest {
    int kind = REPORT_RESULT;                  // ReportKind
    CString templatePath;                      // see ReportTemplatePath
    const UserRecord* user = nullptr;          // the current user
    const ActionRecord* record = nullptr;      // the result report's exercise
    const TrendReportSource* trend = nullptr;  // the trend report's statistics
    const HistoryReportSource* history = nullptr;
    const RankReportSource* rank = nullptr;
    CWnd* parent = nullptr;
    // Runs the prepared dialog and answers how it closed; NULL: DoModal.
    INT_PTR (*runDialog)(CPrintPreviewDlg& dialog) = nullptr;
};

// Prepares the report of the request and runs the preview: the dialog's result, or -1 when the
// kind is unknown (nothing is shown then).
INT_PTR RunPrintPreview(const PrintPreviewRequest& request, CControlAspect* skin, CStringResMsg* strings);
