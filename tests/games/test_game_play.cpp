// Every game in a host window that stands in for the desk: the game is set up as the desk's game
// mode does, real keystrokes (SendInput) reach the host as WM_CHAR and go to the game, and the
// game runs on its own timer. Screenshots land in the build folder's screenshots.
#include "AlienGameWnd.h"
#include "BalloonGameWnd.h"
#include "CardGameWnd.h"
#include "GameTestUtil.h"
#include "HitRatGameWnd.h"
#include "desk/keyboard/KeyLayout.h"
#include "KeyloomProcess.h"
#include "SaveGameWnd.h"
#include "TempDir.h"
#include "desk/content/TypingContent.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
// A linear congruential generator that starts from a fixed seed, so a run of the tests draws the
// same numbers again. The seed lives on between calls: what one LessonText call draws depends on
// the draws made before it in the same process.
int FixedRandom()
{
    static unsigned seed = 7;
    seed = seed * 1103515245u + 12345u;
    // Bits 16 to 30 are taken, which gives 0 to 32767; the low bits of such a generator repeat too
    // soon. The first call turns the seed 7 into 3429651764 and returns 19564.
    return static_cast<int>((seed >> 16) & 0x7FFF);
}

// The text of a lesson of a shipped set: the English keyboard set, or the Wubi set.
std::wstring LessonText(int lesson, int length, bool wubi = false)
{
    // The lesson file is opened from a temporary copy of the Tutorial folder, while the word list
    // is read in place. The copy lasts until the function returns.
    TempDir dir;
    const std::string folder = dir.path() + "Tutorial";
    EXPECT_TRUE(CopyTree(std::string(KL_PROGRAM_DIR) + "\\Tutorial\\", folder));
    KeyLayout us;
    BuildUsLayout(us);
    CTypingContent c;
    // The layout is declared before the content object and so outlives it, which keeps these
    // tables valid for as long as the content object exists.
    c.m_kbFile.SetLayoutTables(us.MainBlock(), us.NumericPad(), MainBlockKeyCount(us.Header), KEY_PAD_KEYS);
    c.SetRandomSource(FixedRandom);
    c.LoadWordList((std::string(KL_PROGRAM_DIR) + "\\SysDat\\dictionary.txt").c_str());
    BOOL keyboard = FALSE;
    CString layout, name;
    // A set that can't be opened yields an empty text; PlayAndJudge and the Chinese test stop on
    // that before they look for a target.
    if (!c.OpenLessonFile((folder + (wubi ? "\\Wubi86.itf" : "\\English.btf")).c_str(), &keyboard, layout))
        return L"";
    WCHAR* text = wubi ? c.LoadImeLesson(lesson, name, length, FALSE)
                       : c.LoadKeyboardLesson(lesson, name, length, FALSE, FALSE);
    // The characters are copied out by length while the content object is still alive. A lesson
    // that fails to load gives an empty string too.
    return text ? std::wstring(text, c.GetLength()) : L"";
}

