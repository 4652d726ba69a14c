/*
 * Prints the statistics trend: user data and times as text, with charts in the detail block where
 * the template has a chart marker. Measuring counts the chart slots and derives one chart height
 * from the paper, margins and block heights; RenderBlock then walks the lines and draws rules,
 * charts or text. The source is kept as a pointer, so its series must stay valid while the report
 * draws.
 */
#include "TrendReport.h"
#include "../../app/RecordFile.h"
#include "../../app/StringRes.h"
#include <cstring>

int TrendChartSlots(const char* detail)
{
    if (!detail) return 0;
    // The single chart marker decides alone; the other two add up, so a detail block with both
    // gives 3. No marker gives 0, and UpdateChartHeight then leaves the height as it is.
    if (strstr(detail, "%TRENDLINE_SINGLE%")) return 2;
    int slots = 0;
    if (strstr(detail, "%TRENDLINE_NORMALTEST%")) slots += 2;
    if (strstr(detail, "%TRENDLINE_TYPINGATWILL%")) slots += 1;
    return slots;
}

void CTrendReport::UpdateChartHeight()
{
    if (m_nChartSlots <= 0) return;
    PageFit in;
    in.paperHeight = m_nPaperHeight;
    in.topMargin = m_rcMargins.top;
    in.bottomMargin = m_rcMargins.bottom;
    in.titleHeight = m_nTitleHeight;
    in.detailHeight = m_nDetailHeight;
    in.footHeight = m_nFootHeight;
    m_nChartHeight = TrendChartHeight(m_nChartSlots, LineHeight(RF_NORMAL), in);
}

int CTrendReport::MeasureBlocks()
{
    CReportPage::MeasureBlocks();
    m_nChartSlots = TrendChartSlots(m_strDetail);
    // The extra is added to the height the base call has just measured, and the chart height is
    // worked out last because it needs the result.
    m_nDetailHeight += CHART_SLOT_EXTRA * m_nChartSlots;
    UpdateChartHeight();
    return m_nDetailHeight;
}

BOOL CTrendReport::PageSetup()
{
    if (!CReportPage::PageSetup()) return FALSE;
    // The chart height depends on paper and margins, which the base call has replaced by now.
    UpdateChartHeight();
    return TRUE;
}

void CTrendReport::SetRecord(const void* source)
{
    CReportPage::SetRecord(source);
    m_pSource = static_cast<const TrendReportSource*>(source);
    m_strToday = ReportToday();
    m_strDateCreate.Empty();
    m_strTimesUsage.Empty();
    m_strDateLastUse.Empty();
    // The creation date and usage count are copied here, while Substitute reads the name afresh,
    // so the user has to be set before this call.
    if (m_pUser) {
        m_strDateCreate = ReportDateTime(m_pUser->DateCreate);
        m_strTimesUsage.Format("%ld", static_cast<long>(m_pUser->TimesUsage));
    }
    m_strDurationTest = m_pSource ? m_pSource->testTimeText : CString();
    m_strDurationPractice = m_pSource ? m_pSource->practiceTimeText : CString();
    Substitute();
}

BOOL CTrendReport::Substitute()
{
    // The chart markers are not in this list, because RenderBlock looks for them when it draws.
    const Placeholder values[] = {
        {"%TODAY%", m_strToday},
        {"%USER_NAME%", m_pUser ? FieldText(m_pUser->UserName) : CString()},
        {"%DATE_CREATE%", m_strDateCreate},
        {"%DATE_LASTUSE%", m_strDateLastUse},
        {"%DURATION_TEST%", m_strDurationTest},
        {"%DURATION_PRACTICE%", m_strDurationPractice},
        {"%TIMES_USAGE%", m_strTimesUsage},
    };
    const int n = static_cast<int>(sizeof values / sizeof values[0]);
    m_strTitleCopy = ReplacePlaceholders(m_strTitle, values, n);
    m_strDetailCopy = ReplacePlaceholders(m_strDetail, values, n);
    m_strFootCopy = ReplacePlaceholders(m_strFoot, values, n);
    return TRUE;
}

void CTrendReport::RenderPage(HDC dc) { CReportPage::RenderPage(dc); }

void CTrendReport::DrawChart(HDC dc, int y, int height, int chartType, bool accuracyPanel)
{
    // A chart without room (a page too short for its blocks) is left out.
    if (!m_pSource || !m_pSource->series || height <= 0) return;
    TrendChartStyle style;
    style.font = Font(RF_NORMAL);
    style.printing = true;
    style.fillBackground = false;
    style.accuracyPanel = accuracyPanel;
    // The chart spans the width between the margins: 794 less 94 on each side gives 606.
    const int left = m_rcMargins.left, width = m_nPaperWidth - m_rcMargins.right - left;
    DrawTrendChart(dc, left, y, width, height, *m_pSource->series, chartType, m_pSource->levels, style,
                   m_pStrings);
}

void CTrendReport::RenderBlock(HDC dc, const CString& block, RECT& rect, int align)
{
    enum { CHART_ENGLISH_TEST = 0, CHART_TYPING_AT_WILL = 1 };
    const int chartType = m_pSource ? m_pSource->chartType : CHART_ENGLISH_TEST;
    const int h = m_nChartHeight;
    int y = rect.top;
    const char* p = block;
    // The text is tested after each line, not before, so even an empty block passes through once.
    for (;;) {
        const char* end = strchr(p, '\n');
        CString line = end ? CString(p, static_cast<int>(end - p)) : CString(p);
        if (int rule = RuleOfLine(line)) {
            DrawRule(dc, rule, y + LineHeight(RF_NORMAL) / 2);
            y += LineHeight(RF_NORMAL);
        } else if (line.Find("%TRENDLINE_SINGLE%") >= 0) {
            // The chart chosen on the statistics page; the next line starts below it.
            const bool free = chartType == CHART_TYPING_AT_WILL;
            // The accuracy panel doubles the height: with h at 150 the chart takes 300, without
            // the panel 150. y moves on by that much even if DrawChart draws nothing.
            const int height = free ? h : 2 * h;
            DrawChart(dc, y, height, chartType, !free);
            y += height;
        } else if (line.Find("%TRENDLINE_NORMALTEST%") >= 0) {
            DrawChart(dc, y, 2 * h, CHART_ENGLISH_TEST, true);
            y += 2 * h;
        } else if (line.Find("%TRENDLINE_TYPINGATWILL%") >= 0) {
            DrawChart(dc, y, 2 * h, CHART_TYPING_AT_WILL, false);
            y += 2 * h;
        } else {
            // The chart's name is filled in at drawing time, straight from the source.
            const Placeholder name[] = {{"%TRENDLINE_CHARTNAME%", m_pSource ? m_pSource->chartTypeText : CString()}};
            y += RenderLine(dc, ReplacePlaceholders(line, name, 1), align, y);
        }
        if (!end || y >= rect.bottom) break;
        p = end + 1;
    }
    rect.bottom = y;
}
