// CControlAspect: the skin object of everything that is not the typing desk: the standard
// controls, the frames of skinned windows and the menu. It holds the colours, pens, brushes,
// fonts, bitmaps, frame records, window regions and palette that the painters use, filled from the
// built-in look (LoadDefaults) or from [Stand_Control], [Window] and [MenuBorder] of a skin.ini
// (LoadSkin). Painters read the members and never free what the aspect holds.
#pragma once
#include "../app/ConfigStore.h"
#include "../framework/Gdi.h"
#include "HlsColor.h"
#include "PointFont.h"
#include "SkinFrameMetrics.h"
#include "SkinRegion.h"

// Reads the keys of one skin.ini section through the INI helpers (a missing key, or a value equal
// to its default, writes the default back). Values a painter divides by or cuts bitmaps with are
// taken only inside their range; outside it the fallback is used, so no skin can break drawing.
class SkinIniReader {
public:
    SkinIniReader(CConfigStore& ini, const char* path, const char* folder) : m_ini(ini), m_path(path), m_folder(folder) {}
    void Section(const char* section) { m_section = section; }
    const char* Folder() const { return m_folder; }
    const char* Path() const { return m_path; }

    int Int(const char* key, int def);
    // The value when lo <= value <= hi, else fallback.
    int Int(const char* key, int def, int lo, int hi, int fallback);
    COLORREF Color(const char* key, COLORREF def) { return static_cast<COLORREF>(Int(key, static_cast<int>(def))); }
    // A font size in tenths of a point (1..2000; else the default).
    int FontSize(const char* key, int def) { return Int(key, def, 1, 2000, def); }
    CString String(const char* key, const char* def, int maxLength = 259);
    // A bitmap file of the skin folder; a required one that fails clears Ok().
    HBITMAP Bitmap(const char* key, bool required);
    // The same for a strip that painters cut into cells: one that does not fit them counts as missing.
    HBITMAP Bitmap(const char* key, bool required, bool (*fits)(int width, int height));
    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }

private:
    CConfigStore& m_ini;
    const char* m_path;
    const char* m_folder;
    const char* m_section = "";
    bool m_ok = true;
};

// Width and height of a bitmap; 0, 0 for none.
struct BitmapExtent { int cx, cy; };
BitmapExtent BitmapSize(HBITMAP bitmap);

class CControlAspect {
public:
    CControlAspect();
    virtual ~CControlAspect();
    CControlAspect(const CControlAspect&) = delete;
    CControlAspect& operator=(const CControlAspect&) = delete;

    virtual void ReleaseAll();
    virtual void LoadDefaults();
    virtual BOOL LoadSkin(const char* path);

    // Colour shift.
    void SetHLSShift(int hue, int light, int sat);
    HlsShift GetHLSShift() const { return HlsShift{m_nHueShift, m_nLightShift, m_nSatShift}; }
    COLORREF TintColor(COLORREF color) const;
    // A bitmap resource as a DIB section, its colour table shifted when tint is non-zero; the
    // caller owns it. NULL when the resource is missing.
    HBITMAP LoadTintedBitmap(HINSTANCE module, UINT id, BOOL tint) const;
    // A bitmap file of a skin folder, or NULL.
    static HBITMAP LoadSkinBitmap(const char* folder, const char* file);

    // Getters: the handle (NULL when none), the BITMAP filled when asked and a bitmap exists.
    HBITMAP GetComboBoxBitmap(BITMAP* bm = nullptr) const { return Described(m_hComboBoxBitmap, bm); }
    HBITMAP GetCheckBitmap(BITMAP* bm = nullptr) const { return Described(m_hCheckBitmap, bm); }
    HBITMAP GetRadioBitmap(BITMAP* bm = nullptr) const { return Described(m_hRadioBitmap, bm); }
    HBITMAP GetButtonBitmap(BITMAP* bm = nullptr) const { return Described(m_hButtonBitmap, bm); }
    HBITMAP GetVScrollBitmap(BITMAP* bm = nullptr) const { return Described(m_hVScrollBitmap, bm); }
    HBITMAP GetHScrollBitmap(BITMAP* bm = nullptr) const { return Described(m_hHScrollBitmap, bm); }
    HBITMAP GetSliderBitmap(BITMAP* bm, int* stretchStart, int* stretchSize) const;
    HBITMAP GetTabStripBitmap(BITMAP* bm, int* leftWidth, int* rightWidth, int* height, int* indent,
                              int* leftStart) const;
    // The client background of skinned windows, tinted; white without a brush.
    COLORREF GetWindowBackColor() const;
    // On screens of 8 bits or less: selects and realizes the palette and returns the previous one.
    HPALETTE SelectAspectPalette(HDC dc) const;
    HPALETTE SelectAspectPalette(CDC& dc) const { return SelectAspectPalette(dc.GetSafeHdc()); }

