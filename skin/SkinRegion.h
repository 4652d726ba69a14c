// CSkinRegion: the window outline cut from the transparent corners of a frame bitmap. The corner
// pieces' transparent pixels (the colour of the bitmap's top-left pixel) become four corner
// regions, taken out of the window rectangle at every size.
#pragma once
#include "SkinFrameMetrics.h"
#include <cstdint>
#include <vector>

// One-row rectangles of the maximal runs of key-coloured pixels in columns [x0, x1) and rows
// [y0, y1) of a top-down 32-bit image, relative to (x0, y0).
std::vector<RECT> TransparentRuns(const uint32_t* pixels, int width, int x0, int x1, int y0, int y1,
                                  uint32_t key);

class CSkinRegion {
public:
    CSkinRegion() = default;
    virtual ~CSkinRegion() { Free(); }
    CSkinRegion(const CSkinRegion&) = delete;
    CSkinRegion& operator=(const CSkinRegion&) = delete;

    // FALSE (and no regions) for a record without frame bitmap, a bitmap too small for the
    // record's pieces, or a GDI failure.
    BOOL Build(const SkinFrameMetrics* metrics);
    // A new region of the window outline (the caller owns it), or NULL when there are no top
    // corner regions or a size is 0.
    HRGN WindowRegion(int width, int height);
    void Free();

    bool HasRegions() const { return m_hTopLeft && m_hTopRight; }
    int TopStripHeight() const { return m_nTopStrip; }

private:
    int m_nWidthLeftTop = 0, m_nWidthRightTop = 0, m_nWidthLeftBottom = 0, m_nWidthRightBottom = 0;
    int m_nCaptionHeight = 0, m_nLeftBorder = 0, m_nRightBorder = 0, m_nBottomHeight = 0;
    HRGN m_hTopLeft = nullptr, m_hTopRight = nullptr, m_hBottomLeft = nullptr, m_hBottomRight = nullptr;
    int m_nTopStrip = 0;
};
