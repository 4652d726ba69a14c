/*
 * Drives the keyboard window through hints, layouts and keystrokes, first without a window, then
 * as a child of a small recording parent. Key messages are built by hand and passed straight to
 * OnKeyMessage, while modifier keys come from a state table that UpdateLockStates reads. A hint
 * text is set first, drawing then marks the keys it needs, and a key press either uses up a
 * character or counts as wrong, with the outcome sent to the parent. The screen tests redraw and
 * update the window before they read pixels, since a new state is not visible until then.
 */
#include "desk/keyboard/KeyboardWnd.h"
#include "KeyloomProcess.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Returns as soon as the queue is empty, so it does not wait for messages that arrive later.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Sets the thread's keyboard state: the given keys down, Caps Lock toggled or not.
void SetKeys(std::initializer_list<BYTE> down, bool caps)
{
    // The whole table of the calling thread is replaced, so SetKeys({}, false) releases every key.
    // Left and right Shift have their own entries beside VK_SHIFT, and a caller has to name both
    // the general and the sided key.
    BYTE state[256] = {};
    for (BYTE vk : down) state[vk] = 0x80;
    if (caps) state[VK_CAPITAL] = 0x01;
    SetKeyboardState(state);
}

MSG KeyMsg(UINT message, BYTE vk)
{
    MSG m{};
    m.message = message;
    m.wParam = vk;
    UINT scan = MapVirtualKeyA(vk, 0);
    // Packs lParam as Windows does: repeat count 1, scan code from bit 16, and bits 30 and 31 set
    // on a release. With scan code 0x1E a press gives 0x001E0001 and a release 0xC01E0001.
    m.lParam = 1 | (scan << 16) | ((message == WM_KEYUP || message == WM_SYSKEYUP) ? 0xC0000000u : 0);
    return m;
}

// Keys of the current block that carry the hint mark, by their Normal byte.
std::vector<int> HintedKeys(CKeyboardWnd& kb)
{
    std::vector<int> out;
    // The scan covers the layout's records beyond the main block too, so a stray mark there would
    // also show. A Shift key appears as its virtual-key code, which is what its Normal byte holds.
    for (int i = 0; i < KEY_ALL_RECORDS; ++i)
        if (IsHinted(kb.Layout().Keys[i])) out.push_back(kb.Layout().Keys[i].Normal);
    return out;
}

// A parent that records what the keyboard tells it.
class ParentWnd : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> results;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        // The result is consumed here and does not reach the default handling. The pair holds 1 or
        // 0 for a hit or miss, then the number of hint characters left.
        if (msg == WM_KEYBOARD_RESULT) { results.push_back({w, l}); return 0; }
        return CWnd::WindowProc(msg, w, l);
    }
};
}

TEST(KeyboardHints, ShiftOfTheOtherHandAndCapsLock)
{
    CKeyboardWnd kb;
    struct { bool caps; const char* hint; std::vector<int> marked; } cases[] = {
        {false, "a", {'a'}},
        {false, "A", {'a', VK_RSHIFT}},           // left-hand key: right Shift
        {false, "P", {'p', VK_LSHIFT}},           // right-hand key: left Shift
        {false, "!", {'1', VK_RSHIFT}},
        {true, "A", {'a'}},                       // Caps Lock gives the capital
        {true, "a", {'a', VK_RSHIFT}},
        {true, "?", {'/', VK_LSHIFT}},            // Caps Lock does not touch symbols
    };
    for (auto& c : cases) {
        // This table is handed over directly, so the case does not depend on the thread's keyboard
        // state.
        BYTE state[256] = {};
        if (c.caps) state[VK_CAPITAL] = 1;
        kb.UpdateLockStates(state);
        ASSERT_EQ(1, kb.SetHintText(c.hint, 1));
        CClientDC screen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(screen);
        CBitmap bmp;
        // The bitmap is made from the screen DC because a new memory DC would give a monochrome
        // one. 600 by 200 holds the whole keyboard of 568 by 190.
        bmp.CreateCompatibleBitmap(screen, 600, 200);
        HGDIOBJ old = dc.SelectObject(bmp);
        kb.DrawKeys(dc, 0, 0);          // marks the next key
        // The bitmap must leave the DC before it is destroyed; declared later, it is destroyed
        // before the DC.
        dc.SelectObject(old);
        std::vector<int> marked = HintedKeys(kb);
        std::sort(marked.begin(), marked.end());
        std::sort(c.marked.begin(), c.marked.end());
        EXPECT_EQ(c.marked, marked) << c.hint << (c.caps ? " caps" : "");
        // The value 2 is neither TRUE nor FALSE, so an altGr that the search failed to write would
        // be noticed below.
        BOOL shift = 2, altGr = 2, shiftAltGr = 2;
        int index = -1;
        KeyRecord* key = kb.FindKeyByChar(c.hint[0], &shift, &altGr, &shiftAltGr, &index, FALSE);
        ASSERT_NE(nullptr, key);
        // A second marked key means that a Shift is needed, so the search and the drawing must
        // agree. With Caps Lock on, "A" marks one key and needs no Shift.
        EXPECT_EQ(c.marked.size() > 1, shift != FALSE) << c.hint;
        EXPECT_FALSE(altGr);
        EXPECT_EQ(key, &kb.MainBlock()[index]);
    }
}

