/*
 * Holds the look of the program's controls, windows and menus, and fills it either from built-in
 * resources or from a skin's INI file and bitmaps. LoadDefaults and LoadSkin both release the old
 * look first, then set colours, sizes, bitmaps, pens, brushes and fonts. LoadSkin sends its reads
 * through one SkinIniReader, which replaces out-of-range numbers and remembers whether a required
 * bitmap was missing; if one was, the built-in look is loaded instead. The hue, light and
 * saturation shift is applied while the built-in look loads. The getters hand out handles that the
 * aspect still owns, so they become invalid at the next load.
 */
#include "ControlAspect.h"
#include "BitmapFile.h"
#include "../app/PathHelpers.h"
#include "controls/ControlPaint.h"
#include <algorithm>
#include <cstring>

namespace {
// Resource ids of the built-in look.
enum : UINT {
    IDB_FRAME_WINDOW = 133, IDB_CAPTION_BUTTONS = 134, IDB_CHECK = 135, IDB_RADIO = 136, IDB_BUTTON = 137,
    IDB_COMBOBOX = 138, IDB_VSCROLL = 139, IDB_HSCROLL = 141, IDB_FRAME_MENU = 145, IDB_TABSTRIP = 198,
    IDB_SLIDER = 304, IDR_PALETTE = 264,
};
const int kMaxMetric = 4096;   // no frame, cell or control size of a skin is larger

// Dark texts of the built-in look, so that they stay legible on their light faces whatever hue a
// user shifts the look to: a hot button's caption, a label, a hot label, and the band behind a
// group box's light title.
const COLORREF kButtonTextHot = RGB(130, 54, 0);
const COLORREF kLabelText = RGB(36, 62, 92);
const COLORREF kLabelTextHot = RGB(120, 52, 8);
const COLORREF kGroupTitleBack = RGB(44, 78, 116);
}

// --- INI reading -------------------------------------------------------------------------------

int SkinIniReader::Int(const char* key, int def)
{
    // Starts at the default, so a read that stores nothing still returns it.
    int value = def;
    m_ini.ReadIniInt(m_path, m_section, key, value, def);
    return value;
}

// A value outside lo to hi is replaced by the fallback, not cut to the nearer limit: a BorderRound
// of 5000 becomes 10, not 4096. The default passes the same test, so ScrollButtonSize with default
// 0 and range 1 to 4096 gives 16 when the key is absent.
int SkinIniReader::Int(const char* key, int def, int lo, int hi, int fallback)
{
    int value = Int(key, def);
    return value < lo || value > hi ? fallback : value;
}

CString SkinIniReader::String(const char* key, const char* def, int maxLength)
{
    char buffer[MAX_PATH] = "";
    // One more than maxLength leaves room for the terminating zero. Font names pass 31, which just
    // fits the 32 characters of a LOGFONT face name.
    const int size = std::min(maxLength + 1, static_cast<int>(sizeof buffer));
    m_ini.ReadIniString(m_path, m_section, key, buffer, size, def);
    return CString(buffer);
}

HBITMAP SkinIniReader::Bitmap(const char* key, bool required)
{
    CString file = String(key, "");
    HBITMAP bitmap = file.IsEmpty() ? nullptr : CControlAspect::LoadSkinBitmap(m_folder, file);
    // A missing required bitmap only marks the reader as failed. Loading goes on, and LoadSkin
    // looks at the mark once at the end.
    if (!bitmap && required) m_ok = false;
    return bitmap;
}

HBITMAP SkinIniReader::Bitmap(const char* key, bool required, bool (*fits)(int width, int height))
{
    HBITMAP bitmap = Bitmap(key, required);
    const BitmapExtent e = BitmapSize(bitmap);
    // A bitmap of the wrong shape is deleted here, since returning null would otherwise lose the
    // handle. If it was required, it counts as missing.
    if (bitmap && fits && !fits(e.cx, e.cy)) {
        ::DeleteObject(bitmap);
        bitmap = nullptr;
        if (required) m_ok = false;
    }
    return bitmap;
}

// A null or unreadable bitmap measures 0 by 0, so limits derived from it shrink to zero and
// callers need no test of their own.
BitmapExtent BitmapSize(HBITMAP bitmap)
{
    BITMAP bm{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return BitmapExtent{0, 0};
    return BitmapExtent{static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight)};
}

