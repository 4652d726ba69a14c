// Exercises of the real program ending in the result sheet: each typed with real keystrokes
// (SendInput), the sheet that opens read from its controls and answered with real clicks, the
// record read back from action.dat with the record-file classes, and the next step the sheet's
// choice starts read from the state file the program writes for tests.
#include "DeskDriver.h"
#include "DialogDriver.h"
#include "desk/shell/ResultMath.h"
#include <cstdio>

// These tests drive the running program through lessons, a review, a timed test, free typing and a
// game, each until a result sheet opens or must stay away. Each test notes how many records are
// stored before it types, so later counts show what a step added. The sheet is read while it is
// open; then a choice is picked, the sheet is closed, and the state file must show the move before
// its other values are checked. Keystrokes go to the window in front, so the main window is
// brought forward again after a sheet has closed.
class Results : public DeskDriver {
protected:
    // Esc and Yes to the question: the exercise stops.
    // The screen where the desk is, with the sheet in front of it.
    void SheetShot(HWND main, HWND sheet, const char* name) const
    {
        SetForegroundWindow(sheet);
        // The condition is never true, so this call is a plain pause of 400 ms, which gives the
        // sheet time to be drawn in front. The same form is used for the other pauses below.
        WaitUntil([] { return false; }, 400);
        // The call fails harmlessly when the folder already exists, so it can run before each
        // shot.
        CreateDirectoryA(Shots().c_str(), nullptr);
        SaveScreen(main, Shots() + name);
    }
    // A fatal check in here leaves only this helper, not the calling test. Callers therefore go on
    // with a check of their own, for the next state or for the sheet.
    void StopWithEsc()
    {
        Key(VK_ESCAPE);
        HWND box = run.WaitForMessageBox();
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("Do you want to abort?(Yes or No)", KeyloomProcess::MessageText(box));
        KeyloomProcess::PressButton(box, IDYES);
    }
};

namespace {
// Points in client coordinates of the main window, as Click takes them. They depend on the layout
// of the desk, so moving an item there means changing its point here.
const POINT kTutorialItem{140, 157}, kExamineItem{244, 245}, kReviewItem{558, 395};
enum { ID_GAME = 112 };

// Adds the counters of all 256 byte values, which gives the number of strokes timed in the record,
// whatever the key.
int KeyCountSum(const ActionRecord& r)
{
    int n = 0;
    for (int c = 0; c < 256; ++c) n += r.KeyCount[c];
    return n;
}

std::string SpeedText(DWORD strokes, DWORD hits, DWORD ms)
{
    // Five hits stand for one wrong key, so hits / 5 gives the wrong strokes: 20 strokes with 5
    // hits make 20 - 1 = 19 correct ones. The 5 passed on must match Error_Factor in the user's
    // settings.
    ResultFigures f = ComputeResultFigures(strokes, strokes - hits / 5, ms, 5, false);
    char buf[64];
    // The blank in the format puts a space before a number that is not negative, even one that
    // fills the width: 120 becomes " 120 CPM/min".
    snprintf(buf, sizeof buf, "% 3d CPM/min", f.grossSpeed);
    return buf;
}

// Newlines around both strings make only whole lines match, the first and last included. "Speed
// up" is thus not found inside a longer line.
bool HasLine(const std::string& comment, const std::string& line)
{
    return ("\n" + comment + "\n").find("\n" + line + "\n") != std::string::npos;
}
}  // namespace

