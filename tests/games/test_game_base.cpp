/*
 * Checks the shared model and window base classes through a probe game that has no rules of its
 * own. Removing objects and timing pauses are tested on plain objects, while the run states, ticks
 * and game over need a real child window under a host, because they arrive as window messages that
 * the test has to pump. Those tests size the scene, then call Reset, which loads the sprites, and
 * then Start; without the sprites Start runs no timer. The last test draws through a mask and
 * compares single pixels.
 */
#include "GameTestUtil.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// The smallest game: one kind, objects placed by hand, a tick that counts itself and can raise
// the game over from inside.
class ProbeModel : public CGameModel {
public:
    int ticks = 0;
    // Compared after ticks has been incremented, so the first tick is 1 and the default -1 matches
    // no tick.
    int raiseAtTick = -1;
    bool inTickSeenByDesk = false;
    BOOL BuildKinds() override
    {
        DefineKind(0, 0, 1, 16, 16, 50, 0, 0, 0, 0, 0, 16, 16, RGB(0, 0, 0), 100);
        // Start runs the timer only once sprites count as loaded; the probe has none, so it sets
        // the flag by hand.
        m_bSpritesLoaded = TRUE;
        return TRUE;
    }
    BOOL Tick() override
    {
        // Held over the raise below, so a desk called directly from inside the tick would still
        // see the flag set.
        m_bInTick = TRUE;
        ++ticks;
        if (ticks == raiseAtTick) RaiseGameOverAt(GAME_MISSES_TO_END);
        m_bInTick = FALSE;
        return TRUE;
    }
    WCHAR GetExpectedChar(int) const override { return 0; }
    BOOL OnTypedChar(WCHAR, int*) override { return FALSE; }
    void Add(int id)
    {
        GameObject& o = m_objects[m_nObjects++];
        memset(&o, 0, sizeof o);
        o.id = id;
    }
};

class ProbeWnd : public CGameWnd {
public:
    ProbeModel model;
    int sprites = 0;
    bool stopAfterTick = false;
    BOOL Tick() override
    {
        // The base tick runs first, so a game over raised in it is already on its way when Stop is
        // called.
        BOOL changed = CGameWnd::Tick();
        if (stopAfterTick) Stop();
        return changed;
    }
    // The base receives the address of a member that is not constructed yet; UseModel waits for
    // the body, where model exists.
    ProbeWnd() : CGameWnd(&model) { UseModel(); }
    void SetFonts(const char* cjk, const char* latin) override { SetSharedFonts(cjk, latin); }
    BOOL LoadSprites() override { ++sprites; return model.BuildKinds(); }
    BOOL GetGameInfo(CString*, CString*, int*) override { return FALSE; }
    void DrawScene(CDC* dc) override { dc->FillSolidRect(0, 0, model.m_nWidth, model.m_nHeight, RGB(0, 0, 255)); }
    // GetSafeHandle gives null while no bitmap exists, which lets a test tell a refused size from
    // an accepted one.
    HBITMAP BackBuffer() const { return static_cast<HBITMAP>(m_backBuffer.GetSafeHandle()); }
    using CGameWnd::DrawMasked;
    using CGameWnd::MakeMask;
    const CString& TabLabel() const { return m_tabLabel; }
    const CString& SpaceLabel() const { return m_spaceLabel; }
};

struct HostWnd : CWnd {};

// Reads only the first m_nObjects records, so whatever a removal leaves behind the count does not
// show.
std::vector<int> Ids(const CGameModel& m)
{
    std::vector<int> ids;
    for (int i = 0; i < m.m_nObjects; ++i) ids.push_back(m.m_objects[i].id);
    return ids;
}
}

TEST(GameBase, LevelsAreClampedAndLabelsAreNotFormats)
{
    ProbeWnd g;
    // Levels run from 0 to 4: 7 is stored as 4 and -1 as 0.
    struct { int in, stored; } cases[] = {{7, 4}, {-1, 0}, {3, 3}, {4, 4}, {0, 0}};
    for (auto& c : cases) {
        g.SetSpeedLevel(c.in);
        g.SetDensityLevel(c.in);
        EXPECT_EQ(c.stored, g.GetSpeedLevel()) << c.in;
        EXPECT_EQ(c.stored, g.GetDensityLevel()) << c.in;
    }
    EXPECT_STREQ("Tab", g.TabLabel());
    EXPECT_STREQ("SP", g.SpaceLabel());
    // The first label is for the space key and must keep its percent signs as they are; null for
    // the second leaves "Tab" unchanged.
    g.SetKeyLabels("100%s %d", nullptr);
    EXPECT_STREQ("100%s %d", g.SpaceLabel());
    EXPECT_STREQ("Tab", g.TabLabel());
}

