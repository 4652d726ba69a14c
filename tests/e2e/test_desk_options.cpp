// The desk's option sheets, its configuration sheet, mute, tips, music and help in the real
// program, worked with real clicks and keys (SendInput): a sheet open in the middle of a lesson
// costs no time, OK before and after the first key, Cancel, every page of the configuration
// applied at once and still there after a restart (user.dat read back), mute in a game, a tip
// of two lines and its pages, and music that fails to play.
#include "DeskKeysDriver.h"
#include "DialogDriver.h"
#include <fstream>
#include <iterator>

namespace {
// DeskButton looks up the help, tip and mute values as control ids of child windows, while Quit
// sends ID_DESK_QUIT as a command. They are written out as numbers here, so a changed id in the
// program has to be changed here as well.
enum { ID_DESK_HELP = 108, ID_DESK_NEXT_TIP = 109, ID_DESK_PREV_TIP = 110, ID_DESK_MUTE = 111,
       ID_DESK_QUIT = 32772, ID_DESK_CONFIGURATION = 32776, ID_DESK_TUTORIAL_CONFIG = 32783,
       ID_DESK_TEST_CONFIG = 32785, ID_DESK_REVIEW_CONFIG = 32788 };

// Where the built-in look puts the menu items (frame client coordinates): Configuration at home
// and Config in an exercise share the bottom row's fourth place.
const POINT kTutorialItem{140, 157}, kExamineItem{244, 245}, kReviewItem{558, 395};
const POINT kConfigurationItem{614, 508}, kConfigItem{614, 508}, kGameItem{410, 344};

// Every descendant window of root with the control id, the visible one first.
struct FoundControl {
    // id has to stay the first member, because FindControl fills the struct as FoundControl f{id}.
    // Both handles start null and remain so when no window matches.
    int id;
    HWND visible = nullptr, any = nullptr;
};
// Callback for EnumChildWindows, which also walks the children of children. It returns TRUE even
// after a match, since a hidden control with the same id may be met before the visible one.
BOOL CALLBACK MatchControl(HWND w, LPARAM p)
{
    auto& f = *reinterpret_cast<FoundControl*>(p);
    if (GetDlgCtrlID(w) != f.id) return TRUE;
    if (!f.any) f.any = w;
    if (!f.visible && IsWindowVisible(w)) f.visible = w;
    return TRUE;
}
// Falls back to a hidden match because a sheet's pages that are not in front are hidden, and the
// tests need their controls before the page is shown. Null means that no descendant has the id.
HWND FindControl(HWND root, int id)
{
    FoundControl f{id};
    EnumChildWindows(root, MatchControl, reinterpret_cast<LPARAM>(&f));
    return f.visible ? f.visible : f.any;
}

// The page of a sheet that holds the control with this id.
HWND PageWith(HWND sheet, int uniqueId)
{
    // The page is taken to be the direct parent of the control, so the id must occur on one page
    // alone; with a shared id the page in front would win. Null means the sheet has no such page,
    // which the review test uses to show that the view page is absent.
    HWND control = FindControl(sheet, uniqueId);
    return control ? GetParent(control) : nullptr;
}

// Clicks along the tab strip until the page shows.
bool ShowPage(HWND sheet, HWND page)
{
    // A page already in front needs no click, so callers may call this without knowing which page
    // the sheet opened on.
    if (IsWindowVisible(page)) return true;
    HWND strip = GetDlgItem(sheet, 1000);
    RECT rc;
    if (!strip || !GetWindowRect(strip, &rc)) return false;
    // The widths of the tabs are not known here, so the strip is probed every 16 pixels, with 250
    // ms after each click for the page to appear. A strip from 100 to 400 gets clicks at 112, 128
    // and so on up to 384: 18 clicks, about 4.5 seconds when the page never shows.
    for (int x = rc.left + 12; x < rc.right - 10; x += 16) {
        ClickAt(x, rc.top + 9);
        if (WaitUntil([&] { return IsWindowVisible(page) != FALSE; }, 250)) return true;
    }
    return false;
}

// Replaces the text of an edit as a user would: End, Shift+Home and Delete clear the old content
// before the new characters are typed. Without the clearing, typing 5 into a field that holds 3
// would give a two-digit number.
void TypeInto(HWND edit, const std::string& text)
{
    ClickOn(edit);
    Key(VK_END);
    Key(VK_HOME, VK_SHIFT);
    Key(VK_DELETE);
    for (char c : text) {
        // VkKeyScanA packs the virtual key into the low byte and the modifiers into the high byte,
        // where bit 0 is Shift. The L of a font name is therefore sent as Shift+L, a digit on a US
        // layout as the bare key. Ctrl and Alt bits are dropped, so text that needs AltGr cannot
        // be typed this way.
        SHORT k = VkKeyScanA(c);
        Key(LOBYTE(k), (HIBYTE(k) & 1) ? VK_SHIFT : 0);
    }
}

// A drop-down list's item chosen with keys: the list opened, Home, down n times, Enter.
void ChooseItem(HWND combo, int index)
{
    ClickOn(combo);
    Key(VK_HOME);
    // Home makes the count independent of the item selected before: index 2 means two Downs from
    // the top, index 0 none.
    for (int i = 0; i < index; ++i) Key(VK_DOWN);
    Key(VK_RETURN);
    // Injected keys are handled by the other process in its own time; the short sleep lets the
    // list close before the next click is sent.
    Sleep(200);
}

// The item of another process's list whose text has this length: the texts themselves do not
// cross the process boundary whole here, their lengths do.
int ItemOfLength(HWND combo, int length)
{
    // The first item of the wanted length wins and -1 means none. "English Dvorak" has 14
    // characters, so a caller that depends on the exact item must check the result by another way,
    // as the configuration test does with the stored layout name.
    const int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (SendMessageA(combo, CB_GETLBTEXTLEN, i, 0) == length) return i;
    return -1;
}

// The condition stays false, so WaitUntil runs for its full time. The return value carries no
// information and callers ignore it.
bool Pause(DWORD ms) { return WaitUntil([] { return false; }, ms); }

// Clicks a point of the desk: the frame's child of 800 x 572, which full screen centres.
void ClickDesk(HWND main, POINT pt)
{
    // A frame is disabled while a modal window it owns is open, and a click on it would then be
    // lost. The result is not checked: after ten seconds the click is sent anyway.
    WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, 10000);
    HWND desk = nullptr;
    // Only direct children are looked at, and the desk is recognised by its client size, so a
    // change of that size must be made here too.
    for (HWND w = GetWindow(main, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT rc;
        GetClientRect(w, &rc);
        if (rc.right == 800 && rc.bottom == 572) desk = w;
    }
    // Turns the desk's own coordinates into screen ones. With the child's corner at (560, 254),
    // the tutorial item at (140, 157) is clicked at (700, 411). When no child has the size, the
    // point counts from the frame's client area.
    ClientToScreen(desk ? desk : main, &pt);
    realinput::ClickScreen(pt);
}

// Fixture of the option tests. StartDesk or Tutorial brings the desk up, OpenSheet opens the
// exercise's sheet, and a test that checks what the options left behind calls Quit before
// StoredUser, so that the process has ended and user.dat is no longer being written.
class DeskOptions : public DeskKeysDriver {
protected:
    // The user's record as user.dat holds it now.
    UserRecord StoredUser() const
    {
        UserRecord u;
        // A file that does not open gives back a record of zeros, so a later check for a duration
        // of 5 or a font size of 24 fails plainly instead of comparing stray memory.
        memset(&u, 0, sizeof u);
        CUserInfoFile file;
        if (!file.Open(run.file("SysDat\\user.dat").c_str())) return u;
        // The records are read one after the other until the one of user 7, the user these tests
        // run as; each overwrites u in turn.
        for (DWORD i = 0; i < file.m_nCount; ++i)
            if (file.MoveTo(static_cast<int>(i)) && file.GetRecord(&u, TRUE) && u.UserID == 7) break;
        file.Close();
        return u;
    }
    // Quits through the menu's Quit command and waits for the program to end.
    void Quit(HWND main)
    {
        Command(main, ID_DESK_QUIT);
        // The question is optional: when no box shows up within three seconds the program is
        // expected to end by itself. An exit code other than 0 fails the test, but the caller
        // still goes on to its next lines.
        if (HWND box = run.WaitForMessageBox(3000)) KeyloomProcess::PressButton(box, IDYES);
        EXPECT_EQ(0, run.WaitForExit(20000));
    }
    // Starts the program again on the user.dat it left.
    HWND Restart()
    {
        // The state file of the earlier run must go first. Otherwise State() would return its old
        // content, the wait below would end at once, and the test would judge values the new
        // process never wrote.
        DeleteFileA(m_state.c_str());
        EXPECT_TRUE(run.Start());
        HWND main = run.WaitForWindow(kDeskTitle);
        if (main) {
            // Keystrokes sent with SendInput go to the foreground window, so the new frame is
            // brought there before a test types.
            SetForegroundWindow(main);
            WaitUntil([&] { return !State().empty(); }, 5000);
        }
        return main;
    }
    // The option sheet of the running exercise, opened with a click on its menu item.
    HWND OpenSheet(HWND main, const char* caption)
    {
        // Uses the frame's coordinates through Click, so it fits a desk that is not centred in
        // full screen. Null comes back when no window with the caption opens within ten seconds.
        Click(main, kConfigItem.x, kConfigItem.y);
        return run.WaitForWindow(caption, 10000);
    }
    // Starts the desk and goes on into a running tutorial lesson. It uses EXPECT rather than
    // ASSERT because a gtest ASSERT cannot be used in a function that returns a value; a null
    // return means the desk did not start.
    HWND Tutorial(const std::function<void(UserRecord&)>& change = nullptr)
    {
        HWND main = StartDesk([&](UserRecord& u) {
            u.ChoiceLessonAtStartup = 0;
            u.Tutorial_FileIndex = 1;
            u.Train_Lesson = 0;
            u.Train_GenerateSize = 40;
            u.Train_Time = 3;
            u.AllowErrorKey = 1;
            // The test's own changes run last and so override the defaults above, as when the mute
            // test sets the view to 3.
            if (change) change(u);
        });
        if (!main) return nullptr;
        EXPECT_TRUE(WaitState("mode", 0));
        Click(main, kTutorialItem.x, kTutorialItem.y);
        EXPECT_TRUE(AcceptChoice(kLessonChoice));
        EXPECT_TRUE(WaitState("mode", 1));
        return main;
    }
    // Ends a running exercise from the keyboard and waits until the desk is home again, so that
    // Record and StoredRecords can be read afterwards. A failing ASSERT leaves this helper only;
    // the calling test continues.
    void StopAndStore()
    {
        Key(VK_ESCAPE);
        HWND box = run.WaitForMessageBox();
        ASSERT_NE(nullptr, box);
        KeyloomProcess::PressButton(box, IDYES);
        const ResultSheetView sheet = AnswerResultSheet(run, SHEET_DESK);
        EXPECT_TRUE(sheet.answered) << sheet.failure;
        ASSERT_TRUE(WaitState("mode", 0));
    }
};
}  // namespace

