// CIconBarWnd: a scrolling bar of animated icon items with optional captions, horizontal or
// vertical, with scroll arrows when the items do not fit, hover animation, keyboard selection
// and click and hover notifications to its parent. Whoever fills the bar gives it its items, its
// frame strip (cells of one size in a number of columns), its arrow strip and its background;
// a strip too small for its cells counts as missing and the bar draws its own plain look instead.
// The geometry (placement, hit tests, frames) is in IconBarLayout so it can be checked alone.
#pragma once
#include "../../framework/Wnd.h"
#include "../../framework/Gdi.h"
#include "../PointFont.h"
#include <vector>

enum {
    WM_ICONBAR_GETEXTENT = 0x464,
    WM_ICONBAR_SETOFFSET = 0x466,
    WM_ICONBAR_CLICK = 0x478,
    WM_ICONBAR_HOVER = 0x479,
    IDT_ICONBAR_ANIM = 4096,
    IDT_ICONBAR_SCROLL = 4097,
};

enum {
    ICONITEM_ENABLED = 0x3,       // bits 0-1: 0 disabled, else enabled
    ICONITEM_VISIBLE = 0x4,
    ICONITEM_SECONDFRAME = 0x8,   // shows its second frame while enabled
};

struct IconBarItem {
    BYTE firstFrame = 0;
    BYTE frameCount = 0;
    BYTE curFrame = 0;
    int id = 0;
    int x = 0, y = 0;             // position in the bar before scrolling
    CString caption;
    DWORD flags = ICONITEM_ENABLED | ICONITEM_VISIBLE;

    bool Enabled() const { return (flags & ICONITEM_ENABLED) != 0; }
    bool Visible() const { return (flags & ICONITEM_VISIBLE) != 0; }
};

// The frame an item shows when it is at rest: first + 2 when disabled, first + 1 when flagged,
// else the first.
int IconItemRestFrame(const IconBarItem& item);
// The next frame of the hot item's hover animation, or -1 when the round is over (the item is
// then back at its first frame). Items with fewer than 5 frames do not animate.
int IconItemNextAnimFrame(const IconBarItem& item);
// TRUE when a frame strip of this size holds cells of this size in this many columns.
bool IconStripUsable(int bitmapWidth, int bitmapHeight, int cellWidth, int cellHeight, int columns);
// TRUE when an arrow strip (two columns of two arrows) of this size can be cut.
bool ArrowStripUsable(int bitmapWidth, int bitmapHeight);

struct IconBarLayout {
    bool vertical = false;
    bool captions = false;
    int itemWidth = 32, itemHeight = 32, spacing = 6;
    int captionLineHeight = 14;
    int clientWidth = 0, clientHeight = 0;
    int arrowWidth = 0, arrowHeight = 0;   // one arrow cell
    bool arrows = false;
    int offset = 0;

    int Step() const;                      // distance between two items along the bar
    int Length() const { return vertical ? clientHeight : clientWidth; }
    int ArrowLength() const { return arrows ? (vertical ? arrowHeight : arrowWidth) : 0; }
    // Length of all visible items along the bar.
    int ItemsLength(int visibleCount) const { return visibleCount * Step(); }
    // Largest scroll offset.
    int MaxOffset(int visibleCount) const;
    // Places the visible items.
    void Place(std::vector<IconBarItem*>& items) const;
    // The item cell in client coordinates.
    RECT ItemRect(const IconBarItem& item) const;
    // The part of the bar between the arrows.
    RECT ItemArea() const;
    // 1 first arrow, 2 second arrow, 0 none.
    int ArrowAt(POINT pt) const;
    RECT ArrowRect(int which) const;
};

class CIconBarWnd : public CWnd {
public:
    CIconBarWnd();
    ~CIconBarWnd() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Filling the bar.
    IconBarItem* AddItem(int id, int firstFrame, int frameCount, const char* caption, DWORD flags = ICONITEM_ENABLED | ICONITEM_VISIBLE);
    void RemoveAllItems();
    // The frame strip: cells of cellWidth x cellHeight in columns columns. A strip too small
    // for one cell per column is refused (the bar draws plain icons).
    BOOL SetFrameBitmap(HBITMAP bitmap, int cellWidth, int cellHeight, int columns, BOOL owns);
    // Two columns (normal; hot or pressed) of two rows (first arrow; second arrow). A strip
    // under 4 pixels either way is refused (the bar draws plain arrows).
    BOOL SetArrowBitmap(HBITMAP bitmap);
    void SetBackground(COLORREF color, HBITMAP bitmap, BOOL stretch, BOOL owns);
    void SetItemSize(int width, int height, int spacing);
    void SetVertical(BOOL vertical);
    void ShowCaptions(BOOL show);
    void SetAnimation(int intervalMs, BOOL loop);
    // Places the items again and redraws (after filling).
    void Relayout();

    const std::vector<IconBarItem*>& Items() const { return m_items; }
    IconBarItem* GetHotItem() const { return m_pHot; }
    int GetScrollOffset() const { return m_layout.offset; }
    const IconBarLayout& Layout() const { return m_layout; }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void OnSize();
    void Paint();
    void DrawBackground(HDC dc, const RECT& rc);
    void DrawItem(HDC dc, HDC frames, const IconBarItem& item);
    void DrawArrows(HDC dc);
    void OnMouseMove(POINT pt);
    void OnLButtonDown(POINT pt);
    void OnLButtonUp(POINT pt);
    void OnTimer(UINT_PTR id);
    BOOL OnKeyDown(UINT vk);
    void SetHot(IconBarItem* item);
    void ClearStates();
    IconBarItem* ItemAt(POINT pt) const;
    int VisibleCount() const;
    void Redraw();
    void ScrollBy(int delta);

    std::vector<IconBarItem*> m_items;
    HBITMAP m_hFrames = nullptr;
    int m_nCellWidth = 0, m_nCellHeight = 0, m_nColumns = 0;
    BOOL m_bOwnsFrames = FALSE;
    BOOL m_bOwnsBackground = FALSE;
    int m_nAnimInterval = 100;
    BOOL m_bCaptions = FALSE;
    BOOL m_bVertical = FALSE;
    BOOL m_bAnimatedOnce = FALSE;
    BOOL m_bLoop = FALSE;
    COLORREF m_crBackground = 0xFFFFFF;
    HBITMAP m_hBackground = nullptr;
    BOOL m_bStretch = FALSE;
    HWND m_hTooltip = nullptr;
    CBitmap m_backBuffer;
    IconBarItem* m_pHot = nullptr;
    IconBarItem* m_pPressed = nullptr;
    int m_nCapture = 0;   // 0 none, 1 an item is pressed, 2 first arrow, 3 second arrow
    HBITMAP m_hArrows = nullptr;
    int m_nHotArrow = 0;
    CPointFont m_captionFont;
    COLORREF m_crCaption = 0x000000, m_crCaptionHot = 0x000080, m_crCaptionDisabled = 0x808080;
    IconBarLayout m_layout;
    bool m_bSizing = false;
    bool m_bTrackingLeave = false;
    bool m_bPressedInside = false;
};