TEST(GameBase, RemoveObjectMovesLaterRecordsDown)
{
    ProbeModel m;
    for (int id : {10, 11, 12, 13}) m.Add(id);
    m.RemoveObject(1);
    EXPECT_EQ((std::vector<int>{10, 12, 13}), Ids(m));
    m.RemoveObject(3);                          // at the count: nothing
    m.RemoveObject(-1);
    EXPECT_EQ((std::vector<int>{10, 12, 13}), Ids(m));
    // Index 2 is now the last record, so nothing has to move and only the count drops.
    m.RemoveObject(2);
    EXPECT_EQ((std::vector<int>{10, 12}), Ids(m));
}

TEST(GameBase, PauseSpanCountsOnlyRealPauses)
{
    CPauseSpan span;
    EXPECT_EQ(0, span.Resume(5000));            // resume without a pause adds nothing
    span.Pause(1000);
    span.Pause(1800);                           // pausing again keeps the first start
    EXPECT_EQ(1000u, span.Start());
    // 2500 - 1000 = 1500; had the second Pause moved the start, this would be 700.
    EXPECT_EQ(1500, span.Resume(2500));
    EXPECT_EQ(0, span.Resume(9000));
    span.Pause(0xFFFFFF00u);                    // the tick counter wraps
    // 0x100 ticks up to the wrap and 0x100 after it make 0x200, which unsigned subtraction gives
    // without a special case.
    EXPECT_EQ(0x200, span.Resume(0x100));
}

TEST(GameBase, SceneSizeAndRunStates)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "game host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    ProbeWnd g;
    RECT empty = {0, 0, 0, 0};
    ASSERT_TRUE(g.Create(nullptr, "", WS_CHILD | WS_VISIBLE, empty, &host, 1));

    // One unusable side is enough to refuse the size: no back buffer is made and the model keeps
    // its width of 0.
    g.ResizeScene(0, 300);
    EXPECT_EQ(nullptr, g.BackBuffer());
    EXPECT_EQ(0, g.model.m_nWidth);
    g.ResizeScene(200, 100);
    HBITMAP first = g.BackBuffer();
    ASSERT_NE(nullptr, first);
    g.ResizeScene(200, 100);                    // the same size recreates nothing
    EXPECT_EQ(first, g.BackBuffer());
    g.ResizeScene(-5, 100);
    EXPECT_EQ(200, g.model.m_nWidth);

    // Without sprites Start sets the state but runs no timer.
    g.Start();
    EXPECT_EQ(GAME_RUNNING, g.GetState());
    EXPECT_FALSE(g.IsTimerRunning());
    g.Reset();
    EXPECT_EQ(1, g.sprites);
    EXPECT_EQ(GAME_READY, g.GetState());
    g.model.m_nScore = 700;
    g.model.m_nErrors = 3;
    g.model.Add(1);
    // Paused on purpose, so that Reset has to clear the pause along with the score, errors and
    // objects.
    g.SetPaused(TRUE);
    g.Reset();
    EXPECT_EQ(0, g.model.m_nScore);
    EXPECT_EQ(0, g.model.m_nErrors);
    EXPECT_EQ(0, g.GetObjectCount());
    EXPECT_FALSE(g.IsPaused());
    g.Start();
    EXPECT_TRUE(g.IsTimerRunning());
    g.Stop();
    EXPECT_EQ(GAME_STOPPED, g.GetState());
    EXPECT_FALSE(g.IsTimerRunning());
    // A stopped game can be started again without another Reset.
    g.Start();
    EXPECT_TRUE(g.IsTimerRunning());
    g.DestroyWindow();                          // the timer goes with the window
    EXPECT_FALSE(g.IsWindow());
    host.DestroyWindow();
}

TEST(GameBase, TicksSkipWhilePausedStoppedOrInsideATick)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "game host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    ProbeWnd g;
    RECT rc = {0, 0, 200, 100};
    ASSERT_TRUE(g.Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, &host, 1));
    g.ResizeScene(200, 100);
    g.Reset();
    g.Start();
    ASSERT_TRUE(PumpUntil(2000, [&] { return g.model.ticks >= 3; }));

    g.SetPaused(TRUE);
    // Read with no pumping since the pause, so no tick can slip in between.
    int before = g.model.ticks;
    // The condition never holds, so this pumps for the full time and gives an unwanted tick the
    // chance to show.
    PumpUntil(300, [] { return false; });
    EXPECT_EQ(before, g.model.ticks);
    g.SetPaused(FALSE);
    ASSERT_TRUE(PumpUntil(2000, [&] { return g.model.ticks > before; }));

    g.model.m_bInTick = TRUE;                   // a tick still running (a modal loop inside it)
    before = g.model.ticks;
    PumpUntil(300, [] { return false; });
    EXPECT_EQ(before, g.model.ticks);
    // Cleared before Stop, so that the silence checked next is due to Stop and not to this flag.
    g.model.m_bInTick = FALSE;

    g.Stop();
    before = g.model.ticks;
    PumpUntil(200, [] { return false; });
    EXPECT_EQ(before, g.model.ticks);
    host.DestroyWindow();
}

