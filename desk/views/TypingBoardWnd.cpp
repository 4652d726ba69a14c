/*
 * Shows a text to be typed together with what has been typed, one page at a time, coloured by
 * right and wrong. Settings change the measured widths, which go to m_layout to break the text
 * into lines and pages; the page is then drawn into a memory bitmap that WM_PAINT copies to the
 * screen. m_bDrawn, m_nDrawnStart and m_nDrawnTyped record what that bitmap holds, so a keystroke
 * repaints just a band around the change. Drawing a line also finds the caret's place, so the
 * caret is put down after painting. A page turn can play a wipe from the old picture to the new
 * one.
 */
#include "TypingBoardWnd.h"
#include "../../app/DrawHelpers.h"
#include "../../app/AppServices.h"
#include "PageWipe.h"
#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {
const char kBoardClass[] = "KeyloomTypingBoard";
const int kCaretMaxFrame = 1001;
const int kBitCaretSize = 9;
const int kWipeStep = 5;
const DWORD kWipePauseMs = 2;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
}

CTypingBoardWnd::CTypingBoardWnd()
{
    // Sizes are in tenths of a point, so 290 is 29 points. m_fontHalf is for a double-class
    // character typed where the text has a single-class one.
    m_fontText.CreatePointFont(290, "Tahoma", FALSE);
    m_fontTyped.CreatePointFont(290, "Tahoma", FALSE);
    m_fontHalf.CreateScaledPointFont(290, "Tahoma", FALSE, 50);
    m_fontLabel.CreatePointFont(70, "Tahoma", FALSE);
    m_penNormal.CreatePen(PS_SOLID, 1, m_crNormal);
    m_penError.CreatePen(PS_SOLID, 1, m_crError);
    m_penCorrect.CreatePen(PS_SOLID, 1, m_crCorrect);
    // Measured here already, so that the layout has font metrics before the window exists.
    MeasureFont();
    PushMetrics();
}

CTypingBoardWnd::~CTypingBoardWnd()
{
    // Windows does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first. The window is destroyed here, while this class's WindowProc can still handle
    // WM_DESTROY and stop the caret timer.
    if (m_oldMemBitmap) m_memDC.SelectObject(m_oldMemBitmap);
    if (IsWindow()) DestroyWindow();
}

