// The paper of a report, its preview window and printing.
#include "ReportPage.h"
#include <commdlg.h>
#include <winspool.h>
#include <windowsx.h>
#include <algorithm>

namespace {
// A null handle is passed over, so callers can hand in whatever a common dialog left in its
// structure.
void FreeGlobal(HGLOBAL h)
{
    if (h) GlobalFree(h);
}

// Whether the system has a default printer. Without one the silent page query fails anyway, and
// some systems answer it with a message box of their own instead of failing quietly.
BOOL HasDefaultPrinter()
{
    char name[MAX_PATH];
    DWORD size = sizeof name;
    // A buffer too small for the name also proves that a printer is set, so that error counts as
    // yes.
    return GetDefaultPrinterA(name, &size) || GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}
}  // namespace

void CReportPage::KeepDeviceMode(HGLOBAL mode)
{
    // The common dialogs take the handle given and answer with it or with its replacement: the
    // answer is the one to keep, and the one to free at the end.
    m_hDevMode = mode;
}

// Puts the page back to its starting state: the default printer's paper if that can be asked, A4
// otherwise, then the drawing objects. The record and the user are cleared too, so SetRecord and
// SetUser have to come after it.
void CReportPage::InitPage()
{
    m_rcMargins = RECT{94, 94, 94, 94};
    m_ptPan = POINT{0, 0};
    m_bPanning = FALSE;
    m_nZoom = 100;
    m_nPaperWidth = m_nPaperHeight = 0;
    m_rcMarginsHm = RECT{2500, 2500, 2500, 3500};

    // Asking for the default printer's page silently needs an empty device mode.
    FreeGlobal(m_hDevMode);
    // Cleared as well as freed, because a failed silent query leaves m_hDevMode alone and the
    // freed handle would stay in use.
    m_hDevMode = nullptr;
    POINT paper{0, 0};
    RECT margins = m_rcMarginsHm;
    if (HasDefaultPrinter() &&
        RunPageSetupDialog(paper, margins, PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS)) {
        m_rcMarginsHm = margins;
        POINT m[2] = {{margins.left, margins.top}, {margins.right, margins.bottom}};
        ToPixels(m, 2);
        m_rcMargins = RECT{m[0].x, m[0].y, m[1].x, m[1].y};
        m_nPaperWidth = paper.x;
        m_nPaperHeight = paper.y;
        // Only an upright page is turned, since turning a wide one would make it narrower still.
        // With a minimum of 1200, a page of 794 by 1123 is turned, but one of 1123 by 794 stays as
        // it is.
        if (m_hDevMode && m_nPaperWidth < m_nMinPaperWidth && m_nPaperHeight > m_nPaperWidth) {
            if (DEVMODEA* dm = static_cast<DEVMODEA*>(GlobalLock(m_hDevMode))) {
                dm->dmOrientation = dm->dmOrientation == DMORIENT_PORTRAIT ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
                // The driver reads only the members that dmFields marks as set.
                dm->dmFields |= DM_ORIENTATION;
                GlobalUnlock(m_hDevMode);
            }
            // The dialog answered for the paper before the turn, so the sizes and margins are
            // turned here to agree with the device mode.
            PaperSetup turned;
            turned.width = m_nPaperWidth;
            turned.height = m_nPaperHeight;
            turned.margins = m_rcMargins;
            turned.marginsHm = m_rcMarginsHm;
            TurnPaper(turned);
            m_nPaperWidth = turned.width;
            m_nPaperHeight = turned.height;
            m_rcMargins = turned.margins;
            m_rcMarginsHm = turned.marginsHm;
        }
    } else {
        // No printer: A4.
        POINT a4{21000, 29700};
        ToPixels(&a4, 1);
        m_nPaperWidth = a4.x;
        m_nPaperHeight = a4.y;
    }

    for (int f = 0; f < RF_COUNT; ++f) m_fontSpecs[f] = DefaultReportFont(f);
    m_framePen.CreatePen(PS_SOLID, 1, 0x000000);
    m_thickPen.CreatePen(PS_SOLID, 2, 0x000000);
    m_linePen.CreatePen(PS_SOLID, 1, 0x000000);
    m_pageBrush.CreateSolidBrush(0xFFFFFF);
    if (!m_hCursor)
        m_hCursor = static_cast<HCURSOR>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_REPORT_HAND),
                                                    IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));

    m_nTitleAlign = m_nDetailAlign = m_nFootAlign = 0;
    m_pRecord = nullptr;
    m_pUser = nullptr;
    m_nTitleHeight = m_nDetailHeight = m_nFootHeight = 0;
    MakeFonts();
}

