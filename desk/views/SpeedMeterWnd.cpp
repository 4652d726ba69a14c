#include "SpeedMeterWnd.h"
#include "../../app/DrawHelpers.h"
#include "../../app/AppServices.h"
#include "../../skin/TypingAspect.h"
#include <cstdio>
#include <cstring>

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

bool Meets(const RECT& a, const RECT& b)
{
    RECT common;
    return ::IntersectRect(&common, &a, &b) != FALSE;
}

// The skin's palette on screens that need one.
HPALETTE MeterPalette()
{
    const CTypingAspect* a = CWinApp::GetApp() ? GetAppServices().m_pAspect : nullptr;
    if (!a) return nullptr;
    return a->m_nScreenBits <= 8 ? a->m_hPalette : nullptr;
}

HPALETTE SelectPaletteOf(HDC dc)
{
    CTypingAspect* a = CWinApp::GetApp() ? GetAppServices().m_pAspect : nullptr;
    return a ? a->SelectAspectPalette(dc) : nullptr;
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
    m_bar.Release();
    if (!layout) return;
    m_nWidth = layout->nCodeTipsX + layout->nCodeTipsWidth + layout->nLabelGap;
    BITMAP bm{};
    if (layout->hProcessBar && ::GetObjectA(layout->hProcessBar, sizeof bm, &bm)) {
        m_nBarBitmapWidth = bm.bmWidth;
        m_nBarHeight = bm.bmHeight / 3;
        // Every keystroke draws the pulse bar: from a copy made once.
        m_bar.CopyFrom(layout->hProcessBar, MeterPalette());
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
    m_background.Release();
    if (!deskPicture || !m_pLayout || m_nWidth <= 0 || m_nHeight <= 0) return FALSE;
    if (!m_background.Create(deskPicture, m_nWidth, m_nHeight)) return FALSE;
    ::BitBlt(m_background, 0, 0, m_nWidth, m_nHeight, deskPicture, m_pLayout->nStartX, m_pLayout->nStartY + offsetY,
             SRCCOPY);
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

void CSpeedMeterWnd::SetValues(const MeterValues& values)
{
    const bool changed = memcmp(&m_values, &values, sizeof values) != 0;
    m_values = values;
    if (changed && m_hWnd && IsWindowVisible()) Invalidate(FALSE);
}

void CSpeedMeterWnd::SetValueText(const char* text)
{
    CString value;
    value.Format("%s", text ? text : "");
    if (value == m_strValue) return;
    m_strValue = value;
    // A keystroke changes this text: only its column is painted again.
    if (!m_hWnd) return;
    if (!m_pLayout) {
        Invalidate(FALSE);
        return;
    }
    RECT column = ValueRect();
    InvalidateRect(&column, FALSE);
}

void CSpeedMeterWnd::SetCaption(const char* text)
{
    CString caption;
    caption.Format("%s", text ? text : "");
    if (caption == m_strCaption) return;
    m_strCaption = caption;
    if (m_hWnd) Invalidate(FALSE);
}

RECT CSpeedMeterWnd::ValueRect() const
{
    if (!m_pLayout) return RECT{0, 0, 0, 0};
    return RECT{m_pLayout->nCodeTipsX, 0, m_pLayout->nCodeTipsX + m_pLayout->nCodeTipsWidth, m_nHeight};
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
    // Wink() has already stepped once when it calls here; the timer steps on its own. The column
    // is drawn into the back buffer and reaches the screen with the meter's next paint, together
    // with whatever else the keystroke changed there.
    if (m_hWnd && m_pLayout) {
        const TypingInfoLayout& l = *m_pLayout;
        if (m_back.IsReady()) {
            DrawWinkColumn(m_back);
            RECT column = {l.nWinkX, 0, l.nWinkX + l.nBarWidth, m_nHeight};
            InvalidateRect(&column, FALSE);
        } else {
            CClientDC dc(m_hWnd);
            HPALETTE oldPal = SelectPaletteOf(dc);
            DrawWinkColumn(dc);
            if (oldPal) dc.SelectPalette(oldPal, FALSE);
        }
    }
    if (m_wink.Level() <= 0) KillWinkTimer();
}

void CSpeedMeterWnd::DrawWinkColumn(HDC dc)
{
    if (!m_pLayout || !dc) return;
    const TypingInfoLayout& l = *m_pLayout;
    HPALETTE oldPal = SelectPaletteOf(dc);
    if (m_background.IsReady()) ::BitBlt(dc, l.nWinkX, 0, l.nBarWidth, m_nHeight, m_background, l.nWinkX, 0, SRCCOPY);
    RECT rc = {l.nWinkX, 0, l.nWinkX + l.nBarWidth, m_nBarHeight};
    DrawBar(dc, rc, WinkBarLength(m_wink.Level(), l.nBarWidth), "", 2);
    if (oldPal) ::SelectPalette(dc, oldPal, FALSE);
}

// ---- painting --------------------------------------------------------------------------------

void CSpeedMeterWnd::DrawLabel(HDC dc, const char* text, int right, const RECT& clip)
{
    const int gap = m_pLayout ? m_pLayout->nLabelGap : 0;
    RECT rc = {0, 0, right - gap, m_nHeight};
    HGDIOBJ old = ::SelectObject(dc, m_fontTitle.GetSafeHandle());
    // Right-aligned: the text covers its own width left of the rectangle's end (and the shadow
    // one pixel more); a label outside the part being painted is left alone.
    SIZE extent{0, 0};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
    const RECT covered = {rc.right - extent.cx - 2, 0, rc.right + 1, m_nHeight};
    if (Meets(covered, clip))
        DrawShadowed(dc, text, rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_crShadow, m_crTitle, -1, -1);
    ::SelectObject(dc, old);
}

void CSpeedMeterWnd::DrawLabel(HDC dc, int id, const char* def, int right, const RECT& clip)
{
    // A label ends before its column: a part right of that needs neither the text nor its size.
    const int gap = m_pLayout ? m_pLayout->nLabelGap : 0;
    if (clip.left > right - gap) return;
    DrawLabel(dc, MeterString(id, def), right, clip);
}

void CSpeedMeterWnd::DrawBar(HDC dc, const RECT& rc, int length, const char* text, int row)
{
    if (::IsRectEmpty(&rc)) return;
    if (length > 0 && m_bar.IsReady() && m_pLayout) {
        const int endCap = m_pLayout->nEndCap;
        const BarPieces p = SplitBar(length, endCap);
        const int top = row * m_nBarHeight;
        int x = rc.left;
        m_bar.Draw(dc, x, rc.top, p.cap, m_nBarHeight, 0, top);
        x += p.cap;
        if (p.middle > 0) {
            const int sourceWidth = m_nBarBitmapWidth - 2 * endCap;
            ::StretchBlt(dc, x, rc.top, p.middle, m_nBarHeight, m_bar.ImageDC(), endCap, top, sourceWidth > 0 ? sourceWidth : 1,
                         m_nBarHeight, SRCCOPY);
            x += p.middle;
        }
        m_bar.Draw(dc, x, rc.top, p.cap, m_nBarHeight, m_nBarBitmapWidth - p.cap, top);
    }
    if (text && *text) {
        // The text stays inside its bar, so that painting one bar again gives the same picture.
        int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
        DrawShadowed(dc, text, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_crShadow, m_crTitle, 1, 1);
        ::RestoreDC(dc, saved);
    }
}

void CSpeedMeterWnd::Paint(HDC dc, const RECT& clip)
{
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    if (m_background.IsReady())
        ::BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, m_background, clip.left,
                 clip.top, SRCCOPY);
    if (!m_pLayout) {
        ::RestoreDC(dc, saved);
        return;
    }
    const TypingInfoLayout& l = *m_pLayout;

    DrawLabel(dc, 55000, "Speed:", l.nSpeedX, clip);
    RECT speedRect = {l.nSpeedX, 0, l.nSpeedX + l.nBarWidth, m_nBarHeight};
    if (Meets(speedRect, clip))
        DrawBar(dc, speedRect, SpeedBarLength(MeterSpeed(m_values), m_values.fullMarkSpeed, l.nBarWidth), SpeedText(), 0);

    DrawLabel(dc, 55003, "Accuracy:", l.nAccuracyX, clip);
    RECT accuracyRect = {l.nAccuracyX, 0, l.nAccuracyX + l.nBarWidth, m_nBarHeight};
    if (Meets(accuracyRect, clip)) {
        const double accuracy = MeterAccuracy(m_values);
        CString accuracyText;
        accuracyText.Format(MeterFormat(55004, "%.2f %%", "fFeEgG"), accuracy);
        DrawBar(dc, accuracyRect, AccuracyBarLength(accuracy, l.nBarWidth), accuracyText, 1);
    }

    DrawLabel(dc, 55031, "WinkSpeed:", l.nWinkX, clip);
    RECT winkRect = {l.nWinkX, 0, l.nWinkX + l.nBarWidth, m_nBarHeight};
    if (Meets(winkRect, clip)) DrawBar(dc, winkRect, WinkBarLength(m_wink.Level(), l.nBarWidth), "", 2);

    if (clip.left <= l.nCodeTipsX - l.nLabelGap) DrawLabel(dc, m_strCaption, l.nCodeTipsX, clip);
    RECT valueRect = ValueRect();
    if (Meets(valueRect, clip)) {
        // Kept inside its column, like the bars' texts.
        ::IntersectClipRect(dc, valueRect.left, valueRect.top, valueRect.right, valueRect.bottom);
        HGDIOBJ oldFont = ::SelectObject(dc, m_fontValue.GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_crShadow);
        ::DrawTextA(dc, m_strValue, -1, &valueRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, oldFont);
    }
    ::RestoreDC(dc, saved);
}

LRESULT CSpeedMeterWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        // The back buffer keeps the whole strip; only what was invalidated is painted again.
        const std::vector<RECT> rects = GetUpdateRects(m_hWnd);
        CPaintDC dc(m_hWnd);
        HPALETTE oldPal = SelectPaletteOf(dc);
        if (m_back.IsReady()) {
            // The pulse column has been drawn into the back buffer already; painting it again
            // gives the same pixels.
            HPALETTE backPal = SelectPaletteOf(m_back);
            for (const RECT& rc : rects) Paint(m_back, rc);
            CopyRects(dc, m_back, rects);
            if (backPal) ::SelectPalette(m_back, backPal, FALSE);
        } else {
            Paint(dc, dc.m_ps.rcPaint);
        }
        if (oldPal) dc.SelectPalette(oldPal, FALSE);
        return 0;
    }
    case WM_SIZE: {
        // A new back buffer holds nothing yet: all of it is painted.
        m_back.Release();
        CClientDC screen(m_hWnd);
        if (screen.GetSafeHdc()) m_back.Create(screen, LOWORD(lParam), HIWORD(lParam));
        Invalidate(FALSE);
        break;
    }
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
