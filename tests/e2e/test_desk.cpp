// The typing desk of the real program with a remembered user: the home menu, each exercise mode
// typed with real keystrokes (SendInput), and what the program counted, read from the state file
// the program writes for tests (KEYLOOM_TEST_STATE) and from its exercise record.
#include "KeyloomProcess.h"
#include "RecordFile.h"
#include "UserRecord.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {
const char kTitle[] = "Keyloom";
const char kRegKey[] = "Software\\Fernwick\\Typing";

std::string TypingFolder() { return AppDataFolder() + "\\Fernwick\\Typing\\"; }
std::string ConfigIni() { return TypingFolder() + "config.ini"; }
std::string Shots() { return std::string(KL_BUILD_DIR) + "\\screenshots\\"; }

// A user.dat with one live user made from the shipped defaults, changed by the caller.
std::string UserFile(const std::string& defaults, const std::function<void(UserRecord&)>& change)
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

class Desk : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteFileA(ConfigIni().c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRegKey);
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
        HWND main = run.WaitForWindow(kTitle);
        if (main) {
            SetForegroundWindow(main);
            WaitUntil([&] { return !State().empty(); }, 200);
        }
        return main;
    }

    std::map<std::string, std::string> State() const
    {
        std::map<std::string, std::string> values;
        std::ifstream in(m_state);
        std::string line;
        while (std::getline(in, line)) {
            size_t eq = line.find('=');
            if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return values;
    }
    int StateInt(const char* key) const
    {
        auto s = State();
        auto it = s.find(key);
        return it == s.end() ? -1 : atoi(it->second.c_str());
    }
    bool WaitState(const char* key, int value, DWORD ms = 5000) const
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
    static void Type(const std::string& text)
    {
        for (char c : text) {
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
        KeyloomProcess::SaveScreenshot(main, Shots() + name);
    }

    // Clicks a point of the desk (client coordinates of the frame).
    static void Click(HWND main, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(main, &p);
        SetCursorPos(p.x, p.y);
        INPUT i[2] = {};
        i[0].type = i[1].type = INPUT_MOUSE;
        i[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        i[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, i, sizeof(INPUT));
    }

    KeyloomProcess run;
    std::string m_state;
};
}  // namespace

// The desk's menu items, where the built-in look puts them (desk coordinates).
const POINT kTutorialItem{140, 157}, kExamineItem{244, 245}, kReviewItem{558, 395};

std::string StateText(const std::map<std::string, std::string>& s, const char* key)
{
    auto it = s.find(key);
    return it == s.end() ? std::string() : it->second;
}

TEST_F(Desk, HomeMenuHoverAndTheQuitQuestion)
{
    HWND main = StartDesk([](UserRecord& u) { u.ChoiceLessonAtStartup = 0; });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Shot(main, "desk_home.bmp");

    // Hovering a menu item shows its tip in the panel.
    POINT p = kTutorialItem;
    ClientToScreen(main, &p);
    SetCursorPos(p.x - 3, p.y);
    SetCursorPos(p.x, p.y);
    EXPECT_TRUE(WaitUntil([&] { return StateText(State(), "tip") == "Train tips"; }, 3000)) << StateText(State(), "tip");
    Shot(main, "desk_home_hover.bmp");
    SetCursorPos(0, 0);

    // Esc on the home menu asks whether to quit; No keeps the program, Yes quits it.
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Do you want to quit the program?(Yes or No)", KeyloomProcess::MessageText(box));
    KeyloomProcess::PressButton(box, IDNO);
    EXPECT_TRUE(WaitUntil([&] { return run.WaitForMessageBox(0) == nullptr; }, 3000));
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(0, StateInt("typed"));
    SetForegroundWindow(main);
    Key(VK_ESCAPE);
    box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    EXPECT_EQ(0, run.WaitForExit());
}

TEST_F(Desk, KeyboardLessonTypedToTheEndWithWrongKeysAndBackspaces)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 1;   // the shipped English course
        u.Train_Lesson = 0;
        u.Train_GenerateSize = 24;
        u.AllowBackspace = 1;
        u.AllowErrorKey = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(WaitState("mode", 1));
    auto state = State();
    const std::string text = StateText(state, "text");
    ASSERT_EQ(24u, text.size());
    EXPECT_EQ(10, StateInt("type"));
    EXPECT_EQ(1, StateInt("clockPaused")) << "the clock waits for the first key";
    EXPECT_EQ(std::string(1, text[0]), StateText(state, "hint")) << "the first key is hinted";
    Shot(main, "desk_tutorial.bmp");

    // A wrong key, taken back; then the text with one wrong key left standing.
    const char wrong = text[0] == 'z' ? 'x' : 'z';
    Type(std::string(1, wrong));
    ASSERT_TRUE(WaitTyped(1));
    EXPECT_EQ(0, StateInt("correct"));
    EXPECT_EQ(0, StateInt("clockPaused")) << "the first key starts the clock";
    Shot(main, "desk_tutorial_wrong.bmp");
    Key(VK_BACK);
    ASSERT_TRUE(WaitTyped(0));
    Type(text.substr(0, 10));
    ASSERT_TRUE(WaitTyped(10));
    EXPECT_EQ(10, StateInt("correct"));
    EXPECT_EQ(std::string(1, text[10]), StateText(State(), "hint"));
    Shot(main, "desk_tutorial_typing.bmp");
    WaitUntil([] { return false; }, 1100);   // a second of typing
    std::string rest = text.substr(10);
    rest[3] = rest[3] == 'z' ? 'x' : 'z';
    Type(rest);
    ASSERT_TRUE(WaitState("mode", 0)) << "the last character ends the exercise";
    EXPECT_EQ(5, StateInt("endReason"));

    ActionRecord r = Record();
    EXPECT_EQ(7, r.UserID);
    EXPECT_EQ(10, r.ContentType);
    EXPECT_STREQ("Tutorial\\English.btf", r.FileName);
    EXPECT_NE(0, r.StartTime.wYear);
    EXPECT_EQ(24u, r.Strokes);
    EXPECT_EQ(23u, r.CorrectStrokes);
    EXPECT_GE(r.Duration, 1000u);
    EXPECT_EQ(0u, r.Duration % 1000);
    // Every stroke after the first was timed, charged to the character expected.
    int timed = 0;
    for (int c = 0; c < 256; ++c) timed += r.KeyCount[c];
    EXPECT_GE(timed, 20);
    EXPECT_GT(r.KeyDelay[(BYTE)text[11]], 0);
}

