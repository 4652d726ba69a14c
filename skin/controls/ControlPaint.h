// Painting pieces shared by the skinned controls: skin strips cut into equal cells, nine-slice
// frames, and the check that a strip is large enough for the cells a painter cuts from it.
#pragma once
#include <windows.h>

// A strip of `cells` equal cells side by side. A strip too small for its cells (a cell narrower
// than one pixel, no height) is treated as no strip at all, so that no painter cuts empty cells.
bool StripFits(int width, int height, int cells);
// A strip of `cells` square cells of side = height.
bool SquareStripFits(int width, int height, int cells);
// A strip of `cells` columns, each a 3 x 3 nine-slice of at least one pixel per piece.
bool NineSliceStripFits(int width, int height, int cells);

// Draws the source rectangle (sx, sy, sw, sh) of src as a 3 x 3 nine-slice over dst: corners
// copied 1:1, edges stretched along their length, the centre over the rest. Pieces are a third
// of the source each (integer division); nothing is drawn for a source under 3 x 3 pixels.
void DrawNineSlice(HDC dst, const RECT& rc, HDC src, int sx, int sy, int sw, int sh);

// Selects a bitmap into a new memory DC compatible with `like` for the life of the scope.
class BitmapDC {
public:
    BitmapDC(HDC like, HBITMAP bitmap);
    ~BitmapDC();
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;
    HDC dc() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }
private:
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};
