/*
 * Gives a window a caption and borders painted from a skin bitmap, or in plain colours without
 * one. OnMessage is the entry point: at WM_CREATE the caption bits are taken out of the real
 * window style but kept in m_dwStyle, and sizing, hit testing and painting then go by m_dwStyle
 * and the metrics behind m_pMetrics. Attach must come before the window is created, or WM_CREATE
 * is missed. CSkinPanelWnd shows the use: it offers messages to the frame and passes on to CWnd
 * what the frame declines.
 */
#include "SkinFrame.h"
#include <algorithm>

// --- arithmetic --------------------------------------------------------------------------------

int SkinFrameHitTest(const FrameLayout& f, int x, int y)
{
    // x and y count from the window's upper left corner. The caption buttons are tested before the
    // sizing edges, so a button wins where the two overlap; without WS_SYSMENU no button answers.
    const int W = f.width, H = f.height, bw = f.buttonWidth, bh = f.buttonHeight, r = f.rightBorder;
    const int c = f.captionHeight;
    // The same sum as top in PlaceCaptionButtons, so both must change together. With a caption of
    // 30, buttons 18 high and a start of 0 it gives 7.
    const int yb = f.buttonYStart + (c - bh - f.buttonYStart) / 2 + 1;
    // The side and top grips are at most 4 pixels deep, however wide the skin draws its border.
    const int g = std::min(f.leftBorder, 4);
    if ((f.style & WS_SYSMENU) && y > yb) {
        if (y < yb + 16 && x >= g + 2 && x < g + 18) return HTSYSMENU;
        const bool inButtonRow = y < yb + bh;
        if ((f.style & WS_MINIMIZEBOX) && inButtonRow && x >= W - 3 * bw - r - 12 && x <= W - 2 * bw - r - 12)
            return HTMINBUTTON;
        if ((f.style & WS_MAXIMIZEBOX) && inButtonRow && x >= W - 2 * bw - r - 8 && x <= W - bw - r - 8)
            return HTMAXBUTTON;
        // The close button answers inside its caption rectangle only, like the other two; below it
        // the border and the client go on as usual.
        if (inButtonRow && x > W - r - bw - 4 && x <= W - r - 4) return HTCLOSE;
    }
    if (f.style & WS_THICKFRAME) {
        if (y <= c && x < g) return HTTOPLEFT;
        if (y <= g && x < g + c) return HTTOPLEFT;
        if (y <= g && x > W - g - c) return HTTOPRIGHT;
        if (y <= g + c && x > W - g) return HTTOPRIGHT;
        if (y <= g) return HTTOP;
        const int o = H - f.bottomHeight;
        if ((y > o - c && x < g) || (y > o && x < g + c)) return HTBOTTOMLEFT;
        if (y >= o - c && x > W - g) return HTBOTTOMRIGHT;
        if (y >= o && x > W - g - c) return HTBOTTOMRIGHT;
        if (y > o) return HTBOTTOM;
        if (x < g) return HTLEFT;
        if (x > W - g) return HTRIGHT;
    }
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a test for nonzero would take a
    // bordered window for a captioned one. A fixed window reports its caption as client area,
    // which keeps it from being dragged.
    if (y < c && (f.style & WS_CAPTION) == WS_CAPTION) return f.fixed ? HTCLIENT : HTCAPTION;
    return HTCLIENT;
}

// Works from right to left with gaps of 4 pixels. For a width of 300, buttons 20 wide, a right
// border of 4 and a start of 0, close lies at 272, maximize at 248 and minimize at 224.
CaptionButtonPlaces PlaceCaptionButtons(const FrameLayout& f)
{
    CaptionButtonPlaces p;
    const int bw = f.buttonWidth, bh = f.buttonHeight;
    p.top = (f.captionHeight - bh - f.buttonYStart) / 2 + f.buttonYStart + 1;
    int x = f.width + f.buttonXStart - bw - f.rightBorder - 4;
    p.close = x;
    // A window with just a minimize box still gets a maximize place, so its minimize box stays in
    // the third position, where the hit test looks for it.
    if (f.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        x -= 4 + bw;
        p.maximize = x;
    }
    if (f.style & WS_MINIMIZEBOX) {
        x -= 4 + bw;
        p.minimize = x;
    }
    return p;
}

