// The real main frame and typing desk in this process. A quit that comes while a modal window of
// the desk is open (the result sheet, an Esc question, a failure message) by any road (WM_CLOSE,
// Close, the Quit command, the end of the session) leaves the frame alive under the window and is
// carried out once it has closed: the frame deleted once, nothing written into it afterwards,
// what the window changed in the user record saved, the run counted once. While a modal scope
// lives the exercise stands still and takes nothing; afterwards it has its pause state back, the
// window kept off the next key's delay when asked. A game shown as the view stops when the desk
// goes home. A skin change leaves no panel drawing with the bitmaps of the old look.
#include "DeskPixels.h"
#include "DialogDriver.h"
#include "KeyloomProcess.h"
#include "PoisonedHeap.h"
#include "TempDir.h"
#include "desk/shell/DeskApp.h"
#include "desk/shell/DeskModalScope.h"
#include "desk/content/TypingContent.h"
#include "desk/shell/MainFrame.h"
#include "games/GameWnd.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <set>
#include <thread>

CDeskApp g_app;

namespace {
class PoisonedFrame : public CMainFrame, public PoisonedHeap {};

void PumpFor(DWORD ms, const std::function<bool()>& done = nullptr)
{
    const DWORD until = GetTickCount() + ms;
    while ((!done || !done()) && static_cast<LONG>(until - GetTickCount()) > 0) PumpMessages(2);
}

// A case that hangs (a modal loop left running over a destroyed window) ends the run with a
// message rather than at the test's time limit.
class Watchdog {
public:
    Watchdog(const char* what, DWORD ms) : m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread = std::thread([this, what, ms] {
            if (WaitForSingleObject(m_done, ms) != WAIT_TIMEOUT) return;
            fprintf(stderr, "hung: %s\n", what);
            fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        });
    }
    ~Watchdog()
    {
        SetEvent(m_done);
        m_thread.join();
        CloseHandle(m_done);
    }

private:
    HANDLE m_done;
    std::thread m_thread;
};

// The WM_QUIT a destroyed main window leaves behind: the next modal loop would end at once.
void DropQuit()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
}

// The user record as user.dat holds it now.
UserRecord StoredUser(const std::string& path)
{
    UserRecord u{};
    CUserInfoFile file;
    if (file.Open(path.c_str()) && file.MoveFirst()) file.GetRecord(&u, TRUE);
    return u;
}

// Stands in for the result sheet: a real modal loop (a message box of the desk's) that the driver
// works; once it has closed, what the user chose reaches the user record.
class SheetStandIn : public CDeskResultService {
public:
    UserRecord* user = nullptr;
    NextStep next;
    int shown = 0;
    NextStep ShowResults(CTypingDeskWnd& desk, int) override
    {
        ++shown;
        g_app.m_strRes.MessageById(52060, &desk, MB_OK, FALSE);
        user->Always_RecommendAction = 1;
        return next;
    }
    LRESULT OnPrintRequest(CTypingDeskWnd&, UINT, WPARAM, LPARAM) override { return 1; }
};