BOOL CTypingBoardWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!RegisterWindowClass(kBoardClass, 0)) return FALSE;
    return CreateEx(0, kBoardClass, "", style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

// ---- settings ----

void CTypingBoardWnd::SetTexts(const WCHAR* text, int length, const WCHAR* typed, int typedCount)
{
    // The pointers are kept, not copies: both buffers must outlive their use here. Typed
    // characters are read in place, so the caller can add to its buffer and then pass the new
    // count to SetTypedCount.
    m_pText = text;
    m_nLength = text ? length : 0;
    m_pTyped = typed;
    m_nTyped = typedCount;
    m_layout.SetText(m_pText, m_nLength, m_pTyped, m_nTyped);
    // The first page is shown whatever typedCount is; Relayout or ShowPage moves to another one.
    m_nPage = 0;
    m_nPageStart = 0;
    BuildPageTable(-1);
    RepaintAll();
}

void CTypingBoardWnd::SetColors(COLORREF normal, COLORREF correct, COLORREF error)
{
    m_crNormal = normal;
    m_crCorrect = correct;
    m_crError = error;
    m_penNormal.CreatePen(PS_SOLID, 1, normal);
    m_penCorrect.CreatePen(PS_SOLID, 1, correct);
    m_penError.CreatePen(PS_SOLID, 1, error);
    RepaintAll();
}

void CTypingBoardWnd::SetSpacing(int charSpacing, int lineGap)
{
    m_nSpacing = charSpacing;
    m_nLineGap = lineGap;
    Relayout();
}

void CTypingBoardWnd::SetBackground(COLORREF color, HBITMAP tile)
{
    m_crBack = color;
    m_tile.Attach(tile);
    RepaintAll();
}

void CTypingBoardWnd::SetFont(const char* face, int points, BOOL bold, BOOL italic, BOOL specialFont)
{
    if (points < 12) points = 12;
    LOGFONTA lf = CPointFont::MakePointLogFont(points * 10, face ? face : "Tahoma", bold);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    m_fontText.CreatePointFontIndirect(&lf);
    m_fontTyped.CreatePointFontIndirect(&lf);
    LOGFONTA half = lf;
    // The half-size font then uses Tahoma, while the two full-size fonts keep the chosen face.
    if (specialFont) lstrcpynA(half.lfFaceName, "Tahoma", LF_FACESIZE);
    m_fontHalf.CreateScaledFontIndirect(&half, 50);
    Relayout();
}

void CTypingBoardWnd::SetWhitespaceSymbols(const char* blankLabel, const char* tabLabel)
{
    // An empty label turns the label boxes off: MeasureFont then gives a blank the width 0, and a
    // tab a width of its own.
    m_strBlankLabel = blankLabel ? blankLabel : "";
    m_strTabLabel = tabLabel ? tabLabel : "";
    Relayout();
}

void CTypingBoardWnd::SetSystemCaret(BOOL bitCaret)
{
    m_bBitCaret = bitCaret ? 1 : 0;
    // The drawn caret and the system caret exclude each other. For a hidden window none is created
    // here; WM_SHOWWINDOW does it when the window appears.
    if (m_bBitCaret) DestroySystemCaret();
    else if (IsWindow() && IsWindowVisible()) CreateSystemCaret();
    RepaintAll();
}

void CTypingBoardWnd::SetWordBreak(BOOL on)
{
    m_bNoWordBreak = on ? 0 : 1;
    Relayout();
}

void CTypingBoardWnd::SetFreeTypingMode(BOOL on)
{
    m_bFreeTyping = on ? 1 : 0;
    m_layout.SetFreeTyping(m_bFreeTyping != 0);
    Relayout();
}

BOOL CTypingBoardWnd::GetViewInfo(CString* name, CString* description, int* image) const
{
    CStringResMsg& strings = GetAppServices().m_strRes;
    CString builtIn;
    if (name) {
        // The resource string serves as the default for the lookup in m_strRes under the same
        // number.
        if (!CStringRes::GetTableString(57000, builtIn)) builtIn = "Standard";
        strings.GetString(*name, 57000, builtIn);
    }
    if (description) {
        if (!CStringRes::GetTableString(57006, builtIn)) builtIn.Empty();
        strings.GetString(*description, 57006, builtIn);
    }
    if (image) *image = 0;
    return TRUE;
}

// ---- layout ----

void CTypingBoardWnd::MeasureFont()
{
    for (int& w : m_widths) w = 0;
    CClientDC screen(nullptr);
    if (!screen.GetSafeHdc()) return;
    {
        CSelectObject font(screen, m_fontText.GetSafeHandle());
        TEXTMETRICW tm{};
        GetTextMetricsW(screen, &tm);
        INT widths[255] = {};
        // Codes 0 to 254 get their own widths. Slot 255 does not hold character 255 but the width
        // of one Chinese character, taken as half a pair and rounded up: a pair of 77 gives 39.
        if (GetCharWidth32W(screen, 0, 254, widths))
            for (int i = 0; i < 255; ++i) m_widths[i] = widths[i];
        SIZE pair{0, 0};
        GetTextExtentPoint32W(screen, L"\x4e2d\x6587", 2, &pair);
        m_widths[255] = (pair.cx + 1) / 2;
        m_nLineHeight = tm.tmHeight;
        // Slot 0 is reused for the average width, from which a tab without a label gets its size:
        // an average of 20 gives 4 * 20 + 8 = 88.
        m_widths[0] = tm.tmAveCharWidth;
    }
    if (!m_fontLabel.GetSafeHandle()) {
        m_nTabWidth = m_nBlankWidth = m_nLineHeight;
        m_nTabLabelHeight = m_nBlankLabelHeight = m_nLineHeight;
        return;
    }
    CSelectObject label(screen, m_fontLabel.GetSafeHandle());
    TEXTMETRICA ltm{};
    GetTextMetricsA(screen, &ltm);
    // The height is set beforehand, so an empty label still leaves the height of the label font
    // for the frame of a wrong blank or tab.
    SIZE size{0, ltm.tmHeight};
    if (!m_strTabLabel.IsEmpty()) {
        GetTextExtentPoint32A(screen, m_strTabLabel, m_strTabLabel.GetLength(), &size);
        // The 8 extra pixels become 4 on each side, since DrawLabelBox centres the label.
        m_nTabWidth = size.cx + 8;
        m_tabLabelSize = size;
    } else {
        m_nTabWidth = 4 * m_widths[0] + 8;
    }
    m_nTabLabelHeight = size.cy;
    size = SIZE{0, ltm.tmHeight};
    if (!m_strBlankLabel.IsEmpty()) {
        GetTextExtentPoint32A(screen, m_strBlankLabel, m_strBlankLabel.GetLength(), &size);
        m_nBlankWidth = size.cx + 8;
        m_blankLabelSize = size;
    } else {
        m_nBlankWidth = 0;
    }
    m_nBlankLabelHeight = size.cy;
}

// Hands the layout what decides where lines and pages break. BuildPageTable runs it first, so
// changed fonts, spacing or window size reach the layout before the pages are counted.
void CTypingBoardWnd::PushMetrics()
{
    BoardMetrics m;
    for (int i = 0; i < 256; ++i) m.widths[i] = m_widths[i];
    m.tabWidth = m_nTabWidth;
    m.blankWidth = m_nBlankWidth;
    m.spacing = m_nSpacing;
    m.wordBreak = !m_bNoWordBreak;
    m_layout.SetMetrics(m);
    m_layout.SetWidth(m_rcText.right - m_rcText.left);
    m_nLinesPerPage = BoardLinesPerPage(m_rcText.bottom - m_rcText.top, m_nLineHeight, m_nLineGap, m_bSingleLine != 0);
}

void CTypingBoardWnd::BuildPageTable(int firstPage)
{
    PushMetrics();
    m_layout.BuildPageTable(m_nLinesPerPage, firstPage);
}

void CTypingBoardWnd::Relayout(BOOL pageEffect)
{
    MeasureFont();
    BuildPageTable(-1);
    // The page that holds the typing position is shown, since the page numbers from before the new
    // breaks no longer fit.
    int page = m_layout.PageOfOffset(m_nTyped);
    if (pageEffect) {
        ShowPage(page);
        return;
    }
    m_nPage = page;
    m_nPageStart = m_layout.PageStart(page);
    RepaintAll();
}

void CTypingBoardWnd::SetTypedCount(int count)
{
    // Updates the count but paints nothing: RedrawTyped or ShowPage has to follow before the
    // change is seen.
    m_nTyped = count;
    m_layout.SetTypedCount(count);
    if (m_bFreeTyping) {
        // Only the end of the text changes: the page before the one of the last typed character
        // is the first that can break differently.
        int from = m_layout.PageOfOffset(count > 0 ? count - 1 : 0) - 1;
        // With 500 characters typed, character 499 is looked up; if it is on page 3, the table is
        // rebuilt from page 2.
        m_layout.BuildPageTable(m_nLinesPerPage, from < 0 ? 0 : from);
    }
}

void CTypingBoardWnd::ShowPage(int page)
{
    // The order of the two checks matters: with no pages the first gives -1 and the second turns
    // it into 0.
    if (page >= m_layout.PageCount()) page = m_layout.PageCount() - 1;
    if (page < 0) page = 0;
    m_nPage = page;
    m_nPageStart = m_layout.PageStart(page);
    if (m_bPageEffect && IsWindow() && IsWindowVisible()) PageTransition();
    else RepaintAll();
}

void CTypingBoardWnd::OnSize(int cx, int cy)
{
    m_rcText.left = m_nMarginLeft;
    m_rcText.top = m_nMarginTop;
    m_rcText.right = cx - m_nMarginLeft;
    m_rcText.bottom = cy - m_nMarginTop;
    // The bitmap has to leave the DC before it can be deleted.
    if (m_oldMemBitmap) {
        m_memDC.SelectObject(m_oldMemBitmap);
        m_oldMemBitmap = nullptr;
    }
    m_memBitmap.DeleteObject();
    // A zero size means that there is no picture; RedrawTyped, OnPaint and PlayWipe test it before
    // they use m_memDC. It stays zero for an empty client area or when the bitmap cannot be made.
    m_memSize = SIZE{0, 0};
    if (cx > 0 && cy > 0) {
        CClientDC screen(m_hWnd);
        if (!m_memDC.GetSafeHdc()) m_memDC.CreateCompatibleDC(screen);
        if (m_memDC.GetSafeHdc() && m_memBitmap.CreateCompatibleBitmap(screen, cx, cy)) {
            m_oldMemBitmap = m_memDC.SelectObject(m_memBitmap);
            m_memSize = SIZE{cx, cy};
        }
    }
    // Keep the page whose start was shown.
    int shownStart = m_nPageStart;
    BuildPageTable(-1);
    // The old start may now lie inside a page: if it was 400 and pages now start at 0, 300 and
    // 600, page 1 is shown from 300.
    m_nPage = m_layout.PageOfOffset(shownStart);
    m_nPageStart = m_layout.PageStart(m_nPage);
    RepaintAll();
}

// ---- painting ----

COLORREF CTypingBoardWnd::StateColor(int state) const
{
    return state == BOARD_CORRECT ? m_crCorrect : (state == BOARD_WRONG ? m_crError : m_crNormal);
}

void CTypingBoardWnd::SelectStatePen(CDC& dc, int state)
{
    // The pen draws the boxes and the Enter glyph, the text colour the characters, so both must
    // follow the state. The pen stays selected until PaintLines restores the DC.
    const CPen& pen = state == BOARD_CORRECT ? m_penCorrect : (state == BOARD_WRONG ? m_penError : m_penNormal);
    dc.SelectObject(pen);
    dc.SetTextColor(StateColor(state));
}

void CTypingBoardWnd::FillBackground(CDC& dc, const RECT& area)
{
    if (m_tile.GetSafeHandle()) {
        SIZE tile = m_tile.GetSize();
        CDC tileDC;
        if (tile.cx > 0 && tile.cy > 0 && tileDC.CreateCompatibleDC(dc)) {
            CSelectObject sel(tileDC, m_tile.GetSafeHandle());
            // Tiles keep their places on the client area whatever part is filled.
            int saved = dc.SaveDC();
            dc.IntersectClipRect(area.left, area.top, area.right, area.bottom);
            // Starts at the tile edge at or before the area: with tiles 64 high and a top of 100,
            // y begins at 64 and the clip cuts off the rest. Without this a repainted band would
            // show a shifted pattern.
            for (int y = area.top - area.top % tile.cy; y < area.bottom; y += tile.cy)
                for (int x = area.left - area.left % tile.cx; x < area.right; x += tile.cx)
                    dc.BitBlt(x, y, tile.cx, tile.cy, tileDC, 0, 0, SRCCOPY);
            dc.RestoreDC(saved);
            return;
        }
    }
    dc.FillSolidRect(area, m_crBack);
}

void CTypingBoardWnd::DrawLabelBox(CDC& dc, int x, int y, int width, const CString& label)
{
    // The label is recognised by its address, so callers must pass the member itself; a copy of
    // the tab label would be measured as a blank.
    const bool tab = &label == &m_strTabLabel;
    int height = tab ? m_nTabLabelHeight : m_nBlankLabelHeight;
    // The box stands on the bottom of the line: with a line height of 40 and a label height of 12
    // it runs from y + 28 to y + 40.
    RECT box{x, y + m_nLineHeight - height, x + width, y + m_nLineHeight};
    CSelectObject brush(dc, GetStockObject(NULL_BRUSH));
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    if (label.IsEmpty()) return;
    // Centred in the box; the label's size was measured with the fonts.
    const SIZE& size = tab ? m_tabLabelSize : m_blankLabelSize;
    CSelectObject font(dc, m_fontLabel.GetSafeHandle());
    dc.TextOut(box.left + (width - size.cx) / 2, box.top + (height - size.cy) / 2, label, label.GetLength());
}

// Draws the typed characters at the x places of the source line, so that each stands under the
// character it answers, whatever its own width is.
void CTypingBoardWnd::DrawTypedLine(CDC& dc, const BoardLine& line, int top, int first, int last)
{
    for (int k = 0; k < line.count; ++k) {
        int offset = line.start + k;
        if (offset < first) continue;
        if (offset > last) break;
        // Nothing at or past the typed count is read, so the buffer behind it may hold anything.
        if (offset >= m_nTyped || !m_pTyped) break;
        WCHAR ch = m_pTyped[offset];
        WCHAR source = m_pText[offset];
        int state = m_layout.StateAt(offset);
        int x = m_rcText.left + line.x[k];
        SelectStatePen(dc, state);
        if (ch == L'\t' || ch == L' ') {
            const CString& label = ch == L'\t' ? m_strTabLabel : m_strBlankLabel;
            // The cell is as wide as the source character, which may differ from the blank or tab
            // that was typed. A wrong one gets an empty frame instead of its label, as wide as a
            // space if the cell has no width.
            int width = m_layout.Advance(source);
            if (state == BOARD_WRONG) {
                CSelectObject brush(dc, GetStockObject(NULL_BRUSH));
                int height = ch == L'\t' ? m_nTabLabelHeight : m_nBlankLabelHeight;
                dc.Rectangle(x, top + m_nLineHeight - height, x + (width > 0 ? width : m_widths[' ']), top + m_nLineHeight);
            } else if (!label.IsEmpty()) {
                DrawLabelBox(dc, x, top, width, label);
            }
        } else if (ch == L'\r') {
            DrawEnterGlyph(dc, x, top, m_nLineHeight);
        } else if (ch) {
            const CFont* font = &m_fontText;
            // A double-class character would spill over the cell of a single-class one, so it is
            // drawn in the half-size font, whether or not the state is wrong.
            if (BoardCharClass(ch) == BOARD_CLASS_DOUBLE && BoardCharClass(source) == BOARD_CLASS_SINGLE) font = &m_fontHalf;
            else if (state == BOARD_WRONG) font = &m_fontTyped;
            CSelectObject sel(dc, font->GetSafeHandle());
            TextOutW(dc, x, top, &ch, 1);
        }
    }
}

int CTypingBoardWnd::LineStep() const
{
    // The two-line view needs room for the source line, 2 pixels, the typed line and the gap. With
    // a line height of 40 and a gap of 10 the steps are 50 and 92.
    return m_bSingleLine ? m_nLineHeight + m_nLineGap : 2 * m_nLineHeight + m_nLineGap + 2;
}

// Puts the caret at the start of the page. PaintLines calls this before the lines are drawn, so
// the place holds when no line claims the caret, as with an empty text.
void CTypingBoardWnd::PresetCaret()
{
    const bool single = m_bSingleLine != 0;
    const int firstTop = m_rcText.top + m_nLineGap;
    const int firstTypedTop = firstTop + m_nLineHeight + 2;
    m_nCaretX = m_rcText.left;
    if (m_bBitCaret) m_nCaretY = single ? m_rcText.top : firstTypedTop;
    else m_nCaretY = (single ? firstTop : firstTypedTop) - 1;
    // The system caret is 2 pixels taller than the line, so starting 1 pixel higher lets it stand
    // out equally above and below.
    m_nCaretLineTop = single ? firstTop : firstTypedTop;
}

void CTypingBoardWnd::DrawLine(CDC& dc, const BoardLine& line, int y, int first, int last)
{
    const bool single = m_bSingleLine != 0;
    const int pos = line.start;
    INT dx[BOARD_LINE_MAX_CHARS];
    for (int r = 0; r < line.runCount; ++r) {
        const BoardRun& run = line.runs[r];
        // The part of the run inside first..last.
        const int begin = run.first > first ? run.first : first;
        // last is inclusive while run.end is one past the run, hence the + 1.
        const int end = run.end < last + 1 ? run.end : last + 1;
        if (begin >= end) continue;
        // In the two-line view the source line keeps the untyped colour; right and wrong show in
        // the typed line below.
        SelectStatePen(dc, single ? run.state : BOARD_UNTYPED);
        if (run.cls == BOARD_CLASS_SPECIAL) {
            for (int off = begin; off < end; ++off) {
                int x = m_rcText.left + line.x[off - pos];
                WCHAR ch = m_pText[off];
                if (ch == L'\t') {
                    if (!m_strTabLabel.IsEmpty()) DrawLabelBox(dc, x, y, m_nTabWidth, m_strTabLabel);
                } else if (ch == L'\r') {
                    DrawEnterGlyph(dc, x, y, m_nLineHeight);
                } else if (!m_strBlankLabel.IsEmpty()) {
                    // A space has no strokes to colour, so without a label a wrong one is marked
                    // by a frame in the single-line view.
                    DrawLabelBox(dc, x, y, m_nBlankWidth, m_strBlankLabel);
                } else if (single && run.state == BOARD_WRONG) {
                    CSelectObject brush(dc, GetStockObject(NULL_BRUSH));
                    CSelectObject pen(dc, m_penError.GetSafeHandle());
                    dc.Rectangle(x, y, x + m_widths[' '], y + m_nLineHeight);
                }
            }
            continue;
        }
        int count = end - begin;
        // Explicit advances put each character where the layout has it, so the text agrees with
        // the boxes and the caret. Places 0, 22 and 40 give advances of 22 and 18; line.x
        // therefore needs one entry after the last character.
        for (int k = 0; k < count; ++k) dx[k] = line.x[begin - pos + k + 1] - line.x[begin - pos + k];
        ExtTextOutW(dc, m_rcText.left + line.x[begin - pos], y, 0, nullptr, m_pText + begin, count, dx);
    }
    int caretX;
    bool nextLine;
    if (m_layout.CaretOnLine(line, &caretX, &nextLine)) {
        // The caret can belong to the start of the following line although this line reports it,
        // and then it goes one step lower.
        int top = nextLine ? y + LineStep() : y;
        int typedTop = top + m_nLineHeight + 2;
        m_nCaretX = m_rcText.left + caretX;
        if (m_bBitCaret) m_nCaretY = single ? top - m_nLineGap : typedTop;
        else m_nCaretY = (single ? top : typedTop) - 1;
        m_nCaretLineTop = single ? top : typedTop;
    }
    if (!single) DrawTypedLine(dc, line, y + m_nLineHeight + 2, first, last);
}

void CTypingBoardWnd::PaintLines(CDC& dc, int from, int to, RECT* dirty)
{
    if (!IsWindow() || !dc.GetSafeHdc()) return;
    const int step = LineStep();
    int saved = dc.SaveDC();
    dc.SelectObject(m_fontText);
    dc.SelectObject(m_penNormal);
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    // A negative from asks for the whole page; otherwise from and to are the offsets around a
    // change, both included.
    const bool whole = from < 0;
    if (whole) {
        PresetCaret();
        FillBackground(dc, client);
        if (dirty) *dirty = client;
    } else if (dirty) {
        SetRectEmpty(dirty);
    }
    if (m_pText) {
        dc.SetBkMode(TRANSPARENT);
        const int length = m_layout.LaidOutLength();
        int pos = m_nPageStart;
        int y = m_rcText.top + m_nLineGap;
        for (int i = 0; i < m_nLinesPerPage && pos < length; ++i, y += step) {
            // Each line is laid out again from the start of the page, because its length is what
            // gives the next line's start.
            int n = m_layout.LayoutLine(pos, m_line);
            // A line whose characters (or the caret place after the last one) meet the range.
            bool touched = whole || (pos <= to && pos + n >= from);
            if (touched && whole) {
                DrawLine(dc, m_line, y);
            } else if (touched) {
                // Only the characters around the change are painted again, with one more on each
                // side drawn into their place (glyphs may reach into the next cell), and the
                // places of the caret before and after, in the band of the line: the gap above it
                // (the bit caret's place) and the line, with its typed line in the two-line view.
                const int fillFirst = std::max(pos, from - 1), fillLast = std::min(pos + n - 1, to + 1);
                // Offsets outside the line are held to its two ends; offset n gives the right edge
                // of the last character.
                auto xOf = [&](int offset) { return m_line.x[std::min(std::max(offset - pos, 0), n)]; };
                int left = xOf(fillFirst), right = xOf(fillLast + 1);
                // When the count goes from 10 to 11, RedrawTyped passes 9 and 11, so the places 9,
                // 10 and 11 are covered, the old caret and the new one among them.
                for (int caret : {from, from + 1, to})
                    if (caret >= pos && caret <= pos + n) {
                        left = std::min(left, xOf(caret) - 1);
                        right = std::max(right, xOf(caret) + kBitCaretSize + 1);
                    }
                RECT band{m_rcText.left + left, y - m_nLineGap, m_rcText.left + right, y - m_nLineGap + step};
                if (i == 0) band.top = client.top;
                // At either end of the line the band is widened to the window's edge, so that
                // parts of a glyph or caret in the margin are wiped too.
                if (band.left < client.left || fillFirst == pos) band.left = client.left;
                if (band.right > client.right || fillLast == pos + n - 1) band.right = client.right;
                FillBackground(dc, band);
                // The bands of several lines grow into one rectangle. A partial call must pass
                // dirty; null is meant for the whole page.
                UnionRect(dirty, dirty, &band);
                int clip = dc.SaveDC();
                dc.IntersectClipRect(band.left, band.top, band.right, band.bottom);
                DrawLine(dc, m_line, y, std::max(pos, fillFirst - 1), std::min(pos + n - 1, fillLast + 1));
                dc.RestoreDC(clip);
            }
            pos += n;
            if (!whole && pos > to + 1) break;
        }
    }
    dc.RestoreDC(saved);
}

void CTypingBoardWnd::Paint(CDC& dc)
{
    PaintLines(dc, -1, -1, nullptr);
    // The drawn state describes m_memDC alone. PlayWipe paints into a DC of its own, and that must
    // not mark the old picture as current.
    if (dc.GetSafeHdc() == m_memDC.GetSafeHdc()) {
        m_bDrawn = TRUE;
        m_nDrawnStart = m_nPageStart;
        m_nDrawnTyped = m_nTyped;
    }
}

void CTypingBoardWnd::RepaintAll()
{
    // Clearing the flag makes RedrawTyped take its full path, even if page and count are the same
    // as before.
    m_bDrawn = FALSE;
    RedrawTyped();
}

void CTypingBoardWnd::RedrawTyped()
{
    if (!IsWindow() || !m_memSize.cx) return;
    // The same page as drawn: only the lines between the last typed count and this one change.
    if (m_bDrawn && m_nDrawnStart == m_nPageStart && !m_bFreeTyping) {
        int lo = m_nDrawnTyped < m_nTyped ? m_nDrawnTyped : m_nTyped;
        int hi = m_nDrawnTyped < m_nTyped ? m_nTyped : m_nDrawnTyped;
        RECT dirty;
        // Works in both directions: a deletion from 11 to 10 gives the same range, 9 to 11, as
        // typing from 10 to 11. One character earlier is included because the caret stood next to
        // it.
        PaintLines(m_memDC, lo > 0 ? lo - 1 : 0, hi, &dirty);
        m_nDrawnTyped = m_nTyped;
        if (!IsRectEmpty(&dirty)) InvalidateRect(&dirty, FALSE);
        return;
    }
    Paint(m_memDC);
    Invalidate(FALSE);
}

// ---- caret ----

void CTypingBoardWnd::DrawBitCaret(CDC& dc, int frame)
{
    if (m_nCaretX < 0 || m_nCaretY < 0) return;
    const bool single = m_bSingleLine != 0;
    int reach = single ? m_nLineGap - 6 : m_nLineHeight - 6;
    int base = m_nCaretY;
    // In a wide gap the caret keeps near the text. A gap of 30 gives a reach of 24, so the base
    // moves to 19 pixels above the line and the reach is cut to 13; the frames then stand 0, 3, 6
    // and 9 pixels lower, and the last row ends just above the line.
    if (single && reach > 13) base = m_nCaretLineTop - 19;
    reach = Clamp(reach, 0, 13);
    int y = base + (frame % 4) * reach / 4;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CSelectObject pen(dc, red.GetSafeHandle());
    for (int row = 0; row < kBitCaretSize; ++row) {
        // The rows form a triangle from 9 pixels wide to 1. In the single-line view it points down
        // at the text below it, in the two-line view up at the source line.
        int inset = (single ? row : kBitCaretSize - 1 - row) / 2;
        dc.MoveTo(m_nCaretX + inset, y + row);
        dc.LineTo(m_nCaretX + kBitCaretSize - inset, y + row);
    }
}

void CTypingBoardWnd::OnCaretTimer()
{
    m_nCaretFrame = m_nCaretFrame >= kCaretMaxFrame ? kCaretMaxFrame - 1 : m_nCaretFrame + 1;
    // The old caret is wiped with pixels from m_memDC, so nothing is done while that picture is
    // out of date.
    if (!m_bBitCaret || m_nCaretX < 0 || m_nCaretY < 0 || !m_bDrawn) return;
    const bool single = m_bSingleLine != 0;
    int top = single ? m_nCaretLineTop - m_nLineGap : m_nCaretLineTop;
    int height = single ? m_nLineGap + 2 : m_nLineHeight;
    CClientDC dc(m_hWnd);
    // The bit caret is drawn on the screen and not into the bitmap, so this copy removes the
    // previous frame. It reaches 1 pixel past the caret on both sides.
    dc.BitBlt(m_nCaretX - 1, top, kBitCaretSize + 2, height, m_memDC, m_nCaretX - 1, top, SRCCOPY);
    DrawBitCaret(dc, m_nCaretFrame);
}

void CTypingBoardWnd::CreateSystemCaret()
{
    if (m_bBitCaret || !IsWindow()) return;
    // An existing caret is dropped first, so that the new one gets the present line height.
    DestroySystemCaret();
    if (::CreateCaret(m_hWnd, nullptr, 2, m_nLineHeight + 2)) m_bSystemCaret = TRUE;
    PlaceSystemCaret();
}

void CTypingBoardWnd::DestroySystemCaret()
{
    // The flag keeps the call from touching the caret when this window has not created one.
    if (!m_bSystemCaret) return;
    ::DestroyCaret();
    m_bSystemCaret = FALSE;
}

void CTypingBoardWnd::PlaceSystemCaret()
{
    if (!m_bSystemCaret || m_nCaretX < 0 || m_nCaretY < 0) return;
    ::SetCaretPos(m_nCaretX, m_nCaretY);
    ::ShowCaret(m_hWnd);
}

void CTypingBoardWnd::OnPaint()
{
    // Copying over a visible system caret would leave traces when it blinks. PlaceSystemCaret
    // shows it again at the end, at the place the last drawing found.
    if (m_bSystemCaret) ::HideCaret(m_hWnd);
    CPaintDC dc(m_hWnd);
    if (m_memSize.cx) {
        if (!m_bDrawn) Paint(m_memDC);
        const RECT& rc = dc.m_ps.rcPaint;
        dc.BitBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_memDC, rc.left, rc.top, SRCCOPY);
        if (m_bBitCaret) DrawBitCaret(dc, m_nCaretFrame);
    }
    PlaceSystemCaret();
}