// Stands in for the desk: keys typed into it go to the game, and what the game answers is kept.
class HostWnd : public CWnd {
public:
    // Not owned. It stays null in the tests that use a bare host, where keys are counted but not
    // taken.
    CGameWnd* game = nullptr;
    // Every WM_CHAR raises keys; one the game accepts also raises taken and either correct or
    // wrong, so correct + wrong equals taken. A refused key leaves lastPos as the last accepted
    // key set it.
    int keys = 0, taken = 0, correct = 0, wrong = 0, lastPos = 0;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_CHAR) {
            // Counted before the game is asked, because TypeChar waits on this counter and must
            // return even when the game refuses the key.
            ++keys;
            int pos = 0;
            // No game or no objects: the key is not taken.
            if (game && game->GetObjectCount() > 0 && game->OnTypedChar(static_cast<WCHAR>(w & 0xFF), &pos)) {
                ++taken;
                lastPos = pos;
                (pos == -1 ? wrong : correct)++;
            }
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

// Turns a character into key events through the current keyboard layout. Of the modifier bits
// VkKeyScanA reports, just Shift is honoured. An unshifted letter makes two events, a shifted one
// four.
void SendChar(char ch)
{
    SHORT scan = VkKeyScanA(ch);
    BYTE vk = LOBYTE(scan);
    bool shift = (HIBYTE(scan) & 1) != 0;
    // Four entries cover the longest case: Shift down, key down, key up, Shift up. The lambda
    // advances n, and one SendInput call sends the filled entries, so other input can't slip in
    // between them.
    INPUT in[4] = {};
    int n = 0;
    auto key = [&](WORD v, bool up) {
        in[n].type = INPUT_KEYBOARD;
        in[n].ki.wVk = v;
        in[n].ki.wScan = static_cast<WORD>(MapVirtualKeyA(v, 0));
        in[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++n;
    };
    if (shift) key(VK_SHIFT, false);
    key(vk, false);
    key(vk, true);
    if (shift) key(VK_SHIFT, true);
    SendInput(n, in, sizeof(INPUT));
}

// Types one character for real and waits until the host has it.
bool TypeChar(HostWnd& host, WCHAR ch)
{
    // Read before focus is set and the key is sent, so that a WM_CHAR dispatched at any point from
    // here on counts as the arrival.
    int before = host.keys;
    // Injected keys go to the focus window of the foreground thread, so both are put back if
    // something has taken them since the last key.
    if (::GetForegroundWindow() != host.m_hWnd) host.SetForegroundWindow();
    if (::GetFocus() != host.m_hWnd) ::SetFocus(host.m_hWnd);
    // A line feed in the lesson text is typed with Enter, which reaches the host as a carriage
    // return.
    SendChar(static_cast<char>(ch == L'\n' ? L'\r' : ch));
    // True means that the host received a character within two seconds, not that the game took it;
    // the host's counters tell that.
    return PumpUntil(2000, [&] { return host.keys > before; });
}

std::string ShotPath(const char* name)
{
    std::string dir = std::string(KL_BUILD_DIR) + "\\screenshots";
    // The result is ignored because the call also fails when the folder is already there, as it is
    // from the second screenshot on.
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir + "\\" + name + ".bmp";
}

// The character the next correct key is for: the locked alien's, else the first object's.
WCHAR Target(CGameWnd& g)
{
    // A locked alien decides alone: its expected character is returned even if it is 0, so the
    // caller waits instead of typing a letter meant for another alien. With no lock the search
    // goes on below.
    if (auto* alien = dynamic_cast<CAlienGameWnd*>(&g)) {
        for (int i = 0; i < alien->m_game.m_nObjects; ++i)
            if (alien->m_game.m_objects[i].id == alien->m_game.LockedId()) return g.GetExpectedChar(i);
    }
    // Objects that expect nothing at the moment report 0 and are passed over. If that holds for
    // all of them the result is 0, which WaitForTarget takes as a reason to keep pumping.
    for (int i = 0; i < g.GetObjectCount(); ++i)
        if (WCHAR ch = g.GetExpectedChar(i)) return ch;
    return 0;
}

// Picks a letter that no object expects right now, since a letter expected by a later object could
// still be a hit. With objects waiting for q and z the answer is x. The comparison is
// case-sensitive, and if all sixteen letters are expected the question mark is returned unchecked.
WCHAR WrongChar(CGameWnd& g)
{
    for (char c : std::string("qzxjvkwyfpgbmuhi")) {
        bool expected = false;
        for (int i = 0; i < g.GetObjectCount() && !expected; ++i) expected = g.GetExpectedChar(i) == c;
        if (!expected) return static_cast<WCHAR>(c);
    }
    return L'?';
}

// Host, game and recording desk for one round. The game is built and started in the constructor,
// so a test begins with a game whose timer is already running.
struct Rig {
    HostWnd host;
    std::unique_ptr<CGameWnd> game;
    RecordingDesk desk;
    std::wstring text;
    int width, height;

    // Takes ownership of the game. The text is kept as a member so that the buffer handed to
    // SetText lives as long as the game does.
    Rig(CGameWnd* g, int w, int h, const std::wstring& t, int speed = 2) : game(g), text(t), width(w), height(h)
    {
        EXPECT_TRUE(host.CreateEx(0, nullptr, "game host", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr));
        RECT empty = {0, 0, 0, 0};
        EXPECT_TRUE(game->Create(nullptr, "", WS_CHILD | WS_VISIBLE, empty, &host, 7));
        game->MoveWindow(0, 0, w, h);
        host.game = game.get();
        // Linked before Reset and Start, so that misses and game-overs are recorded from the first
        // tick.
        game->SetDeskLink(&desk);
        desk.onGameOver = [this] { game->Stop(); };     // the desk ends the exercise
        // What the desk's game mode does.
        game->SetWordMode(TRUE);
        game->ResizeScene(w, h);
        game->SetFonts(nullptr, nullptr);
        game->SetKeyLabels("SP", "Tab");
        game->SetWrongKeysAccepted(TRUE);
        game->SetSpeedLevel(speed);
        game->SetDensityLevel(2);
        game->EnableSound(FALSE);
        game->SetAutoAdjust(TRUE);
        game->SetText(text.c_str(), static_cast<int>(text.size()));
        // Reset comes after the settings and the text and before Start, so the first objects are
        // made from them.
        game->Reset();
        game->Start();
        host.SetForegroundWindow();
        ::SetFocus(host.m_hWnd);
    }
    ~Rig()
    {
        // Members are destroyed in reverse order, the desk before the game. Taking the windows
        // down first means that no tick can reach the desk once it is gone.
        host.DestroyWindow();           // the game goes with its parent, its timer with it
    }
    bool WaitForTarget(DWORD ms) { return PumpUntil(ms, [&] { return Target(*game) != 0; }); }
    void Shot(const char* name)
    {
        // A condition that is never true makes PumpUntil a plain wait that keeps messages and the
        // game's timer going. The same idiom is used for the other waits here.
        PumpUntil(150, [] { return false; });
        ::UpdateWindow(game->m_hWnd);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(game->m_hWnd, ShotPath(name)));
    }
    // Types correct keys until the score rises; the number of keys typed.
    int HitOne()
    {
        // The target is looked up again for each key, because objects move and a word advances
        // letter by letter. If the score rises on the third key, 3 is returned; 0 means that no
        // target came within four seconds or that forty keys brought no points.
        int score = game->GetScore();
        for (int n = 1; n <= 40; ++n) {
            if (!WaitForTarget(4000)) return 0;
            EXPECT_TRUE(TypeChar(host, Target(*game)));
            if (game->GetScore() > score) return n;
        }
        return 0;
    }
};

// Shared course of a game: three hits, then one wrong key. A failed ASSERT leaves this function
// alone, and the calling test carries on after it.
void PlayAndJudge(Rig& r, const char* shot, bool wrongCostsAStroke, DWORD settle = 1500)
{
    ASSERT_FALSE(r.text.empty());
    ASSERT_TRUE(r.WaitForTarget(6000)) << shot;
    PumpUntil(settle, [] { return false; });       // objects move into view
    r.Shot((std::string(shot) + "_start").c_str());
    for (int i = 0; i < 3; ++i) {
        int wrongBefore = r.host.wrong;
        ASSERT_GT(r.HitOne(), 0) << shot;
        EXPECT_EQ(wrongBefore, r.host.wrong) << shot;
        EXPECT_GE(r.host.lastPos, 0);
    }
    // Three hits have to bring 300 points together, on average 100 each.
    EXPECT_GE(r.game->GetScore(), 300);
    ASSERT_TRUE(r.WaitForTarget(6000));
    // Both values are taken after a target is there and just before the wrong key, so the change
    // seen below comes from that key.
    int wrong = r.host.wrong, score = r.game->GetScore();
    ASSERT_TRUE(TypeChar(r.host, WrongChar(*r.game)));
    // The games differ in how they judge a miss: alien, balloon and rats answer with position -1,
    // while card and rescue take the key and lower the score.
    if (wrongCostsAStroke) {
        EXPECT_EQ(wrong + 1, r.host.wrong) << shot;
        EXPECT_EQ(-1, r.host.lastPos);
    } else {
        EXPECT_LT(r.game->GetScore(), score) << shot;     // strict order: the pointed target is lost
    }
    r.Shot(shot);
}
}

