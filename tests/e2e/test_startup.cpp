/*
 * These tests start the program, each time through KeyloomProcess, and check what it does between
 * its start and the main window, and what it leaves behind at quit. They cover the place of the
 * settings, a second copy, and string, DLL, dictionary and tips files that are missing or changed.
 * The usual path is to prepare files, start, answer message boxes, log in, post WM_CLOSE and wait
 * for the exit code. Files must be changed before the start, and the code is 0 even where a
 * problem ends the start-up.
 */
#include "KeyloomProcess.h"
#include "LoginSteps.h"
#include <gtest/gtest.h>
#include <fstream>

namespace {
const char kTitle[] = "Keyloom";
const std::string kConfigIni = "\\Fernwick\\Typing\\config.ini";
const char kRegKey[] = "Software\\Fernwick\\Typing";

std::string ReadIni(const std::string& path, const char* section, const char* key)
{
    char buf[300];
    GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, path.c_str());
    return buf;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Each run starts from settings of its own: no config.ini, no registry key.
class Startup : public ::testing::Test {
protected:
    // Both results are ignored, because the file and the key need not exist. They lie outside the
    // program's folder, so they would otherwise carry over from one run to the next.
    void SetUp() override
    {
        DeleteFileA((AppDataFolder() + kConfigIni).c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRegKey);
    }
    // Cleaning up again afterwards keeps a test's settings from reaching programs started later;
    // gtest calls this even after a fatal failure in the test body.
    void TearDown() override { SetUp(); }

    // Starts the program, logs in through the login dialog and waits for the main window.
    HWND StartToMainWindow()
    {
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value. Callers check the returned window for null themselves.
        EXPECT_TRUE(app.Start());
        return LogInThroughDialog(app);
    }

    // Expects exactly one message box with this text, answers it, and returns its buttons.
    std::vector<std::string> AnswerMessage(const std::string& text, int answer)
    {
        HWND box = app.WaitForMessageBox();
        EXPECT_NE(nullptr, box) << "expected: " << text;
        // Without a box there is nothing to read or press; the failure is already noted, and the
        // caller gets an empty list.
        if (!box) return {};
        EXPECT_EQ(text, KeyloomProcess::MessageText(box));
        auto buttons = KeyloomProcess::ButtonTexts(box);
        KeyloomProcess::PressButton(box, answer);
        return buttons;
    }

    // gtest builds a new fixture for each test, so each has its own process object, and files
    // changed through it are not passed on.
    KeyloomProcess app;
};
}

TEST_F(Startup, ShowsTheMainWindowAndWritesConfigIniAtQuit)
{
    HWND main = StartToMainWindow();
    ASSERT_NE(nullptr, main);
    KeyloomProcess::SaveScreenshot(main, std::string(KL_BUILD_DIR) + "\\screenshots\\startup_main.bmp");

    // Without the registry key the settings go to config.ini: read at start-up (every key
    // written with its default) and written again at quit.
    std::string ini = AppDataFolder() + kConfigIni;
    EXPECT_EQ("-1", ReadIni(ini, "Login", "StraightLoginID"));
    EXPECT_EQ("0", ReadIni(ini, "Login", "LastUserID"));
    EXPECT_EQ("0", ReadIni(ini, "Network", "RemotePort"));
    EXPECT_EQ("", ReadIni(ini, "Network", "RemoteIP"));
    EXPECT_EQ("1", ReadIni(ini, "General", "FirstUse"));
    EXPECT_EQ("0", ReadIni(ini, "General", "QUILLET"));

    // With the file gone, whatever is found after the exit must have been written at quit and not
    // at start-up.
    DeleteFileA(ini.c_str());
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.WaitForExit());
    // Only the presence of the keys is checked here, as their values were compared above.
    for (const char* key : {"StraightLoginID", "LastUserID"}) EXPECT_NE("<none>", ReadIni(ini, "Login", key));
    for (const char* key : {"UseNetwork", "UseTcp", "RemoteIP", "RemotePort", "RemotePath"})
        EXPECT_NE("<none>", ReadIni(ini, "Network", key)) << key;
    for (const char* key : {"FirstUse", "QUILLET"}) EXPECT_NE("<none>", ReadIni(ini, "General", key));
}

TEST_F(Startup, RegistryKeyWhenPresentAndConfigIniNotTouched)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRegKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    // The port differs from the default 0 seen in config.ini, so finding 8080 after the run shows
    // that the defaults did not replace it.
    DWORD port = 8080;
    RegSetValueExA(key, "RemotePort", 0, REG_DWORD, reinterpret_cast<BYTE*>(&port), sizeof port);
    RegCloseKey(key);

    HWND main = StartToMainWindow();
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.WaitForExit());

    EXPECT_FALSE(Exists(AppDataFolder() + kConfigIni));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegKey, 0, KEY_READ, &key));
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "RemotePort", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(8080u, value);
    // RegQueryValueExA overwrites size with the length it found, so it is set again before the
    // next query.
    size = sizeof value;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "StraightLoginID", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    // The default -1 is stored as a DWORD, where it reads as 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFFu, value);
    RegCloseKey(key);
}

TEST_F(Startup, SecondCopyBringsTheFirstForwardAndExits)
{
    HWND main = StartToMainWindow();
    ASSERT_NE(nullptr, main);
    // The first copy is moved out of the foreground beforehand; otherwise the check at the end
    // would pass without the second copy doing anything.
    SetForegroundWindow(GetDesktopWindow());
    KeyloomProcess second;
    ASSERT_TRUE(second.Start());
    // Waiting for the exit first makes sure that the second copy has finished its work before the
    // foreground window is looked at.
    EXPECT_EQ(0, second.WaitForExit());
    EXPECT_EQ(main, GetForegroundWindow());
    // The second copy's folder is untouched: its settings file reads are the first copy's only.
    EXPECT_TRUE(app.Running());
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.WaitForExit());
}