// The sheet is held open for ten seconds, and each limit below lies well under that, so a clock
// that kept running would break it clearly, while slow window handling would not.
TEST_F(DeskOptions, ASheetOpenTenSecondsInTheMiddleOfALessonCostsNoTime)
{
    HWND main = Tutorial();
    ASSERT_NE(nullptr, main);
    const std::string text = Text();
    ASSERT_GE(text.size(), 6u);
    Type(text.substr(0, 2));
    ASSERT_TRUE(WaitTyped(2));
    Pause(300);
    // Taken before the sheet opens; the 1500 ms added in the later check cover the time until the
    // clock stands still. From 800 ms the limit is 2300, while a clock running under the sheet
    // would show more than 10800.
    const int msBefore = StateInt("clockMs");
    HWND sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    EXPECT_TRUE(WaitState("clockPaused", 1, 3000)) << "the clock stands still under the sheet";
    Shot(sheet, "options_tutorial_sheet.bmp");
    Pause(10000);
    EXPECT_LT(StateInt("clockMs"), msBefore + 1500);
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
    // The sheet had the keyboard; without this the next key might not reach the lesson.
    SetForegroundWindow(main);
    Pause(200);
    Type(text.substr(2, 1));
    ASSERT_TRUE(WaitTyped(3));
    EXPECT_EQ(text.substr(0, 3), Typed()) << "the lesson went on";
    StopAndStore();
    const ActionRecord r = Record();
    EXPECT_LT(r.Duration, 8000u) << "the ten seconds under the sheet are not typing time";
    // The delays are indexed by character code. The cast to BYTE keeps a character above 127 from
    // becoming a negative index. text[2] is the key typed right after the sheet closed, so a
    // counted pause would show up in its delay.
    EXPECT_LT(r.KeyDelay[(BYTE)text[2]], 5000) << "nor a delay of the key after it";
    const std::vector<ActionRecord> stored = StoredRecords();
    // back() on an empty vector is undefined, so the test stops here when nothing was stored.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(r.Duration, stored.back().Duration);
}