TEST(GameBase, GameOverReachesTheDeskOnceAfterTheTick)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "game host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    RecordingDesk desk;
    // On the heap, since the desk's handler deletes it while its message is still being handled.
    auto* g = new ProbeWnd;
    RECT rc = {0, 0, 200, 100};
    ASSERT_TRUE(g->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, &host, 1));
    g->SetDeskLink(&desk);
    g->ResizeScene(200, 100);
    g->Reset();
    g->model.raiseAtTick = 2;
    // The desk ends the exercise: here it destroys the game outright, the hardest case.
    bool inTick = true;
    desk.onGameOver = [&] {
        // Read before the delete; inTick starts as true, so the check below passes only if the
        // handler ran and found the tick finished.
        inTick = g->model.m_bInTick != FALSE;
        g->Stop();
        delete g;
        g = nullptr;
    };
    g->Start();
    ASSERT_TRUE(PumpUntil(3000, [&] { return desk.gameOvers > 0; }));
    // Pumps on after the game is gone, to catch a second game over or a late timer message.
    PumpUntil(200, [] { return false; });
    EXPECT_EQ(1, desk.gameOvers);
    EXPECT_FALSE(inTick);
    EXPECT_EQ(nullptr, g);
    host.DestroyWindow();
}

TEST(GameBase, GameOverOfAStoppedGameIsDropped)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "game host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    RecordingDesk desk;
    ProbeWnd g;
    RECT rc = {0, 0, 200, 100};
    ASSERT_TRUE(g.Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, &host, 1));
    g.SetDeskLink(&desk);
    g.ResizeScene(200, 100);
    g.Reset();
    // The first tick raises the game over and the same call then stops the game, so the notice
    // finds it stopped.
    g.model.raiseAtTick = 1;
    g.stopAfterTick = true;                     // stopped before the posted end arrives
    g.Start();
    ASSERT_TRUE(PumpUntil(2000, [&] { return g.model.ticks >= 1; }));
    PumpUntil(200, [] { return false; });
    EXPECT_EQ(0, desk.gameOvers);
    host.DestroyWindow();
}

TEST(GameBase, MaskKeepsTheScreenUnderTheKeyColour)
{
    // A 4 x 1 sheet: key, red, key, green.
    CClientDC screen(nullptr);
    CBitmap sheet;
    ASSERT_TRUE(sheet.CreateCompatibleBitmap(screen, 4, 1));
    CDC sdc;
    sdc.CreateCompatibleDC(screen);
    HGDIOBJ old = sdc.SelectObject(sheet);
    COLORREF px[4] = {RGB(255, 0, 255), RGB(255, 0, 0), RGB(255, 0, 255), RGB(0, 255, 0)};
    for (int x = 0; x < 4; ++x) sdc.SetPixel(x, 0, px[x]);
    // A bitmap can be selected into only one device context at a time, so the sheet is released
    // before MakeMask uses it.
    sdc.SelectObject(old);
    CBitmap mask;
    ASSERT_TRUE(ProbeWnd::MakeMask(sheet, mask));

    CBitmap target;
    ASSERT_TRUE(target.CreateCompatibleBitmap(screen, 4, 1));
    CDC tdc, mdc;
    tdc.CreateCompatibleDC(screen);
    mdc.CreateCompatibleDC(screen);
    HGDIOBJ oldT = tdc.SelectObject(target);
    tdc.FillSolidRect(0, 0, 4, 1, RGB(0, 0, 255));
    tdc.SetTextColor(RGB(9, 9, 9));             // the sprite must not depend on the DC's colours
    tdc.SetBkColor(RGB(7, 7, 7));
    HGDIOBJ oldS = sdc.SelectObject(sheet);
    HGDIOBJ oldM = mdc.SelectObject(mask);
    ProbeWnd::DrawMasked(tdc, 0, 0, 4, 1, sdc, mdc, 0, 0);
    // Pixels 0 and 2 have the key colour and keep the blue background; 1 and 3 show the sheet's
    // red and green.
    COLORREF expected[4] = {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(expected[x], tdc.GetPixel(x, 0)) << x;
    // Drawing must also leave the caller's text colour as it was.
    EXPECT_EQ(RGB(9, 9, 9), ::GetTextColor(tdc));
    // The old objects go back first, because GDI does not delete a bitmap that is still selected.
    sdc.SelectObject(oldS);
    mdc.SelectObject(oldM);
    tdc.SelectObject(oldT);
}
