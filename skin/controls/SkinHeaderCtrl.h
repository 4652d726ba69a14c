// CSkinHeaderCtrl: the column header of the record grid: a row of raised column buttons with a
// hover colour, a pressed look and a sort mark; columns are resized with the mouse within their
// limits, leading columns can be frozen while the others scroll by a pixel offset. The header owns
// its columns, pens, font and off-screen bitmap, and tells its parent with WM_NOTIFY (a
// HeaderNotify). Where each column lies, what the mouse is over and how wide a drag makes a column
// is worked out by the HeaderGeometry functions, which need no window.
#pragma once
#include "../../framework/Wnd.h"
#include "../../framework/Gdi.h"
#include "../PointFont.h"
#include <commctrl.h>
#include <list>
#include <vector>

enum : UINT {
    HDN_COLUMNRESIZE = 0x1200,   // a column is being resized
    IDT_HEADER_HOVER = 4096,
};

struct HeaderColumn {
    int id;
    int alignment;   // 0 left, 1 centre, 2 right
    char text[64];
    int minWidth;
    int maxWidth;    // 0: no upper limit
    int width;
    int image;       // -1 none
    BOOL visible;
};

struct HeaderNotify {
    NMHDR hdr;
    HeaderColumn* column;
};

// --- geometry ------------------------------------------------------------------------------------

// A column as the geometry sees it.
struct HeaderSlot {
    int width;
    bool visible;
};

// Where a column lies in the client area; shown is false for a hidden or empty column and for a
// scrolling column that lies wholly under the frozen ones.
struct HeaderSpan {
    int left, right;
    bool shown;
    bool frozen;
};

// Width of the visible columns among the first frozenCount.
int HeaderFrozenWidth(const std::vector<HeaderSlot>& slots, int frozenCount);
// Sum of the visible columns' widths.
int HeaderTotalWidth(const std::vector<HeaderSlot>& slots);
// Places every column: the frozen ones from 0, the others after them shifted by offset (0 or
// negative). One entry per column.
std::vector<HeaderSpan> HeaderPlaceColumns(const std::vector<HeaderSlot>& slots, int frozenCount, int offset);

// What the mouse is over: the hot column (-1 none) and the zone (0 none, 1 resize zone, 2 resize
// zone of a column almost hidden under the frozen ones).
struct HeaderHit {
    int column;
    int zone;
};
HeaderHit HeaderHitTest(const std::vector<HeaderSlot>& slots, int frozenCount, int offset, int x);

// The width a resize drag gives a column: start + moved, at least min, at most max when max > 0,
// and a scrolling column never ends left of the frozen columns.
int HeaderResizeWidth(int startWidth, int moved, int minWidth, int maxWidth, bool scrolling, int columnLeft,
                      int frozenWidth);

// For a page to the left: the width still hidden of the first scrolling column cut by the left
// edge of the scrolling area, or, when that column is whole and not the first scrolling one, the
// width of the column before it; 0 when the offset is 0 or nothing is cut.
int HeaderRevealWidth(const std::vector<HeaderSlot>& slots, int frozenCount, int offset);

// Where a caption and the sort mark go in a column of the given left edge and width: the caption
// of the measured width placed by alignment between the insets (8 each side, plus room for the
// mark on the sort column), a pressed caption 2 pixels right and down.
struct HeaderCaptionPlace {
    RECT text;
    int markX;   // left edge of the sort mark's widest row
};
HeaderCaptionPlace HeaderPlaceCaption(int left, int width, int height, int textWidth, int textHeight, int alignment,
                                      bool sortColumn, bool pressed, int markSize);

// --- the control ---------------------------------------------------------------------------------

class CSkinHeaderCtrl : public CWnd {
public:
    CSkinHeaderCtrl();
    ~CSkinHeaderCtrl() override;

    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    HeaderColumn* AddColumn(const char* text, int id, int width, int alignment, BOOL visible, int image, BOOL atTail,
                            int minWidth, int maxWidth, BOOL relayout);
    void RemoveAllColumns();
    HeaderColumn* FindColumn(int id) const;
    void SetColors(COLORREF highlight, COLORREF shadow, COLORREF face, COLORREF secondFace);
    void SetTextColors(COLORREF normal, COLORREF hot);
    void SetCursors(HCURSOR resize, HCURSOR hiddenResize);
    void SetHeight(int pixels, int width = -1);
    BOOL SetSortColumn(int id, int direction, BOOL redraw);
    void SetScrollOffset(int offset, BOOL redraw);
    void SetFrozenColumns(int n, BOOL relayout);
    int CalcFrozenWidth();
    void GetSize(int* width, int* height) const;
    // The width a page to the left should reveal (see HeaderRevealWidth).
    int GetRevealWidth() const;

    const std::list<HeaderColumn*>& Columns() const { return m_columns; }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetFrozenCount() const { return m_nFrozenCount; }
    int GetFrozenWidth() const { return m_nFrozenWidth; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    int GetTotalWidth() const { return m_nTotalWidth; }
    int GetHeight() const { return m_nHeight; }
    HeaderColumn* GetSortColumn() const { return m_pSortColumn; }
    int GetSortDirection() const { return m_nSortDirection; }
    HeaderColumn* GetHotColumn() const { return m_pHotColumn; }
    HeaderColumn* GetPressedColumn() const { return m_pPressedColumn; }
    int GetZone() const { return m_nZone; }
    std::vector<HeaderSlot> Slots() const;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Relayout();
    void MakeBuffer(int width);
    void Paint(HDC dc, const RECT& area);
    void Draw(HDC dc);
    void DrawNow();
    void OnMouseMove(POINT pt);
    void OnLButtonDown(POINT pt);
    void OnLButtonUp(POINT pt);
    void ClearStates(bool releaseCapture);
    HeaderColumn* ColumnAt(int index) const;
    int IndexOf(const HeaderColumn* column) const;
    void Notify(UINT code, HeaderColumn* column);

    CPen m_penHighlight;
    CPen m_penShadow;
    COLORREF m_crFace;
    COLORREF m_crSecondFace;
    COLORREF m_crText = 0;
    COLORREF m_crHotText = 0x808080;
    HCURSOR m_hResizeCursor = nullptr;
    HCURSOR m_hHiddenResizeCursor = nullptr;
    HCURSOR m_hArrowCursor;
    CBitmap m_buffer;
    int m_nTotalWidth = 0;
    int m_nHeight = 20;
    POINT m_ptPress{};
    int m_nStartWidth = 0;
    int m_nTotalAtPress = 0;
    BOOL m_bDragging = FALSE;
    int m_nSortDirection = 0;
    int m_nSortMarkSize = 5;
    int m_nFrozenCount = 0;
    int m_nFrozenWidth = 0;
    int m_nScrollOffset = 0;
    HeaderColumn* m_pHotColumn = nullptr;
    int m_nHotLeft = 0;
    int m_nHotIndex = -1;
    HeaderColumn* m_pPressedColumn = nullptr;
    HeaderColumn* m_pSortColumn = nullptr;
    int m_nZone = 0;
    int m_nResizeZone = 0;   // the zone the running drag started in
    POINT m_ptRightPress{};
    std::list<HeaderColumn*> m_columns;
    CPointFont m_font;
};