// Prepares the rectangle for the default procedure, which runs afterwards and takes the system's
// thickness t off the sides. t is therefore given back here: with a left border of 5 and t 3 the
// left edge moves by 2 now and by 3 later.
RECT SkinNcCalcSize(const RECT& window, const SkinFrameMetrics& m, DWORD style, DWORD exStyle, bool maximized,
                    int t)
{
    RECT rc = window;
    if (!(style & WS_BORDER) && !(exStyle & WS_EX_WINDOWEDGE)) return rc;
    if (style & WS_BORDER) rc.top += (style & WS_CAPTION) == WS_CAPTION ? m.nCaptionHeight : m.nBottomHeight;
    // When maximized, the sides and the bottom are left to the default procedure, and the top
    // moves by the caption height less the left border.
    if (maximized) {
        rc.top -= m.nLeftBorder;
        return rc;
    }
    rc.top -= t;
    rc.left += m.nLeftBorder - t;
    rc.right += t - m.nRightBorder;
    rc.bottom += t - m.nBottomHeight;
    return rc;
}

// At this size or above, the stretched strips between the corner pieces in DrawCaption and
// DrawBorders get no negative width, and the side borders no negative height.
SIZE SkinMinTrackSize(const SkinFrameMetrics& m)
{
    SIZE s;
    s.cx = std::max(m.nLeftBorder + m.nRightBorder + m.nWidthLeftTop + m.nWidthRightTop,
                    m.nWidthLeftBottom + m.nWidthRightBottom);
    s.cy = m.nBottomHeight + m.nCaptionHeight;
    return s;
}

// --- the frame ---------------------------------------------------------------------------------

const SkinFrameMetrics CSkinFrame::s_empty{};

// m_pMetrics starts at the shared all-zero metrics, and the later assignments also give it a valid
// address, so the methods read through it without a null test.
CSkinFrame::CSkinFrame() : m_pMetrics(&s_empty)
{
    m_copy.crText = 0xFFFFFF;
    m_copy.crShadow = 0x808080;
}

CSkinFrame::~CSkinFrame()
{
    if (m_bOwnsCopy) FreeFrameMetrics(m_copy);
}

// Keeps pointers into aspect rather than copies, so aspect must outlive its use here. A null
// aspect gives the empty metrics and the frame's own region.
void CSkinFrame::Attach(CWnd* wnd, CControlAspect* aspect)
{
    m_pWnd = wnd;
    m_pAspect = aspect;
    m_pMetrics = aspect ? &aspect->m_frameWindow : &s_empty;
    m_pRegion = aspect ? &aspect->m_rgnWindow : &m_ownRegion;
}

// Replaces the metrics by a copy of the caller's, or goes back to those of the aspect on null.
// With ownsHandles the frame takes over the handles in the copy and frees them at the next call or
// in the destructor, so the caller must not.
BOOL CSkinFrame::SetFrameMetrics(const SkinFrameMetrics* metrics, BOOL ownsHandles, BOOL buildRegion)
{
    // The old handles go first, so metrics must not carry a handle the frame owns at that moment.
    if (m_bOwnsCopy) FreeFrameMetrics(m_copy);
    m_bOwnsCopy = 0;
    if (metrics) {
        m_copy = *metrics;
        m_bOwnsCopy = ownsHandles ? 1 : 0;
        if (buildRegion) m_ownRegion.Build(&m_copy);
        else m_ownRegion.Free();
        m_pMetrics = &m_copy;
        m_pRegion = &m_ownRegion;
    } else {
        m_pMetrics = m_pAspect ? &m_pAspect->m_frameWindow : &s_empty;
        m_pRegion = m_pAspect ? &m_pAspect->m_rgnWindow : &m_ownRegion;
    }
    RecalcFrame();
    return TRUE;
}

FrameLayout CSkinFrame::Layout() const
{
    FrameLayout f;
    const SkinFrameMetrics& m = *m_pMetrics;
    if (HasWindow()) {
        RECT wr;
        m_pWnd->GetWindowRect(&wr);
        f.width = wr.right - wr.left;
        f.height = wr.bottom - wr.top;
    }
    f.captionHeight = m.nCaptionHeight;
    f.leftBorder = m.nLeftBorder;
    f.rightBorder = m.nRightBorder;
    f.bottomHeight = m.nBottomHeight;
    f.buttonXStart = m.nButtonXStart;
    f.buttonYStart = m.nButtonYStart;
    const BitmapExtent buttons = BitmapSize(m.hButtonBitmap);
    // The button bitmap is a grid of 5 columns and 3 rows. Below 5 by 3 pixels a cell would have a
    // side of zero, so the aspect's default size is taken instead.
    if (m.hButtonBitmap && buttons.cx >= 5 && buttons.cy >= 3) {
        f.buttonWidth = buttons.cx / 5;
        f.buttonHeight = buttons.cy / 3;
    } else if (m_pAspect) {
        f.buttonWidth = m_pAspect->m_nDefCaptionBtnWidth;
        f.buttonHeight = m_pAspect->m_nDefCaptionBtnHeight;
    }
    // The remembered style is used, as the real one has lost its caption bits.
    f.style = m_dwStyle;
    f.fixed = m_bFixed != 0;
    return f;
}