TEST(GamePlay, AlienAttack)
{
    Rig r(new CAlienGameWnd, 800, 420, LessonText(6, 400), 4);   // quick across the screen
    PlayAndJudge(r, "game_alien", true, 3000);
    // The first letter of a longer word locks its alien; Enter lets it go again.
    auto& game = static_cast<CAlienGameWnd*>(r.game.get())->m_game;
    int longWord = -1;
    // The result is left unchecked: if no alien with a word of two or more letters comes left of x
    // = 700 within eight seconds, the lock part is skipped. A one-letter word wouldn't do, as its
    // first letter finishes it.
    PumpUntil(8000, [&] {
        for (int i = 0; i < game.m_nObjects && longWord < 0; ++i)
            if (game.m_objects[i].state == ALIEN_WORD && game.WordLength(i) >= 2 && game.m_objects[i].x < 700)
                longWord = i;
        return longWord >= 0;
    });
    if (longWord >= 0 && game.LockedId() < 0) {
        int id = game.m_objects[longWord].id;
        bool first = true;
        // The letter must not be expected by an alien earlier in the array, which could take the
        // key instead. With a, b, a and the third alien chosen, the check is skipped.
        for (int i = 0; i < longWord; ++i) first = first && game.GetExpectedChar(i) != game.GetExpectedChar(longWord);
        if (first) {
            ASSERT_TRUE(TypeChar(r.host, game.GetExpectedChar(longWord)));
            EXPECT_EQ(id, game.LockedId());
            r.Shot("game_alien_locked");
            ASSERT_TRUE(TypeChar(r.host, L'\r'));
            EXPECT_EQ(-1, game.LockedId());
        }
    }
    // Aliens at the base: six misses end the game once, after the tick (no empty screens forgive).
    r.game->SetAutoAdjust(FALSE);
    // Word aliens are moved to x = 40 on every poll, including those that appear later, so the
    // misses needed for the end come without waiting for the flight.
    ASSERT_TRUE(PumpUntil(15000, [&] {
        for (int i = 0; i < game.m_nObjects; ++i)
            if (game.m_objects[i].state == ALIEN_WORD) game.m_objects[i].x = 40;
        return r.desk.gameOvers > 0;
    }));
    // Keeps the messages going after the end, so that a second game-over would show up in the
    // count.
    PumpUntil(300, [] { return false; });
    EXPECT_EQ(1, r.desk.gameOvers);
    EXPECT_GE(r.desk.misses.size(), 6u);
    EXPECT_EQ(GAME_STOPPED, r.game->GetState());
    r.Shot("game_alien_over");
}