BOOL ParsePaletteResource(const BYTE* data, size_t size, std::vector<PALETTEENTRY>& entries)
{
    // Cleared first, so a refused resource leaves an empty list and not the entries of an earlier
    // one.
    entries.clear();
    // The 24 bytes are the headers up to the first entry. Testing them first also keeps size - 24
    // below from wrapping around.
    if (!data || size < 24 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "PAL ", 4) != 0 ||
        memcmp(data + 12, "data", 4) != 0)
        return FALSE;
    DWORD chunk = 0;
    WORD version = 0, count = 0;
    memcpy(&chunk, data + 16, 4);
    memcpy(&version, data + 20, 2);
    memcpy(&count, data + 22, 2);
    // The entry count must fit the chunk and the file, and a logical palette.
    const size_t available = std::min<size_t>(chunk >= 4 ? (chunk - 4) / 4 : 0, (size - 24) / 4);
    // The count has to satisfy both limits: a chunk length of 1028 leaves room for (1028 - 4) / 4
    // = 256 entries, but a resource that ends sooner allows fewer.
    if (count == 0 || count > 256 || count > available) return FALSE;
    for (WORD i = 0; i < count; ++i) {
        const BYTE* e = data + 24 + 4 * i;
        entries.push_back(PALETTEENTRY{e[2], e[1], e[0], 0});
    }
    return TRUE;
}

// --- construction and release -------------------------------------------------------------------

CControlAspect::CControlAspect()
{
    HDC screen = ::GetDC(nullptr);
    // If no screen DC is to be had, the three screen values keep their initial settings.
    if (screen) {
        m_nScreenBits = ::GetDeviceCaps(screen, BITSPIXEL);
        m_nScreenHeight = ::GetDeviceCaps(screen, VERTRES);
        m_nScreenWidth = ::GetDeviceCaps(screen, HORZRES);
        ::ReleaseDC(nullptr, screen);
    }
    // The top bit of GetVersion is clear on the NT family of Windows.
    m_bWinNT = (::GetVersion() & 0x80000000u) == 0;
}

CControlAspect::~CControlAspect() { CControlAspect::ReleaseAll(); }

// Runs before each load and at destruction, so it has to cope with a look that is empty or only
// partly loaded. The button and tab strip fonts are not released here; LoadStandControl deletes
// those two itself before it attaches new ones.
void CControlAspect::ReleaseAll()
{
    m_penBorderNormal.DeleteObject();
    m_penBorderDisable.DeleteObject();
    m_penBorderActivate.DeleteObject();
    m_penMenuBorder.DeleteObject();
    m_brushActiveItemBack.DeleteObject();
    m_brushIconArea.DeleteObject();
    for (HBITMAP* b : {&m_hCheckBitmap, &m_hRadioBitmap, &m_hButtonBitmap, &m_hSliderBitmap, &m_hHScrollBitmap,
                       &m_hVScrollBitmap, &m_hTabStripBitmap, &m_hComboBoxBitmap})
        DeleteHandle(*b);
    if (m_hPalette) ::DeleteObject(m_hPalette);
    // Set to null so that a second release does not delete it again. LoadSkin loads no palette, so
    // after a successful skin load SelectAspectPalette selects nothing.
    m_hPalette = nullptr;
    FreeFrameMetrics(m_frameWindow);
    FreeFrameMetrics(m_frameMenu);
    m_rgnWindow.Free();
    m_rgnMenu.Free();
    m_fontSolidCaption.DeleteObject();
    m_penSolidBorder.DeleteObject();
}

// --- colour shift ------------------------------------------------------------------------------

void CControlAspect::SetHLSShift(int hue, int light, int sat)
{
    // Clamped before it is stored, so the tinting functions work with values in range. Bitmaps and
    // colours already loaded keep their old shade until LoadDefaults runs again.
    HlsShift s = ClampHLSShift(hue, light, sat);
    m_nHueShift = s.hue;
    m_nLightShift = s.light;
    m_nSatShift = s.sat;
}

COLORREF CControlAspect::TintColor(COLORREF color) const { return ShiftColor(color, GetHLSShift()); }

HBITMAP CControlAspect::LoadTintedBitmap(HINSTANCE module, UINT id, BOOL tint) const
{
    // LR_CREATEDIBSECTION keeps the colour table with the bitmap, which is what makes the tinting
    // below possible. The caller owns the result.
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap || !tint) return bitmap;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    // Without a memory DC the bitmap is returned in its original colours, not treated as a
    // failure.
    if (mem) {
        // The colour table can be read and written only while the bitmap is selected into a DC.
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        RGBQUAD table[256];
        // A bitmap without a colour table (more than 8 bits per pixel) answers 0 and stays as it is.
        UINT count = ::GetDIBColorTable(mem, 0, 256, table);
        if (count > 0) {
            // Only the table is shifted. The pixels are indexes into it, so the whole picture
            // changes colour without being touched.
            ShiftColorTable(table, static_cast<int>(count), GetHLSShift());
            ::SetDIBColorTable(mem, 0, count, table);
        }
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
    }
    if (screen) ::ReleaseDC(nullptr, screen);
    return bitmap;
}

