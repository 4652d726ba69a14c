// Quillet.dll without its table: the missing-table message box while it attaches (no owner, empty
// caption, OK); the library still loads and then finds nothing.
//
// The library is loaded by a second run of this program, and this run reads and dismisses the
// box. The box is shown inside the library's attach call, under the loader lock: a watcher thread
// in the same process can block on that lock as soon as one of its own calls needs it, and the
// test then hangs now and again on a busy machine. Another process never waits for it.
#include "QuilletTestUtil.h"
#include "Quillet.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quillet_test;

namespace {

const char kChildVar[] = "KL_QUILLET_MSGBOX_CHILD";

// The loading side: runs in the child, in a folder without the IMECodeTips folder.
void LoadWithoutTable() {
    HMODULE h = LoadLibraryA((std::string(KL_PROGRAM_DIR) + "\\Quillet.dll").c_str());
    ASSERT_NE(h, nullptr);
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

struct BoxSeen {
    bool found = false;
    std::string text, caption;
    bool hasOwner = true;
};

// The message box of process `pid`, read and closed with OK.
bool TakeBox(DWORD pid, BoxSeen& seen) {
    for (HWND h = FindWindowA("#32770", nullptr); h; h = FindWindowExA(nullptr, h, "#32770", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner != pid || !GetDlgItem(h, 0xFFFF)) continue;
        char buf[256] = "";
        GetDlgItemTextA(h, 0xFFFF, buf, sizeof buf);  // the message box's text control
        seen.text = buf;
        GetWindowTextA(h, buf, sizeof buf);
        seen.caption = buf;
        seen.hasOwner = GetWindow(h, GW_OWNER) != nullptr;
        seen.found = true;
        PostMessageA(h, WM_COMMAND, IDOK, 0);
        return true;
    }
    return false;
}

}  // namespace

TEST(QuilletMessageBox, MissingTableShowsBoxAndStillLoads) {
    if (std::getenv(kChildVar)) {
        LoadWithoutTable();
        return;
    }
    TempDir temp;  // no IMECodeTips folder at all
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string cmd = std::string("\"") + exe + "\" --gtest_filter=QuilletMessageBox.MissingTableShowsBoxAndStillLoads";
    SetEnvironmentVariableA(kChildVar, "1");
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    BOOL started = CreateProcessA(exe, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, temp.path().c_str(), &si, &pi);
    SetEnvironmentVariableA(kChildVar, nullptr);
    ASSERT_TRUE(started);

    BoxSeen seen;
    DWORD exitCode = STILL_ACTIVE;
    for (DWORD waited = 0; waited < 120000; waited += 50) {  // the box may be slow on a busy machine
        if (!seen.found) TakeBox(pi.dwProcessId, seen);
        if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) break;
    }
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 5000);
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    ASSERT_TRUE(seen.found) << "no message box while Quillet.dll attached";
    EXPECT_EQ(seen.text, "Failed to load the code tips file for examples!");
    EXPECT_EQ(seen.caption, "");
    EXPECT_FALSE(seen.hasOwner);
    EXPECT_EQ(exitCode, 0u) << "the loading run failed its checks (its output is above)";
}
