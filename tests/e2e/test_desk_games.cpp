// The five typing games played at the real desk with real keystrokes (SendInput): objects appear,
// a correct key hits, a wrong key misses, the score and the levels move, and six misses end the
// games that end so. The Game command starts the first game of the view list (hit rats) with the
// user's levels, started from the game chooser; the other games are reached as the tutorial's view
// of the user's record. What a game holds is read from the state file the program writes for tests.
#include "DeskKeysDriver.h"
#include <cstdlib>
#include <vector>

namespace {
using DeskGames = DeskKeysDriver;

enum { VIEW_HIT_RATS = 1, VIEW_ALIEN = 2, VIEW_RESCUE = 3, VIEW_BALLOON = 4, VIEW_CARD = 5 };
const char kWrongKey = 'q';   // no key of the home-row lessons the games take their text from

// The user of these runs: the English course's home-row lesson, wrong keys accepted, no sound.
void GameUser(UserRecord& u, int trainView)
{
    u.ChoiceLessonAtStartup = 0;
    u.Tutorial_FileIndex = 1;
    u.Train_Lesson = 2;
    u.Train_GenerateSize = 400;
    u.Train_ViewID = static_cast<BYTE>(trainView);
    u.AllowErrorKey = 1;
    u.Game_Timing = 0;
}

// Misses charged to the desk: position games time no keystroke, so every count is a miss.
int ChargedMisses(const ActionRecord& r)
{
    int n = 0;
    for (int c = 0; c < 256; ++c) n += r.KeyCount[c];
    return n;
}
}  // namespace

class DeskGamePlay : public DeskGames {
protected:
    // The characters the objects wait for, in table order (0: nothing).
    std::vector<int> Targets() const
    {
        std::vector<int> out;
        const std::string t = StateText(State(), "gameTargets");
        for (size_t at = 0; at < t.size();) {
            size_t comma = t.find(',', at);
            out.push_back(static_cast<int>(strtol(t.substr(at, comma - at).c_str(), nullptr, 16)));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        return out;
    }
    // The newest object that waits for a letter (the one with the most time left before it gets
    // away): its place in the table and its letter.
    bool WaitTarget(int* index, char* letter, DWORD ms = 20000)
    {
        return WaitUntil([&] {
            const std::vector<int> t = Targets();
            for (size_t i = t.size(); i-- > 0;)
                if (t[i] >= 'a' && t[i] <= 'z' && t[i] != kWrongKey) {
                    *index = static_cast<int>(i);
                    *letter = static_cast<char>(t[i]);
                    return true;
                }
            return false;
        }, ms);
    }
    // Some object waits for a character.
    bool WaitAnyTarget(DWORD ms = 10000)
    {
        return WaitUntil([&] {
            for (int c : Targets())
                if (c) return true;
            return false;
        }, ms);
    }
    static void Letter(char c) { Key(LOBYTE(VkKeyScanA(c))); }

    // Hits an object of a game that finds its own targets; a falling or running object may get
    // away between the state read and the key, so a few tries are allowed.
    // Returns the keys it took (0 after a failure).
    int HitByPosition()
    {
        int keys = 0;
        HitByPosition(&keys);
        return keys;
    }
    void HitByPosition(int* keys)
    {
        for (int attempt = 0; attempt < 6; ++attempt) {
            *keys = attempt + 1;
            int index = 0;
            char letter = 0;
            ASSERT_TRUE(WaitTarget(&index, &letter)) << "objects with letters appear";
            const int score = StateInt("gameScore"), typed = StateInt("typed"), correct = StateInt("correct");
            Letter(letter);
            ASSERT_TRUE(WaitTyped(typed + 1)) << "the key is taken while objects wait";
            if (StateInt("correct") == correct + 1) {
                EXPECT_TRUE(WaitUntil([&] { return StateInt("gameScore") >= score + 100; }, 3000));
                return;
            }
        }
        FAIL() << "no key hit";
    }
    // The desk started for a user whose tutorials show a game, and the tutorial begun.
    void StartTutorialView(int view, HWND* main, const char* skin = "")
    {
        *main = StartDesk([&](UserRecord& u) {
            GameUser(u, view);
            strcpy(u.Skin_Filename, skin);
        });
        ASSERT_NE(nullptr, *main);
        ASSERT_TRUE(WaitState("mode", 0, 15000));
        Command(*main, ID_DESK_TUTORIAL);
        ASSERT_TRUE(AcceptChoice(kLessonChoice));
        ASSERT_TRUE(WaitState("mode", 1, 15000));
        EXPECT_EQ(view, StateInt("view"));
    }
    // A wrong key while objects wait: one stroke more, none correct more.
    void WrongKey()
    {
        int index = 0;
        char letter = 0;
        ASSERT_TRUE(WaitTarget(&index, &letter));
        const int typed = StateInt("typed"), correct = StateInt("correct");
        Letter(kWrongKey);
        ASSERT_TRUE(WaitTyped(typed + 1));
        EXPECT_EQ(correct, StateInt("correct"));
    }
};

TEST_F(DeskGamePlay, HitRatsFromTheGameCommandWithTheUsersLevels)
{
    HWND main = StartDesk([](UserRecord& u) {
        GameUser(u, 0);
        u.GameSpeed_Level = 4;
        u.SpriteAmount_Level = 4;
        u.GameSpeed_AutoAdjust = 0;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    Command(main, ID_DESK_GAME);
    // The chooser shows the first game and the user's lesson: its Start button starts them.
    HWND chooser = run.WaitForWindow("Choose a game");
    ASSERT_NE(nullptr, chooser);
    RECT start;
    GetWindowRect(GetDlgItem(chooser, IDOK), &start);
    realinput::ClickScreen(POINT{(start.left + start.right) / 2, (start.top + start.bottom) / 2});
    ASSERT_TRUE(WaitState("mode", 4, 15000));
    EXPECT_EQ(VIEW_HIT_RATS, StateInt("view"));
    EXPECT_EQ(11, StateInt("type")) << "a game takes the whole group";
    EXPECT_EQ(1, StateInt("gameState")) << "a game runs from the start";
    EXPECT_EQ(0, StateInt("clockPaused"));
    EXPECT_EQ(4, StateInt("gameSpeed"));
    EXPECT_EQ(4, StateInt("gameDensity"));
    const int hitKeys = HitByPosition();
    ASSERT_LE(1, hitKeys);
    Shot(main, "desk_game_hitrats.bmp");
    WrongKey();
    EXPECT_EQ(1, StateInt("typingMenu"));

    // Rats left alone run away; the sixth one off the scene ends the game in the result sheet.
    HWND sheet = WaitForResultSheet(run, 60000);
    ASSERT_NE(nullptr, sheet) << "six misses end the game";
    EXPECT_EQ(6, StateInt("endReason"));
    ResultSheetView view = ReadResultSheet(sheet);
    EXPECT_EQ(0u, view.comment.find("Game over.")) << view.comment;
    EXPECT_EQ(std::to_string(hitKeys + 1) + " Chars", view.total);
    Shot(sheet, "desk_game_over_sheet.bmp");
    ActionRecord r = Record();
    EXPECT_EQ(6, ChargedMisses(r)) << "each miss is charged to its character";
    EXPECT_EQ(static_cast<DWORD>(hitKeys + 1), r.Strokes);
    EXPECT_EQ(1u, r.CorrectStrokes);
    EXPECT_EQ(VIEW_HIT_RATS, r.ViewID);

    // Once again: the same game starts afresh, outside the tick of the game that ended.
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_AGAIN));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitUntil([&] { return StateInt("mode") == 4 && StateInt("typed") == 0 && StateInt("gameState") == 1; },
                          10000));
    EXPECT_EQ(VIEW_HIT_RATS, StateInt("view"));
    HitByPosition();
    Command(main, ID_DESK_STOP);
    const ResultSheetView last = AnswerResultSheet(run, SHEET_DESK);
    ASSERT_TRUE(WaitState("mode", 0, 15000)) << (last.sheet ? (last.answered ? "answered" : last.failure) : "no sheet")
                                             << "; typed " << StateInt("typed") << ", mode " << StateInt("mode");
    EXPECT_EQ(4, StateInt("endReason"));
    EXPECT_TRUE(run.Running());
}