HBITMAP CControlAspect::LoadSkinBitmap(const char* folder, const char* file)
{
    CString path;
    // The parts are joined without a separator, so the folder must end in a backslash, as the one
    // from LoadSkin does. Null parts count as empty.
    path.Format("%s%s", folder ? folder : "", file ? file : "");
    if (!FileExists(path)) return nullptr;
    // A damaged bitmap counts as missing.
    return LoadCheckedBitmapFile(path);
}

// --- getters -----------------------------------------------------------------------------------

HBITMAP CControlAspect::Described(HBITMAP bitmap, BITMAP* bm)
{
    // With no bitmap, *bm is left untouched, so callers must look at the returned handle before
    // using the sizes.
    if (bitmap && bm) ::GetObjectA(bitmap, sizeof *bm, bm);
    return bitmap;
}

HBITMAP CControlAspect::GetSliderBitmap(BITMAP* bm, int* stretchStart, int* stretchSize) const
{
    // Each output pointer may be null when the caller does not need that value.
    if (stretchStart) *stretchStart = m_nSliderStretchStart;
    if (stretchSize) *stretchSize = m_nSliderStretchSize;
    return Described(m_hSliderBitmap, bm);
}

HBITMAP CControlAspect::GetTabStripBitmap(BITMAP* bm, int* leftWidth, int* rightWidth, int* height, int* indent,
                                          int* leftStart) const
{
    if (leftWidth) *leftWidth = m_nTabLeftWidth;
    if (rightWidth) *rightWidth = m_nTabRightWidth;
    if (height) *height = m_nTabHeight;
    if (indent) *indent = m_nTabIndent;
    if (leftStart) *leftStart = m_nTabLeftStart;
    return Described(m_hTabStripBitmap, bm);
}

COLORREF CControlAspect::GetWindowBackColor() const
{
    LOGBRUSH lb{};
    // The colour is read back from the window's brush, with white as the answer when there is
    // none. The built-in brush is created unshifted, and the shift is applied here on each call,
    // so a new shift shows at once.
    if (!m_frameWindow.hBackBrush || !::GetObjectA(m_frameWindow.hBackBrush, sizeof lb, &lb)) return 0xFFFFFF;
    return TintColor(lb.lbColor);
}

HPALETTE CControlAspect::SelectAspectPalette(HDC dc) const
{
    // Only screens of at most 8 bits per pixel need a palette. Null means nothing was selected;
    // otherwise the caller gets the previous palette to put back.
    if (!dc || m_nScreenBits > 8 || !m_hPalette) return nullptr;
    HPALETTE old = ::SelectPalette(dc, m_hPalette, FALSE);
    ::RealizePalette(dc);
    return old;
}

// --- the built-in look ---------------------------------------------------------------------------

HPALETTE CControlAspect::LoadPaletteResource() const
{
    HRSRC res = ::FindResourceA(m_hResModule, MAKEINTRESOURCEA(IDR_PALETTE), "PALETTE");
    HGLOBAL global = res ? ::LoadResource(m_hResModule, res) : nullptr;
    const BYTE* data = global ? static_cast<const BYTE*>(::LockResource(global)) : nullptr;
    std::vector<PALETTEENTRY> entries;
    // LockResource memory belongs to the module, so nothing has to be freed on this or the later
    // return.
    if (!data || !ParsePaletteResource(data, ::SizeofResource(m_hResModule, res), entries)) return nullptr;
    // LOGPALETTE already contains one entry, so the buffer is one entry larger than needed.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    // 0x300 is the version number Windows requires in a LOGPALETTE.
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), lp->palPalEntry);
    return ::CreatePalette(lp);
}

HFONT CControlAspect::MakeSkinFont(const char* face, int tenths, int weight)
{
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // CreatePointFontIndirect takes lfHeight in tenths of a point, so 90 means 9 points.
    lf.lfHeight = tenths;
    lf.lfWeight = weight;
    // Cuts a long name so that it fits the face field with its terminating zero.
    lstrcpynA(lf.lfFaceName, face ? face : "", LF_FACESIZE);
    CPointFont font;
    if (!font.CreatePointFontIndirect(&lf, TRUE)) return nullptr;
    // Detach hands the font over; without it the local object would delete the font on return. The
    // caller must free it or attach it to another object.
    return static_cast<HFONT>(font.Detach());
}

