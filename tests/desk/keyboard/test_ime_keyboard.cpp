// The desk's keyboard: key references, own grids and caps without windows; .ikbl loading with its
// refusals and fall-backs; the keyboard with Wubi caps over a desk stand-in, typed on for real.
#include "../PanelTestHost.h"
#include "desk/shell/DeskApp.h"
#include "keyboard/ImeKeyboardWnd.h"
#include "keyboard/KeyRefs.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {
// The keyboard finds the user's layout through the application object.
CDeskApp g_app;
UserRecord g_user{};

void UseUserLayout(const char* name)
{
    strcpy(g_app.m_szAppFolder, KL_PROGRAM_DIR "\\");
    strncpy(g_user.Keyboard_LayoutFile, name, sizeof g_user.Keyboard_LayoutFile - 1);
    g_app.m_pUser = &g_user;
}

std::string ShippedWubiLayout(const TempDir& dir)
{
    const std::string copy = dir.file("Wubi86.ikbl");
    CopyFileA(KL_PROGRAM_DIR "\\Tutorial\\Wubi86.ikbl", copy.c_str(), FALSE);
    return copy;
}

std::string Expand(const KeyLayout& layout, const char* text, BOOL pad = FALSE)
{
    CString out("unchanged");
    EXPECT_TRUE(ExpandKeyRefs(layout, text, out, pad));
    return std::string(out);
}
}

TEST(KeyReferences, BuiltInLayout)
{
    KeyLayout us;
    BuildUsLayout(us);
    struct { const char* text; BOOL pad; const char* out; } cases[] = {
        {"#12", FALSE, "="},                 // the = key, also at the very end
        {"a #12 b", FALSE, "a = b"},
        {"#16x", FALSE, "Qx"},               // a letter key gives its capital...
        {"#116", FALSE, "q"},                // ...and with 100 added its small letter
        {"#112", FALSE, "="},
        {"x#", FALSE, "x"}, {"# 1", FALSE, " 1"}, {"##12", FALSE, "="},
        {"#68", FALSE, "7"},                 // past the main block come the numeric-pad keys
        {"#15", FALSE, "\t"}, {"#28", FALSE, "\r"},
        {"#14", FALSE, ""},                  // Backspace is a key, not a character
        {"<#41>", FALSE, "<>"},              // left Shift: its byte is a key code
        {"<#64>", FALSE, "<>"},              // Num Lock
        {"<#58>", FALSE, "<>"},              // an unused slot: no NUL
        {"<#81><#181>", FALSE, "<><>"},      // out of range
        {"x#99999999999999999999y", FALSE, "xy"},
        {"#4294967308", FALSE, ""},          // 2^32 + 12 does not wrap round to 12
        {"#4", TRUE, "7"}, {"#104", TRUE, "7"}, {"#15", TRUE, "0"}, {"#16", TRUE, "."},
        {"#0", TRUE, ""}, {"#17", TRUE, ""},
        {"\xCE\xE5#12\xB1\xCA", FALSE, "\xCE\xE5=\xB1\xCA"},
    };
    for (auto& c : cases) EXPECT_EQ(c.out, Expand(us, c.text, c.pad)) << c.text << (c.pad ? " pad" : "");
    CString out("kept");
    EXPECT_FALSE(ExpandKeyRefs(us, nullptr, out, FALSE));
    EXPECT_STREQ("kept", out);
}

