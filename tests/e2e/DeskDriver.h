// Drives the real program at its desk: a remembered user made from the shipped defaults, the state
// file the program writes for tests (KEYLOOM_TEST_STATE), real keystrokes and clicks (SendInput).
#pragma once
#include "KeyloomProcess.h"
#include "ResultSheetDriver.h"
#include "RealInput.h"
#include "RecordFile.h"
#include "UserRecord.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

const char kDeskTitle[] = "Keyloom";
const char kDeskRegKey[] = "Software\\Fernwick\\Typing";

inline std::string TypingFolder() { return AppDataFolder() + "\\Fernwick\\Typing\\"; }
inline std::string ConfigIni() { return TypingFolder() + "config.ini"; }
inline std::string Shots() { return std::string(KL_BUILD_DIR) + "\\screenshots\\"; }

// A user.dat with one live user made from the shipped defaults, changed by the caller.
inline std::string UserFile(const std::string& defaults, const std::function<void(UserRecord&)>& change)
{
    RecordFileHeader h = {};
    strcpy(h.Tag, "USEINFO");
    h.Version = CUserInfoFile::Version;
    h.RecordCount = 1;
    std::string bytes(RecordFileHeader::DataOffset, '\0');
    memcpy(&bytes[0], &h, sizeof h);
    UserRecord u;
    memset(&u, 0, sizeof u);
    LoadUserDefaults(u, defaults.c_str());
    u.UserID = 7;
    strcpy(u.UserName, "typist");
    u.FullScreen = 0;
    u.AllowBackgndMusic = 0;
    u.SoundOn = 0;
    if (change) change(u);
    return bytes + std::string((const char*)&u, sizeof u);
}

// The key=value lines of a state file the program writes.
inline std::map<std::string, std::string> ReadKeys(const std::string& path)
{
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// The cells of a grid row as the state file writes it, split at '|'.
inline std::vector<std::string> Cells(const std::string& row)
{
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t bar; (bar = row.find('|', at)) != std::string::npos; at = bar + 1) out.push_back(row.substr(at, bar - at));
    out.push_back(row.substr(at));
    return out;
}

inline std::string StateText(const std::map<std::string, std::string>& s, const char* key)
{
    auto it = s.find(key);
    return it == s.end() ? std::string() : it->second;
}

