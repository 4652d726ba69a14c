/*
 * Shows a clock as LED digits or as the skin's dial and turns a one-second window timer into
 * messages for a notification window. WM_CREATE takes the aspect, starts the timer and runs
 * LayoutFace, which copies colours, margins and dial measures into members and resizes the window.
 * Each timer message then goes through OnTick, which asks m_timing whether the limit is reached
 * and either redraws the face or reports the timeout. Painting uses the copied members, so a
 * change in the aspect shows after the next LayoutFace.
 */
#include "TimerWnd.h"
#include "../../skin/TypingAspect.h"

CTimerWnd::CTimerWnd() = default;

CTimerWnd::~CTimerWnd()
{
    // The pens belong to this class, while the dial bitmap is the skin's and is left alone. A pen
    // is null when its look was never laid out.
    for (HPEN pen : {m_hHandPen, m_hSecondPen, m_hLedPen})
        if (pen) ::DeleteObject(pen);
}

void CTimerWnd::SetLedMode(BOOL led)
{
    // Asking for the dial is a request: LayoutFace sets the flag back to TRUE when the skin has no
    // dial bitmap.
    m_bLed = led ? TRUE : FALSE;
    LayoutFace();
}

BOOL CTimerWnd::SetLimit(DWORD seconds) { return m_timing.SetLimit(seconds); }

BOOL CTimerWnd::Start(BOOL paused, BOOL countDown)
{
    if (!m_timing.Start(::GetTickCount(), paused, countDown)) return FALSE;
    // The extra tick shows the new state and notifies at once; the window timer is not restarted,
    // so the next tick may come in less than a second.
    OnTick();
    return TRUE;
}

BOOL CTimerWnd::Stop()
{
    if (!m_timing.Stop()) return FALSE;
    if (m_hWnd) {
        CClientDC dc(m_hWnd);
        DrawFace(dc);
    }
    return TRUE;
}

BOOL CTimerWnd::Pause(BOOL on) { return m_timing.Pause(::GetTickCount(), on); }

DWORD CTimerWnd::GetElapsedMs() const { return m_timing.GetElapsedMs(::GetTickCount()); }

void CTimerWnd::GetShownDigits(char out[7]) const
{
    if (m_timing.IsRunning()) {
        FormatClockDigits(m_timing.ShownSeconds(), out);
    } else {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        FormatTimeOfDayDigits(now, out);
    }
}

// ---- layout ----------------------------------------------------------------------------------

void CTimerWnd::ClampToParent(RECT& rc) const
{
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (rc.left < 0) ::OffsetRect(&rc, -rc.left, 0);
    if (rc.top < 0) ::OffsetRect(&rc, 0, -rc.top);
    if (!parent) return;
    RECT client;
    ::GetClientRect(parent, &client);
    // This comes last, so the right and bottom edges win when the window is larger than the
    // parent: width 120 in a client of 100 ends with left at -20.
    if (rc.right > client.right) rc.left = client.right - w;
    if (rc.bottom > client.bottom) rc.top = client.bottom - h;
    rc.right = rc.left + w;
    rc.bottom = rc.top + h;
}