TEST(GamePlay, Balloon)
{
    Rig r(new CBalloonGameWnd, 800, 500, LessonText(2, 400));
    PlayAndJudge(r, "game_balloon", true);
    r.game->SetAutoAdjust(FALSE);
    auto& game = static_cast<CBalloonGameWnd*>(r.game.get())->m_game;
    // Flying balloons are set to the ground line on every poll, which makes them misses without
    // waiting for their flight.
    ASSERT_TRUE(PumpUntil(15000, [&] {
        for (int i = 0; i < game.m_nObjects; ++i)
            if (game.m_objects[i].state == BALLOON_FLYING) game.m_objects[i].y = game.m_nHeight - BALLOON_GROUND;
        return r.desk.gameOvers > 0;
    }));
    PumpUntil(300, [] { return false; });
    EXPECT_EQ(1, r.desk.gameOvers);
    EXPECT_GE(r.desk.misses.size(), 6u);
    r.Shot("game_balloon_over");
}

TEST(GamePlay, HitRats)
{
    Rig r(new CHitRatGameWnd, 800, 520, LessonText(3, 400));
    PlayAndJudge(r, "game_hitrat", true);
    auto& game = static_cast<CHitRatGameWnd*>(r.game.get())->m_game;
    // Moving the spawn time back by 6000 on each poll ages a rat that is up, so its time runs out
    // at once.
    ASSERT_TRUE(PumpUntil(20000, [&] {
        for (int i = 0; i < game.m_nObjects; ++i)
            if (game.m_objects[i].state == RAT_UP) game.m_objects[i].spawnTime -= 6000;
        return r.desk.gameOvers > 0;
    }));
    PumpUntil(300, [] { return false; });
    EXPECT_EQ(1, r.desk.gameOvers);
    EXPECT_GE(r.desk.misses.size(), 6u);
}

TEST(GamePlay, Card)
{
    Rig r(new CCardGameWnd, 800, 400, LessonText(4, 300));
    PlayAndJudge(r, "game_card", false);
    EXPECT_EQ(0, r.desk.gameOvers);
    // The one error is the wrong key typed at the end of PlayAndJudge; the three hits before it
    // must have added none.
    EXPECT_EQ(1, r.game->GetErrorCount());
}

TEST(GamePlay, Rescue)
{
    Rig r(new CSaveGameWnd, 800, 520, LessonText(5, 300));
    PlayAndJudge(r, "game_rescue", false);
    EXPECT_EQ(1, r.game->GetErrorCount());
    EXPECT_EQ(0, r.desk.gameOvers);
}