TEST_F(DeskOptions, AQuitWhileTheSheetIsOpenWaitsForIt)
{
    HWND main = Tutorial();
    ASSERT_NE(nullptr, main);
    HWND sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    // The message is posted and not sent, so the test does not block while the frame deals with it
    // under the open sheet.
    PostMessageA(main, WM_CLOSE, 0, 0);
    // Gives a quit that did not wait the time to take effect; checked at once, a program about to
    // end would still count as running.
    Pause(1500);
    EXPECT_TRUE(run.Running()) << "the quit waits for the sheet";
    EXPECT_TRUE(IsWindow(sheet) && IsWindowVisible(sheet));
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    // No further quit command is sent after Cancel, so the exit can be put down to the request
    // posted earlier.
    EXPECT_EQ(0, run.WaitForExit(20000)) << "the held quit runs once the sheet is closed";
    EXPECT_EQ(1u, StoredUser().TimesUsage) << "and the user was saved";
}

// The lesson's text serves as the mark of a restart: the same text means the lesson went on, a
// different one that it began anew. The durations 9 and 5 tell the cancelled entry from the
// accepted one in the stored record.
TEST_F(DeskOptions, OkBeforeTheFirstKeyRestartsAfterItOnlyTheOptionsChangeAndCancelChangesNothing)
{
    HWND main = Tutorial();
    ASSERT_NE(nullptr, main);
    const std::string first = Text();

    // Cancel with a changed duration: nothing changes.
    HWND sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    HWND typing = PageWith(sheet, 1124);
    ASSERT_NE(nullptr, typing);
    TypeInto(GetDlgItem(typing, 1124), "9");
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
    EXPECT_EQ(first, Text());

    // OK before the first key: a new text and the new duration.
    sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    // The sheet was closed and opened again, so its windows are new and the page has to be looked
    // up afresh; the handle from the first sheet is dead.
    typing = PageWith(sheet, 1124);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(typing, 1124))) << "nothing typed yet: the duration is open";
    TypeInto(GetDlgItem(typing, 1124), "5");
    ClickOn(GetDlgItem(sheet, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return Text() != first; }, 5000)) << "restarted with a new text";
    const std::string second = Text();

    // After the first key: the lesson goes on; the duration cannot change, the view can.
    SetForegroundWindow(main);
    Type(second.substr(0, 1));
    ASSERT_TRUE(WaitTyped(1));
    sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    typing = PageWith(sheet, 1124);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(typing, 1124))) << "the lesson has begun";
    HWND view = PageWith(sheet, 1053);
    ASSERT_TRUE(ShowPage(sheet, view));
    TypeInto(GetDlgItem(view, 1033), "24");
    Shot(sheet, "options_tutorial_view_page.bmp");
    ClickOn(GetDlgItem(sheet, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
    // A restart would come shortly after the sheet closes. The pause gives it time to show,
    // because comparing the text at once could pass too early.
    Pause(500);
    EXPECT_EQ(second, Text()) << "no restart";
    EXPECT_EQ(1, StateInt("typed"));
    Shot(main, "options_tutorial_font_24.bmp");
    Quit(main);
    const UserRecord u = StoredUser();
    // 5 comes from the sheet confirmed before the first key. The 9 was cancelled, and the field
    // was locked in the third sheet.
    EXPECT_EQ(5, u.Train_Time);
    EXPECT_EQ(24, u.Font_Size);
}

namespace {
// The desk's small buttons are its children with their command ids.
HWND DeskButton(HWND main, int id) { return FindControl(main, id); }

// Builds 14 lines joined by a backslash and the letter n as two characters, not by a real line
// break, which would end the tip in the tips file. The tip is long enough to need more than one
// page.
std::string LongTip()
{
    std::string tip;
    for (int i = 1; i <= 14; ++i) tip += (i > 1 ? "\\n" : "") + std::string("Tip line number ") + std::to_string(i);
    return tip;
}
}  // namespace

TEST_F(DeskOptions, ATipWithABackslashNShowsTwoLines)
{
    // The first separator reaches the file as a backslash and an n and stays inside the tip; the
    // real line break after "Beta words" ends it and begins the second tip. The file is written
    // before StartDesk so that the desk finds it at its start.
    run.WriteFile("SysDat\\gbo_tipsofday.txt", "Alpha words\\nBeta words\nAnother tip\n");
    WritePrivateProfileStringA("General", "FirstUse", "1", ConfigIni().c_str());
    HWND main = StartDesk([](UserRecord& u) { u.ChoiceLessonAtStartup = 0; });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    // The state file shows the break inside the tip as a blank, so the text alone does not prove
    // two lines; tipLines below does.
    EXPECT_TRUE(WaitUntil([&] { return StateText(State(), "tip") == "Alpha words Beta words"; }, 5000))
        << StateText(State(), "tip");
    EXPECT_EQ(2, StateInt("tipLines"));
    EXPECT_EQ(1, StateInt("tipPages"));
    // FindControl also returns hidden windows, so this asks about the button itself: with one page
    // there is nothing to turn to in either direction.
    EXPECT_FALSE(IsWindowVisible(DeskButton(main, ID_DESK_NEXT_TIP)));
    EXPECT_FALSE(IsWindowVisible(DeskButton(main, ID_DESK_PREV_TIP)));
    Shot(main, "options_tip_two_lines.bmp");
}

TEST_F(DeskOptions, TheTipPagesTurnWithThePanelsButtons)
{
    run.WriteFile("SysDat\\gbo_tipsofday.txt", LongTip() + "\nAnother tip\n");
    WritePrivateProfileStringA("General", "FirstUse", "1", ConfigIni().c_str());
    HWND main = StartDesk([](UserRecord& u) { u.ChoiceLessonAtStartup = 0; });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    ASSERT_TRUE(WaitUntil([&] { return StateInt("tipLines") == 14; }, 5000)) << StateInt("tipLines");
    // The number of pages is read and not fixed, as it depends on how many lines fit the panel;
    // the test needs at least two.
    const int pages = StateInt("tipPages");
    ASSERT_GE(pages, 2);
    HWND next = DeskButton(main, ID_DESK_NEXT_TIP), prev = DeskButton(main, ID_DESK_PREV_TIP);
    ASSERT_TRUE(next && prev);
    EXPECT_TRUE(IsWindowVisible(next));
    EXPECT_FALSE(IsWindowVisible(prev));
    Shot(main, "options_tip_page_1.bmp");
    // tipPage counts from 0. With three pages the clicks lead to 1 and then 2; the next button is
    // still there on page 1 and gone on page 2. The loop below goes back over 1 to 0.
    for (int page = 1; page < pages; ++page) {
        ClickOn(next);
        ASSERT_TRUE(WaitState("tipPage", page, 3000)) << page;
        EXPECT_TRUE(IsWindowVisible(prev));
        EXPECT_EQ(page < pages - 1, IsWindowVisible(next) != FALSE) << page;
    }
    Shot(main, "options_tip_last_page.bmp");
    for (int page = pages - 2; page >= 0; --page) {
        ClickOn(prev);
        ASSERT_TRUE(WaitState("tipPage", page, 3000)) << page;
        EXPECT_TRUE(IsWindowVisible(next));
    }
    EXPECT_FALSE(IsWindowVisible(prev)) << "the first page has no way back";
}

TEST_F(DeskOptions, MuteInAGameSilencesGameAndMusicAndAPieceThatFailsDoesNotLoop)
{
    // Pieces that cannot play: each failure tries another a few times, then the music is silent.
    for (const char* name : {"music\\bk1.mid", "music\\bk2.mid", "music\\bk3.mid", "music\\mainbackgnd.mid"})
        run.WriteFile(name, "not a piece of music");
    HWND main = Tutorial([](UserRecord& u) {
        u.Train_ViewID = 3;   // the rescue game shows the lesson
        u.SoundOn = 1;
        u.AllowBackgndMusic = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("view", 3));
    EXPECT_EQ(0, StateInt("muted"));
    EXPECT_EQ(1, StateInt("gameSound"));
    // Three seconds let the failing tries run out; the count must then stand still for two more. A
    // player that retried without end would keep raising it.
    Pause(3000);
    const int settled = StateInt("musicPlays");
    Pause(2000);
    EXPECT_EQ(settled, StateInt("musicPlays")) << "failing pieces stopped being tried";

    HWND mute = DeskButton(main, ID_DESK_MUTE);
    ASSERT_NE(nullptr, mute);
    ClickOn(mute);
    ASSERT_TRUE(WaitState("muted", 1, 3000));
    EXPECT_EQ(0, StateInt("gameSound"));
    EXPECT_GT(StateInt("musicStops"), 0);
    Shot(main, "options_muted_game.bmp");
    // Read while muted, so the difference taken later holds just the starts that follow the
    // unmuting. From 4 before to 7 after it would be 3, within the range of 1 to 4.
    const int beforeUnmute = StateInt("musicPlays");
    ClickOn(mute);
    ASSERT_TRUE(WaitState("muted", 0, 3000));
    EXPECT_EQ(1, StateInt("gameSound"));
    EXPECT_TRUE(WaitUntil([&] { return StateInt("musicPlays") > beforeUnmute; }, 3000)) << "unmuted: a piece starts";
    Pause(4000);
    const int plays = StateInt("musicPlays") - beforeUnmute;
    EXPECT_GE(plays, 1);
    EXPECT_LE(plays, 4) << "a piece that fails is tried again only a few times";
    Quit(main);
    const UserRecord u = StoredUser();
    EXPECT_EQ(1, u.SoundOn);
    EXPECT_EQ(1, u.AllowBackgndMusic);
}

TEST_F(DeskOptions, HelpAndHomePageOpenThroughTheShell)
{
    HWND main = StartDesk([](UserRecord& u) { u.ChoiceLessonAtStartup = 0; });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    ClickOn(DeskButton(main, ID_DESK_HELP));
    // The shell opens the program folder's help file in the help viewer.
    HWND help = nullptr;
    // The condition stores the window as well as testing for it, so the wait's own result is not
    // needed. The search goes by title over all top-level windows, because the viewer does not
    // belong to the program under test.
    WaitUntil([&] { return (help = FindWindowA(nullptr, "Keyloom Help")) != nullptr; }, 15000);
    ASSERT_NE(nullptr, help) << "no help window";
    Shot(help, "options_help.bmp");
    DWORD pid = 0;
    GetWindowThreadProcessId(help, &pid);
    // The help window belongs to a process of its own that would outlive the test, and a later run
    // could then find the old window by its title. Its process is ended by the id read from the
    // window.
    if (HANDLE viewer = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
        TerminateProcess(viewer, 0);
        CloseHandle(viewer);
    }
    EXPECT_TRUE(WaitState("mode", 0));
}

TEST_F(DeskOptions, EveryPageOfTheConfigurationIsAppliedAtOnceAndKeptAfterARestart)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        // The start values differ from those the sheet will set, so a stored value can be put down
        // to the sheet: 0 becomes 1 for the speed unit, 3 becomes 5 for the train duration, 2
        // becomes 4 for the game speed.
        u.SpeedUnit_WPM = 0;
        u.SoundOn = 0;
        u.FullScreen = 0;
        u.SkinHue = 0;
        u.SkinSaturation = 0;
        strcpy(u.Keyboard_LayoutFile, "English US");
        u.IME_Codetip_File[0] = 0;
        u.Train_Time = 3;
        u.Train_ViewID = 0;
        u.Color_Background = RGB(255, 255, 255);
        u.GameSpeed_Level = 2;
        u.Tutorial_FileIndex = 3;   // the numeric-pad set, which suits every keyboard
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Shot(main, "options_config_before.bmp");
    Click(main, kConfigurationItem.x, kConfigurationItem.y);
    HWND sheet = run.WaitForWindow("Config", 10000);
    ASSERT_NE(nullptr, sheet);

    // Skin colour: hue at the left end of its slider; full screen.
    HWND colour = PageWith(sheet, 1172);
    ASSERT_TRUE(ShowPage(sheet, colour));
    Shot(sheet, "options_config_colour_page.bmp");
    RECT hue;
    GetWindowRect(GetDlgItem(colour, 1172), &hue);
    // Two pixels inside the left edge at half height, so the click still lands on the slider. The
    // record read at the end must hold a hue of -180.
    ClickAt(hue.left + 2, (hue.top + hue.bottom) / 2);
    ClickOn(GetDlgItem(colour, 1141), -40);

    // Configuration: words per minute, sounds on, the Dvorak layout, a code-tips table.
    HWND config = PageWith(sheet, 1057);
    ASSERT_TRUE(ShowPage(sheet, config));
    ClickOn(GetDlgItem(config, 1026), -40);
    ClickOn(GetDlgItem(config, 1072), -50);
    HWND layouts = GetDlgItem(config, 1032);
    // The start layout "English US" has 10 characters and the wanted one 14, so the length tells
    // them apart. The stored name is compared in full after the quit.
    const int dvorak = ItemOfLength(layouts, static_cast<int>(strlen("English Dvorak")));
    ASSERT_GE(dvorak, 0);
    ChooseItem(layouts, dvorak);
    HWND codeTips = GetDlgItem(config, 1159);
    const int tables = static_cast<int>(SendMessageA(codeTips, CB_GETCOUNT, 0, 0));
    ASSERT_GT(tables, 0);
    // Which table comes first does not matter: the later checks ask only that one is in use and
    // stored.
    ChooseItem(codeTips, 0);
    Shot(sheet, "options_config_config_page.bmp");

    // Typing: a train duration of 5 minutes and the rescue game as the tutorials' view.
    HWND typing = PageWith(sheet, 1126);
    ASSERT_TRUE(ShowPage(sheet, typing));
    TypeInto(GetDlgItem(typing, 1124), "5");
    HWND trainViews = GetDlgItem(typing, 1126);
    int rescue = -1;
    for (int i = 0; i < static_cast<int>(SendMessageA(trainViews, CB_GETCOUNT, 0, 0)); ++i)
        if (SendMessageA(trainViews, CB_GETITEMDATA, i, 0) == 3) rescue = i;
    ASSERT_GE(rescue, 0);
    ChooseItem(trainViews, rescue);
    Shot(sheet, "options_config_typing_page.bmp");

    // View: the English face and the background colour through the colour chooser.
    HWND view = PageWith(sheet, 1053);
    ASSERT_TRUE(ShowPage(sheet, view));
    HWND english = GetDlgItem(view, 1040);
    // The face is entered through the Edit window inside the control, so the name can be typed
    // without knowing its place in the list.
    TypeInto(FindWindowExA(english, nullptr, "Edit", nullptr), "Liberation Mono");
    ClickOn(GetDlgItem(view, 1056));
    HWND chooser = nullptr;
    WaitUntil([&] {
        for (HWND w : run.TopWindows())
            if (w != sheet && w != main && GetDlgItem(w, 706)) chooser = w;
        return chooser != nullptr;
    }, 10000);
    ASSERT_NE(nullptr, chooser) << "no colour chooser";
    // Red, green and blue typed into the chooser's edits.
    TypeInto(GetDlgItem(chooser, 706), "200");
    TypeInto(GetDlgItem(chooser, 707), "220");
    TypeInto(GetDlgItem(chooser, 708), "255");
    Shot(chooser, "options_config_colour_chooser.bmp");
    ClickOn(GetDlgItem(chooser, IDOK));
    // The sheet is used again only once the chooser is gone; a click sent earlier could fall on
    // the chooser or on a disabled sheet.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(chooser); }, 5000));
    Shot(sheet, "options_config_view_page.bmp");

    // Game settings: the fastest speed.
    HWND game = PageWith(sheet, 1170);
    ASSERT_TRUE(ShowPage(sheet, game));
    ClickOn(GetDlgItem(game, 1174), -30);
    Shot(sheet, "options_config_game_page.bmp");
    ClickOn(GetDlgItem(sheet, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 10000));

    // At once: the frame is full screen, the code table is in use, the music rules took.
    EXPECT_TRUE(WaitState("fullScreen", 1, 5000));
    // The state gives the layout's own name, while the user's record keeps the name of its file,
    // "English Dvorak"; the two checks are not interchangeable.
    EXPECT_EQ("USDvorak", StateText(State(), "layout"));
    EXPECT_FALSE(StateText(State(), "codeTable").empty()) << "the code tips' table is in use";
    EXPECT_EQ(0, StateInt("muted")) << "sounds on";
    Shot(main, "options_config_applied.bmp");
    // A tutorial now runs in the rescue game.
    ClickDesk(main, kTutorialItem);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ(3, StateInt("view"));
    Shot(main, "options_config_tutorial.bmp");
    Quit(main);

    const UserRecord u = StoredUser();
    EXPECT_EQ(-180, u.SkinHue);
    EXPECT_EQ(1, u.FullScreen);
    EXPECT_EQ(1, u.SpeedUnit_WPM);
    EXPECT_EQ(1, u.SoundOn);
    EXPECT_STREQ("English Dvorak", u.Keyboard_LayoutFile);
    // The English course is made for the US keyboard: its slot was emptied for the new layout.
    EXPECT_STREQ("", u.Tutorial_File_1);
    EXPECT_STREQ("Tutorial\\Numpad.btf", u.Tutorial_File_3);
    EXPECT_NE(0, u.IME_Codetip_File[0]) << "a code-tips table";
    EXPECT_EQ(5, u.Train_Time);
    EXPECT_EQ(3, u.Train_ViewID);
    EXPECT_STREQ("Liberation Mono", u.Font_EngName);
    EXPECT_EQ(RGB(200, 220, 255), u.Color_Background);
    EXPECT_EQ(4, u.GameSpeed_Level);

    // Started again: the same desk.
    main = Restart();
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(WaitState("fullScreen", 1, 5000));
    EXPECT_EQ("USDvorak", StateText(State(), "layout"));
    Shot(main, "options_config_restarted.bmp");
    ClickDesk(main, kTutorialItem);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ(3, StateInt("view"));
}

TEST_F(DeskOptions, AStringFileThatNoLongerLoadsAfterTheConfigurationKeepsTheStringsInUse)
{
    // The string file names the meter's count "Keys struck"; after the sheet opened it loses its
    // type key.
    std::ifstream in(run.file("SysDat\\gbo_StringRes.txt"), std::ios::binary);
    // The file was opened in binary mode, so its line ends come through unchanged and it can be
    // written back with just the one entry altered.
    std::string strings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t count = strings.find("161=Strike count");
    ASSERT_NE(std::string::npos, count);
    // 16 is the length of the text searched for. The replacement has 15 characters, so what
    // follows moves by one, which is why the type key is searched for after this step.
    strings.replace(count, 16, "161=Keys struck");
    run.WriteFile("SysDat\\gbo_StringRes.txt", strings);
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kConfigurationItem.x, kConfigurationItem.y);
    HWND sheet = run.WaitForWindow("Config", 10000);
    ASSERT_NE(nullptr, sheet);
    const size_t type = strings.find("type=English");
    ASSERT_NE(std::string::npos, type);
    std::string broken = strings;
    broken.replace(type, 12, "kind=English");
    // The order matters: the program started on a file that loads, and the file is spoiled with
    // the sheet already open, so the failure comes with the OK below and not at the start.
    run.WriteFile("SysDat\\gbo_StringRes.txt", broken);
    ClickOn(GetDlgItem(sheet, IDOK));
    // The user is told, and the desk keeps the strings it has.
    HWND box = run.WaitForMessageBox(10000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("It's not string resource file.", KeyloomProcess::MessageText(box));
    Shot(box, "options_strings_refused.bmp");
    KeyloomProcess::PressButton(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 10000));
    // The file came with "Strike count" for this entry, so "Keys struck" shows that the strings
    // loaded at the start are still in use after the refused load.
    EXPECT_TRUE(WaitUntil([&] { return StateText(State(), "meterCaption") == "Keys struck"; }, 5000))
        << StateText(State(), "meterCaption");
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ("Keys struck", StateText(State(), "meterCaption"));
}