int CSkinFrame::HitTest(int x, int y) const { return SkinFrameHitTest(Layout(), x, y); }

int CSkinFrame::SystemFrameThickness() const
{
    // What the system itself takes off for the window's real style, asked of the default
    // procedure on a sample rectangle (its frame metrics differ between systems).
    if (!HasWindow()) return 0;
    // With wParam FALSE the message takes a single RECT. Left starts at 0, so its value afterwards
    // is the thickness of the system's frame.
    RECT sample = {0, 0, 1000, 1000};
    ::DefWindowProcA(m_pWnd->m_hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&sample));
    return std::max(0, static_cast<int>(sample.left));
}

void CSkinFrame::NcCalcSize(RECT* rect)
{
    *rect = SkinNcCalcSize(*rect, *m_pMetrics, m_dwStyle, m_dwExStyle, HasWindow() && ::IsZoomed(m_pWnd->m_hWnd),
                           SystemFrameThickness());
}

// Resizes the window around its present client area, so that the client keeps its size under new
// borders. A client of 200 by 100 with side borders of 5, a caption of 30 and a bottom of 5 makes
// 210 by 135.
void CSkinFrame::RecalcFrame()
{
    if (!HasWindow()) return;
    RECT client;
    m_pWnd->GetClientRect(&client);
    if (!(m_dwStyle & WS_BORDER)) return;
    const SkinFrameMetrics& m = *m_pMetrics;
    const int w = client.right + m.nLeftBorder + m.nRightBorder;
    const int h = client.bottom + m.nBottomHeight +
                  ((m_dwStyle & WS_CAPTION) == WS_CAPTION ? m.nCaptionHeight : m.nBottomHeight);
    m_pWnd->SetWindowPos(nullptr, 0, 0, w, h, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Changes the real style and m_dwStyle together, keeping added caption bits out of the real one.
// The return value is that of the first style change alone.
BOOL CSkinFrame::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    if (!HasWindow()) return FALSE;
    HWND hWnd = m_pWnd->m_hWnd;
    if ((remove & WS_CAPTION) == WS_CAPTION) {
        remove |= WS_SYSMENU;
        // Without WS_SYSMENU the skin's restore button no longer answers, so a maximized window is
        // restored first.
        if (::IsZoomed(hWnd)) ::ShowWindow(hWnd, SW_RESTORE);
    }
    // The caption stays remembered if it is being added, or was there and is not being removed. If
    // both add and remove carry it, add wins.
    const bool captioned = (add & WS_CAPTION) == WS_CAPTION ||
                           ((m_dwStyle & WS_CAPTION) == WS_CAPTION && (remove & WS_CAPTION) != WS_CAPTION);
    BOOL changed = m_pWnd->ModifyStyle(remove, add & ~WS_CAPTION, swpFlags);
    // The real style loses the caption bits when they are taken away.
    if ((remove & WS_CAPTION) == WS_CAPTION) m_pWnd->ModifyStyle(WS_CAPTION, 0, 0);
    m_dwStyle = m_pWnd->GetStyle() | (captioned ? WS_CAPTION : 0);
    RecalcFrame();
    return changed;
}

// Values other than 0 and 1 are ignored, and so are calls while the window is active. As long as
// the flag is set, OnActivate changes nothing.
void CSkinFrame::SetForceActive(int on)
{
    bool changed = false;
    if (on == 1 && !m_bForceActive && !m_bActive) {
        m_bForceActive = 1;
        changed = true;
    } else if (on == 0 && m_bForceActive && !m_bActive) {
        m_bForceActive = 0;
        changed = true;
    }
    if (changed && HasWindow()) m_pWnd->SendMessage(WM_NCPAINT, 1, 0);
}

void CSkinFrame::GetBorderSizes(RECT* sizes) const
{
    if (!sizes) return;
    sizes->left = m_pMetrics->nLeftBorder;
    sizes->top = m_pMetrics->nCaptionHeight;
    sizes->right = m_pMetrics->nRightBorder;
    sizes->bottom = m_pMetrics->nBottomHeight;
}

// bm is written when a bitmap exists and left alone otherwise, which is why the callers clear it
// first. The handle still belongs to the metrics.
HBITMAP CSkinFrame::GetFrameBitmap(BITMAP* bm) const
{
    if (m_pMetrics->hFrameBitmap && bm) ::GetObjectA(m_pMetrics->hFrameBitmap, sizeof *bm, bm);
    return m_pMetrics->hFrameBitmap;
}

HBITMAP CSkinFrame::GetButtonsBitmap(BITMAP* bm) const
{
    if (m_pMetrics->hButtonBitmap && bm) ::GetObjectA(m_pMetrics->hButtonBitmap, sizeof *bm, bm);
    return m_pMetrics->hButtonBitmap;
}

// The order matters: the region is cut to the window size that RecalcFrame sets, and the repaint
// then sees the final shape.
void CSkinFrame::ApplyFrame()
{
    RecalcFrame();
    UpdateRegion();
    if (HasWindow()) ::RedrawWindow(m_pWnd->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
}

HBRUSH CSkinFrame::OnCtlColor(HDC dc, HWND control, UINT kind)
{
    // The null brush leaves the background behind a static control as it was painted, and as a
    // stock object it needs no deleting.
    if (kind == CTLCOLOR_STATIC && m_pAspect) {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_pAspect->TintColor(m_pAspect->m_crTextInactivate));
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    if (!HasWindow()) return nullptr;
    return reinterpret_cast<HBRUSH>(m_pWnd->Default());
}

void CSkinFrame::UpdateRegion()
{
    if (!HasWindow() || (m_dwStyle & WS_CAPTION) != WS_CAPTION) return;
    RECT wr;
    m_pWnd->GetWindowRect(&wr);
    if (wr.right <= wr.left || wr.bottom <= wr.top) return;
    HWND hWnd = m_pWnd->m_hWnd;
    // A region given to the window belongs to the system: replacing it is what frees it.
    ::SetWindowRgn(hWnd, nullptr, FALSE);
    m_hRegion = nullptr;
    if (m_pMetrics->bApplyRegion && m_pMetrics->hFrameBitmap && m_pRegion) {
        HRGN region = m_pRegion->WindowRegion(wr.right - wr.left, wr.bottom - wr.top);
        if (region) {
            // On success the system owns the region and m_hRegion is a mere note of it, not to be
            // deleted. On failure it is still ours and would leak. WindowRegion must therefore
            // hand out a new region per call.
            if (::SetWindowRgn(hWnd, region, TRUE)) m_hRegion = region;
            else ::DeleteObject(region);
        }
    }
}

void CSkinFrame::OnActivate(WPARAM wParam)
{
    const int active = LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE;
    if (m_bForceActive || active == m_bActive) return;
    m_bActive = active;
    HWND hWnd = m_pWnd->m_hWnd;
    // The forced frame change brings a WM_NCPAINT, which draws the other half of the bitmap. A
    // hidden or minimized window just records the state.
    if (::IsWindowVisible(hWnd) && !::IsIconic(hWnd))
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinFrame::TrackHot(int hit)
{
    auto isButton = [](int code) { return code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE; };
    if (hit == m_nHotButton) return;
    const bool repaint = isButton(hit) || isButton(m_nHotButton);
    // Set before painting, since DrawCaptionButtons reads it to choose the hot row.
    m_nHotButton = hit;
    if (repaint) PaintButtonsOnly();
    if (isButton(hit) && !m_bTrackingLeave) {
        // The hover look goes when the mouse leaves the frame.
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE | TME_NONCLIENT, m_pWnd->m_hWnd, 0};
        // Tracking ends with one WM_NCMOUSELEAVE, so OnMessage clears the flag there and the next
        // button hit asks again.
        m_bTrackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
}

void CSkinFrame::OnCaptionButtonDown(WPARAM hit, LPARAM point)
{
    HWND hWnd = m_pWnd->m_hWnd;
    switch (hit) {
    case HTCLOSE:
        // The window may be gone after WM_CLOSE, so no member is touched afterwards.
        m_pWnd->SendMessage(WM_CLOSE);
        return;
    case HTMINBUTTON:
        ::ShowWindow(hWnd, SW_MINIMIZE);
        return;
    case HTMAXBUTTON:
        // Cleared first because the button moves away from under the mouse when the window changes
        // size.
        m_nHotButton = HTNOWHERE;
        if (::IsZoomed(hWnd)) {
            ::ShowWindow(hWnd, SW_RESTORE);
        } else {
            // Maximized with a caption, the window covers the work area as a captioned one does.
            m_pWnd->ModifyStyle(0, WS_CAPTION, 0);
            ::ShowWindow(hWnd, SW_MAXIMIZE);
            // These calls go to the window directly and not to CSkinFrame::ModifyStyle, so
            // m_dwStyle is unchanged. The real caption bits last for the ShowWindow call, and
            // SWP_FRAMECHANGED then has the borders computed without them.
            m_pWnd->ModifyStyle(WS_CAPTION, 0, 0);
            ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_pWnd->Invalidate();
        }
        return;
    case HTSYSMENU: {
        RECT wr;
        m_pWnd->GetWindowRect(&wr);
        const int t = SystemFrameThickness();
        // The point is in screen coordinates and lies t pixels inside the window's corner instead
        // of at the mouse: a corner at 100,50 and t 3 give 103,53.
        m_pWnd->DefWindowProc(WM_NCLBUTTONDOWN, hit, MAKELPARAM(wr.left + t, wr.top + t));
        return;
    }
    default:
        m_pWnd->DefWindowProc(WM_NCLBUTTONDOWN, hit, point);
    }
}

// TRUE means the message is finished and result holds the answer. FALSE sends the caller on to its
// normal handling, even where something was done here, as for WM_SIZE.
BOOL CSkinFrame::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!HasWindow()) return FALSE;
    HWND hWnd = m_pWnd->m_hWnd;
    switch (msg) {
    case WM_CREATE:
        // The style is stored before the caption bits are stripped; the other way round m_dwStyle
        // would lack them and WM_NCPAINT would draw nothing.
        m_dwStyle = m_pWnd->GetStyle();
        m_dwExStyle = m_pWnd->GetExStyle();
        if ((m_dwStyle & WS_CAPTION) == WS_CAPTION) ::SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(m_dwStyle & ~WS_CAPTION));
        RecalcFrame();
        return FALSE;
    case WM_DESTROY:
        ::SetWindowRgn(hWnd, nullptr, FALSE);
        m_hRegion = nullptr;
        return FALSE;
    case WM_SIZE:
        UpdateRegion();
        return FALSE;
    case WM_ACTIVATE:
        OnActivate(wParam);
        return FALSE;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT rc;
        m_pWnd->GetClientRect(&rc);
        HPALETTE old = m_pAspect ? m_pAspect->SelectAspectPalette(dc) : nullptr;
        // painter borrows the DC of the message; Detach lets go of it before the destructor runs.
        CDC painter;
        painter.Attach(dc);
        painter.FillSolidRect(rc, m_pAspect ? m_pAspect->GetWindowBackColor() : 0xFFFFFF);
        painter.Detach();
        if (old) ::SelectPalette(dc, old, FALSE);
        result = 1;
        return TRUE;
    }
    case WM_GETMINMAXINFO: {
        SIZE least = SkinMinTrackSize(*m_pMetrics);
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = least.cx;
        info->ptMinTrackSize.y = least.cy;
        result = 0;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        // The adjustment must come before the default procedure, since SkinNcCalcSize counts on t
        // being taken off after it. With wParam FALSE the default procedure works alone.
        if (wParam) NcCalcSize(&reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]);
        result = m_pWnd->DefWindowProc(msg, wParam, lParam);
        return TRUE;
    case WM_NCHITTEST: {
        RECT wr;
        m_pWnd->GetWindowRect(&wr);
        // The coordinates are signed: on a monitor left of the main one x can be 0xFFF6, which the
        // cast reads as -10 and a plain LOWORD as 65526.
        result = HitTest(static_cast<short>(LOWORD(lParam)) - wr.left, static_cast<short>(HIWORD(lParam)) - wr.top);
        return TRUE;
    }
    case WM_NCPAINT:
        if ((m_dwStyle & WS_CAPTION) == WS_CAPTION) PaintNonClient();
        result = 0;
        return TRUE;
    case WM_NCACTIVATE:
        // The system would draw its own frame over the skin's; the frame is repainted instead.
        if (::IsWindowVisible(hWnd) && (m_dwStyle & WS_CAPTION) == WS_CAPTION) {
            // TRUE lets the change of activation go ahead; the repaint comes from OnActivate.
            result = TRUE;
            return TRUE;
        }
        return FALSE;
    case WM_NCMOUSEMOVE:
        TrackHot(static_cast<int>(wParam));
        result = m_pWnd->DefWindowProc(msg, wParam, lParam);
        return TRUE;
    case WM_NCMOUSELEAVE:
        m_bTrackingLeave = false;
        TrackHot(HTNOWHERE);
        result = 0;
        return TRUE;
    case WM_NCLBUTTONDOWN:
        OnCaptionButtonDown(wParam, lParam);
        result = 0;
        return TRUE;
    }
    return FALSE;
}

