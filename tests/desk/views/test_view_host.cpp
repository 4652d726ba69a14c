// The view host's routing: which view shows, and what reaches the board.
#include "../content/LessonTestUtil.h"
#include "desk/content/TypingContent.h"
#include "views/ViewHostWnd.h"
#include "games/GameWnd.h"
#include "desk/shell/DeskApp.h"
#include "app/UserRecord.h"
#include "skin/TypingAspect.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// Handles what is queued for this thread and returns as soon as the queue is empty; it does not
// wait for later messages.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The module handle is set before LoadDefaults runs, so the object is ready for use once
// constructed.
struct DeskAspect : CTypingAspect {
    DeskAspect() { m_hResModule = GetModuleHandleA(nullptr); LoadDefaults(); }
};

// Members are destroyed in reverse order, so the host object goes before the parent and the skin
// it was created with. The parent's window goes even earlier, in the destructor body, and takes
// the child windows with it while their objects still exist.
struct HostScene {
    DeskAspect aspect;
    CWnd parent;
    CViewHostWnd host;
    // The host covers the parent's full 500 by 260. Messages are pumped before returning, so the
    // tests start with creation and first painting behind them.
    bool Make()
    {
        if (!parent.CreateEx(0, nullptr, "View host", WS_POPUP | WS_VISIBLE, 20, 20, 500, 260, nullptr, nullptr))
            return false;
        RECT rc{0, 0, 500, 260};
        bool ok = host.Create("View", WS_VISIBLE, rc, &parent, &aspect) != FALSE;
        Pump();
        return ok;
    }
    ~HostScene()
    {
        // When Make failed there may be no window to destroy.
        if (parent.IsWindow()) parent.DestroyWindow();
    }
};

// A zeroed record with just the fields the board settings need. The spacing of 4, the line gap of
// 12 and the word break are looked for again on the board after ApplyViewSettings.
UserRecord Viewer()
{
    UserRecord u{};
    u.Color_NormalText = RGB(0, 0, 0);
    u.Color_CorrectText = RGB(192, 192, 192);
    u.Color_ErrorText = RGB(255, 0, 0);
    u.Color_Background = RGB(255, 255, 255);
    strcpy(u.Font_Name, "\xCB\xCE\xCC\xE5");
    strcpy(u.Font_EngName, "Tahoma");
    u.Font_Size = 20;
    u.Intercharacter_Spacing = 4;
    u.Interrow_spacing = 12;
    u.AllowWordBreak = 1;
    u.SetUseBitCaret(1);
    strcpy(u.Tab_String, "TAB");
    strcpy(u.Space_String, "SP");
    return u;
}

// Has a bare \r as its line break. The tests compare its address as well, so they pass this array
// itself and no copy.
const WCHAR kText[] = L"the quick brown fox jumps over the lazy dog\rand again";
}

TEST(ViewHost, GameIdsShowTheirGameAndOtherIdsTheBoard)
{
    HostScene s;
    ASSERT_TRUE(s.Make());
    EXPECT_EQ(0, s.host.GetViewId());
    // Ids of user.dat: the five games, then bytes out of range, which mean the board.
    for (int id : {1, 2, 3, 4, 5}) {
        EXPECT_TRUE(s.host.SelectView(id));
        EXPECT_EQ(id, s.host.GetViewId()) << id;
        // Stops the test here on null, as the next check calls through the pointer.
        ASSERT_NE(nullptr, s.host.GetCurrentGame()) << id;
        EXPECT_TRUE(s.host.GetCurrentGame()->IsWindowVisible()) << id;
        EXPECT_FALSE(s.host.Board().IsWindowVisible()) << id;
    }
    // The first of these, 6, is selected while game 5 is showing, so it also checks the way back
    // from a game. An id out of range is no failure: SelectView still returns true and the view id
    // reads 0.
    for (int id : {6, 200, 255, -1, 0}) {
        EXPECT_TRUE(s.host.SelectView(id));
        EXPECT_EQ(0, s.host.GetViewId()) << id;
        EXPECT_EQ(nullptr, s.host.GetCurrentGame()) << id;
        EXPECT_TRUE(s.host.Board().IsWindowVisible()) << id;
    }
    RECT board, host;
    // The board's rectangle is in screen coordinates and the host's client area starts at 0, so
    // only width and height can be compared.
    s.host.Board().GetWindowRect(&board);
    s.host.GetClientRect(&host);
    EXPECT_EQ(host.right, board.right - board.left);
    EXPECT_EQ(host.bottom, board.bottom - board.top);
}

