#include "SpeedMeterWnd.h"
#include "../../app/DrawHelpers.h"
#include "../../app/AppServices.h"
#include "../../skin/TypingAspect.h"
#include <cstdio>

namespace {
const char kMeterClass[] = "KeyloomSpeedMeter";

CString MeterString(int id, const char* def)
{
    CString out;
    if (CWinApp::GetApp()) GetAppServices().m_strRes.GetString(out, id, def);
    else out = def;
    return out;
}

// A format from the string file, or the built-in one when the file's text would not format one
// number of this kind.
CString MeterFormat(int id, const char* def, const char* kinds)
{
    CString text = MeterString(id, def);
    if (!IsSingleNumberFormat(text, kinds)) text = def;
    return text;
}

// A text drawn twice: in the shadow colour, then in its own colour moved by (dx, dy).
void DrawShadowed(HDC dc, const char* text, RECT rc, UINT format, COLORREF shadow, COLORREF colour, int dx, int dy)
{
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, shadow);
    ::DrawTextA(dc, text, -1, &rc, format);
    ::OffsetRect(&rc, dx, dy);
    ::SetTextColor(dc, colour);
    ::DrawTextA(dc, text, -1, &rc, format);
}
}

CSpeedMeterWnd::CSpeedMeterWnd()
{
    m_fontTitle.CreatePointFont(90, "Tahoma", TRUE);
    m_fontValue.CreatePointFont(85, "Tahoma", FALSE);
}

CSpeedMeterWnd::~CSpeedMeterWnd() = default;