// --- painting ----------------------------------------------------------------------------------

namespace {
// A memory DC with a bitmap selected for the life of the scope.
class BitmapDC {
public:
    BitmapDC(HDC compatible, HBITMAP bitmap) : m_dc(::CreateCompatibleDC(compatible))
    {
        if (m_dc && bitmap) m_old = ::SelectObject(m_dc, bitmap);
    }
    ~BitmapDC()
    {
        // The first bitmap goes back before the DC is deleted, so the skin's bitmap is free to be
        // selected elsewhere.
        if (m_old) ::SelectObject(m_dc, m_old);
        if (m_dc) ::DeleteDC(m_dc);
    }
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;
    operator HDC() const { return m_dc; }
private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};
}

void CSkinFrame::PaintNonClient()
{
    HWND hWnd = m_pWnd->m_hWnd;
    CWindowDC dc(hWnd);
    if (!dc.GetSafeHdc()) return;
    RECT window;
    m_pWnd->GetWindowRect(&window);
    // The client area as it lies in the window DC.
    RECT client;
    m_pWnd->GetClientRect(&client);
    POINT origin = {0, 0};
    ::ClientToScreen(hWnd, &origin);
    ::OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    ::OffsetRect(&window, -window.left, -window.top);

    const int saved = dc.SaveDC();
    // Keeps the drawing off the client area, since DrawBorders may fill the whole window
    // rectangle.
    dc.ExcludeClipRect(client.left, client.top, client.right, client.bottom);
    HPALETTE oldPalette = m_pAspect ? m_pAspect->SelectAspectPalette(dc) : nullptr;
    if (m_pAspect && !m_pAspect->m_bWinNT) dc.SetStretchBltMode(HALFTONE);
    BITMAP bm{};
    HBITMAP frame = GetFrameBitmap(&bm);
    if (!::IsZoomed(hWnd)) DrawBorders(dc, window, frame, bm);
    // The caption comes last, because the solid rectangle of DrawBorders would cover it.
    DrawCaption(dc, window, frame, bm);
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
    dc.RestoreDC(saved);
}

