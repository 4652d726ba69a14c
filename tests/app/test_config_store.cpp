/*
 * Tests the settings store against real ini files and a real registry key, and SetIniText on plain
 * strings. The ini tests write through the store or the Windows profile calls and then look at
 * what is in the file, because a read may also write its default back. The last test needs a small
 * disk that it can fill, and is skipped without one.
 */
#include "ConfigStore.h"
#include "PathHelpers.h"
#include "TempDir.h"
#include "TestDisks.h"
#include <gtest/gtest.h>
#include <fstream>

namespace {
std::string IniValue(const std::string& path, const char* section, const char* key)
{
    char buf[256];
    GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, path.c_str());
    return buf;
}
}

TEST(IniHelpers, MissingStringKeyIsWrittenBack)
{
    TempDir dir;
    std::string ini = dir.file("a.ini");
    CConfigStore store;
    char buf[64] = "junk";
    store.ReadIniString(ini.c_str(), "Sec", "Name", buf, sizeof buf, "value");
    EXPECT_STREQ("value", buf);
    EXPECT_EQ("value", IniValue(ini, "Sec", "Name"));
}

TEST(IniHelpers, SentinelIsRecognisedWholeWhateverTheBufferSize)
{
    // The word "default" in a file stands for no value. With a buffer of 5 both "default" and
    // "defaults" would be cut to "defa", so the helper has to compare the whole stored value
    // before cutting it. The comparison is case-sensitive.
    struct { const char* stored; int size; const char* expect; bool rewritten; } cases[] = {
        {"default", 64, "dflt", true},       // the stored word counts as missing
        {"default", 5, "dflt", true},        // also when the caller's buffer is too short for it
        {"default", 7, "dflt", true},
        {"defaults", 5, "defa", false},      // a value that merely begins like it is a value
        {"defaxyz", 5, "defa", false},
        {"defaul", 64, "defaul", false},
        {"Default", 64, "Default", false},
        {"", 64, "", false},                 // present but empty is present
    };
    for (auto& c : cases) {
        // A new folder for each row, so a value written back in one cannot be read in the next.
        TempDir dir;
        std::string ini = dir.file("a.ini");
        WritePrivateProfileStringA("S", "K", c.stored, ini.c_str());
        CConfigStore store;
        char buf[64];
        store.ReadIniString(ini.c_str(), "S", "K", buf, c.size, "dflt");
        EXPECT_STREQ(c.expect, buf) << c.stored << " size " << c.size;
        EXPECT_EQ(c.rewritten ? "dflt" : c.stored, IniValue(ini, "S", "K")) << c.stored;
    }
}

TEST(IniHelpers, IntegerEqualToDefaultIsWrittenAgain)
{
    TempDir dir;
    std::string ini = dir.file("a.ini");
    CConfigStore store;
    int out = 0;
    // ReadIniInt has two forms: output then default, as here, and default then pointer to the
    // output, as below.
    store.ReadIniInt(ini.c_str(), "S", "Missing", out, -1);
    EXPECT_EQ(-1, out);
    EXPECT_EQ("-1", IniValue(ini, "S", "Missing"));

    WritePrivateProfileStringA("S", "Other", "42", ini.c_str());
    // The default 7 differs from the stored 42, so the file shows that a present value is kept and
    // not replaced by the default.
    store.ReadIniInt(ini.c_str(), "S", "Other", 7, &out);
    EXPECT_EQ(42, out);
    EXPECT_EQ("42", IniValue(ini, "S", "Other"));
}

TEST(SettingsStore, ReadsWithoutAKeyLeaveOutputAlone)
{
    // No key is opened. Outputs then stay untouched, unlike a value missing from an open key,
    // which sets the output to the default though the call also returns FALSE.
    CConfigStore store;
    DWORD v = 5;
    char buf[8] = "keep";
    EXPECT_FALSE(store.ReadInt("X", v, 9));
    EXPECT_EQ(5u, v);
    EXPECT_FALSE(store.ReadString("X", buf, sizeof buf, "d"));
    EXPECT_STREQ("keep", buf);
    EXPECT_FALSE(store.WriteInt("X", 1));
}

TEST(SettingsStore, RegistryStringsStayInsideTheBuffer)
{
    // A test key of its own under HKLM\Software; removed at the end.
    const char* sub = "Software\\KeyloomTestStore";
    HKEY key;
    // Creating a key under HKEY_LOCAL_MACHINE takes administrator rights; without them the test
    // stops here.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    {
        // The inner block ends the store's life before the key is deleted.
        CConfigStore store;
        ASSERT_TRUE(store.OpenKey(sub, KEY_READ | KEY_SET_VALUE));
        EXPECT_TRUE(store.WriteString("Ip", "192.168.100.200"));
        EXPECT_TRUE(store.WriteInt("Port", 4321));
        // A value longer than the buffer is not read: the default stands.
        char small[8];
        EXPECT_FALSE(store.ReadString("Ip", small, sizeof small, "d"));
        EXPECT_STREQ("d", small);
        // The stored text has 15 characters, so with its terminating zero it fills this buffer
        // exactly.
        char ip[16];
        EXPECT_TRUE(store.ReadString("Ip", ip, sizeof ip, "d"));
        EXPECT_STREQ("192.168.100.200", ip);
        DWORD port = 0;
        EXPECT_TRUE(store.ReadInt("Port", port, 0));
        EXPECT_EQ(4321u, port);
        // port still holds 4321 here, so the 77 can only come from the default.
        EXPECT_FALSE(store.ReadInt("Absent", port, 77));
        EXPECT_EQ(77u, port);
    }
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, sub);
}

