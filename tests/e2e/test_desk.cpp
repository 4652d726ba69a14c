// The typing desk of the real program with a remembered user: the home menu, each exercise mode
// typed with real keystrokes (SendInput), and what the program counted, read from the state file
// the program writes for tests (KEYLOOM_TEST_STATE) and from its exercise record.
#include "DeskDriver.h"

namespace {
using Desk = DeskDriver;

// The desk's menu items, where the built-in look puts them (desk coordinates).
const POINT kTutorialItem{140, 157}, kExamineItem{244, 245}, kReviewItem{558, 395};
// The bottom row's third place: Visited us at home, Next Lesson in tutorials.
const POINT kVisitedUsItem{505, 508}, kNextLessonItem{505, 508};
}  // namespace

TEST_F(Desk, HomeMenuHoverAndTheQuitQuestion)
{
    HWND main = StartDesk([](UserRecord& u) { u.ChoiceLessonAtStartup = 0; });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Shot(main, "desk_home.bmp");

    // Hovering a menu item shows its tip in the panel.
    POINT p = kTutorialItem;
    ClientToScreen(main, &p);
    SetCursorPos(p.x - 3, p.y);
    SetCursorPos(p.x, p.y);
    EXPECT_TRUE(WaitUntil([&] { return StateText(State(), "tip") == "Train tips"; }, 3000)) << StateText(State(), "tip");
    Shot(main, "desk_home_hover.bmp");

    // Visited us has a place of its own on the bottom row: a real click reaches its command.
    Click(main, kVisitedUsItem.x, kVisitedUsItem.y);
    EXPECT_TRUE(WaitState("command", 32773)) << "Visited us";
    SetCursorPos(0, 0);
    SetForegroundWindow(main);

    // Esc on the home menu asks whether to quit; No keeps the program, Yes quits it.
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Do you want to quit the program?(Yes or No)", KeyloomProcess::MessageText(box));
    KeyloomProcess::PressButton(box, IDNO);
    EXPECT_TRUE(WaitUntil([&] { return run.WaitForMessageBox(0) == nullptr; }, 3000));
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(0, StateInt("typed"));
    SetForegroundWindow(main);
    Key(VK_ESCAPE);
    box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    EXPECT_EQ(0, run.WaitForExit());
}

