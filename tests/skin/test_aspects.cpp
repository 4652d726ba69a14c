// The skin objects: the built-in look, the default skin, broken and hostile skins, the regions.
#include "TempDir.h"
#include "BitmapFile.h"
#include "TypingAspect.h"
#include <gtest/gtest.h>
#include <fstream>
#include <functional>

namespace {
// Must equal the values given to SetHLSShift in the built-in look test, which works out the
// expected colour table from this constant.
const HlsShift kStartupShift{-75, 0, -74};

// LoadSkin writes missing keys into skin.ini, so the tests work on a copy and leave the shipped
// skin as it is. The returned path ends in a backslash, and callers append file names directly.
std::string SkinCopy(const TempDir& dir)
{
    std::string folder = dir.path() + "Lagoon\\";
    EXPECT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    return folder;
}

// A 24-bit BMP file of the given size, every pixel from colourAt(x, y).
void WriteBmp(const std::string& path, int w, int h, const std::function<COLORREF(int, int)>& colourAt)
{
    // BMP rows are padded to a multiple of four bytes. A width of 200 needs 600 bytes and no
    // padding; a width of 1 needs 3 and takes 4.
    const int stride = (w * 3 + 3) & ~3;
    std::string pixels(static_cast<size_t>(stride) * h, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = colourAt(x, y);
            // A positive height means that the rows are stored bottom-up, so y = 0 goes into the
            // last row of the buffer. For a height of 80 that is row 79.
            char* p = &pixels[static_cast<size_t>(h - 1 - y) * stride + x * 3];
            // The file keeps blue first, then green and red, the reverse of the order in which a
            // COLORREF is written with RGB.
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    // A 24-bit image has no colour table, so the pixels follow the two headers directly, at byte
    // 54.
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(pixels.size());
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    // Binary mode matters here: in text mode a pixel byte of 10 would be written as two bytes and
    // shift everything after it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

std::string Ini(const std::string& path, const char* section, const char* key)
{
    char buf[512] = "";
    GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, path.c_str());
    return buf;
}

// A null value removes the key, which is how the tests make a skin incomplete.
void SetIni(const std::string& path, const char* section, const char* key, const char* value)
{
    WritePrivateProfileStringA(section, key, value, path.c_str());
}

// Counts the entries of all sections. Comparing the count before and after LoadSkin shows whether
// loading had to add keys.
int KeyCount(const std::string& path)
{
    std::vector<char> names(65536);
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), path.c_str());
    int count = 0;
    // Windows returns the names as strings one after another, closed by an empty one. The walk
    // stops there or at the returned length; the inner loop goes through the key=value entries of
    // a section in the same way.
    for (const char* s = names.data(); s < names.data() + n && *s; s += strlen(s) + 1) {
        std::vector<char> keys(65536);
        DWORD k = GetPrivateProfileSectionA(s, keys.data(), static_cast<DWORD>(keys.size()), path.c_str());
        for (const char* e = keys.data(); e < keys.data() + k && *e; e += strlen(e) + 1) ++count;
    }
    return count;
}

// Takes the resources from the test program itself, which has to carry the built-in look. The
// module must be set before LoadDefaults.
struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

// The members a built-in look and a loaded skin both fill.
void ExpectEveryBitmap(const CTypingAspect& a)
{
    // Handles are tested in a loop so that a failure reports the position in this list, counted
    // from 0.
    const HBITMAP all[] = {a.m_hCheckBitmap, a.m_hRadioBitmap, a.m_hButtonBitmap, a.m_hSliderBitmap, a.m_hHScrollBitmap,
                           a.m_hVScrollBitmap, a.m_hTabStripBitmap, a.m_hComboBoxBitmap, a.m_frameWindow.hFrameBitmap,
                           a.m_frameWindow.hButtonBitmap, a.m_frameMenu.hFrameBitmap, a.m_hMsgBitmap, a.m_hLoginBitmap,
                           a.m_hViewListIcon, a.m_hMainBack, a.m_hTrainBack, a.m_hTestBack, a.m_hTrainBack3Row,
                           a.m_hPagePrev, a.m_hPageNext, a.m_hHelp, a.m_hSpeaker, a.m_infoTutor.hProcessBar,
                           a.m_hFingerBitmap, a.m_hEmulateBitmap, a.m_hImeKeyBitmap, a.m_hKeyBitmap, a.m_hListBoxBitmap};
    for (size_t i = 0; i < sizeof all / sizeof all[0]; ++i) EXPECT_TRUE(all[i]) << "bitmap " << i;
    // Ids without a key prefix have no button and are skipped; GetIconButton returns null for such
    // gaps.
    for (int id = 0; id <= ICON_BUTTON_MAX_ID; ++id)
        if (IconButtonKeyPrefix(id)) EXPECT_TRUE(a.m_iconButtons[id].hBitmap) << "icon button " << id;
    // Both information panels share one progress bar bitmap, so it has a single handle to release.
    EXPECT_EQ(a.m_infoTest.hProcessBar, a.m_infoTutor.hProcessBar);
    // The casts bring pens, brushes and fonts to their common base, so that one loop can check
    // their handles.
    for (const CGdiObject* o : {static_cast<const CGdiObject*>(&a.m_penBorderNormal), static_cast<const CGdiObject*>(&a.m_penBorderActivate),
                                static_cast<const CGdiObject*>(&a.m_penBorderDisable), static_cast<const CGdiObject*>(&a.m_penSolidBorder),
                                static_cast<const CGdiObject*>(&a.m_penMenuBorder), static_cast<const CGdiObject*>(&a.m_brushActiveItemBack),
                                static_cast<const CGdiObject*>(&a.m_brushIconArea), static_cast<const CGdiObject*>(&a.m_fontButton),
                                static_cast<const CGdiObject*>(&a.m_fontTabStrip), static_cast<const CGdiObject*>(&a.m_fontSolidCaption),
                                static_cast<const CGdiObject*>(&a.m_fontIconCaption)})
        EXPECT_TRUE(o->GetSafeHandle());
    EXPECT_TRUE(a.m_frameWindow.hFont);
    EXPECT_TRUE(a.m_frameWindow.hBackBrush);
    EXPECT_TRUE(a.m_frameMenu.hFont);
    for (const CString& s : a.m_strSounds) EXPECT_FALSE(s.IsEmpty());
}