TEST(IniHelpers, OneKeySetAndTheRestKeptByteForByte)
{
    // Holds what a rewrite could easily lose: a comment, spaces around an equals sign and inside
    // section brackets, and a blank line between sections. A new key in Login goes before that
    // blank line, directly after LastUserID.
    const std::string file = "; settings\r\n[Login]\r\nStraightLoginID = 5\r\nLastUserID=2\r\n\r\n[ general ]\r\nFirstUse=1\r\n";
    // Section and key names match in any case, and a changed line is written anew with the
    // caller's spelling and without the spaces. A null value removes the line.
    struct { const char* what; std::string text; const char* section; const char* key; const char* value; std::string expect; } cases[] = {
        {"changed in place, its line end kept", file, "login", "straightloginid", "-1",
         "; settings\r\n[Login]\r\nstraightloginid=-1\r\nLastUserID=2\r\n\r\n[ general ]\r\nFirstUse=1\r\n"},
        {"new key after the section's last line", file, "Login", "Extra", "7",
         "; settings\r\n[Login]\r\nStraightLoginID = 5\r\nLastUserID=2\r\nExtra=7\r\n\r\n[ general ]\r\nFirstUse=1\r\n"},
        {"new key in the last section", file, "General", "QUILLET", "0", file + "QUILLET=0\r\n"},
        {"new section at the end", file, "Network", "UseTcp", "0", file + "[Network]\r\nUseTcp=0\r\n"},
        {"removed", file, "Login", "LastUserID", nullptr,
         "; settings\r\n[Login]\r\nStraightLoginID = 5\r\n\r\n[ general ]\r\nFirstUse=1\r\n"},
        {"removing a missing key changes nothing", file, "Login", "Nope", nullptr, file},
        {"a comment is no key", "[S]\r\n;K=1\r\n", "S", "K", "2", "[S]\r\n;K=1\r\nK=2\r\n"},
        {"no line end at the end", "[S]\r\nA=1", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        {"only the first section of the name", "[S]\r\nA=1\r\n[S]\r\nB=1\r\n", "S", "B", "2",
         "[S]\r\nA=1\r\nB=2\r\n[S]\r\nB=1\r\n"},
        {"an empty file", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"double-byte text stays as it is", "[S]\r\nK=\xCE\xE5\xB1\xCA\r\n", "S", "L", "\xB0\xE6", "[S]\r\nK=\xCE\xE5\xB1\xCA\r\nL=\xB0\xE6\r\n"},
    };
    for (auto& c : cases) EXPECT_EQ(c.expect, SetIniText(c.text, c.section, c.key, c.value)) << c.what;
}

TEST(IniHelpers, AWriteThatCannotBeWholeKeepsTheOldFile)
{
    // config.ini was cut at 4096 bytes when the quit rewrote it on a full disk.
    const std::string disk = SmallDiskFolder();
    if (disk.empty()) GTEST_SKIP() << "no small disk mounted (tools/test-disks.sh)";
    const std::string path = disk + "config.ini";
    std::string old = "[Login]\r\nStraightLoginID=-1\r\nLastUserID=0\r\n[Padding]\r\n";
    for (int i = 0; old.size() < 4050; ++i) old += "Key" + std::to_string(i) + "=some value to fill the page\r\n";
    // The cut and the line end give exactly 4052 bytes. The 26 bytes of the QUILLET section would
    // bring that to 4078, still under 4096, yet the write must fail as well once the disk is full.
    old.resize(4050);
    old += "\r\n";
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the filler takes the remaining space.
        std::ofstream(path, std::ios::binary) << old;
    }
    CConfigStore store;
    DiskFiller filler(disk);
    ASSERT_TRUE(filler.Full());
    EXPECT_FALSE(store.WriteIniString(path.c_str(), "Network", "RemotePath", std::string(100, 'p').c_str()));
    EXPECT_FALSE(store.WriteIniInt(path.c_str(), "General", "QUILLET", 12345));
    EXPECT_EQ(old, TempDir::read(path)) << "the old file, whole";
    // No half-written new file may stay beside the old one.
    EXPECT_FALSE(FileExists((path + ".new").c_str()));
    EXPECT_EQ("-1", IniValue(path, "Login", "StraightLoginID"));
    // A value already stored needs no room.
    EXPECT_TRUE(store.WriteIniInt(path.c_str(), "Login", "LastUserID", 0));

    filler.Release();
    // The same call that failed above now succeeds, so the lack of room was the only cause.
    EXPECT_TRUE(store.WriteIniInt(path.c_str(), "General", "QUILLET", 12345));
    EXPECT_EQ(old + "[General]\r\nQUILLET=12345\r\n", TempDir::read(path));
    EXPECT_EQ("12345", IniValue(path, "General", "QUILLET"));
    // The small disk is not a TempDir, so the test removes its file itself.
    DeleteFileA(path.c_str());
}
