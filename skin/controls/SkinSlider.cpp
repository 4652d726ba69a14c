/*
 * Turns mouse positions into a value in an integer range and paints the track and thumb that show
 * it. SliderValueAt maps a mouse x to a value and SliderThumbX maps a value back to a thumb
 * position. WindowProc feeds presses and captured moves to TrackTo, which stores the value,
 * repaints and tells the parent. SetRange and SetPos clamp and repaint but send no message.
 */
#include "SkinSlider.h"
#include "../../app/DrawHelpers.h"

int SliderValueAt(int x, int width, int thumb, int minValue, int maxValue)
{
    // Half a thumb at each end gives the limits, so the thumb's centre follows the mouse. Width
    // 110, thumb 10, range 0 to 100: x below 5 gives 0, x above 105 gives 100, and x 55 gives 50 *
    // 100 / 100 = 50.
    if (x < thumb / 2) return minValue;
    if (x > width - thumb / 2) return maxValue;
    const int travel = width - thumb;
    if (travel <= 0) return minValue;
    // 64-bit product: a wide range on a wide slider must not overflow.
    return minValue + static_cast<int>(static_cast<long long>(maxValue - minValue) * (x - thumb / 2) / travel);
}

int SliderThumbX(int pos, int freeLength, int minValue, int maxValue)
{
    // An empty range would divide by zero below; the thumb rests at the right end instead.
    if (maxValue == minValue) return freeLength;
    return static_cast<int>(static_cast<long long>(pos - minValue) * freeLength / (maxValue - minValue));
}

BOOL CSkinSlider::SubclassDlgItem(UINT id, CWnd* parent, CControlAspect* aspect)
{
    m_pAspect = aspect;
    const BOOL ok = CWnd::SubclassDlgItem(id, parent);
    if (ok) {
        RECT rc;
        GetWindowRect(&rc);
        m_nWidth = rc.right - rc.left;
        m_nHeight = rc.bottom - rc.top;
    }
    BITMAP bm{};
    // The strip is eight equal columns: left end, middle, right end and thumb, first enabled, then
    // disabled.
    if (aspect && aspect->GetSliderBitmap(&bm, nullptr, nullptr)) m_nThumbWidth = bm.bmWidth / 8;
    return ok;
}

int CSkinSlider::Clamp(int value) const
{
    if (value < m_nMin) return m_nMin;
    if (value > m_nMax) return m_nMax;
    return value;
}

void CSkinSlider::SetRange(int minValue, int maxValue)
{
    // A reversed range collapses to its maximum: 10 to 5 becomes 5 to 5.
    if (maxValue < minValue) minValue = maxValue;
    m_nMin = minValue;
    m_nMax = maxValue;
    m_nPos = Clamp(m_nPos);
    if (m_hWnd) Invalidate();
}

void CSkinSlider::SetPos(int pos)
{
    m_nPos = Clamp(pos);
    if (m_hWnd) Invalidate();
}

void CSkinSlider::TrackTo(int x)
{
    const int value = SliderValueAt(x, m_nWidth, m_nThumbWidth, m_nMin, m_nMax);
    if (value == m_nPos) return;
    // Stored before the message goes out, so a parent that calls GetPos in its handler reads the
    // new value.
    m_nPos = value;
    Invalidate();
    HWND parent = ::GetParent(m_hWnd);
    if (parent) ::SendMessageA(parent, WM_SLIDERMOVE, static_cast<WPARAM>(::GetDlgCtrlID(m_hWnd)), value);
}

void CSkinSlider::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    HPALETTE oldPalette = m_pAspect ? m_pAspect->SelectAspectPalette(dc) : nullptr;
    RECT fill = rc;
    fill.top -= 1;
    fill.bottom += 1;
    CBrush back(m_pAspect ? m_pAspect->m_crPageBack : ::GetSysColor(COLOR_BTNFACE));
    ::FillRect(dc, &fill, back);

    BITMAP bm{};
    int stretchStart = 0, stretchSize = 0;
    HBITMAP strip = m_pAspect ? m_pAspect->GetSliderBitmap(&bm, &stretchStart, &stretchSize) : nullptr;
    HDC mem = strip ? ::CreateCompatibleDC(dc) : nullptr;
    if (mem) {
        HGDIOBJ oldBitmap = ::SelectObject(mem, strip);
        int t = bm.bmWidth / 8;
        const int d = m_nWidth - t;
        if (d < t) t = d;
        if (t > 0) {
            const int column = ::IsWindowEnabled(m_hWnd) ? 0 : 4 * t;
            const int y = (m_nHeight - bm.bmHeight) / 2;
            const int h = bm.bmHeight;
            // The track starts half a column in and is d long, so the thumb's centre runs from one
            // track end to the other.
            const int x0 = t / 2;
            if (d > 2 * t) {
                TransparentBlit(dc, x0, y, t, h, mem, column, 0);
                ::StretchBlt(dc, x0 + t, y + stretchStart, d - 2 * t, stretchSize, mem, column + t, stretchStart, t,
                             stretchSize, SRCCOPY);
                TransparentBlit(dc, x0 + d - t, y, t, h, mem, column + 2 * t, 0);
            } else {
                // Too short for a stretched middle: the outer halves of both ends meet. With d 16
                // and t 10, each gives 8 pixels, the right one from column + 22.
                const int half = d / 2;
                TransparentBlit(dc, x0, y, half, h, mem, column, 0);
                TransparentBlit(dc, x0 + half, y, half, h, mem, column + 2 * t + t - half, 0);
            }
            TransparentBlit(dc, SliderThumbX(m_nPos, d, m_nMin, m_nMax), y, t, h, mem, column + 3 * t, 0);
        }
        ::SelectObject(mem, oldBitmap);
        ::DeleteDC(mem);
    }
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CSkinSlider::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN: {
        const LRESULT r = Default();
        m_bDragging = TRUE;
        ::SetCapture(m_hWnd);
        // Under capture x can be negative; without the signed cast, -5 would read as 65531 and
        // jump to the maximum.
        TrackTo(static_cast<short>(LOWORD(lParam)));
        return r;
    }
    case WM_MOUSEMOVE:
        if (m_bDragging) TrackTo(static_cast<short>(LOWORD(lParam)));
        break;
    case WM_LBUTTONUP: {
        const LRESULT r = Default();
        m_bDragging = FALSE;
        ::ReleaseCapture();
        return r;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture, so no button-up may come; the drag ends here.
        m_bDragging = FALSE;
        break;
    case WM_SIZE:
        m_nWidth = LOWORD(lParam);
        m_nHeight = HIWORD(lParam);
        break;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_NCHITTEST:
        // A static control is transparent to the mouse; the slider takes it.
        return HTCLIENT;
    default:
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