TEST(KeyReferences, OwnGridsKeepDigitCodes)
{
    KeyLayout grid;
    BuildUsLayout(grid);
    ASSERT_EQ(36, BuildOwnGrid(grid, TRUE));
    const BYTE rows[KEY_ROWS] = {10, 10, 9, 7, 0};
    EXPECT_EQ(0, memcmp(rows, grid.Header.RowKeys, KEY_ROWS));
    EXPECT_EQ(36u, grid.Header.KeyCount);
    struct { int index; BYTE normal, shifted; } keys[] = {{0, '1', '1'}, {9, '0', '0'}, {10, 'q', 'Q'}, {35, 'm', 'M'}};
    for (auto& k : keys) {
        EXPECT_EQ(k.normal, grid.Keys[k.index].Normal) << k.index;
        EXPECT_EQ(k.shifted, grid.Keys[k.index].Shifted) << k.index;
        EXPECT_EQ(static_cast<DWORD>(KEYWIDTH_ONE), grid.Keys[k.index].WidthCode);
    }
    EXPECT_EQ(0, grid.Keys[36].Normal);
    EXPECT_EQ("1q", Expand(grid, "#0#10"));
    EXPECT_EQ("", Expand(grid, "#36"));

    ASSERT_EQ(26, BuildOwnGrid(grid, FALSE));
    EXPECT_EQ("qm", Expand(grid, "#0#25"));
    EXPECT_EQ("", Expand(grid, "#26"));
}

TEST(ImeCaps, LinesOfACapText)
{
    // Radicals are two bytes; a line holds four.
    struct { const char* text; BOOL stress; const char* lines[3]; const char* stressed; } cases[] = {
        {"AABBCCDDEEFF", FALSE, {"AABBCCDD", "EEFF", ""}, ""},
        {"\xBD\xF0\xEE\xC5\xD9\xB4\xB6\xF9\xCF\xA6\xE1\xEC", TRUE,
         {"\xA1\xA1\xEE\xC5\xD9\xB4\xB6\xF9", "\xCF\xA6\xE1\xEC", ""}, "\xBD\xF0"},
        {"ABCD", TRUE, {" BCD", "", ""}, "A"},
        {"AABBCCDDEEFFGGHHIIJJKKLLMMNN", FALSE, {"AABBCCDD", "EEFFGGHH", "IIJJKKLL"}, ""},
        {"", TRUE, {"", "", ""}, ""},
        // A single-byte character ahead of the radicals: a line ends before a radical it would
        // cut, and the next line starts with that radical.
        {"x\xBD\xF0\xEE\xC5\xD9\xB4\xB6\xF9\xCF\xA6", FALSE, {"x\xBD\xF0\xEE\xC5\xD9\xB4", "\xB6\xF9\xCF\xA6", ""}, ""},
        {"ab\xBD\xF0\xEE\xC5\xD9\xB4x\xB6\xF9\xCF\xA6\xE1\xEC\xC7\xA4\xB0\xA1", FALSE,
         {"ab\xBD\xF0\xEE\xC5\xD9\xB4", "x\xB6\xF9\xCF\xA6\xE1\xEC", "\xC7\xA4\xB0\xA1"}, ""},
        {"A\xBD\xF0\xEE\xC5\xD9\xB4\xB6\xF9\xCF\xA6", TRUE, {" \xBD\xF0\xEE\xC5\xD9\xB4", "\xB6\xF9\xCF\xA6", ""}, "A"},
        // A lead byte without its trail byte at the end stands alone.
        {"\xBD\xF0\xEE", FALSE, {"\xBD\xF0\xEE", "", ""}, ""},
    };
    for (auto& c : cases) {
        char lines[3][9], stressed[3];
        SplitCapText(c.text, c.stress, lines, stressed);
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(c.lines[i], lines[i]) << c.text << " line " << i;
        EXPECT_STREQ(c.stressed, stressed) << c.text;
    }
    EXPECT_EQ(45u, strlen(StandardCapChars()));
    char name[3];
    ImeKeyName(';', name);
    EXPECT_STREQ("C;", name);
    ImeKeyName('Q', name);
    EXPECT_STREQ("Q", name);
}

