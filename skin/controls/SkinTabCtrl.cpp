/*
 * Keeps a list of heap-allocated tabs, lays them out by text width and paints them with a panel
 * frame from one bitmap. SetSkin supplies the bitmap, margins, colours and font that measuring,
 * painting and hit testing share, so it lays existing tabs out again. The selection is stored as
 * an id and looked up on each use. A click goes through HitTest, then to the parent, and only then
 * to SelectTab, which itself sends nothing.
 */
#include "SkinTabCtrl.h"
#include "../../app/DrawHelpers.h"
#include <cstring>

namespace {
const char kTabClass[] = "KeyloomSkinTab";
const int kMaxAddedWidth = 140;

void CopyCut(char* dst, size_t room, const char* src)
{
    // Zeroing first and copying at most room - 1 bytes keeps the text terminated: a 65-byte field
    // holds 64 characters. A null source leaves it empty.
    memset(dst, 0, room);
    if (src) strncpy(dst, src, room - 1);
}
}  // namespace

CSkinTabCtrl::CSkinTabCtrl()
{
    m_ownFont.CreatePointFont(90, "Tahoma", FALSE);
    m_pFont = &m_ownFont;
}

CSkinTabCtrl::~CSkinTabCtrl()
{
    RemoveAllTabs();
    // Destroyed here, while the object is still a CSkinTabCtrl, so that its own WindowProc can
    // take the last messages.
    if (IsWindow()) DestroyWindow();
}

