// CSkinScrollBar: a scroll bar window drawn from the skin's scroll-bar strips: two arrows,
// optional home and end buttons, a stretched track and a proportional thumb with fixed ends.
// It keeps its own range, page and position, repeats arrow and page clicks on a timer, lets the
// thumb be dragged (snapping back while the cursor is more than 100 pixels away across the bar)
// and tells its parent what the user did with WM_SKINVSCROLL or WM_SKINHSCROLL. It never moves
// its own position for a click: the parent answers with SetScrollPos or SetScrollInfo.
// The skin object is given at creation and not owned; the geometry is in ScrollBarLayout.
#pragma once
#include "../../framework/Wnd.h"
#include "../ControlAspect.h"
#include "ScrollBarLayout.h"

// Bar -> parent, sent: wParam = MakeSkinScrollWParam(code, position) (read it back with
// SkinScrollCode and SkinScrollPos: the position is signed), lParam = the CSkinScrollBar.
// Codes are SB_LINEUP (0) .. SB_BOTTOM (7): line, page, thumb position (after a drag), thumb
// tracking (during it), top and bottom (the home and end buttons).
#define WM_SKINVSCROLL 0x482
#define WM_SKINHSCROLL 0x483

// Create flags.
enum { SSB_HORIZONTAL = 0, SSB_VERTICAL = 1, SSB_HOMEEND = 4 };

enum { IDT_SKINSCROLL_REPEAT = 4096 };

class CSkinScrollBar : public CWnd {
public:
    CSkinScrollBar() = default;
    ~CSkinScrollBar() override;

    // A visible child window; flags SSB_VERTICAL and SSB_HOMEEND (other bits are ignored).
    virtual BOOL Create(DWORD flags, const RECT& rect, CWnd* parent, UINT id, CControlAspect* aspect);
    // Places the bar; across the bar it takes the thickness of the skin's strip.
    void MoveBar(int x, int y, int cx, int cy);
    void SetSkin(CControlAspect* aspect);
    // SIF_RANGE, SIF_PAGE and SIF_POS take those parts, SIF_DISABLENOSCROLL disables the bar for
    // good. Returns the position.
    int SetScrollInfo(const SCROLLINFO* info, BOOL redraw = TRUE);
    // Ignored while the thumb is dragged; else clamped and redrawn at once. Returns the position.
    int SetScrollPos(int pos);
    void GetScrollInfo(int* max, int* min, int* pos, int* page) const;
    int GetScrollPos() const { return m_layout.pos; }

    BOOL IsVertical() const { return m_bVertical; }
    // Across the bar: the width of a vertical bar, the height of a horizontal one.
    int GetThickness() const { return m_nThickness; }
    BOOL IsThumbDragging() const { return m_bButtonDown && m_nActivePart == SBP_THUMB; }
    const ScrollBarLayout& Layout() const { return m_layout; }
    // Where the thumb is drawn (the drag offset while it is dragged).
    int GetThumbOffset() const { return IsThumbDragging() ? m_nDragOffset : m_nThumbOffset; }
    ScrollBarPart GetActivePart() const { return m_nActivePart; }
    // Draws the bar at once.
    void Redraw();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The strip of this bar's orientation when it can be cut, else NULL.
    HBITMAP StripBitmap(BITMAP* bm) const;
    int StripThickness() const;
    void TakeSkinSizes();
    void Recompute();
    void Paint(CDC& dc);
    void PaintStrip(CDC& dc, HBITMAP strip);
    void PaintPlain(CDC& dc);
    // TRUE when the bar still exists after its parent heard the code.
    BOOL Notify(int code, int pos);
    ScrollBarPart PartAtCursor() const;
    void EndButton();

    void OnLButtonDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnLButtonUp(POINT pt);
    void OnTimer();
    void OnCancelMode();

    BOOL m_bDisabled = FALSE;
    BOOL m_bVertical = FALSE;
    BOOL m_bHomeEnd = TRUE;
    BOOL m_bButtonDown = FALSE;
    int m_nRepeatPhase = 0;
    UINT_PTR m_nTimer = 0;
    POINT m_ptPress{};
    ScrollBarPart m_nHotPart = SBP_NONE;
    ScrollBarPart m_nActivePart = SBP_NONE;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nThickness = 16;
    int m_nDragDelta = 0;
    int m_nDragTolerance = 100;
    int m_nThumbOffset = 0;
    int m_nDragOffset = 0;
    bool m_bTrackingLeave = false;
    ScrollBarLayout m_layout;
    CControlAspect* m_pAspect = nullptr;
};
