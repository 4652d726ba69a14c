/*
 * Checks decisions taken while the program starts: the class of the Windows version, whether the
 * display will do, the reading of the tips file, and which copy holds the running mark. The first
 * two are tables of plain numbers. The tips tests pass in a heap buffer that the call may exchange
 * and the test then frees. The last test follows one mark through claim, publish, release and a
 * new claim.
 */
#include "TempDir.h"
#include "TipsText.h"
#include "AppServices.h"
#include "SingleInstance.h"
#include <gtest/gtest.h>

TEST(WindowsVersionClass, EveryNtSystemIsNtFamily)
{
    // Platforms other than NT give 0. For NT 5 the minor number decides: 5.0, 5.1 and 5.2 give 2,
    // 3 and 4. The older NT 3.51 shares the class of 6.1 and 10.0, so a higher class does not mean
    // a newer system.
    struct { DWORD platform, major, minor; int cls; } cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0},   // 98
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 0},   // Me
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0},    // 95
        {VER_PLATFORM_WIN32s, 3, 10, 0},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2},
        {VER_PLATFORM_WIN32_NT, 5, 1, 3},
        {VER_PLATFORM_WIN32_NT, 5, 2, 4},
        {VER_PLATFORM_WIN32_NT, 3, 51, WINVER_CLASS_NT_LATER},
        {VER_PLATFORM_WIN32_NT, 6, 1, WINVER_CLASS_NT_LATER},
        {VER_PLATFORM_WIN32_NT, 10, 0, WINVER_CLASS_NT_LATER},
    };
    for (auto& c : cases) {
        OSVERSIONINFOA vi{};
        vi.dwPlatformId = c.platform;
        vi.dwMajorVersion = c.major;
        vi.dwMinorVersion = c.minor;
        EXPECT_EQ(c.cls, ClassifyWindowsVersion(vi)) << c.major << "." << c.minor;
    }
    // What this system reports: Wine answers as an NT system.
    EXPECT_NE(0, CAppServices::GetWindowsVersionClass(nullptr));
}

TEST(Display, TooFewColoursOrTooNarrowEndsStartUp)
{
    // 8 bits and a width of 768 are just enough. When both values fall short, as with 1 and 640,
    // the colour message wins.
    struct { int bits, width, message; } cases[] = {
        {4, 1024, 51048}, {1, 640, 51048}, {8, 767, 51049}, {8, 768, 0}, {32, 1920, 0}, {16, 800, 0},
    };
    for (auto& c : cases) EXPECT_EQ(c.message, DisplayProblemMessage(c.bits, c.width)) << c.bits << "x" << c.width;
}

TEST(TipsText, ReadsLinesAndCountsLineFeeds)
{
    // The count is of line feeds, not of lines, so "one\r\ntwo" gives 1 and "only" gives 0.
    struct { std::string bytes; TipsReadResult result; const char* text; int lines; } cases[] = {
        {"one\r\ntwo\r\nthree\r\n", TipsReadResult::Read, "one\ntwo\nthree\n", 3},
        {"one\r\ntwo", TipsReadResult::Read, "one\ntwo", 1},
        {"only", TipsReadResult::Read, "only", 0},
        {"", TipsReadResult::Empty, nullptr, 0},
    };
    for (auto& c : cases) {
        TempDir dir;
        char* tips = new char[4]{'o', 'l', 'd', 0};
        int lines = 9;
        EXPECT_EQ(c.result, ReadTipsFile(dir.write("t.txt", c.bytes).c_str(), tips, lines));
        if (c.text) { ASSERT_NE(nullptr, tips); EXPECT_STREQ(c.text, tips); }
        else EXPECT_EQ(nullptr, tips);
        EXPECT_EQ(c.lines, lines);
        delete[] tips;
    }
}

TEST(TipsText, MissingFileKeepsThePresentTips)
{
    TempDir dir;
    char* tips = new char[4]{'o', 'l', 'd', 0};
    int lines = 2;
    // Unlike an empty file, which clears both the text and the count, a file that cannot be opened
    // changes neither.
    EXPECT_EQ(TipsReadResult::NotOpened, ReadTipsFile(dir.file("none.txt").c_str(), tips, lines));
    EXPECT_STREQ("old", tips);
    EXPECT_EQ(2, lines);
    delete[] tips;
}

TEST(TipsText, LongFilesAreCut)
{
    TempDir dir;
    std::string bytes;
    while (bytes.size() < 40000) bytes += "a tip line\n";
    char* tips = nullptr;
    int lines = 0;
    ASSERT_EQ(TipsReadResult::Read, ReadTipsFile(dir.write("t.txt", bytes).c_str(), tips, lines));
    EXPECT_EQ(static_cast<size_t>(TIPS_BUFFER_SIZE - 1), strlen(tips));
    // Each line is 11 bytes with its line feed. A line cut at the end has lost its line feed and
    // is not counted, which is what the integer division gives.
    EXPECT_EQ((TIPS_BUFFER_SIZE - 1) / 11, lines);
    delete[] tips;
}

TEST(SingleInstance, OneMarkHolderWhoseWindowALaterStartFinds)
{
    // A name of this test's own: a copy of the program may run beside it.
    const std::string name = "KeyloomTest.Running." + std::to_string(GetCurrentProcessId());
    HWND window = CreateWindowExA(0, "STATIC", "stand-in", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    {
        CSingleInstance first;
        ASSERT_TRUE(first.Claim(name.c_str()));
        EXPECT_EQ(nullptr, CSingleInstance::RunningWindow(name.c_str())) << "nothing published yet";
        first.Publish(window);
        EXPECT_EQ(window, CSingleInstance::RunningWindow(name.c_str()));
        CSingleInstance second;
        EXPECT_FALSE(second.Claim(name.c_str())) << "the first copy still runs";
        // The refused claim must not disturb the window the first copy has published.
        EXPECT_EQ(window, CSingleInstance::RunningWindow(name.c_str()));
    }
    EXPECT_EQ(nullptr, CSingleInstance::RunningWindow(name.c_str())) << "the mark goes with its holder";
    CSingleInstance later;
    EXPECT_TRUE(later.Claim(name.c_str()));
    later.Publish(window);
    // The mark is still held by later, so the null below comes from the window being gone.
    DestroyWindow(window);
    EXPECT_EQ(nullptr, CSingleInstance::RunningWindow(name.c_str())) << "a window that is gone is no copy to bring forward";
}