TEST_F(Desk, KeyboardLessonTypedToTheEndWithWrongKeysAndBackspaces)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 1;   // the shipped English course
        u.Train_Lesson = 0;
        u.Train_GenerateSize = 24;
        u.AllowBackspace = 1;
        u.AllowErrorKey = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    auto state = State();
    const std::string text = Text();
    ASSERT_EQ(24u, text.size());
    EXPECT_EQ(10, StateInt("type"));
    EXPECT_EQ(1, StateInt("clockPaused")) << "the clock waits for the first key";
    EXPECT_EQ(1, StateInt("clockLed"));
    EXPECT_EQ(1, StateInt("keyboardShown"));
    EXPECT_EQ(0, StateInt("view"));
    EXPECT_EQ(std::string(1, text[0]), StateText(state, "hint")) << "the first key is hinted";
    EXPECT_NE("-1,-1", StateText(state, "fingers")) << "the finger of the first key is shown";
    EXPECT_EQ("Strike count", StateText(state, "meterCaption"));
    Shot(main, "desk_tutorial.bmp");

    // A wrong key, taken back; then the text with one wrong key left standing.
    const char wrong = text[0] == 'z' ? 'x' : 'z';
    KeyDownUp(LOBYTE(VkKeyScanA(wrong)), false);   // held down for the picture of the wrong key
    ASSERT_TRUE(WaitTyped(1));
    EXPECT_EQ(0, StateInt("correct"));
    EXPECT_EQ(0, StateInt("clockPaused")) << "the first key starts the clock";
    Shot(main, "desk_tutorial_wrong.bmp");
    KeyDownUp(LOBYTE(VkKeyScanA(wrong)), true);
    Key(VK_BACK);
    ASSERT_TRUE(WaitTyped(0));
    Type(text.substr(0, 10));
    ASSERT_TRUE(WaitTyped(10));
    EXPECT_EQ(10, StateInt("correct"));
    EXPECT_EQ(std::string(1, text[10]), StateText(State(), "hint"));
    EXPECT_EQ("10", StateText(State(), "meterValue")) << "the meter counts the strokes of English text";
    Shot(main, "desk_tutorial_typing.bmp");
    WaitUntil([] { return false; }, 1100);   // a second of typing
    std::string rest = text.substr(10);
    rest[3] = rest[3] == 'z' ? 'x' : 'z';
    const size_t storedBefore = StoredRecords().size();
    Type(rest);
    // The last character ends the exercise in the result sheet; Close with "back to the desk"
    // goes home and the record is stored.
    HWND sheet = WaitForResultSheet(run);
    ASSERT_NE(nullptr, sheet) << "the last character ends the exercise in the result sheet";
    EXPECT_EQ(5, StateInt("endReason"));
    ResultSheetView view = ReadResultSheet(sheet);
    EXPECT_EQ("24 Chars", view.total);
    EXPECT_EQ("5 ( 1 error * 5 )", view.errorHits);
    EXPECT_EQ(0u, view.comment.find("You complete all content.")) << view.comment;
    EXPECT_TRUE(view.save);
    Shot(sheet, "desk_result_sheet.bmp");
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_DESK));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitState("mode", 0)) << "mode " << StateInt("mode") << ", results " << StateInt("results");

    ActionRecord r = Record();
    EXPECT_EQ(7, r.UserID);
    EXPECT_EQ(10, r.ContentType);
    EXPECT_STREQ("Tutorial\\English.btf", r.FileName);
    EXPECT_NE(0, r.StartTime.wYear);
    EXPECT_EQ(24u, r.Strokes);
    EXPECT_EQ(23u, r.CorrectStrokes);
    EXPECT_GE(r.Duration, 1000u);
    EXPECT_EQ(0u, r.Duration % 1000);
    // Every stroke after the first was timed, charged to the character expected.
    int timed = 0;
    for (int c = 0; c < 256; ++c) timed += r.KeyCount[c];
    EXPECT_GE(timed, 20);
    EXPECT_GT(r.KeyDelay[(BYTE)text[11]], 0);
    std::vector<ActionRecord> stored = StoredRecords();
    ASSERT_EQ(storedBefore + 1, stored.size());
    EXPECT_EQ(0, memcmp(&stored.back(), &r, sizeof r)) << "action.dat holds the exercise's record";
    EXPECT_TRUE(run.Running());
}

TEST_F(Desk, WubiLessonTypedAsCodesThroughTheLessonsOwnCodeInput)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 2;   // the shipped Wubi 86 course, with its own code file
        u.AllowTutorialTips = 0;    // its description does not open before the lesson
        u.Train_Lesson = 0;
        u.Train_GenerateSize = 20;
        u.AllowErrorKey = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ(20, StateInt("type"));
    EXPECT_EQ(StateText(State(), "codetip"), StateText(State(), "meterValue")) << "the meter shows the code";
    Shot(main, "desk_wubi.bmp");

    // Each character is typed as the code the desk shows; code letters are not judged.
    for (int i = 0; i < 3; ++i) {
        std::string code = StateText(State(), "codetip");
        ASSERT_FALSE(code.empty()) << "character " << i;
        Type(code.substr(0, code.size() - 1));
        WaitUntil([] { return false; }, 150);
        EXPECT_EQ(i, StateInt("typed")) << "code letters are collected, not judged";
        Type(code.substr(code.size() - 1));
        ASSERT_TRUE(WaitTyped(i + 1)) << code;
        EXPECT_EQ(i + 1, StateInt("correct")) << code;
    }
    Shot(main, "desk_wubi_typing.bmp");
    ActionRecord r = Record();
    EXPECT_EQ(20, r.ContentType);
    EXPECT_NE(0, r.StartTime.wYear);
}

