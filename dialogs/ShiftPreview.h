// A picture of the program's resources held as a DIB section in a memory DC, recoloured with a
// colour shift by rewriting its colour table from the picture's own, kept unchanged.
#pragma once
#include <windows.h>

class CShiftPreview {
public:
    CShiftPreview() = default;
    ~CShiftPreview();
    CShiftPreview(const CShiftPreview&) = delete;
    CShiftPreview& operator=(const CShiftPreview&) = delete;

    // FALSE when the resource does not load; the preview then stays empty.
    BOOL Load(HINSTANCE module, UINT resourceId);
    BOOL IsLoaded() const { return m_hBitmap != nullptr; }
    void Recolor(int hue, int saturation, int light);
    // Copies the picture centred in rc; nothing without a picture.
    void Draw(HDC dc, const RECT& rc) const;

    HDC GetMemDC() const { return m_hMemDC; }
    const BITMAP& GetBitmapInfo() const { return m_bm; }
    const RGBQUAD* GetOriginalTable() const { return m_table; }
    int GetTableCount() const { return m_nColors; }

private:
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    HDC m_hMemDC = nullptr;
    BITMAP m_bm{};
    RGBQUAD m_table[256]{};
    int m_nColors = 0;
};
