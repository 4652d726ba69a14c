// The user's typing rules at the desk of the real program, typed with real keystrokes
// (SendInput): wrong keys and Backspace not allowed, a test time of 0 and a test length beyond
// what a text holds, as user.dat may give them, and what is stored back at quit.
#include "DeskDriver.h"

namespace {
using DeskRules = DeskDriver;

const POINT kTutorialItem{140, 157}, kExamineItem{244, 245};
const char kEnglishText[] = "TestText\\English 01 - Common Words (easy).txt";

char WrongFor(char c) { return c == 'z' ? 'x' : 'z'; }
}  // namespace

TEST_F(DeskRules, AWrongKeyNotAllowedNeitherWinksNorIsTimed)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 1;   // the shipped English course
        u.Train_Lesson = 0;
        u.Train_GenerateSize = 24;
        u.AllowErrorKey = 0;
        u.AllowBackspace = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    const std::string text = Text();
    ASSERT_GE(text.size(), 3u);
    const int winks = StateInt("winks");

    // The first key winks and is not timed (nothing came before it).
    Type(text.substr(0, 1));
    ASSERT_TRUE(WaitTyped(1));
    EXPECT_EQ(winks + 1, StateInt("winks"));
    // A wrong key a while later: refused, no wink, no time taken. The next right key is timed
    // from the first one, the wrong key between them counting for nothing.
    WaitUntil([] { return false; }, 800);
    const char wrong = WrongFor(text[1]);
    Type(std::string(1, wrong));
    WaitUntil([] { return false; }, 800);
    Type(text.substr(1, 1));
    ASSERT_TRUE(WaitTyped(2));
    auto state = State();
    EXPECT_EQ(2, StateInt("correct"));
    EXPECT_EQ(text.substr(0, 2), DecodeStateText(StateText(state, "typedText")));
    EXPECT_EQ(winks + 2, atoi(StateText(state, "winks").c_str())) << "the refused key winked";
    EXPECT_EQ(std::string(1, text[2]), StateText(state, "hint"));
    Shot(main, "desk_wrong_key_refused.bmp");

    // Stopped: the stored record holds the delays.
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    EXPECT_TRUE(AnswerResultSheet(run, SHEET_DESK).answered);
    ASSERT_TRUE(WaitState("mode", 0));
    ActionRecord r = Record();
    EXPECT_EQ(2u, r.Strokes);
    EXPECT_EQ(2u, r.CorrectStrokes);
    int timed = 0;
    for (int c = 0; c < 256; ++c) timed += r.KeyCount[c];
    EXPECT_EQ(1, timed) << "only the second right key is timed";
    EXPECT_EQ(0, r.KeyCount[(BYTE)wrong]);
    EXPECT_GE(r.KeyDelay[(BYTE)text[1]], 1500) << "timed from the wrong key instead of the first right one";
}

TEST_F(DeskRules, BackspaceNotAllowedTakesNothingBack)
{
    struct Case { const char* what; const char* file; int type; } cases[] = {
        {"a test text", kEnglishText, 30},
        {"free typing", nullptr, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND main = StartDesk([&](UserRecord& u) {
            u.ChoiceLessonAtStartup = 0;
            u.TestFile_PathIndex = 1;
            strcpy(u.TestFile_Path_1, c.file ? OnlyText(c.file).c_str() : "TestText\\");
            u.Data_GenerateType = 0;
            u.AllowErrorKey = 1;
            u.AllowBackspace = 0;
        });
        ASSERT_NE(nullptr, main);
        ASSERT_TRUE(WaitState("mode", 0));
        Click(main, kExamineItem.x, kExamineItem.y);
        ASSERT_TRUE(c.file ? AcceptChoice(kTextChoice) : AcceptFreeTyping());
        ASSERT_TRUE(WaitState("mode", 2));
        EXPECT_EQ(c.type, StateInt("type"));
        std::string text = c.type == 99 ? std::string("abc") : Text();
        ASSERT_GE(text.size(), 3u);
        // Right, wrong, Backspace, right: the wrong key stays where it was typed.
        const std::string typed = std::string(1, text[0]) + WrongFor(text[1]);
        Type(typed);
        ASSERT_TRUE(WaitTyped(2));
        Key(VK_BACK);
        Type(text.substr(2, 1));
        ASSERT_TRUE(WaitTyped(3));
        WaitUntil([] { return false; }, 300);
        EXPECT_EQ(3, StateInt("typed")) << "Backspace took a character back";
        EXPECT_EQ(typed + text[2], DecodeStateText(StateText(State(), "typedText")));
        if (c.type != 99) {
            EXPECT_EQ(2, StateInt("correct"));
        }
        run.Kill();
    }
}

TEST_F(DeskRules, TestTimeZeroAndATestLengthBeyondTheTextAreStoredBackInRange)
{
    HWND main = StartDesk([&](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, OnlyText(kEnglishText).c_str());
        u.Data_GenerateType = 0;
        u.AllowErrorKey = 1;
        u.Test_Time = 0;
        u.Data_GenerateSize = 1000000;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptChoice(kTextChoice));
    ASSERT_TRUE(WaitState("mode", 2)) << "the test did not start (running: " << run.Running() << ")";
    EXPECT_EQ(12 * 60, StateInt("clockLimit")) << "a test time of 0 is 12 minutes";
    EXPECT_EQ(24000, StateInt("length"));
    EXPECT_EQ(24000, StateInt("viewLength")) << "the board lays out what the content holds";
    const std::string text = Text();
    ASSERT_EQ(24000u, text.size());
    Type(text.substr(0, 6));
    ASSERT_TRUE(WaitTyped(6));
    EXPECT_EQ(6, StateInt("correct"));
    Shot(main, "desk_test_longest_text.bmp");

    WaitUntil([] { return false; }, 1100);
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    EXPECT_TRUE(AnswerResultSheet(run, SHEET_DESK).answered);
    ASSERT_TRUE(WaitState("mode", 0));
    SetForegroundWindow(main);
    Key(VK_ESCAPE);
    box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    ASSERT_EQ(0, run.WaitForExit());

    // The quit wrote the user back with the values the test ran with.
    CUserInfoFile users;
    ASSERT_TRUE(users.Open(run.file("SysDat\\user.dat").c_str()));
    UserRecord u{};
    ASSERT_TRUE(users.MoveTo(0));
    ASSERT_TRUE(users.GetRecord(&u, TRUE));
    users.Close();
    EXPECT_EQ(7, u.UserID);
    EXPECT_EQ(12, u.Test_Time);
    EXPECT_EQ(24000u, u.Data_GenerateSize);
}