TEST_F(Desk, TestTextEscQuestionPausesAndResumes)
{
    HWND main = StartDesk([&](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, OnlyText("TestText\\English 01 - Common Words (easy).txt").c_str());
        u.Data_GenerateType = 0;
        u.AllowErrorKey = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptChoice(kTextChoice));
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(30, StateInt("type"));
    EXPECT_EQ(12 * 60, StateInt("clockLimit"));
    EXPECT_EQ(1, StateInt("clockPaused"));
    const std::string text = Text();
    ASSERT_GE(text.size(), 12u);
    Type(text.substr(0, 6));
    ASSERT_TRUE(WaitTyped(6));
    EXPECT_EQ(0, StateInt("clockPaused"));
    Shot(main, "desk_test.bmp");

    // Esc asks; while the question is open the exercise stands still; No goes on typing.
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Do you want to abort?(Yes or No)", KeyloomProcess::MessageText(box));
    EXPECT_TRUE(WaitState("clockPaused", 1));
    int pausedAt = StateInt("clockMs");
    WaitUntil([] { return false; }, 1200);
    EXPECT_EQ(pausedAt, StateInt("clockMs")) << "the clock does not run behind the question";
    KeyloomProcess::PressButton(box, IDNO);
    EXPECT_TRUE(WaitState("clockPaused", 0));
    SetForegroundWindow(main);
    Type(text.substr(6, 6));
    ASSERT_TRUE(WaitTyped(12));
    EXPECT_EQ(12, StateInt("correct"));

    // Yes stops the test: the record holds what was typed.
    Key(VK_ESCAPE);
    box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    ResultSheetView view = AnswerResultSheet(run, SHEET_DESK);
    ASSERT_NE(nullptr, view.sheet) << "a stopped test ends in the result sheet";
    EXPECT_TRUE(view.answered);
    EXPECT_EQ("12 Chars", view.total);
    ASSERT_TRUE(WaitState("mode", 0));
    EXPECT_EQ(3, StateInt("endReason"));
    ActionRecord r = Record();
    EXPECT_EQ(30, r.ContentType);
    EXPECT_EQ(12u, r.Strokes);
    EXPECT_EQ(12u, r.CorrectStrokes);
    EXPECT_GE(r.Duration, 1000u);
}

TEST_F(Desk, FreeTyping)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 2;
        strcpy(u.TestFile_Path_2, "TestText\\");
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptFreeTyping());
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(99, StateInt("type"));
    Type("free words");
    ASSERT_TRUE(WaitTyped(10));
    Key(VK_BACK);
    ASSERT_TRUE(WaitTyped(9));
    Shot(main, "desk_free.bmp");
    WaitUntil([] { return false; }, 1100);
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    ResultSheetView view = AnswerResultSheet(run, SHEET_DESK);
    ASSERT_NE(nullptr, view.sheet);
    EXPECT_TRUE(view.answered);
    EXPECT_EQ("9 Chars", view.total);
    ASSERT_TRUE(WaitState("mode", 0));
    ActionRecord r = Record();
    EXPECT_EQ(99, r.ContentType);
    EXPECT_EQ(9u, r.Strokes);
    EXPECT_EQ(9u, r.CorrectStrokes) << "free typing counts every stroke correct";
}

