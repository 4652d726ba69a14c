/*
 * Cuts a window outline out of the key-coloured corner pixels of a frame bitmap, and keeps a frame
 * record's handles and sizes in order. Build reads the bitmap once and stores four corner regions,
 * the sizes needed to place them and the height of a transparent strip at the top. WindowRegion
 * later shifts and subtracts these for the window size it is given, without the bitmap or the
 * record, and gives NULL until a Build has succeeded.
 */
#include "SkinRegion.h"
#include <algorithm>

// Zeroing the handles makes a second call do nothing, but a copy of the record made earlier still
// holds the deleted handles.
void FreeFrameMetrics(SkinFrameMetrics& m)
{
    if (m.hFrameBitmap) ::DeleteObject(m.hFrameBitmap);
    if (m.hButtonBitmap) ::DeleteObject(m.hButtonBitmap);
    if (m.hFont) ::DeleteObject(m.hFont);
    if (m.hBackBrush) ::DeleteObject(m.hBackBrush);
    m = SkinFrameMetrics{};
}

void FitFrameMetricsToBitmap(SkinFrameMetrics& m, int bw, int bh)
{
    for (int* v : {&m.nWidthLeftTop, &m.nWidthRightTop, &m.nWidthLeftBottom, &m.nWidthRightBottom,
                   &m.nCaptionHeight, &m.nLeftBorder, &m.nRightBorder, &m.nBottomHeight})
        *v = std::max(0, *v);
    if (bw <= 0 || bh <= 0) return;
    const int half = bh / 2;
    // The left corner is cut to the bitmap first and the right one gets the rest: in a bitmap 100
    // wide, widths of 70 and 50 become 70 and 30.
    m.nWidthLeftTop = std::min(m.nWidthLeftTop, bw);
    m.nWidthRightTop = std::min(m.nWidthRightTop, bw - m.nWidthLeftTop);
    m.nWidthLeftBottom = std::min(m.nWidthLeftBottom, bw);
    m.nWidthRightBottom = std::min(m.nWidthRightBottom, bw - m.nWidthLeftBottom);
    m.nCaptionHeight = std::min(m.nCaptionHeight, half);
    // The bottom gets what the caption leaves of one half: a bitmap 60 high has halves of 30, so a
    // caption of 25 leaves at most 5.
    m.nBottomHeight = std::min(m.nBottomHeight, half - m.nCaptionHeight);
    m.nLeftBorder = std::min(m.nLeftBorder, bw);
    m.nRightBorder = std::min(m.nRightBorder, bw);
}

std::vector<RECT> TransparentRuns(const uint32_t* pixels, int width, int x0, int x1, int y0, int y1,
                                  uint32_t key)
{
    std::vector<RECT> runs;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * width;
        int x = x0;
        while (x < x1) {
            // The top byte carries no colour and is masked off, so the key must be passed in
            // masked the same way.
            if ((row[x] & 0xFFFFFF) != key) { ++x; continue; }
            int start = x;
            while (x < x1 && (row[x] & 0xFFFFFF) == key) ++x;
            // Right and bottom are exclusive, as GDI rectangles want: with x0 = 10, key pixels in
            // columns 12 to 14 of the first row give {2, 0, 5, 1}.
            runs.push_back(RECT{start - x0, y - y0, x - x0, y - y0 + 1});
        }
    }
    return runs;
}

namespace {
// No runs give an empty region, not NULL, so Build can take NULL as a GDI failure and a corner
// without key pixels still counts as built.
HRGN RegionOfRuns(const std::vector<RECT>& runs)
{
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    if (!region) return nullptr;
    for (const RECT& r : runs) {
        HRGN piece = ::CreateRectRgn(r.left, r.top, r.right, r.bottom);
        if (!piece) { ::DeleteObject(region); return nullptr; }
        ::CombineRgn(region, region, piece, RGN_OR);
        ::DeleteObject(piece);
    }
    return region;
}
}

void CSkinRegion::Free()
{
    for (HRGN* r : {&m_hTopLeft, &m_hTopRight, &m_hBottomLeft, &m_hBottomRight}) {
        if (*r) ::DeleteObject(*r);
        *r = nullptr;
    }
    m_nTopStrip = 0;
}

