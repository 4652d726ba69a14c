/*
 * Turns print messages into runs of the print preview. ServePrintRequest handles a single result
 * itself and passes reports to ServeReport, which builds a source from the page sent; RequestOf
 * fills the common fields and Run starts the preview. The answer is 1 whether or not anything was
 * shown, so senders cannot tell the two apart.
 */
#include "PrintRequests.h"
#include "stats/HistoryPage.h"
#include "stats/RankPage.h"
#include "stats/StatisticPage.h"
#include "../desk/shell/ResultMath.h"

namespace {
PrintPreviewRequest RequestOf(const PrintRequestContext& c, int kind)
{
    PrintPreviewRequest rq;
    rq.kind = kind;
    rq.templatePath = ReportTemplatePath(c.programFolder, kind);
    rq.user = c.user;
    rq.parent = c.owner;
    rq.runDialog = c.runDialog;
    return rq;
}

LRESULT Run(const PrintRequestContext& c, const PrintPreviewRequest& rq)
{
    // Without a user the request is dropped quietly.
    if (c.user) RunPrintPreview(rq, c.skin, c.strings);
    return 1;
}

// The statistics sheet's page of the index, or NULL when the page sent is another kind: a request
// that names one page and sends another prints nothing.
template <class Page> Page* PageOf(LPARAM lParam)
{
    // The sender must pass a CSheetPage pointer; the cast can then tell which kind of page it is.
    return dynamic_cast<Page*>(reinterpret_cast<CSheetPage*>(lParam));
}

// The trend, history or rank report of the sheet's page shown; the sources live while it runs.
LRESULT ServeReport(const PrintRequestContext& c, WPARAM index, LPARAM lParam)
{
    if (!lParam) return 1;
    // Index 0 is the trend, 1 the history and 2 the rank; other values print nothing.
    switch (static_cast<int>(index)) {
    case 0: {
        auto* page = PageOf<CStatisticPage>(lParam);
        if (!page) return 1;
        TrendReportSource source;
        // Points into the page instead of copying, so the page must live until the preview
        // returns.
        source.series = &page->Series();
        source.levels = page->Levels();
        source.testTimeText = page->m_strTestTime;
        source.practiceTimeText = page->m_strPracticeTime;
        source.chartType = page->GetChartType();
        source.chartTypeText = page->GetChartTypeText();
        PrintPreviewRequest rq = RequestOf(c, REPORT_TREND);
        rq.trend = &source;
        return Run(c, rq);
    }
    case 1: {
        auto* page = PageOf<CHistoryPage>(lParam);
        if (!page) return 1;
        HistoryReportSource source;
        source.rows = page->Rows();
        source.count = page->RowCount();
        source.categoryText = page->GetDataTypeText();
        PrintPreviewRequest rq = RequestOf(c, REPORT_HISTORY);
        rq.history = &source;
        return Run(c, rq);
    }
    case 2: {
        auto* page = PageOf<CRankPage>(lParam);
        if (!page) return 1;
        RankReportSource source;
        source.rows = page->Rows();
        source.count = page->RowCount();
        source.wordsPerMinute = page->InWordsPerMinute();
        PrintPreviewRequest rq = RequestOf(c, REPORT_RANK);
        rq.rank = &source;
        return Run(c, rq);
    }
    }
    return 1;
}
}  // namespace

LRESULT ServePrintRequest(const PrintRequestContext& c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PRINTRESULT) {
        const auto* record = reinterpret_cast<const ActionRecord*>(lParam);
        if (!record) return 1;
        PrintPreviewRequest rq = RequestOf(c, REPORT_RESULT);
        // The sender's record is not copied and must stay valid during the preview.
        rq.record = record;
        return Run(c, rq);
    }
    if (msg == WM_PRINTREPORT) return ServeReport(c, wParam, lParam);
    return 1;
}

// Prefers the popup last active above the desk's top window, so that the preview is owned by the
// dialog in front. A hidden or disabled popup, or one without a permanent CWnd, is passed over for
// the top window, and failing that the desk itself.
CWnd* PrintOwnerOf(CWnd& desk)
{
    HWND root = desk.IsWindow() ? ::GetAncestor(desk.m_hWnd, GA_ROOT) : nullptr;
    if (!root) return &desk;
    HWND front = ::GetLastActivePopup(root);
    // GetLastActivePopup returns the root itself when it has no popup, hence the comparison.
    if (front && front != root && ::IsWindowVisible(front) && ::IsWindowEnabled(front))
        if (CWnd* wnd = CWnd::FromHandlePermanent(front)) return wnd;
    CWnd* frame = CWnd::FromHandlePermanent(root);
    return frame ? frame : &desk;
}
