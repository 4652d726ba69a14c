/*
 * Draws and runs a scroll bar window, horizontal or vertical, from a skin bitmap or, without a
 * fitting one, from the system's pieces. Sizes, thumb places and hit tests come from m_layout;
 * Recompute feeds it the window size and caches the thumb offsets, so it must follow each change
 * of size or scroll data. WindowProc passes mouse and timer messages to handlers that share the
 * pressed part, the hot part and the drag delta, and these tell the parent through Notify. The bar
 * does not change its own position: the thumb stays moved when the parent answers with
 * SetScrollPos or SetScrollInfo.
 */
#include "SkinScrollBar.h"
#include "ControlPaint.h"
#include "OffscreenDC.h"
#include "../../app/DrawHelpers.h"
#include <algorithm>
#include <cstdlib>

namespace {
const char kClassName[] = "KeyloomSkinScrollBar";
// Pause between repeated steps while a button is held; the wait before the first repeat is the
// system's double-click time.
const UINT kRepeatMs = 100;
const int kDefaultButton = 16;

// Windows NT 4 stretches the strips best in halftone.
bool IsWindowsNT4()
{
    // GetVersionExA fails unless the size member is filled in first; a failure counts as not NT 4.
    OSVERSIONINFOA info = {sizeof info};
    return ::GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 4;
}

// The SB_LINE and SB_PAGE codes have the same values for both directions, so one table serves
// both. The result -1 marks parts that do not repeat while held, which OnTimer relies on.
int CodeOf(ScrollBarPart part)
{
    switch (part) {
    case SBP_ARROW1: return SB_LINEUP;
    case SBP_ARROW2: return SB_LINEDOWN;
    case SBP_PAGE1: return SB_PAGEUP;
    case SBP_PAGE2: return SB_PAGEDOWN;
    default: return -1;
    }
}
}

CSkinScrollBar::~CSkinScrollBar()
{
    // Destroying the window here, while the object is still a CSkinScrollBar, lets WM_DESTROY
    // reach this class's WindowProc; from the base destructor the override would no longer be
    // called.
    if (IsWindow()) DestroyWindow();
}