TEST_F(Desk, WubiLessonTypedAsCodesThroughTheLessonsOwnCodeInput)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 2;   // the shipped Wubi 86 course, with its own code file
        u.Train_Lesson = 0;
        u.Train_GenerateSize = 20;
        u.AllowErrorKey = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ(20, StateInt("type"));
    Shot(main, "desk_wubi.bmp");

    // Each character is typed as the code the desk shows; code letters are not judged.
    for (int i = 0; i < 3; ++i) {
        std::string code = StateText(State(), "codetip");
        ASSERT_FALSE(code.empty()) << "character " << i;
        Type(code.substr(0, code.size() - 1));
        WaitUntil([] { return false; }, 150);
        EXPECT_EQ(i, StateInt("typed")) << "code letters are collected, not judged";
        Type(code.substr(code.size() - 1));
        ASSERT_TRUE(WaitTyped(i + 1)) << code;
        EXPECT_EQ(i + 1, StateInt("correct")) << code;
    }
    Shot(main, "desk_wubi_typing.bmp");
    ActionRecord r = Record();
    EXPECT_EQ(20, r.ContentType);
    EXPECT_NE(0, r.StartTime.wYear);
}

TEST_F(Desk, TestTextEscQuestionPausesAndResumes)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, "TestText\\English 1 - Easy Words.txt");
        u.Data_GenerateType = 0;
        u.AllowErrorKey = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(30, StateInt("type"));
    EXPECT_EQ(12 * 60, StateInt("clockLimit"));
    EXPECT_EQ(1, StateInt("clockPaused"));
    const std::string text = StateText(State(), "text");
    ASSERT_GE(text.size(), 12u);
    Type(text.substr(0, 6));
    ASSERT_TRUE(WaitTyped(6));
    EXPECT_EQ(0, StateInt("clockPaused"));
    Shot(main, "desk_test.bmp");

    // Esc asks; while the question is open the exercise stands still; No goes on typing.
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Do you want to abort?(Yes or No)", KeyloomProcess::MessageText(box));
    EXPECT_TRUE(WaitState("clockPaused", 1));
    int pausedAt = StateInt("clockMs");
    WaitUntil([] { return false; }, 1200);
    EXPECT_EQ(pausedAt, StateInt("clockMs")) << "the clock does not run behind the question";
    KeyloomProcess::PressButton(box, IDNO);
    EXPECT_TRUE(WaitState("clockPaused", 0));
    SetForegroundWindow(main);
    Type(text.substr(6, 6));
    ASSERT_TRUE(WaitTyped(12));
    EXPECT_EQ(12, StateInt("correct"));

    // Yes stops the test: the record holds what was typed.
    Key(VK_ESCAPE);
    box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    ASSERT_TRUE(WaitState("mode", 0));
    EXPECT_EQ(3, StateInt("endReason"));
    ActionRecord r = Record();
    EXPECT_EQ(30, r.ContentType);
    EXPECT_EQ(12u, r.Strokes);
    EXPECT_EQ(12u, r.CorrectStrokes);
    EXPECT_GE(r.Duration, 1000u);
}

TEST_F(Desk, FreeTyping)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 2;
        strcpy(u.TestFile_Path_2, "$FREETYPING$");
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(99, StateInt("type"));
    Type("free words");
    ASSERT_TRUE(WaitTyped(10));
    Key(VK_BACK);
    ASSERT_TRUE(WaitTyped(9));
    Shot(main, "desk_free.bmp");
    WaitUntil([] { return false; }, 1100);
    Key(VK_ESCAPE);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    KeyloomProcess::PressButton(box, IDYES);
    ASSERT_TRUE(WaitState("mode", 0));
    ActionRecord r = Record();
    EXPECT_EQ(99, r.ContentType);
    EXPECT_EQ(9u, r.Strokes);
    EXPECT_EQ(9u, r.CorrectStrokes) << "free typing counts every stroke correct";
}
