// CViewListWnd: an owner-drawn vertical list of large two-line items (an icon from an image
// strip, a bold title, a normal subtitle) with a rounded selection frame and a vertical skinned
// scroll bar with home and end buttons. Items can be disabled, marked, and draw a separator
// line under them. The list owns its items, fonts, pens and bar, and the strip when told so;
// the skin object is given at creation and not owned. It tells its parent of selection
// changes, clicks and double-clicks (WM_LIST*); the rows and scrolling are in ViewListLayout.
#pragma once
#include "../../framework/Wnd.h"
#include "../ControlAspect.h"
#include "../PointFont.h"
#include "SkinScrollBar.h"
#include "ViewListLayout.h"
#include <vector>

// List -> parent, sent: wParam = the index, lParam = its ViewListItem (NULL for -1).
#define WM_LISTITEMDBLCLK 0x46E   // double-click while an enabled item is selected
#define WM_LISTSELCHANGE 0x46F    // the selection changed by a press or a key
#define WM_LISTITEMCLICK 0x470    // the button released over the selected item

enum { VIEWLIST_TEXT_SIZE = 260 };   // 259 characters and the terminator

// One item, allocated by the list (or with new by whoever inserts it) and freed by the list.
struct ViewListItem {
    int image;                        // row of the image strip, -1 none
    char title[VIEWLIST_TEXT_SIZE];
    char subtitle[VIEWLIST_TEXT_SIZE];
    BYTE enabled;                     // disabled items show strip column 4 and ignore double-clicks
    BYTE marked;                      // selects the marked strip columns
    BYTE separator;                   // a line under the item
    int userData;
};

// Copies at most 259 bytes of text, never half a double-byte character.
void CopyViewListText(char (&dst)[VIEWLIST_TEXT_SIZE], const char* src);
// The strip column of an item: 0 enabled, 1 selected, 2 marked, 3 selected and marked, 4 disabled.
int ViewListImageColumn(const ViewListItem& item, bool selected);

class CViewListWnd : public CWnd {
public:
    CViewListWnd();
    ~CViewListWnd() override;

    // A child with WS_CLIPSIBLINGS and WS_TABSTOP; WS_BORDER gives the list its own one-pixel
    // border in the border colour.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CControlAspect* aspect);

    // A new item at the tail (the owner may then set marked, separator and user data on it);
    // NULL without memory.
    ViewListItem* AddItem(const char* title, const char* subtitle, int image, BOOL enabled);
    // Adds an item allocated with new at the tail or the head; the list owns it from then on.
    BOOL InsertItem(ViewListItem* item, BOOL atTail);
    // Frees every item and scrolls to the top; the selection index is kept.
    void RemoveAll();
    // Five equal columns of images, rows of imageHeight (at most the bitmap's height).
    void SetImageStrip(HBITMAP strip, int imageHeight, BOOL owns);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetSel() const { return m_nSel; }
    ViewListItem* GetItem(int index) const;
    int GetItemData(int index) const;
    // Selects an item and brings it into view; FALSE outside the list. No message.
    BOOL SetSel(int index);
    // Scrolls an item into view; FALSE when it is outside, already in view or nothing scrolls.
    BOOL EnsureVisible(int index);
    // Draws the list at once (on the window's DC without one).
    void Redraw(CDC* dc = nullptr);

    void SetBorderColors(COLORREF border, COLORREF back, COLORREF separator);
    void SetSelectionColors(COLORREF fill, COLORREF frame);
    void SetTitleColors(COLORREF normal, COLORREF selected, COLORREF disabled);
    void SetSubtitleColors(COLORREF normal, COLORREF selected, COLORREF disabled);

    int GetFirstVisible() const { return m_layout.firstVisible; }
    const ViewListLayout& Layout() const { return m_layout; }
    const CSkinScrollBar& ScrollBar() const { return m_bar; }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Relayout(bool keepSelection);
    void ScrollTo(int first);
    void Select(int index, bool notify);
    void Notify(UINT msg, int index);
    void DrawItem(HDC dc, HDC strip, int index);
    void OnKey(UINT vk);

    HBITMAP m_hStrip = nullptr;
    int m_nImageCount = 0, m_nImageWidth = 0, m_nImageHeight = 0;
    BOOL m_bOwnsStrip = FALSE;
    std::vector<ViewListItem*> m_items;
    int m_nSel = -1;
    int m_nTextGap = 6;
    CPointFont m_fontTitle, m_fontSubtitle;
    COLORREF m_crTitle = 0x000000, m_crTitleSel = 0x0000FF, m_crTitleDisabled = 0xF6F6F6;
    COLORREF m_crSubtitle = 0x808080, m_crSubtitleSel = 0x808080, m_crSubtitleDisabled = 0xF6F6F6;
    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crBorder = 0x808080;
    CBrush m_brushSelection;
    CPen m_penFrame, m_penBorder, m_penSeparator;
    CSkinScrollBar m_bar;
    BOOL m_bButtonDown = FALSE;
    BOOL m_bBorder = FALSE;
    BOOL m_bFocused = FALSE;
    ViewListLayout m_layout;
    CControlAspect* m_pAspect = nullptr;
};

// Gives a list the skin's menu look: item and tip colours for the titles and subtitles, the
// active-item brush for the selection, the menu background and the menu border pen's colour.
void ApplyMenuColors(CViewListWnd& list, const CControlAspect& aspect);