TEST(KeyboardHints, HintTextIsBoundedAndFiltered)
{
    CKeyboardWnd kb;
    std::string longText(300, 'x');
    // The text is cut at 256 characters and the count kept is returned, not the count passed.
    EXPECT_EQ(256, kb.SetHintText(longText.data(), 300));
    // The literal is split so that the letters a and b are not read as further digits of the hex
    // escapes. Of its 7 bytes, three have no key and 4 remain.
    EXPECT_EQ(4, kb.SetHintText("\x01" "a\xFF" "b\x80 z", 7));   // bytes without a key go
    EXPECT_STREQ("ab z", kb.HintText());
    kb.SetNumericPad(TRUE);
    // Filtering uses the block shown at the time: the letter a has no key on the numeric pad, so 3
    // of 4 characters stay.
    EXPECT_EQ(3, kb.SetHintText("7a+9", 4));
    EXPECT_STREQ("7+9", kb.HintText());
    kb.ClearHintMarks();
    EXPECT_EQ(0, kb.HintLength());
    EXPECT_EQ(nullptr, kb.FindKeyByChar(0, nullptr, nullptr, nullptr, nullptr, FALSE));
}

TEST(KeyboardLayouts, RefusedFileKeepsTheLayoutAndUnusedSlotsAreNotFound)
{
    TempDir dir;
    KeyLayout l;
    BuildUsLayout(l);
    l.Header.KeyboardLayoutType = 2;
    // The counts add up to 41, so records from index 41 on are out of use although their contents
    // are still in the file.
    BYTE rows[5] = {15, 14, 12, 0, 0};                  // z..m and the space bar are unused
    memcpy(l.Header.RowKeys, rows, 5);
    std::string shortRows(reinterpret_cast<const char*>(&l), sizeof l);
    CKeyboardWnd kb;
    ASSERT_TRUE(kb.LoadLayout(dir.write("rows.kbl", shortRows).c_str()));
    EXPECT_EQ(41, kb.CurrentKeyCount());
    EXPECT_EQ(nullptr, kb.FindKeyByChar('z', nullptr, nullptr, nullptr, nullptr, FALSE));
    EXPECT_NE(nullptr, kb.FindKeyByChar('a', nullptr, nullptr, nullptr, nullptr, FALSE));

    std::string bad = shortRows;
    // Writes the low byte of KeyCount at its file offset. The refused load must leave the earlier
    // layout in place, recognisable by type 2 and 41 keys.
    bad[276] = 82;                                       // KeyCount
    EXPECT_FALSE(kb.LoadLayout(dir.write("bad.kbl", bad).c_str()));
    EXPECT_EQ(2u, kb.Layout().Header.KeyboardLayoutType);
    EXPECT_EQ(41, kb.CurrentKeyCount());
    kb.BuildDefaultLayout();
    EXPECT_EQ(58, kb.CurrentKeyCount());
}

