// CRecordGrid: a read-only table over an owner's array of fixed-size records, one row a record
// and one column a field described by a GridColumn. It formats the cells itself, keeps a selected
// row, scrolls by rows and by pixels with two skinned scroll bars, keeps leading columns frozen and
// shows a column header whose clicks it turns into WM_GRIDSORT to its parent (a non-zero answer
// shows the sort mark). The grid owns its copy of the descriptors, its header, bars, pens, font
// and off-screen bitmap; the records stay the owner's and must live while they are shown (give
// SetRecords another array, or a count of 0, before they go). The arithmetic is in
// RecordGridLayout and the cell texts in GridColumn, both usable without a window.
#pragma once
#include "../../framework/Wnd.h"
#include "../../framework/Gdi.h"
#include "../ControlAspect.h"
#include "../PointFont.h"
#include "GridColumn.h"
#include "RecordGridLayout.h"
#include "SkinHeaderCtrl.h"
#include "SkinScrollBar.h"
#include <vector>

enum : UINT {
    WM_GRIDSORT = 0x496,   // grid -> parent, sent: wParam column index, lParam the HeaderColumn
};

// Create flags besides the window styles: 0x20000 a static edge, 0x200 a client edge, WS_BORDER
// the grid's own one-pixel border.
enum : DWORD { GRID_STATICEDGE = 0x20000, GRID_CLIENTEDGE = 0x200 };

class CRecordGrid : public CWnd {
public:
    explicit CRecordGrid(CControlAspect* aspect = nullptr);
    ~CRecordGrid() override;

    virtual BOOL Create(DWORD flags, const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
    void SetSkin(CControlAspect* aspect);
    // Replaces the columns; FALSE for a NULL array with a non-zero count (or a negative count)
    // or when memory runs out. Empty formats and formats that do not fit the column's type take
    // the type's default; zero text flags the type's flags. The record size becomes the sum of
    // the field sizes.
    BOOL SetColumns(const GridColumn* columns, int count);
    void SetRecordSize(int bytes);
    void SetRecords(const void* records, int count, BOOL redraw);
    void SetRowHeight(int pixels);
    void SetFrozenColumns(int n);
    void SetBorderColor(COLORREF colour);
    void SetHeaderCursors(HCURSOR resize, HCURSOR hiddenResize);
    // Selects the row (TRUE) when it exists, else the last row (FALSE); neither scrolls nor draws.
    BOOL SetSelection(int row);
    void EnsureSelectionVisible(BOOL redraw);
    // FALSE for a column that does not exist or a format its type cannot take (the old one stays).
    BOOL SetColumnFormat(int column, const char* format, BOOL redraw);

    int GetSelection() const { return m_nSelection; }
    int GetTopRow() const { return m_nTop; }
    int GetVisibleRows() const { return m_nVisibleRows; }
    int GetRecordCount() const { return m_nCount; }
    int GetRecordSize() const { return m_nRecordSize; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetFrozenColumns() const { return m_nFrozen; }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const GridColumn* GetColumn(int i) const
    {
        return i >= 0 && i < GetColumnCount() ? &m_columns[static_cast<size_t>(i)] : nullptr;
    }
    const std::vector<GridVisibleColumn>& VisibleColumns() const { return m_visible; }
    // The text a cell shows (without an owner-drawing callback); empty outside the records.
    void GetCellText(int row, int column, char* text) const;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CSkinHeaderCtrl m_header;   // the pages set its colours directly
    CSkinScrollBar m_hScroll;
    CSkinScrollBar m_vScroll;

private:
    void Relayout();
    void RebuildVisibleColumns();
    void MakeBuffer();
    RECT RowsArea() const;
    void Paint(HDC dc, const RECT& area);
    void DrawContent(HDC dc);
    void DrawRows();
    void VScroll(int code, int pos);
    void HScroll(int code, int pos);
    void SetHPos(int pos);
    void OnKeyDown(UINT vk);
    void OnHeaderNotify(const HeaderNotify* note);
    bool HasFocusWithin() const;

    CBitmap m_buffer;
    std::vector<GridVisibleColumn> m_visible;
    DWORD m_dwFlags = 0;
    CPen m_penBorder;
    COLORREF m_crText;
    COLORREF m_crSelectedText;
    COLORREF m_crBack;
    COLORREF m_crSelection;
    COLORREF m_crInactiveSelection;
    CPen m_penGrid;
    CPointFont m_font;
    int m_nRowHeight = 25;
    int m_nHeaderHeight = 25;
    int m_nFrozen = 0;
    int m_nSelection = 0;
    int m_nCount = 0;
    int m_nTop = 0;
    int m_nVisibleRows = 0;
    std::vector<GridColumn> m_columns;
    const BYTE* m_pRecords = nullptr;
    int m_nRecordSize = 0;
    CControlAspect* m_pAspect;
    bool m_bShowV = false, m_bShowH = false;
    int m_nAvailableWidth = 0;
};
