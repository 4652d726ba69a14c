/*
 * Holds a text, has TextPageLayout split it into pages and draws the current one. A new text, font
 * or window size leads to Paginate, which measures the font, copies margins and client size into
 * m_layout and rebuilds m_pages. DrawPage then breaks the current page again with those same
 * metrics, so the settings in m_layout must change only together with m_pages. Turning pages
 * merely moves m_nCurPage within the list and asks for a repaint.
 */
#include "TextPageView.h"
#include <algorithm>
#include <string>

CTextPageView::CTextPageView()
{
    m_pages.reserve(TextPageLayout::MAX_PAGES);
    m_font.CreatePointFont(90, "Arial", FALSE);
}

CTextPageView::~CTextPageView()
{
    // The window goes first, while this class's WindowProc and members still exist; in the base
    // destructor virtual calls no longer reach them.
    if (IsWindow()) DestroyWindow();
    FreeText();
}

BOOL CTextPageView::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    static const char kClass[] = "KeyloomTextPage";
    if (!RegisterWindowClass(kClass, 0)) return FALSE;
    if (!CreateEx(0, kClass, "", style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return FALSE;
    // A text set before the window existed could not be published then, so it is done here.
    SyncWindowText();
    return TRUE;
}

void CTextPageView::SyncWindowText()
{
    // The whole text, in the ANSI code page, is the window text: what screen readers and other
    // tools read from the window.
    if (!IsWindow()) return;
    const int n = m_pText ? m_nTextLength : 0;
    const int bytes = n ? ::WideCharToMultiByte(CP_ACP, 0, m_pText, n, nullptr, 0, nullptr, nullptr) : 0;
    // The first conversion call only returned the size. The length is passed explicitly, so no
    // terminator is converted; the string supplies its own.
    std::string ansi(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) ::WideCharToMultiByte(CP_ACP, 0, m_pText, n, &ansi[0], bytes, nullptr, nullptr);
    ::DefWindowProcA(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
}

void CTextPageView::FreeText()
{
    if (m_bOwnsText) delete[] m_pText;
    m_pText = nullptr;
    m_bOwnsText = FALSE;
    m_nTextLength = 0;
}

void CTextPageView::SetText(wchar_t* text, int length, BOOL owns)
{
    // Passing the pointer already held, for instance with a new length, must not free the buffer
    // that is about to be used.
    if (text != m_pText) FreeText();
    m_pText = text;
    m_nTextLength = text ? std::max(0, length) : 0;
    // A null text is never marked as owned, and its length is forced to 0 above.
    m_bOwnsText = text ? owns : FALSE;
    m_nCurPage = 0;
    Paginate();
    SyncWindowText();
}

void CTextPageView::SetTextFont(const char* face, int tenths, COLORREF color, BOOL bold, BOOL italic)
{
    LOGFONTA lf = CPointFont::MakePointLogFont(tenths, face ? face : "", bold);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? TRUE : FALSE;
    m_font.CreatePointFontIndirect(&lf);
    m_crText = color;
    Paginate();
}

void CTextPageView::SetMargins(int left, int top, int right, int bottom)
{
    // The values reach m_layout only in Paginate, so line breaks and page starts stay as they are
    // until it runs next.
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

int CTextPageView::GotoPage(int page)
{
    // The lower bound is applied last: with no pages the upper bound is -1 and the result is still
    // 0. With 4 pages, a request for 9 gives 3.
    m_nCurPage = std::max(0, std::min(page, m_nPageCount - 1));
    if (IsWindow()) Invalidate();
    return m_nCurPage;
}

int CTextPageView::NextPage()
{
    if (m_nCurPage + 1 < m_nPageCount) return GotoPage(m_nCurPage + 1);
    return m_nCurPage;
}

int CTextPageView::PrevPage()
{
    if (m_nCurPage > 0 && m_nPageCount > 0) return GotoPage(m_nCurPage - 1);
    return m_nCurPage;
}

void CTextPageView::MeasureFont()
{
    TextMetricsTable& t = m_layout.metrics;
    t.charSpacing = m_nCharSpacing;
    t.tabWidth = m_nTabWidth;
    t.hangingIndent = m_bHangingIndent;
    // A screen DC is used so that the font can be measured before the window is created.
    CClientDC screen(nullptr);
    if (!screen.GetSafeHdc()) return;
    CSelectObject font(screen, m_font.GetSafeHandle());
    TEXTMETRICW tm{};
    GetTextMetricsW(screen, &tm);
    m_layout.lineHeight = m_nLineSpacing + tm.tmExternalLeading + tm.tmHeight;

    bool measured = false;
    if (tm.tmPitchAndFamily & TMPF_TRUETYPE) {
        ABC abc[255];
        if (GetCharABCWidthsW(screen, 0, 254, abc)) {
            // The advance is the sum of all three parts; A and C can be negative where glyphs
            // overhang. B is unsigned, so it is cast to keep the sum signed.
            for (int i = 0; i < 255; ++i) t.widths[i] = abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC;
            measured = true;
        }
    }
    // Fonts that are not TrueType, or a failed ABC call, fall back to the plain character widths.
    if (!measured) {
        INT w[255] = {};
        GetCharWidth32W(screen, 0, 254, w);
        for (int i = 0; i < 255; ++i) t.widths[i] = w[i];
    }
    // Every double-byte character is as wide as half a sample of two of them.
    SIZE pair{};
    static const wchar_t kSample[] = L"\x4E2D\x6587";
    GetTextExtentPoint32W(screen, kSample, 2, &pair);
    t.widths[255] = pair.cx / 2;
}

void CTextPageView::Paginate()
{
    // Measuring comes first because the layout needs the line height and widths to count lines.
    MeasureFont();
    m_layout.marginLeft = m_nMarginLeft;
    m_layout.marginTop = m_nMarginTop;
    m_layout.marginRight = m_nMarginRight;
    m_layout.marginBottom = m_nMarginBottom;
    m_layout.clientWidth = m_nClientWidth;
    m_layout.clientHeight = m_nClientHeight;
    m_pages = m_layout.Paginate(m_pText, m_nTextLength);
    m_nPageCount = static_cast<int>(m_pages.size());
    // A shorter page list moves the view to its last page, an empty one to page 0.
    if (m_nCurPage >= m_nPageCount) m_nCurPage = std::max(0, m_nPageCount - 1);
}

void CTextPageView::DrawPage(HDC dc)
{
    if (!m_pText || m_nPageCount <= 0) return;
    if (m_nCurPage >= m_nPageCount) m_nCurPage = m_nPageCount - 1;
    SetBkMode(dc, TRANSPARENT);
    CSelectObject font(dc, m_font.GetSafeHandle());
    SetTextColor(dc, m_crText);
    SetTextAlign(dc, TA_LEFT | TA_TOP);

    const TextMetricsTable& t = m_layout.metrics;
    std::vector<INT> dx;
    int y = m_nMarginTop;
    for (const TextLine& line : m_layout.PageLines(m_pText, m_nTextLength, m_pages, m_nCurPage)) {
        for (int r = 0; r < line.runCount; ++r) {
            const TextRun& run = line.runs[r];
            // A tab draws nothing; the x stored in the run after it already contains its width.
            if (run.kind == TEXTRUN_TAB || run.count <= 0) continue;
            // Each character is placed by the widths the line was broken with.
            dx.assign(run.count, 0);
            for (int i = 0; i < run.count; ++i) {
                const wchar_t c = m_pText[run.start + i];
                // This must stay the same formula as in BreakLine, or the drawn text drifts away
                // from the run positions and the wrap width.
                dx[i] = run.kind == TEXTRUN_SINGLE ? t.widths[c] + t.charSpacing : t.widths[255] + 2 * t.charSpacing;
            }
            ExtTextOutW(dc, run.x, y, 0, nullptr, m_pText + run.start, run.count, dx.data());
        }
        y += m_layout.lineHeight;
    }
}

LRESULT CTextPageView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SIZE: {
        // The offset of the first character shown is kept before paging again, because page
        // numbers mean different text at another size. PageOf then finds the page that now holds
        // it.
        const int offset = m_nCurPage < m_nPageCount ? m_pages[m_nCurPage].offset : 0;
        m_nClientWidth = LOWORD(lParam);
        m_nClientHeight = HIWORD(lParam);
        Paginate();
        m_nCurPage = TextPageLayout::PageOf(m_pages, offset);
        Invalidate();
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(&rc);
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        // The text is drawn with a transparent background, so the old page is removed only by this
        // fill.
        dc.FillSolidRect(rc, m_crBackground);
        return 1;
    }
    case WM_PAINT: {
        CPaintDC dc(m_hWnd);
        DrawPage(dc);
        return 0;
    }
    case WM_NCDESTROY:
        // With no client area and margins of zero or more, a later Paginate finds no room and
        // returns no pages.
        m_nClientWidth = m_nClientHeight = 0;
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
