// CReportPage: one printed report, laid out by a template and drawn on one paper page, either
// into its own child window (the preview, at a zoom, panned with the mouse) or onto a printer.
// The page is modelled in page pixels, 96 per inch: on screen one page pixel is one screen pixel
// at zoom 100, on paper it covers the printer's pixels per inch / 96, so a page keeps its size.
// The derived reports fill the placeholders of the template's three blocks (title, detail, foot)
// in Substitute, and the paged ones one detail block per row in FillRecord.
// The report owns its window, fonts, pens, brush and cursor and the printer's device mode; the
// user record, the report's source and the string service belong to the caller and must outlive
// the report. Every paint redraws the page through RenderPage, which substitutes the blocks first.
#pragma once
#include "ReportLayout.h"
#include "ReportMarkup.h"
#include "../../app/UserRecord.h"
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"
#include "../../skin/PointFont.h"
#include <functional>

class CStringResMsg;

class CReportPage : public CWnd {
public:
    enum { IDC_REPORT_HAND = 320 };
    CReportPage();
    ~CReportPage() override;

    // Texts by id and messages (NULL: the built-in table and no message box).
    void SetStrings(CStringResMsg* strings) { m_pStrings = strings; }
    CStringResMsg* Strings() const { return m_pStrings; }
    // Where messages go instead of a message box (tests, a caller's own reporting); the string id
    // and its argument.
    std::function<void(int id, const char* arg)> m_onMessage;

    // The report's own operations, in the order the derived reports know them.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL FillRecord(int row);
    virtual BOOL GoToPage(int page);
    virtual BOOL NextPage();
    virtual BOOL PrevPage();
    virtual int MeasureBlocks();
    virtual BOOL PageSetup();
    virtual void SetRecord(const void* record);
    virtual void SetUser(const UserRecord* user);
    virtual void LoadTemplate(const char* path);
    virtual void Layout();
    virtual BOOL Substitute();
    virtual void RenderPage(HDC dc);
    // Draws a block's lines from the rectangle's top, stopping after the line that reaches its
    // bottom; the bottom is then the y where drawing stopped.
    virtual void RenderBlock(HDC dc, const CString& block, RECT& rect, int align);
    virtual int RenderLine(HDC dc, const char* line, int align, int top);

    // Block heights of the loaded blocks, one line height per line.
    int MeasureBlock(const CString& block) const;
    void UpdateFontMetrics();
    int LineHeight(int font) const;
    HFONT Font(int font) const { return m_fonts[font]; }

    // Paper, page setup, zoom and printing.
    void InitPage();
    // The system's page setup dialog with the kept device mode: on success the device mode is
    // kept, paper gets the paper size in page pixels and margins the margins (hundredths of a
    // millimetre, in and out).
    virtual BOOL RunPageSetupDialog(POINT& paper, RECT& marginsHm, DWORD flags);
    static void ToPixels(POINT* points, int count);
    void SetZoom(int percent);
    int GetZoom() const { return m_nZoom; }
    void GetViewSize(int& width, int& height) const;
    BOOL Print();
    // Draws the page on a printer DC that StartPage has begun.
    void RenderPrinterPage(HDC dc);

    bool IsSinglePage() const { return m_bSinglePage != FALSE; }
    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetPageCount() const { return m_nPageCount; }
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    int PaperWidth() const { return m_nPaperWidth; }
    int PaperHeight() const { return m_nPaperHeight; }
    const RECT& Margins() const { return m_rcMargins; }
    const RECT& MarginsHm() const { return m_rcMarginsHm; }
    POINT PanOffset() const { return m_ptPan; }
    HGLOBAL DeviceMode() const { return m_hDevMode; }
    // The paper given directly (a caller without a printer, tests): pixels and margins in
    // hundredths of a millimetre; lays the page out again.
    void SetPaper(int width, int height, const RECT& marginsHm);

    const CString& TitleBlock() const { return m_strTitle; }
    const CString& DetailBlock() const { return m_strDetail; }
    const CString& FootBlock() const { return m_strFoot; }
    const CString& TitleCopy() const { return m_strTitleCopy; }
    const CString& DetailCopy() const { return m_strDetailCopy; }
    const CString& FootCopy() const { return m_strFootCopy; }
    int TitleHeight() const { return m_nTitleHeight; }
    int DetailHeight() const { return m_nDetailHeight; }
    int FootHeight() const { return m_nFootHeight; }
    int TitleAlign() const { return m_nTitleAlign; }
    int DetailAlign() const { return m_nDetailAlign; }
    int FootAlign() const { return m_nFootAlign; }
    const ReportFontSpec& FontSpec(int font) const { return m_fontSpecs[font]; }
    const CString& TemplatePath() const { return m_strTemplatePath; }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    // A text of the string service.
    CString Text(int id) const;
    void ShowMessage(int id, const char* arg);
    void MakeFonts();
    void DrawRule(HDC dc, int rule, int y);
    // Replaces the kept device mode (freeing the old one unless it is the same).
    void KeepDeviceMode(HGLOBAL mode);
    void Paint();
    void OnMouseMove(LPARAM point);

    CString m_strToday;
    int m_nZoom = 100;
    int m_nPaperWidth = 0, m_nPaperHeight = 0;
    RECT m_rcMargins{94, 94, 94, 94};
    RECT m_rcMarginsHm{2500, 2500, 2500, 3500};
    HGLOBAL m_hDevMode = nullptr;
    CPointFont m_fonts[RF_COUNT];
    ReportFontSpec m_fontSpecs[RF_COUNT];
    TEXTMETRICA m_metrics[RF_COUNT]{};
    CPen m_framePen, m_thickPen, m_linePen;
    CBrush m_pageBrush;
    POINT m_ptPan{0, 0};
    BOOL m_bPanning = FALSE;
    POINT m_ptLastMouse{0, 0};
    HCURSOR m_hCursor = nullptr;
    CString m_strTemplatePath;
    BOOL m_bSinglePage = TRUE;
    int m_nRowsPerPage = 0;
    int m_nCurrentPage = 0;
    int m_nPageCount = 0;
    int m_nMinPaperWidth = 0;
    CString m_strTitle, m_strDetail, m_strFoot;
    CString m_strTitleCopy, m_strDetailCopy, m_strFootCopy;
    int m_nFootHeight = 0, m_nTitleHeight = 0, m_nDetailHeight = 0;
    int m_nTitleAlign = 0, m_nDetailAlign = 0, m_nFootAlign = 0;
    const void* m_pRecord = nullptr;
    const UserRecord* m_pUser = nullptr;
    MarkupLine m_line;
    CStringResMsg* m_pStrings = nullptr;
};

// The fonts of a page before a template is loaded.
ReportFontSpec DefaultReportFont(int font);
// Today's date as the reports print it: the short date in the user's default format.
CString ReportToday();
// A date and time as the reports print them: short date, a blank, time.
CString ReportDateTime(const SYSTEMTIME& time);
// A duration in whole seconds in the units of the string service.
CString ReportDuration(UINT seconds, CStringResMsg* strings);