TEST_F(Desk, WindowedAndFullScreenLayoutsSkinAndColourShift)
{
    struct Case {
        const char* shot;
        int fullScreen;
        const char* skin;
        int hue, saturation;
    } cases[] = {
        {"desk_windowed.bmp", 0, "", 0, 0},
        {"desk_fullscreen_lagoon.bmp", 1, "Lagoon", 0, 0},
        {"desk_colour_shift.bmp", 0, "", 120, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        HWND main = StartDesk([&](UserRecord& u) {
            u.ChoiceLessonAtStartup = 0;
            u.FullScreen = c.fullScreen;
            strcpy(u.Skin_Filename, c.skin);
            u.SkinHue = c.hue;
            u.SkinSaturation = c.saturation;
        });
        ASSERT_NE(nullptr, main);
        ASSERT_TRUE(WaitState("mode", 0));
        RECT client;
        GetClientRect(main, &client);
        if (c.fullScreen) {
            RECT work;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            RECT window;
            GetWindowRect(main, &window);
            EXPECT_EQ(work.right - work.left, window.right - window.left);
            EXPECT_EQ(work.bottom - work.top, window.bottom - window.top);
            EXPECT_EQ(0, GetWindowLongA(main, GWL_STYLE) & WS_CAPTION);
            // Black around the centred 800 x 572 desk.
            WaitUntil([] { return false; }, 300);
            const int left = (client.right - 800) / 2, top = (client.bottom - 572) / 2;
            EXPECT_EQ(RGB(0, 0, 0), KeyloomProcess::ClientPixel(main, left - 2, client.bottom / 2));
            EXPECT_EQ(RGB(0, 0, 0), KeyloomProcess::ClientPixel(main, client.right / 2, top - 2));
            EXPECT_NE(RGB(0, 0, 0), KeyloomProcess::ClientPixel(main, left + 400, top + 300));
        } else {
            EXPECT_EQ(800, client.right);
            EXPECT_EQ(572, client.bottom);
        }
        Shot(main, c.shot);
        if (!c.fullScreen && !c.hue) {
            // The look draws the windowed frame's caption buttons; its maximize button is the
            // system's maximize command, which goes full screen.
            RECT window;
            GetWindowRect(main, &window);
            POINT max{-1, -1};
            for (int x = window.right - 1; x > window.left && max.x < 0; --x)
                for (int y = window.top; y < window.top + 40 && max.x < 0; ++y)
                    if (SendMessageA(main, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMAXBUTTON) max = POINT{x - 3, y + 3};
            ASSERT_GE(max.x, 0) << "no maximize button";
            EXPECT_EQ(HTMAXBUTTON, SendMessageA(main, WM_NCHITTEST, 0, MAKELPARAM(max.x, max.y)));
            realinput::ClickScreen(max);
            RECT work;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            EXPECT_TRUE(WaitUntil([&] {
                RECT now;
                GetWindowRect(main, &now);
                return now.right - now.left == work.right - work.left && now.bottom - now.top == work.bottom - work.top;
            }, 3000)) << "full screen";
            EXPECT_EQ(0, GetWindowLongA(main, GWL_STYLE) & WS_CAPTION);
        }
        run.Kill();
    }
}

TEST_F(Desk, TutorialCommandsMoveBetweenLessonsAndTrainings)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 1;   // the lesson choice opens at once, on the current lesson
        u.Tutorial_FileIndex = 1;
        u.Train_Lesson = 0;
        u.ColligateTrain = 0;
        u.AlwaysColligateTrain = 0;
        u.Train_Time = 0;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ(0, StateInt("lesson"));
    EXPECT_EQ(3 * 60, StateInt("clockLimit")) << "a lesson time of 0 is 3 minutes";
    // Real clicks on the bottom row: the desk posts each command to the frame, which hands it to
    // the desk first.
    const POINT next = kNextLessonItem, training{67, 508}, back{729, 508};
    Click(main, next.x, next.y);
    EXPECT_TRUE(WaitState("command", 32779)) << "Next Lesson";
    struct Step { const char* what; int lesson, type; } steps[] = {
        {"Next Lesson", 1, 10},
        {"Comprehensive", 1, 11},
        {"Base Train", 1, 10},
    };
    bool first = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (!first) Click(main, training.x, training.y);
        first = false;
        EXPECT_TRUE(WaitUntil([&] { return StateInt("lesson") == s.lesson && StateInt("type") == s.type; }, 15000))
            << StateInt("lesson") << " " << StateInt("type");
        EXPECT_EQ(1, StateInt("mode"));
    }
    // Two quick clicks on one item are two commands, not a click and a lost double-click.
    Click(main, next.x, next.y);
    Click(main, next.x, next.y);
    EXPECT_TRUE(WaitUntil([&] { return StateInt("lesson") == 3; }, 5000)) << StateInt("lesson");
    // Once typing has begun, Stop takes Back's place.
    Type("x");
    ASSERT_TRUE(WaitTyped(1));
    EXPECT_EQ(1, StateInt("typingMenu"));
    Click(main, back.x, back.y);
    // One stroke in under half a second has no duration and shows no result; a slower machine
    // may show one.
    EXPECT_TRUE(WaitUntil([&] { return StateInt("mode") == 0 || StateInt("results") == 1; }, 15000));
    if (StateInt("results") == 1) EXPECT_TRUE(AnswerResultSheet(run, SHEET_DESK).answered);
    ASSERT_TRUE(WaitState("mode", 0));
    EXPECT_EQ(2, StateInt("endReason"));
}