TEST_F(DeskGamePlay, BalloonsAsTheTutorialsView)
{
    HWND main = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartTutorialView(VIEW_BALLOON, &main));
    EXPECT_EQ(2, StateInt("gameSpeed"));
    HitByPosition();
    Shot(main, "desk_game_balloon.bmp");
    const int score = StateInt("gameScore");
    WrongKey();
    EXPECT_TRUE(WaitUntil([&] { return StateInt("gameScore") <= score - 100; }, 3000)) << "a wrong key costs 100";

    // A balloon on the ground slows the game down; the sixth ends it.
    EXPECT_TRUE(WaitUntil([&] { return StateInt("gameSpeed") < 2 || StateInt("mode") == 0; }, 30000));
    ResultSheetView view = AnswerResultSheet(run, SHEET_DESK);
    ASSERT_NE(nullptr, view.sheet) << "six misses end the game";
    EXPECT_EQ(0u, view.comment.find("Game over.")) << view.comment;
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    EXPECT_EQ(6, StateInt("endReason"));
    EXPECT_GE(ChargedMisses(Record()), 6);
}

TEST_F(DeskGamePlay, AlienWordsAsTheTutorialsView)
{
    HWND main = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartTutorialView(VIEW_ALIEN, &main));
    EXPECT_EQ(2, StateInt("gameSpeed"));

    // The first letter locks an alien; the rest of its word destroys it. (An alien read from a
    // state a second old may have reached the base before the key, and a one-letter word is
    // destroyed by its letter at once: then another is tried.)
    int typedAtLock = 0, correctAtLock = 0;
    for (int attempt = 0; attempt < 8 && StateInt("gameLocked") < 0; ++attempt) {
        int index = 0;
        char letter = 0;
        ASSERT_TRUE(WaitTarget(&index, &letter));
        const int scoreBefore = StateInt("gameScore");
        Letter(letter);
        WaitUntil([&] { return StateInt("gameLocked") >= 0 || StateInt("gameScore") > scoreBefore; }, 3000);
    }
    ASSERT_LE(0, StateInt("gameLocked")) << "the alien is locked; typed " << StateInt("typed") << ", score "
                                         << StateInt("gameScore") << ", targets " << StateText(State(), "gameTargets");
    typedAtLock = StateInt("typed");
    correctAtLock = StateInt("correct");
    Shot(main, "desk_game_alien_locked.bmp");
    const int score = StateInt("gameScore");
    for (int n = 0; n < 40 && StateInt("gameLocked") >= 0; ++n) {
        const int locked = StateInt("gameLocked"), typed = StateInt("typed");
        const std::vector<int> targets = Targets();
        ASSERT_LT(locked, static_cast<int>(targets.size()));
        ASSERT_GT(targets[locked], 0);
        Letter(static_cast<char>(targets[locked]));
        ASSERT_TRUE(WaitTyped(typed + 1));
    }
    EXPECT_TRUE(WaitUntil([&] { return StateInt("gameScore") == score + 100; }, 3000))
        << "the word destroyed it; score " << StateInt("gameScore") << " from " << score << ", speed "
        << StateInt("gameSpeed");
    EXPECT_EQ(StateInt("typed") - typedAtLock, StateInt("correct") - correctAtLock) << "every letter of the word";
    Shot(main, "desk_game_alien.bmp");

    // No word begins with the wrong key.
    const int typed = StateInt("typed"), correct = StateInt("correct");
    Letter(kWrongKey);
    ASSERT_TRUE(WaitTyped(typed + 1));
    EXPECT_EQ(correct, StateInt("correct"));

    // An alien at the base is a miss charged to the desk, and the game slows down.
    ASSERT_TRUE(WaitUntil([&] { return StateInt("gameSpeed") == 1; }, 60000)) << "the first miss lowers the speed";
    Command(main, ID_DESK_STOP);
    ResultSheetView view = AnswerResultSheet(run, SHEET_DESK);
    ASSERT_NE(nullptr, view.sheet);
    EXPECT_EQ(0u, view.comment.find("You abort typing.")) << view.comment;
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    EXPECT_EQ(2, StateInt("endReason"));
    EXPECT_GE(ChargedMisses(Record()), 1);
}