// The practice text of the state file (its control characters escaped) as the program holds it.
inline std::string DecodeStateText(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) { out += s[i]; continue; }
        char c = s[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

class DeskDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteFileA(ConfigIni().c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDeskRegKey);
        CreateDirectoryA((AppDataFolder() + "\\Fernwick").c_str(), nullptr);
        CreateDirectoryA(TypingFolder().c_str(), nullptr);
        m_state = run.folder() + "desk-state.txt";
        DeleteFileA(m_state.c_str());
    }
    void TearDown() override
    {
        run.Kill();
        SetEnvironmentVariableA("KEYLOOM_TEST_STATE", nullptr);
        DeleteFileA(ConfigIni().c_str());
    }

    // Starts the program with the remembered user and waits for the desk.
    HWND StartDesk(const std::function<void(UserRecord&)>& change = nullptr)
    {
        // The defaults file writes back what it lacks: read a copy.
        run.WriteFile("SysDat\\user.dat", UserFile(run.file("SysDat\\DefConfig.ini"), change));
        WritePrivateProfileStringA("Login", "StraightLoginID", "7", ConfigIni().c_str());
        SetEnvironmentVariableA("KEYLOOM_TEST_STATE", m_state.c_str());
        EXPECT_TRUE(run.Start());
        HWND main = run.WaitForWindow(kDeskTitle);
        if (main) {
            SetForegroundWindow(main);
            WaitUntil([&] { return !State().empty(); }, 200);
        }
        return main;
    }

    std::map<std::string, std::string> State() const { return ReadKeys(m_state); }
    std::string Text() const { return DecodeStateText(StateText(State(), "text")); }
    int StateInt(const char* key) const
    {
        auto s = State();
        auto it = s.find(key);
        return it == s.end() ? -1 : atoi(it->second.c_str());
    }
    // Machines are loaded: a step may take its time.
    bool WaitState(const char* key, int value, DWORD ms = 15000) const
    {
        return WaitUntil([&] { return StateInt(key) == value; }, ms);
    }
    ActionRecord Record() const
    {
        ActionRecord r;
        memset(&r, 0, sizeof r);
        std::ifstream in(m_state + ".action", std::ios::binary);
        in.read(reinterpret_cast<char*>(&r), sizeof r);
        return r;
    }

    // The records of the program's action.dat, read back whole with the record-file classes.
    std::vector<ActionRecord> StoredRecords() const
    {
        std::vector<ActionRecord> out;
        CActionFile file;
        if (!file.Open(run.file("SysDat\\action.dat").c_str())) return out;
        ActionRecord r;
        for (DWORD i = 0; i < file.m_nCount; ++i)
            if (file.MoveTo(static_cast<int>(i)) && file.GetRecord(&r, TRUE)) out.push_back(r);
        file.Close();
        return out;
    }

    // Real keystrokes through the system's input path, to the window in front.
    static void Key(WORD vk, bool shift = false)
    {
        std::vector<INPUT> in;
        auto push = [&](WORD k, bool up) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = k;
            i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(k, MAPVK_VK_TO_VSC));
            i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            in.push_back(i);
        };
        if (shift) push(VK_SHIFT, false);
        push(vk, false);
        push(vk, true);
        if (shift) push(VK_SHIFT, true);
        SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    }
    // One key pressed or let go.
    static void KeyDownUp(WORD vk, bool up)
    {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &i, sizeof(INPUT));
    }
    static void Type(const std::string& text)
    {
        for (char c : text) {
            if (c == '\n' || c == '\r') { Key(VK_RETURN); WaitUntil([] { return false; }, 15); continue; }
            SHORT k = VkKeyScanA(c);
            Key(LOBYTE(k), (HIBYTE(k) & 1) != 0);
            WaitUntil([] { return false; }, 15);
        }
    }
    // Waits until the typed count reaches n (each key is handled in turn).
    bool WaitTyped(int n) const { return WaitState("typed", n); }

    void Shot(HWND main, const char* name) const
    {
        WaitUntil([] { return false; }, 300);
        CreateDirectoryA(Shots().c_str(), nullptr);
        KeyloomProcess::SaveScreenshot(main, Shots() + name);
    }

    // Clicks a point of the desk (client coordinates of the frame).
    static void Click(HWND main, int x, int y)
    {
        // A window that has just closed over the desk may not have given it back yet.
        WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, 10000);
        POINT p{x, y};
        ClientToScreen(main, &p);
        realinput::ClickScreen(p);
    }

    // The review chooser the Review item opens, answered with Start Review: on the difficult keys
    // it found, or with chars on those characters typed into its edit. False when it did not
    // come or did not close.
    bool StartReviewInChooser(const std::string& chars = "") const
    {
        HWND review = run.WaitForWindow("Review");
        if (!review) return false;
        WaitUntil([] { return false; }, 300);
        HWND page = nullptr;
        for (HWND p = FindWindowExA(review, nullptr, "#32770", nullptr); p && !page; p = FindWindowExA(review, p, "#32770", nullptr))
            if (IsWindowVisible(p)) page = p;
        if (!page) return false;
        auto clickOn = [](HWND wnd) {
            RECT rc;
            GetWindowRect(wnd, &rc);
            realinput::ClickScreen(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
            WaitUntil([] { return false; }, 200);
        };
        if (!chars.empty()) {
            clickOn(GetDlgItem(page, 1100));   // "Choose chars"
            clickOn(GetDlgItem(page, 1033));
            Type(chars);
        }
        clickOn(GetDlgItem(review, IDOK));
        return WaitUntil([&] { return !IsWindow(review); }, 10000);
    }

    // The choice dialogs that Tutorial and Examine open. Each opens on the user's slot with the
    // user's lesson, or the slot's first text, selected.
    static constexpr const char* kLessonChoice = "Train data choise";
    static constexpr const char* kTextChoice = "Test text file";
    // Waits for the choice dialog of that title and starts what it shows selected with a real
    // click on its Start button.
    bool AcceptChoice(const char* title) const
    {
        HWND dlg = run.WaitForWindow(title);
        if (!dlg) return false;
        RECT rc;
        GetWindowRect(GetDlgItem(dlg, IDOK), &rc);
        realinput::ClickScreen(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        return WaitUntil([&] { return !IsWindow(dlg); }, 10000);
    }
    // In the test-text choice: a real click on free typing, the list's first row, then Start.
    bool AcceptFreeTyping() const
    {
        HWND dlg = run.WaitForWindow(kTextChoice);
        if (!dlg) return false;
        POINT row{140, 29};
        ClientToScreen(GetDlgItem(dlg, 20), &row);
        realinput::ClickScreen(row);
        WaitUntil([] { return false; }, 300);
        return AcceptChoice(kTextChoice);
    }
    // A folder of the program's copy that holds only the given text of it, for a test-text slot:
    // the choice then opens with that text selected.
    std::string OnlyText(const std::string& text) const
    {
        CreateDirectoryA(run.file("Only").c_str(), nullptr);
        const std::string name = text.substr(text.rfind('\\') + 1);
        CopyFileA(run.file(text).c_str(), run.file("Only\\" + name).c_str(), FALSE);
        return "Only\\";
    }

    KeyloomProcess run;
    std::string m_state;
};