TEST(ImeLayouts, WhichFilesAreReadAndHow)
{
    TempDir dir;
    UseUserLayout("");
    const std::string grid = "[General]\r\nTag=IMEKEYBOARDLAYOUT\r\nFontName=Arial\r\n[KeyChars]\r\nQ=qq\r\nA=aa\r\n";
    const std::string upper = dir.write("GRID.IKBL", grid);
    const std::string wrongTag = dir.write("tag.ikbl", "[General]\r\nTag=KEYBOARD\r\n");
    KeyLayout us;
    BuildUsLayout(us);
    const std::string kblBytes(reinterpret_cast<const char*>(&us), sizeof us);
    dir.write(".ikbl", kblBytes);                                         // five characters: a .kbl
    const std::string ikb = dir.write("grid.ikb", grid);                  // not .ikbl: read as .kbl

    CImeKeyboardWnd kb;
    EXPECT_FALSE(kb.LoadLayout(ikb.c_str()));
    EXPECT_FALSE(kb.HasKeyCaps());
    EXPECT_FALSE(kb.LoadLayout(wrongTag.c_str()));
    EXPECT_FALSE(kb.LoadLayout(dir.file("missing.ikbl").c_str()));
    EXPECT_FALSE(kb.HasKeyCaps());
    EXPECT_EQ(58, kb.CurrentKeyCount());

    ASSERT_TRUE(kb.LoadLayout(upper.c_str()));
    EXPECT_TRUE(kb.HasKeyCaps());
    EXPECT_FALSE(kb.IsStandardLayout());
    EXPECT_EQ(26, kb.CurrentKeyCount());
    EXPECT_EQ(3, kb.GridRows());
    EXPECT_STREQ("qq", kb.Caps()[0].Text);
    EXPECT_EQ('Q', kb.Caps()[0].KeyChar);
    EXPECT_STREQ("aa", kb.Caps()[10].Text);
    // Missing keys are written back empty; the defaults of [General] too.
    char value[16] = "<none>";
    GetPrivateProfileStringA("KeyChars", "Z", "<none>", value, sizeof value, upper.c_str());
    EXPECT_STREQ("", value);
    EXPECT_EQ(1, static_cast<int>(GetPrivateProfileIntA("General", "Stress_CapitalChar", 9, upper.c_str())));

    // A grid with the digit row: four rows, the rows shifted by half a key, half a key wider.
    const std::string digits = dir.write("digits.ikbl", "[General]\r\nTag=IMEKEYBOARDLAYOUT\r\nContainNumericKey=1\r\n"
                                                       "[KeyChars]\r\n1=one\r\n");
    ASSERT_TRUE(kb.LoadLayout(digits.c_str()));
    EXPECT_EQ(4, kb.GridRows());
    EXPECT_EQ(36, kb.CurrentKeyCount());
    EXPECT_STREQ("one", kb.Caps()[0].Text);
    const KeyMetrics& m = kb.Metrics();
    SIZE need{};
    kb.GetNeededSize(&need);
    EXPECT_EQ(10 * m.W + 9 * m.GX + m.W / 2 + 2, need.cx);
    EXPECT_EQ(4 * (m.H + m.GY), need.cy);
    EXPECT_EQ(3 * m.W / 2, kb.MainKeyRect(29).left);        // Z starts the fourth row
    EXPECT_EQ(3 * (m.H + m.GY), kb.MainKeyRect(29).top);

    // The path ".ikbl" alone (relative to the program folder, the current directory) is a keyboard file.
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    SetCurrentDirectoryA(dir.path().c_str());
    const BOOL loaded = kb.LoadLayout(".ikbl");
    SetCurrentDirectoryA(cwd);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(kb.HasKeyCaps());
    EXPECT_EQ(58, kb.CurrentKeyCount());
}

