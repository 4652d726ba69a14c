/*
 * Builds fonts from sizes in tenths of a point. The creating methods start from a LOGFONTA whose
 * height still holds tenths, have ToDeviceLogFont turn that into logical units of the target DC,
 * and pass the result to CreateFontIndirect. Rotation and width scaling are set on the way. A
 * LOGFONTA that has been through ToDeviceLogFont must not be passed in again, as its height would
 * be converted twice.
 */
#include "PointFont.h"
#include <cstdlib>

int PointTenthsToPixels(int tenths, int logPixelsX, int logPixelsY)
{
    if (logPixelsX <= 0) return 0;
    // What counts is the ratio of the two resolutions: 100 tenths at 96 by 96 give 13.33, rounded
    // to 13, and 144 by 144 gives the same.
    return static_cast<int>(static_cast<double>(logPixelsY) * tenths / (logPixelsX * 7.5) + 0.5);
}

namespace {
// The DC to measure on: the caller's, or the screen's for the time of the call.
class MeasureDC {
public:
    explicit MeasureDC(HDC dc) : m_dc(dc), m_screen(dc == nullptr) { if (m_screen) m_dc = ::GetDC(nullptr); }
    ~MeasureDC() { if (m_screen && m_dc) ::ReleaseDC(nullptr, m_dc); }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC get() const { return m_dc; }
private:
    HDC m_dc;
    bool m_screen;
};
}

LOGFONTA CPointFont::MakePointLogFont(int tenths, const char* face, BOOL bold)
{
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = tenths;
    lf.lfWeight = bold ? FW_BOLD : 0;
    lstrcpynA(lf.lfFaceName, face ? face : "", LF_FACESIZE);
    return lf;
}

LOGFONTA CPointFont::ToDeviceLogFont(const LOGFONTA& tenthsFont, BOOL antialias, HDC dc)
{
    LOGFONTA lf = tenthsFont;
    MeasureDC measure(dc);
    int px = 96, py = 96;
    if (measure.get()) {
        px = ::GetDeviceCaps(measure.get(), LOGPIXELSX);
        py = ::GetDeviceCaps(measure.get(), LOGPIXELSY);
    }
    // Two points are converted and subtracted because DPtoLP also applies the DC's origin, which
    // cancels out in the difference.
    POINT pts[2] = {{0, PointTenthsToPixels(tenthsFont.lfHeight, px, py)}, {0, 0}};
    if (measure.get()) ::DPtoLP(measure.get(), pts, 2);
    // A negative lfHeight asks for the character height without internal leading; abs covers
    // mapping modes whose y axis points up.
    lf.lfHeight = -std::abs(pts[0].y - pts[1].y);
    if (antialias) lf.lfQuality = ANTIALIASED_QUALITY;
    return lf;
}

BOOL CPointFont::CreatePointFontIndirect(const LOGFONTA* lf, BOOL antialias, HDC dc)
{
    if (!lf) return FALSE;
    LOGFONTA device = ToDeviceLogFont(*lf, antialias, dc);
    return CreateFontIndirect(&device);
}

BOOL CPointFont::CreatePointFont(int tenths, const char* face, BOOL bold, BOOL antialias, HDC dc)
{
    LOGFONTA lf = MakePointLogFont(tenths, face, bold);
    return CreatePointFontIndirect(&lf, antialias, dc);
}

BOOL CPointFont::CreateRotatedPointFont(int tenths, const char* face, BOOL bold, int degrees,
                                        BOOL antialias, HDC dc)
{
    LOGFONTA lf = MakePointLogFont(tenths, face, bold);
    // lfEscapement counts tenths of a degree, so 90 degrees become 900.
    lf.lfEscapement = degrees * 10;
    return CreatePointFontIndirect(&lf, antialias, dc);
}

BOOL CPointFont::CreateScaledFontIndirect(const LOGFONTA* lf, int widthPercent, BOOL antialias, HDC dc)
{
    if (!lf) return FALSE;
    LOGFONTA device = ToDeviceLogFont(*lf, antialias, dc);
    if (widthPercent != 100) {
        // The average width of the font at its final height, measured on a font made for it.
        MeasureDC measure(dc);
        CFont probe;
        if (measure.get() && probe.CreateFontIndirect(&device)) {
            HGDIOBJ old = ::SelectObject(measure.get(), probe.m_hObject);
            TEXTMETRICA tm{};
            ::GetTextMetricsA(measure.get(), &tm);
            ::SelectObject(measure.get(), old);
            // An average width of 7 at 150 percent gives 10. Without a DC or a probe font, lfWidth
            // keeps the value it came with.
            device.lfWidth = widthPercent * tm.tmAveCharWidth / 100;
        }
    }
    return CreateFontIndirect(&device);
}

BOOL CPointFont::CreateScaledPointFont(int tenths, const char* face, BOOL bold, int widthPercent,
                                       BOOL antialias, HDC dc)
{
    LOGFONTA lf = MakePointLogFont(tenths, face, bold);
    return CreateScaledFontIndirect(&lf, widthPercent, antialias, dc);
}
