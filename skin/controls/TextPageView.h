// CTextPageView: a small child window that shows a UTF-16 text word-wrapped into lines and split
// into pages, one page at a time. It has no scroll bar and no selection: its owner turns the
// pages. Line breaking and paging live in TextPageLayout; the window measures its font into the
// layout's width table and draws each page's lines with exactly those widths.
#pragma once
#include "TextPageLayout.h"
#include "../../framework/Wnd.h"
#include "../PointFont.h"

class CTextPageView : public CWnd {
public:
    CTextPageView();
    ~CTextPageView() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Replaces the text (an owned previous one is freed), paginates and shows the first page.
    // An owned text must come from new wchar_t[].
    void SetText(wchar_t* text, int length, BOOL owns);
    void SetTextFont(const char* face, int tenths, COLORREF color, BOOL bold, BOOL italic);
    void SetMargins(int left, int top, int right, int bottom);
    void SetMarginsRect(const RECT& rc) { SetMargins(rc.left, rc.top, rc.right, rc.bottom); }
    int GotoPage(int page);
    int NextPage();
    int PrevPage();

    int GetPageCount() const { return m_nPageCount; }
    int GetCurrentPage() const { return m_nCurPage; }
    const TextPageLayout& Layout() const { return m_layout; }
    const std::vector<TextPageStart>& PageStarts() const { return m_pages; }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    BOOL m_bOwnsText = FALSE;
    int m_nTextLength = 0;
    wchar_t* m_pText = nullptr;
    int m_nMarginLeft = 0, m_nMarginTop = 0, m_nMarginRight = 0, m_nMarginBottom = 0;
    int m_nClientWidth = 0, m_nClientHeight = 0;
    int m_nPageCount = 0, m_nCurPage = 0;
    int m_nLineSpacing = 0;
    int m_nCharSpacing = 1;
    int m_nTabWidth = 20;
    CPointFont m_font;
    COLORREF m_crBackground = RGB(255, 255, 255);
    COLORREF m_crText = RGB(128, 128, 128);
    BOOL m_bHangingIndent = TRUE;

    // Measures the font and breaks the text into pages again.
    void Paginate();

private:
    void FreeText();
    void SyncWindowText();
    // The width table and line height of the current font, on a screen DC.
    void MeasureFont();
    void DrawPage(HDC dc);

    TextPageLayout m_layout;
    std::vector<TextPageStart> m_pages;
};
