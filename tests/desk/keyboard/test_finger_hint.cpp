// The finger hint: which finger a key needs, the hand cells, the bitmap check, and the hands
// painted into a desk stand-in's back buffer for the keys the keyboard hints.
#include "../PanelTestHost.h"
#include "keyboard/FingerHint.h"
#include "keyboard/ImeKeyboardWnd.h"
#include <gtest/gtest.h>

// Each key goes through FingersForKey, which fills a left and a right finger, and FingerColumn
// turns each finger into a column of the hand sheet. CFingerHint keeps the two fingers given to
// SetFingers and paints both hands on Redraw. The tests check the finger and cell arithmetic
// first, then which bitmaps are accepted, and last the pixels painted beside a real keyboard
// window.
TEST(FingerHintLogic, FingersOfTheBuiltInKeys)
{
    KeyLayout us;
    BuildUsLayout(us);
    // Finds a key by either of its characters, so 'P' and 'p' lead to the same record; a character
    // without a key gives null.
    auto keyOf = [&](char ch) -> const KeyRecord* {
        for (int i = 0; i < MainBlockKeyCount(us.Header); ++i)
            if (KeyKind(us.Keys[i]) != KEYKIND_MODIFIER && (us.Keys[i].Normal == ch || us.Keys[i].Shifted == ch)) return &us.Keys[i];
        return nullptr;
    };
    // Fingers run from 0 to 4, and -1 means that hand is not used.
    struct { char ch; int left, right; } cases[] = {
        {'f', 1, -1}, {'a', 4, -1}, {'e', 2, -1}, {'j', -1, 1}, {';', -1, 4}, {' ', -1, 0}, {'P', -1, 4},
    };
    for (auto& c : cases) {
        // 9 is neither a finger nor -1, so an output left unwritten fails the checks.
        int left = 9, right = 9;
        FingersForKey(keyOf(c.ch), &left, &right);
        EXPECT_EQ(c.left, left) << c.ch;
        EXPECT_EQ(c.right, right) << c.ch;
    }
    int left = 9, right = 9;
    FingersForKey(nullptr, &left, &right);
    EXPECT_EQ(-1, left);
    EXPECT_EQ(-1, right);

    // Column 0 is the hand with no finger marked, so finger n sits in column n + 1; anything
    // outside 0 to 4 falls back to column 0.
    struct { int finger, column; } columns[] = {{-1, 0}, {0, 1}, {4, 5}, {5, 0}, {-7, 0}};
    for (auto& c : columns) EXPECT_EQ(c.column, FingerColumn(c.finger)) << c.finger;
    CFingerHint hint;
    hint.SetFingers(5, -7);
    EXPECT_EQ(-1, hint.LeftFinger());
    EXPECT_EQ(-1, hint.RightFinger());
    // The area is 100 by 113. A 96 by 108 cell leaves 4 and 5 pixels over, and half of each,
    // rounded down, is 2: 42 + 2 and 315 + 2.
    RECT area = {42, 315, 142, 428};
    POINT at = CentreCellIn(area, 96, 108);
    EXPECT_EQ(44, at.x);
    EXPECT_EQ(317, at.y);
}

TEST(FingerHintLogic, BitmapsNarrowerThan111PixelsAreRefused)
{
    CClientDC screen(nullptr);
    // The sheet has six columns and two rows, so 600 by 216 gives cells of 100 by 108.
    HBITMAP wide = CreateCompatibleBitmap(screen, 600, 216);
    HBITMAP narrow = CreateCompatibleBitmap(screen, 110, 20);
    CFingerHint hint;
    ASSERT_TRUE(hint.SetBitmap(wide, TRUE));
    EXPECT_EQ(100, hint.CellSize().cx);
    EXPECT_EQ(108, hint.CellSize().cy);
    EXPECT_FALSE(hint.SetBitmap(narrow, TRUE));
    EXPECT_EQ(wide, hint.Bitmap());
    EXPECT_EQ(100, hint.CellSize().cx);
    // A refused bitmap stays with the caller even though ownership was offered, and the hint keeps
    // its earlier one.
    DeleteObject(narrow);
    // The owned bitmap goes with the hint.
}

