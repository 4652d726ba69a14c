// Colour shift, point fonts and the dialog-template font rewrite.
#include "DialogTemplate.h"
#include "FontAdjustDlg.h"
#include "HlsColor.h"
#include "PointFont.h"
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {
const HlsShift kNoShift{0, 0, 0};
// The fields run hue, lightness, saturation. The middle one is 0 here, so lightness moves in these
// cases through rounding alone.
const HlsShift kStartupShift{-75, 0, -74};

TEST(HlsColour, ShiftTable)
{
    // COLORREF keeps blue in the high byte and red in the low one: 0x9D6D3B is blue 9D, green 6D,
    // red 3B. A grey under the start-up shift gives the same value as under no shift (0xC0C0C0
    // becomes 0xBFBFBF both times), since it has no hue or saturation to move.
    struct Case { COLORREF in; HlsShift shift; COLORREF out; };
    const Case cases[] = {
        // The round trip is not exact for some greys, exact for others.
        {0xC0C0C0, kNoShift, 0xBFBFBF}, {0x404040, kNoShift, 0x3F3F3F}, {0xF6F6F6, kNoShift, 0xF5F5F5},
        {0xF0F0F0, kNoShift, 0xF0F0F0}, {0x808080, kNoShift, 0x808080}, {0xFFFFFF, kNoShift, 0xFFFFFF},
        {0x000000, kNoShift, 0x000000},
        // The start-up shift.
        {0x9D6D3B, kStartupShift, 0x60785F}, {0x1E82E9, kStartupShift, 0x6A799E},
        {0xC0C0C0, kStartupShift, 0xBFBFBF}, {0x808080, kStartupShift, 0x808080},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftColor(c.in, c.shift), c.out) << std::hex << c.in;
}

TEST(HlsColour, GreysAndHueExtremes)
{
    // Steps of 15 land exactly on 255, so black and white are both among the greys tested.
    for (int v = 0; v <= 255; v += 15) {
        HlsTriple t = RGBtoHLS(RGB(v, v, v));
        // A grey has no hue of its own; 240 is the fixed value the conversion reports for it.
        EXPECT_EQ(t.hue, 240);
        EXPECT_EQ(t.saturation, 0);
    }
    // Saturation 0 is grey whatever the hue.
    EXPECT_EQ(HLStoRGB(17, 180, 0), HLStoRGB(300, 180, 0));
    // +180 and -180 push every coloured hue to red.
    for (COLORREF c : {0x9D6D3Bu, 0x1E82E9u, 0x20C040u}) {
        // This rules out plain addition. 0x1E82E9 is an orange with a hue near 30, which would
        // land near 210 after adding 180; the expected result is the end of the range, 360.
        EXPECT_EQ(ApplyHLSShift(RGBtoHLS(c), {180, 0, 0}).hue, 360);
        EXPECT_EQ(ApplyHLSShift(RGBtoHLS(c), {-180, 0, 0}).hue, 0);
    }
    // Each line follows only the sign of its own shift.
    HlsTriple mid = RGBtoHLS(0x9D6D3B);
    // The hue shift is given the opposite sign on purpose, so lightness that followed the hue's
    // sign would fail here.
    EXPECT_GT(ApplyHLSShift(mid, {-60, 40, 0}).lightness, mid.lightness);
    EXPECT_LT(ApplyHLSShift(mid, {60, -40, 0}).lightness, mid.lightness);
}

TEST(HlsColour, ClampAndColourTable)
{
    // Hue is held to 180 either way and lightness stops at -100; a value within range, such as 7,
    // passes through.
    HlsShift s = ClampHLSShift(500, -300, 7);
    EXPECT_EQ(s.hue, 180);
    EXPECT_EQ(s.light, -100);
    EXPECT_EQ(s.sat, 7);
    // RGBQUAD stores blue first, so these two entries are the colours 0x9D6D3B and 0xC0C0C0 of the
    // shift table, and the same results are expected.
    RGBQUAD table[2] = {{0x9D, 0x6D, 0x3B, 0}, {0xC0, 0xC0, 0xC0, 0}};   // blue, green, red
    ShiftColorTable(table, 2, kStartupShift);
    EXPECT_EQ(RGB(table[0].rgbRed, table[0].rgbGreen, table[0].rgbBlue), 0x60785Fu);
    EXPECT_EQ(table[1].rgbRed, 0xBF);
}

TEST(PointFont, PixelHeights)
{
    struct Case { int tenths, px, py, pixels; };
    // The result is tenths * 96 / 720, scaled by py / px and rounded to nearest. 110 gives 14.67,
    // so 15; 90 gives 12, and 24 when py is twice px. Equal axes cancel out, which is why 90 stays
    // at 12 for 96, 120 and 144.
    const Case cases[] = {{90, 96, 96, 12}, {110, 96, 96, 15}, {290, 96, 96, 39}, {90, 120, 120, 12},
                          {90, 144, 144, 12}, {90, 96, 192, 24}, {0, 96, 96, 0}};
    for (const Case& c : cases) EXPECT_EQ(PointTenthsToPixels(c.tenths, c.px, c.py), c.pixels) << c.tenths;
}

TEST(PointFont, MadeFonts)
{
    CPointFont bold;
    ASSERT_TRUE(bold.CreatePointFont(90, "Tahoma", TRUE, TRUE));
    LOGFONTA lf{};
    ASSERT_TRUE(bold.GetLogFont(&lf));
    // A negative height asks GDI for the character height without internal leading; a positive one
    // would mean the whole cell and give smaller letters.
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");

    CPointFont rotated;
    ASSERT_TRUE(rotated.CreateRotatedPointFont(70, "Tahoma", FALSE, 50));
    rotated.GetLogFont(&lf);
    // The angle is passed in whole degrees, while lfEscapement counts tenths of a degree: 50
    // becomes 500.
    EXPECT_EQ(lf.lfEscapement, 500);

    CPointFont normal, narrow;
    ASSERT_TRUE(normal.CreateScaledPointFont(290, "Tahoma", FALSE, 100));
    ASSERT_TRUE(narrow.CreateScaledPointFont(290, "Tahoma", FALSE, 50));
    normal.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -39);
    // Width 0 lets GDI pick the face's natural width, so the unscaled font is not distorted.
    EXPECT_EQ(lf.lfWidth, 0);
    HDC dc = GetDC(nullptr);
    TEXTMETRICA full{}, half{};
    // The narrowing is measured on real metrics, because GDI chooses the final font. The two units
    // of tolerance absorb rounding in the average width.
    HGDIOBJ old = SelectObject(dc, normal.m_hObject);
    GetTextMetricsA(dc, &full);
    SelectObject(dc, narrow.m_hObject);
    GetTextMetricsA(dc, &half);
    // GDI cannot delete a font while it is selected into a DC, so the old one goes back before the
    // DC is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_NEAR(half.tmAveCharWidth, full.tmAveCharWidth / 2, 2);

    const char* longFace = "A face name that is longer than thirty-one characters";
    // lfFaceName has room for 32 characters including the terminator, so a longer name must be cut
    // to 31.
    EXPECT_EQ(strlen(CPointFont::MakePointLogFont(90, longFace, FALSE).lfFaceName), 31u);
}