void CControlAspect::LoadDefaults()
{
    // The assignments below overwrite handles without freeing them, so the old look has to go
    // first.
    ReleaseAll();
    m_hPalette = LoadPaletteResource();

    // Hex colours here are COLORREF values with blue in the highest byte and red in the lowest.
    // Grey tones such as 0xF0F0F0 read the same either way.
    m_crGroupText = TintColor(0xF0F0F0);
    m_crGroupTextBack = TintColor(kGroupTitleBack);
    m_crGroupBorder = TintColor(kGroupTitleBack);
    m_crGroupDisableText = TintColor(0xF0F0F0);
    m_crGroupDisableTextBack = TintColor(0xC0C0C0);
    m_crGroupDisableBorder = TintColor(0xC0C0C0);
    m_nGroupBorderRound = 10;
    m_nBorderRound = 10;

    // Each bitmap goes through the current shift, so changing the shift requires loading the
    // defaults again.
    m_hCheckBitmap = LoadTintedBitmap(m_hResModule, IDB_CHECK, TRUE);
    m_hRadioBitmap = LoadTintedBitmap(m_hResModule, IDB_RADIO, TRUE);
    m_hButtonBitmap = LoadTintedBitmap(m_hResModule, IDB_BUTTON, TRUE);
    m_hHScrollBitmap = LoadTintedBitmap(m_hResModule, IDB_HSCROLL, TRUE);
    m_hVScrollBitmap = LoadTintedBitmap(m_hResModule, IDB_VSCROLL, TRUE);
    m_hSliderBitmap = LoadTintedBitmap(m_hResModule, IDB_SLIDER, TRUE);
    m_hComboBoxBitmap = LoadTintedBitmap(m_hResModule, IDB_COMBOBOX, TRUE);
    m_hTabStripBitmap = LoadTintedBitmap(m_hResModule, IDB_TABSTRIP, TRUE);

    // The button texts are stored without the shift, although the button bitmap behind them is
    // shifted.
    m_crButtonTextActivate = kButtonTextHot;
    m_crButtonTextNormal = 0x404040;
    m_crButtonTextDisable = 0xC0C0C0;
    m_crButtonTextShadow = 0xFFFFFF;
    m_nButtonShadowOffset = 1;
    m_fontButton.CreatePointFont(90, "Tahoma", FALSE, TRUE);

    m_nSliderStretchStart = 11;
    m_nSliderStretchSize = 8;
    m_nScrollThumbSize = 45;
    m_nScrollButtonSize = 16;
    m_nScrollThumbEnd = 6;

    m_nTabLeftWidth = 7;
    m_nTabRightWidth = 7;
    m_nTabHeight = 28;
    m_nTabIndent = 1;
    m_nTabLeftStart = 10;
    m_crTabActiveText = 0;
    m_crTabInactiveText = 0xFFFFFF;
    m_crTabBack = 0xFFFFFF;
    m_fontTabStrip.CreatePointFont(90, "Tahoma", TRUE, TRUE);

    m_crPageBack = 0xFFFFFF;

    m_crTextActivate = TintColor(kLabelTextHot);
    m_crTextInactivate = TintColor(kLabelText);
    m_crTextDisable = TintColor(0xC0C0C0);
    // In COLORREF order 0x9D6D3B is RGB(59, 109, 157), a blue, and 0x1E82E9 below is RGB(233, 130,
    // 30), an orange.
    m_crBorderNormal = TintColor(0x9D6D3B);
    m_crBorderActivate = TintColor(0x1E82E9);
    m_crBorderDisable = TintColor(0xC0C0C0);
    // The pens copy the colours at creation, so they come after the shifted values are set.
    m_penBorderNormal.CreatePen(PS_SOLID, 1, m_crBorderNormal);
    m_penBorderActivate.CreatePen(PS_SOLID, 1, m_crBorderActivate);
    m_penBorderDisable.CreatePen(PS_SOLID, 1, m_crBorderDisable);

    // Palette screens get a background that is an exact entry of the palette.
    m_frameWindow.hBackBrush = ::CreateSolidBrush(m_nScreenBits <= 8 ? 0xF6F6F6 : 0xF0F0F0);
    m_frameWindow.hButtonBitmap = LoadTintedBitmap(m_hResModule, IDB_CAPTION_BUTTONS, TRUE);
    m_frameWindow.hFrameBitmap = LoadTintedBitmap(m_hResModule, IDB_FRAME_WINDOW, TRUE);
    m_frameWindow.nWidthLeftTop = m_frameWindow.nWidthRightTop = 48;
    m_frameWindow.nWidthLeftBottom = m_frameWindow.nWidthRightBottom = 48;
    m_frameWindow.nCaptionHeight = 34;
    m_frameWindow.nLeftBorder = m_frameWindow.nRightBorder = 13;
    m_frameWindow.nBottomHeight = 20;
    m_frameWindow.crText = 0x404040;
    m_frameWindow.crShadow = 0xFFFFFF;
    m_frameWindow.nShadowOffset = -1;
    m_frameWindow.nCaptionXStart = 2;
    m_frameWindow.nCaptionYStart = -4;
    m_frameWindow.nButtonXStart = 2;
    m_frameWindow.nButtonYStart = -8;
    m_frameWindow.bApplyRegion = 0;
    m_frameWindow.hFont = MakeSkinFont("Tahoma", 90, FW_BOLD);
    // The region is built from m_frameWindow, so its bitmap and sizes must be complete by now. The
    // menu gets no region in the built-in look.
    m_rgnWindow.Build(&m_frameWindow);

    m_nDefCaptionBorder = 4;
    m_nDefCaptionHeight = 30;
    m_nDefCaptionBtnWidth = 16;
    m_nDefCaptionBtnHeight = 16;
    m_crSolidCaptionText = 0xFFFFFF;
    m_crSolidCaptionTextShadow = 0x808080;
    m_crSolidCaptionActive = 0xECAD68;
    // The system colour is read once, so a change in the system settings shows only after the next
    // load.
    m_crSolidCaptionInactive = ::GetSysColor(COLOR_INACTIVECAPTION);
    m_penSolidBorder.CreatePen(PS_SOLID, 1, 0x808080);
    m_fontSolidCaption.CreatePointFont(90, "Tahoma", FALSE, TRUE);
    m_nTextShadowDefOffset = 1;

    m_frameMenu.hFrameBitmap = LoadTintedBitmap(m_hResModule, IDB_FRAME_MENU, TRUE);
    m_frameMenu.nWidthLeftTop = m_frameMenu.nWidthRightTop = 40;
    m_frameMenu.nCaptionHeight = 24;
    m_frameMenu.nLeftBorder = m_frameMenu.nRightBorder = m_frameMenu.nBottomHeight = 9;
    m_frameMenu.hFont = MakeSkinFont("Tahoma", 90, FW_NORMAL);

    m_nMenuItemHeight = 20;
    // Must be set before the menu's background brush is made from it at the end.
    m_crMenuBack = TintColor(0xFFFFFF);
    m_crMenuNormalItem = TintColor(0x9D6D3B);
    m_crMenuDisableItem = TintColor(0xC0C0C0);
    m_crMenuActiveItem = TintColor(0x000000);
    m_crMenuNormalTips = TintColor(0x808080);
    m_crMenuDisableTips = TintColor(0xC0C0C0);
    m_crMenuActiveTips = TintColor(0x808080);
    m_penMenuBorder.CreatePen(PS_SOLID, 1, 0xC0C0C0);
    m_brushActiveItemBack.CreateSolidBrush(0xF6F6F6);
    m_brushIconArea.CreateSolidBrush(0xF6F6F6);
    // The menu paints its background with this brush.
    m_frameMenu.hBackBrush = ::CreateSolidBrush(m_crMenuBack);
}