TEST_F(DeskOptions, TheSheetsInTheDefaultSkinAndCancelWritesNothing)
{
    HWND main = Tutorial([](UserRecord& u) { strcpy(u.Skin_Filename, "Lagoon"); });
    ASSERT_NE(nullptr, main);
    HWND sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    Shot(sheet, "options_lagoon_tutorial_typing.bmp");
    HWND view = PageWith(sheet, 1053);
    ASSERT_TRUE(ShowPage(sheet, view));
    Shot(sheet, "options_lagoon_tutorial_view.bmp");
    // 8 lies below the lowest allowed size of 12, so OK is refused with a message. The sheet stays
    // open after it and has to be closed with Cancel.
    TypeInto(GetDlgItem(view, 1033), "8");
    ClickOn(GetDlgItem(sheet, IDOK));
    HWND box = run.WaitForMessageBox(10000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Font size range error, should be  12 -- 100 .", KeyloomProcess::MessageText(box));
    Shot(box, "options_lagoon_refused.bmp");
    KeyloomProcess::PressButton(box, IDOK);
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));

    ClickDesk(main, POINT{729, 508});   // Back
    ASSERT_TRUE(WaitState("mode", 0));
    // Read while the program runs, as the state to compare with after the cancelled configuration.
    const UserRecord before = StoredUser();
    Click(main, kConfigurationItem.x, kConfigurationItem.y);
    sheet = run.WaitForWindow("Config", 10000);
    ASSERT_NE(nullptr, sheet);
    const struct {
        int unique;
        const char* shot;
    } pages[] = {{1172, "options_lagoon_config_colour.bmp"}, {1057, "options_lagoon_config_config.bmp"},
                 {1126, "options_lagoon_config_typing.bmp"}, {1053, "options_lagoon_config_view.bmp"},
                 {1170, "options_lagoon_config_game.bmp"}};
    // Each id occurs on one page only, so PageWith finds the page by it, whichever page is in
    // front.
    for (const auto& p : pages) {
        HWND page = PageWith(sheet, p.unique);
        ASSERT_TRUE(ShowPage(sheet, page)) << p.shot;
        Shot(sheet, p.shot);
    }
    TypeInto(GetDlgItem(PageWith(sheet, 1126), 1124), "9");
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
    Quit(main);
    const UserRecord after = StoredUser();
    EXPECT_EQ(before.Train_Time, after.Train_Time);
    EXPECT_STREQ("Lagoon", after.Skin_Filename);
}