// Values only the built-in look has.
void ExpectBuiltInLook(const CTypingAspect& a)
{
    // Expected colours go through TintColor with the shift in force now. The shift must therefore
    // be the same as when LoadDefaults ran; with no shift the plain colours are expected.
    EXPECT_EQ(a.m_frameWindow.nCaptionHeight, 34);
    EXPECT_EQ(a.m_frameWindow.nLeftBorder, 13);
    EXPECT_EQ(a.m_frameWindow.nBottomHeight, 20);
    EXPECT_EQ(a.m_frameWindow.nWidthLeftBottom, 48);
    EXPECT_EQ(a.m_frameWindow.nShadowOffset, -1);
    EXPECT_EQ(a.m_crBorderNormal, a.TintColor(0x9D6D3B));
    EXPECT_EQ(a.m_crGroupText, a.TintColor(0xF0F0F0));
    // Dark texts on light faces; test_look_contrast measures how well they read.
    EXPECT_EQ(a.m_crGroupTextBack, a.TintColor(RGB(44, 78, 116)));
    // Compared with the plain colour even when a shift is set: this text colour, like
    // m_crSolidCaptionActive below, isn't tinted.
    EXPECT_EQ(a.m_crButtonTextActivate, RGB(130, 54, 0));
    EXPECT_EQ(a.m_nTabHeight, 28);
    EXPECT_EQ(a.m_nMenuItemHeight, 20);
    EXPECT_EQ(a.m_frameMenu.nWidthLeftTop, 40);
    EXPECT_EQ(a.m_frameMenu.nWidthLeftBottom, 0);
    EXPECT_EQ(a.m_crSolidCaptionActive, 0xECAD68u);
    EXPECT_EQ(a.m_nMsgFrameWidth, 80);
    EXPECT_EQ(a.m_infoTutor.nStartY, 236);
    EXPECT_EQ(a.m_infoTest.nStartY, 449);
    EXPECT_EQ(a.m_infoTest.nCodeTipsX, 711);
    EXPECT_EQ(a.m_iconButtons[3].nTextPos, 2);
    EXPECT_EQ(a.m_iconButtons[15].x, 366);
    EXPECT_EQ(a.m_crLedBack, a.TintColor(0x9A7927));
    EXPECT_EQ(a.m_crImeKeyTextExtra, a.TintColor(RGB(110, 44, 4)));
    EXPECT_EQ(a.m_ptKeyboardSecond.x, 458);
    EXPECT_EQ(a.m_nDeskLayoutExtra, 54);
    EXPECT_STREQ(a.m_szLargeFontName, "Arial");
    EXPECT_NE(a.m_strSounds[UISOUND_STRIKE].Find("sound\\Strike.wav"), -1);
    EXPECT_TRUE(a.m_rgnWindow.HasRegions());
    EXPECT_TRUE(a.m_hPalette);
}

TEST(ControlAspect, ConstructionMeasuresTheScreen)
{
    CTypingAspect a;
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(a.m_nScreenBits, GetDeviceCaps(dc, BITSPIXEL));
    EXPECT_EQ(a.m_nScreenWidth, GetDeviceCaps(dc, HORZRES));
    ReleaseDC(nullptr, dc);
    EXPECT_TRUE(a.m_bWinNT);
    EXPECT_EQ(a.m_nHueShift, 0);
    // The shift is clamped, hue to 180 either way and lightness to 100. So 500 becomes 180 and
    // -300 becomes -100, while 7 is within range and stays.
    a.SetHLSShift(500, -300, 7);
    EXPECT_EQ(a.GetHLSShift().hue, 180);
    EXPECT_EQ(a.GetHLSShift().light, -100);
    EXPECT_EQ(a.GetHLSShift().sat, 7);
    EXPECT_EQ(a.GetWindowBackColor(), 0xFFFFFFu);   // no brush yet
}