TEST(FontAdjust, ChosenFont)
{
    struct Case { bool has; const wchar_t* face; WORD size; bool dbcs; int dpi; bool change; const wchar_t* outFace; WORD outSize; };
    // Without dbcs, each face here becomes Tahoma and the size shrinks with the dpi: 9 * 96 / 120
    // = 7.2, so 7. With dbcs, MS Shell Dlg, Helv and MS Sans Serif take the system face instead
    // and skip that scaling: 9 stays 9 at 120 dpi. Arial is not in that group and still becomes
    // Tahoma. A template without a font is left alone.
    const Case cases[] = {
        {true, L"Arial", 9, false, 96, true, L"Tahoma", 9},
        {true, L"Arial", 9, false, 120, true, L"Tahoma", 7},
        {true, L"MS Shell Dlg", 8, false, 96, true, L"Tahoma", 8},
        {true, L"MS Shell Dlg", 8, true, 96, true, L"SysFace", 0},
        {true, L"Helv", 10, true, 96, true, L"SysFace", 10},
        {true, L"MS Sans Serif", 9, true, 120, true, L"SysFace", 9},
        {true, L"Arial", 9, true, 120, true, L"Tahoma", 7},
        {false, L"", 0, true, 96, false, L"", 0},
    };
    for (const Case& c : cases) {
        DialogFontChoice got = ChooseDialogFont(c.has, c.face, c.size, c.dbcs, c.dpi, L"SysFace");
        EXPECT_EQ(got.change, c.change);
        EXPECT_EQ(got.face, c.outFace);
        EXPECT_EQ(got.pointSize, c.outSize);
    }
}