// The steps build on each other: the two finished lessons add one record each, and the aborted
// lesson and the review must leave the count at before + 2.
TEST_F(Results, LessonsEndInTheSheetWhoseChoicesStartWhatTheySay)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 1;   // the shipped English course
        u.Train_Lesson = 0;
        // The 20 characters are the base of the figures checked below, such as the total and the
        // accuracy.
        u.Train_GenerateSize = 20;
        u.AllowBackspace = 1;
        u.AllowErrorKey = 1;
        u.Error_Factor = 5;
        u.ColligateTrain = 0;
        u.AlwaysColligateTrain = 0;
        u.Always_RecommendAction = 0;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    const size_t before = StoredRecords().size();

    // Stopped before the first key: no sheet, nothing stored.
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    StopWithEsc();
    ASSERT_TRUE(WaitState("mode", 0));
    EXPECT_EQ(0, StateInt("results"));
    // Absence can only be shown for a while: a sheet gets half a second to appear.
    EXPECT_EQ(nullptr, run.WaitForWindow("Result", 500));
    EXPECT_EQ(before, StoredRecords().size());

    // The lesson typed to its end with one wrong key.
    SetForegroundWindow(main);
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    std::string text = Text();
    ASSERT_EQ(20u, text.size());
    std::string typed = text;
    // The sixth key must be wrong whatever the text is, so it becomes 'z', or 'x' where the text
    // already has a 'z'.
    typed[5] = typed[5] == 'z' ? 'x' : 'z';
    Type(typed.substr(0, 10));
    // The pause makes the lesson last longer than a second, so a duration kept in whole seconds
    // comes to at least 1000 ms.
    WaitUntil([] { return false; }, 1100);
    Type(typed.substr(10));
    HWND sheet = WaitForResultSheet(run);
    ASSERT_NE(nullptr, sheet);
    ASSERT_TRUE(WaitState("results", 1));
    // This copy is taken while the sheet is open and compared byte for byte with the stored record
    // after closing.
    ActionRecord r = Record();
    EXPECT_EQ(7, r.UserID);
    EXPECT_EQ(10, r.ContentType);
    EXPECT_EQ(0, r.Lesson);
    EXPECT_EQ(20u, r.Strokes);
    EXPECT_EQ(19u, r.CorrectStrokes);
    EXPECT_GE(r.Duration, 1000u);
    EXPECT_EQ(0u, r.Duration % 1000);
    // At most 19 of the 20 strokes follow another one; the bound of 15 leaves some room below
    // that.
    EXPECT_GE(KeyCountSum(r), 15) << "every stroke after the first is timed";
    EXPECT_GT(r.KeyDelay[(BYTE)text[11]], 0);

    ResultSheetView v = ReadResultSheet(sheet);
    EXPECT_EQ("20 Chars", v.total);
    // One wrong key times the factor 5 costs 5 strokes, so the accuracy is (20 - 5) / 20 = 75 %,
    // not the 95 % of 19 correct out of 20.
    EXPECT_EQ("5 ( 1 error * 5 )", v.errorHits);
    EXPECT_EQ("75.00 %", v.accuracy);
    EXPECT_EQ(SpeedText(20, 5, r.Duration), v.grossSpeed);
    // Position 0 means that the comment begins with this line; more lines may follow it.
    EXPECT_EQ(0u, v.comment.find("You complete all content.\n")) << v.comment;
    EXPECT_EQ(2, v.pages) << "the key-delay page follows the result page";
    EXPECT_FALSE(v.okShown);
    EXPECT_FALSE(v.extraShown) << "a lesson prints no diploma";
    EXPECT_EQ("&Close", v.closeText);
    EXPECT_TRUE(v.save);
    SheetShot(main, sheet, "results_sheet_over_desk.bmp");

    // "Once again" starts the same lesson afresh; the record is in action.dat.
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_AGAIN));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitState("results", 0));
    EXPECT_EQ(1, StateInt("mode"));
    EXPECT_EQ(0, StateInt("lesson"));
    EXPECT_EQ(0, StateInt("typed"));
    EXPECT_EQ(1, StateInt("clockPaused")) << "the new exercise waits for its first key";
    std::vector<ActionRecord> stored = StoredRecords();
    ASSERT_EQ(before + 1, stored.size());
    EXPECT_EQ(0, memcmp(&stored.back(), &r, sizeof r));

    // Again, without a mistake: the comment compares with the stored result; "next lesson".
    SetForegroundWindow(main);
    // The text is read again because this is a new exercise, and the keys must fit what it shows
    // now.
    text = Text();
    Type(text.substr(0, 10));
    WaitUntil([] { return false; }, 1100);
    Type(text.substr(10));
    sheet = WaitForResultSheet(run);
    ASSERT_NE(nullptr, sheet);
    v = ReadResultSheet(sheet);
    EXPECT_TRUE(HasLine(v.comment, "Accuracy improve")) << v.comment;
    // Accuracy is sure to rise, from 19 of 20 to 20 of 20, but the speed of real keystrokes varies
    // from run to run, so either line will do.
    EXPECT_TRUE(HasLine(v.comment, "Speed up") || HasLine(v.comment, "Speed under.")) << v.comment;
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_NEXT_LESSON));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitState("results", 0));
    EXPECT_EQ(1, StateInt("mode"));
    EXPECT_EQ(1, StateInt("lesson")) << "next lesson starts lesson 1";
    EXPECT_EQ(before + 2, StoredRecords().size());

    // Esc in the next lesson: "You abort typing."; the result not saved stays out of action.dat.
    SetForegroundWindow(main);
    text = Text();
    Type(text.substr(0, 3));
    // Esc may only follow once the program has counted the three keys, or the stop could come
    // before them.
    ASSERT_TRUE(WaitTyped(3));
    WaitUntil([] { return false; }, 1100);
    StopWithEsc();
    sheet = WaitForResultSheet(run);
    ASSERT_NE(nullptr, sheet);
    v = ReadResultSheet(sheet);
    EXPECT_EQ(0u, v.comment.find("You abort typing.\n")) << v.comment;
    EXPECT_EQ(2, StateInt("endReason"));
    // The save mark must be cleared while the sheet is still open, since closing it is what
    // settles whether the record is kept.
    ASSERT_TRUE(SetResultSaved(sheet, false));
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_DESK));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitState("mode", 0));
    EXPECT_EQ(before + 2, StoredRecords().size());

    // A review ends in the sheet too, and is never stored.
    SetForegroundWindow(main);
    Click(main, kReviewItem.x, kReviewItem.y);
    ASSERT_TRUE(WaitState("mode", 3));
    text = Text();
    ASSERT_GE(text.size(), 3u);
    Type(text.substr(0, 3));
    ASSERT_TRUE(WaitTyped(3));
    WaitUntil([] { return false; }, 1100);
    StopWithEsc();
    sheet = WaitForResultSheet(run);
    ASSERT_NE(nullptr, sheet);
    v = ReadResultSheet(sheet);
    EXPECT_EQ(0u, v.comment.find("You abort typing game.\n")) << v.comment;
    EXPECT_TRUE(v.save);
    // A choice that the sheet does not offer makes the call return false and leaves the sheet
    // open, so another can be picked next.
    EXPECT_FALSE(PickResultChoice(sheet, SHEET_NEXT_LESSON)) << "a review offers no next lesson";
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_DESK));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitState("mode", 0));
    EXPECT_EQ(before + 2, StoredRecords().size()) << "a review is never stored";
    EXPECT_TRUE(run.Running());
}