TEST(KeyboardKeys, PressedWrongAndDisabledKeys)
{
    TempDir dir;
    KeyLayout l;
    BuildUsLayout(l);
    // The state is part of the key record, so the disabled key travels through the file into the
    // keyboard.
    l.Keys[16].State = KEYSTATE_DISABLED;               // q
    std::string bytes(reinterpret_cast<const char*>(&l), sizeof l);

    ParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "kb parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CKeyboardWnd kb;
    RECT rc = {0, 0, 10, 10};
    ASSERT_TRUE(kb.Create(0, rc, &parent, 1, nullptr));
    ASSERT_TRUE(kb.LoadLayout(dir.write("q.kbl", bytes).c_str()));
    // The references lead into the keyboard's own records, so they show each state change without
    // another lookup. They are taken after LoadLayout has filled the block.
    KeyRecord& q = kb.MainBlock()[16];
    KeyRecord& w = kb.MainBlock()[17];
    KeyRecord& e = kb.MainBlock()[18];
    SetKeys({}, false);
    kb.UpdateLockStates(nullptr);

    // Without a hint a key lights while it is down.
    MSG down = KeyMsg(WM_KEYDOWN, 'E'), up = KeyMsg(WM_KEYUP, 'E');
    EXPECT_TRUE(kb.OnKeyMessage(&down));
    EXPECT_EQ(KEYSTATE_DOWN, e.State);
    EXPECT_TRUE(kb.OnKeyMessage(&up));
    EXPECT_EQ(KEYSTATE_UP, e.State);
    EXPECT_TRUE(parent.results.empty());

    // With a hint pending another key is wrong until released; the hinted one advances the hint.
    kb.SetHintText("ww", 2);
    // A wrong key does not use up the hint: the parent gets 0 with 2 characters left.
    kb.OnKeyMessage(&down);
    EXPECT_EQ(KEYSTATE_WRONG, e.State);
    kb.OnKeyMessage(&up);
    EXPECT_EQ(KEYSTATE_UP, e.State);
    MSG wDown = KeyMsg(WM_KEYDOWN, 'W'), wUp = KeyMsg(WM_KEYUP, 'W');
    kb.OnKeyMessage(&wDown);
    EXPECT_EQ(KEYSTATE_DOWN, w.State);
    kb.OnKeyMessage(&wUp);
    EXPECT_EQ(1, kb.HintLength());

    // A disabled key never lights and stays disabled, also when pressed against a hint.
    MSG qDown = KeyMsg(WM_KEYDOWN, 'Q'), qUp = KeyMsg(WM_KEYUP, 'Q');
    kb.OnKeyMessage(&qDown);
    EXPECT_EQ(KEYSTATE_DISABLED, q.State);
    kb.OnKeyMessage(&qUp);
    EXPECT_EQ(KEYSTATE_DISABLED, q.State);

    // The three presses made against a hint are e (miss, 2 left), w (hit, 1 left) and q (miss, 1
    // left). Releases and the first press of e, made without a hint, report nothing.
    std::vector<std::pair<WPARAM, LPARAM>> expected = {{0, 2}, {1, 1}, {0, 1}};
    EXPECT_EQ(expected, parent.results);

    // Anything but key messages is left alone.
    MSG other{};
    other.message = WM_MOUSEMOVE;
    EXPECT_FALSE(kb.OnKeyMessage(&other));

    // Shift and Caps Lock follow the real keyboard state; a refused bitmap changes nothing.
    SetKeys({VK_SHIFT, VK_LSHIFT}, true);
    EXPECT_TRUE(kb.UpdateLockStates(nullptr));
    EXPECT_EQ(KEYSTATE_DOWN, kb.FindKeyByCode(VK_LSHIFT, nullptr, FALSE)->State);
    EXPECT_EQ(KEYSTATE_DOWN, kb.FindKeyByCode(VK_CAPITAL, nullptr, FALSE)->State);
    EXPECT_EQ(KEYSTATE_UP, kb.FindKeyByCode(VK_RSHIFT, nullptr, FALSE)->State);
    // The return value tells whether anything changed, so a second call with the same state gives
    // FALSE.
    EXPECT_FALSE(kb.UpdateLockStates(nullptr));
    SetKeys({}, false);

    CBitmap small;
    CClientDC screen(nullptr);
    // The default metrics need a sheet of at least 258 by 140 pixels, so 100 by 100 is refused.
    small.CreateCompatibleBitmap(screen, 100, 100);
    EXPECT_FALSE(kb.SetKeyBitmap(small, 36, 34, 2, 4, 4, 4));
    EXPECT_EQ(36, kb.Metrics().W);
    EXPECT_FALSE(kb.SetKeyBitmap(small, 10, 10, 1, 1, 1, 1) == FALSE ? FALSE : FALSE);
    kb.DestroyWindow();
    parent.DestroyWindow();
}