// Reads a dialog from the running module's own resources. The pointer refers to the loaded image,
// so callers do not free it; a missing id gives null and size 0.
const BYTE* TemplateResource(int id, size_t* size)
{
    HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
    *size = SizeofResource(nullptr, res);
    return static_cast<const BYTE*>(LockResource(LoadResource(nullptr, res)));
}

TEST(FontAdjust, RewriteKeepsEveryControl)
{
    for (int id : {200, 201, 202, 203}) {
        size_t size = 0;
        const BYTE* data = TemplateResource(id, &size);
        ASSERT_TRUE(data) << id;
        TemplateInfo before, after;
        ASSERT_TRUE(ParseDialogTemplate(data, size, before)) << id;
        std::vector<BYTE> out;
        ASSERT_TRUE(RewriteDialogTemplateFont(data, size, L"Tahoma", 7, out));
        ASSERT_TRUE(ParseDialogTemplate(out.data(), out.size(), after)) << id;
        EXPECT_TRUE(after.hasFont);
        EXPECT_EQ(after.face, L"Tahoma");
        EXPECT_EQ(after.pointSize, 7);
        EXPECT_EQ(after.extended, before.extended);
        // The style bit announces the font block, so a template that had no font must gain it or
        // the new block would be read as controls.
        EXPECT_EQ(after.style, before.style | DS_SETFONT);
        EXPECT_EQ(after.title, before.title);
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.cy, before.cy);
        // Weight, italic and character set exist in the extended layout's font block; the standard
        // one holds just a size and a face.
        if (before.extended && before.hasFont) {
            EXPECT_EQ(after.weight, before.weight);
            EXPECT_EQ(after.italic, before.italic);
            EXPECT_EQ(after.charSet, before.charSet);
        }
        // The counts must match before the loop indexes both lists, and an empty list would let
        // the loop pass without checking anything.
        ASSERT_EQ(after.items.size(), before.items.size());
        ASSERT_FALSE(before.items.empty());
        for (size_t i = 0; i < before.items.size(); ++i) {
            const TemplateItem &a = before.items[i], &b = after.items[i];
            EXPECT_EQ(a.className, b.className);
            EXPECT_EQ(a.title, b.title);
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.style, b.style);
            EXPECT_EQ(a.exStyle, b.exStyle);
            EXPECT_EQ(a.helpId, b.helpId);
            EXPECT_EQ(a.creationData, b.creationData);
            EXPECT_EQ((std::vector<int>{a.x, a.y, a.cx, a.cy}), (std::vector<int>{b.x, b.y, b.cx, b.cy}));
            // Controls must start on a DWORD boundary. Replacing "Courier New" (24 bytes with its
            // terminator) by "Tahoma" (14) moves what follows by 10 bytes, so the padding has to
            // be worked out afresh rather than copied.
            EXPECT_EQ(b.offset % 4, 0u);
        }
    }
    // The parsed fixture is what the script says.
    size_t size = 0;
    TemplateInfo ex;
    const BYTE* exData = TemplateResource(201, &size);
    ASSERT_TRUE(ParseDialogTemplate(exData, size, ex));
    EXPECT_EQ(ex.face, L"Courier New");
    EXPECT_EQ(ex.weight, 700);
    // Window class names ignore case, so the comparison does too.
    EXPECT_EQ(_wcsicmp(ex.items[0].className.text.c_str(), L"Edit"), 0);
    EXPECT_EQ(ex.items[0].helpId, 77u);
    EXPECT_TRUE(ex.items[3].title.isOrdinal);
    EXPECT_EQ(ex.items[3].title.ordinal, 300);
    EXPECT_EQ(ex.items[1].className.ordinal, 0x85);   // combo box by ordinal
}

TEST(FontAdjust, CutTemplateIsRefused)
{
    size_t size = 0;
    const BYTE* data = TemplateResource(200, &size);
    TemplateInfo info;
    EXPECT_FALSE(ParseDialogTemplate(data, size - 6, info));
    std::vector<BYTE> out;
    // Twenty bytes end before the title, font and controls in either layout: the standard fixed
    // head alone takes 18 and the extended one 26.
    EXPECT_FALSE(RewriteDialogTemplateFont(data, 20, L"Tahoma", 9, out));
}