TEST(ViewHost, TextTypedPositionAndGameRequestsReachTheBoard)
{
    HostScene s;
    ASSERT_TRUE(s.Make());
    // Longer than the five characters typed, with zeros behind them, so the position can move to 9
    // within the array.
    WCHAR typed[64] = L"the q";
    const int length = static_cast<int>(wcslen(kText));
    EXPECT_TRUE(s.host.SetContent(kText, length, typed, 5));
    CTypingBoardWnd& board = s.host.Board();
    // These compare pointers, not characters: the board works on the caller's text and typed
    // buffers, which must therefore outlive its use of them.
    EXPECT_EQ(kText, board.Layout().Text());
    EXPECT_EQ(typed, board.Layout().Typed());
    EXPECT_EQ(5, board.GetTypedCount());
    // Moving the position needs no new SetContent; the host, the board and its layout must all
    // report the same count afterwards.
    s.host.SetTypedPos(9);
    EXPECT_EQ(9, s.host.GetTypedPos());
    EXPECT_EQ(9, board.GetTypedCount());
    EXPECT_EQ(9, board.Layout().TypedCount());
    // Keys, pause, stop and restart are for a shown game: with the board they change nothing.
    int pos = 7;
    // With no game shown the key is refused and the caller's position stays as it was; 7 is there
    // to reveal a write.
    EXPECT_FALSE(s.host.MapGameKey(L't', &pos));
    EXPECT_EQ(7, pos);
    s.host.PauseGame(TRUE);
    s.host.StopGame();
    s.host.ResizeGame();
    s.host.RestartGame();
    s.host.RedrawView();
    EXPECT_EQ(9, board.GetTypedCount());
    EXPECT_EQ(kText, board.Layout().Text());
}