void CSkinFrame::DrawBorders(HDC hdc, const RECT& window, HBITMAP frame, const BITMAP& bm)
{
    const SkinFrameMetrics& m = *m_pMetrics;
    const int W = window.right, H = window.bottom;
    CDC dc;
    dc.Attach(hdc);
    if (frame && (m_dwStyle & WS_CAPTION) == WS_CAPTION) {
        BitmapDC src(hdc, frame);
        const int BW = bm.bmWidth, half = bm.bmHeight / 2;
        // The frame bitmap holds the active look in its upper half and the inactive one below.
        // With a height of 160, a caption of 30 and a bottom of 5, half is 80, sideRows is 45 and
        // the inactive sides start at row 110.
        const int row = IsActiveLook() ? 0 : half;
        const int c = m.nCaptionHeight, bottom = m.nBottomHeight;
        const int sideRows = half - c - bottom;
        dc.StretchBlt(0, c, m.nLeftBorder, H - c - bottom, src, 0, c + row, m.nLeftBorder, sideRows, SRCCOPY);
        dc.StretchBlt(W - m.nRightBorder, c, m.nRightBorder, H - c - bottom, src, BW - m.nRightBorder, c + row,
                      m.nRightBorder, sideRows, SRCCOPY);
        // The bottom strip closes its half: in the same example it starts at row 75 when active
        // and 155 when inactive. The corners are copied unscaled and the middle is stretched.
        const int srcY = half + row - bottom;
        dc.BitBlt(0, H - bottom, m.nWidthLeftBottom, bottom, src, 0, srcY, SRCCOPY);
        dc.StretchBlt(m.nWidthLeftBottom, H - bottom, W - m.nWidthLeftBottom - m.nWidthRightBottom, bottom, src,
                      m.nWidthLeftBottom, srcY, BW - m.nWidthLeftBottom - m.nWidthRightBottom, bottom, SRCCOPY);
        dc.BitBlt(W - m.nWidthRightBottom, H - bottom, m.nWidthRightBottom, bottom, src, BW - m.nWidthRightBottom,
                  srcY, SRCCOPY);
    } else if ((m_dwStyle & WS_BORDER) && m_pAspect) {
        CBrush fill(m_pAspect->m_crSolidCaptionActive);
        CSelectObject pen(hdc, m_pAspect->m_penSolidBorder.GetSafeHandle());
        CSelectObject brush(hdc, fill.GetSafeHandle());
        dc.Rectangle(0, 0, W, H);
    }
    dc.Detach();
}