// The program's folder and one user, in user.dat of a temporary folder.
class DeskFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder = KL_PROGRAM_DIR;
        if (folder.back() != '\\') folder += '\\';
        lstrcpynA(g_app.m_szAppFolder, folder.c_str(), sizeof g_app.m_szAppFolder);
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
        g_app.m_nWinVer = CDeskApp::GetWindowsVersionClass(nullptr);
        g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
        ASSERT_TRUE(g_app.LoadUserDefaults(*user));
        user->UserID = 3;
        strcpy(user->UserName, "Quill");
        user->FullScreen = 0;
        user->AllowBackgndMusic = user->SoundOn = 0;
        user->Game_Timing = 0;
        user->Train_Lesson = 0;
        user->ShowKeyboard = 1;
        user->AllowKeyboardTips = 1;
        user->Always_RecommendAction = 0;
        user->SkinHue = user->SkinLight = user->SkinSaturation = 0;
        memset(user->Skin_Filename, 0, sizeof user->Skin_Filename);
        g_app.m_pUser = user.get();
        g_app.m_pAction = action.get();
        g_app.m_bMute = TRUE;
        g_app.ApplyUserLook(FALSE);
        userDat = dir.file("user.dat");
        CUserInfoFile made;
        ASSERT_TRUE(made.Create(userDat.c_str()));
        ASSERT_TRUE(made.AddRecord(user.get()));
        made.Close();
        ASSERT_TRUE(g_app.m_userFile.Open(userDat.c_str()));
        g_app.m_bUsageCounted = FALSE;
    }
    void TearDown() override
    {
        g_app.m_userFile.Close();
        g_app.m_pUser = nullptr;
        g_app.m_pAction = nullptr;
        CString appData;
        g_app.GetAppDataFolder(appData);
        DeleteFileA(appData + "\\Fernwick\\Typing\\config.ini");
    }
    PoisonedFrame* MakeFrame()
    {
        auto* frame = new PoisonedFrame;
        if (!frame->Create(nullptr, "Keyloom", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr)) return nullptr;
        frame->SetFullScreen(FALSE);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        PumpMessages(8);
        return frame;
    }

    TempDir dir;
    std::string userDat;
    std::unique_ptr<UserRecord> user = std::make_unique<UserRecord>();
    std::unique_ptr<ActionRecord> action = std::make_unique<ActionRecord>();
};

enum QuitRoad { BY_CLOSE, BY_SYSCLOSE, BY_QUIT_COMMAND, BY_END_SESSION };
enum ModalKind { RESULT_SHEET, QUESTION_AT_HOME, ABORT_QUESTION, FAILURE_AFTER_SHEET };
}  // namespace

