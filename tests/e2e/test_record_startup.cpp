// Start-up of the real program with missing, locked or damaged record files, the per-user
// copies, and the automatic login of the remembered user.
#include "KeyloomProcess.h"
#include "LoginSteps.h"
#include "RecordFile.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>

namespace {
const char kTitle[] = "Keyloom";
const char kRegKey[] = "Software\\Fernwick\\Typing";

std::string TypingFolder() { return AppDataFolder() + "\\Fernwick\\Typing\\"; }
std::string ConfigIni() { return TypingFolder() + "config.ini"; }

std::string Lower(std::string s)
{
    CharLowerBuffA(&s[0], (DWORD)s.size());
    return s;
}

std::string Replace(std::string text, const std::string& arg)
{
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, arg);
    return text;
}

// A current user.dat holding one live user of this id, with the skin and code-tips names given.
std::string UserFile(int id, DWORD timesUsage, const char* skin = "", const char* codeTips = "")
{
    RecordFileHeader h = {};
    strcpy(h.Tag, "USEINFO");
    h.Version = CUserInfoFile::Version;
    h.RecordCount = 1;
    std::string bytes(RecordFileHeader::DataOffset, '\0');
    memcpy(&bytes[0], &h, sizeof h);
    UserRecord u;
    memset(&u, 0, sizeof u);
    u.UserID = id;
    strcpy(u.UserName, "remembered");
    u.TimesUsage = timesUsage;
    strcpy(u.Skin_Filename, skin);
    strcpy(u.IME_Codetip_File, codeTips);
    return bytes + std::string((const char*)&u, sizeof u);
}

UserRecord StoredUser(const std::string& userFileBytes)
{
    UserRecord u;
    memset(&u, 0, sizeof u);
    if (userFileBytes.size() >= RecordFileHeader::DataOffset + sizeof u)
        memcpy(&u, userFileBytes.data() + RecordFileHeader::DataOffset, sizeof u);
    return u;
}

DWORD TimesUsageOf(const std::string& userFileBytes)
{
    UserRecord u;
    if (userFileBytes.size() < RecordFileHeader::DataOffset + sizeof u) return 0xFFFFFFFFu;
    memcpy(&u, userFileBytes.data() + RecordFileHeader::DataOffset, sizeof u);
    return u.TimesUsage;
}

// Keeps a file open for reading only and denies others the right to write it, as a read-only
// installation does to the program.
class DenyWrite {
public:
    explicit DenyWrite(const std::string& path)
        : m_h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~DenyWrite() { if (m_h != INVALID_HANDLE_VALUE) CloseHandle(m_h); }
    bool ok() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

// Every run starts without settings and without per-user copies of the record files.
class RecordStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteFileA(ConfigIni().c_str());
        for (const char* name : {"user.dat", "action.dat"}) {
            SetFileAttributesA((TypingFolder() + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA((TypingFolder() + name).c_str());
        }
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRegKey);
    }
    void TearDown() override { SetUp(); }

    // Expects one message box with this text, answers it and expects the program to end.
    void ExpectFatalMessage(KeyloomProcess& run, const std::string& text)
    {
        HWND box = run.WaitForMessageBox();
        ASSERT_NE(nullptr, box) << text;
        EXPECT_EQ(text, KeyloomProcess::MessageText(box));
        KeyloomProcess::PressButton(box, IDOK);
        EXPECT_EQ(0, run.WaitForExit());
        EXPECT_TRUE(run.TopWindows().empty());
    }

    // Without a remembered user the login dialog comes up; its Quit ends the program.
    void QuitFromLoginDialog(KeyloomProcess& run)
    {
        HWND login = run.WaitForWindow("Login");
        ASSERT_NE(nullptr, login);
        KeyloomProcess::PressButton(login, 1023);
        EXPECT_EQ(0, run.WaitForExit());
    }