void CSkinFrame::DrawCaption(HDC hdc, const RECT& window, HBITMAP frame, const BITMAP& bm)
{
    const SkinFrameMetrics& m = *m_pMetrics;
    const int W = window.right, c = m.nCaptionHeight;
    HWND hWnd = m_pWnd->m_hWnd;
    CDC dc;
    dc.Attach(hdc);
    const int saved = dc.SaveDC();
    if (frame) {
        dc.IntersectClipRect(0, 0, W, c);
        BitmapDC src(hdc, frame);
        const int BW = bm.bmWidth;
        const int row = IsActiveLook() ? 0 : bm.bmHeight / 2;
        dc.BitBlt(0, 0, m.nWidthLeftTop, c, src, 0, row, SRCCOPY);
        dc.StretchBlt(m.nWidthLeftTop, 0, W - m.nWidthLeftTop - m.nWidthRightTop, c, src, m.nWidthLeftTop, row,
                      BW - m.nWidthLeftTop - m.nWidthRightTop, c, SRCCOPY);
        dc.BitBlt(W - m.nWidthRightTop, 0, m.nWidthRightTop, c, src, BW - m.nWidthRightTop, row, SRCCOPY);
    } else if (m_pAspect) {
        RECT band = {m.nLeftBorder, m.nLeftBorder, W - m.nLeftBorder, c};
        dc.FillSolidRect(band, IsActiveLook() ? m_pAspect->m_crSolidCaptionActive : m_pAspect->m_crSolidCaptionInactive);
    }

    int textStart = m.nLeftBorder + 2;
    if (m_dwStyle & WS_SYSMENU) {
        // The window's own small icon is tried first, then the small and the large icon of its
        // class. The title moves right by 20 even if none is found.
        HICON icon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0));
        if (!icon) icon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICONSM));
        if (!icon) icon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICON));
        if (icon) dc.DrawIconEx(m.nLeftBorder + 2, (c - m_iconSize.cy) / 2, icon, m_iconSize.cx, m_iconSize.cy);
        textStart += 20;
        BITMAP buttons{};
        HBITMAP buttonBitmap = GetButtonsBitmap(&buttons);
        if (buttonBitmap) DrawCaptionButtons(hdc, window, buttonBitmap, buttons);
        else DrawSolidButtons(hdc, window);
    }

    CString text;
    m_pWnd->GetWindowText(text);
    if (!text.IsEmpty()) {
        CSelectObject font(hdc, m.hFont);
        TEXTMETRICA tm{};
        ::GetTextMetricsA(hdc, &tm);
        RECT rc;
        // Centres the text in the caption: with a caption of 30, text 16 high and a start of 0,
        // top is 8.
        rc.top = m.nCaptionYStart + (c - tm.tmHeight - m.nCaptionYStart) / 2 + 1;
        rc.bottom = rc.top + tm.tmHeight;
        rc.left = textStart + m.nCaptionXStart;
        rc.right = W - 64;
        // Without a frame bitmap the aspect's text colours are used, as the band behind the title
        // then has the aspect's colours too.
        const bool skinned = frame != nullptr || !m_pAspect;
        const COLORREF textColour = skinned ? m.crText : m_pAspect->m_frameWindow.crText;
        const COLORREF shadowColour = skinned ? m.crShadow : m_pAspect->m_frameWindow.crShadow;
        const UINT format = DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(shadowColour);
        // The shadow stays at the base position and the title is drawn over it, moved by
        // nShadowOffset.
        dc.DrawText(text, text.GetLength(), &rc, format);
        ::OffsetRect(&rc, m.nShadowOffset, m.nShadowOffset);
        dc.SetTextColor(textColour);
        dc.DrawText(text, text.GetLength(), &rc, format);
    }
    dc.RestoreDC(saved);
    dc.Detach();
}