BOOL CSpeedMeterWnd::Create(DWORD style, CWnd* parent, UINT id)
{
    if (!RegisterWindowClass(kMeterClass, CS_DBLCLKS)) return FALSE;
    return CreateEx(0, kMeterClass, "", style | WS_CHILD, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

void CSpeedMeterWnd::SetSkin(const TypingInfoLayout* layout)
{
    m_pLayout = layout;
    if (!layout) return;
    m_nWidth = layout->nCodeTipsX + layout->nCodeTipsWidth + layout->nLabelGap;
    BITMAP bm{};
    if (layout->hProcessBar && ::GetObjectA(layout->hProcessBar, sizeof bm, &bm)) {
        m_nBarBitmapWidth = bm.bmWidth;
        m_nBarHeight = bm.bmHeight / 3;
    } else {
        m_nBarBitmapWidth = m_nBarHeight = 0;
    }
    m_nHeight = m_nBarHeight;
    m_fontTitle.CreatePointFont(layout->nTitleFontSize, "Tahoma", layout->bTitleBold != 0);
    m_fontValue.CreatePointFont(layout->nValueFontSize, "Tahoma", layout->bValueBold != 0);
    m_crTitle = layout->crTitle;
    m_crShadow = layout->crShadow;
    if (m_hWnd) Invalidate(FALSE);
}

BOOL CSpeedMeterWnd::CaptureBackground(HDC deskPicture, int offsetY)
{
    m_background.DeleteObject();
    if (!deskPicture || !m_pLayout || m_nWidth <= 0 || m_nHeight <= 0) return FALSE;
    if (!m_background.CreateCompatibleBitmap(deskPicture, m_nWidth, m_nHeight)) return FALSE;
    CDC mem;
    if (!mem.CreateCompatibleDC(deskPicture)) {
        m_background.DeleteObject();
        return FALSE;
    }
    HGDIOBJ old = mem.SelectObject(m_background);
    mem.BitBlt(0, 0, m_nWidth, m_nHeight, deskPicture, m_pLayout->nStartX, m_pLayout->nStartY + offsetY, SRCCOPY);
    mem.SelectObject(old);
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

void CSpeedMeterWnd::SetValues(const MeterValues& values)
{
    m_values = values;
    if (m_hWnd && IsWindowVisible()) Invalidate(FALSE);
}

void CSpeedMeterWnd::SetValueText(const char* text)
{
    m_strValue.Format("%s", text ? text : "");
    if (m_hWnd) Invalidate(FALSE);
}

void CSpeedMeterWnd::SetCaption(const char* text)
{
    m_strCaption.Format("%s", text ? text : "");
    if (m_hWnd) Invalidate(FALSE);
}

CString CSpeedMeterWnd::SpeedText() const
{
    const double speed = MeterSpeed(m_values);
    CString text;
    if (m_values.wordsFlag) text.Format(MeterFormat(55001, "% 3d WPM/min", "di"), ShownSpeed(speed, TRUE));
    else text.Format(MeterFormat(55002, "% 3d CPM/min", "di"), ShownSpeed(speed, FALSE));
    return text;
}

// ---- the pulse -------------------------------------------------------------------------------

void CSpeedMeterWnd::Wink()
{
    if (m_hWnd) m_nWinkTimer = SetTimer(IDT_METER_WINK, m_nWinkInterval);
    ++m_nWinks;
    m_wink.Wink();
    WinkStep();
}

void CSpeedMeterWnd::KillWinkTimer()
{
    if (m_nWinkTimer && m_hWnd) KillTimer(IDT_METER_WINK);
    m_nWinkTimer = 0;
    m_wink.Clear();
}

void CSpeedMeterWnd::WinkStep()
{
    // Wink() has already stepped once when it calls here; the timer steps on its own.
    if (m_hWnd) {
        CClientDC dc(m_hWnd);
        DrawWinkColumn(dc);
    }
    if (m_wink.Level() <= 0) KillWinkTimer();
}

void CSpeedMeterWnd::DrawWinkColumn(HDC dc)
{
    if (!m_pLayout || !dc) return;
    const TypingInfoLayout& l = *m_pLayout;
    HPALETTE oldPal = nullptr;
    if (CWinApp::GetApp() && GetAppServices().m_pAspect) oldPal = GetAppServices().m_pAspect->SelectAspectPalette(dc);
    if (m_background.GetSafeHandle()) {
        CDC mem;
        mem.CreateCompatibleDC(dc);
        HGDIOBJ old = mem.SelectObject(m_background);
        ::BitBlt(dc, l.nWinkX, 0, l.nBarWidth, m_nHeight, mem, l.nWinkX, 0, SRCCOPY);
        mem.SelectObject(old);
    }
    if (l.hProcessBar) {
        CDC bar;
        bar.CreateCompatibleDC(dc);
        HGDIOBJ old = bar.SelectObject(l.hProcessBar);
        RECT rc = {l.nWinkX, 0, l.nWinkX + l.nBarWidth, m_nBarHeight};
        DrawBar(dc, bar, rc, WinkBarLength(m_wink.Level(), l.nBarWidth), "", 2);
        bar.SelectObject(old);
    }
    if (oldPal) ::SelectPalette(dc, oldPal, FALSE);
}

// ---- painting --------------------------------------------------------------------------------

void CSpeedMeterWnd::DrawLabel(HDC dc, const char* text, int right)
{
    const int gap = m_pLayout ? m_pLayout->nLabelGap : 0;
    RECT rc = {0, 0, right - gap, m_nHeight};
    HGDIOBJ old = ::SelectObject(dc, m_fontTitle.GetSafeHandle());
    DrawShadowed(dc, text, rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_crShadow, m_crTitle, -1, -1);
    ::SelectObject(dc, old);
}

void CSpeedMeterWnd::DrawBar(HDC dc, HDC bar, const RECT& rc, int length, const char* text, int row)
{
    if (::IsRectEmpty(&rc)) return;
    if (length > 0 && bar && m_pLayout) {
        const int endCap = m_pLayout->nEndCap;
        const BarPieces p = SplitBar(length, endCap);
        const int top = row * m_nBarHeight;
        int x = rc.left;
        TransparentBlit(dc, x, rc.top, p.cap, m_nBarHeight, bar, 0, top);
        x += p.cap;
        if (p.middle > 0) {
            const int sourceWidth = m_nBarBitmapWidth - 2 * endCap;
            ::StretchBlt(dc, x, rc.top, p.middle, m_nBarHeight, bar, endCap, top, sourceWidth > 0 ? sourceWidth : 1,
                         m_nBarHeight, SRCCOPY);
            x += p.middle;
        }
        TransparentBlit(dc, x, rc.top, p.cap, m_nBarHeight, bar, m_nBarBitmapWidth - p.cap, top);
    }
    if (text && *text) {
        RECT t = rc;
        DrawShadowed(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_crShadow, m_crTitle, 1, 1);
    }
}

void CSpeedMeterWnd::Paint(HDC dc)
{
    RECT client;
    GetClientRect(&client);
    if (m_background.GetSafeHandle()) {
        CDC mem;
        mem.CreateCompatibleDC(dc);
        HGDIOBJ old = mem.SelectObject(m_background);
        ::BitBlt(dc, 0, 0, m_nWidth, m_nHeight, mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
    }
    if (!m_pLayout) return;
    const TypingInfoLayout& l = *m_pLayout;
    CDC bar;
    HGDIOBJ oldBar = nullptr;
    if (l.hProcessBar && bar.CreateCompatibleDC(dc)) oldBar = bar.SelectObject(l.hProcessBar);
    HDC barDC = oldBar ? bar.GetSafeHdc() : nullptr;

    const double speed = MeterSpeed(m_values);
    DrawLabel(dc, MeterString(55000, "Speed:"), l.nSpeedX);
    RECT speedRect = {l.nSpeedX, 0, l.nSpeedX + l.nBarWidth, m_nBarHeight};
    DrawBar(dc, barDC, speedRect, SpeedBarLength(speed, m_values.fullMarkSpeed, l.nBarWidth), SpeedText(), 0);

    const double accuracy = MeterAccuracy(m_values);
    DrawLabel(dc, MeterString(55003, "Accuracy:"), l.nAccuracyX);
    CString accuracyText;
    accuracyText.Format(MeterFormat(55004, "%.2f %%", "fFeEgG"), accuracy);
    RECT accuracyRect = {l.nAccuracyX, 0, l.nAccuracyX + l.nBarWidth, m_nBarHeight};
    DrawBar(dc, barDC, accuracyRect, AccuracyBarLength(accuracy, l.nBarWidth), accuracyText, 1);

    DrawLabel(dc, MeterString(55031, "WinkSpeed:"), l.nWinkX);
    RECT winkRect = {l.nWinkX, 0, l.nWinkX + l.nBarWidth, m_nBarHeight};
    DrawBar(dc, barDC, winkRect, WinkBarLength(m_wink.Level(), l.nBarWidth), "", 2);

    DrawLabel(dc, m_strCaption, l.nCodeTipsX);
    RECT valueRect = {l.nCodeTipsX, 0, l.nCodeTipsX + l.nCodeTipsWidth, m_nHeight};
    HGDIOBJ oldFont = ::SelectObject(dc, m_fontValue.GetSafeHandle());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_crShadow);
    ::DrawTextA(dc, m_strValue, -1, &valueRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    if (oldBar) bar.SelectObject(oldBar);
}

void CSpeedMeterWnd::RebuildBackBuffer(int width, int height)
{
    m_backBuffer.DeleteObject();
    m_backSize = SIZE{width, height};
    if (width <= 0 || height <= 0 || !m_hWnd) return;
    CClientDC screen(m_hWnd);
    m_backBuffer.CreateCompatibleBitmap(screen, width, height);
}

LRESULT CSpeedMeterWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        CPaintDC dc(m_hWnd);
        HPALETTE oldPal = nullptr;
        if (CWinApp::GetApp() && GetAppServices().m_pAspect) oldPal = GetAppServices().m_pAspect->SelectAspectPalette(dc);
        if (m_backBuffer.GetSafeHandle()) {
            CDC mem;
            mem.CreateCompatibleDC(dc);
            HGDIOBJ old = mem.SelectObject(m_backBuffer);
            HPALETTE memPal = nullptr;
            if (CWinApp::GetApp() && GetAppServices().m_pAspect) memPal = GetAppServices().m_pAspect->SelectAspectPalette(mem);
            Paint(mem);
            dc.BitBlt(0, 0, m_backSize.cx, m_backSize.cy, mem, 0, 0, SRCCOPY);
            if (memPal) mem.SelectPalette(memPal, FALSE);
            mem.SelectObject(old);
        } else {
            Paint(dc);
        }
        if (oldPal) dc.SelectPalette(oldPal, FALSE);
        return 0;
    }
    case WM_SIZE:
        RebuildBackBuffer(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_TIMER:
        if (wParam == IDT_METER_WINK) {
            m_wink.Step();
            WinkStep();
            return 0;
        }
        break;
    case WM_DESTROY:
        KillWinkTimer();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
