// The real typing desk in this process, started in each mode from sizes user.dat may hold: the
// view is handed the length the content holds, never the size asked for, and the sizes read are
// stored back in range.
#include "desk/shell/DeskApp.h"
#include "desk/shell/TypingDeskWnd.h"
#include "app/UserRecord.h"
#include "desk/content/TypingContent.h"
#include "DialogDriver.h"
#include "TempDir.h"
#include <gtest/gtest.h>

CDeskApp g_app;

TEST(DeskModes, TheViewGetsTheLengthTheContentHolds)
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
    user.AllowBackgndMusic = 0;
    user.SoundOn = 0;
    user.Train_Lesson = 0;
    user.Train_ViewID = user.Test_ViewID = user.Review_ViewID = VIEW_BOARD;
    ActionRecord action{};
    g_app.m_pUser = &user;
    g_app.m_pAction = &action;
    g_app.m_bMute = 1;
    g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
    g_app.m_aspect.LoadDefaults();

    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "desk", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 572, nullptr, nullptr));
    CTypingDeskWnd desk;
    desk.SetServices(&g_app.m_content, &g_app.m_strRes);
    ASSERT_TRUE(desk.Create(RECT{0, 0, 800, 572}, &host, &g_app.m_aspect));
    desk.ShowWindow(SW_SHOW);
    desk.m_strLessonFile = desk.m_strGameFile = "Tutorial\\English.btf";
    desk.m_nGameView = VIEW_HIT_RATS;
    desk.m_nGameLesson = 0;
    desk.m_strReviewChars = "asdfjkl";

    const char* const kText = "TestText\\English 01 - Common Words (easy).txt";
    enum Start { TUTORIAL, TEST, FREE, REVIEW, GAME };
    struct Case {
        const char* what;
        Start start;
        DWORD UserRecord::*size;   // the size read from user.dat, or none
        DWORD asked, stored;       // what user.dat holds, what is stored back
        int length;                // what the content then holds
    } cases[] = {
        {"tutorial above the content's limit", TUTORIAL, &UserRecord::Train_GenerateSize, 30000, 24000, 24000},
        {"tutorial below 20", TUTORIAL, &UserRecord::Train_GenerateSize, 5, 20, 20},
        {"test above the content's limit", TEST, &UserRecord::Data_GenerateSize, 30000, 24000, 24000},
        {"test far above it", TEST, &UserRecord::Data_GenerateSize, 200000000, 24000, 24000},
        {"test below 20", TEST, &UserRecord::Data_GenerateSize, 5, 20, 20},
        {"test of 0", TEST, &UserRecord::Data_GenerateSize, 0, 2048, 2048},
        {"free typing", FREE, nullptr, 0, 0, 24000},
        {"review", REVIEW, nullptr, 0, 0, 1024},
        {"game", GAME, nullptr, 0, 0, 24000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.size) user.*c.size = c.asked;
        desk.m_strTestFile = c.start == FREE ? "$FREETYPING$" : kText;
        BOOL started = FALSE;
        switch (c.start) {
        case TUTORIAL: started = desk.StartTutorial(TRUE, FALSE, FALSE); break;
        case TEST:
        case FREE: started = desk.StartTest(TRUE); break;
        case REVIEW: started = desk.StartReview(TRUE); break;
        case GAME: started = desk.StartGame(TRUE, 0, FALSE); break;
        }
        ASSERT_TRUE(started);
        PumpMessages(2);
        // A length past the text lays out memory that is not the text: stop at the first.
        ASSERT_EQ(c.length, g_app.m_content.GetLength());
        ASSERT_EQ(g_app.m_content.GetLength(), desk.ViewHost().GetLength());
        if (c.size) {
            EXPECT_EQ(c.stored, user.*c.size);
        }
        desk.OnDeskBack();
    }
    desk.DestroyWindow();
    host.DestroyWindow();
    g_app.m_pUser = nullptr;
    g_app.m_pAction = nullptr;
}
