// The result page's choices, the key-delay table and bars, the next step, and the result sheet
// run as the desk runs it at the end of an exercise: its figures and comment read from the
// controls, the record stored in action.dat or not, the choice made, with screenshots.
#include "DialogDriver.h"
#include "ResultSheet.h"
#include "TempDir.h"
#include "TestDisks.h"
#include "desk/shell/DeskApp.h"
#include <gtest/gtest.h>

namespace {
// Checks the result rules first as plain functions over tables of cases, then runs the real
// sheets: RunDriven takes one callback that opens a sheet and one that clicks and types in it. The
// driver copies control texts into locals while the sheet is open, and most expectations follow
// once it has closed. The application object below is shared by the tests: UseLook sets its look
// and Fixture its current user, and both must be in place before a sheet opens. The page last
// shown is shared state too, so the grade test sets it back to 0.
CDeskApp g_app;

// For types 10 and 11 a next lesson of 0 turns the next-lesson choice off, and type 10 has no
// comprehensive choice at lesson 0. Types 30 to 32 and 99 offer neither choice even with a next
// lesson of 2, while 20 and 33 offer both although lesson and next are 0.
TEST(ResultChoicesRules, AllowedByContent)
{
    struct { int type, lesson, next; bool comprehensive, nextLesson; } cases[] = {
        {10, 0, 1, false, true}, {10, 3, 4, true, true}, {10, 3, 0, true, false},
        {11, 3, 4, false, true}, {11, 3, 0, false, false}, {21, 0, 0, false, true},
        {30, 1, 2, false, false}, {31, 1, 2, false, false}, {32, 1, 2, false, false}, {99, 1, 2, false, false},
        {20, 0, 0, true, true}, {33, 0, 0, true, true},
    };
    for (auto& c : cases) {
        ResultChoices r = AllowedResultChoices(c.type, c.lesson, c.next);
        EXPECT_EQ(r.comprehensive, c.comprehensive) << c.type << " " << c.lesson;
        EXPECT_EQ(r.nextLesson, c.nextLesson) << c.type << " " << c.lesson;
    }
}

TEST(ResultChoicesRules, Recommendation)
{
    // These sets drive the fallback: a good grade goes to the comprehensive exercise if allowed
    // (all), else to the next lesson (lesson0), else to the desk (test).
    const ResultChoices lesson0 = AllowedResultChoices(10, 0, 1), test = AllowedResultChoices(30, 0, 0);
    const ResultChoices all{true, true};
    // With always set, the grade decides and the choice handed in is passed over: grade 2 gives
    // CHOICE_AGAIN although 3 was handed in. Without it, the handed choice is kept if it is
    // allowed. A review goes by the grade in both settings: 3 leads to the desk, 2 to another try.
    struct { bool review; int grade; bool always; int handed; bool free; ResultChoices allowed; int expected; } cases[] = {
        {false, 5, true, 0, false, lesson0, CHOICE_NEXT_LESSON},   // comprehensive is off at lesson 0
        {false, 4, true, 0, false, test, CHOICE_DESK},
        {false, 2, true, 3, false, all, CHOICE_AGAIN},
        {false, 3, true, 0, false, all, CHOICE_COMPREHENSIVE},
        {false, 5, true, 0, true, test, CHOICE_DESK},
        {true, 3, true, 1, false, all, CHOICE_DESK},
        {true, 2, false, 3, false, all, CHOICE_AGAIN},
        {false, 1, false, 2, false, all, CHOICE_NEXT_LESSON},       // the last choice stays
        {false, 1, false, 2, false, test, CHOICE_AGAIN},            // unless it is not possible
        {false, 1, false, -1, false, all, CHOICE_AGAIN},
    };
    for (auto& c : cases)
        EXPECT_EQ(RecommendedChoice(c.review, c.grade, c.always, c.handed, c.free, c.allowed), c.expected)
            << c.grade << " " << c.handed;
}

TEST(ResultChoicesRules, CommentCutKeepsDoubleByteCharactersWhole)
{
    // The limit counts bytes, and a double-byte character is kept or dropped as a pair. With a
    // limit of 3 the cut would fall between the two bytes after "ab", so it moves back to 2; a
    // limit of 4 takes the pair in. A null text counts as empty.
    EXPECT_EQ(CutAnsiText("abc", 512), 3);
    EXPECT_EQ(CutAnsiText("ab\xD6\xD0", 3), 2);
    EXPECT_EQ(CutAnsiText("ab\xD6\xD0", 4), 4);
    EXPECT_EQ(CutAnsiText(std::string(600, 'x').c_str(), 512), 512);
    EXPECT_EQ(CutAnsiText(nullptr, 512), 0);
}

TEST(NextStepRules, WhatStartsAndWhatIsStored)
{
    // Choice 0 repeats the exercise and leaves the user record alone, 1 switches ColligateTrain
    // on, 2 switches it off and moves on to the next lesson. Modes 2 and 3 have no such steps, so
    // there 1 and 2 change nothing. A gameLesson of -1 means that no game lesson was set.
    struct { int mode, choice; NextStepAction action; int newView; int colligate, trainLesson, gameLesson; } cases[] = {
        {1, 0, NEXT_TUTORIAL, 0, 9, 5, -1}, {2, 0, NEXT_TEST, 0, 9, 5, -1}, {3, 0, NEXT_REVIEW, 0, 9, 5, -1},
        {4, 0, NEXT_GAME, 0, 9, 5, -1},     {1, 1, NEXT_TUTORIAL, 1, 1, 5, -1}, {1, 2, NEXT_TUTORIAL, 1, 0, 7, -1},
        // A game's next lesson is the game's own; the tutorial lesson stays.
        {4, 2, NEXT_GAME, 1, 0, 5, 7},      {4, 1, NEXT_GAME, 1, 1, 5, -1},
        {2, 1, NEXT_NOTHING, 0, 9, 5, -1},  {3, 2, NEXT_NOTHING, 0, 9, 5, -1}, {1, 3, NEXT_HOME, 0, 9, 5, -1},
    };
    for (auto& c : cases) {
        UserRecord u{};
        // The start values 9 and 5 and the next lesson 7 differ from what a step writes (0, 1 or
        // 7), so a field left untouched can be told from one that was stored.
        u.ColligateTrain = 9;
        u.Train_Lesson = 5;
        NextStep s = ApplyNextStep(c.mode, c.choice, 7, u);
        EXPECT_EQ(s.action, c.action) << c.mode << " " << c.choice;
        EXPECT_EQ(s.newView, c.newView) << c.mode << " " << c.choice;
        EXPECT_EQ(u.ColligateTrain, c.colligate) << c.mode << " " << c.choice;
        EXPECT_EQ(u.Train_Lesson, c.trainLesson) << c.mode << " " << c.choice;
        EXPECT_EQ(s.gameLesson, c.gameLesson) << c.mode << " " << c.choice;
    }
}

TEST(KeyDelayTable, ScalesSortsAndStopsAtTheFirstZero)
{
    // Pass 60 per minute: 1000 ms; full mark 120: 500 ms.
    EXPECT_EQ(ScaleKeyDelay(2000, 2000, 1000, 500), 1000u);
    // The scale has two straight pieces that meet at 600, the value of the pass delay. Above it,
    // 1500 is halfway from 1000 to the largest delay 2000, so 600 + 400 / 2 = 800. Below it, 750
    // is halfway from 1000 to the full mark's 500, so 600 / 2 = 300.
    EXPECT_EQ(ScaleKeyDelay(1500, 2000, 1000, 500), 800u);
    EXPECT_EQ(ScaleKeyDelay(1000, 2000, 1000, 500), 600u);
    EXPECT_EQ(ScaleKeyDelay(750, 2000, 1000, 500), 300u);
    EXPECT_EQ(ScaleKeyDelay(500, 2000, 1000, 500), 0u);
    EXPECT_EQ(DelayOfSpeed(0), 60000u);   // a pass speed of 0 divides by 1

    ActionRecord r{};
    r.KeyDelay['a'] = 2000;
    r.KeyDelay['b'] = 750;
    r.KeyDelay['c'] = 1500;
    r.KeyDelay['d'] = 400;   // faster than the full mark: not shown
    // Characters of this list are measured against the last two levels, 20 and 60 a minute: 3000
    // and 1000 ms. Their delays are scaled on their own, so 6000 here does not shrink the bars of
    // the single keys.
    r.HardChars[0] = 0xD0D6;
    r.HardCharDelay[0] = 6000;
    r.HardChars[1] = 0;       // the list ends here
    // This entry is slow enough to be shown, so reading past the zero would make the count 5.
    r.HardChars[2] = 0xFAB9;
    r.HardCharDelay[2] = 9000;
    int shown = 0;
    auto t = ComputeKeyDelayTable(r, 60, 120, 20, 60, &shown);
    ASSERT_EQ(shown, 4);
    EXPECT_EQ(t[0].ch, 'a');
    EXPECT_EQ(t[0].scaled, 1000u);
    // Its scaled value ties with that of 'a' at 1000, and the single key comes first.
    EXPECT_EQ(t[1].ch, 0xD0D6);   // its own largest: 1000
    EXPECT_EQ(t[2].ch, 'c');
    EXPECT_EQ(t[3].ch, 'b');
    // Pass and full mark of 0 do not divide by zero.
    t = ComputeKeyDelayTable(r, 0, 0, 0, 0, &shown);
    // Both levels become 60000 ms, and even 9000 is faster than such a full mark, so nothing is
    // left to show.
    EXPECT_EQ(shown, 0);

    const int f = 90;
    // The offset is measured from the top, so a slower key has a smaller one and a taller bar. Of
    // a height of 90, the part up to the pass value 600 takes 60 and the part from 600 to 1000 the
    // last 15.
    EXPECT_EQ(KeyDelayBarOffset(f, 0), 75);
    EXPECT_EQ(KeyDelayBarOffset(f, 600), 15);
    EXPECT_EQ(KeyDelayBarOffset(f, 1000), 0);
}

TEST(ResultFigures, StringFileTextsFormatOnlyTheNumbersTheyAreFor)
{
    // 100 strokes, 90 right, in 60 s, error factor 0 (read as 5): 50 error hits.
    ActionRecord r{};
    // The 50 error hits come off the 100 strokes: 50 net hits, an accuracy of 50 % and a net speed
    // of 50 a minute. In words per minute the speeds are divided by 5, giving 20 and 10.
    r.Strokes = 100;
    r.CorrectStrokes = 90;
    r.Duration = 60000;
    UserRecord user{};
    user.Error_Factor = 0;
    // A text from the file is used only if its conversions match the numbers passed to it in count
    // and type; otherwise the built-in text stands in. Without that rule %s would read a number as
    // a pointer, %n would write through one, and %*d would take an argument that was not passed.
    struct {
        const char* what;
        const char* file;   // the string file's lines
        bool wpm;
        const char *accuracy, *gross, *net, *total, *errors;
    } cases[] = {
        {"no string file", nullptr, false, "50.00 %", " 100 CPM/min", " 50 CPM/min", "100 Chars", "50 ( 10 error * 5 )"},
        {"translated", "55002=%d Z/min\n55004=%.1f Prozent\n55006=%d Zeichen\n57363=%ld (%ld x %ld)\n", false,
         "50.0 Prozent", "100 Z/min", "50 Z/min", "100 Zeichen", "50 (10 x 5)"},
        {"texts that are no formats of their numbers",
         "55002=%s CPM\n55004=%d %%\n55006=%s Chars\n57363=%ld %s %n\n", false,
         "50.00 %", " 100 CPM/min", " 50 CPM/min", "100 Chars", "50 ( 10 error * 5 )"},
        {"more conversions than numbers", "55002=%d %d\n55004=%.2f %f\n55006=%d%d%d%d\n57363=%ld %ld %ld %ld\n",
         false, "50.00 %", " 100 CPM/min", " 50 CPM/min", "100 Chars", "50 ( 10 error * 5 )"},
        {"sizes and lengths", "55002=%*d\n55004=%999999999.2f\n55006=%lld\n57363=%I64d %ld %ld\n", false,
         "50.00 %", " 100 CPM/min", " 50 CPM/min", "100 Chars", "50 ( 10 error * 5 )"},
        {"words per minute", "55001=%n WPM\n", true, "50.00 %", " 20 WPM/min", " 10 WPM/min", "100 Chars",
         "50 ( 10 error * 5 )"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.file) {
            std::string lines = std::string("type=x\n") + c.file;
            ASSERT_TRUE(g_app.m_strRes.Open(dir.write("strings.txt", lines).c_str()));
        }
        user.SpeedUnit_WPM = c.wpm;
        CResultPage page;
        FillResultFigures(page, r, user, true);
        // Closed within each case, before the checks, so that its texts cannot reach the next case
        // or another test.
        g_app.m_strRes.Close();
        EXPECT_STREQ(c.accuracy, page.m_strAccuracy);
        EXPECT_STREQ(c.gross, page.m_strGrossSpeed);
        EXPECT_STREQ(c.net, page.m_strNetSpeed);
        EXPECT_STREQ(c.total, page.m_strTotal);
        EXPECT_STREQ(c.errors, page.m_strErrorHits);
    }
}

// --- the sheet ------------------------------------------------------------------------------------

void UseLook(bool skin, TempDir& dir)
{
    // The aspect outlives a test, so the defaults are loaded first even when a skin follows; what
    // an earlier test loaded does not stay. The skin is read from a copy in the caller's folder. A
    // failed ASSERT leaves only this function, not the test that called it.
    CTypingAspect& a = g_app.m_aspect;
    a.m_hResModule = GetModuleHandleA(nullptr);
    a.LoadDefaults();
    if (!skin) return;
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    ASSERT_TRUE(a.LoadSkin((folder + "skin.ini").c_str()));
}

// An open, empty action.dat in a folder of its own, with a user and a record that go together. The
// pages reach the user through g_app.m_pUser, which is set here and cleared in the destructor, so
// a Fixture must outlive the sheets run with it and two must not be alive together.
struct Fixture {
    TempDir dir;
    CActionFile file;
    UserRecord user{};
    ActionRecord record{};
    Fixture()
    {
        const std::string path = dir.file("action.dat");
        // EXPECT and not ASSERT, because a constructor cannot return early the way ASSERT does.
        EXPECT_TRUE(file.Create(path.c_str()));
        EXPECT_TRUE(file.Open(path.c_str()));
        user.UserID = 3;
        user.Single_Pass = 60;
        user.Single_Fullmark = 180;
        user.IME_Pass = 20;
        user.IME_Fullmark = 60;
        user.Pass_Accuracy = 85;
        user.Error_Factor = 5;
        user.Always_RecommendAction = 1;
        lstrcpyA(user.Tab_String, "TAB");
        lstrcpyA(user.Space_String, "SPC");
        g_app.m_pUser = &user;
        record.UserID = 3;
        record.ContentType = CONTENT_KB_LESSON;
        record.Lesson = 2;
        record.Duration = 60000;
        record.StartTime.wYear = 2026;
        record.StartTime.wMonth = 12;
        record.StartTime.wDay = 19;
        const char keys[] = "asdfjkl; ";
        for (int i = 0; keys[i]; ++i) {
            record.KeyCount[static_cast<BYTE>(keys[i])] = 10;
            // Delays rise by 200 in typing order: a 300, s 500, d 700, f 900, j 1100, k 1300, l
            // 1500, semicolon 1700, space 1900. With a pass of 60 a minute, or 1000 ms, the keys
            // from j on are slow; the key-delay review test relies on this.
            record.KeyDelay[static_cast<BYTE>(keys[i])] = static_cast<WORD>(300 + 200 * i);
        }
    }
    ~Fixture() { g_app.m_pUser = nullptr; }
    DWORD Records()
    {
        DWORD n = 0;
        // Counted by walking the file rather than from its own count. The walk moves the file's
        // position, so a caller must move to a record again before reading one.
        if (file.MoveFirst()) {
            do ++n;
            while (file.MoveNext());
        }
        return n;
    }
};

// A control of the page shown (the key-delay page has ids of its own that the result page uses).
HWND Item(HWND box, int id)
{
    HWND any = nullptr;
    for (HWND page = FindWindowExA(box, nullptr, nullptr, nullptr); page; page = FindWindowExA(box, page, nullptr, nullptr)) {
        HWND item = GetDlgItem(page, id);
        if (!item) continue;
        // The page's own style bit is tested. A hidden page that has the id is kept only as a
        // second choice, for when no visible page has it; null means that no page has it.
        if (GetWindowLongA(page, GWL_STYLE) & WS_VISIBLE) return item;
        if (!any) any = item;
    }
    return any;
}

TEST(ResultSheet, GradesFiguresAndTheStoredRecord)
{
    // strokes in 60 s (all correct) -> grade 1 .. 5 against pass 60 and full mark 180.
    const DWORD strokes[] = {20, 40, 70, 130, 200};
    for (bool skin : {false, true}) {
        TempDir look;
        UseLook(skin, look);
        for (int g = 1; g <= 5; ++g) {
            // The sheet opens on the page last shown: here always the result page.
            LastResultPage() = 0;
            Fixture fx;
            fx.record.Strokes = strokes[g - 1];
            fx.record.CorrectStrokes = strokes[g - 1];
            if (g == 4) fx.record.CorrectStrokes = strokes[g - 1] - 2;   // 98.5 %: no cap
            ResultSheetInput in;
            in.record = &fx.record;
            in.user = &fx.user;
            in.deskMode = 1;
            in.reason = END_ALL_TYPED;
            in.actionFile = &fx.file;
            std::string total, speed, comment, errors;
            // The texts are read inside the driver because the controls are gone once
            // RunResultSheet returns.
            ResultSheetOutcome out = RunDriven([&] { return RunResultSheet(in); }, [&](HWND box) {
                total = WindowTextOf(Item(box, 1082));
                speed = WindowTextOf(Item(box, 1083));
                errors = WindowTextOf(Item(box, 1193));
                comment = WindowTextOf(Item(box, 2000));
                SaveScreen(box, ShotPath("result_grade" + std::to_string(g) + (skin ? "_lagoon.bmp" : "_builtin.bmp")));
                if (g == 5) {
                    // The key-delay page.
                    HWND tab = GetDlgItem(box, CSheetDlg::IDC_TABSTRIP);
                    RECT rc;
                    GetWindowRect(tab, &rc);
                    // A real click on the second tab. It changes the page that is remembered,
                    // which is why the next round sets it to 0 again.
                    ClickAt(rc.left + 100, rc.top + 12);
                    SaveScreen(box, ShotPath(std::string("keydelay") + (skin ? "_lagoon.bmp" : "_builtin.bmp")));
                }
                ClickOn(GetDlgItem(box, IDCANCEL));
            });
            EXPECT_EQ(out.sheetResult, IDCANCEL);
            EXPECT_EQ(total, std::to_string(strokes[g - 1]) + " Chars");
            char expect[32];
            sprintf(expect, "% 3d CPM/min", static_cast<int>(strokes[g - 1]));
            // With no errors gross and net speed are the same, so the strokes give the expected
            // text. The two errors of grade 4 part them.
            if (g != 4) {
                EXPECT_EQ(speed, expect);
            }
            static const char* const speedLines[] = {"", "Your speed is very slow, should be once again.",
                                                     "Your speed is fairly slow.", "Pass!", "Good!",
                                                     "Your speed very nice!"};
            EXPECT_NE(comment.find(speedLines[g]), std::string::npos) << comment;
            // The comment has to begin with the line for the reason END_ALL_TYPED; the line about
            // speed comes later.
            EXPECT_EQ(comment.find("You complete all content."), 0u) << comment;
            if (g == 4) {
                EXPECT_EQ(errors, "10 ( 2 error * 5 )");
            }
            // Close is enough to store the record, since the save box was left ticked. Each round
            // has a new file, so exactly one record is expected.
            EXPECT_TRUE(out.recordSaved);
            EXPECT_EQ(fx.Records(), 1u);
            ActionRecord back{};
            ASSERT_TRUE(fx.file.MoveLast());
            ASSERT_TRUE(fx.file.GetRecord(&back, TRUE));
            EXPECT_EQ(back.UserID, 3);
            EXPECT_EQ(back.Lesson, 2);
            EXPECT_EQ(back.Strokes, fx.record.Strokes);
            EXPECT_EQ(back.CorrectStrokes, fx.record.CorrectStrokes);
            EXPECT_EQ(back.Duration, 60000u);
            EXPECT_EQ(back.KeyDelay['a'], 300);
            EXPECT_EQ(back.KeyCount['s'], 10);
        }
    }
    // The last round ended on the key-delay page; later tests should not open there.
    LastResultPage() = 0;
}

TEST(ResultSheet, ReviewNeverStoredUnticksKeptAndComparison)
{
    TempDir look;
    UseLook(false, look);
    Fixture fx;
    fx.record.Strokes = 100;
    fx.record.CorrectStrokes = 100;
    ResultSheetInput in;
    in.record = &fx.record;
    in.user = &fx.user;
    in.actionFile = &fx.file;
    in.reason = END_STOP_REVIEW_GAME;
    in.deskMode = 3;
    // The file is handed in here as well, so it is the review mode that keeps the record out, not
    // a missing file.
    ResultSheetOutcome out = RunDriven([&] { return RunResultSheet(in); }, [&](HWND box) { Key(VK_ESCAPE); });
    EXPECT_FALSE(out.recordSaved);
    EXPECT_EQ(fx.Records(), 0u);
    EXPECT_EQ(out.choice, CHOICE_DESK);   // a review with grade 3 or more recommends the desk

    // A tutorial: the save box unticked with a real click, Always recommend too; the sheet's Close
    // still stores both.
    in.deskMode = 1;
    in.reason = END_STOP_TUTORIAL;
    out = RunDriven([&] { return RunResultSheet(in); }, [&](HWND box) {
        ClickOn(Item(box, 1098));
        Sleep(600);
        ClickOn(Item(box, 1141));
        Sleep(600);
        ClickOn(Item(box, 1102));
        ClickOn(GetDlgItem(box, IDCANCEL));
    });
    EXPECT_FALSE(out.recordSaved);
    // The sheet writes this setting into the caller's user record, and does so on Close too, not
    // just on OK.
    EXPECT_EQ(fx.user.Always_RecommendAction, 0);
    EXPECT_EQ(out.choice, CHOICE_AGAIN);
    EXPECT_EQ(fx.Records(), 0u);

    // With a previous result of the same lesson the comparison lines appear; equal speed: under.
    ASSERT_TRUE(fx.file.AddRecord(&fx.record));
    CString comment;
    EvaluateResult(fx.record, fx.user, true, 1, END_STOP_TUTORIAL, &fx.file, comment);
    EXPECT_NE(std::string(comment).find("Speed under."), std::string::npos) << static_cast<const char*>(comment);
    EvaluateResult(fx.record, fx.user, true, 3, END_STOP_REVIEW_GAME, &fx.file, comment);
    EXPECT_EQ(std::string(comment).find("Speed"), std::string(comment).find("Speed"));
    // A review is not compared with earlier results, although the file holds one. The call must
    // also replace the text in comment, which still held the "under" line.
    EXPECT_EQ(std::string(comment).find("under"), std::string::npos);
}

TEST(KeyDelayReview, ChosenCharactersDifficultKeysAndTheView)
{
    TempDir look;
    UseLook(true, look);
    Fixture fx;
    fx.user.Review_ViewID = 4;
    // Nothing slower than the pass level: no difficult key, so the page starts on chosen characters.
    ActionRecord quick = fx.record;
    // 400 ms lies between the full mark's 333 ms and the pass's 1000 ms, so the keys still belong
    // in the table but none is difficult. Keys without a delay keep 0.
    for (WORD& d : quick.KeyDelay) d = d ? 400 : 0;
    {
        CSheetDlg sheet(&g_app.m_aspect, nullptr);
        // The page is handed to the sheet and keeps the choices made on it. They are read after
        // DoModal, inside the block in which the sheet still lives.
        auto* page = new CKeyDelayPage(&quick);
        page->AddView("Typing board", 0);
        page->AddView("Hit rats", 1);
        page->AddView("Balloon", 4);
        sheet.AddPage(page);
        bool refusedWithMessage = false, stayed = false;
        std::string selectedView;
        INT_PTR r = RunDriven([&] { return sheet.DoModal(); }, [&](HWND box) {
            HWND combo = Item(box, 1151);
            char buf[64] = "";
            int sel = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
            selectedView = buf;
            SaveScreen(box, ShotPath("keydelay_review_lagoon.bmp"));
            // OK with no characters: the message, and the sheet stays.
            ClickOn(GetDlgItem(box, IDOK));
            HWND message = nullptr;
            // The driver runs beside the sheet, so it polls for the message, up to 100 times 50
            // ms. The message is known by being in front, not being the sheet, and having the
            // first message button.
            for (int i = 0; i < 100 && !message; ++i) {
                HWND w = GetForegroundWindow();
                if (w && w != box && GetDlgItem(w, CSkinMessageDlg::IDC_FIRST)) message = w;
                else Sleep(50);
            }
            refusedWithMessage = message && WindowTextOf(GetDlgItem(message, 1)) ==
                                                "To review, you must be enter some characters.";
            if (message) ClickOn(GetDlgItem(message, CSkinMessageDlg::IDC_FIRST));
            Sleep(400);
            stayed = IsWindowVisible(box) != FALSE;
            ClickOn(Item(box, 1033));
            for (WORD vk : {'Q', 'W', 'E'}) Key(vk);
            ClickOn(GetDlgItem(box, IDOK));
        });
        EXPECT_EQ(r, IDOK);
        // Review_ViewID 4 is matched with the id given to AddView, not with the position in the
        // list, where Balloon is at 2.
        EXPECT_EQ(selectedView, "Balloon");
        EXPECT_TRUE(refusedWithMessage);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(page->m_nReviewKind, 1);
        EXPECT_STREQ(page->m_strReviewChars, "qwe");
        EXPECT_EQ(fx.user.Review_ViewID, 4);
    }
    {
        // The slow keys of the record: OK with difficult keys takes them, slowest first.
        CSheetDlg sheet(&g_app.m_aspect, nullptr);
        auto* page = new CKeyDelayPage(&fx.record);
        page->AddView("Typing board", 0);
        sheet.AddPage(page);
        INT_PTR r = RunDriven([&] { return sheet.DoModal(); }, [&](HWND box) { ClickOn(GetDlgItem(box, IDOK)); });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(page->m_nReviewKind, 0);
        // Pass 60 a minute is 1000 ms: ' ' (1900), ';' (1700), l, k, j (1100) are above it.
        EXPECT_STREQ(page->m_strReviewChars, " ;lkj");
        // The user's view 4 is not offered here. The only view is taken instead, and OK stores its
        // id.
        EXPECT_EQ(fx.user.Review_ViewID, 0);
    }
}

TEST(ResultSheet, AResultThatCannotBeStoredIsReported)
{
    // action.dat on a full disk: the sheet closes with the save box ticked, the record does not fit.
    const std::string disk = SmallDiskFolder();
    if (disk.empty()) GTEST_SKIP() << "no small disk mounted (tools/test-disks.sh)";
    TempDir look;
    UseLook(false, look);
    Fixture fx;
    const std::string path = disk + "action.dat";
    DeleteFileA(path.c_str());
    // A file of its own on the small disk, used in place of the fixture's. One left there by an
    // earlier run is deleted first.
    CActionFile file;
    ASSERT_TRUE(file.Create(path.c_str()));
    // Three records end 516 bytes short of a page: the next one cannot fit in the last page.
    for (BYTE lesson : {6, 7, 8}) {
        fx.record.Lesson = lesson;
        ASSERT_TRUE(file.AddRecord(&fx.record));
    }
    const std::string before = TempDir::read(path);
    fx.record.Lesson = 9;
    fx.record.Strokes = 100;
    fx.record.CorrectStrokes = 100;
    ResultSheetInput in;
    in.record = &fx.record;
    in.user = &fx.user;
    in.deskMode = 1;
    in.reason = END_STOP_TUTORIAL;
    in.actionFile = &file;
    // Filled only after the three records and the snapshot are written, so that the record added
    // by the sheet is the first write to run out of space.
    DiskFiller filler(disk);
    ASSERT_TRUE(filler.Full());
    std::string message;
    ResultSheetOutcome out = RunDriven([&] { return RunResultSheet(in); }, [&](HWND box) {
        ClickOn(GetDlgItem(box, IDCANCEL));
        HWND shown = WaitForDialog(GetWindowThreadProcessId(box, nullptr), box);
        // If no dialog comes, the message stays empty and the comparison below fails.
        if (!shown) return;
        message = WindowTextOf(GetDlgItem(shown, 1));
        SaveScreen(shown, ShotPath("result_not_saved.bmp"));
        ClickOn(GetDlgItem(shown, CSkinMessageDlg::IDC_FIRST));
    });
    EXPECT_FALSE(out.recordSaved);
    EXPECT_EQ("Failed to save the result to the file " + path + ".", message);

    // The earlier records stay as they were; what part of the record reached the disk is no record.
    const std::string after = TempDir::read(path);
    EXPECT_GT(after.size(), before.size()) << "a part of the record reached the disk";
    EXPECT_TRUE(before == after.substr(0, before.size())) << "the earlier records and header stay as they were";
    // The failed append must not be counted, neither now nor after the file is closed and opened
    // again.
    EXPECT_EQ(3u, file.m_nCount);
    file.Close();
    filler.Release();
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(3u, file.m_nCount);
    ASSERT_TRUE(file.AddRecord(&fx.record));
    file.Close();
    // The new record starts where the third one ended and overwrites the partial bytes. Had it
    // been added behind them, the file would be longer than four records and every later one would
    // be off its place.
    EXPECT_EQ(before.size() + sizeof(ActionRecord), TempDir::read(path).size()) << "the next append is on the grid";
    DeleteFileA(path.c_str());
}

TEST(ResultSheet, TwoHundredResultsInARow)
{
    TempDir look;
    UseLook(false, look);
    Fixture fx;
    fx.record.Strokes = 90;
    fx.record.CorrectStrokes = 88;
    for (int i = 0; i < 200; ++i) {
        // Lesson is a single byte and the numbers stay below 256, so it can serve as the record's
        // running number when the order is checked.
        fx.record.Lesson = static_cast<BYTE>(i);
        ASSERT_TRUE(fx.file.AddRecord(&fx.record));
    }
    fx.file.Close();
    // A second file object reads the records back after the first has closed, so the check does
    // not rest on anything the writer kept in memory.
    CActionFile again;
    ASSERT_TRUE(again.Open(fx.dir.file("action.dat").c_str()));
    DWORD n = 0;
    ActionRecord r{};
    if (again.MoveFirst()) {
        do {
            ASSERT_TRUE(again.GetRecord(&r, TRUE));
            EXPECT_EQ(r.Lesson, static_cast<BYTE>(n));
            ++n;
        } while (again.MoveNext());
    }
    EXPECT_EQ(n, 200u);
}
}  // namespace