void CSkinFrame::DrawCaptionButtons(HDC hdc, const RECT& window, HBITMAP buttons, const BITMAP& bm)
{
    FrameLayout f = Layout();
    f.width = window.right;
    f.buttonWidth = bm.bmWidth / 5;
    f.buttonHeight = bm.bmHeight / 3;
    if (f.buttonWidth <= 0 || f.buttonHeight <= 0) return;
    const CaptionButtonPlaces p = PlaceCaptionButtons(f);
    BitmapDC src(hdc, buttons);
    HWND hWnd = m_pWnd->m_hWnd;
    const int kNeverHot = -100;   // the place of a maximize box the window lacks
    auto draw = [&](int x, int column, int code) {
        if (x < 0) return;
        // Rows are 0 active, 1 hot and 2 inactive; columns are 0 close, 1 maximize, 2 minimize, 3
        // restore and 4 the unused maximize place. A bitmap of 100 by 54 has cells of 20 by 18, so
        // an inactive minimize box comes from 40,36.
        const int row = m_nHotButton == code ? 1 : (IsActiveLook() ? 0 : 2);
        ::BitBlt(hdc, x, p.top, f.buttonWidth, f.buttonHeight, src, column * f.buttonWidth, row * f.buttonHeight, SRCCOPY);
    };
    draw(p.close, 0, HTCLOSE);
    if (m_dwStyle & WS_MAXIMIZEBOX) draw(p.maximize, ::IsZoomed(hWnd) ? 3 : 1, HTMAXBUTTON);
    else if (m_dwStyle & WS_MINIMIZEBOX) draw(p.maximize, 4, kNeverHot);
    if (m_dwStyle & WS_MINIMIZEBOX) draw(p.minimize, 2, HTMINBUTTON);
}