// The strict-order games: the desk judges each key against the text in order.
TEST_F(DeskGamePlay, CardsAndHostagesTypedInTextOrder)
{
    struct Case {
        const char* shot;
        int view;
        int firstObject;   // the rescue game's object 0 is the rescuer
        const char* skin;
    } cases[] = {
        {"desk_game_card.bmp", VIEW_CARD, 0, ""},
        {"desk_game_rescue_lagoon.bmp", VIEW_RESCUE, 1, "Lagoon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        HWND main = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartTutorialView(c.view, &main, c.skin));
        ASSERT_TRUE(WaitUntil([&] { return StateInt("gameObjects") > c.firstObject; }, 10000)) << "objects appear";
        const std::string text = Text();
        ASSERT_GE(text.size(), 12u);

        // Ten keys of the text in order, then a wrong one that blows up the pointed target.
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(WaitAnyTarget()) << "a target waits: " << i;
            Letter(text[i]);
            ASSERT_TRUE(WaitTyped(i + 1)) << i;
        }
        EXPECT_EQ(10, StateInt("correct"));
        EXPECT_TRUE(WaitUntil([&] { return StateInt("gameScore") == 1000; }, 3000)) << StateInt("gameScore");
        Shot(main, c.shot);
        const char wrong = text[10] == kWrongKey ? 'z' : kWrongKey;
        ASSERT_TRUE(WaitAnyTarget());
        Letter(wrong);
        ASSERT_TRUE(WaitTyped(11));
        EXPECT_EQ(10, StateInt("correct"));
        EXPECT_TRUE(WaitUntil([&] { return StateInt("gameScore") == 900 && StateInt("gameErrors") == 1; }, 3000))
            << StateInt("gameScore") << " " << StateInt("gameErrors");
        Command(main, ID_DESK_STOP);
        ResultSheetView view = AnswerResultSheet(run, SHEET_DESK);
        ASSERT_NE(nullptr, view.sheet);
        EXPECT_EQ("11 Chars", view.total);
        ASSERT_TRUE(WaitState("mode", 0, 15000)) << (view.answered ? "answered" : view.failure) << "; mode "
                                                 << StateInt("mode") << ", results " << StateInt("results");
        EXPECT_EQ(2, StateInt("endReason"));
        ActionRecord r = Record();
        EXPECT_EQ(11u, r.Strokes);
        EXPECT_EQ(10u, r.CorrectStrokes);
        EXPECT_EQ(c.view, r.ViewID);
        run.Kill();
    }
}
