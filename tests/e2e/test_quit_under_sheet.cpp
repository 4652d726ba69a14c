// The real program asked to quit while its result sheet is open. WM_CLOSE (End task, the taskbar)
// waits for the sheet, which stays and takes real clicks; once it has closed the program saves and
// quits on its own. The end of the session (wineboot --end-session) ends the process as soon as
// the program has answered it: the sheet is stored as it stands. Either way what the user chose
// in the sheet is kept, the result is in action.dat when its box is ticked, the user record is in
// user.dat with the run counted once, and the process ends cleanly.
#include "DeskDriver.h"
#include "DialogDriver.h"

namespace {
const POINT kTutorialItem{140, 157};

UserRecord StoredUser(const KeyloomProcess& run)
{
    UserRecord u{};
    CUserInfoFile file;
    if (file.Open(run.file("SysDat\\user.dat").c_str()) && file.MoveFirst()) file.GetRecord(&u, TRUE);
    return u;
}

// wineboot of this prefix ends the session for every program of it, ours among them.
bool EndSession()
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char command[] = "wineboot.exe --end-session";
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    const bool ended = WaitUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ended;
}
}  // namespace

class QuitUnderSheet : public DeskDriver {
protected:
    // A lesson typed to its end; the quit while its sheet is open; the sheet answered.
    void QuitWhileTheSheetIsOpen(bool endSession, bool save)
    {
        HWND main = StartDesk([](UserRecord& u) {
            u.ChoiceLessonAtStartup = 0;
            u.Tutorial_FileIndex = 1;
            u.Train_Lesson = 0;
            u.Train_GenerateSize = 20;
            u.AllowErrorKey = 1;
            u.Always_RecommendAction = 0;
            u.TimesUsage = 4;
        });
        ASSERT_NE(nullptr, main);
        ASSERT_TRUE(WaitState("mode", 0));
        const size_t before = StoredRecords().size();
        Click(main, kTutorialItem.x, kTutorialItem.y);
        ASSERT_TRUE(AcceptChoice(kLessonChoice));
        ASSERT_TRUE(WaitState("mode", 1));
        const std::string text = Text();
        ASSERT_EQ(20u, text.size());
        Type(text.substr(0, 10));
        WaitUntil([] { return false; }, 1100);
        Type(text.substr(10));
        HWND sheet = WaitForResultSheet(run);
        ASSERT_NE(nullptr, sheet);
        ASSERT_TRUE(WaitState("results", 1));

        if (endSession) {
            // The session ends with the sheet open as the user left it, and the process with it.
            ASSERT_TRUE(SetResultBox(sheet, RESULT_ALWAYS, true));
            ASSERT_TRUE(SetResultSaved(sheet, save));
            ASSERT_TRUE(EndSession());
        } else {
            // The quit waits for the sheet, which still answers the user.
            PostMessageA(main, WM_CLOSE, 0, 0);
            ASSERT_TRUE(WaitState("quitHeld", 1));
            EXPECT_TRUE(run.Running());
            EXPECT_TRUE(IsWindow(main) && IsWindow(sheet) && IsWindowVisible(sheet));
            SetForegroundWindow(sheet);
            WaitUntil([] { return false; }, 300);
            CreateDirectoryA(Shots().c_str(), nullptr);
            SaveScreen(main, Shots() + "sheet_after_close.bmp");
            ASSERT_TRUE(PickResultChoice(sheet, SHEET_AGAIN));
            ASSERT_TRUE(SetResultBox(sheet, RESULT_ALWAYS, true));
            ASSERT_TRUE(SetResultSaved(sheet, save));
            ASSERT_TRUE(CloseResultSheet(sheet));
        }
        EXPECT_EQ(0, run.WaitForExit(20000)) << "the program ends cleanly";
        const UserRecord stored = StoredUser(run);
        EXPECT_EQ(1, stored.Always_RecommendAction) << "the sheet's choice is kept";
        EXPECT_EQ(5u, stored.TimesUsage) << "the run counts once";
        const std::vector<ActionRecord> records = StoredRecords();
        EXPECT_EQ(before + (save ? 1 : 0), records.size());
        if (save && !records.empty()) EXPECT_EQ(20u, records.back().Strokes);
    }
};

TEST_F(QuitUnderSheet, CloseWaitsForTheSheetThenSavesAndQuits) { QuitWhileTheSheetIsOpen(false, true); }

TEST_F(QuitUnderSheet, TheEndOfTheSessionStoresTheSheetAsItStandsAndTheUser)
{
    QuitWhileTheSheetIsOpen(true, true);
}