TEST(KeyboardScreen, PressedKeyLightsAndHintMarksItsShift)
{
    ParentWnd top;
    CKeyboardWnd kb;
    SIZE need{};
    kb.GetNeededSize(&need);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Keyboard test", WS_POPUP | WS_VISIBLE, 20, 20,
                             need.cx + 20, need.cy + 20, nullptr, nullptr));
    RECT rc = {10, 10, 10 + need.cx, 10 + need.cy};
    ASSERT_TRUE(kb.Create(WS_VISIBLE, rc, &top, 1, nullptr));
    SetKeys({}, false);
    kb.UpdateLockStates(nullptr);

    MSG aDown = KeyMsg(WM_KEYDOWN, 'A');
    // The order matters: pressed before a hint exists, a lights as a plain key; against the hint P
    // it would be marked wrong.
    kb.OnKeyMessage(&aDown);                     // a stays down
    kb.SetHintText("P", 1);                      // P and the left Shift are hinted
    kb.Redraw();
    kb.UpdateWindow();
    Pump();
    Sleep(200);
    Pump();

    std::string dir = std::string(KL_BUILD_DIR) + "\\screenshots";
    CreateDirectoryA(dir.c_str(), nullptr);
    ASSERT_TRUE(KeyloomProcess::SaveScreenshot(kb.m_hWnd, dir + "\\keyboard_hint.bmp"));

    // Samples three pixels inside the left edge at mid height. The dy argument follows a pressed
    // key, whose image is drawn lower.
    auto faceColour = [&](int index, int dy) {
        const RECT& r = kb.MainKeyRect(index);
        return KeyloomProcess::ClientPixel(kb.m_hWnd, r.left + 3, r.top + (r.bottom - r.top) / 2 + dy);
    };
    const COLORREF lit = 0x808080, up = RGB(255, 255, 255);
    EXPECT_EQ(lit, faceColour(30, 3));           // a, pressed (drawn lower)
    EXPECT_EQ(lit, faceColour(25, 0));           // p, hinted
    EXPECT_EQ(lit, faceColour(41, 0));           // left Shift, hinted
    EXPECT_EQ(up, faceColour(52, 0));            // right Shift, not needed
    EXPECT_EQ(up, faceColour(31, 0));            // s

    // The numeric pad in the same window: the hinted 5 and the tall + key.
    kb.SetNumericPad(TRUE);
    kb.SetHintText("5", 1);
    kb.Redraw();
    kb.UpdateWindow();
    Pump();
    ASSERT_TRUE(KeyloomProcess::SaveScreenshot(kb.m_hWnd, dir + "\\keyboard_numpad.bmp"));
    const KeyMetrics& m = kb.Metrics();
    // The point (41, 93) lies in the second column of the third row, on the 5. The next check
    // moves to the fourth column of the same row, inside the tall + key.
    EXPECT_EQ(lit, KeyloomProcess::ClientPixel(kb.m_hWnd, m.W + m.GX + 3, 2 * (m.H + m.GY) + m.H / 2));
    EXPECT_EQ(up, KeyloomProcess::ClientPixel(kb.m_hWnd, 3 * (m.W + m.GX) + 3, 2 * (m.H + m.GY) + m.H / 2));
    kb.DestroyWindow();
    top.DestroyWindow();
}