TEST_F(DeskOptions, TheTestSheetRefusesAWordForADurationAndItsOkSetsTheClock)
{
    HWND main = StartDesk([&](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, OnlyText("TestText\\English 01 - Common Words (easy).txt").c_str());
        u.Test_Time = 12;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptChoice(kTextChoice));
    ASSERT_TRUE(WaitState("mode", 2));
    // The record holds minutes and the clock's limit is in seconds: 12 gives 720, and the 7
    // entered later gives 420.
    ASSERT_EQ(12 * 60, StateInt("clockLimit"));

    // Not begun: the test's group is open, the others are not; a word is not a duration.
    HWND sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    HWND typing = PageWith(sheet, 1120);
    ASSERT_NE(nullptr, typing);
    // The typing page has one duration for each kind of exercise: 1120 for the test, 1124 for the
    // training and 1128 for the review. In a test just the first may be changed.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(typing, 1120)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(typing, 1124)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(typing, 1128)));
    ASSERT_NE(nullptr, PageWith(sheet, 1053)) << "the test sheet has its view page";
    Shot(sheet, "options_test_typing_page.bmp");
    // One entry that is no number, and the two values just outside the range of 1 to 60.
    for (const char* refused : {"ten", "0", "61"}) {
        TypeInto(GetDlgItem(typing, 1120), refused);
        ClickOn(GetDlgItem(sheet, IDOK));
        HWND box = run.WaitForMessageBox(10000);
        ASSERT_NE(nullptr, box) << refused;
        EXPECT_EQ("The range of the timing duration is  1 -- 60 .", KeyloomProcess::MessageText(box)) << refused;
        if (std::string(refused) == "ten") Shot(box, "options_test_duration_refused.bmp");
        KeyloomProcess::PressButton(box, IDOK);
        // The box must be gone before the next round, or WaitForMessageBox could find this one
        // again and the next value would pass on an old message.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
        EXPECT_TRUE(IsWindow(sheet)) << refused << ": the sheet stays open";
    }
    HWND view = PageWith(sheet, 1053);
    ASSERT_TRUE(ShowPage(sheet, view));
    Shot(sheet, "options_test_view_page.bmp");
    TypeInto(GetDlgItem(typing, 1120), "7");
    ClickOn(GetDlgItem(sheet, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
    EXPECT_TRUE(WaitState("clockLimit", 7 * 60, 5000)) << "the test starts again on seven minutes";
    EXPECT_EQ(2, StateInt("mode"));

    // Begun: the duration is locked.
    SetForegroundWindow(main);
    const std::string text = Text();
    ASSERT_FALSE(text.empty());
    Type(text.substr(0, 1));
    ASSERT_TRUE(WaitTyped(1));
    sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(PageWith(sheet, 1120), 1120))) << "the test has begun";
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
    // Still one key: opening and cancelling the sheet neither restarted the test nor typed into
    // it.
    EXPECT_EQ(1, StateInt("typed"));
    Quit(main);
    EXPECT_EQ(7, StoredUser().Test_Time);
}