    void QuitFromMainWindow(KeyloomProcess& run)
    {
        HWND main = run.WaitForWindow(kTitle);
        ASSERT_NE(nullptr, main);
        // A user who asks for it gets the lesson choice first; nothing else is open.
        CancelStartupLessonChoice(run, 3000);
        for (HWND h : run.TopWindows()) EXPECT_EQ(kTitle, KeyloomProcess::WindowText(h));
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, run.WaitForExit());
    }
};
}  // namespace

TEST_F(RecordStartup, MissingRecordFileEndsStartUpWithItsPath)
{
    for (const char* name : {"user.dat", "action.dat"}) {
        SCOPED_TRACE(name);
        KeyloomProcess run;
        run.RemoveFile(std::string("SysDat\\") + name);
        ASSERT_TRUE(run.Start());
        ExpectFatalMessage(run, Replace("Cannt find file %s , please reintall it.",
                                        Lower(run.folder()) + "SysDat\\" + name));
    }
}

TEST_F(RecordStartup, LockedInstalledFilesAreCopiedOnceAndTheCopiesUsed)
{
    // First start: the installed files cannot be opened for writing, so copies are made.
    KeyloomProcess run;
    std::string installedUser = TempDir::read(run.file("SysDat\\user.dat"));
    {
        DenyWrite lockUser(run.file("SysDat\\user.dat"));
        DenyWrite lockAction(run.file("SysDat\\action.dat"));
        ASSERT_TRUE(lockUser.ok() && lockAction.ok());
        ASSERT_TRUE(run.Start());
        QuitFromLoginDialog(run);
    }
    EXPECT_EQ(installedUser.size(), TempDir::read(TypingFolder() + "user.dat").size());
    EXPECT_EQ(512u, TempDir::read(TypingFolder() + "action.dat").size());

    // An existing copy holds the user's records: it is used as it is, never replaced, and the
    // remembered user logs in from it and is written back to it at quit.
    std::string copy = UserFile(5, 3);
    std::ofstream(TypingFolder() + "user.dat", std::ios::binary) << copy;
    WritePrivateProfileStringA("Login", "StraightLoginID", "5", ConfigIni().c_str());
    KeyloomProcess again;
    {
        DenyWrite lockUser(again.file("SysDat\\user.dat"));
        DenyWrite lockAction(again.file("SysDat\\action.dat"));
        ASSERT_TRUE(again.Start());
        QuitFromMainWindow(again);
    }
    std::string after = TempDir::read(TypingFolder() + "user.dat");
    std::string expected = UserFile(5, 4);   // only the usage count changed
    EXPECT_EQ(expected.substr(RecordFileHeader::DataOffset), after.substr(RecordFileHeader::DataOffset));
    EXPECT_EQ(installedUser, TempDir::read(again.file("SysDat\\user.dat")));
}