// With PSD_RETURNDEFAULT Windows shows no dialog and insists on null handles, so the kept device
// mode is passed in only for the visible dialog. paper and marginsHm are written on success alone;
// after a cancel the caller's values stand.
BOOL CReportPage::RunPageSetupDialog(POINT& paper, RECT& marginsHm, DWORD flags)
{
    PAGESETUPDLGA psd{};
    psd.lStructSize = sizeof psd;
    psd.hwndOwner = IsWindow() ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
    psd.hDevMode = (flags & PSD_RETURNDEFAULT) ? nullptr : m_hDevMode;
    psd.Flags = flags;
    psd.rtMargin = marginsHm;
    const BOOL ok = PageSetupDlgA(&psd);
    // The names of the printer are never kept; the device mode is.
    FreeGlobal(psd.hDevNames);
    // A silent query yields a new handle, kept only if the query succeeded. The visible dialog was
    // lent the report's own handle, so what it leaves in the structure is kept even after a
    // cancel.
    if (flags & PSD_RETURNDEFAULT) {
        if (ok) KeepDeviceMode(psd.hDevMode);
        else FreeGlobal(psd.hDevMode);
    } else {
        KeepDeviceMode(psd.hDevMode);
    }
    if (!ok) return FALSE;
    paper = psd.ptPaperSize;
    ToPixels(&paper, 1);
    marginsHm = psd.rtMargin;
    return TRUE;
}

// A cancel leaves the page as it was. On success the sizes and margins are stored before Layout,
// so that it finds the new ones.
BOOL CReportPage::PageSetup()
{
    POINT paper{0, 0};
    RECT margins = m_rcMarginsHm;
    if (!RunPageSetupDialog(paper, margins, PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS)) return FALSE;
    m_nPaperWidth = paper.x;
    m_nPaperHeight = paper.y;
    m_rcMarginsHm = margins;
    POINT m[2] = {{margins.left, margins.top}, {margins.right, margins.bottom}};
    ToPixels(m, 2);
    m_rcMargins = RECT{m[0].x, m[0].y, m[1].x, m[1].y};
    m_ptPan = POINT{0, 0};
    if (IsWindow()) Invalidate(FALSE);
    Layout();
    return TRUE;
}

// The device mode is not touched, so the printer's own paper setting does not follow a size given
// here.
void CReportPage::SetPaper(int width, int height, const RECT& marginsHm)
{
    m_nPaperWidth = width;
    m_nPaperHeight = height;
    m_rcMarginsHm = marginsHm;
    POINT m[2] = {{marginsHm.left, marginsHm.top}, {marginsHm.right, marginsHm.bottom}};
    ToPixels(m, 2);
    m_rcMargins = RECT{m[0].x, m[0].y, m[1].x, m[1].y};
    m_ptPan = POINT{0, 0};
    if (IsWindow()) Invalidate(FALSE);
    Layout();
}

void CReportPage::ToPixels(POINT* points, int count)
{
    for (int i = 0; points && i < count; ++i) {
        points[i].x = HundredthsMmToPixels(points[i].x);
        points[i].y = HundredthsMmToPixels(points[i].y);
    }
}

