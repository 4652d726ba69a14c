// CAniMenuWnd: a skinned popup menu: a borderless popup with the skin's menu frame, a drop
// shadow, an icon column, items with icons (animated while hot), check marks, separators,
// submenu arrows and tool tips, scroll arrows when it is too tall, and cascading submenus of the
// same class. The menus of one tree share a CAniMenuStyle (the look and the tree's hover state);
// choosing an item posts WM_COMMAND with its id to the top-level window of the style's owner.
// Each menu window deletes its object when it is destroyed; a menu closes its submenus before
// itself, and a style that goes closes the tree it opened, so no menu outlives its style. The
// items belong to the caller and must stay while the menu is open. Sizes, placement, hit tests,
// key moves and scrolling are worked out by the AniMenu* functions, which need no window.
#pragma once
#include "../../framework/Wnd.h"
#include "../../framework/Gdi.h"
#include "../ControlAspect.h"
#include <functional>

enum : UINT {
    IDT_ANIMENU_TICK = 4096,   // scrolling and the hover opening of submenus, every 100 ms
    IDT_ANIMENU_ICON = 4097,   // icon animation of animated menus, every 200 ms
};

struct AniMenuItem {
    int id;              // 0 makes the item a separator
    char text[260];      // a tab separates a shortcut part
    char tip[260];
    HBITMAP icon;        // square frames side by side: 0 normal, 1 disabled, 2 onwards animation
    BYTE enabled;
    BYTE visible;
    BYTE checked;
    AniMenuItem* previous;
    AniMenuItem* next;
    AniMenuItem* submenu;   // first item of a submenu, or none
};

// --- geometry ------------------------------------------------------------------------------------

struct AniMenuMetrics {
    int captionHeight = 0, leftBorder = 0, rightBorder = 0, bottomHeight = 0;
    int itemHeight = 20;
    int shadow = 0;
    int arrowBox = 16;
    int maxHeight = 0;   // 0: none
    int screenWidth = 1024, screenHeight = 768;
};

struct AniMenuSize {
    int textWidth = 0;       // the widest caption + 12
    int longest = 0;         // characters of the longest caption, 4 more with a shortcut part
    int shortcutX = 0;       // where every shortcut part starts, from the caption's left
    int contentHeight = 0;   // all visible items + 8
    int visibleHeight = 0;   // the client height
    bool scrolls = false;
    int width = 0, height = 0;   // the window, shadow included
    int clientWidth = 0;
};

// Height of an item: none when hidden, half for a separator.
int AniMenuItemHeight(const AniMenuItem* item, int itemHeight);
// Measures a menu; textWidth(text, length) gives a piece's pixel width in the item font.
AniMenuSize AniMenuMeasure(const AniMenuItem* first, const AniMenuMetrics& m,
                           const std::function<int(const char*, int)>& textWidth);
// The part of the client area items show in: below and above the scroll arrows when they show.
int AniMenuViewTop(const AniMenuSize& s, const AniMenuMetrics& m);
int AniMenuViewHeight(const AniMenuSize& s, const AniMenuMetrics& m);
// The lowest (most negative) scroll offset.
int AniMenuMinOffset(const AniMenuSize& s, const AniMenuMetrics& m);
// The client y of an item's top at a scroll offset; -1 for an item not in the list or hidden.
int AniMenuItemTop(const AniMenuItem* first, const AniMenuItem* item, const AniMenuSize& s, const AniMenuMetrics& m,
                   int offset);
// The item under a client y (separators and the parts outside the view are not hit), or NULL.
AniMenuItem* AniMenuItemAt(AniMenuItem* first, int y, const AniMenuSize& s, const AniMenuMetrics& m, int offset);
// 1 the up arrow, 2 the down arrow, 0 none, for a client point.
int AniMenuArrowAt(POINT pt, const AniMenuSize& s, const AniMenuMetrics& m);
// The next (dir 1) or previous (dir -1) visible non-separator item, wrapping around; from no
// item the first or the last. NULL when there is none.
AniMenuItem* AniMenuStep(AniMenuItem* first, AniMenuItem* from, int dir);
// The first visible, enabled, non-separator item, or NULL.
AniMenuItem* AniMenuFirstSelectable(AniMenuItem* first);
// The offset that shows the whole item, changing the given one as little as needed.
int AniMenuOffsetToShow(const AniMenuItem* first, const AniMenuItem* item, const AniMenuSize& s,
                        const AniMenuMetrics& m, int offset);