void CSkinFrame::DrawSolidButtons(HDC hdc, const RECT& window)
{
    if (!m_pAspect) return;
    const int w = m_pAspect->m_nDefCaptionBtnWidth, h = m_pAspect->m_nDefCaptionBtnHeight;
    const int top = (m_pMetrics->nCaptionHeight - h) / 2;
    const int fx = std::max(1, w / 5), fy = std::max(1, h / 5);
    CSelectObject pen(hdc, m_pAspect->m_penSolidBorder.GetSafeHandle());
    CSelectObject brush(hdc, ::GetStockObject(NULL_BRUSH));
    int x = window.right - m_pMetrics->nRightBorder - 4 - w;
    auto box = [&](int left) { ::Rectangle(hdc, left, top, left + w, top + h); };
    box(x);   // close: a cross
    ::MoveToEx(hdc, x + fx, top + fy, nullptr);
    ::LineTo(hdc, x + w - fx, top + h - fy);
    ::MoveToEx(hdc, x + w - fx - 1, top + fy, nullptr);
    ::LineTo(hdc, x + fx - 1, top + h - fy);
    // Steps left as PlaceCaptionButtons does; with just a minimize box the maximize place is drawn
    // as an empty box.
    if (m_dwStyle & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        x -= 4 + w;
        box(x);
        if (m_dwStyle & WS_MAXIMIZEBOX) {
            ::Rectangle(hdc, x + fx, top + fy, x + w - fx, top + h - fy);
            if (::IsZoomed(m_pWnd->m_hWnd)) ::Rectangle(hdc, x + 2 * fx, top + 2 * fy, x + w - fx / 2, top + h - 2 * fy);
        }
    }
    if (m_dwStyle & WS_MINIMIZEBOX) {
        x -= 4 + w;
        box(x);
        ::MoveToEx(hdc, x + fx, top + h - fy - 1, nullptr);
        ::LineTo(hdc, x + w - fx, top + h - fy - 1);
    }
}

void CSkinFrame::PaintButtonsOnly()
{
    if (!HasWindow() || !(m_dwStyle & WS_SYSMENU) || (m_dwStyle & WS_CAPTION) != WS_CAPTION) return;
    BITMAP bm{};
    HBITMAP buttons = GetButtonsBitmap(&bm);
    // Without a button bitmap there is no hover look, as DrawSolidButtons does not read
    // m_nHotButton.
    if (!buttons) return;
    CWindowDC dc(m_pWnd->m_hWnd);
    RECT window;
    m_pWnd->GetWindowRect(&window);
    ::OffsetRect(&window, -window.left, -window.top);
    HPALETTE old = m_pAspect ? m_pAspect->SelectAspectPalette(dc) : nullptr;
    DrawCaptionButtons(dc, window, buttons, bm);
    if (old) ::SelectPalette(dc, old, FALSE);
}

// --- the panel ---------------------------------------------------------------------------------

CSkinPanelWnd::CSkinPanelWnd() { m_frame.SetForceActive(1); }

BOOL CSkinPanelWnd::Create(const char* windowName, DWORD style, const RECT& rect, CWnd* parent, CControlAspect* aspect)
{
    static const char kClass[] = "KeyloomSkinPanel";
    if (!RegisterWindowClass(kClass, CS_OWNDC)) return FALSE;
    m_pAspect = aspect;
    m_pParent = parent;
    // Must precede CreateEx, which delivers WM_CREATE before it returns; the frame takes over the
    // style at that message.
    m_frame.Attach(this, aspect);
    return CreateEx(0, kClass, windowName, style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, nullptr);
}

LRESULT CSkinPanelWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CHILDACTIVATE:
        // With WS_CLIPSIBLINGS a panel does not draw over siblings above it, so it has to come to
        // the top and repaint to be seen whole.
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Invalidate();
        return 1;
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), CTLCOLOR_STATIC));
    }
    LRESULT result = 0;
    if (m_frame.OnMessage(msg, wParam, lParam, result)) return result;
    return CWnd::WindowProc(msg, wParam, lParam);
}