TEST_F(RecordStartup, CopiesOfReadOnlyInstalledFilesAreWritable)
{
    // Installed files from a CD or a read-only share: read-only, and not writable by the program.
    KeyloomProcess run;
    const char* names[] = {"user.dat", "action.dat"};
    for (const char* name : names)
        ASSERT_TRUE(SetFileAttributesA(run.file(std::string("SysDat\\") + name).c_str(), FILE_ATTRIBUTE_READONLY));
    {
        DenyWrite lockUser(run.file("SysDat\\user.dat"));
        DenyWrite lockAction(run.file("SysDat\\action.dat"));
        ASSERT_TRUE(lockUser.ok() && lockAction.ok());
        ASSERT_TRUE(run.Start());
        QuitFromLoginDialog(run);
    }
    for (const char* name : names) {
        DWORD attributes = GetFileAttributesA((TypingFolder() + name).c_str());
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes) << name;
        EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_READONLY) << name;
        SetFileAttributesA(run.file(std::string("SysDat\\") + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(RecordStartup, UnopenableFileAndCopyEndStartUp)
{
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"user.dat", "Cannt open the file of user account %s,\r\nplease reinstall software and launch it."},
        {"action.dat", "Cannt open the file of user action %s, \r\nplease reinstall software and launch it ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The installed file is locked and the copy from an earlier run is damaged.
        std::string copy = TypingFolder() + c.name;
        std::ofstream(copy, std::ios::binary) << std::string(600, '\x5A');
        KeyloomProcess run;
        DenyWrite lock(run.file(std::string("SysDat\\") + c.name));
        ASSERT_TRUE(run.Start());
        ExpectFatalMessage(run, Replace(c.message, copy));
        EXPECT_EQ(std::string(600, '\x5A'), TempDir::read(copy)) << "a damaged copy is left as it is";
        DeleteFileA(copy.c_str());
    }
}

TEST_F(RecordStartup, RememberedUserLogsInOrIsForgottenWhenGone)
{
    // A remembered user in user.dat logs in at once; the quit writes the record back with its
    // usage count raised.
    {
        KeyloomProcess run;
        run.WriteFile("SysDat\\user.dat", UserFile(5, 3));
        WritePrivateProfileStringA("Login", "StraightLoginID", "5", ConfigIni().c_str());
        ASSERT_TRUE(run.Start());
        QuitFromMainWindow(run);
        EXPECT_EQ(4u, TimesUsageOf(TempDir::read(run.file("SysDat\\user.dat"))));
        char value[16];
        GetPrivateProfileStringA("Login", "LastUserID", "", value, sizeof value, ConfigIni().c_str());
        EXPECT_STREQ("5", value);
    }
    // A remembered user who is no longer there: 51013, the id is forgotten, start-up goes on.
    {
        KeyloomProcess run;
        run.WriteFile("SysDat\\user.dat", UserFile(6, 3));
        WritePrivateProfileStringA("Login", "StraightLoginID", "5", ConfigIni().c_str());
        ASSERT_TRUE(run.Start());
        HWND box = run.WaitForMessageBox();
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("Cannt find the auto login user, failed to auto login.", KeyloomProcess::MessageText(box));
        KeyloomProcess::PressButton(box, IDOK);
        // The login dialog follows; someone else logs in.
        ASSERT_NE(nullptr, LogInThroughDialog(run, "someone else"));
        QuitFromMainWindow(run);
        char value[16];
        GetPrivateProfileStringA("Login", "StraightLoginID", "", value, sizeof value, ConfigIni().c_str());
        EXPECT_STREQ("-1", value);
        EXPECT_EQ(3u, TimesUsageOf(TempDir::read(run.file("SysDat\\user.dat"))))
            << "nobody logged in, so no record is written";
    }
}

TEST_F(RecordStartup, TheUsersLookAndCodeTipsAreAppliedAtLogin)
{
    struct {
        const char* skin;
        const char* codeTips;
        const char* message;      // the one message expected, or nullptr
        const char* keptSkin;     // the names stored back at quit
        const char* keptCodeTips;
    } cases[] = {
        {"Lagoon", "QUILLET", nullptr, "Lagoon", "QUILLET"},
        {"", "\xCE\xE5\xB1\xCA" "86\xB0\xE6", nullptr, "", "\xCE\xE5\xB1\xCA" "86\xB0\xE6"},
        {"NoSuchSkin", "", "Failed to load skin data , use default skin.", "", ""},
        {"", "NoTable", "Load the IME code file NoTable failed.", "", ""},
    };
    for (auto& c : cases) {
        KeyloomProcess run;
        run.WriteFile("SysDat\\user.dat", UserFile(5, 0, c.skin, c.codeTips));
        WritePrivateProfileStringA("Login", "StraightLoginID", "5", ConfigIni().c_str());
        ASSERT_TRUE(run.Start());
        if (c.message) {
            HWND box = run.WaitForMessageBox();
            ASSERT_NE(nullptr, box) << c.message;
            EXPECT_EQ(c.message, KeyloomProcess::MessageText(box));
            KeyloomProcess::PressButton(box, IDOK);
        }
        QuitFromMainWindow(run);
        UserRecord stored = StoredUser(TempDir::read(run.file("SysDat\\user.dat")));
        EXPECT_STREQ(c.keptSkin, stored.Skin_Filename) << c.skin;
        EXPECT_STREQ(c.keptCodeTips, stored.IME_Codetip_File) << c.codeTips;
    }
}