TEST(GamePlay, ChineseCharactersOnTheTargets)
{
    std::wstring text = LessonText(3, 200, true);
    ASSERT_FALSE(text.empty());
    struct { CGameWnd* g; const char* shot; } cases[] = {
        {new CBalloonGameWnd, "game_balloon_chinese"}, {new CCardGameWnd, "game_card_chinese"},
        {new CSaveGameWnd, "game_rescue_chinese"}, {new CHitRatGameWnd, "game_hitrat_chinese"},
        {new CAlienGameWnd, "game_alien_chinese"},
    };
    // The Rig built in each round takes over the game pointer from the table and deletes it when
    // the round ends.
    for (auto& c : cases) {
        Rig r(c.g, 640, 400, text, 4);
        // The Rig has already started the game in word mode, so the mode changes while the game
        // runs.
        r.game->SetWordMode(FALSE);                // double-byte content: one character each
        // Codes above 255 can't come through the host, which keeps the low byte of WM_CHAR. The
        // test therefore waits for such a target to appear and types nothing.
        ASSERT_TRUE(PumpUntil(6000, [&] {
            for (int i = 0; i < r.game->GetObjectCount(); ++i)
                if (r.game->GetExpectedChar(i) > 255) return true;
            return false;
        })) << c.shot;
        PumpUntil(1500, [] { return false; });
        r.Shot(c.shot);
    }
}

TEST(GamePlay, DestroyedWhileRunning)
{
    // The game object goes first, while its timer runs and its parent lives on.
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "game host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    std::wstring text = L"abc def";
    for (CGameWnd* g : std::initializer_list<CGameWnd*>{new CAlienGameWnd, new CBalloonGameWnd, new CCardGameWnd,
                                                        new CSaveGameWnd, new CHitRatGameWnd}) {
        RECT rc = {0, 0, 300, 300};
        ASSERT_TRUE(g->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, &host, 9));
        g->ResizeScene(300, 300);
        g->SetText(text.c_str(), static_cast<int>(text.size()));
        g->Reset();
        g->Start();
        PumpUntil(200, [] { return false; });
        // Deleted without DestroyWindow first. The pumping after the loop would dispatch a timer
        // message left behind for a game that no longer exists.
        delete g;
    }
    PumpUntil(100, [] { return false; });
    EXPECT_TRUE(host.IsWindow());
    host.DestroyWindow();
}

namespace {
// Reaches the scene bitmap through inheritance. The member belongs to a base that depends on the
// template parameter, so it has to be named through this.
template <class G>
struct Exposed : G {
    HBITMAP Scene() const { return static_cast<HBITMAP>(this->m_scene.GetSafeHandle()); }
};

template <class G>
void ExpectSceneKept(CWnd& host)
{
    Exposed<G> g;
    RECT rc = {0, 0, 300, 200};
    ASSERT_TRUE(g.Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, &host, 9));
    // A width of zero makes no bitmap, and the handle stays null until the first usable size.
    g.ResizeScene(0, 300);
    EXPECT_EQ(nullptr, g.Scene());
    g.ResizeScene(300, 200);
    HBITMAP first = g.Scene();
    EXPECT_NE(nullptr, first);
    g.ResizeScene(300, 200);                    // the same size twice recreates nothing
    // A negative width is ignored as well: the handle and the model's width of 300 below are those
    // of the last valid call.
    g.ResizeScene(-1, 200);
    EXPECT_EQ(first, g.Scene());
    EXPECT_EQ(300, g.Model().m_nWidth);
    g.ResizeScene(320, 200);
    // The model's width is what shows the change; comparing handles would prove little, since a
    // new bitmap can get the value of a deleted one.
    EXPECT_EQ(320, g.Model().m_nWidth);
}
}

TEST(GamePlay, SceneIsMadeOncePerSize)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "game host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    ExpectSceneKept<CAlienGameWnd>(host);
    ExpectSceneKept<CBalloonGameWnd>(host);
    ExpectSceneKept<CCardGameWnd>(host);
    ExpectSceneKept<CSaveGameWnd>(host);
    ExpectSceneKept<CHitRatGameWnd>(host);
    host.DestroyWindow();
}

TEST(GamePlay, GameInfo)
{
    struct { CGameWnd* g; const char* name; int image; BOOL found; } cases[] = {
        {new CHitRatGameWnd, "Hit rats", 2, TRUE}, {new CAlienGameWnd, "Attack of alien", 4, TRUE},
        {new CBalloonGameWnd, "Balloon", 3, TRUE}, {new CCardGameWnd, "Card!", 0, FALSE},
    };
    for (auto& c : cases) {
        CString name, description;
        // Starts at -1, a value no row expects, so an image number left unset is noticed. The card
        // game returns FALSE and still fills in its name and image 0.
        int image = -1;
        EXPECT_EQ(c.found, c.g->GetGameInfo(&name, &description, &image)) << c.name;
        EXPECT_STREQ(c.name, name);
        EXPECT_EQ(c.image, image);
        delete c.g;
    }
}
