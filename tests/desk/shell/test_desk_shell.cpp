#include "shell/DeskFigures.h"
#include "shell/DeskMenuList.h"
#include "shell/FrameInput.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// A bitmap of this size whose pixels are all one colour (the transparent key) but one.
HBITMAP MakeStrip(int w, int h)
{
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    return b;
}
}  // namespace

TEST(CharPairing, TypedKeysInputMethodBytesAndLeadBytes)
{
    // 0xB0 0xA1 is a GBK character; 'a' and '1' are single bytes.
    struct Step { BYTE byte; WORD flags; BOOL delivered; WORD code; };
    struct Case { const char* what; std::vector<Step> steps; } cases[] = {
        {"a typed key goes through at once", {{'a', 0x1E, TRUE, 'a'}}},
        {"a byte from an input method that is not a lead byte goes alone", {{'a', 0, TRUE, 'a'}, {'1', 0, TRUE, '1'}}},
        {"two input-method bytes join, the lead byte low", {{0xB0, 0, FALSE, 0}, {0xA1, 0, TRUE, 0xA1B0}}},
        {"a typed key drops a held lead byte", {{0xB0, 0, FALSE, 0}, {'b', 0x30, TRUE, 'b'}, {'c', 0, TRUE, 'c'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCharPairing pairing;
        for (const Step& s : c.steps) {
            WORD code = 0;
            EXPECT_EQ(s.delivered, pairing.OnChar(s.byte, s.flags, &code));
            if (s.delivered) EXPECT_EQ(s.code, code);
        }
    }
}

TEST(FrameInput, ImeCharsHotKeysAndDeskPlace)
{
    EXPECT_EQ(0xA1B0, ImeCharCode(0xB0A1));
    EXPECT_EQ('a', ImeCharCode('a'));
    EXPECT_EQ(0xFF, ImeCharCode(0xFF));

    const LPARAM first = 0x00390001, repeat = 0x40390001, release = 0xC0390001;
    struct Case { int code; WPARAM vk; LPARAM lp; bool ctrl, shift; int hotkey; } cases[] = {
        {HC_ACTION, VK_SPACE, first, true, false, 0},      // the first key-down passes on
        {HC_ACTION, VK_SPACE, release, true, false, 1},
        {HC_ACTION, VK_SPACE, repeat, true, true, 1},      // Ctrl wins over Shift
        {HC_ACTION, VK_SPACE, release, false, true, 2},
        {HC_ACTION, VK_OEM_PERIOD, release, true, false, 3},
        {HC_ACTION, VK_OEM_PERIOD, release, false, true, 0},
        {HC_ACTION, VK_SPACE, release, false, false, 0},
        {HC_NOREMOVE, VK_SPACE, release, true, false, 0},  // only HC_ACTION is acted on
    };
    for (const Case& c : cases) EXPECT_EQ(c.hotkey, ImeHotkeyOf(c.code, c.vk, c.lp, c.ctrl, c.shift)) << c.vk << " " << c.lp;

    RECT big = DeskRectInClient(1024, 740), small = DeskRectInClient(700, 500), odd = DeskRectInClient(801, 573);
    EXPECT_EQ(112, big.left); EXPECT_EQ(84, big.top); EXPECT_EQ(912, big.right); EXPECT_EQ(656, big.bottom);
    EXPECT_EQ(0, small.left); EXPECT_EQ(700, small.right); EXPECT_EQ(500, small.bottom);
    EXPECT_EQ(0, odd.left); EXPECT_EQ(0, odd.top);
    EXPECT_TRUE(WorkAreaForcesFullScreen(580));
    EXPECT_FALSE(WorkAreaForcesFullScreen(581));
}

TEST(DeskMenuList, AddFramesStatesAndHits)
{
    CDeskMenuList list;
    // A 10-frame strip of 2 rows of 5 frames of 20 x 20.
    DeskMenuItem* item = list.AddItem(1, MakeStrip(100, 40), 20, 20, CAPTION_BELOW, 0, TRUE);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(5, item->framesPerRow);
    EXPECT_EQ(10, item->frameCount);
    EXPECT_EQ(15, item->captionGap);
    EXPECT_TRUE(item->IsEnabled() && item->IsVisible());
    EXPECT_EQ(nullptr, list.AddItem(1, MakeStrip(20, 20), 20, 20, 0, 0, TRUE)) << "an id already there";
    EXPECT_EQ(1, list.GetCount());

    // A frame wider than the bitmap is the bitmap's width; sizes of 256 pixels do not fit a byte.
    DeskMenuItem* wide = list.AddItem(2, MakeStrip(30, 30), 64, 64, 0, 4, TRUE);
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(30, wide->frameWidth);
    EXPECT_EQ(1, wide->frameCount);
    EXPECT_EQ(nullptr, list.AddItem(3, MakeStrip(256, 256), 256, 256, 0, 0, TRUE));
    EXPECT_EQ(nullptr, list.AddItem(4, nullptr, 20, 20, 0, 0, FALSE));

    // A disabled 3-frame strip shows frame 0; a longer one frame 3; re-enabling gives the idle frame.
    DeskMenuItem* three = list.AddItem(5, MakeStrip(60, 20), 20, 20, 0, 0, TRUE);
    ASSERT_NE(nullptr, three);
    list.SetItemState(three, 0);
    EXPECT_EQ(0, three->curFrame);
    EXPECT_EQ(DMI_ENABLED, list.SetItemStateById(1, 0));
    EXPECT_EQ(3, item->curFrame);
    item->state |= DMI_ALT_IDLE;
    list.SetItemState(item, DMI_ENABLED);
    EXPECT_EQ(2, item->curFrame);

    // Hits include the right and bottom edges; hidden items are not hit.
    item->x = 10;
    item->y = 10;
    wide->x = three->x = 200;
    EXPECT_EQ(item, list.HitTest(30, 30));
    EXPECT_EQ(item, list.HitTest(10, 10));
    EXPECT_EQ(nullptr, list.HitTest(31, 30));
    EXPECT_TRUE(list.ShowItem(1, FALSE));
    EXPECT_EQ(nullptr, list.HitTest(20, 20));
    EXPECT_FALSE(list.ShowItem(99, TRUE));

    list.SetCaption(1, std::string(80, 'c').c_str(), std::string(300, 't').c_str());
    EXPECT_EQ(63u, strlen(item->caption));
    EXPECT_EQ(259u, strlen(item->tip));
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCount());
}

TEST(DeskMenuList, DrawsTheCurrentFrameCell)
{
    // Frame 7 of a 2 x 5 strip comes from column 2 of row 1: paint that cell red.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP strip = CreateCompatibleBitmap(screen, 100, 40);
    HGDIOBJ old = SelectObject(mem, strip);
    RECT all{0, 0, 100, 40}, cell{40, 20, 60, 40}, mark{0, 0, 1, 1};
    FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &cell, red);
    FillRect(mem, &mark, (HBRUSH)GetStockObject(BLACK_BRUSH));   // the transparent key
    SelectObject(mem, old);

    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 50, 50);
    HGDIOBJ oldCanvas = SelectObject(target, canvas);
    CDeskMenuList list;
    DeskMenuItem* item = list.AddItem(1, strip, 20, 20, CAPTION_NONE, 0, TRUE);
    ASSERT_NE(nullptr, item);
    item->x = 5;
    item->y = 5;
    item->curFrame = 7;
    RECT area{};
    list.DrawItem(item, target, nullptr, &area);
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(target, 10, 10));
    EXPECT_EQ(5, area.left);
    EXPECT_EQ(45, area.right);   // twice the frame width
    EXPECT_EQ(25, area.bottom);
    SelectObject(target, oldCanvas);
    DeleteObject(canvas);
    DeleteObject(red);
    DeleteDC(target);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST(KeyDelayBook, ChargesSingleAndWideCharactersAndOrdersTheHardest)
{
    KeyDelayBook book;
    ActionRecord r;
    memset(&r, 0, sizeof r);
    // 啊 (U+554A), 一 (U+4E00), 好 (U+597D) in order of appearance, each listed once.
    const WCHAR text[] = {L'a', 0x554A, 0x4E00, 0x554A, 0x597D, 0};
    book.ListWideChars(text, 5);
    ASSERT_EQ(3, book.m_nWideKeys);
    EXPECT_EQ(0x554A, book.m_wideKeys[0].ch);

    book.Charge(L'a', 300, r.KeyCount);
    book.Charge(L'a', 100, r.KeyCount);
    book.Charge(0xFF, 500, r.KeyCount);      // 255 is never listed: not timed
    book.Charge(0x554A, 400, r.KeyCount);
    book.Charge(0x597D, 900, r.KeyCount);
    book.Charge(0x597D, 100, r.KeyCount);
    book.Charge(0x9999, 700, r.KeyCount);    // not in the text
    EXPECT_EQ(2, r.KeyCount['a']);
    EXPECT_EQ(0, r.KeyCount[0xFF]);

    book.FillResult(r);
    EXPECT_EQ(200, r.KeyDelay['a']);
    EXPECT_EQ(0, r.KeyDelay['b']);
    // 好 (sum 1000, two strokes), then 啊 (400); 一 has no delay and ends the list.
    char gbk[4] = {};
    WCHAR hao = 0x597D;
    ASSERT_EQ(2, WideCharToMultiByte(CP_ACP, 0, &hao, 1, gbk, 4, nullptr, nullptr));
    EXPECT_EQ((BYTE)gbk[0] | ((BYTE)gbk[1] << 8), r.HardChars[0]);
    EXPECT_EQ(500, r.HardCharDelay[0]);
    EXPECT_EQ(400, r.HardCharDelay[1]);
    EXPECT_EQ(0, r.HardChars[2]);

    book.Clear();
    EXPECT_EQ(0, book.m_nWideKeys);
    EXPECT_EQ(0u, book.m_keyDelaySum['a']);
}

TEST(KeyDelayBook, AveragesOfMoreThan16BitsSaturate)
{
    KeyDelayBook book;
    ActionRecord r;
    memset(&r, 0, sizeof r);
    const WCHAR text[] = {0x554A, 0};
    book.ListWideChars(text, 1);
    book.Charge(L'a', 65536, r.KeyCount);     // would wrap to 0
    book.Charge(L'b', 65535, r.KeyCount);
    book.Charge(0x554A, 70000, r.KeyCount);
    book.FillResult(r);
    EXPECT_EQ(0xFFFF, r.KeyDelay['a']);
    EXPECT_EQ(0xFFFF, r.KeyDelay['b']);
    EXPECT_EQ(0xFFFF, r.HardCharDelay[0]);
}

TEST(KeyDelayBook, WholeSeconds)
{
    struct Case { DWORD in, out; } cases[] = {{0, 0}, {500, 0}, {501, 1000}, {1500, 1000}, {1501, 2000}, {60400, 60000}};
    for (const Case& c : cases) EXPECT_EQ(c.out, WholeSecondsMs(c.in)) << c.in;
}