// --- a skin ------------------------------------------------------------------------------------

void CControlAspect::LoadStandControl(SkinIniReader& in)
{
    // Selects the section for the reads that follow. It has to come first, as keys such as
    // Caption_YStart occur in more than one section.
    in.Section("Stand_Control");
    m_crGroupText = in.Color("Groupbox_Color_Text", 0);
    // Default colours are decimal COLORREF values: 16777215 is 0xFFFFFF, white, 12632256 is
    // 0xC0C0C0, light grey, and 8421504 is 0x808080, mid grey.
    m_crGroupTextBack = in.Color("Groupbox_Color_TextBackgnd", 16777215);
    m_crGroupBorder = in.Color("Groupbox_Color_Border", 0);
    m_crGroupDisableText = in.Color("Groupbox_Color_DisableText", 12632256);
    m_crGroupDisableTextBack = in.Color("Groupbox_Color_DisableTextBackgnd", 16777215);
    m_crGroupDisableBorder = in.Color("Groupbox_Color_DisableBorder", 12632256);
    m_nGroupBorderRound = in.Int("Groupbox_BorderRound", 10, 0, kMaxMetric, 10);
    m_nBorderRound = in.Int("BorderRound", 10, 0, kMaxMetric, 10);
    m_crBorderNormal = in.Color("Color_BorderNormal", 0);
    // Each border pen is made right after its colour is read, because a pen does not follow later
    // changes of the member.
    m_penBorderNormal.CreatePen(PS_SOLID, 1, m_crBorderNormal);
    m_crBorderDisable = in.Color("Color_BorderDisable", 0);
    m_penBorderDisable.CreatePen(PS_SOLID, 1, m_crBorderDisable);
    m_crBorderActivate = in.Color("Color_BorderActivate", 0);
    m_penBorderActivate.CreatePen(PS_SOLID, 1, m_crBorderActivate);
    m_crTextActivate = in.Color("Color_TextActivate", 0);
    m_crTextInactivate = in.Color("Color_TextInactivate", 0);
    m_crTextDisable = in.Color("Color_TextDisable", 0);
    // The control strips: five square frames (radio, check), five nine-slice columns (button).
    m_hRadioBitmap = in.Bitmap("Bitmap_Radio", true, [](int w, int h) { return SquareStripFits(w, h, 5); });
    m_hCheckBitmap = in.Bitmap("Bitmap_Check", true, [](int w, int h) { return SquareStripFits(w, h, 5); });
    m_hButtonBitmap = in.Bitmap("Bitmap_Button", true, [](int w, int h) { return NineSliceStripFits(w, h, 5); });
    m_crButtonTextActivate = in.Color("Button_Color_TextActivate", 0);
    m_crButtonTextNormal = in.Color("Button_Color_TextNormal", 0);
    m_crButtonTextDisable = in.Color("Button_Color_TextDisable", 0);
    m_crButtonTextShadow = in.Color("Button_Color_TextShadow", 0);
    // Negative offsets are allowed and move the shadow the other way.
    m_nButtonShadowOffset = in.Int("Button_Shadow_Offset", 0, -kMaxMetric, kMaxMetric, 0);
    {
        CString face = in.String("Button_Font_Name", "Tahoma", 31);
        int size = in.FontSize("Button_Font_Size", 90);
        // 0 to 1000 is the range of weights a LOGFONT accepts; 400 is normal and 700 bold.
        int weight = in.Int("Button_Font_Weight", 400, 0, 1000, 400);
        // ReleaseAll leaves this font alone, so the old one must be deleted before a new handle is
        // attached.
        m_fontButton.DeleteObject();
        m_fontButton.Attach(MakeSkinFont(face, size, weight));
    }
    // Four drop-button cells.
    m_hComboBoxBitmap = in.Bitmap("Bitmap_ComboBox", true, [](int w, int h) { return StripFits(w, h, 4); });
    m_hSliderBitmap = in.Bitmap("Bitmap_Slider", true);
    // The stretched rows of the slider are cut from the bitmap: they must lie inside it.
    const int sliderHeight = BitmapSize(m_hSliderBitmap).cy;
    // For a slider bitmap 40 rows high the start may be 0 to 39. With a start of 11 the size may
    // be 0 to 29, and a value outside that takes all 29 remaining rows. Without a bitmap both
    // become 0.
    m_nSliderStretchStart = in.Int("Slider_Stretch_Start", 0, 0, std::max(0, sliderHeight - 1), 0);
    m_nSliderStretchSize = in.Int("Slider_Stretch_Size", 0, 0, sliderHeight - m_nSliderStretchStart,
                                  sliderHeight - m_nSliderStretchStart);
    m_hHScrollBitmap = in.Bitmap("Bitmap_HScroll", true);
    m_nScrollThumbSize = in.Int("ScrollThumbSize", 0);
    // The arrow buttons are cut in cells of this size.
    m_nScrollButtonSize = in.Int("ScrollButtonSize", 0, 1, kMaxMetric, 16);
    m_hVScrollBitmap = in.Bitmap("Bitmap_VScroll", true);
    m_hTabStripBitmap = in.Bitmap("Bitmap_TabStrip", true);
    const BitmapExtent tab = BitmapSize(m_hTabStripBitmap);
    // The two end pieces together must fit in half the bitmap's width. For a strip 40 wide the
    // left may take 0 to 20, and a left of 12 leaves the right 0 to 8. Values outside become 0, so
    // the left width must be read first.
    m_nTabLeftWidth = in.Int("TabStrip_TabBit_LeftWidth", 10, 0, std::max(0, tab.cx / 2), 0);
    m_nTabRightWidth = in.Int("TabStrip_TabBit_RightWidth", 10, 0, std::max(0, tab.cx / 2 - m_nTabLeftWidth), 0);
    // The default is tested too: if the bitmap is only 20 high, an absent key gives 20 and not 24.
    m_nTabHeight = in.Int("TabStrip_TabBit_Height", 24, 0, tab.cy, tab.cy);
    m_nTabIndent = in.Int("TabStrip_Tab_Indent", 10, -kMaxMetric, kMaxMetric, 10);
    m_nTabLeftStart = in.Int("TabStrip_Tab_LeftStart", 10, -kMaxMetric, kMaxMetric, 10);
    m_crTabActiveText = in.Color("TabStrip_Color_ActiveText", 0);
    m_crTabInactiveText = in.Color("TabStrip_Color_InactiveText", 8421504);
    m_crTabBack = in.Color("TabStrip_Color_Backgnd", 16777215);
    {
        CString face = in.String("TabStrip_Font_Name", "Tahoma", 31);
        int size = in.FontSize("TabStrip_Font_Size", 90);
        int weight = in.Int("TabStrip_Font_Weight", 700, 0, 1000, 700);
        // As with the button font, ReleaseAll has not freed this one.
        m_fontTabStrip.DeleteObject();
        m_fontTabStrip.Attach(MakeSkinFont(face, size, weight));
    }
    // 16185078 is 0xF6F6F6, a very light grey.
    m_crPageBack = in.Color("PropertyPage_BackColor", 16185078);
}