// ---- page turn ----

BOOL CTypingBoardWnd::PageTransition()
{
    srand(static_cast<unsigned>(time(nullptr)));
    // Gives 0 to 3; 3 is played by the default case.
    return PlayWipe(rand() % 4);
}

BOOL CTypingBoardWnd::PlayWipe(int effect)
{
    if (!IsWindow() || !m_memSize.cx) return FALSE;
    const int w = m_memSize.cx, h = m_memSize.cy;
    CClientDC screen(m_hWnd);
    CDC next;
    CBitmap nextBitmap;
    if (!next.CreateCompatibleDC(screen) || !nextBitmap.CreateCompatibleBitmap(screen, w, h)) {
        m_bDrawn = FALSE;
        return FALSE;
    }
    CSelectObject selNext(next, nextBitmap.GetSafeHandle());
    // The new page goes into its own bitmap, since m_memDC must keep the old one: two of the
    // effects move the old picture while the new one comes in.
    Paint(next);
    if (m_bSystemCaret) ::HideCaret(m_hWnd);

    // The steps follow the clock: a pause may last a whole timer tick, the wipe still its time.
    const WipeClock clock = m_wipeClock.nowUs ? m_wipeClock : SystemWipeClock();
    switch (effect) {
    case 0:   // slides in from the left edge
        // Steps count from 1. A width of 642 gives 129 steps, the last of which would reach 645
        // and is held to 642.
        RunWipe(w / kWipeStep + 1, kWipePauseMs, clock, [&](int s) {
            int off = s * kWipeStep > w ? w : s * kWipeStep;
            screen.BitBlt(0, 0, off, h, next, w - off, 0, SRCCOPY);
        });
        break;
    case 1:   // slides in from the top
        RunWipe(h / kWipeStep + 1, kWipePauseMs, clock, [&](int s) {
            int off = s * kWipeStep > h ? h : s * kWipeStep;
            screen.BitBlt(0, 0, w, off, next, 0, h - off, SRCCOPY);
        });
        break;
    case 2:   // the old page scrolls up while the new one rises from the bottom
        // No limit is needed here, as the division rounds down: a height of 483 ends at 480, and
        // the full copy after the switch fills in the last 3 rows.
        RunWipe(h / kWipeStep, kWipePauseMs, clock, [&](int s) {
            int off = s * kWipeStep;
            screen.BitBlt(0, 0, w, h - off, m_memDC, 0, off, SRCCOPY);
            screen.BitBlt(0, h - off, w, off, next, 0, 0, SRCCOPY);
        });
        break;
    default: {  // the old page moves out to the right, the new one follows from the left
        const std::vector<int> offsets = PushWipeOffsets(w, kWipeStep);
        RunWipe(static_cast<int>(offsets.size()), kWipePauseMs, clock, [&](int s) {
            int off = offsets[s - 1];
            screen.BitBlt(off, 0, w - off, h, m_memDC, 0, 0, SRCCOPY);
            screen.BitBlt(0, 0, off, h, next, w - off, 0, SRCCOPY);
        });
        break;
    }
    }
    screen.BitBlt(0, 0, w, h, next, 0, 0, SRCCOPY);
    // The new page becomes the memory picture, and the drawn state is set by hand because Paint
    // did not draw into m_memDC. Without this the next keystroke would be painted into the old
    // page.
    m_memDC.BitBlt(0, 0, w, h, next, 0, 0, SRCCOPY);
    m_bDrawn = TRUE;
    m_nDrawnStart = m_nPageStart;
    m_nDrawnTyped = m_nTyped;
    if (m_bBitCaret) DrawBitCaret(screen, m_nCaretFrame);
    // The screen already shows the new page, so a pending paint request is dropped.
    ValidateRect(m_hWnd, nullptr);
    PlaceSystemCaret();
    return TRUE;
}

// ---- messages ----

LRESULT CTypingBoardWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = CWnd::WindowProc(msg, wParam, lParam);
        if (r == -1) return -1;
        if (m_bCaretAnimation) m_nCaretTimer = SetTimer(IDT_BOARD_CARET, BOARD_CARET_MS);
        return r;
    }
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased: OnPaint copies the finished picture over it, and
        // erasing first would flicker.
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_TIMER:
        if (wParam == IDT_BOARD_CARET) {
            OnCaretTimer();
            return 0;
        }
        break;
    case WM_SHOWWINDOW:
        // The system caret exists just while the window is shown; CreateSystemCaret itself does
        // nothing when the bit caret is on.
        if (wParam) CreateSystemCaret();
        else DestroySystemCaret();
        break;
    case WM_DESTROY:
        if (m_nCaretTimer) {
            KillTimer(IDT_BOARD_CARET);
            m_nCaretTimer = 0;
        }
        DestroySystemCaret();
        break;
    case WM_IME_NOTIFY:
        // This message goes straight to Windows' default handling, past CWnd::WindowProc.
        return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