// The offset after scrolling by delta pixels (negative: down the list), kept in range.
int AniMenuScrolled(int offset, int delta, const AniMenuSize& s, const AniMenuMetrics& m);
// The window's top-left on the screen. A top menu at (x, y) (negative means 0) goes against the
// screen's right edge when it would leave it; a submenu starts at its parent's right edge less
// the parent's shadow and its own left border, level with the parent's hot item, and goes to the
// left of its parent when it would leave the screen. A menu that would leave the bottom moves up
// by its own height, and no menu starts above or left of the screen.
POINT AniMenuPlace(int x, int y, const AniMenuSize& s, const AniMenuMetrics& m, const RECT* parentWindow,
                   int parentShadow, int parentHotY);
// Which frame of an icon strip of `frames` frames an item shows.
int AniMenuIconFrame(int frames, bool enabled, bool hotAnimating, int counter);

// --- the style -----------------------------------------------------------------------------------

class CAniMenuWnd;

// The look of a menu as it is drawn, from the style's own values or from the skin object.
struct AniMenuLook {
    HBITMAP frameBitmap;
    int widthLeftTop, widthRightTop, captionHeight, leftBorder, rightBorder, bottomHeight;
    HFONT font;
    HBRUSH backBrush;
    HBITMAP backBitmap;
    HBRUSH selectionBrush;
    HBRUSH iconBrush;
    COLORREF activeText, normalText, disabledText;
    HPEN borderPen;
    int itemHeight;
    CSkinRegion* region;   // the window outline, or NULL
};

class CAniMenuStyle {
public:
    CAniMenuStyle(CControlAspect* aspect = nullptr, HWND owner = nullptr);
    // Closes the tree the style has open: its menus must not use it once it is gone.
    ~CAniMenuStyle();
    CAniMenuStyle(const CAniMenuStyle&) = delete;
    CAniMenuStyle& operator=(const CAniMenuStyle&) = delete;

    AniMenuLook Look() const;
    // Posts WM_COMMAND (id, 0) to the top-level window of the owner, when it still exists, then
    // closes the whole tree.
    void Choose(int id);
    // Closes the open tree, if any.
    void CloseTree();
    // Builds the own window region from the own frame bitmap and values.
    BOOL BuildOwnRegion();

    CControlAspect* m_pAspect;
    HWND m_hOwner;
    BOOL m_bStretchBack = FALSE;
    BOOL m_bDrawFrameBitmap = TRUE;
    // Own look: used, all of it, when m_hOwnFrame is set. The style does not own these handles.
    HBITMAP m_hOwnFrame = nullptr;
    int m_nOwnWidthLeftTop = 0, m_nOwnWidthRightTop = 0, m_nOwnCaptionHeight = 0;
    int m_nOwnLeftBorder = 0, m_nOwnRightBorder = 0, m_nOwnBottomHeight = 0;
    HFONT m_hOwnFont = nullptr;
    HBRUSH m_hOwnBackBrush = nullptr;
    HBITMAP m_hOwnBackBitmap = nullptr;
    HBRUSH m_hOwnSelectionBrush = nullptr;
    HBRUSH m_hOwnIconBrush = nullptr;
    COLORREF m_crOwnActive = 0, m_crOwnNormal = 0, m_crOwnDisabled = 0x808080;
    HPEN m_hOwnBorderPen = nullptr;
    int m_nOwnItemHeight = 20;
    int m_nShadow = 4;
    int m_nArrowBox = 22;
    int m_nMaxHeight = 0;
    // The tree's hover state.
    AniMenuItem* m_pHotItem = nullptr;
    CAniMenuWnd* m_pHotMenu = nullptr;
    int m_nTick = 0;
    CAniMenuWnd* m_pOpenTop = nullptr;
    CSkinRegion m_ownRegion;

private:
    CBrush m_fallbackBrush;   // white, for a look without a background brush
};

