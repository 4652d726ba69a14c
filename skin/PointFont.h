// CPointFont: every font of the program, sized in tenths of a point so that it keeps its 96-dpi
// pixel height on any display (90 tenths are 12 pixels everywhere).
#pragma once
#include "../framework/Gdi.h"

// Pixel height of a font of the given tenths on a display of these dots per inch:
// LOGPIXELSY x tenths / (LOGPIXELSX x 7.5), rounded.
int PointTenthsToPixels(int tenths, int logPixelsX, int logPixelsY);

class CPointFont : public CFont {
public:
    // lf->lfHeight holds tenths of a point; the font is made from a copy. dc may be NULL (screen).
    BOOL CreatePointFontIndirect(const LOGFONTA* lf, BOOL antialias = TRUE, HDC dc = nullptr);
    BOOL CreatePointFont(int tenths, const char* face, BOOL bold, BOOL antialias = TRUE, HDC dc = nullptr);
    BOOL CreateRotatedPointFont(int tenths, const char* face, BOOL bold, int degrees,
                                BOOL antialias = TRUE, HDC dc = nullptr);
    // With a percent other than 100 the characters get that share of their normal average width.
    BOOL CreateScaledFontIndirect(const LOGFONTA* lf, int widthPercent, BOOL antialias = TRUE,
                                  HDC dc = nullptr);
    BOOL CreateScaledPointFont(int tenths, const char* face, BOOL bold, int widthPercent,
                               BOOL antialias = TRUE, HDC dc = nullptr);

    // The LOGFONT of CreatePointFont before it is made: DEFAULT_CHARSET, weight 700 or 0,
    // the face cut to 31 characters.
    static LOGFONTA MakePointLogFont(int tenths, const char* face, BOOL bold);
    // The LOGFONT as it is given to the system: the height turned into a character height in
    // logical units of the DC, the quality antialiased when asked.
    static LOGFONTA ToDeviceLogFont(const LOGFONTA& tenthsFont, BOOL antialias, HDC dc);
};
