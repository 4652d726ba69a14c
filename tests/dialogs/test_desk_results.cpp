// The real typing desk in this process, ending exercises through its own end path: a game over
// (the end that gives results even at once), the results service with the sheet answered at
// once, the record appended to action.dat and the next game started by the sheet's choice.
// While the sheet is open, every other way an exercise ends is tried; none may end it again.
#include "DeskResults.h"
#include "app/RecordFile.h"
#include "desk/shell/DeskApp.h"
#include "app/UserRecord.h"
#include "desk/content/TypingContent.h"
#include "DialogDriver.h"
#include "TempDir.h"
#include <gtest/gtest.h>

CDeskApp g_app;

namespace {
CTypingDeskWnd* g_desk = nullptr;
int g_sheets = 0, g_round = 0;
int g_modeInSheet = -1;

// The sheet "answered" the moment it would open; meanwhile the limit runs out, the game reports
// game over again, Stop is chosen and a key is typed.
INT_PTR AnswerAtOnce(CSheetDlg& sheet)
{
    // A second sheet in one round: the exercise ended twice (and must not go on doing so).
    if (++g_sheets > g_round + 1) return IDCANCEL;
    g_modeInSheet = g_desk->GetDeskMode();
    g_desk->SendMessage(WM_CLOCKTIMEOUT, 0, 0);
    g_desk->OnGameOver();
    g_desk->SendMessage(WM_COMMAND, ID_DESK_STOP, 0);
    g_desk->OnTypingChar('a', 1, 0x1E);
    EXPECT_EQ(1, sheet.GetPageCount()) << "no key-delay page without correct strokes";
    return IDCANCEL;
}

void PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    const DWORD until = GetTickCount() + ms;
    while (!done() && static_cast<LONG>(until - GetTickCount()) > 0) PumpMessages(2);
}
}  // namespace

TEST(DeskEnd, TwoHundredExercisesInARowAppendTwoHundredRecords)
{
    TempDir dir;
    // The program folder holds the lesson sets; the records go to a fresh action.dat.
    std::string folder = KL_PROGRAM_DIR;
    if (folder.back() != '\\') folder += '\\';
    lstrcpynA(g_app.m_szAppFolder, folder.c_str(), sizeof g_app.m_szAppFolder);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    ASSERT_TRUE(CopyFileA((folder + "SysDat\\DefConfig.ini").c_str(), dir.file("DefConfig.ini").c_str(), FALSE));
    UserRecord user{};
    ASSERT_TRUE(LoadUserDefaults(user, dir.file("DefConfig.ini").c_str()));
    user.UserID = 4;
    user.AllowBackgndMusic = 0;
    user.SoundOn = 0;
    user.Game_Timing = 0;
    user.Train_Lesson = 0;
    ActionRecord action{};
    g_app.m_pUser = &user;
    g_app.m_pAction = &action;
    g_app.m_bMute = 1;
    g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
    g_app.m_aspect.LoadDefaults();
    CActionFile file;
    ASSERT_TRUE(file.Create(dir.file("action.dat").c_str()));

    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "desk", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 572, nullptr, nullptr));
    CTypingDeskWnd desk;
    desk.SetServices(&g_app.m_content, &g_app.m_strRes);
    ASSERT_TRUE(desk.Create(RECT{0, 0, 800, 572}, &host, &g_app.m_aspect));
    desk.ShowWindow(SW_SHOW);
    g_desk = &desk;
    CResultSheetService service;
    service.m_pActionFile = &file;
    service.m_pfnRunSheet = AnswerAtOnce;
    desk.SetResultService(&service);

    desk.m_strGameFile = "Tutorial\\English.btf";
    desk.m_nGameView = VIEW_HIT_RATS;
    desk.m_nGameLesson = 0;
    LastResultChoice() = 0;   // once again
    ASSERT_TRUE(desk.StartGame(TRUE, 0, FALSE));
    ASSERT_EQ(DESK_MODE_GAME, desk.GetDeskMode());

    const int rounds = 200;
    for (int i = 0; i < rounds; ++i) {
        g_round = i;
        // The game's sixth miss, as the game reports it after its tick.
        desk.OnGameOver();
        EXPECT_TRUE(desk.ResultsPending()) << "the sheet waits for the message that ended the game";
        ASSERT_EQ(i, g_sheets) << "no sheet inside the game's call";
        PumpUntil([&] { return g_sheets > i && !desk.ResultsPending(); }, 10000);
        PumpMessages(2);
        ASSERT_EQ(i + 1, g_sheets) << "round " << i;
        ASSERT_EQ(DESK_MODE_GAME, g_modeInSheet);
        ASSERT_EQ(DESK_MODE_GAME, desk.GetDeskMode()) << "once again starts the game again";
        ASSERT_TRUE(service.m_lastOutcome.recordSaved) << "round " << i;
    }
    PumpMessages(8);
    EXPECT_EQ(rounds, g_sheets) << "nothing ended an exercise twice";
    EXPECT_EQ(static_cast<DWORD>(rounds), file.m_nCount);
    desk.SetResultService(nullptr);
    desk.DestroyWindow();
    host.DestroyWindow();
    file.Close();

    CActionFile again;
    ASSERT_TRUE(again.Open(dir.file("action.dat").c_str()));
    ASSERT_EQ(static_cast<DWORD>(rounds), again.m_nCount);
    for (int i = 0; i < rounds; ++i) {
        ActionRecord r{};
        ASSERT_TRUE(again.MoveTo(i));
        ASSERT_TRUE(again.GetRecord(&r, TRUE)) << i;
        EXPECT_EQ(0, r.Status);
        EXPECT_EQ(4, r.UserID);
        EXPECT_EQ(VIEW_HIT_RATS, r.ViewID);
        EXPECT_STREQ("Tutorial\\English.btf", r.FileName);
        EXPECT_EQ(0u, r.Strokes);
    }
    again.Close();
    g_app.m_pUser = nullptr;
    g_app.m_pAction = nullptr;
    g_desk = nullptr;
}

