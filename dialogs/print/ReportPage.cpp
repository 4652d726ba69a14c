/*
 * Holds what all reports share: it loads a template, fits its title, detail and foot to the paper,
 * and draws a page on a device context. LoadTemplate runs a fixed chain of fonts, block heights,
 * layout and substitution, each step using the results of the one before. RenderPage substitutes
 * again and draws from the copies, so the template text keeps its placeholders for the next page.
 * Block heights come from screen font metrics, while text widths are measured on the context being
 * drawn on.
 */
#include "ReportPage.h"
#include "../../app/DateTexts.h"
#include "../../app/StringRes.h"
#include <algorithm>

CString ReportToday()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString text;
    FormatShortDate(now, text);
    return text;
}

CString ReportDateTime(const SYSTEMTIME& time)
{
    CString text;
    FormatDateTime(time, text);
    return text;
}

// The unit names come from the string service when there is one, else from the static string
// table. Their order in DurationUnits is hours, minutes, seconds.
CString ReportDuration(UINT seconds, CStringResMsg* strings)
{
    CString hours, minutes, secs, out;
    if (strings) {
        strings->GetString(174, hours, FALSE);
        strings->GetString(165, minutes, FALSE);
        strings->GetString(164, secs, FALSE);
    } else {
        CStringRes::GetTableString(174, hours);
        CStringRes::GetTableString(165, minutes);
        CStringRes::GetTableString(164, secs);
    }
    FormatDuration(seconds, out, DurationUnits{hours, minutes, secs});
    return out;
}

ReportFontSpec DefaultReportFont(int font)
{
    // Tahoma 9 pt for the normal and small fonts, bold 9, 12 and 18 pt for bold, middle and large.
    ReportFontSpec s;
    // ReportFontSpec starts out bold, so the flag must be cleared for the two plain fonts.
    s.bold = font == RF_NORMAL || font == RF_SMALL ? 0 : 1;
    s.size = font == RF_MIDDLE ? 120 : font == RF_LARGE ? 180 : 90;
    return s;
}

CReportPage::CReportPage()
{
    // Only the descriptions are set here; MakeFonts must run before anything is measured or drawn.
    for (int f = 0; f < RF_COUNT; ++f) m_fontSpecs[f] = DefaultReportFont(f);
}

CReportPage::~CReportPage()
{
    // The window goes first, while the members its messages may use still exist. The device mode
    // memory and the cursor belong to the page and are released with it.
    if (IsWindow()) DestroyWindow();
    if (m_hDevMode) GlobalFree(m_hDevMode);
    if (m_hCursor) DestroyCursor(m_hCursor);
}

CString CReportPage::Text(int id) const
{
    CString out;
    if (m_pStrings) m_pStrings->GetString(id, out, FALSE);
    else CStringRes::GetTableString(id, out);
    return out;
}

void CReportPage::ShowMessage(int id, const char* arg)
{
    // A message handler replaces the message box completely. With neither a handler nor a string
    // service the message is dropped.
    if (m_onMessage) {
        m_onMessage(id, arg);
        return;
    }
    if (m_pStrings) m_pStrings->MessageByIdArg(id, arg, IsWindow() ? this : nullptr, MB_OK | MB_ICONEXCLAMATION, FALSE);
}

BOOL CReportPage::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    static const char kClass[] = "KeyloomReportPage";
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // The class is registered once per process; later pages find it and reuse it.
    if (!GetClassInfoA(inst, kClass, &wc)) {
        // No cursor, brush or icon: the page sets its own cursor and paints everything.
        wc = WNDCLASSA{};
        // Without this style the window would receive no double-click messages.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = inst;
        wc.lpszClassName = kClass;
        if (!RegisterClassA(&wc)) return FALSE;
    }
    return CWnd::Create(kClass, "", style, rect, parent, id);
}

// RenderPage calls this before drawing each detail block and stops at the first FALSE. This
// default does not stop it, so a paged report that kept it would repeat the same detail for every
// row that fits.
BOOL CReportPage::FillRecord(int) { return TRUE; }
BOOL CReportPage::GoToPage(int) { return TRUE; }
BOOL CReportPage::NextPage() { return TRUE; }
BOOL CReportPage::PrevPage() { return TRUE; }
// Only the pointer is kept, so the record must stay valid as long as the page uses it; the same
// holds for the user below.
void CReportPage::SetRecord(const void* record) { m_pRecord = record; }
void CReportPage::SetUser(const UserRecord* user) { m_pUser = user; }

// This plain form copies the text unchanged. The copies are what gets drawn, so replacements
// belong in them and not in the template strings.
BOOL CReportPage::Substitute()
{
    m_strTitleCopy = m_strTitle;
    m_strDetailCopy = m_strDetail;
    m_strFootCopy = m_strFoot;
    return TRUE;
}