BOOL CSkinScrollBar::Create(DWORD flags, const RECT& rect, CWnd* parent, UINT id, CControlAspect* aspect)
{
    // The aspect and the direction must be set before CreateEx, because WM_CREATE arrives inside
    // that call and TakeSkinSizes already reads them.
    m_pAspect = aspect;
    m_bVertical = (flags & SSB_VERTICAL) != 0;
    m_bHomeEnd = (flags & SSB_HOMEEND) != 0;
    m_layout.vertical = m_bVertical != FALSE;
    m_layout.homeEnd = m_bHomeEnd != FALSE;
    if (!RegisterWindowClass(kClassName, 0)) return FALSE;
    return CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

// Returns null without an aspect, without a bitmap for this direction, or when the bitmap is too
// small; bm is filled just on success. Paint takes null as the sign to draw the plain look.
HBITMAP CSkinScrollBar::StripBitmap(BITMAP* bm) const
{
    if (!m_pAspect) return nullptr;
    BITMAP info{};
    HBITMAP strip = m_bVertical ? m_pAspect->GetVScrollBitmap(&info) : m_pAspect->GetHScrollBitmap(&info);
    if (!strip) return nullptr;
    const int across = m_bVertical ? info.bmWidth : info.bmHeight;
    const int along = m_bVertical ? info.bmHeight : info.bmWidth;
    // A strip too small for its cells is no strip: the bar draws its plain look.
    if (!ScrollStripFits(across, along, m_layout.button, m_layout.thumbEnd)) return nullptr;
    if (bm) *bm = info;
    return strip;
}

// The strip holds two columns side by side, so the bar is half as thick as the bitmap: a vertical
// strip 32 pixels wide gives 16. Without a strip the bar is as thick as a button is long.
int CSkinScrollBar::StripThickness() const
{
    BITMAP bm{};
    if (!StripBitmap(&bm)) return m_layout.button;
    return (m_bVertical ? bm.bmWidth : bm.bmHeight) / 2;
}

// The button and thumb-end sizes must be taken before StripThickness, which checks the strip
// against them.
void CSkinScrollBar::TakeSkinSizes()
{
    m_layout.button = m_pAspect && m_pAspect->m_nScrollButtonSize > 0 ? m_pAspect->m_nScrollButtonSize : kDefaultButton;
    m_layout.thumbEnd = m_pAspect ? std::max(0, m_pAspect->m_nScrollThumbEnd) : 6;
    m_nThickness = StripThickness();
}

void CSkinScrollBar::Recompute()
{
    m_layout.length = m_bVertical ? m_nHeight : m_nWidth;
    m_layout.thickness = m_bVertical ? m_nWidth : m_nHeight;
    m_nThumbOffset = m_layout.ThumbOffset(0);
    // The drag delta is kept across a recompute, so a range or size change during a drag places
    // the thumb by the same mouse travel. With no drag the delta is 0 and both offsets are equal.
    m_nDragOffset = m_layout.ThumbOffset(m_nDragDelta);
}

// The size given across the bar is ignored in favour of the skin's thickness: cx for a vertical
// bar, cy for a horizontal one.
void CSkinScrollBar::MoveBar(int x, int y, int cx, int cy)
{
    if (!IsWindow()) return;
    if (m_bVertical) MoveWindow(x, y, m_nThickness, cy);
    else MoveWindow(x, y, cx, m_nThickness);
}

// The thickness may change here, but the window keeps its rectangle until MoveBar is called.
void CSkinScrollBar::SetSkin(CControlAspect* aspect)
{
    m_pAspect = aspect;
    TakeSkinSizes();
    Recompute();
    if (IsWindow()) Invalidate(FALSE);
}

int CSkinScrollBar::SetScrollInfo(const SCROLLINFO* info, BOOL redraw)
{
    if (!info) return m_layout.pos;
    m_layout.SetInfo(info->fMask, info->nMin, info->nMax, static_cast<int>(info->nPage), info->nPos);
    if (info->fMask & SIF_DISABLENOSCROLL) m_bDisabled = TRUE;
    Recompute();
    if (redraw) Redraw();
    return m_layout.pos;
}

int CSkinScrollBar::SetScrollPos(int pos)
{
    // While the thumb is dragged a new position is refused and the old one returned. The drag is
    // measured from m_layout.pos, so a parent that echoes SB_THUMBTRACK back must not shift that
    // start.
    if (IsThumbDragging()) return m_layout.pos;
    m_layout.pos = m_layout.ClampPos(pos);
    Recompute();
    Redraw();
    return m_layout.pos;
}

void CSkinScrollBar::GetScrollInfo(int* max, int* min, int* pos, int* page) const
{
    if (max) *max = m_layout.max;
    if (min) *min = m_layout.min;
    if (pos) *pos = m_layout.pos;
    if (page) *page = m_layout.page;
}

// --- painting ----------------------------------------------------------------------------------

void CSkinScrollBar::Redraw()
{
    // Scroll data may be set before the window exists; then just the numbers change.
    if (!IsWindow()) return;
    CClientDC client(m_hWnd);
    COffscreenDC buffer(&client, FALSE);
    Paint(buffer);
    buffer.CopyToTarget();
}

void CSkinScrollBar::Paint(CDC& dc)
{
    HPALETTE oldPalette = m_pAspect ? m_pAspect->SelectAspectPalette(dc) : nullptr;
    if (IsWindowsNT4()) {
        // Setting HALFTONE requires the brush origin to be set again afterwards, or brushes come
        // out misaligned.
        dc.SetStretchBltMode(HALFTONE);
        ::SetBrushOrgEx(dc, 0, 0, nullptr);
    }
    if (HBITMAP strip = StripBitmap(nullptr)) PaintStrip(dc, strip);
    else PaintPlain(dc);
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
}

// Column 0 holds four states of the first arrow, then four of the second, each B + M long. Column
// 1 holds four states each of home and end, B long, then the track pixel and the thumb pieces.
// With B = 16 and M = 6, the second arrow in state 2 starts at (4 + 2) * 22 = 132; in column 1 the
// track is at 128, the thumb's first end at 129, its body at 135 and its last end at 141.
void CSkinScrollBar::PaintStrip(CDC& dc, HBITMAP strip)
{
    BitmapDC src(dc, strip);
    if (!src) return;
    const int T = StripThickness(), B = m_layout.button, M = m_layout.thumbEnd, L = m_layout.length;
    enum Mode { Copy, Stretch, Transparent };
    // One piece: dstLen pixels at dstAlong from srcLen pixels at srcAlong of a strip column.
    auto put = [&](int dstAlong, int dstLen, int srcAlong, int srcLen, int column, Mode mode) {
        // Empty pieces are skipped, such as the thumb ends when M is 0.
        if (dstLen <= 0 || srcLen <= 0) return;
        int x = 0, y = dstAlong, w = T, h = dstLen, sx = column * T, sy = srcAlong, sw = T, sh = srcLen;
        // Pieces are described as for a vertical bar; a horizontal one swaps the axes of both
        // target and source.
        if (!m_bVertical) {
            std::swap(x, y);
            std::swap(w, h);
            std::swap(sx, sy);
            std::swap(sw, sh);
        }
        if (mode == Stretch) dc.StretchBlt(x, y, w, h, src.dc(), sx, sy, sw, sh, SRCCOPY);
        else if (mode == Transparent) TransparentBlit(dc, x, y, w, h, src.dc(), sx, sy);
        else dc.BitBlt(x, y, w, h, src.dc(), sx, sy, SRCCOPY);
    };
    auto state = [&](ScrollBarPart part) {
        return ScrollButtonState(part, m_bDisabled != FALSE, m_nActivePart, m_nHotPart, m_bButtonDown != FALSE);
    };

    if (m_bHomeEnd) {
        put(0, B, state(SBP_HOME) * B, B, 1, Copy);
        put(L - B, B, (4 + state(SBP_END)) * B, B, 1, Copy);
    }
    const int arrow = B + M;
    put(m_bHomeEnd ? B : 0, arrow, state(SBP_ARROW1) * arrow, arrow, 0, Copy);
    put((m_bHomeEnd ? L - B : L) - arrow, arrow, (4 + state(SBP_ARROW2)) * arrow, arrow, 0, Copy);
    const int trackStart = m_layout.TrackStart();
    put(trackStart, m_layout.TrackLength(), 8 * B, 1, 1, Stretch);
    // A disabled bar shows its track without a thumb.
    if (m_bDisabled) return;
    const int start = trackStart + GetThumbOffset(), thumb = m_layout.ThumbLength();
    // The ends lie M pixels outside the thumb's own length. They are drawn after the arrows and
    // the track so that these show through their transparent pixels.
    put(start - M, M, 8 * B + 1, M, 1, Transparent);
    put(start, thumb, 8 * B + 1 + M, 1, 1, Stretch);
    put(start + thumb, M, 8 * B + 2 * M + 1, M, 1, Transparent);
}

void CSkinScrollBar::PaintPlain(CDC& dc)
{
    // Without a strip: the system's scroll-bar pieces in the same places.
    RECT client = {0, 0, m_nWidth, m_nHeight};
    dc.FillSolidRect(client, ::GetSysColor(COLOR_SCROLLBAR));
    const int B = m_layout.button, M = m_layout.thumbEnd, L = m_layout.length;
    auto rectAlong = [&](int along, int len) {
        return m_bVertical ? RECT{0, along, m_nWidth, along + len} : RECT{along, 0, along + len, m_nHeight};
    };
    auto flags = [&](ScrollBarPart part) -> UINT {
        const int s = ScrollButtonState(part, m_bDisabled != FALSE, m_nActivePart, m_nHotPart, m_bButtonDown != FALSE);
        // State 3 is drawn inactive and state 2 pushed; the other states look alike here.
        return s == 3 ? DFCS_INACTIVE : s == 2 ? DFCS_PUSHED | DFCS_FLAT : 0;
    };
    if (m_bHomeEnd) {
        RECT home = rectAlong(0, B), end = rectAlong(L - B, B);
        ::DrawFrameControl(dc, &home, DFC_BUTTON, DFCS_BUTTONPUSH | flags(SBP_HOME));
        ::DrawFrameControl(dc, &end, DFC_BUTTON, DFCS_BUTTONPUSH | flags(SBP_END));
    }
    RECT up = rectAlong(m_bHomeEnd ? B : 0, B), down = rectAlong((m_bHomeEnd ? L - B : L) - B, B);
    ::DrawFrameControl(dc, &up, DFC_SCROLL, (m_bVertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | flags(SBP_ARROW1));
    ::DrawFrameControl(dc, &down, DFC_SCROLL, (m_bVertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | flags(SBP_ARROW2));
    if (m_bDisabled) return;
    // Body and both ends form one raised box, covering the same pixels as the strip's thumb: a
    // length of 40 with M = 6 gives 52.
    RECT thumb = rectAlong(m_layout.TrackStart() + GetThumbOffset() - M, m_layout.ThumbLength() + 2 * M);
    dc.FillSolidRect(thumb, ::GetSysColor(COLOR_BTNFACE));
    ::DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

// --- mouse ---------------------------------------------------------------------------------------

BOOL CSkinScrollBar::Notify(int code, int pos)
{
    // The handle is copied because the object may be deleted during SendMessage. The check
    // afterwards compares just the pointer; on FALSE the caller must return without touching a
    // member.
    const HWND self = m_hWnd;
    const HWND parent = ::GetParent(self);
    if (parent)
        ::SendMessageA(parent, m_bVertical ? WM_SKINVSCROLL : WM_SKINHSCROLL, MakeSkinScrollWParam(code, pos),
                       reinterpret_cast<LPARAM>(this));
    // The parent may have destroyed the bar while it answered.
    return ::IsWindow(self) && FromHandlePermanent(self) == this;
}

ScrollBarPart CSkinScrollBar::PartAtCursor() const
{
    // The cursor is asked for directly because a timer message carries no mouse position.
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    return m_layout.HitTest(pt, GetThumbOffset());
}

// Drops a press without telling the parent; clearing the delta puts the thumb back at the bar's
// own position.
void CSkinScrollBar::EndButton()
{
    if (m_nTimer) KillTimer(IDT_SKINSCROLL_REPEAT);
    m_nTimer = 0;
    m_bButtonDown = FALSE;
    m_nActivePart = SBP_NONE;
    m_nDragDelta = 0;
    m_nDragOffset = m_nThumbOffset;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CSkinScrollBar::OnLButtonDown(POINT pt)
{
    if (m_bDisabled) return;
    // The part under the press, also when no move announced it.
    if (!m_bButtonDown) m_nActivePart = m_nHotPart = m_layout.HitTest(pt, GetThumbOffset());
    if (m_nActivePart == SBP_NONE) return;
    m_bButtonDown = TRUE;
    ::SetCapture(m_hWnd);
    switch (m_nActivePart) {
    case SBP_ARROW1:
    case SBP_ARROW2:
    case SBP_PAGE1:
    case SBP_PAGE2: {
        m_nRepeatPhase = 0;
        // The first step is sent at once below; OnTimer shortens this long first wait to
        // kRepeatMs.
        m_nTimer = SetTimer(IDT_SKINSCROLL_REPEAT, ::GetDoubleClickTime());
        Redraw();
        const int pos = m_layout.pos;
        const int code = CodeOf(m_nActivePart);
        // A page step carries its target, unclamped: with position 10 and page 20, paging back
        // sends -10, which SetScrollPos clamps if the parent hands it over. A line step carries
        // the current position. Notify comes last because the bar may be gone afterwards.
        Notify(code, m_nActivePart == SBP_PAGE1 ? pos - m_layout.page
                     : m_nActivePart == SBP_PAGE2 ? pos + m_layout.page : pos);
        return;
    }
    case SBP_THUMB:
        m_ptPress = pt;
        m_nDragDelta = 0;
        m_nDragOffset = m_nThumbOffset;
        Redraw();
        return;
    default:   // home and end answer at the release
        Redraw();
        return;
    }
}

void CSkinScrollBar::OnMouseMove(POINT pt)
{
    // TrackMouseEvent reports one leave per request, so WM_MOUSELEAVE clears the flag and the next
    // move asks again.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
    if (m_bDisabled) return;
    const ScrollBarPart part = m_layout.HitTest(pt, GetThumbOffset());
    if (IsThumbDragging()) {
        const int across = std::abs(m_layout.Across(pt) - m_layout.Across(m_ptPress));
        // Too far across the bar: the thumb goes back to where the drag began.
        const int delta = across > m_nDragTolerance ? 0 : m_layout.Along(pt) - m_layout.Along(m_ptPress);
        // Moves that leave the delta unchanged, such as those straight across the bar within the
        // tolerance, send nothing.
        if (delta != m_nDragDelta) {
            m_nDragDelta = delta;
            m_nDragOffset = m_layout.ThumbOffset(delta);
            // A thumb back where it started stands for the position it started at.
            const int pos = m_nDragOffset == m_nThumbOffset ? m_layout.pos : m_layout.PositionAt(m_nDragOffset);
            if (!Notify(SB_THUMBTRACK, pos)) return;
            Redraw();
        }
    }
    // During a press the active part stays the one pressed, so the release can be compared with
    // it.
    if (!m_bButtonDown) m_nActivePart = part;
    if (part != m_nHotPart) {
        m_nHotPart = part;
        Redraw();
    }
}

void CSkinScrollBar::OnLButtonUp(POINT pt)
{
    if (m_nTimer) KillTimer(IDT_SKINSCROLL_REPEAT);
    m_nTimer = 0;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (!m_bButtonDown) return;
    if (IsThumbDragging() && m_nDragDelta != 0) {
        const int pos = m_nDragOffset == m_nThumbOffset ? m_layout.pos : m_layout.PositionAt(m_nDragOffset);
        // The drag state is cleared before the parent is told, since SetScrollPos refuses a
        // position while a drag runs.
        m_nDragDelta = 0;
        m_bButtonDown = FALSE;
        m_nActivePart = SBP_NONE;
        if (!Notify(SB_THUMBPOSITION, pos)) return;
        // The thumb now goes to m_layout.pos: where the parent put it, or back to the start if it
        // set nothing.
        Recompute();
        Redraw();
        return;
    }
    const ScrollBarPart pressed = m_nActivePart;
    m_bButtonDown = FALSE;
    m_nDragDelta = 0;
    // Releasing on another part cancels home and end, which notify just below. Arrows and pages
    // were already reported at the press.
    if (m_layout.HitTest(pt, GetThumbOffset()) != pressed) {
        Redraw();
        return;
    }
    m_nActivePart = SBP_NONE;
    Redraw();
    if (pressed == SBP_HOME) Notify(SB_TOP, m_layout.pos);
    else if (pressed == SBP_END) Notify(SB_BOTTOM, m_layout.pos);
}

void CSkinScrollBar::OnTimer()
{
    if (m_nRepeatPhase == 0) {
        m_nRepeatPhase = 1;
        // Setting a timer with the same id replaces the running one, so just the interval changes.
        m_nTimer = SetTimer(IDT_SKINSCROLL_REPEAT, kRepeatMs);
    }
    if (!m_bButtonDown) {
        KillTimer(IDT_SKINSCROLL_REPEAT);
        m_nTimer = 0;
        return;
    }
    const ScrollBarPart part = PartAtCursor();
    const int code = CodeOf(m_nActivePart);
    // Off the pressed part the steps pause, but the timer runs on, so they resume when the cursor
    // returns.
    if (code >= 0 && part == m_nActivePart) {
        Notify(code, m_layout.pos);
    } else if (part == SBP_THUMB && (m_nActivePart == SBP_PAGE1 || m_nActivePart == SBP_PAGE2)) {
        // The thumb has reached the cursor.
        KillTimer(IDT_SKINSCROLL_REPEAT);
        // Paging stays off for the rest of this press, even if the cursor leaves the thumb again.
        m_nTimer = 0;
    }
}

void CSkinScrollBar::OnCancelMode()
{
    // This must be read before EndButton, which clears the delta. EndButton in turn comes before
    // Notify, so that the parent may set a position again.
    const bool moved = IsThumbDragging() && m_nDragDelta != 0;
    EndButton();
    // The parent followed the drag: it goes back to the bar's own position.
    if (moved && !Notify(SB_THUMBPOSITION, m_layout.pos)) return;
    Invalidate(FALSE);
}

LRESULT CSkinScrollBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // With the mouse captured, coordinates can be negative: the word 0xFFFB must be read as -5,
    // not 65531.
    const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_CREATE:
        if (CWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
        TakeSkinSizes();
        return 0;
    case WM_SIZE:
        m_nWidth = LOWORD(lParam);
        m_nHeight = HIWORD(lParam);
        Recompute();
        Invalidate(FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, because WM_PAINT covers the bar from an off-screen
        // picture and erasing first would flicker.
        return 1;
    case WM_PAINT: {
        CPaintDC paint(m_hWnd);
        COffscreenDC buffer(&paint, TRUE);
        Paint(buffer);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Taking the focus also means that losing it during a press reaches the bar as
        // WM_KILLFOCUS, which ends the press.
        SetFocus();
        Default();
        OnLButtonDown(pt);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(pt);
        return 0;
    case WM_MOUSELEAVE:
        m_bTrackingLeave = false;
        // While a button is held the pressed and hot parts are kept, although the mouse has left.
        if (!m_bButtonDown && (m_nHotPart != SBP_NONE || m_nActivePart != SBP_NONE)) {
            m_nHotPart = m_nActivePart = SBP_NONE;
            Redraw();
        }
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(pt);
        return 0;
    case WM_TIMER:
        if (wParam == IDT_SKINSCROLL_REPEAT) {
            OnTimer();
            return 0;
        }
        break;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        OnCancelMode();
        break;
    case WM_DESTROY:
        KillTimer(IDT_SKINSCROLL_REPEAT);
        m_nTimer = 0;
        m_bButtonDown = FALSE;
        m_nActivePart = m_nHotPart = SBP_NONE;
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
