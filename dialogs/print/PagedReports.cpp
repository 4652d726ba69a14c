/*
 * Spreads the rows of a statistics source over pages and fills the report's text templates for
 * them. Layout works out the page count, and each successful page turn goes through GoToPage,
 * which renews the title and foot through Substitute. For the detail block, FillRecord maps a line
 * of the current page to a source row with RowOfLine and puts that row's values into
 * m_strDetailCopy. The templates themselves are never changed here: each replacement starts from
 * the template and writes a copy, so it can be repeated for every page and row.
 */
#include "PagedReports.h"
#include "../../app/RecordFile.h"
#include "../stats/StatMath.h"
#include <cstring>

CPagedReport::CPagedReport()
{
    m_bSinglePage = FALSE;
    m_nCurrentPage = 0;
}

// Pages count from 0. A page out of range is refused and the current one stays; with no pages at
// all, every request is refused.
BOOL CPagedReport::GoToPage(int page)
{
    if (page < 0 || page >= m_nPageCount) return FALSE;
    m_nCurrentPage = page;
    // The page number stands in the title or foot, so the texts are renewed before the repaint is
    // asked for.
    Substitute();
    if (IsWindow()) Invalidate(FALSE);
    return TRUE;
}

BOOL CPagedReport::NextPage()
{
    // With 3 pages the last is page 2, where this refuses. With 0 pages, 0 >= -1 refuses too.
    if (m_nCurrentPage >= m_nPageCount - 1) return FALSE;
    return GoToPage(m_nCurrentPage + 1);
}

BOOL CPagedReport::PrevPage()
{
    if (m_nCurrentPage <= 0) return FALSE;
    return GoToPage(m_nCurrentPage - 1);
}

// The page count depends on m_nRowsPerPage, which is read after the base layout has run. A layout
// with fewer pages can leave the current page past the end, so it is clamped before the page
// numbers go into the texts.
void CPagedReport::Layout()
{
    CReportPage::Layout();
    m_nPageCount = PageCountOf(RowCount(), m_nRowsPerPage);
    // Without pages the report stays on page 0, never on page -1.
    m_nCurrentPage = ClampPage(m_nCurrentPage, m_nPageCount);
    Substitute();
}

int CPagedReport::RowOfLine(int line) const
{
    if (line < 0 || line >= m_nRowsPerPage) return -1;
    const int row = line + FirstRowOfPage(m_nCurrentPage, m_nRowsPerPage);
    return row < RowCount() ? row : -1;
}

CString CPagedReport::PageNumberText() const
{
    CString t;
    // Pages count from 0 inside and from 1 in print: page 0 is printed as 1.
    t.Format("%d", m_nCurrentPage + 1);
    return t;
}

CString CPagedReport::PageCountText() const
{
    CString t;
    t.Format("%d", m_nPageCount);
    return t;
}

CString CPagedReport::UnitText(bool wordsPerMinute) const { return Text(wordsPerMinute ? 162 : 163); }

namespace {
CString Long(long v)
{
    CString t;
    t.Format("%ld", v);
    return t;
}

CString Speed(float v, const CString& unit)
{
    CString t;
    // One decimal and then the unit. The cast is needed because a class object must not go through
    // the variable arguments of Format.
    t.Format("%.1f %s", static_cast<double>(v), static_cast<const char*>(unit));
    return t;
}
}  // namespace

// --- history ------------------------------------------------------------------------------------

void CHistoryReport::SetUser(const UserRecord* user)
{
    CReportPage::SetUser(user);
    m_strToday = ReportToday();
    m_strDateCreate = user ? ReportDateTime(user->DateCreate) : CString();
    // The category and the row count are taken from the source here, so SetSourcePage has to be
    // called before SetUser.
    m_strCategory = m_pSource ? m_pSource->categoryText : CString();
    m_strTimesUsage = Long(RowCount());
    m_strDateLastUse.Empty();
    Substitute();
}

BOOL CHistoryReport::Substitute()
{
    const Placeholder values[] = {
        {"%TODAY%", m_strToday},
        {"%USER_NAME%", m_pUser ? FieldText(m_pUser->UserName) : CString()},
        {"%DATE_CREATE%", m_strDateCreate},
        {"%DATE_LASTUSE%", m_strDateLastUse},
        {"%CATEGORY_USE%", m_strCategory},
        {"%TIMES_USAGE%", m_strTimesUsage},
        {"%PAGE_NUM%", PageNumberText()},
        {"%PAGE_COUNT%", PageCountText()},
    };
    const int n = static_cast<int>(sizeof values / sizeof values[0]);
    m_strTitleCopy = ReplacePlaceholders(m_strTitle, values, n);
    m_strFootCopy = ReplacePlaceholders(m_strFoot, values, n);
    return TRUE;
}