TEST(ImeLayouts, AStandardLayoutFallsBackToTheBuiltInKeyboardFirst)
{
    TempDir dir;
    std::string standard = "[General]\r\nTag=IMEKEYBOARDLAYOUT\r\nFontName=Arial\r\nStandard_layout=1\r\n[KeyChars]\r\n"
                           "Q=qq\r\nC;=sc\r\n+=pl\r\n";
    const std::string path = dir.write("std.ikbl", standard);
    TempDir wubiDir;
    CImeKeyboardWnd kb;
    ASSERT_TRUE(kb.LoadLayout(ShippedWubiLayout(wubiDir).c_str()));      // an own grid first
    ASSERT_EQ(26, kb.CurrentKeyCount());

    UseUserLayout("No such layout");
    ASSERT_TRUE(kb.LoadLayout(path.c_str()));
    EXPECT_TRUE(kb.HasKeyCaps());
    EXPECT_TRUE(kb.IsStandardLayout());
    EXPECT_EQ(58, kb.CurrentKeyCount());                 // the built-in keyboard, not the grid
    EXPECT_EQ(45, kb.CapCount());
    const KeyRecord* keys = kb.Layout().Keys;
    const ImeKeyCap* caps = kb.Caps();
    struct { int key; const char* cap; } cases[] = {{16, "qq"}, {39, "sc"}, {12, "pl"}, {27, nullptr}, {28, nullptr}};
    for (auto& c : cases) {
        const ImeKeyCap* cap = FindStandardCap(caps, kb.CapCount(), keys[c.key]);
        if (c.cap) {
            ASSERT_NE(nullptr, cap) << c.key;
            EXPECT_STREQ(c.cap, cap->Text);
        } else {
            EXPECT_EQ(nullptr, cap) << c.key;           // no cap for "]" or "\"
        }
    }

    // With the user's own layout file, that keyboard carries the caps.
    UseUserLayout("English Dvorak");
    ASSERT_TRUE(kb.LoadLayout(path.c_str()));
    KeyLayout dvorak;
    CKeyLayoutReader reader;
    ASSERT_TRUE(reader.Read(KL_PROGRAM_DIR "\\KBLayout\\English Dvorak.kbl", dvorak));
    EXPECT_EQ(0, memcmp(dvorak.Keys, kb.Layout().Keys, sizeof dvorak.Keys));
    UseUserLayout("");
}