    HINSTANCE m_hResModule = nullptr;
    CConfigStore m_ini;
    HPALETTE m_hPalette = nullptr;
    int m_nScreenBits = 0;
    int m_nScreenHeight = 0;
    int m_nScreenWidth = 0;
    BOOL m_bWinNT = FALSE;
    CSkinRegion m_rgnWindow;
    CSkinRegion m_rgnMenu;

    // [Stand_Control]
    int m_nBorderRound = 10;
    COLORREF m_crBorderNormal = 0, m_crBorderDisable = 0, m_crBorderActivate = 0;
    CPen m_penBorderNormal, m_penBorderDisable, m_penBorderActivate;
    COLORREF m_crTextActivate = 0, m_crTextInactivate = 0, m_crTextDisable = 0;
    COLORREF m_crPageBack = 0xFFFFFF;
    HBITMAP m_hCheckBitmap = nullptr, m_hRadioBitmap = nullptr, m_hButtonBitmap = nullptr;
    CPointFont m_fontButton;
    COLORREF m_crGroupText = 0, m_crGroupTextBack = 0, m_crGroupBorder = 0;
    COLORREF m_crGroupDisableText = 0, m_crGroupDisableTextBack = 0, m_crGroupDisableBorder = 0;
    int m_nGroupBorderRound = 10;
    int m_nScrollThumbEnd = 6;
    HBITMAP m_hSliderBitmap = nullptr;
    int m_nSliderStretchStart = 0, m_nSliderStretchSize = 0;
    HBITMAP m_hHScrollBitmap = nullptr, m_hVScrollBitmap = nullptr;
    int m_nScrollThumbSize = 0, m_nScrollButtonSize = 0;
    COLORREF m_crButtonTextActivate = 0, m_crButtonTextNormal = 0, m_crButtonTextDisable = 0, m_crButtonTextShadow = 0;
    int m_nButtonShadowOffset = 0;
    int m_nTabLeftWidth = 0, m_nTabRightWidth = 0, m_nTabHeight = 0, m_nTabIndent = 0, m_nTabLeftStart = 0;
    COLORREF m_crTabActiveText = 0, m_crTabInactiveText = 0, m_crTabBack = 0;
    CPointFont m_fontTabStrip;
    HBITMAP m_hTabStripBitmap = nullptr;
    HBITMAP m_hComboBoxBitmap = nullptr;

    // [Window]
    SkinFrameMetrics m_frameWindow{};
    int m_nDefCaptionBorder = 4, m_nDefCaptionHeight = 30, m_nDefCaptionBtnWidth = 16, m_nDefCaptionBtnHeight = 16;
    COLORREF m_crSolidCaptionText = 0, m_crSolidCaptionTextShadow = 0, m_crSolidCaptionActive = 0, m_crSolidCaptionInactive = 0;
    CPen m_penSolidBorder;
    CPointFont m_fontSolidCaption;
    int m_nTextShadowDefOffset = 1;

    // [MenuBorder]
    SkinFrameMetrics m_frameMenu{};
    int m_nMenuItemHeight = 20;
    COLORREF m_crMenuBack = 0, m_crMenuNormalItem = 0, m_crMenuDisableItem = 0, m_crMenuActiveItem = 0;
    COLORREF m_crMenuNormalTips = 0, m_crMenuDisableTips = 0, m_crMenuActiveTips = 0;
    CPen m_penMenuBorder;
    CBrush m_brushActiveItemBack, m_brushIconArea;

    int m_nHueShift = 0, m_nLightShift = 0, m_nSatShift = 0;

protected:
    static HBITMAP Described(HBITMAP bitmap, BITMAP* bm);
    // The PALETTE resource 264 of the resource module as a palette, or NULL.
    HPALETTE LoadPaletteResource() const;
    // A font of the skin: face (at most 31 characters), size in tenths and weight, antialiased.
    static HFONT MakeSkinFont(const char* face, int tenths, int weight);
    static void DeleteHandle(HBITMAP& bitmap)
    {
        if (bitmap) ::DeleteObject(bitmap);
        bitmap = nullptr;
    }

private:
    void LoadStandControl(SkinIniReader& in);
    void LoadWindowSection(SkinIniReader& in, int& setWindowRgn);
    void LoadMenuSection(SkinIniReader& in, int& setMenuRgn);
};

// The PALETTE resource format: a RIFF "PAL " form with one "data" chunk (version 0x300, entry
// count, then 4 bytes per entry read as blue, green, red, flags). FALSE when the bytes are not one.
BOOL ParsePaletteResource(const BYTE* data, size_t size, std::vector<PALETTEENTRY>& entries);
