/*
 * Plays a range of frames from a bitmap strip in a child window. SetStrip takes the bitmaps and
 * counts the frames, SetFrameRange may then narrow the range, and Play sizes the window to one
 * frame and starts the timer. Each tick runs Step, which advances m_frames and draws through
 * DrawFrame; WM_PAINT uses DrawFrame alone, so repainting does not advance the animation.
 */
#include "SpriteAnimWnd.h"
#include "../../app/DrawHelpers.h"

namespace {
const char kSpriteClass[] = "KeyloomSprite";
}

CSpriteAnimWnd::~CSpriteAnimWnd()
{
    // The window goes first, so that no paint or tick can reach bitmaps already deleted.
    if (IsWindow()) DestroyWindow();
    FreeBitmaps();
}

BOOL CSpriteAnimWnd::Create(int x, int y, CWnd* parent)
{
    if (!RegisterWindowClass(kSpriteClass, 0)) return FALSE;
    m_x = x;
    m_y = y;
    return CreateEx(0, kSpriteClass, "", WS_CHILD | WS_VISIBLE, x, y, 0, 0, parent ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(1));
}

void CSpriteAnimWnd::StopTimer()
{
    if (m_nTimer && IsWindow()) KillTimer(m_nTimer);
    m_nTimer = 0;
}

void CSpriteAnimWnd::FreeBitmaps()
{
    // The background is deleted in every case, the strip only when it was handed over as owned.
    if (m_hStrip && m_bOwnsStrip) ::DeleteObject(m_hStrip);
    if (m_hBackground) ::DeleteObject(m_hBackground);
    if (m_hOffscreen) ::DeleteObject(m_hOffscreen);
    m_hStrip = m_hBackground = m_hOffscreen = nullptr;
}

void CSpriteAnimWnd::MakeOffscreen()
{
    if (m_hOffscreen || !IsWindow() || m_nFrameWidth <= 0 || m_nFrameHeight <= 0) return;
    // The window's DC gives a colour bitmap; a fresh memory DC would give a monochrome one.
    HDC dc = ::GetDC(m_hWnd);
    m_hOffscreen = ::CreateCompatibleBitmap(dc, m_nFrameWidth, m_nFrameHeight);
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CSpriteAnimWnd::SetStrip(HBITMAP strip, HBITMAP background, COLORREF backColor, int frameWidth, int frameHeight,
                              BOOL ownsStrip, BOOL transparent)
{
    StopTimer();
    FreeBitmaps();
    m_hStrip = strip;
    m_hBackground = background;
    m_crBack = backColor;
    m_nFrameWidth = frameWidth;
    m_nFrameHeight = frameHeight;
    m_bOwnsStrip = ownsStrip ? 1 : 0;
    m_bTransparent = transparent ? 1 : 0;
    BITMAP bm{};
    if (strip && ::GetObjectA(strip, sizeof bm, &bm) && frameWidth >= 1 && frameHeight >= 1 &&
        bm.bmWidth >= frameWidth && bm.bmHeight >= frameHeight) {
        // The added 1 accepts a strip one pixel short: 79 pixels with frames 20 wide still make 4
        // columns.
        m_nColumns = (bm.bmWidth + 1) / frameWidth;
        m_nRows = (bm.bmHeight + 1) / frameHeight;
        m_frames.first = 0;
        m_frames.last = m_nColumns * m_nRows - 1;
        MakeOffscreen();
        return TRUE;
    }
    // Ownership passes even on failure: the new background, and the strip if owned, are deleted
    // here.
    FreeBitmaps();
    m_nColumns = m_nRows = 0;
    return FALSE;
}

void CSpriteAnimWnd::SetFrameRange(int first, int last)
{
    const int count = m_nColumns * m_nRows;
    m_frames.first = first;
    // The end is cut to the last frame; first is taken as given. SetStrip resets both, so call
    // this after it.
    m_frames.last = last < count ? last : count - 1;
}

BOOL CSpriteAnimWnd::Play(int interval)
{
    if (!IsWindow() || !m_hStrip) return FALSE;
    StopTimer();
    SetWindowPos(nullptr, m_x, m_y, m_nFrameWidth, m_nFrameHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    MakeOffscreen();
    m_frames.current = m_frames.first;
    m_nInterval = interval;
    // Must come before Step, which may stop the timer again; an interval of 0 draws once with no
    // timer.
    if (interval) m_nTimer = SetTimer(IDT_SPRITE_FRAME, static_cast<UINT>(interval));
    Step();
    return TRUE;
}

void CSpriteAnimWnd::Step()
{
    // While hidden or minimized nothing advances, but the timer runs on, so play resumes at the
    // same frame.
    if (!IsWindow() || !IsWindowVisible() || ::IsIconic(::GetAncestor(m_hWnd, GA_ROOT))) return;
    // The frame is drawn even when this ends the animation, and stays on show.
    if (!m_frames.Advance()) StopTimer();
    HDC dc = ::GetDC(m_hWnd);
    DrawFrame(dc);
    ::ReleaseDC(m_hWnd, dc);
}

void CSpriteAnimWnd::DrawFrame(HDC dc)
{
    if (!m_hStrip || m_nColumns <= 0) return;
    MakeOffscreen();
    // Backdrop and sprite are combined off screen and copied in one go, which avoids flicker.
    HDC off = ::CreateCompatibleDC(dc);
    HDC src = ::CreateCompatibleDC(dc);
    HGDIOBJ oldOff = ::SelectObject(off, m_hOffscreen);
    RECT rc{0, 0, m_nFrameWidth, m_nFrameHeight};
    if (m_hBackground) {
        HGDIOBJ old = ::SelectObject(src, m_hBackground);
        ::BitBlt(off, 0, 0, m_nFrameWidth, m_nFrameHeight, src, 0, 0, SRCCOPY);
        ::SelectObject(src, old);
    } else {
        HBRUSH brush = ::CreateSolidBrush(m_crBack);
        ::FillRect(off, &rc, brush);
        ::DeleteObject(brush);
    }
    const int f = m_frames.current;
    // Frames count row by row: with 4 columns and frames of 20 by 30, frame 5 is column 1, row 1,
    // at 20, 30.
    const int sx = (f % m_nColumns) * m_nFrameWidth, sy = (f / m_nColumns) * m_nFrameHeight;
    HGDIOBJ oldSrc = ::SelectObject(src, m_hStrip);
    if (m_bTransparent) TransparentBlit(off, 0, 0, m_nFrameWidth, m_nFrameHeight, src, sx, sy);
    else ::BitBlt(off, 0, 0, m_nFrameWidth, m_nFrameHeight, src, sx, sy, SRCCOPY);
    ::SelectObject(src, oldSrc);
    ::BitBlt(dc, 0, 0, m_nFrameWidth, m_nFrameHeight, off, 0, 0, SRCCOPY);
    ::SelectObject(off, oldOff);
    ::DeleteDC(src);
    ::DeleteDC(off);
}

LRESULT CSpriteAnimWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TIMER:
        if (wParam == IDT_SPRITE_FRAME) {
            Step();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        DrawFrame(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        StopTimer();
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
