// user.dat written back by the program's quit path in a child process that is killed at random
// moments, a few hundred times: after every kill the file must hold every account, each whole.
// The kill is the host's SIGKILL where the test runs under Wine: it can stop a write half-way, as
// a crash or a power cut does (a Windows TerminateProcess lets a write finish).
#include "RecordFile.h"
#include "TempDir.h"
#include "TestDisks.h"
#include "UserSaveStamp.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

const int kUsers = 6, kTarget = 4;   // the written record crosses a page boundary of the file

std::string UserBytes(int id)
{
    UserRecord u{};
    u.UserID = id;
    snprintf(u.UserName, sizeof u.UserName, "user%d", id);
    StampUser(u, 1000u * id);
    return std::string(reinterpret_cast<const char*>(&u), sizeof u);
}

struct Check {
    int torn = 0, lost = 0;
    DWORD generation = 0;
};

// Reads the file as the program does and compares it with what must be there.
Check CheckFile(const std::string& path, const std::map<int, std::string>& others)
{
    Check c;
    CUserInfoFile file;
    if (!file.Open(path.c_str()) || !file.MoveFirst()) {
        c.lost = kUsers;
        return c;
    }
    std::map<int, std::string> seen;
    UserRecord u;
    for (DWORD i = 0; i < file.m_nCount; ++i) {
        if (i > 0 && !file.MoveNext()) break;
        if (!file.GetRecord(&u, TRUE)) break;
        seen[u.UserID] = std::string(reinterpret_cast<const char*>(&u), sizeof u);
    }
    for (int id = 1; id <= kUsers; ++id) {
        auto it = seen.find(id);
        if (it == seen.end()) {
            ++c.lost;
            continue;
        }
        if (id != kTarget) {
            if (it->second != others.at(id)) ++c.torn;
            continue;
        }
        UserRecord target;
        memcpy(&target, it->second.data(), sizeof target);
        if (!StampOf(target, c.generation)) ++c.torn;
    }
    if (seen.size() != static_cast<size_t>(kUsers)) c.lost += static_cast<int>(seen.size()) - kUsers;
    return c;
}

// Under Wine the child is also a process of the host system, whose command line is the
// child's own: found by a marker that only this child carries. 0 when there is none.
unsigned long HostPidOf(const std::string& marker)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return 0;
    unsigned long pid = 0;
    do {
        if (fd.cFileName[0] < '1' || fd.cFileName[0] > '9') continue;
        const std::string cmdline = TempDir::read(std::string("Z:\\proc\\") + fd.cFileName + "\\cmdline");
        if (cmdline.find(marker) != std::string::npos) pid = strtoul(fd.cFileName, nullptr, 10);
    } while (!pid && FindNextFileA(find, &fd));
    FindClose(find);
    return pid;
}

// Stops the child at once, wherever it is: a host SIGKILL may cut a write short, as a crash or a
// power cut would; without the host, TerminateProcess.
void KillHard(HANDLE process, unsigned long hostPid)
{
    if (hostPid) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        std::string line = "Z:\\bin\\kill -KILL " + std::to_string(hostPid);
        if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            WaitForSingleObject(pi.hProcess, 10000);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
            if (WaitForSingleObject(process, 10000) == WAIT_OBJECT_0) return;
        }
    }
    TerminateProcess(process, 9);
}

}  // namespace

TEST(UserSave, KillsAtRandomMomentsLeaveNoTornAndNoLostRecord)
{
    TempDir dir;
    RecordFileHeader h{};
    strcpy(h.Tag, "USEINFO");
    h.Version = CUserInfoFile::Version;
    h.RecordCount = kUsers;
    std::string bytes(RecordFileHeader::DataOffset, '\0');
    memcpy(&bytes[0], &h, sizeof h);
    std::map<int, std::string> others;
    for (int id = 1; id <= kUsers; ++id) {
        bytes += UserBytes(id);
        others[id] = UserBytes(id);
    }
    // On the memory disk when there is one: with no time spent on the disk, more kills land
    // inside a write.
    std::string folder = FastDiskFolder();
    if (!folder.empty()) {
        folder += "kills_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    struct Remove {
        std::string folder;
        ~Remove() { if (!folder.empty()) RemoveTree(folder); }
    } removeAtEnd{folder};
    if (folder.empty()) folder = dir.path();
    const std::string path = folder + "user.dat";
    {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, f);
        DWORD put = 0;
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
        CloseHandle(f);
        ASSERT_EQ(bytes.size(), put);
    }

    char eventName[64];
    snprintf(eventName, sizeof eventName, "kl_user_save_ready_%lu", GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, eventName);
    ASSERT_NE(nullptr, ready);
    std::string command = std::string("\"") + KL_USER_SAVE_HELPER + "\" \"" + path + "\" " + eventName + " " +
                          std::to_string(kTarget);

    std::mt19937 random(20261219);
    // Other builds on this host may run this test too: the marker carries a stamp of this run.
    LARGE_INTEGER stamp{};
    QueryPerformanceCounter(&stamp);
    const std::string run = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(stamp.QuadPart);
    int kills = 0, torn = 0, lost = 0;
    DWORD generation = 0;
    const DWORD deadline = GetTickCount() + 240000;
    while (kills < 300 && static_cast<LONG>(deadline - GetTickCount()) > 0) {
        ResetEvent(ready);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        // The marker tells this child from every other process of the host.
        const std::string marker = "[kill-" + run + "-" + std::to_string(kills) + "]";
        std::string line = command + " " + marker;
        ASSERT_TRUE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        const DWORD waited = WaitForSingleObject(ready, 30000);
        const unsigned long hostPid = waited == WAIT_OBJECT_0 ? HostPidOf(marker) : 0;
        if (waited == WAIT_OBJECT_0) Sleep(random() % 25);
        KillHard(pi.hProcess, hostPid);
        WaitForSingleObject(pi.hProcess, 30000);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        ASSERT_EQ(WAIT_OBJECT_0, waited) << "the writer did not start (exit code " << code << ")";
        ++kills;
        const Check c = CheckFile(path, others);
        torn += c.torn;
        lost += c.lost;
        if (c.torn == 0 && c.lost == 0) {
            EXPECT_GE(c.generation, generation) << "an older record came back after kill " << kills;
            generation = c.generation;
        }
    }
    CloseHandle(ready);
    EXPECT_GE(kills, 100) << "too few kills in the time given";
    EXPECT_EQ(0, torn) << "in " << kills << " kills";
    EXPECT_EQ(0, lost) << "in " << kills << " kills";
    EXPECT_GE(generation, 4000u + static_cast<DWORD>(kills)) << "every writer wrote at least once";
}