TEST(ViewHost, ViewSettingsReachTheBoard)
{
    // The first fields go into the user record, the last three are what the board must then show.
    // The third row asks for two lines and the bit caret and gets neither, because free typing
    // overrides both wishes.
    struct Case {
        const char* name;
        bool freeTyping;
        int doubleLine, bitCaret;
        bool singleLine, bitCaretShown, blankBox;
    } cases[] = {
        {"lesson, one line, bit caret", false, 0, 1, true, true, true},
        {"lesson, two lines, system caret", false, 1, 0, false, false, true},
        {"free typing: one line, system caret, no boxes", true, 1, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostScene s;
        ASSERT_TRUE(s.Make());
        CTypingContent content;
        const WCHAR* text = kText;
        int length = static_cast<int>(wcslen(kText));
        if (c.freeTyping) {
            // The buffer belongs to the content object, so nothing is freed here. The length is
            // taken from that object too, not counted from the text.
            WCHAR* buffer = content.StartFreeTyping(CONTENT_MAX_CHARS);
            ASSERT_NE(nullptr, buffer);
            text = buffer;
            length = content.GetLength();
        }
        // The content object is set before the settings are applied: the user record does not say
        // whether this is free typing, so the host has to learn it from here.
        s.host.SetContentObject(&content);
        s.host.SetContent(text, length, content.GetTyped(), 0);
        UserRecord u = Viewer();
        u.SetDoubleLineView(c.doubleLine);
        u.SetUseBitCaret(c.bitCaret);
        s.host.ApplyViewSettings(&u, nullptr);
        CTypingBoardWnd& board = s.host.Board();
        // Comparing with 0 turns the BOOL into a bool, so any non-zero value counts as true.
        EXPECT_EQ(c.singleLine, board.m_bSingleLine != 0);
        EXPECT_EQ(c.bitCaretShown, board.UsesBitCaret() != 0);
        EXPECT_EQ(c.blankBox, board.Layout().Metrics().blankWidth > 0);
        EXPECT_EQ(4, board.Layout().Metrics().spacing);
        EXPECT_TRUE(board.Layout().Metrics().wordBreak);
        EXPECT_EQ(12, board.LineGap());
        // Free typing lays out only what is typed.
        EXPECT_EQ(c.freeTyping ? 0 : length, board.Layout().LaidOutLength());
        // The same record is applied a second time with one field changed, which shows that
        // settings also take effect on a board already in use.
        u.AllowWordBreak = 0;
        s.host.ApplyViewSettings(&u, nullptr);
        EXPECT_FALSE(board.Layout().Metrics().wordBreak);
    }
}

TEST(ViewHost, ViewListStartsWithTheBoard)
{
    CDeskApp app;   // the string service; no string file is open, so the built-in table speaks
    HostScene s;
    ASSERT_TRUE(s.Make());
    CString name, description;
    // Set to -1, a value no entry has, so a result left unwritten is noticed.
    int image = -1, strict = -1, id = -1;
    // This call starts the listing, and the host remembers the place for the GetNextViewInfo
    // calls, so the two must be used in this order.
    ASSERT_TRUE(s.host.GetFirstViewInfo(&name, &description, &image, &strict, &id));
    EXPECT_STREQ("Standard", name);
    EXPECT_STREQ("Type the text on the standard typing board.", description);
    EXPECT_EQ(0, image);
    EXPECT_EQ(1, strict);
    EXPECT_EQ(0, id);
    // Then one entry per game, in view-id order; the card and rescue games are judged in order.
    for (int expected = 1; expected <= 5; ++expected) {
        ASSERT_TRUE(s.host.GetNextViewInfo(&name, &description, &image, &strict, &id)) << expected;
        EXPECT_EQ(expected, id);
        EXPECT_GT(name.GetLength(), 0) << expected;
        // The condition groups as (3 or 5) ? 1 : 0, so ids 3 and 5 expect 1 and ids 1, 2 and 4
        // expect 0.
        EXPECT_EQ(expected == 3 || expected == 5 ? 1 : 0, strict) << expected;
    }
    // After the board and five games the list ends with a false return.
    EXPECT_FALSE(s.host.GetNextViewInfo(&name, &description, &image, &strict, &id));
}

TEST(ViewHost, CreationNeedsTheDeskSkinObjectAndDestroysItsBoard)
{
    // The general skin object, fully loaded, so the refusal below comes from its type and not from
    // absent defaults.
    CControlAspect plain;
    plain.m_hResModule = GetModuleHandleA(nullptr);
    plain.LoadDefaults();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "View host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    {
        CViewHostWnd refused;
        RECT rc{0, 0, 300, 200};
        EXPECT_FALSE(refused.Create("View", WS_VISIBLE, rc, &parent, &plain));
        // Board() can be called on a refused host; its board object exists but has no window.
        EXPECT_FALSE(refused.Board().IsWindow());
    }
    DeskAspect desk;
    HWND boardWnd = nullptr;
    {
        CViewHostWnd host;
        RECT rc{0, 0, 300, 200};
        ASSERT_TRUE(host.Create("View", WS_VISIBLE, rc, &parent, &desk));
        // The raw handle is copied because the host object, and the board in it, are gone when it
        // is checked.
        boardWnd = host.Board().m_hWnd;
        ASSERT_TRUE(IsWindow(boardWnd));
    }
    EXPECT_FALSE(IsWindow(boardWnd));
    // The parent going first takes host and board with it; the objects then go quietly.
    {
        CViewHostWnd host;
        RECT rc{0, 0, 300, 200};
        ASSERT_TRUE(host.Create("View", WS_VISIBLE, rc, &parent, &desk));
        boardWnd = host.Board().m_hWnd;
        // The reverse order: the windows die here while the host object is still alive, and its
        // destructor runs at the end of the block with no window left.
        parent.DestroyWindow();
        EXPECT_FALSE(IsWindow(boardWnd));
    }
    Pump();
}

// The order of choice is the lesson's own face if not empty, then the English face for English
// content outside free typing, then the Chinese face, then a fixed fallback.
TEST(ViewHost, BoardFace)
{
    UserRecord u = Viewer();
    struct Case { const char* special; BOOL english, freeTyping; const char* face; } cases[] = {
        {"Courier New", TRUE, FALSE, "Courier New"},      // the lesson's own face first
        {nullptr, TRUE, FALSE, "Tahoma"},                 // English content
        {"", TRUE, FALSE, "Tahoma"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.face, ChooseBoardFace(u, c.special, c.english, c.freeTyping));
    // Otherwise the Chinese face (a GB2312 font here: Wine answers it with the CJK face).
    strcpy(u.Font_Name, "\xBA\xDA\xCC\xE5");
    // The content is marked English, yet free typing takes the Chinese face, so the free typing
    // flag outweighs the language.
    EXPECT_STREQ("\xBA\xDA\xCC\xE5", ChooseBoardFace(u, nullptr, TRUE, TRUE));     // free typing
    EXPECT_STREQ("\xBA\xDA\xCC\xE5", ChooseBoardFace(u, nullptr, FALSE, FALSE));   // Chinese content
    u.Font_Name[0] = 0;                                                              // no face: SimSun
    // The expected name equals the one Viewer starts with, but the record held a different name
    // just before it was emptied, so this result can only be the fallback.
    EXPECT_STREQ("\xCB\xCE\xCC\xE5", ChooseBoardFace(u, nullptr, FALSE, FALSE));
}