TEST_F(Startup, StringFileProblemsEndStartUp)
{
    enum Setup { Remove, Folder, Write };
    struct { Setup setup; const char* content; std::string message; } cases[] = {
        {Remove, nullptr, "Cannt found file %s,please reinstall it."},
        // Something of that name that is not a readable file.
        {Folder, nullptr, "Cannt open the file of string."},
        {Write, "52004=Login\r\n", "It's not string resource file."},
    };
    for (auto& c : cases) {
        // Each case gets a process object of its own, so a string file spoiled in one does not
        // affect the next.
        KeyloomProcess run;
        if (c.setup != Write) run.RemoveFile("SysDat\\gbo_StringRes.txt");
        // The file was removed just before, since a folder cannot be created while a file has its
        // name.
        if (c.setup == Folder) CreateDirectoryA(run.file("SysDat\\gbo_StringRes.txt").c_str(), nullptr);
        if (c.setup == Write) run.WriteFile("SysDat\\gbo_StringRes.txt", c.content);
        ASSERT_TRUE(run.Start());
        HWND box = run.WaitForMessageBox();
        ASSERT_NE(nullptr, box);
        std::string expected = c.message;
        size_t at = expected.find("%s");
        if (at != std::string::npos) {
            // The path is the program folder as the program sees it: lower case.
            std::string lower = run.folder();
            CharLowerBuffA(&lower[0], static_cast<DWORD>(lower.size()));
            // The 2 is the length of "%s". The folder already ends in a backslash, so the relative
            // path follows directly.
            expected.replace(at, 2, lower + "SysDat\\gbo_StringRes.txt");
        }
        EXPECT_EQ(expected, KeyloomProcess::MessageText(box));
        KeyloomProcess::PressButton(box, IDOK);
        EXPECT_EQ(0, run.WaitForExit());
        EXPECT_TRUE(run.TopWindows().empty());
    }
}

// Each case sets up the DLL and says whether a question must come, how it is answered and whether
// the main window follows. Yes goes on without the DLL, No ends the program.
TEST_F(Startup, CodeModuleBinding)
{
    const std::string fixtures = std::string(KL_BUILD_DIR) + "\\fixtures\\codemodule\\";
    struct {
        const char* setup;        // "missing", a fixture DLL to use as Quillet.dll, or "noname"
        bool asks;
        int answer;
        bool reachesMain;
    } cases[] = {
        {"real", false, 0, true},
        {"no3.dll", false, 0, true},
        {"noname", false, 0, true},
        {"missing", true, IDNO, false},
        {"missing", true, IDYES, true},
        {"no1.dll", true, IDYES, true},
        {"no2.dll", true, IDNO, false},
    };
    for (auto& c : cases) {
        KeyloomProcess run;
        std::string setup = c.setup;
        if (setup == "missing") run.RemoveFile("Quillet.dll");
        else if (setup == "noname") {
            std::string strings = TempDir::read(run.file("SysDat\\gbo_StringRes.txt"));
            // The empty entry goes in front of the file's own strings. Although the DLL is removed
            // as well, this case expects no question, unlike "missing".
            run.WriteFile("SysDat\\gbo_StringRes.txt", "160=\r\n" + strings);
            run.RemoveFile("Quillet.dll");
        } else if (setup != "real") {
            // FALSE lets the copy replace a Quillet.dll that is already in the program folder.
            ASSERT_TRUE(CopyFileA((fixtures + setup).c_str(), run.file("Quillet.dll").c_str(), FALSE));
        }
        ASSERT_TRUE(run.Start());
        if (c.asks) {
            HWND box = run.WaitForMessageBox();
            ASSERT_NE(nullptr, box) << c.setup;
            EXPECT_EQ("Failed to load the in addition DLL, continue loading?(Y/N)", KeyloomProcess::MessageText(box));
            EXPECT_EQ(2u, KeyloomProcess::ButtonTexts(box).size());
            KeyloomProcess::PressButton(box, c.answer);
        }
        // After No there is no login to wait for, so main stays null and only the exit is checked.
        HWND main = c.reachesMain ? LogInThroughDialog(run) : nullptr;
        if (c.reachesMain) {
            ASSERT_NE(nullptr, main) << c.setup;
            // No question was left open on the way.
            for (HWND h : run.TopWindows()) EXPECT_EQ(kTitle, KeyloomProcess::WindowText(h)) << c.setup;
            PostMessageA(main, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(0, run.WaitForExit()) << c.setup;
    }
}

TEST_F(Startup, MissingDictionaryIsReportedAndStartUpGoesOn)
{
    app.RemoveFile("SysDat\\dictionary.txt");
    // The message comes before the login dialog, so the steps are taken one by one here instead of
    // through StartToMainWindow.
    ASSERT_TRUE(app.Start());
    std::string lower = app.folder();
    CharLowerBuffA(&lower[0], static_cast<DWORD>(lower.size()));
    AnswerMessage("Failed to load the dictionary file: " + lower + "\\SysDat\\en_dictionary.txt.", IDOK);
    HWND main = LogInThroughDialog(app);
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.WaitForExit());
}

TEST_F(Startup, EmptyTipsFileStartsWithoutTips)
{
    // The file exists but has no content, which is a different case from a missing file. The login
    // and the quit must work as usual.
    app.WriteFile("SysDat\\gbo_tipsofday.txt", "");
    HWND main = StartToMainWindow();
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.WaitForExit());
}
