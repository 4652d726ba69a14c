// CSkinTabCtrl: a tab strip drawn from one skin bitmap: a row of tabs on top and a nine-slice
// panel frame below them, in which the owner places its pages. Tabs carry caller-chosen ids; a
// click on a tab other than the selected one sends WM_TABSELECT to the parent (before the
// selection changes). The strip owns its tabs and its own font; bitmap, skin font and aspect
// belong to the skin object.
#pragma once
#include "../../framework/Wnd.h"
#include "../ControlAspect.h"
#include "../PointFont.h"
#include <list>

enum { WM_TABSELECT = 0x48C };

struct TabItem {
    int id;
    char text[65];
    char secondText[261];
    int value;
    short x;
    short width;
};

class CSkinTabCtrl : public CWnd {
public:
    CSkinTabCtrl();
    ~CSkinTabCtrl() override;

    virtual BOOL Create(CWnd* parent, UINT id);
    void SetSkin(CControlAspect* aspect);
    BOOL AddTab(int id, const char* text, const char* secondText, int value, BOOL atTail);
    BOOL SetTabText(int id, const char* text, const char* secondText, int value);
    BOOL SelectTab(int id);
    TabItem* GetCurSelTab();
    TabItem* FindTab(int id);
    BOOL GetMetrics(int* cell, int* tabHeight) const;
    void RemoveAllTabs();
    // The tab under a client point: the selected tab first, then the others in order; NULL for none.
    TabItem* HitTest(POINT p);
    const std::list<TabItem*>& Tabs() const { return m_tabs; }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crInactiveText = 0x808080;
    COLORREF m_crActiveText = 0xFFFFFF;
    std::list<TabItem*> m_tabs;
    CFont* m_pFont;
    CPointFont m_ownFont;
    HBITMAP m_hBitmap = nullptr;
    int m_nLeftMargin = 0, m_nRightMargin = 0;
    int m_nTabHeight = 0;
    int m_nFrameSize = 0;
    int m_nIndent = 0;
    int m_nLeftStart = 0;
    int m_nSelectedId = -1;
    CControlAspect* m_pAspect = nullptr;

private:
    int TextExtent(const char* text) const;   // -1 without a screen DC
    void Recalculate();
    void Paint(HDC dc);
    void DrawTab(HDC dc, HDC mem, const TabItem& tab, bool selected, int bitmapWidth);
};