TEST_F(Desk, ReviewOfTheSlowestKeysOfTheLastStoredExercise)
{
    // One stored exercise of this user whose slowest keys were 'k' and 'd'; one of another user.
    RecordFileHeader h = {};
    strcpy(h.Tag, "ACTION");
    h.Version = 256;
    h.RecordCount = 2;
    std::string bytes(RecordFileHeader::DataOffset, '\0');
    memcpy(&bytes[0], &h, sizeof h);
    ActionRecord mine, other;
    memset(&mine, 0, sizeof mine);
    memset(&other, 0, sizeof other);
    mine.UserID = 7;
    mine.ContentType = 10;
    mine.KeyDelay['k'] = 900;
    mine.KeyDelay['d'] = 700;
    other.UserID = 8;
    other.ContentType = 10;
    other.KeyDelay['q'] = 990;
    bytes += std::string((const char*)&mine, sizeof mine) + std::string((const char*)&other, sizeof other);
    run.WriteFile("SysDat\\action.dat", bytes);

    HWND main = StartDesk([](UserRecord& u) { u.ChoiceLessonAtStartup = 0; u.Review_Duration = 0; });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kReviewItem.x, kReviewItem.y);
    ASSERT_TRUE(WaitState("mode", 3));
    EXPECT_EQ(33, StateInt("type"));
    EXPECT_EQ(3 * 60, StateInt("clockLimit"));
    const std::string text = Text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(std::string::npos, text.find_first_not_of("kd \n\r\t")) << text;
    Shot(main, "desk_review.bmp");
    Type(text.substr(0, 5));
    ASSERT_TRUE(WaitTyped(5));
    EXPECT_EQ(5, StateInt("correct")) << "[" << text << "]";
}

TEST_F(Desk, InputMethodHotKeysShowAndHideTheBarOnlyDuringChineseExercises)
{
    HWND main = StartDesk([&](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.UseInternalIME = 1;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, OnlyText("TestText\\Chinese 04 - Tao Hua Yuan Ji (classical, medium).txt").c_str());
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    auto ctrlSpace = [] {
        KeyDownUp(VK_CONTROL, false);
        KeyDownUp(VK_SPACE, false);
        KeyDownUp(VK_SPACE, true);
        KeyDownUp(VK_CONTROL, true);
    };
    ctrlSpace();
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(0, StateInt("imeBar")) << "the idle desk takes no hot key";

    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptChoice(kTextChoice));
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(31, StateInt("type"));
    EXPECT_EQ(1, StateInt("imeBar")) << "a Chinese test shows the bar";
    ctrlSpace();
    EXPECT_TRUE(WaitState("imeBar", 0));
    ctrlSpace();
    EXPECT_TRUE(WaitState("imeBar", 1));
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    ASSERT_TRUE(WaitState("mode", 0));
    EXPECT_EQ(0, StateInt("imeBar")) << "home hides the bar";
}