TEST(ControlAspect, BuiltInLookIsCompleteAndTinted)
{
    Aspect a;
    // The shift has to be set before LoadDefaults, because tinting happens while the look is
    // loaded.
    a.SetHLSShift(-75, 0, -74);
    a.LoadDefaults();
    ExpectEveryBitmap(a);
    ExpectBuiltInLook(a);
    EXPECT_EQ(a.GetWindowBackColor(), a.TintColor(a.m_nScreenBits <= 8 ? 0xF6F6F6 : 0xF0F0F0));

    // The colour table of a tinted bitmap is the shifted table of the resource.
    HBITMAP plain = a.LoadTintedBitmap(a.m_hResModule, 133, FALSE);
    // The resource is loaded once more with tinting off, to have the original colours to calculate
    // from.
    ASSERT_TRUE(plain);
    HDC mem = CreateCompatibleDC(nullptr);
    // A colour table can be read only while its bitmap is selected into a device context. Both
    // bitmaps pass through the same one in turn.
    RGBQUAD before[256], after[256];
    HGDIOBJ old = SelectObject(mem, plain);
    UINT n = GetDIBColorTable(mem, 0, 256, before);
    SelectObject(mem, a.m_frameWindow.hFrameBitmap);
    UINT m = GetDIBColorTable(mem, 0, 256, after);
    // The old bitmap goes back in first: a bitmap that is still selected can't be deleted, and the
    // frame bitmap has to be free for its owner.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(plain);
    ASSERT_EQ(n, 256u);
    ASSERT_EQ(m, n);
    int changed = 0;
    for (UINT i = 0; i < n; ++i) {
        COLORREF want = ShiftColor(RGB(before[i].rgbRed, before[i].rgbGreen, before[i].rgbBlue), kStartupShift);
        EXPECT_EQ(RGB(after[i].rgbRed, after[i].rgbGreen, after[i].rgbBlue), want) << i;
        // Adds one for each entry that the shift really alters. Without the check for more than
        // 100 changes, a shift that did nothing would pass the comparison above.
        changed += want != RGB(before[i].rgbRed, before[i].rgbGreen, before[i].rgbBlue);
    }
    EXPECT_GT(changed, 100);

    // Loading again makes the look afresh from the untinted sources.
    COLORREF first = a.m_crBorderNormal;
    a.LoadDefaults();
    EXPECT_EQ(a.m_crBorderNormal, first);

    // A true-colour resource has no colour table and comes back as it is.
    HBITMAP deep = a.LoadTintedBitmap(a.m_hResModule, 400, TRUE);
    ASSERT_TRUE(deep);
    HDC dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, deep);
    // The pixel keeps its colour although tinting was asked for and a shift is set.
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x9D, 0x6D, 0x3B));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(deep);
    // An id with no resource behind it gives a null handle.
    EXPECT_FALSE(a.LoadTintedBitmap(a.m_hResModule, 9999, TRUE));
}

TEST(ControlAspect, PaletteSelectedOnlyOnPaletteScreens)
{
    Aspect a;
    a.LoadDefaults();
    HDC mem = CreateCompatibleDC(nullptr);
    // The screen depth is overwritten, so both branches are tested whatever display the test runs
    // on.
    a.m_nScreenBits = 24;
    EXPECT_EQ(a.SelectAspectPalette(mem), nullptr);
    a.m_nScreenBits = 8;
    HPALETTE previous = a.SelectAspectPalette(mem);
    EXPECT_TRUE(previous);
    EXPECT_EQ(GetCurrentObject(mem, OBJ_PAL), a.m_hPalette);
    // The previous palette is selected again before the context is deleted, so that the aspect's
    // own palette is free.
    SelectPalette(mem, previous, FALSE);
    DeleteDC(mem);
}

TEST(ControlAspect, PaletteResourceFormat)
{
    // Builds a RIFF palette in memory: chunk size at byte 16, version at 20, entry count at 22 and
    // four-byte entries from 24 on. Count, chunk size and real number of entries are separate
    // arguments, so a case can make them contradict each other. The RIFF length at byte 4 stays
    // zero.
    auto riff = [](WORD count, DWORD chunk, size_t entries) {
        std::vector<BYTE> d(24 + 4 * entries, 0);
        memcpy(d.data(), "RIFF", 4);
        memcpy(d.data() + 8, "PAL data", 8);
        memcpy(d.data() + 16, &chunk, 4);
        WORD version = 0x300;
        memcpy(d.data() + 20, &version, 2);
        memcpy(d.data() + 22, &count, 2);
        if (entries) { d[24] = 1; d[25] = 2; d[26] = 3; }
        return d;
    };
    std::vector<PALETTEENTRY> e;
    // The chunk holds version and count, four bytes, and then the entries: 4 + 256 * 4 = 1028. The
    // whole block is 1048 bytes.
    auto ok = riff(256, 4 + 1024, 256);
    ASSERT_TRUE(ParsePaletteResource(ok.data(), ok.size(), e));
    ASSERT_EQ(e.size(), 256u);
    EXPECT_EQ(e[0].peBlue, 1);   // byte 0 is blue
    EXPECT_EQ(e[0].peRed, 3);
    // The header promises 256 entries, but just ten follow, so the parser has to compare the count
    // with the real length.
    auto shortFile = riff(256, 4 + 1024, 10);
    EXPECT_FALSE(ParsePaletteResource(shortFile.data(), shortFile.size(), e));
    // This block is consistent in itself and is refused because 300 entries are more than the 256
    // a palette may have.
    auto tooMany = riff(300, 4 + 1200, 300);
    EXPECT_FALSE(ParsePaletteResource(tooMany.data(), tooMany.size(), e));
    auto notRiff = ok;
    notRiff[0] = 'X';
    EXPECT_FALSE(ParsePaletteResource(notRiff.data(), notRiff.size(), e));
}