void CReportPage::MakeFonts()
{
    for (int f = 0; f < RF_COUNT; ++f) {
        const ReportFontSpec& s = m_fontSpecs[f];
        // Sizes come from a file and can be any number, so they are held between 0.1 and 200
        // points.
        m_fonts[f].CreatePointFont(std::max(1, std::min(s.size, 2000)), s.face, s.bold != 0, TRUE);
    }
    UpdateFontMetrics();
}

void CReportPage::UpdateFontMetrics()
{
    HDC screen = GetDC(nullptr);
    for (int f = 0; f < RF_COUNT; ++f) {
        m_metrics[f] = TEXTMETRICA{};
        // A font that could not be created keeps zero metrics, and its line height is then 0.
        if (!screen || !m_fonts[f].GetSafeHandle()) continue;
        CSelectObject use(screen, m_fonts[f].GetSafeHandle());
        GetTextMetricsA(screen, &m_metrics[f]);
    }
    if (screen) ReleaseDC(nullptr, screen);
}

// An unknown font number falls back to the normal font instead of reading outside the table.
int CReportPage::LineHeight(int font) const
{
    if (font < 0 || font >= RF_COUNT) font = RF_NORMAL;
    // tmHeight holds the internal leading already.
    return m_metrics[font].tmHeight + m_metrics[font].tmExternalLeading;
}

void CReportPage::LoadTemplate(const char* path)
{
    m_strTemplatePath = path ? path : "";
    ReportTemplate t;
    const TemplateStatus status = ReadReportTemplate(path, t);
    if (status == TEMPLATE_MISSING) {
        ShowMessage(51020, m_strTemplatePath);
        return;
    }
    // A file with the wrong tag is ignored without a message, and the page keeps its earlier
    // template.
    if (status != TEMPLATE_READ) return;
    m_fontSpecs[RF_NORMAL] = t.normal;
    m_fontSpecs[RF_MIDDLE] = t.middle;
    m_fontSpecs[RF_LARGE] = t.large;
    m_fontSpecs[RF_SMALL] = t.small;
    // The template has no bold entry of its own; bold is the normal font with the flag set.
    m_fontSpecs[RF_BOLD] = t.normal;
    m_fontSpecs[RF_BOLD].bold = 1;
    // Fonts must exist before MeasureBlocks, which needs their line heights, and the heights
    // before Layout.
    MakeFonts();
    // An alignment of -1 means the file gave no usable value, so the current one stays.
    if (t.titleAlign >= 0) m_nTitleAlign = t.titleAlign;
    if (t.detailAlign >= 0) m_nDetailAlign = t.detailAlign;
    if (t.footAlign >= 0) m_nFootAlign = t.footAlign;
    // Escapes are expanded before measuring because each newline they produce adds a line to the
    // block's height.
    m_strTitle = ExpandEscapes(t.title);
    m_strDetail = ExpandEscapes(t.detail);
    m_strFoot = ExpandEscapes(t.foot);
    MeasureBlocks();
    Layout();
    Substitute();
}

int CReportPage::MeasureBlock(const CString& block) const
{
    // An empty block still counts as one normal line, which keeps the detail height above 0 for
    // the row count.
    if (block.IsEmpty()) return LineHeight(RF_NORMAL);
    int height = 0;
    const char* p = block;
    for (;;) {
        const char* end = strchr(p, '\n');
        CString line = end ? CString(p, static_cast<int>(end - p)) : CString(p);
        // With a large line of 29 and a normal one of 14, "<l>A" followed by "B" measures 43. A
        // newline at the end adds one more, empty line.
        height += LineHeight(MeasureFontOfLine(line));
        if (!end) break;
        p = end + 1;
    }
    return height;
}

// The heights are those of the template text before substitution, so line breaks inside a replaced
// value are not counted.
int CReportPage::MeasureBlocks()
{
    m_nTitleHeight = MeasureBlock(m_strTitle);
    m_nFootHeight = MeasureBlock(m_strFoot);
    m_nDetailHeight = MeasureBlock(m_strDetail);
    return m_nDetailHeight;
}

void CReportPage::Layout()
{
    PageFit in;
    in.paperHeight = m_nPaperHeight;
    in.topMargin = m_rcMargins.top;
    in.bottomMargin = m_rcMargins.bottom;
    in.topMarginHm = m_rcMarginsHm.top;
    in.bottomMarginHm = m_rcMarginsHm.bottom;
    in.titleHeight = m_nTitleHeight;
    in.detailHeight = m_nDetailHeight;
    in.footHeight = m_nFootHeight;
    const PageFitResult r = FitPage(in);
    if (r.tooShort) ShowMessage(57360, nullptr);
    // The fitted margins replace the page's own. A later call starts from these, so margins
    // reduced for one template do not grow back unless they are set again.
    m_rcMargins.top = r.topMargin;
    m_rcMargins.bottom = r.bottomMargin;
    m_rcMarginsHm.top = r.topMarginHm;
    m_rcMarginsHm.bottom = r.bottomMarginHm;
    m_nRowsPerPage = r.rowsPerPage;
}