void CReportPage::SetZoom(int percent)
{
    // A zoom of 0 would shrink the page to nothing, so 1 is the least. The pan is dropped because
    // an offset reached at the old size may not suit the new one.
    m_nZoom = std::max(1, percent);
    m_ptPan = POINT{0, 0};
    if (IsWindow()) Invalidate(FALSE);
}

void CReportPage::GetViewSize(int& width, int& height) const
{
    RECT rc{0, 0, 0, 0};
    if (m_hWnd) GetClientRect(&rc);
    // Takes off the 10 pixel gap that Paint leaves around the page on each side. A client area 15
    // wide gives 0, not -5.
    width = std::max(0, static_cast<int>(rc.right - rc.left) - 20);
    height = std::max(0, static_cast<int>(rc.bottom - rc.top) - 20);
}

void CReportPage::RenderPrinterPage(HDC dc)
{
    const int saved = SaveDC(dc);
    // The mapping mode goes first, as the extents are ignored in the default mode. At 600 dots per
    // inch the viewport extent is 600 * 100 / 96 = 625 against a window extent of 100, so a page
    // pixel covers 6.25 dots.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX) * 100 / 96, GetDeviceCaps(dc, LOGPIXELSY) * 100 / 96, nullptr);
    // The margins count from the paper's edge, not from where the printer starts to print.
    SetViewportOrgEx(dc, -GetDeviceCaps(dc, PHYSICALOFFSETX), -GetDeviceCaps(dc, PHYSICALOFFSETY), nullptr);
    RenderPage(dc);
    RestoreDC(dc, saved);
}

BOOL CReportPage::Print()
{
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = IsWindow() ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
    pd.hDevMode = m_hDevMode;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    const bool paged = !m_bSinglePage;
    // A range is offered only when there is more than one page to choose from. The dialog holds
    // page numbers in 16 bits, hence the cap at 65535.
    if (paged && m_nPageCount > 1) {
        pd.Flags |= PD_PAGENUMS;
        pd.nFromPage = pd.nMinPage = 1;
        pd.nToPage = pd.nMaxPage = static_cast<WORD>(std::min(m_nPageCount, 0xFFFF));
    }
    const BOOL ok = PrintDlgA(&pd);
    KeepDeviceMode(pd.hDevMode);
    FreeGlobal(pd.hDevNames);
    if (!ok) {
        if (pd.hDC) DeleteDC(pd.hDC);
        // Cancelled: nothing to print. A dialog that failed is a failure.
        return CommDlgExtendedError() == 0;
    }
    HDC dc = pd.hDC;
    if (!dc) return FALSE;
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "Report of typing tutor & test";
    if (StartDocA(dc, &doc) <= 0) {
        DeleteDC(dc);
        return FALSE;
    }
    // The first page is started ahead of the branch, so that a refusal can still abort the whole
    // document. The loop below therefore skips StartPage on its first pass.
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        DeleteDC(dc);
        return FALSE;
    }
    if (!paged) {
        RenderPrinterPage(dc);
        EndPage(dc);
    } else {
        const bool range = (pd.Flags & PD_PAGENUMS) != 0;
        PageRange pages = PrintedPages(range, pd.nFromPage, pd.nToPage, m_nPageCount);
        const int kept = m_nCurrentPage;
        if (pages.last < pages.first) pages.last = pages.first = kept;   // no rows: the page as it is
        for (int p = pages.first; p <= pages.last; ++p) {
            if (p != pages.first && StartPage(dc) <= 0) break;
            // The page number is moved through the range for drawing and put back after the loop,
            // so the preview stays on its page.
            m_nCurrentPage = p;
            RenderPrinterPage(dc);
            EndPage(dc);
        }
        m_nCurrentPage = kept;
    }
    EndDoc(dc);
    DeleteDC(dc);
    return TRUE;
}

