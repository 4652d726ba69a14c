// CTypingBoardWnd: the window that shows the text to type and what has been typed. The view host
// owns it, gives it the practice content's texts (borrowed, never changed here), the typed count
// and the user's view settings. Lines, runs and pages come from CBoardLayout; the page is painted
// into a memory bitmap and WM_PAINT only copies it, so a keystroke costs one page, whatever the
// length of the text. Turning to another page plays a short wipe.
#pragma once
#include "BoardLayout.h"
#include "PageWipe.h"
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"
#include "../../skin/PointFont.h"
#include <windows.h>

enum { IDT_BOARD_CARET = 4096, BOARD_CARET_MS = 150 };

class CTypingBoardWnd : public CWnd {
public:
    CTypingBoardWnd();
    ~CTypingBoardWnd() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetTexts(const WCHAR* text, int length, const WCHAR* typed, int typedCount);
    void SetColors(COLORREF normal, COLORREF correct, COLORREF error);
    void SetSpacing(int charSpacing, int lineGap);
    // The board owns the tile bitmap from then on (NULL: plain colour).
    void SetBackground(COLORREF color, HBITMAP tile);
    void SetFont(const char* face, int points, BOOL bold, BOOL italic, BOOL specialFont);
    void SetWhitespaceSymbols(const char* blankLabel, const char* tabLabel);
    void SetSystemCaret(BOOL bitCaret);
    void SetWordBreak(BOOL on);
    void SetFreeTypingMode(BOOL on);
    // Measures the fonts, rebuilds the pages and shows the page of the typed count.
    void Relayout(BOOL pageEffect = FALSE);
    void ShowPage(int page);
    int PageOfOffset(int offset) const { return m_layout.PageOfOffset(offset); }
    void BuildPageTable(int firstPage);
    // The typed count the host writes before PageOfOffset, ShowPage or RedrawTyped; free typing
    // extends its pages from the current one.
    void SetTypedCount(int count);
    void RedrawTyped();
    BOOL GetViewInfo(CString* name, CString* description, int* image) const;

    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return m_layout.PageCount(); }
    int GetPageStart() const { return m_nPageStart; }
    int GetLinesPerPage() const { return m_nLinesPerPage; }
    int GetTypedCount() const { return m_nTyped; }
    const CBoardLayout& Layout() const { return m_layout; }
    POINT GetCaretPos() const { return POINT{m_nCaretX, m_nCaretY}; }
    const RECT& TextArea() const { return m_rcText; }
    int LineHeight() const { return m_nLineHeight; }
    int LineGap() const { return m_nLineGap; }
    BOOL UsesBitCaret() const { return m_bBitCaret; }
    BOOL HasSystemCaret() const { return m_bSystemCaret; }

    // Paints the page into a DC (the memory image when it exists).
    void Paint(CDC& dc);
    // The wipe to the page now current; FALSE when no off-screen bitmap could be made.
    BOOL PageTransition();
    // One of the four wipes (0 from the left, 1 from the top, 2 rising, 3 pushing the old page
    // out); PageTransition picks one at random.
    BOOL PlayWipe(int effect);
    // Tests pace the wipe with a clock of their own.
    void SetWipeClock(const WipeClock& clock) { m_wipeClock = clock; }

    int m_bSingleLine = 1;      // the view host sets it: typed state coloured into the source line
    int m_bPageEffect = 1;
    int m_bCaretAnimation = 1;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MeasureFont();
    void OnSize(int cx, int cy);
    void OnPaint();
    void OnCaretTimer();
    void DrawBitCaret(CDC& dc, int frame);
    void CreateSystemCaret();
    void DestroySystemCaret();
    void PlaceSystemCaret();
    void DrawLabelBox(CDC& dc, int x, int y, int width, const CString& label);
    void DrawTypedLine(CDC& dc, const BoardLine& line, int top, int first, int last);
    void PushMetrics();
    void SelectStatePen(CDC& dc, int state);
    COLORREF StateColor(int state) const;
    void FillBackground(CDC& dc, const RECT& area);
    int LineStep() const;
    void PresetCaret();
    // Draws the characters first..last of a laid-out line (all of them by default) and places
    // the caret when it stands on the line.
    void DrawLine(CDC& dc, const BoardLine& line, int y, int first = 0, int last = 0x7FFFFFFF);
    // Paints the lines of the page that meet the text offsets from..to (from -1: the whole page)
    // and gives the area painted.
    void PaintLines(CDC& dc, int from, int to, RECT* dirty);
    void RepaintAll();

    CBoardLayout m_layout;
    BoardLine m_line;           // the line being drawn
    const WCHAR* m_pText = nullptr;
    const WCHAR* m_pTyped = nullptr;
    int m_nTyped = 0;
    int m_nLength = 0;
    int m_nPageStart = 0;
    int m_nPage = 0;
    int m_widths[256] = {};
    int m_nTabWidth = 0, m_nTabLabelHeight = 0;
    int m_nBlankWidth = 0, m_nBlankLabelHeight = 0;
    SIZE m_tabLabelSize{0, 0}, m_blankLabelSize{0, 0};
    BOOL m_bDrawn = FALSE;
    int m_nDrawnStart = 0, m_nDrawnTyped = 0;   // page start and typed count the image shows
    CBitmap m_memBitmap;
    CDC m_memDC;
    HGDIOBJ m_oldMemBitmap = nullptr;
    SIZE m_memSize{0, 0};
    CBitmap m_tile;
    int m_nCaretX = -1, m_nCaretY = -1;
    int m_nCaretLineTop = 0;    // top of the line (or typed line) the bit caret belongs to
    int m_bBitCaret = 1;
    int m_bFreeTyping = 0;
    UINT_PTR m_nCaretTimer = 0;
    int m_nCaretFrame = 0;
    BOOL m_bSystemCaret = FALSE;   // a system caret exists
    CString m_strBlankLabel, m_strTabLabel;
    CPointFont m_fontText, m_fontTyped, m_fontHalf, m_fontLabel;
    int m_nMarginLeft = 10, m_nMarginTop = 10, m_nMarginRight = 10, m_nMarginBottom = 10;
    RECT m_rcText{0, 0, 0, 0};
    int m_nSpacing = 3;
    int m_nLinesPerPage = 1;
    int m_nLineHeight = 0;
    int m_nLineGap = 10;
    int m_bNoWordBreak = 1;     // word break is off until the view settings say otherwise
    COLORREF m_crBack = RGB(255, 255, 255), m_crNormal = RGB(0, 0, 0), m_crError = RGB(255, 0, 0),
             m_crCorrect = RGB(192, 192, 192);
    CPen m_penNormal, m_penError, m_penCorrect;
    WipeClock m_wipeClock;      // empty: the performance counter and Sleep
};