void CControlAspect::LoadWindowSection(SkinIniReader& in, int& setWindowRgn)
{
    in.Section("Window");
    SkinFrameMetrics& f = m_frameWindow;
    f.hBackBrush = ::CreateSolidBrush(in.Color("Color_WinBkgnd", 16777215));
    f.hFrameBitmap = in.Bitmap("Bitmap_Caption", true);
    f.hButtonBitmap = in.Bitmap("Bitmap_CaptionButton", true);
    // These sizes get only a rough limit here. They are matched to the real bitmap at the end of
    // the method, when they have all been read.
    f.nCaptionHeight = in.Int("Caption_Height", 0, 0, kMaxMetric, 0);
    f.nWidthLeftTop = in.Int("Caption_WidthLeftTop", 0, 0, kMaxMetric, 0);
    f.nWidthRightTop = in.Int("Caption_WidthRightTop", 0, 0, kMaxMetric, 0);
    f.nBottomHeight = in.Int("Caption_HeightBottomBorder", 0, 0, kMaxMetric, 0);
    f.nLeftBorder = in.Int("Caption_WidthLeftBorder", 0, 0, kMaxMetric, 0);
    f.nRightBorder = in.Int("Caption_WidthRightBorder", 0, 0, kMaxMetric, 0);
    f.crText = in.Color("Caption_Color_NormalText", 16777215);
    f.crShadow = in.Color("Caption_Color_TextShadow", 8421504);
    f.nCaptionYStart = in.Int("Caption_YStart", 0, -kMaxMetric, kMaxMetric, 0);
    f.nCaptionXStart = in.Int("Caption_XStart", 0, -kMaxMetric, kMaxMetric, 0);
    f.nButtonYStart = in.Int("CaptionButton_YStart", 0, -kMaxMetric, kMaxMetric, 0);
    // Handed back to LoadSkin, not acted on here, because a region is wanted only once the whole
    // skin has proved complete.
    setWindowRgn = in.Int("Caption_SetWindowRgn", 0);
    {
        CString face = in.String("Caption_Font_Name", "Tahoma", 31);
        int size = in.FontSize("Caption_Font_Size", 90);
        int weight = in.Int("Caption_Font_Weight", 700, 0, 1000, 700);
        f.hFont = MakeSkinFont(face, size, weight);
    }
    m_crSolidCaptionText = in.Color("Solid_Color_CText", 16777215);
    m_crSolidCaptionTextShadow = in.Color("Solid_Color_CTextShadow", 8421504);
    // 10317115 is 0x9D6D3B, the same blue as the normal border of the built-in look.
    m_crSolidCaptionActive = in.Color("Solid_Color_CActive", 10317115);
    m_crSolidCaptionInactive = in.Color("Solid_Color_CInactive", 12632256);
    m_nDefCaptionBorder = in.Int("Default_Caption_Border", 4, 0, kMaxMetric, 4);
    m_nDefCaptionHeight = in.Int("Default_Caption_Height", 30, 0, kMaxMetric, 30);
    // The drawn caption buttons are laid out in fifths of their size.
    m_nDefCaptionBtnWidth = in.Int("Default_Caption_BtnWidth", 16, 1, kMaxMetric, 16);
    m_nDefCaptionBtnHeight = in.Int("Default_Caption_BtnHeight", 16, 1, kMaxMetric, 16);
    m_penSolidBorder.CreatePen(PS_SOLID, 1, in.Color("Solid_Color_Border", 8421504));
    f.nShadowOffset = in.Int("TextShadow_Offset", 1, -kMaxMetric, kMaxMetric, 1);
    m_nTextShadowDefOffset = in.Int("TextShadow_DefOffset", 1, -kMaxMetric, kMaxMetric, 1);
    {
        CString face = in.String("Solid_Caption_Font_Name", "Tahoma", 31);
        int size = in.FontSize("Solid_Caption_Font_Size", 90);
        int weight = in.Int("Solid_Caption_Font_Weight", 700, 0, 1000, 700);
        // No delete is needed before this Attach, as ReleaseAll has already freed the solid
        // caption font.
        m_fontSolidCaption.Attach(MakeSkinFont(face, size, weight));
    }
    // Not keys: the bottom corner widths and the button offset.
    f.nWidthLeftBottom = f.nWidthRightBottom = f.nButtonXStart = 0;
    const BitmapExtent bm = BitmapSize(f.hFrameBitmap);
    // Comes last, since a size changed after this call would no longer be matched to the bitmap. A
    // missing bitmap measures 0 by 0 here, but then the skin is refused anyway.
    FitFrameMetricsToBitmap(f, bm.cx, bm.cy);
}