// This test waits for a real minute to pass, because the clock of the running program is what ends
// the exercise.
TEST_F(Results, TestTextEndsAtItsTimeLimitAndStartsAgain)
{
    HWND main = StartDesk([&](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, OnlyText("TestText\\English 01 - Common Words (easy).txt").c_str());
        u.Data_GenerateType = 0;
        u.AllowErrorKey = 1;
        u.Test_Time = 1;   // limits are whole minutes
        u.Always_RecommendAction = 0;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    const size_t before = StoredRecords().size();
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptChoice(kTextChoice));
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(60, StateInt("clockLimit"));
    const std::string text = Text();
    Type(text.substr(0, 8));
    ASSERT_TRUE(WaitTyped(8));

    // The minute runs out behind the typist's back.
    HWND sheet = WaitForResultSheet(run, 90000);
    ASSERT_NE(nullptr, sheet);
    ASSERT_TRUE(WaitState("results", 1));
    EXPECT_EQ(1, StateInt("endReason"));
    ActionRecord r = Record();
    EXPECT_EQ(30, r.ContentType);
    // The duration is exactly the limit, 1 minute = 60 * 1000 ms, however late the sheet is
    // noticed.
    EXPECT_EQ(60000u, r.Duration);
    EXPECT_EQ(8u, r.Strokes);
    ResultSheetView v = ReadResultSheet(sheet);
    EXPECT_EQ(0u, v.comment.find("Time out!\n")) << v.comment;
    EXPECT_EQ("8 Chars", v.total);
    EXPECT_EQ("1 min.", v.duration);
    EXPECT_TRUE(v.extraShown);
    EXPECT_EQ("Print Diploma", v.extraText);
    // Printing is not part of the program yet: the button leaves the sheet as it is.
    HWND extra = GetDlgItem(sheet, 3);
    SetForegroundWindow(sheet);
    RECT rc;
    GetWindowRect(extra, &rc);
    POINT mid{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    // GetWindowRect gives screen coordinates, but Click expects them relative to the client area
    // of main, even though the button belongs to the sheet lying over it.
    ScreenToClient(main, &mid);
    Click(main, mid.x, mid.y);
    WaitUntil([] { return false; }, 500);
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_FALSE(PickResultChoice(sheet, SHEET_NEXT_LESSON)) << "a test offers no next lesson";
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_AGAIN));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitState("results", 0));
    EXPECT_EQ(2, StateInt("mode")) << "once again starts the test again";
    EXPECT_EQ(0, StateInt("typed"));
    EXPECT_EQ(1, StateInt("clockPaused"));
    std::vector<ActionRecord> stored = StoredRecords();
    ASSERT_EQ(before + 1, stored.size());
    EXPECT_EQ(0, memcmp(&stored.back(), &r, sizeof r));
    EXPECT_EQ(60000u, stored.back().Duration);

    // The new test stopped before its first key: home, no sheet.
    SetForegroundWindow(main);
    StopWithEsc();
    ASSERT_TRUE(WaitState("mode", 0));
    EXPECT_EQ(nullptr, run.WaitForWindow("Result", 500));
    EXPECT_EQ(before + 1, StoredRecords().size());
    EXPECT_TRUE(run.Running());
}

