// The looks' texts against what they are drawn on: every caption of the skinned controls, the
// window title and every key-cap text reach 4.5:1 contrast (WCAG relative luminance) in the
// built-in look and in the default skin, under the start-up colour shift and under every shipped
// preset, with the colours shifted by the skin object's own functions as the painters shift them.
// Disabled texts are left out, as WCAG leaves out inactive controls. The input-method keys' large
// letter is the exception the other way: a faint mark behind the radicals.
#include "TempDir.h"
#include "TypingAspect.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
const double kLeastContrast = 4.5;
const double kFaintestMark = 1.8;   // the key letter behind the radicals stays below this

double Channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF c)
{
    return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) + 0.0722 * Channel(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b)
{
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

std::string Hex(COLORREF c)
{
    char s[16];
    snprintf(s, sizeof s, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return s;
}

// The colours that cover at least a tenth of a rectangle of a bitmap: the face a text stands on,
// without the blends of its edges.
std::vector<COLORREF> FaceColours(HBITMAP bitmap, RECT area)
{
    std::vector<COLORREF> out;
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return out;
    HDC screen = GetDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> px(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    GetDIBits(screen, bitmap, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    std::map<COLORREF, int> counts;
    int total = 0;
    for (int y = std::max(0L, area.top); y < std::min<LONG>(bm.bmHeight, area.bottom); ++y)
        for (int x = std::max(0L, area.left); x < std::min<LONG>(bm.bmWidth, area.right); ++x) {
            DWORD p = px[static_cast<size_t>(y) * bm.bmWidth + x];
            ++counts[RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)];
            ++total;
        }
    for (const auto& kv : counts)
        if (kv.second * 10 >= total) out.push_back(kv.first);
    return out;
}

struct Shift {
    std::string name;
    int hue, light, saturation;
};

// The start-up shift (the login dialog's look) and every preset of the shipped presets file.
std::vector<Shift> Shifts()
{
    std::vector<Shift> out{{"start-up", -75, 0, -74}};
    const std::string ini = std::string(KL_PROGRAM_FOLDER) + "\\SysDat\\Present_SkinTheme.ini";
    const int count = GetPrivateProfileIntA("General", "Present_Count", 0, ini.c_str());
    for (int i = 1; i <= count; ++i) {
        const std::string section = "Theme_" + std::to_string(i);
        char name[260] = "";
        GetPrivateProfileStringA(section.c_str(), "Name", "", name, sizeof name, ini.c_str());
        auto value = [&](const char* key) { return static_cast<int>(GetPrivateProfileIntA(section.c_str(), key, 0, ini.c_str())); };
        out.push_back({name, value("Hue"), value("Light"), value("Saturation")});
    }
    return out;
}

struct Text {
    std::string what;
    COLORREF colour;
    std::vector<COLORREF> under;   // what it is drawn on
};

RECT Band(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

// Every text of the look as its painter draws it, with what it stands on.
std::vector<Text> TextsOf(const CTypingAspect& a)
{
    std::vector<Text> t;
    BITMAP bm{};
    // Push buttons (message box, sheets, dialogs): the middle of a column of the nine-slice
    // strip; normal, hot or focused, pressed. Their text colours are drawn as they are.
    if (HBITMAP strip = a.GetButtonBitmap(&bm)) {
        const int column = bm.bmWidth / 5, cw = column / 3, ch = bm.bmHeight / 3;
        const struct { const char* state; int column; COLORREF text; } states[] = {
            {"normal", 0, a.m_crButtonTextNormal}, {"hot or focused", 1, a.m_crButtonTextActivate},
            {"pressed", 2, a.m_crButtonTextActivate}};
        for (const auto& s : states)
            t.push_back({std::string("push button, ") + s.state, s.text,
                         FaceColours(strip, Band(s.column * column + cw, ch, cw, ch))});
    }
    // Static texts and the labels of check boxes and radio buttons, tinted when drawn, on a
    // dialog, on a sheet page and in the new-user dialog's white group boxes.
    const std::vector<COLORREF> dialogBacks{a.GetWindowBackColor(), a.TintColor(a.m_crPageBack), 0xFFFFFF};
    t.push_back({"label", a.TintColor(a.m_crTextInactivate), dialogBacks});
    t.push_back({"label, hot or focused", a.TintColor(a.m_crTextActivate), dialogBacks});
    t.push_back({"group-box title", a.m_crGroupText, {a.m_crGroupTextBack}});
    t.push_back({"message text", a.TintColor(a.m_crMsgText), {a.GetWindowBackColor()}});
    // Tabs: the middle piece of the unselected (left) and selected (right) half.
    if (HBITMAP tabs = a.m_hTabStripBitmap) {
        GetObject(tabs, sizeof bm, &bm);
        const int half = bm.bmWidth / 2, frame = bm.bmHeight - a.m_nTabHeight;
        const int textRows = a.m_nTabHeight - frame / 3;
        const int middle = half - a.m_nTabLeftWidth - a.m_nTabRightWidth;
        t.push_back({"tab", a.TintColor(a.m_crTabInactiveText),
                     FaceColours(tabs, Band(a.m_nTabLeftWidth, textRows / 4, middle, textRows / 2))});
        t.push_back({"selected tab", a.TintColor(a.m_crTabActiveText),
                     FaceColours(tabs, Band(half + a.m_nTabLeftWidth, textRows / 4, middle, textRows / 2))});
    }
    // The window title on the caption band of the frame (its active half).
    const SkinFrameMetrics& f = a.m_frameWindow;
    if (f.hFrameBitmap && GetObject(f.hFrameBitmap, sizeof bm, &bm)) {
        const int middle = bm.bmWidth - f.nWidthLeftTop - f.nWidthRightTop;
        t.push_back({"window title", f.crText,
                     FaceColours(f.hFrameBitmap, Band(f.nWidthLeftTop, f.nCaptionHeight / 4, middle, f.nCaptionHeight / 2))});
    }
    // The speed meter's strip over the desk's tutorial picture: each label (right-aligned before
    // its column) in the title colour, the figures of the speed and accuracy bars in the title
    // colour over their bars and over the picture the empty part of a bar shows, the value text
    // in the shadow colour in its column.
    const TypingInfoLayout& meter = a.m_infoTutor;
    if (HBITMAP desk = a.m_hTrainBack) {
        const int x0 = meter.nStartX, y0 = meter.nStartY, h = 20;
        for (int column : {meter.nSpeedX, meter.nAccuracyX, meter.nWinkX, meter.nCodeTipsX})
            t.push_back({"meter label", meter.crTitle,
                         FaceColours(desk, Band(x0 + column - meter.nLabelGap - 60, y0, 60, h))});
        for (int column : {meter.nSpeedX, meter.nAccuracyX})
            t.push_back({"meter figure over the picture", meter.crTitle,
                         FaceColours(desk, Band(x0 + column, y0, meter.nBarWidth, h))});
        t.push_back({"meter value", meter.crShadow,
                     FaceColours(desk, Band(x0 + meter.nCodeTipsX, y0 + 4, meter.nCodeTipsWidth, h - 8))});
    }
    if (HBITMAP bars = meter.hProcessBar) {
        GetObject(bars, sizeof bm, &bm);
        const int row = bm.bmHeight / 3;
        for (int r : {0, 1})
            t.push_back({r ? "accuracy figure over its bar" : "speed figure over its bar", meter.crTitle,
                         FaceColours(bars, Band(meter.nEndCap, r * row + row / 4, bm.bmWidth - 2 * meter.nEndCap, row / 2))});
    }
    // Key caps of the keyboard: the face of the first key image of the up and the lit band; a
    // wrongly pressed key shows the lit band too. A standard input-method layout writes the first
    // radical on up keys in its own colour.
    if (HBITMAP keys = a.m_hKeyBitmap) {
        GetObject(keys, sizeof bm, &bm);
        const int band = bm.bmHeight / 3, w = a.m_nKeyWidth, h = a.m_nKeyHeight;
        const std::vector<COLORREF> up = FaceColours(keys, Band(w / 4, h / 4, w / 2, h / 2));
        const std::vector<COLORREF> lit = FaceColours(keys, Band(w / 4, band + h / 4, w / 2, h / 2));
        t.push_back({"key", a.m_crKeyTextNormal, up});
        t.push_back({"key, hinted or down", a.m_crKeyTextActive, lit});
        t.push_back({"key, wrong", a.m_crKeyTextError, lit});
        t.push_back({"key, radical of a standard layout", a.m_crImeKeyTextExtra, up});
    }
    // Input-method key caps: the radicals and the stressed first one are drawn over the face and
    // over the large key letter.
    if (HBITMAP caps = a.m_hImeKeyBitmap) {
        GetObject(caps, sizeof bm, &bm);
        const int w = bm.bmWidth, h = bm.bmHeight / 3;
        std::vector<COLORREF> up = FaceColours(caps, Band(w / 4, h / 4, w / 2, h / 2));
        std::vector<COLORREF> lit = FaceColours(caps, Band(w / 4, h + h / 4, w / 2, h / 2));
        up.push_back(a.m_crImeKeyChar);
        lit.push_back(a.m_crImeKeyChar);
        t.push_back({"radicals", a.m_crImeKeyTextNormal, up});
        t.push_back({"stressed radical", a.m_crImeStress, up});
        t.push_back({"radicals, hinted or down", a.m_crImeKeyTextActive, lit});
        t.push_back({"stressed radical, hinted or down", a.m_crImeStress, lit});
        t.push_back({"radicals, wrong", a.m_crImeKeyTextError, lit});
    }
    return t;
}

// The key letter of the input-method caps against their up and lit faces.
std::vector<std::pair<std::string, double>> KeyLetterContrasts(const CTypingAspect& a)
{
    std::vector<std::pair<std::string, double>> out;
    BITMAP bm{};
    if (!a.m_hImeKeyBitmap || !GetObject(a.m_hImeKeyBitmap, sizeof bm, &bm)) return out;
    const int w = bm.bmWidth, h = bm.bmHeight / 3;
    for (int band : {0, 1})
        for (COLORREF face : FaceColours(a.m_hImeKeyBitmap, Band(w / 4, band * h + h / 4, w / 2, h / 2)))
            out.push_back({band ? "lit" : "up", Contrast(a.m_crImeKeyChar, face)});
    return out;
}

struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};
}  // namespace

TEST(LookContrast, EveryCaptionAndKeyCapReadsUnderEveryShift)
{
    TempDir dir;
    const std::string skin = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, skin));
    const std::vector<Shift> shifts = Shifts();
    ASSERT_GE(shifts.size(), 2u) << "the shipped presets";
    std::ostringstream failures;
    int checked = 0;
    for (bool lagoon : {false, true}) {
        for (const Shift& s : shifts) {
            if (lagoon && s.name == "start-up") continue;   // skins are worn only after login
            Aspect a;
            a.SetHLSShift(s.hue, s.light, s.saturation);
            a.LoadDefaults();
            if (lagoon) ASSERT_TRUE(a.LoadSkin((skin + "skin.ini").c_str()));
            const std::string where = std::string(lagoon ? "Lagoon" : "built-in") + ", " + s.name + ": ";
            for (const Text& text : TextsOf(a)) {
                EXPECT_FALSE(text.under.empty()) << where << text.what << " stands on nothing measured";
                for (COLORREF under : text.under) {
                    ++checked;
                    const double c = Contrast(text.colour, under);
                    if (c < kLeastContrast) {
                        failures << where << text.what << " " << Hex(text.colour) << " on " << Hex(under) << ": "
                                 << std::round(c * 100) / 100 << "\n";
                    }
                }
            }
            for (const auto& letter : KeyLetterContrasts(a)) {
                if (letter.second > kFaintestMark) {
                    failures << where << "key letter on the " << letter.first << " face stands out: "
                             << std::round(letter.second * 100) / 100 << "\n";
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ("", failures.str());
}