void CReportPage::RenderPage(HDC dc)
{
    Substitute();
    const int left = m_rcMargins.left, right = m_nPaperWidth - m_rcMargins.right;
    int y = m_rcMargins.top;
    if (!m_strTitleCopy.IsEmpty()) {
        // The title's height is reserved only if there is text; otherwise the detail starts right
        // at the top margin.
        RECT rc{left, m_rcMargins.top, right, m_rcMargins.top + m_nTitleHeight};
        RenderBlock(dc, m_strTitleCopy, rc, m_nTitleAlign);
        // RenderBlock has moved the rectangle's bottom to where the text ended, so the next block
        // follows the drawn height and not the measured one.
        y = rc.bottom;
    }
    // The foot is placed from the bottom of the paper, so its position does not depend on how much
    // detail was drawn.
    const int footTop = m_nPaperHeight - m_nFootHeight - m_rcMargins.bottom;
    if (m_bSinglePage) {
        RECT rc{left, y, right, footTop};
        RenderBlock(dc, m_strDetailCopy, rc, m_nDetailAlign);
    } else {
        // The index is the row within the page, from 0. The detail copy is read again after each
        // FillRecord, so that call can put its row's values there.
        for (int i = 0; i < m_nRowsPerPage && FillRecord(i); ++i) {
            RECT rc{left, y, right, y + m_nDetailHeight};
            RenderBlock(dc, m_strDetailCopy, rc, m_nDetailAlign);
            y = rc.bottom;
        }
    }
    if (!m_strFootCopy.IsEmpty()) {
        RECT rc{left, footTop, right, m_nPaperHeight - m_rcMargins.bottom};
        RenderBlock(dc, m_strFootCopy, rc, m_nFootAlign);
    }
}

void CReportPage::DrawRule(HDC dc, int rule, int y)
{
    CSelectObject use(dc, rule == RULE_THICK ? m_thickPen.GetSafeHandle() : m_linePen.GetSafeHandle());
    MoveToEx(dc, m_rcMargins.left, y, nullptr);
    LineTo(dc, m_nPaperWidth - m_rcMargins.right, y);
}

void CReportPage::RenderBlock(HDC dc, const CString& block, RECT& rect, int align)
{
    int y = rect.top;
    const char* p = block;
    for (;;) {
        const char* end = strchr(p, '\n');
        CString line = end ? CString(p, static_cast<int>(end - p)) : CString(p);
        if (int rule = RuleOfLine(line)) {
            // The rule runs through the middle of one normal line and takes that line's full
            // height, in agreement with MeasureBlock.
            DrawRule(dc, rule, y + LineHeight(RF_NORMAL) / 2);
            y += LineHeight(RF_NORMAL);
        } else {
            y += RenderLine(dc, line, align, y);
        }
        // The limit is tested after drawing, so a block gets at least one line and its last one
        // may reach past the bottom.
        if (!end || y >= rect.bottom) break;
        p = end + 1;
    }
    rect.bottom = y;
}

namespace {
// The report's fonts measured on the DC drawn on, tabs every 8 average character widths.
class DcMeasure : public MarkupMeasure {
public:
    DcMeasure(HDC dc, const CReportPage& page, const TEXTMETRICA* metrics) : m_dc(dc), m_page(page), m_metrics(metrics) {}
    SIZE TextSize(int font, const char* text, int length) override
    {
        if (length <= 0) return SIZE{0, 0};
        CSelectObject use(m_dc, m_page.Font(font));
        int tab = TabStop(font);
        DWORD ext = GetTabbedTextExtentA(m_dc, text, length, 1, &tab);
        // The call packs width and height into the two halves of one number.
        return SIZE{LOWORD(ext), HIWORD(ext)};
    }
    int LineHeight(int font) override { return m_page.LineHeight(font); }
    // Measuring and drawing both take the tab distance from here, so that widths agree. The
    // minimum of 1 covers fonts without metrics.
    int TabStop(int font) const { return std::max(1, 8 * static_cast<int>(m_metrics[font].tmAveCharWidth)); }
private:
    HDC m_dc;
    const CReportPage& m_page;
    const TEXTMETRICA* m_metrics;
};
}  // namespace

int CReportPage::RenderLine(HDC dc, const char* line, int align, int top)
{
    DcMeasure measure(dc, *this, m_metrics);
    // The layout goes into a member that each line overwrites, so its contents hold only until the
    // next call.
    LayoutMarkupLine(line, align, m_rcMargins.left, m_nPaperWidth - m_rcMargins.right, top, measure, m_line);
    HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x000000);
    for (int k = 0; k < m_line.count; ++k) {
        const MarkupSegment& s = m_line.segments[k];
        SelectObject(dc, Font(s.font));
        int tab = measure.TabStop(s.font);
        TabbedTextOutA(dc, s.x, s.top, line + s.start, s.end - s.start, 1, &tab, 0);
    }
    // The caller's font is put back so that none of the page's fonts stays selected, since a
    // selected font must not be deleted.
    SelectObject(dc, oldFont);
    return m_line.height;
}