void CReportPage::Paint()
{
    // The paint DC comes before the early returns, since WM_PAINT is sent again until the update
    // region has been validated.
    CPaintDC paint(m_hWnd);
    RECT client;
    GetClientRect(&client);
    const int cw = client.right, ch = client.bottom;
    if (cw <= 0 || ch <= 0) return;
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(paint) || !bitmap.CreateCompatibleBitmap(paint, cw, ch)) return;
    CSelectObject useBitmap(mem, bitmap.GetSafeHandle());
    mem.FillSolidRect(client, 0xC0C0C0);
    const int left = m_ptPan.x + 10, top = m_ptPan.y + 10;
    const int w = m_nZoom * m_nPaperWidth / 100, h = m_nZoom * m_nPaperHeight / 100;
    {
        CSelectObject pen(mem, m_framePen.GetSafeHandle() ? m_framePen.GetSafeHandle() : GetStockObject(BLACK_PEN));
        CSelectObject brush(mem, m_pageBrush.GetSafeHandle() ? m_pageBrush.GetSafeHandle() : GetStockObject(WHITE_BRUSH));
        mem.Rectangle(left, top, left + w, top + h);
    }
    const int saved = mem.SaveDC();
    // Keeps the report inside the one pixel frame. The rectangle is in screen pixels, so it must
    // be set before the mapping is scaled.
    mem.IntersectClipRect(left + 1, top + 1, left + w - 1, top + h - 1);
    SetMapMode(mem, MM_ANISOTROPIC);
    SetWindowExtEx(mem, 100, 100, nullptr);
    SetViewportExtEx(mem, m_nZoom, m_nZoom, nullptr);
    SetViewportOrgEx(mem, left, top, nullptr);
    RenderPage(mem);
    // BitBlt reads its source through the mapping of mem, so the scale and origin have to be
    // undone before the copy.
    mem.RestoreDC(saved);
    BitBlt(paint, 0, 0, cw, ch, mem, 0, 0, SRCCOPY);
}

void CReportPage::OnMouseMove(LPARAM point)
{
    const POINT pt{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    if (!m_bPanning) return;
    RECT client;
    GetClientRect(&client);
    const int pageW = m_nZoom * m_nPaperWidth / 100 + 20, pageH = m_nZoom * m_nPaperHeight / 100 + 20;
    const POINT old = m_ptPan;
    // The :: is needed because the member PanOffset() hides the free function. The page is passed
    // with its gaps: 794 pixels at zoom 50 count as 397 + 20 = 417.
    m_ptPan.x = ::PanOffset(m_ptPan.x, pt.x - m_ptLastMouse.x, client.right, pageW);
    m_ptPan.y = ::PanOffset(m_ptPan.y, pt.y - m_ptLastMouse.y, client.bottom, pageH);
    m_ptLastMouse = pt;
    if (old.x != m_ptPan.x || old.y != m_ptPan.y) Invalidate(FALSE);
}

LRESULT CReportPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area from a bitmap, so erasing first would only flicker.
        return TRUE;
    case WM_LBUTTONDOWN:
        // The capture keeps the drag alive outside the window, where coordinates can be negative;
        // the GET_X_LPARAM and GET_Y_LPARAM macros keep their sign.
        SetCapture(m_hWnd);
        m_bPanning = TRUE;
        m_ptLastMouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        return CWnd::WindowProc(msg, wParam, lParam);
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        return CWnd::WindowProc(msg, wParam, lParam);
    case WM_LBUTTONUP:
        m_bPanning = FALSE;
        if (GetCapture() == m_hWnd) ReleaseCapture();
        return CWnd::WindowProc(msg, wParam, lParam);
    case WM_CAPTURECHANGED:
        // The capture can be lost in mid-drag without a button-up arriving here; the page must
        // then stop following the mouse.
        m_bPanning = FALSE;
        break;
    case WM_SETCURSOR:
        ::SetCursor(m_hCursor ? m_hCursor : LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    default:
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