TEST_F(DeskFrame, AQuitUnderAModalWindowWaitsForItAndIsCarriedOutOnce)
{
    struct Case {
        const char* what;
        ModalKind modal;
        QuitRoad road;
        int answer;   // the button that closes the window the quit came under
    } cases[] = {
        {"WM_CLOSE under the result sheet", RESULT_SHEET, BY_CLOSE, IDOK},
        {"Close under the result sheet", RESULT_SHEET, BY_SYSCLOSE, IDOK},
        {"the Quit command under the result sheet", RESULT_SHEET, BY_QUIT_COMMAND, IDOK},
        {"the end of the session under the result sheet", RESULT_SHEET, BY_END_SESSION, IDOK},
        {"WM_CLOSE under Esc's quit question, answered No", QUESTION_AT_HOME, BY_CLOSE, IDNO},
        {"WM_CLOSE under the abort question, answered Yes", ABORT_QUESTION, BY_CLOSE, IDYES},
        {"WM_CLOSE under the failure message of the next step", FAILURE_AFTER_SHEET, BY_CLOSE, IDOK},
        {"the end of the session under the failure message", FAILURE_AFTER_SHEET, BY_END_SESSION, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watchdog watchdog(c.what, 60000);
        DropQuit();
        PoisonedHeap::Reset();
        g_app.m_bUsageCounted = FALSE;
        user->Always_RecommendAction = 0;
        const DWORD usesBefore = StoredUser(userDat).TimesUsage;
        PoisonedFrame* frame = MakeFrame();
        ASSERT_NE(nullptr, frame);
        // The program's main window: its end ends the run, and every modal loop with it.
        g_app.m_pMainWnd = frame;
        const HWND frameWnd = frame->m_hWnd;
        CTypingDeskWnd& desk = frame->m_desk;
        SheetStandIn sheet;
        sheet.user = user.get();
        desk.SetResultService(&sheet);
        const bool viaSheet = c.modal == RESULT_SHEET || c.modal == FAILURE_AFTER_SHEET;
        if (viaSheet) {
            // A game over gives results at once; the failure case then asks for a lesson set
            // that is not there.
            desk.m_strGameFile = "Tutorial\\English.btf";
            desk.m_nGameView = VIEW_HIT_RATS;
            desk.m_nGameLesson = 0;
            ASSERT_TRUE(desk.StartGame(TRUE, 0, FALSE));
            if (c.modal == FAILURE_AFTER_SHEET) {
                sheet.next.action = NEXT_TUTORIAL;
                desk.m_strLessonFile = "Tutorial\\no such set.btf";
            }
        } else if (c.modal == ABORT_QUESTION) {
            desk.m_strLessonFile = "Tutorial\\English.btf";
            ASSERT_TRUE(desk.StartTutorial(TRUE, FALSE, FALSE));
        }

        // The driver: every window but the last one is closed as it is; the quit comes under
        // the last, whose frame must still be there afterwards.
        const int windows = c.modal == FAILURE_AFTER_SHEET ? 2 : 1;
        bool aliveUnderWindow = false, sessionAnswered = false, savedAtSessionEnd = false;
        const DWORD self = GetCurrentThreadId();
        std::thread driver([&] {
            HWND previous = nullptr;
            for (int w = 0; w < windows; ++w) {
                HWND box = WaitForDialog(self, previous);
                if (!box) return;
                previous = box;
                if (w + 1 < windows) {
                    KeyloomProcess::PressButton(box, IDOK);
                    continue;
                }
                switch (c.road) {
                case BY_CLOSE: SendMessageA(frameWnd, WM_CLOSE, 0, 0); break;
                case BY_SYSCLOSE: SendMessageA(frameWnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
                case BY_QUIT_COMMAND: SendMessageA(frameWnd, WM_COMMAND, ID_DESK_QUIT, 0); break;
                case BY_END_SESSION:
                    sessionAnswered = SendMessageA(frameWnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0;
                    SendMessageA(frameWnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
                    // The process may end right after the message: the record is saved already.
                    savedAtSessionEnd = StoredUser(userDat).TimesUsage == usesBefore + 1;
                    break;
                }
                aliveUnderWindow = IsWindow(frameWnd) && IsWindowVisible(box);
                KeyloomProcess::PressButton(box, c.answer);
            }
        });
        if (viaSheet) desk.OnGameOver();
        else desk.OnTypingChar(27, 1, 0x01);
        PumpFor(20000, [&] { return !IsWindow(frameWnd); });
        driver.join();
        PumpMessages(8);
        DropQuit();
        g_app.m_pMainWnd = nullptr;

        EXPECT_TRUE(aliveUnderWindow) << "the frame stays while the window is open";
        EXPECT_FALSE(IsWindow(frameWnd)) << "the quit is carried out once the window has closed";
        EXPECT_EQ(1, PoisonedHeap::Freed());
        EXPECT_TRUE(PoisonedHeap::FreedIntact()) << "nothing is written into the deleted frame and desk";
        EXPECT_EQ(0, PoisonedHeap::DoubleDeletes());
        if (viaSheet) EXPECT_EQ(1, sheet.shown);
        const UserRecord stored = StoredUser(userDat);
        EXPECT_EQ(usesBefore + 1, stored.TimesUsage) << "the run is counted once";
        if (viaSheet) EXPECT_EQ(1, stored.Always_RecommendAction) << "what the sheet changed is saved";
        if (c.road == BY_END_SESSION) {
            EXPECT_TRUE(sessionAnswered);
            EXPECT_TRUE(savedAtSessionEnd);
        }
    }
}

namespace {
// The first character of the exercise's text as the frame hands it to the desk.
UINT FirstCode()
{
    char first[4] = "";
    WideCharToMultiByte(CP_ACP, 0, g_app.m_content.GetText(), 1, first, sizeof first, nullptr, nullptr);
    return static_cast<BYTE>(first[0]) | static_cast<BYTE>(first[1]) << 8;
}
}  // namespace

TEST_F(DeskFrame, AModalScopeHoldsTheExerciseStillAndGivesItBack)
{
    PoisonedFrame* frame = MakeFrame();
    ASSERT_NE(nullptr, frame);
    CTypingDeskWnd& desk = frame->m_desk;
    desk.m_strLessonFile = "Tutorial\\English.btf";
    enum Before { WAITING, TYPING, GAME_PAUSED };
    enum Inside { NOTHING, A_LIMIT, A_STOP };
    struct Case {
        const char* what;
        int view;
        Before before;
        UINT flags;
        Inside inside;
    } cases[] = {
        {"typing, the open time kept off the next key", VIEW_BOARD, TYPING, CDeskModalScope::KEEP_KEY_DELAY, NOTHING},
        {"typing, the open time charged to the next key", VIEW_BOARD, TYPING, CDeskModalScope::CHARGE_OPEN_TIME, NOTHING},
        {"a game view before the first key", VIEW_HIT_RATS, WAITING, CDeskModalScope::KEEP_KEY_DELAY, NOTHING},
        {"a game the user had paused", VIEW_HIT_RATS, GAME_PAUSED, CDeskModalScope::CHARGE_OPEN_TIME, NOTHING},
        {"a limit reached behind the window", VIEW_BOARD, TYPING, CDeskModalScope::KEEP_KEY_DELAY, A_LIMIT},
        {"the exercise stopped from the window", VIEW_HIT_RATS, TYPING, CDeskModalScope::KEEP_KEY_DELAY, A_STOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user->Train_ViewID = static_cast<BYTE>(c.view);
        ASSERT_TRUE(desk.StartTutorial(TRUE, FALSE, FALSE));
        CViewHostWnd& view = desk.ViewHost();
        CTimerWnd& clock = desk.Timer();
        if (c.before == TYPING) {
            desk.OnTypingChar(FirstCode(), 1, 0x1E);
            PumpFor(600);
            desk.OnTypingChar(FirstCode(), 1, 0x1E);
        }
        if (c.before == GAME_PAUSED) view.PauseGame(TRUE);
        const bool clockRan = clock.IsRunning() && !clock.IsPaused();
        const bool gameRan = view.GetCurrentGame() && !view.IsGamePaused();
        const DWORD lastStroke = desk.m_dwLastStroke;
        const DWORD elapsed = clock.GetElapsedMs();
        const int typed = g_app.m_content.GetTypedCount();
        ASSERT_EQ(c.before == TYPING, clockRan);
        ASSERT_EQ(c.view != VIEW_BOARD && c.before != GAME_PAUSED, gameRan);
        if (c.view == VIEW_BOARD) ASSERT_EQ(c.before == TYPING, lastStroke != 0);
        DWORD open = 0;
        {
            CDeskModalScope modal(desk, c.flags);
            const DWORD opened = GetTickCount();
            EXPECT_TRUE(desk.InModal());
            EXPECT_TRUE(!clock.IsRunning() || clock.IsPaused());
            if (view.GetCurrentGame()) EXPECT_TRUE(view.IsGamePaused());
            // Behind the window a command and a key wait; so does a limit.
            desk.SendMessage(WM_COMMAND, ID_DESK_STOP, 0);
            desk.OnTypingChar(FirstCode(), 1, 0x1E);
            if (c.inside == A_LIMIT) desk.SendMessage(WM_CLOCKTIMEOUT, 0, 0);
            PumpFor(400);
            EXPECT_EQ(DESK_MODE_TUTORIAL, desk.GetDeskMode());
            EXPECT_FALSE(desk.ResultsPending());
            EXPECT_EQ(typed, g_app.m_content.GetTypedCount());
            if (c.inside == A_STOP) desk.OnDeskStop();
            open = GetTickCount() - opened;
        }
        EXPECT_FALSE(desk.InModal());
        const bool ended = desk.ResultsPending() || desk.GetDeskMode() == DESK_MODE_HOME;
        EXPECT_EQ(c.inside != NOTHING, ended) << "only what happened inside ends the exercise";
        if (c.inside != NOTHING) {
            EXPECT_TRUE(!clock.IsRunning() || clock.IsPaused()) << "an ended exercise stands still";
            if (view.GetCurrentGame()) EXPECT_FALSE(view.GetCurrentGame()->IsTimerRunning());
        } else {
            EXPECT_EQ(clockRan, clock.IsRunning() && !clock.IsPaused()) << "the clock's pause state is back";
            EXPECT_EQ(gameRan, view.GetCurrentGame() && !view.IsGamePaused()) << "the game's pause state is back";
            EXPECT_LT(clock.GetElapsedMs(), elapsed + 300) << "the clock did not count the window";
        }
        if (c.before == TYPING && c.view == VIEW_BOARD && c.inside == NOTHING) {
            if (c.flags == CDeskModalScope::KEEP_KEY_DELAY) {
                EXPECT_GE(desk.m_dwLastStroke - lastStroke, open) << "the window is no key delay";
                EXPECT_LT(desk.m_dwLastStroke - lastStroke, open + 300);
            } else {
                EXPECT_EQ(lastStroke, desk.m_dwLastStroke);
            }
        }
        PumpMessages(8);
        desk.SendMessage(WM_COMMAND, ID_DESK_BACK, 0);
        ASSERT_EQ(DESK_MODE_HOME, desk.GetDeskMode());
    }
    frame->DestroyWindow();
    PumpMessages(8);
}

TEST_F(DeskFrame, AGameShownAsTheViewStopsWhenTheDeskGoesHome)
{
    user->Train_ViewID = VIEW_HIT_RATS;
    user->Test_ViewID = VIEW_ALIEN;
    user->Review_ViewID = VIEW_BALLOON;
    PoisonedFrame* frame = MakeFrame();
    ASSERT_NE(nullptr, frame);
    CTypingDeskWnd& desk = frame->m_desk;
    struct Case {
        const char* what;
        int mode;
        int command;
    } cases[] = {
        {"Back out of a tutorial", DESK_MODE_TUTORIAL, ID_DESK_BACK},
        {"Back out of a test", DESK_MODE_TEST, ID_DESK_BACK},
        {"Back out of a review", DESK_MODE_REVIEW, ID_DESK_BACK},
        {"Stop before the first key", DESK_MODE_TUTORIAL, ID_DESK_STOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.mode) {
        case DESK_MODE_TUTORIAL:
            desk.m_strLessonFile = "Tutorial\\English.btf";
            ASSERT_TRUE(desk.StartTutorial(TRUE, FALSE, FALSE));
            break;
        case DESK_MODE_TEST:
            desk.m_strTestFile = "TestText\\English 01 - Common Words (easy).txt";
            ASSERT_TRUE(desk.StartTest(TRUE));
            break;
        case DESK_MODE_REVIEW:
            desk.m_strReviewChars = "asdfjkl";
            ASSERT_TRUE(desk.StartReview(TRUE));
            break;
        }
        ASSERT_EQ(c.mode, desk.GetDeskMode());
        CGameWnd* game = desk.ViewHost().GetCurrentGame();
        ASSERT_NE(nullptr, game);
        ASSERT_NE(VIEW_BOARD, desk.ViewHost().GetViewId());
        ASSERT_TRUE(game->IsTimerRunning()) << "the view's game runs in the exercise";
        frame->SendMessage(WM_COMMAND, c.command, 0);
        PumpMessages(8);
        EXPECT_EQ(DESK_MODE_HOME, desk.GetDeskMode());
        EXPECT_FALSE(game->IsTimerRunning()) << "no game ticks hidden at home";
    }
    frame->DestroyWindow();
    PumpMessages(8);
}

namespace {
// The colours of a bitmap's pixels.
std::set<COLORREF> BitmapColours(HBITMAP bitmap)
{
    std::set<COLORREF> out;
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return out;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> bits(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, bm.bmHeight, bits.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (DWORD p : bits) out.insert(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return out;
}

bool Live(HBITMAP held, HBITMAP skins) { return held == skins && GetObjectType(held) == OBJ_BITMAP; }
}  // namespace

TEST_F(DeskFrame, ASkinChangeLeavesNoPanelWithTheOldLooksBitmaps)
{
    PoisonedFrame* frame = MakeFrame();
    ASSERT_NE(nullptr, frame);
    CTypingDeskWnd& desk = frame->m_desk;
    CTypingAspect& look = g_app.m_aspect;
    struct Case {
        const char* what;
        const char* lessons;
        bool ownGrid;
    } cases[] = {
        {"the keyboard of a keyboard lesson", "Tutorial\\English.btf", false},
        {"the input-method grid of a Wubi lesson", "Tutorial\\Wubi86.itf", true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lesson's keyboard once, then home, where the configuration changes the colours.
        desk.m_strLessonFile = c.lessons;
        ASSERT_TRUE(desk.StartTutorial(TRUE, FALSE, FALSE));
        CImeKeyboardWnd& keyboard = desk.Keyboard();
        ASSERT_EQ(c.ownGrid, keyboard.HasKeyCaps() && !keyboard.IsStandardLayout());
        desk.SendMessage(WM_COMMAND, ID_DESK_BACK, 0);
        ASSERT_EQ(DESK_MODE_HOME, desk.GetDeskMode());
        const std::set<COLORREF> before = BitmapColours(c.ownGrid ? look.m_hImeKeyBitmap : look.m_hKeyBitmap);

        // Another colour shift: the look is made anew, its old bitmaps deleted.
        ++round;
        user->SkinHue = round % 2 ? 120 : -120;
        user->SkinLight = round % 2 ? 20 : -20;
        user->SkinSaturation = 60;
        desk.ApplySkin();
        const std::set<COLORREF> after = BitmapColours(c.ownGrid ? look.m_hImeKeyBitmap : look.m_hKeyBitmap);
        if (c.ownGrid) {
            EXPECT_TRUE(Live(keyboard.ImeKeyBitmap(), look.m_hImeKeyBitmap));
            EXPECT_EQ(nullptr, keyboard.KeyBitmap()) << "no keyboard bitmap of the old look behind the grid";
        } else {
            EXPECT_TRUE(Live(keyboard.KeyBitmap(), look.m_hKeyBitmap));
        }
        EXPECT_TRUE(Live(desk.m_finger.Bitmap(), look.m_hFingerBitmap));
        EXPECT_TRUE(Live(desk.MuteButton().m_hBitmap, look.m_hSpeaker));

        // The lesson again, and a keystroke that redraws the keyboard: the screen shows keys of
        // the new look only.
        ASSERT_TRUE(desk.StartTutorial(TRUE, FALSE, FALSE));
        ASSERT_TRUE(keyboard.IsWindowVisible());
        char first[4] = "";
        WideCharToMultiByte(CP_ACP, 0, g_app.m_content.GetText(), 1, first, sizeof first, nullptr, nullptr);
        ASSERT_NE('\0', first[0]);
        desk.OnTypingChar(static_cast<BYTE>(first[0]) | static_cast<BYTE>(first[1]) << 8, 1, 0x1E);
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages(20);
        RECT rc;
        keyboard.GetWindowRect(&rc);
        int newOnly = 0, oldOnly = 0;
        for (COLORREF p : ScreenPixels(rc)) {
            const bool inNew = after.count(p) > 0, inOld = before.count(p) > 0;
            newOnly += inNew && !inOld;
            oldOnly += inOld && !inNew;
        }
        SaveScreen(frame->m_hWnd, ShotPath(std::string("desk_after_skin_change_") + (c.ownGrid ? "grid" : "keys") + ".bmp"));
        EXPECT_GT(newOnly, 500) << "the keys are drawn from the new look's bitmap";
        EXPECT_LT(oldOnly * 20, newOnly) << "nothing of the old look is left on the keys";
        desk.SendMessage(WM_COMMAND, ID_DESK_STOP, 0);   // home: nothing timed yet
        ASSERT_EQ(DESK_MODE_HOME, desk.GetDeskMode());
    }
    frame->DestroyWindow();
    PumpMessages(8);
}
