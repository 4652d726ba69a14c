// CTimerWnd: the desk's clock, a small skinned panel. While the desk is idle it shows the time of
// day on an analog dial; while an exercise runs it shows the exercise time in LED digits, counting
// up or down. Its one-second timer drives everything: each tick it tells the desk that time has
// passed (WM_CLOCKTICK) or, from the limit on, that time is up (WM_CLOCKTIMEOUT). The arithmetic
// lives in CClockTiming; this class draws and notifies.
#pragma once
#include "ClockTiming.h"
#include "LedDigits.h"
#include "../../skin/SkinFrame.h"

class CTypingAspect;

// Sent to the notification window: wParam the elapsed milliseconds, lParam the limit in seconds.
enum { WM_CLOCKTIMEOUT = 0x4E6, WM_CLOCKTICK = 0x4E7 };
enum { IDT_CLOCK_TICK = 4352 };

class CTimerWnd : public CSkinPanelWnd {
public:
    CTimerWnd();
    ~CTimerWnd() override;

    // LED digits (TRUE) or the dial; the window is laid out again.
    void SetLedMode(BOOL led);
    BOOL SetLimit(DWORD seconds);
    BOOL Start(BOOL paused, BOOL countDown);
    BOOL Stop();
    BOOL Pause(BOOL on);
    DWORD GetElapsedMs() const;
    void SetNotifyWindow(CWnd* wnd) { m_pNotify = wnd; }

    BOOL IsLedMode() const { return m_bLed; }
    BOOL IsRunning() const { return m_timing.IsRunning(); }
    BOOL IsPaused() const { return m_timing.IsPaused(); }
    const CClockTiming& Timing() const { return m_timing; }
    // The six characters the LED face shows now.
    void GetShownDigits(char out[7]) const;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void LayoutFace();
    void ClampToParent(RECT& rc) const;
    void MoveInsideParent(int width, int height);
    void OnTick();
    void DrawFace(HDC dc);
    void DrawLed(HDC dc);
    void DrawDial(HDC dc);

    int m_nCenterX = 0, m_nCenterY = 0, m_nPointerSize = 0;
    HBITMAP m_hDial = nullptr;                 // the skin's
    HPEN m_hHandPen = nullptr, m_hSecondPen = nullptr;
    CClockTiming m_timing;
    CWnd* m_pNotify = nullptr;
    BOOL m_bLed = FALSE;
    UINT_PTR m_nTimer = 0;
    CLedDigits m_led;
    COLORREF m_crLedBack = 0;
    HPEN m_hLedPen = nullptr;
    int m_nLedMarginX = 0, m_nLedMarginY = 0;
    CTypingAspect* m_pDeskAspect = nullptr;
};
