// The paged reports: one detail block per row of a statistics page, as many rows as fit a page.
// CHistoryReport prints the history page's rows of one data type, CRankReport the rank page's
// users in their order; the rank report wants wide paper and turns portrait paper to landscape.
#pragma once
#include "ReportPage.h"
#include "ReportSources.h"

// Pages, page turns and the row of a line on the page; the rows come from the derived report.
class CPagedReport : public CReportPage {
public:
    CPagedReport();
    BOOL GoToPage(int page) override;
    BOOL NextPage() override;
    BOOL PrevPage() override;
    void Layout() override;
    // Rows of the source; 0 without one.
    virtual int RowCount() const = 0;

protected:
    // The source row of a line of the current page, or -1 past the last row.
    int RowOfLine(int line) const;
    // %PAGE_NUM% and %PAGE_COUNT%.
    CString PageNumberText() const;
    CString PageCountText() const;
    // The unit text of a speed.
    CString UnitText(bool wordsPerMinute) const;
};

class CHistoryReport : public CPagedReport {
public:
    void SetSourcePage(const HistoryReportSource* source) { m_pSource = source; }
    BOOL FillRecord(int line) override;
    void SetUser(const UserRecord* user) override;
    BOOL Substitute() override;
    int RowCount() const override { return m_pSource && m_pSource->rows ? m_pSource->count : 0; }

private:
    CString m_strTimesUsage, m_strDateLastUse, m_strDateCreate, m_strCategory;
    const HistoryReportSource* m_pSource = nullptr;
};

class CRankReport : public CPagedReport {
public:
    enum { MIN_PAPER_WIDTH = 1100 };
    CRankReport();
    void SetSourcePage(const RankReportSource* source) { m_pSource = source; }
    BOOL FillRecord(int line) override;
    void SetUser(const UserRecord* user) override;
    BOOL Substitute() override;
    int RowCount() const override { return m_pSource && m_pSource->rows ? m_pSource->count : 0; }

private:
    const RankReportSource* m_pSource = nullptr;
};