TEST(FontAdjust, DialogWindowGetsTahoma)
{
    CFontAdjustDlg dlg(200);
    BOOL made = dlg.Create(200);
    ASSERT_TRUE(made) << GetLastError();
    HFONT font = reinterpret_cast<HFONT>(dlg.SendMessage(WM_GETFONT));
    LOGFONTA lf{};
    // WM_GETFONT returns null when a dialog uses the system font; GetObject then returns 0 and the
    // test stops here.
    ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    char text[64] = "";
    GetDlgItemTextA(dlg.m_hWnd, 1000, text, sizeof text);
    EXPECT_STREQ(text, "Name:");
    dlg.DestroyWindow();

    // A template in memory takes the same road.
    InitCommonControls();
    size_t size = 0;
    CFontAdjustDlg fromMemory;
    // The call receives no length, so the template's extent has to come from its own contents.
    ASSERT_TRUE(fromMemory.CreateDlgIndirect(reinterpret_cast<const DLGTEMPLATE*>(TemplateResource(204, &size)), nullptr));
    GetObjectA(reinterpret_cast<HFONT>(fromMemory.SendMessage(WM_GETFONT)), sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    EXPECT_EQ(lf.lfWeight, 700);
    fromMemory.DestroyWindow();
}
}

TEST(FontAdjust, FixedSysWithoutSetFontHasNoFontBlock)
{
    // A one-control template of either layout, DS_FIXEDSYS set and DS_SETFONT not.
    for (bool extended : {false, true}) {
        std::vector<BYTE> t;
        auto word = [&](WORD w) { t.push_back(LOBYTE(w)); t.push_back(HIBYTE(w)); };
        auto dword = [&](DWORD d) { word(LOWORD(d)); word(HIWORD(d)); };
        auto text = [&](const wchar_t* s) { for (; *s; ++s) word(*s); word(0); };
        // DS_FIXEDSYS alone does not mean that a font follows. A parser that took it so would read
        // the padding and first control as a point size and face name.
        const DWORD style = WS_POPUP | WS_CAPTION | DS_FIXEDSYS;
        // The extended head opens with version 1 and the marker 0xFFFF, then help id, extended
        // style and style. The standard head has no marker and puts style first.
        if (extended) { word(1); word(0xFFFF); dword(0); dword(0); dword(style); }
        else { dword(style); dword(0); }
        word(1);                                     // one control
        word(0); word(0); word(100); word(50);
        word(0); word(0); text(L"Title");            // no menu, the system class
        while (t.size() % 4) t.push_back(0);
        // The style order differs between the layouts here as well, and the extended item adds a
        // help id in front.
        if (extended) { dword(0); dword(0); dword(WS_CHILD | WS_VISIBLE); }
        else { dword(WS_CHILD | WS_VISIBLE); dword(0); }
        word(5); word(6); word(40); word(12);
        // The control id is a DWORD in the extended layout and a WORD in the standard one.
        if (extended) dword(1234); else word(1234);
        word(0xFFFF); word(0x0082);                  // a static control by ordinal
        text(L"Hi");
        word(0);                                     // no creation data

        TemplateInfo info;
        ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), info)) << extended;
        EXPECT_FALSE(info.hasFont) << extended;
        EXPECT_EQ(info.title.text, L"Title");
        ASSERT_EQ(info.items.size(), 1u) << extended;
        EXPECT_EQ(info.items[0].id, 1234u) << extended;
        EXPECT_EQ(info.items[0].className.ordinal, 0x82) << extended;
        EXPECT_EQ(info.items[0].title.text, L"Hi") << extended;
        EXPECT_EQ(info.items[0].x, 5) << extended;
        // The standard template ends at 66 bytes and the extended one at 80. As 66 is not a
        // multiple of 4, the total must stop at the last control without rounding up.
        EXPECT_EQ(info.totalSize, t.size()) << extended;

        // Given a font, the control comes through unchanged.
        std::vector<BYTE> out;
        // The font block has to be inserted between the title and the first control, which shifts
        // and realigns that control.
        ASSERT_TRUE(RewriteDialogTemplateFont(t.data(), t.size(), L"Tahoma", 9, out)) << extended;
        TemplateInfo after;
        ASSERT_TRUE(ParseDialogTemplate(out.data(), out.size(), after)) << extended;
        EXPECT_EQ(after.face, L"Tahoma");
        ASSERT_EQ(after.items.size(), 1u) << extended;
        EXPECT_EQ(after.items[0].id, 1234u) << extended;
        EXPECT_EQ(after.items[0].title.text, L"Hi") << extended;
    }
}