// Prepares the detail text for one line of the current page. FALSE means that the line has no row,
// and the previous detail text is left as it was.
BOOL CHistoryReport::FillRecord(int line)
{
    const int index = RowOfLine(line);
    if (index < 0) return FALSE;
    // An index of 0 or more proves that the source and its rows exist, because RowCount is 0
    // without them.
    const HistoryRow& row = m_pSource->rows[index];
    const int factor = m_pUser ? m_pUser->Error_Factor : 0;   // printed as stored
    // Words per minute is used only for these three content types, and only when the user has
    // chosen it. Just the unit text is picked here; the speeds are printed as the row holds them.
    const bool english = row.contentType == CONTENT_KB_LESSON || row.contentType == CONTENT_KB_COMPREHENSIVE ||
                         row.contentType == CONTENT_TEXT_SBCS;
    const CString unit = UnitText(m_pUser && m_pUser->SpeedUnit_WPM && english);
    CString name = FieldText(row.name);
    // This marker stands in place of a content name, so the name is printed empty.
    if (name == "$FREETYPING$") name.Empty();
    CString accuracy;
    accuracy.Format("%.2f", static_cast<double>(row.accuracy));
    CString factorText;
    factorText.Format("%d", factor);
    // Error hits are the wrong strokes times the factor: with factor 5 and 3 wrong strokes,
    // %ERROR_HITS% prints 15 and %ERROR_STROKES% prints 3.
    const Placeholder values[] = {
        {"%CONTENT_NAME%", name},
        {"%USE_DATE%", ReportDateTime(row.date)},
        {"%ACCURACY%", accuracy},
        {"%DURATION%", ReportDuration(static_cast<UINT>(row.seconds), m_pStrings)},
        {"%GROSS_HITS%", Long(row.strokes)},
        {"%GROSS_SPEED%", Speed(row.grossSpeed, unit)},
        {"%NET_HITS%", Long(row.netHits)},
        {"%NET_SPEED%", Speed(row.netSpeed, unit)},
        {"%ERROR_FACTOR%", factorText},
        {"%ERROR_HITS%", Long(static_cast<long>(factor) * row.wrong)},
        {"%ERROR_STROKES%", Long(row.wrong)},
    };
    m_strDetailCopy = ReplacePlaceholders(m_strDetail, values, static_cast<int>(sizeof values / sizeof values[0]));
    return TRUE;
}

// --- rank ---------------------------------------------------------------------------------------

CRankReport::CRankReport() { m_nMinPaperWidth = MIN_PAPER_WIDTH; }

void CRankReport::SetUser(const UserRecord* user)
{
    CReportPage::SetUser(user);
    m_strToday = ReportToday();
    Substitute();
}

BOOL CRankReport::Substitute()
{
    const Placeholder values[] = {
        {"%TODAY%", m_strToday},
        {"%PAGE_NUM%", PageNumberText()},
        {"%PAGE_COUNT%", PageCountText()},
    };
    // The 3 is the number of entries above and must grow with them, or a new placeholder would
    // stay unreplaced.
    m_strTitleCopy = ReplacePlaceholders(m_strTitle, values, 3);
    m_strFootCopy = ReplacePlaceholders(m_strFoot, values, 3);
    return TRUE;
}

BOOL CRankReport::FillRecord(int line)
{
    const int index = RowOfLine(line);
    if (index < 0) return FALSE;
    const RankRow& row = m_pSource->rows[index];
    const int factor = m_pUser ? m_pUser->Error_Factor : 0;   // printed as stored
    // One unit for the whole list, taken from the source, where the history report decides for
    // each row.
    const CString unit = UnitText(m_pSource->wordsPerMinute != FALSE);
    CString position, factorText;
    // The position counts through all pages: row 43 is printed as 44, whatever its line on the
    // page.
    position.Format("%d", index + 1);
    factorText.Format("%d", factor);
    const Placeholder values[] = {
        {"%RECORD_POS%", position},
        {"%USER_NAME%", FieldText(row.userName)},
        {"%DURATION%", ReportDuration(static_cast<UINT>(row.seconds), m_pStrings)},
        {"%GROSS_HITS%", Long(row.strokes)},
        {"%GROSS_SPEED%", Speed(row.grossSpeed, unit)},
        {"%NET_HITS%", Long(row.netHits)},
        {"%NET_SPEED%", Speed(row.netSpeed, unit)},
        {"%ERROR_FACTOR%", factorText},
        {"%ERROR_HITS%", Long(static_cast<long>(factor) * row.wrong)},
        {"%ERROR_STROKES%", Long(row.wrong)},
    };
    m_strDetailCopy = ReplacePlaceholders(m_strDetail, values, static_cast<int>(sizeof values / sizeof values[0]));
    return TRUE;
}