// --- the menu window -----------------------------------------------------------------------------

class CAniMenuWnd : public CWnd {
public:
    CAniMenuWnd(CAniMenuWnd* parentMenu, CAniMenuStyle* style, AniMenuItem* first, BOOL animated);
    ~CAniMenuWnd() override;

    virtual BOOL Create(DWORD style, HWND owner);
    // Makes and shows the menu at a screen point; FALSE (and the object is still the caller's)
    // when there is no owner or no window could be made.
    BOOL Popup(int x, int y, HWND owner, BOOL selectFirst);
    // Opens the item's submenu, closing any other one; FALSE when it has none or is disabled.
    BOOL OpenSubmenu(AniMenuItem* item, BOOL selectFirst);
    // Closes the open submenus depth-first, then this menu.
    void CloseTree();

    AniMenuItem* GetHotItem() const { return m_pHotItem; }
    CAniMenuWnd* GetOpenSubmenu() const { return m_pSubmenu; }
    CAniMenuWnd* GetParentMenu() const { return m_pParentMenu; }
    AniMenuItem* GetSubmenuItem() const { return m_pSubmenuItem; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    BOOL HasScrollArrows() const { return m_bScrollArrows; }
    const AniMenuSize& Size() const { return m_size; }
    const AniMenuMetrics& Metrics() const { return m_metrics; }
    // The client y of an item's top (for tests and for placing a submenu).
    int ItemTop(const AniMenuItem* item) const;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override { delete this; }

protected:
    // The object of a submenu; a derived menu makes its submenus of its own class.
    virtual CAniMenuWnd* NewSubmenu(AniMenuItem* first) { return new CAniMenuWnd(this, m_pStyle, first, m_bAnimated); }

private:
    void Measure();
    void CaptureScreenUnder(const RECT& rc);
    void MakeBuffers();
    void PaintFrame();
    void Draw(HDC dc);
    void DrawItem(HDC dc, const AniMenuLook& look, AniMenuItem* item, int top, int h);
    void DrawArrows(HDC dc);
    void Redraw();
    CAniMenuWnd* TopMenu();
    CAniMenuWnd* MenuAtScreen(POINT screen);
    void OnMouseMove(POINT screen);
    void OnButtonDown(POINT screen);
    void ActivateItem(AniMenuItem* item);
    void SetHotItem(AniMenuItem* item);
    void OnKeyDown(UINT vk);
    void OnTick();
    void OnIconTick();
    void Unlink();
    void ClearButtonDown();

    UINT_PTR m_nTickTimer = IDT_ANIMENU_TICK;
    UINT_PTR m_nIconTimer = IDT_ANIMENU_ICON;
    int m_nIconCounter = 0;
    AniMenuItem* m_pFirst;
    CBitmap m_buffer;
    CBitmap m_shadowImage;   // the screen under the window, darkened
    int m_nScrollOffset = 0;
    int m_nHotArrow = 0;
    BOOL m_bButtonDown = FALSE;
    BOOL m_bScrollArrows = FALSE;
    int m_nVisibleHeight = 0;
    AniMenuItem* m_pSubmenuItem = nullptr;
    AniMenuItem* m_pHotItem = nullptr;
    int m_nHotY = 0;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nTextWidth = 0;
    int m_nContentHeight = 0;
    int m_nLongest = 0;
    BOOL m_bAnimated;
    CAniMenuWnd* m_pSubmenu = nullptr;
    CAniMenuWnd* m_pParentMenu;
    CAniMenuStyle* m_pStyle;
    HWND m_hTooltip = nullptr;
    HRGN m_hRegion = nullptr;

    AniMenuSize m_size;
    AniMenuMetrics m_metrics;
    POINT m_ptLastMove{-32768, -32768};
    bool m_bClosing = false;
    bool m_bTimers = false;
};
