#include "ConfigStore.h"
#include "TempDir.h"
#include <gtest/gtest.h>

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
    store.ReadIniInt(ini.c_str(), "S", "Missing", out, -1);
    EXPECT_EQ(-1, out);
    EXPECT_EQ("-1", IniValue(ini, "S", "Missing"));

    WritePrivateProfileStringA("S", "Other", "42", ini.c_str());
    store.ReadIniInt(ini.c_str(), "S", "Other", 7, &out);
    EXPECT_EQ(42, out);
    EXPECT_EQ("42", IniValue(ini, "S", "Other"));
}

TEST(SettingsStore, ReadsWithoutAKeyLeaveOutputAlone)
{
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
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    {
        CConfigStore store;
        ASSERT_TRUE(store.OpenKey(sub, KEY_READ | KEY_SET_VALUE));
        EXPECT_TRUE(store.WriteString("Ip", "192.168.100.200"));
        EXPECT_TRUE(store.WriteInt("Port", 4321));
        // A value longer than the buffer is not read: the default stands.
        char small[8];
        EXPECT_FALSE(store.ReadString("Ip", small, sizeof small, "d"));
        EXPECT_STREQ("d", small);
        char ip[16];
        EXPECT_TRUE(store.ReadString("Ip", ip, sizeof ip, "d"));
        EXPECT_STREQ("192.168.100.200", ip);
        DWORD port = 0;
        EXPECT_TRUE(store.ReadInt("Port", port, 0));
        EXPECT_EQ(4321u, port);
        EXPECT_FALSE(store.ReadInt("Absent", port, 77));
        EXPECT_EQ(77u, port);
    }
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, sub);
}