void CControlAspect::LoadMenuSection(SkinIniReader& in, int& setMenuRgn)
{
    // From here on, Caption_YStart, Caption_XStart and CaptionButton_YStart are the menu's own
    // values, not those read for the window.
    in.Section("MenuBorder");
    SkinFrameMetrics& f = m_frameMenu;
    f.hFrameBitmap = in.Bitmap("Bitmap_Border", true);
    f.nCaptionHeight = in.Int("Border_CaptionHeight", 0, 0, kMaxMetric, 0);
    f.nWidthLeftTop = in.Int("Border_WidthLeftTop", 0, 0, kMaxMetric, 0);
    f.nWidthRightTop = in.Int("Border_WidthRightTop", 0, 0, kMaxMetric, 0);
    f.nBottomHeight = in.Int("Border_HeightBottomBorder", 0, 0, kMaxMetric, 0);
    f.nLeftBorder = in.Int("Border_WidthLeftBorder", 0, 0, kMaxMetric, 0);
    f.nRightBorder = in.Int("Border_WidthRightBorder", 0, 0, kMaxMetric, 0);
    f.nCaptionYStart = in.Int("Caption_YStart", 0, -kMaxMetric, kMaxMetric, 0);
    f.nCaptionXStart = in.Int("Caption_XStart", 0, -kMaxMetric, kMaxMetric, 0);
    f.nButtonYStart = in.Int("CaptionButton_YStart", 0, -kMaxMetric, kMaxMetric, 0);
    // Passed back so that LoadSkin can build the menu's region after the whole skin has been
    // accepted.
    setMenuRgn = in.Int("Menu_SetWindowRgn", 0);
    // Menus lay their items out in rows of this height.
    m_nMenuItemHeight = in.Int("Menu_ItemHeight", 20, 1, kMaxMetric, 20);
    m_crMenuNormalItem = in.Color("Color_NormalItem", 0);
    m_crMenuDisableItem = in.Color("Color_DisableItem", 12632256);
    m_crMenuActiveItem = in.Color("Color_ActiveItem", 16777215);
    m_crMenuNormalTips = in.Color("Color_NormalTips", 8421504);
    m_crMenuDisableTips = in.Color("Color_DisableTips", 12632256);
    m_crMenuActiveTips = in.Color("Color_ActiveTips", 8421504);
    m_brushIconArea.CreateSolidBrush(in.Color("Color_IconArea", 16777215));
    m_crMenuBack = in.Color("Color_MenuBack", 16777215);
    // Made from the colour just read, so the brush and m_crMenuBack stay the same.
    f.hBackBrush = ::CreateSolidBrush(m_crMenuBack);
    // 8388608 is 0x800000, which as a COLORREF is RGB(0, 0, 128), a dark blue that suits the white
    // default text of the active item.
    m_brushActiveItemBack.CreateSolidBrush(in.Color("Color_ActiveItemBack", 8388608));
    m_penMenuBorder.CreatePen(PS_SOLID, 1, in.Color("Color_Border", 0));
    {
        CString face = in.String("Font_NormalItem_Name", "Tahoma", 31);
        int size = in.FontSize("Font_NormalItem_Size", 90);
        int weight = in.Int("Font_NormalItem_Weight", 400, 0, 1000, 400);
        f.hFont = MakeSkinFont(face, size, weight);
    }
    // The menu bitmap holds one look, not an active and an inactive half.
    const BitmapExtent bm = BitmapSize(f.hFrameBitmap);
    // The height is doubled to stand in for the second half: a menu bitmap 30 pixels high is
    // passed as 60.
    FitFrameMetricsToBitmap(f, bm.cx, bm.cy * 2);
}

