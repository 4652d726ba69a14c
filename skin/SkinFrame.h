// CSkinFrame: draws the non-client area of a skinned window itself (caption bar, borders, icon,
// caption text with a shadow, close/maximize/minimize buttons) from a SkinFrameMetrics record
// whose frame bitmap holds an active and an inactive half. It sizes the non-client area to the
// skin's borders, answers hit tests, runs the caption buttons and can shape the window with a
// CSkinRegion. The owning window offers every message to OnMessage first.
//
// WS_CAPTION stays in the saved style while the real style never carries it, so the system never
// draws a caption of its own.
#pragma once
#include "ControlAspect.h"
#include "../framework/Wnd.h"

// The frame geometry the arithmetic works on.
struct FrameLayout {
    int width = 0, height = 0;                    // window size
    int captionHeight = 0, leftBorder = 0, rightBorder = 0, bottomHeight = 0;
    int buttonXStart = 0, buttonYStart = 0;
    int buttonWidth = 0, buttonHeight = 0;        // one caption button cell
    DWORD style = 0;                              // the saved style
    bool fixed = false;
};

// The hit-test code of a point relative to the window's top-left corner.
int SkinFrameHitTest(const FrameLayout& f, int x, int y);
// Left edges of the caption buttons as drawn (close, maximize or its place, minimize); -1 when
// the window has no such button. top is their common top edge.
struct CaptionButtonPlaces {
    int close = -1, maximize = -1, minimize = -1, top = 0;
};
CaptionButtonPlaces PlaceCaptionButtons(const FrameLayout& f);
// The client rectangle the frame leaves inside a window rectangle, before the system takes off
// its own frame (systemFrame pixels on every side).
RECT SkinNcCalcSize(const RECT& window, const SkinFrameMetrics& m, DWORD style, DWORD exStyle, bool maximized,
                    int systemFrame);
// The smallest window the frame can be tracked to.
SIZE SkinMinTrackSize(const SkinFrameMetrics& m);

class CSkinFrame {
public:
    CSkinFrame();
    virtual ~CSkinFrame();
    CSkinFrame(const CSkinFrame&) = delete;
    CSkinFrame& operator=(const CSkinFrame&) = delete;

    // Uses the aspect's window record and region; owns no copy.
    void Attach(CWnd* wnd, CControlAspect* aspect);
    // A record of the window's own (copied; its handles owned when told), or NULL for the aspect's.
    BOOL SetFrameMetrics(const SkinFrameMetrics* metrics, BOOL ownsHandles, BOOL buildRegion);
    // TRUE when the frame handled the message; result is then the window procedure's answer.
    BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    void SetForceActive(int on);
    void SetFixed(BOOL fixed) { m_bFixed = fixed; }
    BOOL IsFixed() const { return m_bFixed; }
    void GetBorderSizes(RECT* sizes) const;
    HBITMAP GetFrameBitmap(BITMAP* bm) const;
    HBITMAP GetButtonsBitmap(BITMAP* bm) const;
    void ApplyFrame();
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind);

    DWORD GetSavedStyle() const { return m_dwStyle; }
    bool IsActiveLook() const { return m_bActive || m_bForceActive; }
    const SkinFrameMetrics& Metrics() const { return *m_pMetrics; }
    int HitTest(int x, int y) const;

protected:
    virtual void NcCalcSize(RECT* rect);
    virtual void DrawBorders(HDC dc, const RECT& window, HBITMAP frame, const BITMAP& bm);
    virtual void DrawCaption(HDC dc, const RECT& window, HBITMAP frame, const BITMAP& bm);
    virtual void DrawCaptionButtons(HDC dc, const RECT& window, HBITMAP buttons, const BITMAP& bm);

private:
    bool HasWindow() const { return m_pWnd && m_pWnd->IsWindow(); }
    FrameLayout Layout() const;
    void RecalcFrame();
    int SystemFrameThickness() const;
    void PaintNonClient();
    void PaintButtonsOnly();
    void UpdateRegion();
    void OnActivate(WPARAM wParam);
    void OnCaptionButtonDown(WPARAM hit, LPARAM point);
    void TrackHot(int hit);
    void DrawSolidButtons(HDC dc, const RECT& window);

    int m_bFixed = 0;
    HRGN m_hRegion = nullptr;
    int m_nHotButton = HTNOWHERE;
    int m_bActive = 0;
    int m_bForceActive = 0;
    int m_bOwnsCopy = 0;
    CControlAspect* m_pAspect = nullptr;
    SkinFrameMetrics m_copy{};
    const SkinFrameMetrics* m_pMetrics;
    SIZE m_iconSize{16, 16};
    DWORD m_dwStyle = 0, m_dwExStyle = 0;
    CWnd* m_pWnd = nullptr;
    CSkinRegion* m_pRegion = nullptr;
    CSkinRegion m_ownRegion;
    bool m_bTrackingLeave = false;
    static const SkinFrameMetrics s_empty;
};

// CSkinPanelWnd: the skinned child panel that the clock, the information panel and the view host
// derive from. Its frame always draws the active look.
class CSkinPanelWnd : public CWnd {
public:
    CSkinPanelWnd();
    BOOL Create(const char* windowName, DWORD style, const RECT& rect, CWnd* parent, CControlAspect* aspect);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0) { return m_frame.ModifyStyle(remove, add, swpFlags); }
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind) { return m_frame.OnCtlColor(dc, control, kind); }
    void SetFixed(BOOL fixed) { m_frame.SetFixed(fixed); }
    CSkinFrame& Frame() { return m_frame; }

    CControlAspect* m_pAspect = nullptr;
    CWnd* m_pParent = nullptr;

protected:
    CSkinFrame m_frame;
};