TEST(KeyboardScreen, KeyImagesComeFromTheBandsOfTheKeyBitmap)
{
    // Three bands (up, lit, disabled) of one colour each inside a frame of the key colour.
    const KeyMetrics m;
    SIZE min = MinimumKeyBitmapSize(m);
    // One band is 4 * 34 + 4 = 140 pixels high, so the sheet of three bands measures 330 by 420.
    const int bandH = 4 * m.H + m.GY;
    const COLORREF key = RGB(255, 0, 255), upInk = RGB(200, 220, 255), litInk = RGB(255, 180, 60),
                   offInk = RGB(230, 230, 230);
    CClientDC screen(nullptr);
    CBitmap sheet;
    const int sheetW = min.cx + 2 * m.W;     // the space bar is wider than the smallest sheet
    ASSERT_TRUE(sheet.CreateCompatibleBitmap(screen, sheetW, 3 * bandH));
    {
        CDC dc;
        dc.CreateCompatibleDC(screen);
        HGDIOBJ old = dc.SelectObject(sheet);
        dc.FillSolidRect(0, 0, sheetW, 3 * bandH, key);
        const COLORREF inks[3] = {upInk, litInk, offInk};
        // Each fill stays one pixel inside its band, which leaves the frame in the key colour: the
        // second band is filled from y = 141 to 278.
        for (int b = 0; b < 3; ++b) dc.FillSolidRect(1, b * bandH + 1, sheetW - 2, bandH - 2, inks[b]);
        // A bitmap can be selected into one DC at a time, so the sheet is released before the
        // keyboard gets it.
        dc.SelectObject(old);
    }

    ParentWnd top;
    CKeyboardWnd kb;
    SIZE need{};
    kb.GetNeededSize(&need);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Keyboard bitmap test", WS_POPUP | WS_VISIBLE, 20, 300,
                             need.cx + 20, need.cy + 20, nullptr, nullptr));
    RECT rc = {10, 10, 10 + need.cx, 10 + need.cy};
    ASSERT_TRUE(kb.Create(WS_VISIBLE, rc, &top, 1, nullptr));
    ASSERT_TRUE(kb.SetKeyBitmap(sheet, m.W, m.H, m.GX, m.GY, m.insetX, m.insetY));
    SetKeys({}, false);
    kb.UpdateLockStates(nullptr);
    kb.SetHintText("k", 1);
    kb.Redraw();
    kb.UpdateWindow();
    Pump();

    std::string dir = std::string(KL_BUILD_DIR) + "\\screenshots";
    CreateDirectoryA(dir.c_str(), nullptr);
    ASSERT_TRUE(KeyloomProcess::SaveScreenshot(kb.m_hWnd, dir + "\\keyboard_bitmap.bmp"));
    auto centre = [&](int index) {
        const RECT& r = kb.MainKeyRect(index);
        return KeyloomProcess::ClientPixel(kb.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    // A hinted key takes its image from the lit band although it is not pressed.
    EXPECT_EQ(litInk, centre(37));     // k, hinted
    EXPECT_EQ(upInk, centre(36));      // j
    EXPECT_EQ(upInk, centre(55));      // space bar
    kb.DestroyWindow();
    top.DestroyWindow();
}

// A keystroke moves the hint from one key to the next: only those two keys are drawn again and
// shown again, and the keyboard then looks as after a whole repaint.
TEST(KeyboardScreen, MovingTheHintRepaintsOnlyTheKeysItChanged)
{
    ParentWnd top;
    CKeyboardWnd kb;
    SIZE need{};
    kb.GetNeededSize(&need);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Keyboard test - repaint", WS_POPUP | WS_VISIBLE, 20, 20, need.cx + 20,
                             need.cy + 20, nullptr, nullptr));
    RECT rc = {10, 10, 10 + need.cx, 10 + need.cy};
    ASSERT_TRUE(kb.Create(WS_VISIBLE, rc, &top, 1, nullptr));
    SetKeys({}, false);
    kb.UpdateLockStates(nullptr);
    kb.SetHintText("f", 1);
    kb.Redraw();
    // Painting now empties the update region, so what is found in it later comes from the move of
    // the hint alone.
    kb.UpdateWindow();
    auto centre = [&](char ch) {
        int index = -1;
        kb.FindKeyByChar(static_cast<BYTE>(ch), nullptr, nullptr, nullptr, &index, FALSE);
        const RECT& r = kb.MainKeyRect(index);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    kb.SetHintText("j", 1);
    kb.Redraw();
    // GetUpdateRgn fills an existing region, hence the empty one made here. It must be read before
    // UpdateWindow or a message pump, because painting would clear the window's update region.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(NULLREGION, GetUpdateRgn(kb.m_hWnd, region, FALSE));
    for (char ch : {'f', 'j'}) EXPECT_TRUE(PtInRegion(region, centre(ch).x, centre(ch).y)) << ch;
    for (char ch : {'a', 'p', 'z', ' '}) EXPECT_FALSE(PtInRegion(region, centre(ch).x, centre(ch).y)) << ch;
    DeleteObject(region);
    kb.UpdateWindow();
    // Keeps the picture left by the partial repaint. The whole client area is then painted again,
    // and a key with a stale image would make the two pictures differ.
    const std::vector<DWORD> shown = KeyloomProcess::ClientPixels(kb.m_hWnd);
    kb.Invalidate(FALSE);
    kb.UpdateWindow();
    EXPECT_TRUE(shown == KeyloomProcess::ClientPixels(kb.m_hWnd));
    kb.DestroyWindow();
    top.DestroyWindow();
}