BOOL CSkinTabCtrl::Create(CWnd* parent, UINT id)
{
    if (!RegisterWindowClass(kTabClass, CS_DBLCLKS)) return FALSE;
    // Created hidden and with no size; the owner has to place and show it.
    return CreateEx(0, kTabClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 0, 0,
                    parent ? parent->GetSafeHwnd() : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

void CSkinTabCtrl::SetSkin(CControlAspect* aspect)
{
    m_pAspect = aspect;
    if (aspect) {
        BITMAP bm{};
        m_hBitmap = aspect->GetTabStripBitmap(&bm, &m_nLeftMargin, &m_nRightMargin, &m_nTabHeight, &m_nIndent,
                                              &m_nLeftStart);
        m_crActiveText = aspect->TintColor(aspect->m_crTabActiveText);
        m_crInactiveText = aspect->TintColor(aspect->m_crTabInactiveText);
        m_crBack = aspect->TintColor(aspect->m_crTabBack);
        // A skin without a tab font falls back to the control's own, so m_pFont always points at a
        // font object.
        m_pFont = aspect->m_fontTabStrip.GetSafeHandle() ? &aspect->m_fontTabStrip : &m_ownFont;
        if (aspect->m_frameWindow.hBackBrush) m_crBack = aspect->GetWindowBackColor();
        if (m_hBitmap) {
            // The bitmap holds two tab pictures side by side, and each needs both margins and at
            // least one middle pixel. With margins of 6 and 6 that takes 26 pixels; a narrower
            // bitmap is used without margins.
            if (bm.bmWidth < 2 * (m_nLeftMargin + m_nRightMargin) + 2) m_nLeftMargin = m_nRightMargin = 0;
            if (bm.bmHeight < m_nTabHeight) m_nTabHeight = bm.bmHeight;
            // What lies below the tab pictures is the frame, three cells high: a bitmap 60 high
            // with tabs of 30 leaves 30, so cells of 10.
            m_nFrameSize = bm.bmHeight - m_nTabHeight;
        }
    } else {
        m_pFont = &m_ownFont;
    }
    if (!m_tabs.empty()) Recalculate();
}

int CSkinTabCtrl::TextExtent(const char* text) const
{
    HDC dc = ::GetDC(nullptr);
    if (!dc) return -1;
    // The font must be the one Paint selects, or the measured widths would not fit the drawn text.
    HGDIOBJ old = ::SelectObject(dc, m_pFont->GetSafeHandle());
    SIZE sz{};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &sz);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return sz.cx;
}

BOOL CSkinTabCtrl::AddTab(int id, const char* text, const char* secondText, int value, BOOL atTail)
{
    // Ids must be unique, since FindTab returns the first match and a second tab with the same id
    // could never be reached.
    if (!text || FindTab(id)) return FALSE;
    TabItem* tab = new TabItem{};
    tab->id = id;
    CopyCut(tab->text, sizeof tab->text, text);
    CopyCut(tab->secondText, sizeof tab->secondText, secondText);
    tab->value = value;
    if (m_tabs.empty()) {
        tab->x = static_cast<short>(m_nLeftMargin);
    } else {
        const TabItem* tail = m_tabs.back();
        tab->x = static_cast<short>(tail->x + tail->width + m_nLeftMargin + m_nRightMargin);
    }
    int extent = TextExtent(tab->text);
    // With no screen DC to measure on, 64 pixels a character stands in for the width.
    if (extent < 0) extent = 64 * static_cast<int>(strlen(tab->text));
    // Unlike the width Recalculate stores, this one includes the margins and stops at 140: with
    // margins of 6 and 6, a text of 100 gives 112 and one of 150 gives 140.
    int width = m_nLeftMargin + extent + m_nRightMargin;
    if (width > kMaxAddedWidth) width = kMaxAddedWidth;
    tab->width = static_cast<short>(width);
    if (atTail) m_tabs.push_back(tab);
    else m_tabs.push_front(tab);
    return TRUE;
}

void CSkinTabCtrl::Recalculate()
{
    int x = m_nLeftStart;
    for (TabItem* tab : m_tabs) {
        int extent = TextExtent(tab->text);
        if (extent < 0) extent = 64 * static_cast<int>(strlen(tab->text));
        tab->x = static_cast<short>(x);
        tab->width = static_cast<short>(extent);
        // A positive indent makes neighbours overlap. With start 4, margins 6 and 6, indent 3 and
        // a text of 40, the first tab covers 4 to 56 and the next starts at 4 + 40 + 12 - 3 = 53.
        x += extent + m_nLeftMargin + m_nRightMargin - m_nIndent;
    }
}

BOOL CSkinTabCtrl::SetTabText(int id, const char* text, const char* secondText, int value)
{
    TabItem* tab = FindTab(id);
    if (!tab) return FALSE;
    // The value is replaced on every call, while a null text or second text keeps the old one.
    tab->value = value;
    if (text) CopyCut(tab->text, sizeof tab->text, text);
    if (secondText) CopyCut(tab->secondText, sizeof tab->secondText, secondText);
    // A new text width moves all the tabs after this one.
    Recalculate();
    if (IsWindow()) Invalidate();
    return TRUE;
}

BOOL CSkinTabCtrl::SelectTab(int id)
{
    if (!FindTab(id)) return FALSE;
    m_nSelectedId = id;
    if (IsWindow()) Invalidate();
    return TRUE;
}

// -1 means no selection, so it cannot serve as a tab id. Looking the id up each time yields null
// after RemoveAllTabs, where a kept pointer would dangle.
TabItem* CSkinTabCtrl::GetCurSelTab() { return m_nSelectedId == -1 ? nullptr : FindTab(m_nSelectedId); }

TabItem* CSkinTabCtrl::FindTab(int id)
{
    for (TabItem* tab : m_tabs)
        if (tab->id == id) return tab;
    return nullptr;
}

BOOL CSkinTabCtrl::GetMetrics(int* cell, int* tabHeight) const
{
    if (cell) *cell = m_nFrameSize / 3;
    if (tabHeight) *tabHeight = m_nTabHeight;
    return TRUE;
}

void CSkinTabCtrl::RemoveAllTabs()
{
    for (TabItem* tab : m_tabs) delete tab;
    m_tabs.clear();
}

TabItem* CSkinTabCtrl::HitTest(POINT p)
{
    auto hit = [&](const TabItem* t) {
        return t->x <= p.x && p.x <= t->x + t->width + m_nLeftMargin + m_nRightMargin && 0 <= p.y &&
               p.y <= m_nTabHeight;
    };
    // The selected tab is painted over its neighbours, so it also wins the click where they
    // overlap.
    TabItem* selected = GetCurSelTab();
    if (selected && hit(selected)) return selected;
    for (TabItem* tab : m_tabs)
        if (hit(tab)) return tab;
    return nullptr;
}

void CSkinTabCtrl::DrawTab(HDC dc, HDC mem, const TabItem& tab, bool selected, int bitmapWidth)
{
    const int half = bitmapWidth / 2;
    const int src = selected ? half : 0;
    // The part of the picture that is stretched under the text. A bitmap 80 wide with margins of 6
    // and 6 has halves of 40 and a middle of 28; the selected picture starts at 40.
    const int middle = half - m_nLeftMargin - m_nRightMargin;
    const int c = m_nFrameSize / 3;
    if (m_nLeftMargin > 0) TransparentBlit(dc, tab.x, 0, m_nLeftMargin, m_nTabHeight, mem, src, 0);
    if (middle > 0 && tab.width > 0)
        ::StretchBlt(dc, tab.x + m_nLeftMargin, 0, tab.width, m_nTabHeight, mem, src + m_nLeftMargin, 0, middle,
                     m_nTabHeight, SRCCOPY);
    if (m_nRightMargin > 0)
        TransparentBlit(dc, tab.x + m_nLeftMargin + tab.width, 0, m_nRightMargin, m_nTabHeight, mem,
                        src + half - m_nRightMargin, 0);
    // The text stops one frame cell above the tab's bottom, because the frame's top row is laid
    // over that part.
    RECT rc{tab.x + m_nLeftMargin, 0, tab.x + m_nLeftMargin + tab.width, m_nTabHeight - c};
    ::SetTextColor(dc, selected ? m_crActiveText : m_crInactiveText);
    ::DrawTextA(dc, tab.text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CSkinTabCtrl::Paint(HDC dc)
{
    if (!m_hBitmap) return;
    BITMAP bm{};
    ::GetObjectA(m_hBitmap, sizeof bm, &bm);
    RECT client;
    GetClientRect(&client);
    HPALETTE oldPal = m_pAspect ? m_pAspect->SelectAspectPalette(dc) : nullptr;
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ oldBmp = ::SelectObject(mem, m_hBitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, m_pFont->GetSafeHandle());
    if (m_pAspect && !m_pAspect->m_bWinNT) ::SetStretchBltMode(dc, HALFTONE);
    ::SetBkMode(dc, TRANSPARENT);

    const TabItem* selected = GetCurSelTab();
    // Order matters: the frame covers the lower edge of these tabs, and the selected one is drawn
    // after it so that it joins the panel.
    for (const TabItem* tab : m_tabs)
        if (tab != selected) DrawTab(dc, mem, *tab, false, bm.bmWidth);

    // The panel frame: corners 1:1, edges stretched, the centre left to the back colour.
    const int c = m_nFrameSize / 3;
    if (c > 0) {
        const int top = m_nTabHeight - c, bottom = client.bottom, right = client.right;
        const int sy = m_nTabHeight;
        // With a tab height of 30, cells of 10 and a client area of 200 by 150, top is 20, midW
        // 180 and midH 110. Negative lengths must be skipped, as StretchBlt would mirror the
        // image.
        const int midW = right - 2 * c, midH = bottom - top - 2 * c;
        ::BitBlt(dc, 0, top, c, c, mem, 0, sy, SRCCOPY);
        ::BitBlt(dc, right - c, top, c, c, mem, 2 * c, sy, SRCCOPY);
        ::BitBlt(dc, 0, bottom - c, c, c, mem, 0, sy + 2 * c, SRCCOPY);
        ::BitBlt(dc, right - c, bottom - c, c, c, mem, 2 * c, sy + 2 * c, SRCCOPY);
        if (midW > 0) {
            ::StretchBlt(dc, c, top, midW, c, mem, c, sy, c, c, SRCCOPY);
            ::StretchBlt(dc, c, bottom - c, midW, c, mem, c, sy + 2 * c, c, c, SRCCOPY);
        }
        if (midH > 0) {
            ::StretchBlt(dc, 0, top + c, c, midH, mem, 0, sy + c, c, c, SRCCOPY);
            ::StretchBlt(dc, right - c, top + c, c, midH, mem, 2 * c, sy + c, c, c, SRCCOPY);
        }
    }
    if (selected) DrawTab(dc, mem, *selected, true, bm.bmWidth);

    ::SelectObject(dc, oldFont);
    ::SelectObject(mem, oldBmp);
    ::DeleteDC(mem);
    if (oldPal) ::SelectPalette(dc, oldPal, FALSE);
}

LRESULT CSkinTabCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(&rc);
        HBRUSH brush = ::CreateSolidBrush(m_crBack);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        ::DeleteObject(brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Paint(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (TabItem* tab = HitTest(p)) {
            // Copied because the tab pointer may be dead once SendMessage returns. SelectTab runs
            // after the parent's handler, so the clicked tab replaces a selection made there.
            const int id = tab->id;
            if (id != m_nSelectedId) {
                HWND parent = ::GetParent(m_hWnd);
                if (parent) ::SendMessageA(parent, WM_TABSELECT, static_cast<WPARAM>(id), 1);
            }
            // The parent may have removed the tab while it was told.
            if (FindTab(id)) SelectTab(id);
        }
        break;
    }
    case WM_DESTROY:
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