void CTimerWnd::MoveInsideParent(int width, int height)
{
    RECT rc;
    GetWindowRect(&rc);
    HWND parent = ::GetParent(m_hWnd);
    if (parent) ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rc), 2);
    rc.right = rc.left + width;
    rc.bottom = rc.top + height;
    ClampToParent(rc);
    SetWindowPos(nullptr, rc.left, rc.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

void CTimerWnd::LayoutFace()
{
    CTypingAspect* a = m_pDeskAspect;
    if (!a || !m_hWnd) return;
    if (!m_bLed && !a->m_hEmulateBitmap) m_bLed = TRUE;     // no dial: the LED look
    if (m_bLed) {
        ::SetWindowRgn(m_hWnd, nullptr, TRUE);
        if (m_hLedPen) ::DeleteObject(m_hLedPen);
        m_hLedPen = ::CreatePen(PS_SOLID, 1, a->m_crLedNumber);
        m_crLedBack = a->m_crLedBack;
        m_nLedMarginX = a->m_nLedMarginX;
        m_nLedMarginY = a->m_nLedMarginY;
        const int used = m_led.Layout(a->m_nLedWidth, a->m_nLedHeight, a->m_nLedOutlineSize, a->m_nLedOutlineSize,
                                      a->m_crLedNumber);
        MoveInsideParent(used + 2 * m_nLedMarginX, a->m_nLedHeight + 2 * m_nLedMarginY);
        return;
    }
    ModifyStyle(WS_CAPTION, 0);
    m_hDial = a->m_hEmulateBitmap;
    m_nCenterX = a->m_nEmulateCenterX;
    m_nCenterY = a->m_nEmulateCenterY;
    m_nPointerSize = a->m_nEmulatePointerSize;
    if (m_hHandPen) ::DeleteObject(m_hHandPen);
    if (m_hSecondPen) ::DeleteObject(m_hSecondPen);
    m_hHandPen = ::CreatePen(PS_SOLID, 2, a->m_crPointerMinute);
    m_hSecondPen = ::CreatePen(PS_SOLID, 1, a->m_crPointerSecond);
    BITMAP bm{};
    ::GetObjectA(m_hDial, sizeof bm, &bm);
    MoveInsideParent(bm.bmWidth, bm.bmHeight);
}

// ---- timing and drawing ----------------------------------------------------------------------

void CTimerWnd::OnTick()
{
    if (m_timing.Tick(::GetTickCount())) {
        // At the limit the timeout message takes the place of both the redraw and WM_CLOCKTICK.
        // SendMessage returns after the handler has run, so the handler may already have changed
        // this clock.
        if (m_pNotify && m_pNotify->m_hWnd)
            m_pNotify->SendMessage(WM_CLOCKTIMEOUT, m_timing.Elapsed(), static_cast<LPARAM>(m_timing.Limit()));
        return;
    }
    if (m_hWnd) {
        CClientDC dc(m_hWnd);
        DrawFace(dc);
    }
    // While nothing is timed the face still follows the time of day, but the window gets no ticks.
    if (m_timing.IsRunning() && m_pNotify && m_pNotify->m_hWnd) m_pNotify->SendMessage(WM_CLOCKTICK, 0, 0);
}

void CTimerWnd::DrawFace(HDC dc)
{
    if (!dc || !m_pDeskAspect) return;
    HPALETTE old = m_pDeskAspect->SelectAspectPalette(dc);
    if (m_bLed) DrawLed(dc);
    else DrawDial(dc);
    if (old) ::SelectPalette(dc, old, FALSE);
}

void CTimerWnd::DrawLed(HDC dc)
{
    RECT rc;
    GetClientRect(&rc);
    ::SetBkColor(dc, m_crLedBack);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    char six[7];
    GetShownDigits(six);
    HGDIOBJ oldPen = ::SelectObject(dc, m_hLedPen);
    m_led.Draw(dc, m_nLedMarginX, m_nLedMarginY, six);
    ::SelectObject(dc, oldPen);
}

void CTimerWnd::DrawDial(HDC dc)
{
    if (!m_hDial) return;
    BITMAP bm{};
    ::GetObjectA(m_hDial, sizeof bm, &bm);
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ oldBmp = ::SelectObject(mem, m_hDial);
    ::BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, oldBmp);
    ::DeleteDC(mem);

    // The hands take the local time even while m_timing runs; the measured time is shown by the
    // LED look alone.
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const POINT centre = {m_nCenterX, m_nCenterY};
    const DialHands hands = ComputeDialHands(now.wHour, now.wMinute, now.wSecond, centre, m_nPointerSize);
    HGDIOBJ oldPen = ::SelectObject(dc, m_hHandPen);
    for (const POINT& end : {hands.hourEnd, hands.minuteEnd}) {
        ::MoveToEx(dc, centre.x, centre.y, nullptr);
        ::LineTo(dc, end.x, end.y);
    }
    ::SelectObject(dc, m_hSecondPen);
    ::MoveToEx(dc, centre.x, centre.y, nullptr);
    ::LineTo(dc, hands.secondEnd.x, hands.secondEnd.y);
    ::SelectObject(dc, oldPen);
}

LRESULT CTimerWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        if (CSkinPanelWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
        m_pDeskAspect = dynamic_cast<CTypingAspect*>(m_pAspect);
        if (!m_pDeskAspect) return -1;
        // This replaces a window given to SetNotifyWindow earlier, so that call has to come after
        // creation.
        m_pNotify = m_pParent;
        m_nTimer = SetTimer(IDT_CLOCK_TICK, 1000);
        LayoutFace();
        SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_TIMER:
        if (wParam == IDT_CLOCK_TICK) {
            OnTick();
            return 0;
        }
        break;
    case WM_DESTROY:
        if (m_nTimer) KillTimer(IDT_CLOCK_TICK);
        m_nTimer = 0;
        break;
    // The proposed rectangle is in screen coordinates. It is clamped in the parent's coordinates,
    // the window is moved there, and the clamped rectangle is written back so that the system's
    // drag goes on from the same place.
    case WM_MOVING: {
        RECT* proposed = reinterpret_cast<RECT*>(lParam);
        HWND parent = ::GetParent(m_hWnd);
        if (!proposed || !parent) break;
        RECT rc = *proposed;
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rc), 2);
        ClampToParent(rc);
        SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::MapWindowPoints(parent, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
        *proposed = rc;
        return TRUE;
    }
    case WM_PAINT: {
        CPaintDC dc(m_hWnd);
        DrawFace(dc);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Passing the click on as one on a caption lets Windows run its own move loop, which sends
        // WM_MOVING. Capture is released first so that the loop can take the mouse.
        if (!m_frame.IsFixed()) {
            ::ReleaseCapture();
            SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return CSkinPanelWnd::WindowProc(msg, wParam, lParam);
}
