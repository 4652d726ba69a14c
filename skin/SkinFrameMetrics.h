// SkinFrameMetrics: the record of a skinned window frame. The skin loaders fill it, CSkinFrame
// draws from it, and windows that want a frame of their own copy it.
#pragma once
#include <windows.h>

struct SkinFrameMetrics {
    HBITMAP hFrameBitmap;     // caption and border pieces; active half above the inactive one
    HBITMAP hButtonBitmap;    // caption buttons, 5 columns by 3 rows
    int nWidthLeftTop;
    int nWidthRightTop;
    int nWidthLeftBottom;
    int nWidthRightBottom;
    int nCaptionHeight;       // the top border included
    int nLeftBorder;
    int nRightBorder;
    int nBottomHeight;
    int nCaptionXStart;
    int nCaptionYStart;
    int nButtonXStart;
    int nButtonYStart;
    HFONT hFont;              // caption text, owned by the record
    COLORREF crText;
    COLORREF crShadow;
    int nShadowOffset;
    HBRUSH hBackBrush;        // client background
    int bApplyRegion;         // non-zero: the window gets the bitmap-shaped outline
};
static_assert(sizeof(SkinFrameMetrics) == 80, "twenty 32-bit fields");

// Deletes the two bitmaps, the font and the brush that are set, then zeroes every field.
void FreeFrameMetrics(SkinFrameMetrics& metrics);

// Keeps the sizes of a record inside its frame bitmap, so that no piece is cut from outside it:
// corner widths within the bitmap width, caption and bottom within half its height, the side
// borders within the bitmap. Without a frame bitmap only negative sizes are raised to 0.
void FitFrameMetricsToBitmap(SkinFrameMetrics& metrics, int bitmapWidth, int bitmapHeight);