TEST(TypingAspect, DefaultSkinFillsEveryMemberWithNoKeyMissing)
{
    TempDir dir;
    std::string folder = SkinCopy(dir);
    std::string ini = folder + "skin.ini";
    // Counted before loading, since LoadSkin writes back the keys it doesn't find.
    int keys = KeyCount(ini);
    Aspect a;
    a.LoadDefaults();
    ASSERT_TRUE(a.LoadSkin(ini.c_str()));
    ExpectEveryBitmap(a);
    // Nothing had to be added: the skin names every key the aspects read.
    EXPECT_EQ(KeyCount(ini), keys);
    EXPECT_EQ(a.m_strSkinPath, ini.c_str());
    EXPECT_TRUE(a.m_rgnWindow.HasRegions());   // Caption_SetWindowRgn=1
    EXPECT_EQ(a.m_frameWindow.bApplyRegion, 0);
    // The expected height is read from the skin file, so changing the value in the skin doesn't
    // break the test.
    EXPECT_EQ(a.m_frameWindow.nCaptionHeight, std::stoi(Ini(ini, "Window", "Caption_Height")));
    EXPECT_EQ(a.m_frameWindow.nButtonXStart, 0);
    EXPECT_EQ(a.m_frameWindow.nWidthLeftBottom, 0);
    EXPECT_EQ(a.m_nMsgFrameWidth, 80);
    EXPECT_EQ(a.m_nMsgFrameHeight, 80);
    EXPECT_EQ(a.m_infoTest.nAccuracyX, 300);
    EXPECT_EQ(a.m_strSounds[UISOUND_CLIP_PAGE], (folder + "sound\\page.wav").c_str());
    // Skin colours are kept as read, not tinted.
    a.SetHLSShift(-75, 0, -74);
    EXPECT_EQ(static_cast<int>(a.m_crTextInactivate), std::stoi(Ini(ini, "Stand_Control", "Color_TextInactivate")));
    // The caller owns this bitmap and has to delete it, unlike the bitmaps held as members of the
    // aspect.
    HBITMAP result = a.GetResultBitmap();
    EXPECT_TRUE(result);
    DeleteObject(result);
}

TEST(TypingAspect, MissingRequiredBitmapFallsBackToTheBuiltInLook)
{
    // baseFails marks the bitmaps read by the base part of the loader. When one of those is
    // missing, the load ends before the desk part; the other two are read by the desk part itself.
    struct Case { const char* file; bool baseFails; };
    const Case cases[] = {{"check.bmp", true}, {"caption.bmp", true}, {"finger.bmp", false}, {"message.bmp", false}};
    for (const Case& c : cases) {
        TempDir dir;
        std::string folder = SkinCopy(dir);
        ASSERT_TRUE(DeleteFileA((folder + c.file).c_str())) << c.file;
        std::string ini = folder + "skin.ini";
        SetIni(ini, "Sound", "Strike", nullptr);   // a desk key that must still be read and written back
        Aspect a;
        a.LoadDefaults();
        EXPECT_FALSE(a.LoadSkin(ini.c_str())) << c.file;
        if (c.baseFails) {
            // The base restored the whole look, the desk part included.
            ExpectEveryBitmap(a);
            ExpectBuiltInLook(a);
            EXPECT_EQ(Ini(ini, "Sound", "Strike"), "<none>");
        } else {
            // The desk keys were all read; the caller restores the look.
            EXPECT_EQ(Ini(ini, "Sound", "Strike"), "");
            a.LoadDefaults();
            ExpectBuiltInLook(a);
        }
        // The path of the skin is kept even though the load failed and the built-in look is in
        // place, and LoadDefaults doesn't clear it.
        EXPECT_EQ(a.m_strSkinPath, ini.c_str());
    }
}

