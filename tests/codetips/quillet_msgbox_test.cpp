// Quillet.dll without its table: the missing-table message box while it attaches (no owner, empty
// caption, OK), which a watcher thread reads and dismisses so that the test never blocks;
// the library still loads and then finds nothing.
#include "QuilletTestUtil.h"
#include "Quillet.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace quillet_test;

TEST(QuilletMessageBox, MissingTableShowsBoxAndStillLoads) {
    TempDir temp;  // no IMECodeTips folder at all
    std::string dir = temp.path();
    std::atomic<bool> done{false}, started{false};
    std::string text, caption;
    bool hasOwner = true;
    std::thread watcher([&] {
        started = true;
        while (!done) {  // until LoadLibrary returns: the box may be slow to come on a busy machine
            // Other tests run beside this one and show boxes of their own: take ours only.
            HWND box = nullptr;
            for (HWND h = FindWindowA("#32770", nullptr); h; h = FindWindowExA(nullptr, h, "#32770", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(h, &pid);
                if (pid == GetCurrentProcessId() && GetDlgItem(h, 0xFFFF)) { box = h; break; }
            }
            if (box) {
                char buf[256] = "";
                GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);  // the message box's text control
                text = buf;
                GetWindowTextA(box, buf, sizeof buf);
                caption = buf;
                hasOwner = GetWindow(box, GW_OWNER) != nullptr;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(50);
        }
    });
    // The watcher must be running before LoadLibrary takes the loader lock: a thread that is
    // still starting waits for that lock, which the box inside DllMain holds.
    while (!started) Sleep(10);
    char old[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, old);
    SetCurrentDirectoryA(dir.c_str());
    HMODULE h = LoadLibraryA((std::string(KL_PROGRAM_DIR) + "\\Quillet.dll").c_str());
    SetCurrentDirectoryA(old);
    done = true;
    watcher.join();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(text, "Failed to load the code tips file for examples!");
    EXPECT_EQ(caption, "");
    EXPECT_FALSE(hasOwner);

    auto getWordCode = Entry<PFN_GETWORDCODE>(h, MAKEINTRESOURCEA(1));
    auto feedKey = Entry<PFN_FEEDKEY>(h, MAKEINTRESOURCEA(2));
    char codes[33];
    EXPECT_EQ(getWordCode(Ansi(u"中").c_str(), codes, 0), 0);
    EXPECT_EQ(getWordCode("abc", codes, 0), 1);
    Composition c;
    EXPECT_EQ(feedKey('a', c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);
    EXPECT_EQ(c.count, 0);
    FreeLibrary(h);
}