BOOL CControlAspect::LoadSkin(const char* path)
{
    // Refused before anything is released, so a wrong path leaves the current look in place. A
    // FALSE at the end of the method means something else: the built-in look has replaced it.
    if (!path || !*path || !FileExists(path)) return FALSE;
    CString folder(path);
    int slash = folder.ReverseFind('\\');
    // Keeps the trailing backslash that LoadSkinBitmap relies on: skins\blue\look.ini gives
    // skins\blue\. A bare file name gives an empty folder, so its bitmaps are looked up in the
    // current directory.
    folder = slash >= 0 ? folder.Left(slash + 1) : CString();
    // The section loaders create pens, brushes and bitmaps straight into the members, so these
    // have to be empty by now.
    ReleaseAll();

    SkinIniReader in(m_ini, path, folder);
    int setWindowRgn = 0, setMenuRgn = 0;
    // All three sections are read even if an early bitmap is missing; the shared reader carries
    // the failure to the test below.
    LoadStandControl(in);
    LoadWindowSection(in, setWindowRgn);
    LoadMenuSection(in, setMenuRgn);

    if (in.Ok()) {
        // The section loader has already fitted the sizes to the bitmap, so the region is built
        // from values that match it.
        if (setWindowRgn) m_rgnWindow.Build(&m_frameWindow);
        else m_rgnWindow.Free();
        if (setMenuRgn) m_rgnMenu.Build(&m_frameMenu);
        else m_rgnMenu.Free();
        return TRUE;
    }
    // Also frees whatever the failed skin had loaded, so no mixture of the two looks remains.
    LoadDefaults();
    return FALSE;
}