TEST(TypingAspect, DamagedBitmapCountsAsMissing)
{
    // Overwrites header fields at fixed byte offsets. Copying with memcpy avoids writing through a
    // misaligned pointer.
    auto put32 = [](std::string& b, size_t at, DWORD v) { memcpy(&b[at], &v, 4); };
    auto put16 = [](std::string& b, size_t at, WORD v) { memcpy(&b[at], &v, 2); };
    struct Damage { const char* what; std::function<void(std::string&)> apply; };
    // The offsets are those of the BMP headers: 10 pixel start, 14 header size, 18 width, 22
    // height, 26 planes, 28 bits per pixel, 30 compression, 34 image size, 46 colours used. The
    // headers take 54 bytes, so a cut to 30 ends inside them and a cut to 100 leaves 46 bytes of
    // colour table. A header size of 124 would reach byte 138 of a file cut to 120.
    const Damage damages[] = {
        {"32 bits per pixel", [&](std::string& b) { put16(b, 28, 32); }},
        {"pixels past the end, 1 bit", [&](std::string& b) { put32(b, 10, (DWORD)b.size() + 1); put16(b, 28, 1); }},
        {"cut in the pixel rows", [](std::string& b) { b.resize(b.size() - 5); }},
        {"cut in the colour table", [](std::string& b) { b.resize(100); }},
        {"cut in the header", [](std::string& b) { b.resize(30); }},
        {"huge width", [&](std::string& b) { put32(b, 18, 0x7FFFFFFF); }},
        {"most negative height", [&](std::string& b) { put32(b, 22, 0x80000000); }},
        {"colour table above 256", [&](std::string& b) { put32(b, 46, 100000); }},
        {"no header size", [&](std::string& b) { put32(b, 14, 0); }},
        {"header size past the end", [&](std::string& b) { put32(b, 14, 124); b.resize(120); }},
        {"two planes", [&](std::string& b) { put16(b, 26, 2); }},
        {"run-length bits past the end", [&](std::string& b) { put32(b, 30, BI_RLE8); put32(b, 34, (DWORD)b.size()); }},
        {"not a bitmap", [](std::string& b) { b[0] = 'X'; }},
    };
    TempDir dir;
    std::string folder = SkinCopy(dir);
    for (const char* file : {"check.bmp", "mainback.bmp", "caption.bmp", "keybutton.bmp"}) {
        const std::string original = TempDir::read(folder + file);
        // The undamaged file must pass first; otherwise the refusals below would say nothing about
        // the damage.
        ASSERT_TRUE(IsWholeBitmapFile(reinterpret_cast<const BYTE*>(original.data()), original.size())) << file;
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(file) + ": " + d.what);
            // Each damage is applied to a fresh copy, so a refusal can be put down to that one
            // change.
            std::string bytes = original;
            d.apply(bytes);
            EXPECT_FALSE(IsWholeBitmapFile(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
            dir.write(std::string("Lagoon\\") + file, bytes);
            // The loader is tried with the same bytes on disk, to show that it applies the check
            // as well.
            EXPECT_EQ(nullptr, CControlAspect::LoadSkinBitmap(folder.c_str(), file));
        }
        // The good file is put back, both to prove that it still loads and because the whole-skin
        // check at the end needs the other bitmaps intact.
        dir.write(std::string("Lagoon\\") + file, original);
        HBITMAP whole = CControlAspect::LoadSkinBitmap(folder.c_str(), file);
        EXPECT_NE(nullptr, whole) << file;
        DeleteObject(whole);
    }
    // A whole skin with a damaged required bitmap loads as one without it.
    std::string check = TempDir::read(folder + "check.bmp");
    // The one damaged file is check.bmp, which the base part requires, so LoadSkin itself has to
    // restore the complete built-in look.
    put16(check, 28, 32);
    dir.write("Lagoon\\check.bmp", check);
    Aspect a;
    a.LoadDefaults();
    EXPECT_FALSE(a.LoadSkin((folder + "skin.ini").c_str()));
    ExpectEveryBitmap(a);
    ExpectBuiltInLook(a);
}

TEST(TypingAspect, MissingSkinFileChangesNothing)
{
    Aspect a;
    a.LoadDefaults();
    // The handle is remembered because a look that was thrown away and rebuilt could have the same
    // values. An unchanged handle points to a load that stopped before it replaced anything.
    HBITMAP check = a.m_hCheckBitmap;
    EXPECT_FALSE(a.LoadSkin("Z:\\no\\such\\skin.ini"));
    EXPECT_FALSE(a.LoadSkin(""));
    EXPECT_EQ(a.m_hCheckBitmap, check);
    ExpectBuiltInLook(a);
}

TEST(TypingAspect, SparseSkinGetsItsKeysWrittenOnce)
{
    TempDir dir;
    std::string folder = SkinCopy(dir);
    std::string ini = folder + "skin.ini";
    // Keep only the bitmap keys of the skin; every other key must come back with its default.
    std::string sparse = dir.path() + "sparse\\";
    CopyTree(folder, sparse);
    std::string sparseIni = sparse + "skin.ini";
    // The copied ini file is deleted, and SetIni creates it anew, so it holds nothing but the keys
    // written below.
    DeleteFileA(sparseIni.c_str());
    const char* sections[] = {"Stand_Control", "Window", "MenuBorder", "Message", "Bitmap_Animate", "Bitmap",
                              "IconButton", "InfomationWnd", "TimerWnd", "Keyboard", "ListBox"};
    for (const char* s : sections) {
        std::vector<char> keys(65536);
        DWORD k = GetPrivateProfileSectionA(s, keys.data(), static_cast<DWORD>(keys.size()), ini.c_str());
        for (const char* e = keys.data(); e < keys.data() + k && *e; e += strlen(e) + 1) {
            std::string entry(e);
            // An entry reads key=value. The name ends at the first equals sign and the value
            // starts one character after it: for A=x.bmp the key has length 1 and the value begins
            // at index 2.
            std::string key = entry.substr(0, entry.find('='));
            // Keys whose value names a .bmp file are carried over, since a missing required bitmap
            // would make the load fail. Everything else is left for LoadSkin to fill in.
            if (entry.find(".bmp") != std::string::npos) SetIni(sparseIni, s, key.c_str(), entry.substr(key.size() + 1).c_str());
        }
    }
    Aspect a;
    a.LoadDefaults();
    EXPECT_TRUE(a.LoadSkin(sparseIni.c_str()));
    const int afterFirst = KeyCount(sparseIni);
    // The complete skin already has every key the loader reads, so after one load the sparse file
    // has to reach the same count.
    EXPECT_EQ(afterFirst, KeyCount(ini));
    // The default is written as a decimal number: 10317115 is 0x9D6D3B, the same number from which
    // the built-in look makes its normal border colour.
    EXPECT_EQ(Ini(sparseIni, "Window", "Solid_Color_CActive"), "10317115");
    EXPECT_EQ(Ini(sparseIni, "IconButton", "Game_TextPos"), "2");
    EXPECT_EQ(Ini(sparseIni, "Sound", "Strike"), "");
    EXPECT_EQ(a.m_strSounds[UISOUND_STRIKE], sparse.c_str());   // the folder itself: found missing, skipped
    EXPECT_TRUE(a.LoadSkin(sparseIni.c_str()));
    // A second load finds the keys it wrote the first time and adds none, so the file doesn't grow
    // with repeated loading.
    EXPECT_EQ(KeyCount(sparseIni), afterFirst);
    EXPECT_FALSE(a.m_rgnWindow.HasRegions());   // Caption_SetWindowRgn defaults to 0
}