namespace {
// The session ends while the sheet is open, as the user left it: "always recommend" ticked, the
// save box as the case has it. Then the sheet closes (should the process live on).
bool g_sessionSave = true;
INT_PTR SessionEndsUnderTheSheet(CSheetDlg& sheet)
{
    ++g_sheets;
    auto* page = dynamic_cast<CResultPage*>(sheet.GetPage(0));
    EXPECT_NE(nullptr, page);
    if (!page) return IDCANCEL;
    page->m_bAlwaysRecommend = TRUE;
    page->m_bSaveResult = g_sessionSave ? TRUE : FALSE;
    g_desk->OnSessionEnd();
    return IDCANCEL;
}
}  // namespace

TEST(DeskEnd, TheEndOfTheSessionStoresTheOpenSheetOnce)
{
    TempDir dir;
    std::string folder = KL_PROGRAM_DIR;
    if (folder.back() != '\\') folder += '\\';
    lstrcpynA(g_app.m_szAppFolder, folder.c_str(), sizeof g_app.m_szAppFolder);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    ASSERT_TRUE(CopyFileA((folder + "SysDat\\DefConfig.ini").c_str(), dir.file("DefConfig.ini").c_str(), FALSE));
    UserRecord user{};
    ASSERT_TRUE(LoadUserDefaults(user, dir.file("DefConfig.ini").c_str()));
    user.UserID = 4;
    user.AllowBackgndMusic = user.SoundOn = 0;
    user.Game_Timing = 0;
    ActionRecord action{};
    g_app.m_pUser = &user;
    g_app.m_pAction = &action;
    g_app.m_bMute = 1;
    g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
    g_app.m_aspect.LoadDefaults();
    CActionFile file;
    ASSERT_TRUE(file.Create(dir.file("action.dat").c_str()));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "desk", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 572, nullptr, nullptr));
    CTypingDeskWnd desk;
    desk.SetServices(&g_app.m_content, &g_app.m_strRes);
    ASSERT_TRUE(desk.Create(RECT{0, 0, 800, 572}, &host, &g_app.m_aspect));
    g_desk = &desk;
    CResultSheetService service;
    service.m_pActionFile = &file;
    service.m_pfnRunSheet = SessionEndsUnderTheSheet;
    desk.SetResultService(&service);
    desk.m_strGameFile = "Tutorial\\English.btf";
    desk.m_nGameView = VIEW_HIT_RATS;
    desk.m_nGameLesson = 0;
    LastResultChoice() = 3;   // back to the desk

    const struct { bool save; DWORD records; } cases[] = {{true, 1}, {false, 1}, {true, 2}};
    g_sheets = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save ? "the save box ticked" : "the save box not ticked");
        user.Always_RecommendAction = 0;
        g_sessionSave = c.save;
        const int sheets = g_sheets;
        ASSERT_TRUE(desk.StartGame(TRUE, 0, FALSE));
        desk.OnGameOver();
        PumpUntil([&] { return g_sheets > sheets && !desk.ResultsPending(); }, 10000);
        ASSERT_EQ(sheets + 1, g_sheets);
        EXPECT_EQ(c.records, file.m_nCount) << "stored at the end of the session, and not again at the close";
        EXPECT_EQ(c.save, service.m_lastOutcome.recordSaved);
        EXPECT_EQ(1, user.Always_RecommendAction);
    }
    desk.OnSessionEnd();   // no sheet: nothing
    EXPECT_EQ(2u, file.m_nCount);
    desk.SetResultService(nullptr);
    desk.DestroyWindow();
    host.DestroyWindow();
    file.Close();
    g_app.m_pUser = nullptr;
    g_app.m_pAction = nullptr;
    g_desk = nullptr;
}