BOOL CSkinRegion::Build(const SkinFrameMetrics* m)
{
    Free();
    if (!m || !m->hFrameBitmap) return FALSE;
    BITMAP bm{};
    if (!::GetObjectA(m->hFrameBitmap, sizeof bm, &bm)) return FALSE;
    const int w = bm.bmWidth, h = bm.bmHeight;
    if (h < m->nCaptionHeight || w < m->nWidthLeftTop + m->nWidthRightTop ||
        w < m->nWidthLeftBottom + m->nWidthRightBottom || h < m->nBottomHeight || w <= 0 || h <= 0 ||
        m->nCaptionHeight < 0 || m->nBottomHeight < 0 || m->nWidthLeftTop < 0 || m->nWidthRightTop < 0 ||
        m->nWidthLeftBottom < 0 || m->nWidthRightBottom < 0)
        return FALSE;
    m_nWidthLeftTop = m->nWidthLeftTop;
    m_nWidthRightTop = m->nWidthRightTop;
    m_nWidthLeftBottom = m->nWidthLeftBottom;
    m_nWidthRightBottom = m->nWidthRightBottom;
    m_nCaptionHeight = m->nCaptionHeight;
    m_nLeftBorder = m->nLeftBorder;
    m_nRightBorder = m->nRightBorder;
    m_nBottomHeight = m->nBottomHeight;

    // The whole bitmap as 32-bit pixels, rows from the top.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height asks for top-down rows, which makes pixels[0] the top-left pixel that the
    // key is taken from.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    if (!screen) return FALSE;
    int got = ::GetDIBits(screen, m->hFrameBitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (got != h) return FALSE;

    const uint32_t key = pixels[0] & 0xFFFFFF;
    m_hTopLeft = RegionOfRuns(TransparentRuns(pixels.data(), w, 0, m_nWidthLeftTop, 0, m_nCaptionHeight, key));
    m_hTopRight = RegionOfRuns(TransparentRuns(pixels.data(), w, w - m_nWidthRightTop, w, 0, m_nCaptionHeight, key));
    m_hBottomLeft = RegionOfRuns(TransparentRuns(pixels.data(), w, 0, m_nWidthLeftBottom, h - m_nBottomHeight, h, key));
    m_hBottomRight = RegionOfRuns(TransparentRuns(pixels.data(), w, w - m_nWidthRightBottom, w, h - m_nBottomHeight, h, key));
    if (!m_hTopLeft || !m_hTopRight || !m_hBottomLeft || !m_hBottomRight) {
        Free();
        return FALSE;
    }
    // Transparent rows at the top of the caption's middle piece.
    m_nTopStrip = 0;
    // Only the first column after the left corner is looked at; its run of key pixels stands for
    // the whole middle piece.
    if (m_nWidthLeftTop < w)
        while (m_nTopStrip < h && (pixels[static_cast<size_t>(m_nTopStrip) * w + m_nWidthLeftTop] & 0xFFFFFF) == key)
            ++m_nTopStrip;
    return TRUE;
}

HRGN CSkinRegion::WindowRegion(int width, int height)
{
    if (!m_hTopLeft || !m_hTopRight || width <= 0 || height <= 0) return nullptr;
    HRGN region = ::CreateRectRgn(0, 0, width, height);
    if (!region) return nullptr;
    // The stored corner is moved into place, subtracted and moved back, so the next call starts
    // from the origin again. For a 400 by 300 window, a bottom-right corner of 20 by 10 moves by
    // (380, 290).
    auto takeOut = [&](HRGN corner, int dx, int dy) {
        if (!corner) return;
        ::OffsetRgn(corner, dx, dy);
        ::CombineRgn(region, region, corner, RGN_DIFF);
        ::OffsetRgn(corner, -dx, -dy);
    };
    takeOut(m_hTopLeft, 0, 0);
    takeOut(m_hTopRight, width - m_nWidthRightTop, 0);
    takeOut(m_hBottomLeft, 0, height - m_nBottomHeight);
    takeOut(m_hBottomRight, width - m_nWidthRightBottom, height - m_nBottomHeight);
    if (m_nTopStrip != 0 && width - m_nWidthRightTop != m_nWidthLeftTop) {
        HRGN strip = ::CreateRectRgn(m_nWidthLeftTop, 0, width - m_nWidthRightTop, m_nTopStrip);
        if (strip) {
            ::CombineRgn(region, region, strip, RGN_DIFF);
            ::DeleteObject(strip);
        }
    }
    return region;
}