TEST(TypingAspect, SkinValuesReachTheirOwnMembers)
{
    TempDir dir;
    std::string folder = SkinCopy(dir);
    std::string ini = folder + "skin.ini";
    // The three buttons get different text positions, so values that end up at the wrong button
    // are noticed. The coordinates of help and speaker below differ for the same reason.
    SetIni(ini, "IconButton", "Homepage_TextPos", "1");
    SetIni(ini, "IconButton", "Quit_TextPos", "3");
    SetIni(ini, "IconButton", "Config_TextPos", "0");
    SetIni(ini, "IconButton", "Help_PosX", "600");
    SetIni(ini, "IconButton", "Help_PosY", "7");
    SetIni(ini, "IconButton", "Speaker_PosX", "650");
    SetIni(ini, "IconButton", "Speaker_PosY", "9");
    SetIni(ini, "InfomationWnd", "TestTypingInfo_Start_X", "40");
    SetIni(ini, "InfomationWnd", "TestTypingInfo_Accuracy_StartX", "300");
    // The picture is 200 x 160 and the frame width set for it is 300, wider than the picture
    // itself, which forces the loader to choose a frame size of its own.
    WriteBmp(folder + "wide.bmp", 200, 160, [](int, int) { return RGB(255, 0, 255); });
    SetIni(ini, "Message", "Bitmap", "wide.bmp");
    SetIni(ini, "Message", "Bitmap_FrameWidth", "300");
    // An empty name means that the skin has no dial. The hand colour on the next line must still
    // be taken from the skin.
    SetIni(ini, "TimerWnd", "Bitmap_Emulate", "");
    SetIni(ini, "TimerWnd", "Emulate_Pointer_MinuteColor", "4660");
    SetIni(ini, "ListBox", "Bitmap_ListBox", "gone.bmp");
    SetIni(ini, "Message", "Bitmap_Result", nullptr);
    Aspect a;
    a.LoadDefaults();
    ASSERT_TRUE(a.LoadSkin(ini.c_str()));
    int pos = -1;
    // Outputs that aren't wanted may be passed as null. Ids 5, 6 and 4 stand for Homepage, Quit
    // and Config.
    a.GetIconButton(5, nullptr, nullptr, nullptr, &pos, nullptr);
    EXPECT_EQ(pos, 1);
    a.GetIconButton(6, nullptr, nullptr, nullptr, &pos, nullptr);
    EXPECT_EQ(pos, 3);
    a.GetIconButton(4, nullptr, nullptr, nullptr, &pos, nullptr);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(a.m_ptHelp.x, 600);
    EXPECT_EQ(a.m_ptHelp.y, 7);
    EXPECT_EQ(a.m_ptSpeaker.x, 650);
    EXPECT_EQ(a.m_ptSpeaker.y, 9);
    // The position in the test panel is kept relative to the panel's start: 300 - 40 = 260. The
    // tutor panel still has 300.
    EXPECT_EQ(a.m_infoTest.nAccuracyX, 260);
    EXPECT_EQ(a.m_infoTutor.nAccuracyX, 300);
    SIZE frame{};
    ASSERT_TRUE(a.GetMessageAnimation(nullptr, &frame, nullptr));
    // The unusable frame width is replaced by a quarter of the picture in both directions: 200 / 4
    // = 50 and 160 / 4 = 40.
    EXPECT_EQ(frame.cx, 50);
    EXPECT_EQ(frame.cy, 40);
    // No dial in the skin: the built-in dial, the skin's hand colours, the centre on the dial.
    BITMAP dial{};
    ASSERT_TRUE(a.m_hEmulateBitmap);
    GetObjectA(a.m_hEmulateBitmap, sizeof dial, &dial);
    EXPECT_EQ(a.m_crPointerMinute, 4660u);
    EXPECT_LT(a.m_nEmulateCenterX, dial.bmWidth);
    EXPECT_LT(a.m_nEmulateCenterY, dial.bmHeight);
    // The hands are no longer than the distance from the dial's left edge to its centre, so they
    // can't reach past that edge.
    EXPECT_LE(a.m_nEmulatePointerSize, a.m_nEmulateCenterX);
    EXPECT_EQ(a.m_nEmulatePointerSize, 32);   // the built-in hands, whole
    EXPECT_TRUE(a.m_hListBoxBitmap);   // built-in icons
    EXPECT_EQ(a.m_nListIconHeight, 21);

    // Icon button getters.
    BITMAP bm{};
    SIZE size{-1, -1};
    POINT where{-1, -1};
    // Ids 17 and 14 have no bitmap to return. The size is still -1 afterwards, so callers must
    // look at the returned handle before they use the outputs.
    EXPECT_EQ(a.GetIconButton(17, &bm, &size, &where, &pos, nullptr), nullptr);
    EXPECT_EQ(a.GetIconButton(14, &bm, &size, &where, &pos, nullptr), nullptr);
    EXPECT_EQ(size.cx, -1);
    HBITMAP game = a.GetIconButton(15, &bm, &size, &where, &pos, nullptr);
    ASSERT_TRUE(game);
    // The button is square: both sides come from the height of the bitmap, whatever its width.
    EXPECT_EQ(size.cx, bm.bmHeight);
    EXPECT_EQ(size.cy, bm.bmHeight);
    // A skin without Bitmap_Result gets the key written, empty, and the built-in picture.
    HBITMAP result = a.GetResultBitmap();
    EXPECT_TRUE(result);
    DeleteObject(result);
    EXPECT_EQ(Ini(ini, "Message", "Bitmap_Result"), "");
}