// Two exercises share one run: the first adds a record and a text file, the second a game record,
// so the counts go to before + 1 and before + 2.
TEST_F(Results, FreeTypingSavedToATextFileThenAGameOverMovesTheGamesLesson)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 2;
        strcpy(u.TestFile_Path_2, "TestText\\");
        u.Tutorial_FileIndex = 1;
        u.Train_Lesson = 0;
        u.GameSpeed_Level = 4;
        u.SpriteAmount_Level = 4;
        u.GameSpeed_AutoAdjust = 0;
        u.Game_Timing = 0;
        u.Always_RecommendAction = 0;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    const size_t before = StoredRecords().size();
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptFreeTyping());
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(99, StateInt("type"));
    Type("keys saved\nto a file");
    // Ten characters, the line break and nine more make 20 strokes; Enter counts as one.
    ASSERT_TRUE(WaitTyped(20));
    WaitUntil([] { return false; }, 1100);
    StopWithEsc();
    HWND sheet = WaitForResultSheet(run);
    ASSERT_NE(nullptr, sheet);
    ResultSheetView v = ReadResultSheet(sheet);
    EXPECT_EQ(1, v.pages) << "free typing has no key-delay page";
    EXPECT_TRUE(v.okShown);
    EXPECT_EQ("&Save text", v.okText);
    EXPECT_EQ("Print Diploma", v.extraText);
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_DESK));

    // OK asks for the text file; the path is typed into the save dialog.
    const std::string saved = run.folder() + "typed.txt";
    // The second argument closes the sheet with its OK button, here "&Save text", instead of
    // Close. The choice made before still decides where the program goes after the save dialog.
    ASSERT_TRUE(CloseResultSheet(sheet, true));
    HWND save = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND h : run.TopWindows()) {
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof cls);
            // #32770 is the window class of Windows dialogs, so the sheet and the main window are
            // ruled out by handle, and the dialog's title does not matter.
            if (h != sheet && h != main && std::string(cls) == "#32770") save = h;
        }
        return save != nullptr;
    }, 10000));
    SetForegroundWindow(save);
    WaitUntil([] { return false; }, 500);
    Type(saved);
    Key(VK_RETURN);
    ASSERT_TRUE(WaitState("mode", 0, 10000));
    // Binary mode keeps the line ends and the byte order mark as they are in the file.
    std::ifstream in(saved, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expect = "keys saved\r\nto a file";
    std::string utf16 = "\xFF\xFE";
    // The file is UTF-16 with the low byte first, so each of these plain characters is followed by
    // a zero byte. The 21 characters, CR and LF included, and the two-byte mark give 44 bytes. The
    // braces matter: parentheses would mean a repeat count and a character.
    for (char c : expect) utf16 += std::string{c, '\0'};
    EXPECT_EQ(utf16, bytes);
    std::vector<ActionRecord> stored = StoredRecords();
    ASSERT_EQ(before + 1, stored.size());
    EXPECT_EQ(99, stored.back().ContentType);
    // Free typing has no given text to differ from, so every stroke counts as correct.
    EXPECT_EQ(stored.back().Strokes, stored.back().CorrectStrokes);

    // A game left alone: its sixth miss ends it in the sheet; "next lesson" moves the game's lesson.
    SetForegroundWindow(main);
    // The command is posted, not sent, so the test does not wait for its handling and can go on to
    // answer the chooser.
    PostMessageA(main, WM_COMMAND, ID_GAME, 0);
    // The game chooser shows the first game and the user's lesson: Start starts them.
    HWND chooser = run.WaitForWindow("Choose a game");
    ASSERT_NE(nullptr, chooser);
    RECT start;
    GetWindowRect(GetDlgItem(chooser, IDOK), &start);
    realinput::ClickScreen(POINT{(start.left + start.right) / 2, (start.top + start.bottom) / 2});
    ASSERT_TRUE(WaitState("mode", 4));
    // Kept to show later that "next lesson" starts the same game again and not another one.
    const int view = StateInt("view");
    EXPECT_NE(0, view);
    EXPECT_EQ(0, StateInt("lesson"));
    // No key is typed, so the misses come at the game's own pace; two minutes leave time for all
    // six.
    sheet = WaitForResultSheet(run, 120000);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(6, StateInt("endReason"));
    v = ReadResultSheet(sheet);
    EXPECT_EQ(0u, v.comment.find("Game over.\n")) << v.comment;
    EXPECT_EQ("0 Chars", v.total);
    SheetShot(main, sheet, "results_game_over.bmp");
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_NEXT_LESSON));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitState("results", 0));
    EXPECT_EQ(4, StateInt("mode"));
    EXPECT_EQ(view, StateInt("view"));
    EXPECT_EQ(1, StateInt("lesson")) << "the game's own lesson moved on";
    stored = StoredRecords();
    ASSERT_EQ(before + 2, stored.size());
    // The record keeps lesson 0, which was played, although the state already shows lesson 1.
    EXPECT_EQ(0, stored.back().Lesson);
    SetForegroundWindow(main);
    StopWithEsc();
    ASSERT_TRUE(WaitState("mode", 0, 10000));
    EXPECT_TRUE(run.Running());
}