TEST_F(DeskOptions, TheReviewSheetOfAGameHoldsTheGameSettingsInsteadOfTheView)
{
    // A stored exercise of this user gives the review its keys.
    RecordFileHeader h = {};
    strcpy(h.Tag, "ACTION");
    h.Version = 256;
    h.RecordCount = 1;
    // The file is laid out by hand: zeros up to DataOffset with the header copied to the front,
    // then the record. RecordCount must match the number of records appended, here one.
    std::string bytes(RecordFileHeader::DataOffset, '\0');
    memcpy(&bytes[0], &h, sizeof h);
    ActionRecord mine;
    // Zeroed first, so k and d are the only keys with a delay and no stray bytes reach the file.
    memset(&mine, 0, sizeof mine);
    mine.UserID = 7;
    mine.ContentType = 10;
    mine.KeyDelay['k'] = 900;
    mine.KeyDelay['d'] = 700;
    bytes += std::string(reinterpret_cast<const char*>(&mine), sizeof mine);
    run.WriteFile("SysDat\\action.dat", bytes);
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Review_ViewID = 3;
        u.GameSpeed_Level = 2;
        strcpy(u.Skin_Filename, "Lagoon");
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kReviewItem.x, kReviewItem.y);
    // The review chooser, on the user's review view: Start Review on the keys typed into it.
    ASSERT_TRUE(StartReviewInChooser("kd"));
    ASSERT_TRUE(WaitState("mode", 3));
    ASSERT_TRUE(WaitState("view", 3));
    HWND sheet = OpenSheet(main, "Typing");
    ASSERT_NE(nullptr, sheet);
    HWND typing = PageWith(sheet, 1128);
    ASSERT_NE(nullptr, typing);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(typing, 1128)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(typing, 1120)));
    Shot(sheet, "options_lagoon_review_typing.bmp");
    // PageWith looks at hidden pages too, so null means the sheet has no view page, not merely
    // that another page is in front.
    EXPECT_EQ(nullptr, PageWith(sheet, 1053)) << "no view page under a game";
    HWND game = PageWith(sheet, 1170);
    ASSERT_TRUE(ShowPage(sheet, game));
    ClickOn(GetDlgItem(game, 1174), -30);
    Shot(sheet, "options_lagoon_review_game.bmp");
    ClickOn(GetDlgItem(sheet, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
    EXPECT_EQ(3, StateInt("mode"));
    Quit(main);
    EXPECT_EQ(4, StoredUser().GameSpeed_Level);
}

TEST_F(DeskOptions, MuteInAGameStartedFromTheChooserSilencesItAndUnmuteGivesItSoundAgain)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 1;
        u.Train_Lesson = 1;
        u.Game_Timing = 0;
        u.SoundOn = 1;
        u.AllowBackgndMusic = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kGameItem.x, kGameItem.y);
    HWND chooser = run.WaitForWindow("Choose a game");
    ASSERT_NE(nullptr, chooser);
    ClickOn(GetDlgItem(chooser, IDOK));
    ASSERT_TRUE(WaitState("mode", 4));
    ASSERT_TRUE(WaitState("gameSound", 1));
    HWND mute = DeskButton(main, ID_DESK_MUTE);
    ASSERT_NE(nullptr, mute);
    // The music may have been stopped before, so the count is taken just ahead of the click and
    // the check asks for more than that. The count of plays below is taken while muted for the
    // same reason.
    const int stops = StateInt("musicStops");
    ClickOn(mute);
    ASSERT_TRUE(WaitState("muted", 1, 3000));
    EXPECT_EQ(0, StateInt("gameSound"));
    EXPECT_GT(StateInt("musicStops"), stops) << "the music stops";
    EXPECT_EQ(4, StateInt("mode")) << "the game goes on";
    Shot(main, "options_muted_chooser_game.bmp");
    const int plays = StateInt("musicPlays");
    ClickOn(mute);
    ASSERT_TRUE(WaitState("muted", 0, 3000));
    EXPECT_EQ(1, StateInt("gameSound"));
    EXPECT_TRUE(WaitUntil([&] { return StateInt("musicPlays") > plays; }, 3000)) << "a piece starts";
}