// The metrics come from a text file anyone can edit, and drawing uses them as offsets into
// bitmaps. This checks that zero, negative and oversized values are brought into range.
TEST(TypingAspect, HostileMetricsStayInsideTheirBitmaps)
{
    TempDir dir;
    std::string folder = SkinCopy(dir);
    std::string ini = folder + "skin.ini";
    struct Bad { const char* section; const char* key; const char* value; };
    const Bad bad[] = {
        {"Stand_Control", "Slider_Stretch_Start", "500"}, {"Stand_Control", "Slider_Stretch_Size", "-4"},
        {"Stand_Control", "ScrollButtonSize", "0"}, {"Stand_Control", "TabStrip_TabBit_Height", "999"},
        {"Stand_Control", "Button_Font_Size", "-90"}, {"Window", "Caption_Height", "100000"},
        {"Window", "Caption_WidthLeftTop", "-3"}, {"Window", "Caption_WidthRightTop", "5000"},
        {"Window", "Default_Caption_BtnWidth", "0"}, {"MenuBorder", "Menu_ItemHeight", "0"},
        {"Message", "Bitmap_FrameWidth", "-7"}, {"Bitmap_Animate", "Login_FrameWidth", "0"},
        {"Bitmap_Animate", "Login_FrameHeight", "-1"}, {"InfomationWnd", "TypingInfo_ProcessBit_TopSize", "900"},
        {"TimerWnd", "LED_Width", "0"}, {"TimerWnd", "LED_Height", "-30"}, {"TimerWnd", "Emulate_CenterX", "-50"},
        {"TimerWnd", "Emulate_PointerSize", "4000"}, {"Keyboard", "Button_WidhtAlpha", "-5"},
        {"Keyboard", "Button_HeightAlpha", "0"}, {"ListBox", "IconHeight", "0"},
    };
    for (const Bad& b : bad) SetIni(ini, b.section, b.key, b.value);
    Aspect a;
    a.LoadDefaults();
    // Bad numbers don't make a skin unusable: the load succeeds with corrected values, whereas a
    // missing required bitmap makes it fail.
    ASSERT_TRUE(a.LoadSkin(ini.c_str()));
    // The limits are taken from the bitmaps that were really loaded, so the checks hold for
    // whatever size the skin's pictures have.
    const BitmapExtent slider = BitmapSize(a.m_hSliderBitmap), frame = BitmapSize(a.m_frameWindow.hFrameBitmap);
    EXPECT_LT(a.m_nSliderStretchStart, slider.cy);
    EXPECT_GE(a.m_nSliderStretchSize, 0);
    // Start and size are checked together, because each can be within the bitmap while their sum
    // runs past its end.
    EXPECT_LE(a.m_nSliderStretchStart + a.m_nSliderStretchSize, slider.cy);
    EXPECT_GT(a.m_nScrollButtonSize, 0);
    EXPECT_LE(a.m_nTabHeight, BitmapSize(a.m_hTabStripBitmap).cy);
    // Caption and bottom edge together may take at most half the height of the frame bitmap.
    EXPECT_LE(a.m_frameWindow.nCaptionHeight + a.m_frameWindow.nBottomHeight, frame.cy / 2);
    EXPECT_GE(a.m_frameWindow.nWidthLeftTop, 0);
    EXPECT_LE(a.m_frameWindow.nWidthLeftTop + a.m_frameWindow.nWidthRightTop, frame.cx);
    EXPECT_GT(a.m_nDefCaptionBtnWidth, 0);
    EXPECT_GT(a.m_nMenuItemHeight, 0);
    EXPECT_GT(a.m_nMsgFrameWidth, 0);
    EXPECT_GT(a.m_nMsgFrameHeight, 0);
    EXPECT_GT(a.m_nLoginFrameWidth, 0);
    EXPECT_GT(a.m_nLoginFrameHeight, 0);
    // The left and right caps of the bar must fit side by side without overlapping.
    EXPECT_LE(a.m_infoTutor.nEndCap * 2, BitmapSize(a.m_infoTutor.hProcessBar).cx);
    EXPECT_GT(a.m_nLedWidth, 0);
    EXPECT_GT(a.m_nLedHeight, 0);
    EXPECT_GE(a.m_nEmulateCenterX, 0);
    EXPECT_LE(a.m_nEmulatePointerSize, a.m_nEmulateCenterX);
    EXPECT_GT(a.m_nKeyWidth, 0);
    EXPECT_GT(a.m_nKeyHeight, 0);
    EXPECT_GT(a.m_nListIconHeight, 0);
    LOGFONTA lf{};
    a.m_fontButton.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);   // the default size, not a negative one
}

