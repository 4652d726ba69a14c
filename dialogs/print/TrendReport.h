// CTrendReport: the user's trend lines on one page: the statistics page's sums and its speed and
// accuracy charts, drawn where the detail block names them (%TRENDLINE_SINGLE%: the chart type
// chosen on the page; %TRENDLINE_NORMALTEST%: the English test; %TRENDLINE_TYPINGATWILL%: free
// typing). Each chart slot shares the page's free height, at most 250 pixels.
#pragma once
#include "ReportPage.h"
#include "ReportSources.h"

// Chart slots of a detail block: 2 for %TRENDLINE_SINGLE%, else 2 for %TRENDLINE_NORMALTEST% and
// 1 for %TRENDLINE_TYPINGATWILL%.
int TrendChartSlots(const char* detail);

class CTrendReport : public CReportPage {
public:
    enum { CHART_SLOT_EXTRA = 60 };
    void SetSourcePage(const TrendReportSource* source) { m_pSource = source; }

    int MeasureBlocks() override;
    BOOL PageSetup() override;
    void SetRecord(const void* source) override;
    BOOL Substitute() override;
    void RenderPage(HDC dc) override;
    void RenderBlock(HDC dc, const CString& block, RECT& rect, int align) override;

    int ChartHeight() const { return m_nChartHeight; }
    int ChartSlots() const { return m_nChartSlots; }
    void UpdateChartHeight();

private:
    void DrawChart(HDC dc, int y, int height, int chartType, bool accuracyPanel);

    CString m_strDateCreate, m_strDateLastUse, m_strDurationTest, m_strDurationPractice, m_strTimesUsage;
    int m_nChartHeight = 60;
    int m_nChartSlots = 0;
    const TrendReportSource* m_pSource = nullptr;
};