namespace {
void KeyEvent(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// Pumps messages for a while, offering every one to the keyboard first as the application does.
void PumpKeys(CImeKeyboardWnd& kb, DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            kb.OnKeyMessage(&msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

struct KeyboardScene {
    TestAspect aspect;
    TempDir dir;
    CPanelHost host;
    CImeKeyboardWnd kb;

    bool Make(bool skin, const char* title, const std::string& layout)
    {
        if (!LoadLook(aspect, skin, dir)) return false;
        if (!host.Make(aspect, title, 800, 480, 0, 0)) return false;
        kb.SetSkin(&aspect);
        RECT rc = {0, 0, 10, 10};
        if (!kb.CreateKeyboard(0, rc, &host, 4, &host)) return false;
        kb.SetDocked(TRUE);
        kb.SetOwner(&host.Back(), &host);
        if (!layout.empty() && !kb.LoadLayout(layout.c_str())) return false;
        Place();
        kb.ShowWindow(SW_SHOW);
        // Typed keys go to the focused window: ours.
        return WaitUntil([&] {
            SetForegroundWindow(host.m_hWnd);
            ::SetFocus(host.m_hWnd);
            return GetForegroundWindow() == host.m_hWnd && GetFocus() == host.m_hWnd;
        }, 3000);
    }
    // As the desk does: centred on the skin's keyboard point.
    void Place()
    {
        SIZE need{};
        kb.GetDeskSize(&need);
        const POINT at = kb.HasKeyCaps() && !kb.IsStandardLayout() ? aspect.m_ptKeyboardSecond : aspect.m_ptKeyboardTutor;
        int left = at.x - need.cx / 2;
        if (left + need.cx > 800) left = 800 - need.cx;
        kb.MoveWindow(left, at.y, need.cx, need.cy);
    }
};
}

TEST(ImeKeyboardWindow, WubiCapsTypedOnForReal)
{
    for (bool skin : {false, true}) {
        KeyboardScene s;
        TempDir files;
        ASSERT_TRUE(s.Make(skin, skin ? "Keyboard - Lagoon" : "Keyboard - built-in look", ShippedWubiLayout(files)));
        EXPECT_TRUE(s.kb.HasKeyCaps());
        const KeyMetrics& m = s.kb.Metrics();
        BITMAP ime{};
        ASSERT_TRUE(s.aspect.GetImeKeyButtonBitmap(&ime));
        EXPECT_EQ(ime.bmWidth, m.W);
        EXPECT_EQ(ime.bmHeight / 3, m.H);
        SIZE need{};
        s.kb.GetNeededSize(&need);
        EXPECT_EQ(10 * m.W + 9 * m.GX + 2, need.cx);      // the right margin is 2
        EXPECT_EQ(3 * (m.H + m.GY), need.cy);

        // The next key is g; pressing it (really) takes the hint, pressing h is another key.
        s.kb.SetHintText("gh", 2);
        s.kb.Redraw();
        PumpKeys(s.kb, 100);
        KeyRecord* g = s.kb.GetNextHintKey();
        ASSERT_NE(nullptr, g);
        EXPECT_EQ('g', g->Normal);
        EXPECT_TRUE(Screenshot(s.host.m_hWnd, skin ? "ime_keyboard_wubi_lagoon.bmp" : "ime_keyboard_wubi_builtin.bmp"));

        KeyEvent('G', false);
        PumpKeys(s.kb, 150);
        EXPECT_EQ(KEYSTATE_DOWN, g->State);
        KeyEvent('G', true);
        KeyEvent('J', false);
        PumpKeys(s.kb, 150);
        EXPECT_EQ(KEYSTATE_UP, g->State);
        EXPECT_EQ(1, s.host.hintsTyped);
        EXPECT_EQ(1, s.host.otherKeys);
        EXPECT_EQ(KEYSTATE_WRONG, s.kb.FindKeyByChar('j', nullptr, nullptr, nullptr, nullptr, FALSE)->State);
        EXPECT_TRUE(Screenshot(s.host.m_hWnd, skin ? "ime_keyboard_wrong_lagoon.bmp" : "ime_keyboard_wrong_builtin.bmp"));
        KeyEvent('J', true);
        PumpKeys(s.kb, 100);

        // Hidden, the keyboard leaves keys alone.
        s.kb.ShowWindow(SW_HIDE);
        MSG down{};
        down.message = WM_KEYDOWN;
        down.wParam = 'K';
        EXPECT_FALSE(s.kb.OnKeyMessage(&down));

        // The radicals over the user's own keyboard (a standard layout of the same caps).
        WritePrivateProfileStringA("General", "Standard_layout", "1", ShippedWubiLayout(files).c_str());
        ASSERT_TRUE(s.kb.LoadLayout(files.file("Wubi86.ikbl").c_str()));
        EXPECT_TRUE(s.kb.IsStandardLayout());
        s.Place();
        s.kb.ShowWindow(SW_SHOW);
        s.kb.SetHintText("k", 1);
        s.kb.Redraw();
        PumpKeys(s.kb, 100);
        EXPECT_TRUE(Screenshot(s.host.m_hWnd, skin ? "ime_keyboard_standard_lagoon.bmp" : "ime_keyboard_standard_builtin.bmp"));

        // Back to the user's keyboard: plain keys of the skin's key bitmap.
        s.kb.BuildDefaultLayout();
        EXPECT_FALSE(s.kb.HasKeyCaps());
        EXPECT_EQ(s.aspect.m_nKeyWidth, s.kb.Metrics().W);
        s.kb.DestroyWindow();
    }
}

TEST(ImeKeyboardWindow, TheBackgroundIsTheDeskPictureUnderTheKeyboard)
{
    KeyboardScene s;
    ASSERT_TRUE(s.Make(false, "Keyboard - background", ""));
    s.kb.RedrawFloating();
    s.kb.Invalidate(FALSE);
    s.kb.UpdateWindow();
    RECT rc;
    s.kb.GetWindowRect(&rc);
    POINT origin = {rc.left, rc.top};
    ScreenToClient(s.host.m_hWnd, &origin);
    SIZE need{};
    s.kb.GetNeededSize(&need);
    // The right margin is never covered by a key.
    for (POINT p : {POINT{need.cx - 1, 3}, POINT{need.cx - 1, need.cy / 2}, POINT{need.cx - 2, need.cy - 2}})
        EXPECT_EQ(s.host.Back().GetPixel(origin.x + p.x, origin.y + p.y), KeyloomProcess::ClientPixel(s.kb.m_hWnd, p.x, p.y));
    // No owner panel: no hint key for the desk.
    CImeKeyboardWnd lone;
    lone.SetHintText("f", 1);
    EXPECT_EQ(nullptr, lone.GetNextHintKey());
}