TEST(SkinRegion, CornersFromTransparentPixels)
{
    const uint32_t K = 0xFF00FF, C = 0x123456;
    // 6 x 2 image: row 0 "K K C C K C", row 1 "C K K C C C".
    const uint32_t px[] = {K, K, C, C, K, C, C, K, K, C, C, C};
    // Scans columns 0 to 5 of both rows and returns one rectangle per unbroken run of key pixels.
    // Right and bottom are exclusive: the first two pixels of row 0 become left 0, right 2, bottom
    // 1. Touching runs in different rows stay separate.
    std::vector<RECT> runs = TransparentRuns(px, 6, 0, 6, 0, 2, K);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ((std::vector<LONG>{runs[0].left, runs[0].top, runs[0].right, runs[0].bottom}), (std::vector<LONG>{0, 0, 2, 1}));
    EXPECT_EQ((std::vector<LONG>{runs[1].left, runs[1].right}), (std::vector<LONG>{4, 5}));
    EXPECT_EQ((std::vector<LONG>{runs[2].left, runs[2].top, runs[2].right}), (std::vector<LONG>{1, 1, 3}));
    // Columns relative to the piece.
    runs = TransparentRuns(px, 6, 3, 6, 1, 2, K);
    EXPECT_TRUE(runs.empty());

    Aspect a;
    a.LoadDefaults();
    CSkinRegion& r = a.m_rgnWindow;
    ASSERT_TRUE(r.HasRegions());
    // A window without height has no outline, and null is returned.
    EXPECT_EQ(r.WindowRegion(300, 0), nullptr);
    // The caller owns the region and has to delete it.
    HRGN outline = r.WindowRegion(300, 200);
    ASSERT_TRUE(outline);
    EXPECT_FALSE(PtInRegion(outline, 0, 0));         // rounded corners are cut away
    EXPECT_FALSE(PtInRegion(outline, 299, 0));
    EXPECT_FALSE(PtInRegion(outline, 0, 199));
    EXPECT_FALSE(PtInRegion(outline, 299, 199));
    EXPECT_TRUE(PtInRegion(outline, 150, 100));
    EXPECT_TRUE(PtInRegion(outline, 150, 0));
    DeleteObject(outline);

    // A record whose bitmap is too small for its pieces builds nothing.
    SkinFrameMetrics m = a.m_frameWindow;
    // The metrics are a copy, so the aspect keeps its own caption height, but both refer to the
    // same frame bitmap. That bitmap is far less than 1000 pixels high.
    m.nCaptionHeight = 1000;
    CSkinRegion small;
    EXPECT_FALSE(small.Build(&m));
    EXPECT_FALSE(small.Build(nullptr));
    // After a failed build the object hands out no region, so a window simply keeps its
    // rectangular shape.
    EXPECT_EQ(small.WindowRegion(100, 100), nullptr);
}

TEST(SkinRegion, KeyColourInsideACornerIsTransparentToo)
{
    TempDir dir;
    std::string path = dir.file("frame.bmp");
    // 100 x 80 frame, key colour at the top-left and one more key pixel deep inside the corner.
    WriteBmp(path, 100, 80, [](int x, int y) {
        if ((x < 3 && y < 3) || (x == 20 && y == 10)) return RGB(255, 0, 255);
        return RGB(40, 90, 160);
    });
    SkinFrameMetrics m{};
    // Loaded from the file just written; the handle belongs to this test.
    m.hFrameBitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // With a caption height of 20, the top-left corner piece is 30 x 20 pixels. The single key
    // pixel at (20, 10) lies inside it, away from the corner's edge.
    m.nWidthLeftTop = m.nWidthRightTop = m.nWidthLeftBottom = m.nWidthRightBottom = 30;
    m.nCaptionHeight = 20;
    m.nBottomHeight = 10;
    CSkinRegion r;
    ASSERT_TRUE(r.Build(&m));
    // The window is larger than the 100 x 80 frame. The top-left corner stays where it is, so its
    // pixels have the same coordinates in the window as in the bitmap.
    HRGN outline = r.WindowRegion(200, 150);
    ASSERT_TRUE(outline);
    EXPECT_FALSE(PtInRegion(outline, 20, 10));
    // The neighbouring pixel still belongs to the window: the hole is exactly one pixel, not the
    // rest of the row.
    EXPECT_TRUE(PtInRegion(outline, 21, 10));
    EXPECT_EQ(r.TopStripHeight(), 0);
    DeleteObject(outline);
    // Build doesn't take over the bitmap, so it is released here once the region is no longer
    // needed.
    DeleteObject(m.hFrameBitmap);
}
}