TEST(FingerHintScreen, HandsForTheHintedKeys)
{
    for (bool skin : {false, true}) {
        TestAspect aspect;
        TempDir dir;
        ASSERT_TRUE(LoadLook(aspect, skin, dir));
        CPanelHost host;
        ASSERT_TRUE(host.Make(aspect, skin ? "Finger hint - Lagoon" : "Finger hint - built-in look", 800, 480, 0, 0));
        CImeKeyboardWnd kb;
        kb.SetSkin(&aspect);
        // A placeholder size: the keyboard is moved to its real place once GetDeskSize has given
        // the size it needs.
        RECT rc = {0, 0, 10, 10};
        ASSERT_TRUE(kb.CreateKeyboard(0, rc, &host, 4, &host));
        kb.SetOwner(&host.Back(), &host);
        SIZE need{};
        kb.GetDeskSize(&need);
        kb.MoveWindow(aspect.m_ptKeyboardTutor.x - need.cx / 2, aspect.m_ptKeyboardTutor.y, need.cx, need.cy);
        kb.ShowWindow(SW_SHOW);

        CFingerHint hint;
        // FALSE leaves the bitmap with the aspect, which shares it with this test.
        ASSERT_TRUE(hint.SetBitmap(aspect.m_hFingerBitmap, FALSE));
        hint.Attach(&host.Back(), nullptr, &host, aspect.m_rcFingerLeft, aspect.m_rcFingerRight);
        const SIZE cell = hint.CellSize();
        // Pixels of the cell painted in an area, against the bitmap's cell (the sheet is selected
        // only while looked at: a bitmap is in one DC at a time).
        auto shows = [&](const RECT& area, int column, int row) {
            CDC sheet;
            sheet.CreateCompatibleDC(host.Back());
            CSelectObject selected(sheet, aspect.m_hFingerBitmap);
            POINT at = CentreCellIn(area, cell.cx, cell.cy);
            // Three samples stand for the whole cell; in one of 100 by 108 they are (50, 27), (33,
            // 36) and (50, 54).
            for (POINT p : {POINT{cell.cx / 2, cell.cy / 4}, POINT{cell.cx / 3, cell.cy / 3}, POINT{cell.cx / 2, cell.cy / 2}})
                if (host.Back().GetPixel(at.x + p.x, at.y + p.y) != sheet.GetPixel(column * cell.cx + p.x, row * cell.cy + p.y))
                    return false;
            return true;
        };
        struct { const char* next; int left, right; } cases[] = {
            {"f", 1, -1}, {"k", -1, 2}, {" ", -1, 0}, {"\xB0\xA1", -1, -1},   // a double-byte character has no key
        };
        for (auto& c : cases) {
            kb.SetHintText(c.next, static_cast<int>(strlen(c.next)));
            int left = 9, right = 9;
            FingersForKey(kb.GetNextHintKey(), &left, &right);
            EXPECT_EQ(c.left, left) << c.next;
            EXPECT_EQ(c.right, right) << c.next;
            hint.SetFingers(left, right);
            hint.Redraw();
            // Row 0 of the sheet holds the left hand, row 1 the right.
            EXPECT_TRUE(shows(aspect.m_rcFingerLeft, FingerColumn(left), 0)) << c.next;
            EXPECT_TRUE(shows(aspect.m_rcFingerRight, FingerColumn(right), 1)) << c.next;
        }
        // Only a hand whose finger changed is shown again.
        hint.SetFingers(-1, 0);
        hint.Redraw();
        // Painting now empties the update region, so whatever is pending later comes from the next
        // Redraw alone.
        host.UpdateWindow();
        hint.Redraw();
        RECT pending;
        EXPECT_FALSE(GetUpdateRect(host.m_hWnd, &pending, FALSE)) << "the same fingers show nothing again";
        hint.SetFingers(1, 0);
        hint.Redraw();
        // GetUpdateRgn copies into a region that must already exist, and the caller deletes it.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(host.m_hWnd, region, FALSE);
        const RECT& l = aspect.m_rcFingerLeft;
        const RECT& r = aspect.m_rcFingerRight;
        // Only the left finger went from -1 to 1, so the left area is pending and the right one is
        // not.
        EXPECT_TRUE(PtInRegion(region, (l.left + l.right) / 2, (l.top + l.bottom) / 2));
        EXPECT_FALSE(PtInRegion(region, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        DeleteObject(region);
        kb.SetHintText("f", 1);
        hint.SetFingers(1, -1);
        hint.Redraw();
        kb.Redraw();
        PumpFor(100);
        EXPECT_TRUE(Screenshot(host.m_hWnd, skin ? "finger_hint_lagoon.bmp" : "finger_hint_builtin.bmp"));
        kb.DestroyWindow();
    }
}
