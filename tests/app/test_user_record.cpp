// The user record: its stored layout, the new-user defaults of DefConfig.ini with their ranges,
// and the upgrade of version-256 user files.
#include "RecordFile.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

namespace {

// Size of one stored record. Records follow the 512-byte header area without gaps, so slot i
// starts at 512 + i * kUser.
const size_t kUser = sizeof(UserRecord);

// The start of a user file: the header struct, then zeros up to DataOffset, where records can be
// appended. `count` goes into the header as given and need not equal the number of slots that
// follow, since a deleted record keeps its slot but is not counted.
std::string UserFileHeader(DWORD version, DWORD count)
{
    RecordFileHeader h = {};
    strcpy(h.Tag, "USEINFO");
    h.Version = version;
    h.RecordCount = count;
    std::string area(RecordFileHeader::DataOffset, '\0');
    memcpy(&area[0], &h, sizeof h);
    return area;
}

// Copies the value out instead of casting the pointer, which could be misaligned for T. The offset
// is not checked, so callers first assert the size of the bytes.
template <typename T>
T At(const std::string& bytes, size_t offset)
{
    T v;
    memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

std::string IniValue(const std::string& path, const char* section, const char* key)
{
    char buf[300];
    GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, path.c_str());
    return buf;
}

// A copy of the installed defaults file with one key changed.
std::string InstalledDefaultsWith(const TempDir& dir, const char* section, const char* key,
                                  const char* value)
{
    std::string installed = TempDir::read(std::string(KL_PROGRAM_DIR) + "\\SysDat\\DefConfig.ini");
    std::string ini = dir.write("DefConfig.ini", installed);
    // The path must be a full one: the profile functions look for a bare file name in the Windows
    // directory, not beside the test.
    WritePrivateProfileStringA(section, key, value, ini.c_str());
    return ini;
}

// Loads the defaults into a freshly initialised record. A failed load is reported but does not
// stop the test, so the caller's own checks still run.
std::unique_ptr<UserRecord> Defaults(const std::string& ini)
{
    auto user = std::make_unique<UserRecord>();
    *user = UserRecord{};
    EXPECT_TRUE(LoadUserDefaults(*user, ini.c_str()));
    return user;
}

}  // namespace

// Pins the byte offsets of the stored fields. Existing user files depend on them, so a field that
// is moved, resized or inserted in UserRecord must make this test fail.
TEST(UserRecord, StoredLayoutRoundTrips)
{
    TempDir dir;
    std::string path = dir.write("user.dat", UserFileHeader(0x105, 0));
    auto user = std::make_unique<UserRecord>();
    *user = UserRecord{};
    user->UserID = 42;
    SetFieldText(user->UserName, "Ann");
    // Four different bytes, so a shifted offset or another byte order cannot read back as the same
    // number.
    user->Single_Fullmark = 0x11223344;
    user->GameSpeed_Level = 3;
    user->Game_Timing = 7;
    user->SkinHue = -75;
    user->FullScreen = 1;
    // The literal is split before "86" because a hex escape takes every hex digit that follows:
    // "\xCA86" would be one escape, too large for a char.
    SetFieldText(user->IME_Codetip_File, "\xCE\xE5\xB1\xCA" "86" "\xB0\xE6");
    user->Train_Lesson = -1;
    user->Font_Size = 24;
    // Both settings share the DWORD at offset 3148: the caret in bits 0-3, the double line view in
    // bits 4-7. One in each gives 0x11.
    user->SetUseBitCaret(1);
    user->SetDoubleLineView(1);
    SetFieldText(user->Space_String, "SP");
    {
        // The block ends the life of `file`, so that the file is closed before its bytes are read
        // below.
        CUserInfoFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(file.AddRecord(user.get()));
    }
    std::string bytes = TempDir::read(path);
    // The file began as a header area without records, so one added record makes it exactly this
    // long.
    ASSERT_EQ(512 + kUser, bytes.size());
    std::string rec = bytes.substr(512);
    EXPECT_EQ(42, At<int>(rec, 4));
    EXPECT_EQ("Ann", std::string(rec.c_str() + 8));
    EXPECT_EQ(0x11223344u, At<DWORD>(rec, 100));
    EXPECT_EQ(3, rec[1192]);
    EXPECT_EQ(7, At<int>(rec, 1196));
    EXPECT_EQ(-75, At<int>(rec, 1204));
    EXPECT_EQ(1, At<int>(rec, 1216));
    EXPECT_EQ(std::string("\xCE\xE5\xB1\xCA\x38\x36\xB0\xE6"), std::string(rec.c_str() + 672));
    EXPECT_EQ(-1, At<int>(rec, 3024));
    EXPECT_EQ(24, At<int>(rec, 3140));
    EXPECT_EQ(0x11u, At<DWORD>(rec, 3148));
    EXPECT_EQ("SP", std::string(rec.c_str() + 3160));

    // The header already carries the current version, so opening must not run the upgrade; that
    // would reset SkinHue from -75 to 0 and the comparison would fail.
    CUserInfoFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    auto back = std::make_unique<UserRecord>();
    ASSERT_TRUE(file.GetRecord(back.get()));
    EXPECT_EQ(0, memcmp(user.get(), back.get(), kUser));
}

// A value out of range is replaced by the default, not moved to the nearest limit: Single_Fullmark
// 400 is kept, while 401 gives 180.
TEST(UserRecord, DefaultsKeepTheirRanges)
{
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        // The field read need not belong to the key written: one case stores IME_Fullmark=20 and
        // looks at IME_Pass, because a pass mark above the full mark is set to half of it, 20 / 2
        // = 10.
        DWORD UserRecord::*field;   // a DWORD field, or null when `check` looks itself
        DWORD expect;
    } cases[] = {
        {"Estimate", "Single_Pass", "0", &UserRecord::Single_Pass, 60},
        {"Estimate", "Single_Pass", "201", &UserRecord::Single_Pass, 60},
        {"Estimate", "Single_Pass", "-5", &UserRecord::Single_Pass, 60},
        {"Estimate", "Single_Fullmark", "400", &UserRecord::Single_Fullmark, 400},
        {"Estimate", "Single_Fullmark", "401", &UserRecord::Single_Fullmark, 180},
        {"Estimate", "IME_Pass", "101", &UserRecord::IME_Pass, 25},
        {"Estimate", "IME_Fullmark", "20", &UserRecord::IME_Fullmark, 20},
        {"Estimate", "IME_Fullmark", "20", &UserRecord::IME_Pass, 10},   // pass halved below it
        {"Test", "Data_GenerateSize", "4096", &UserRecord::Data_GenerateSize, 4096},
        {"Test", "Data_GenerateSize", "5000", &UserRecord::Data_GenerateSize, 4096},
        {"Test", "Data_GenerateSize", "100", &UserRecord::Data_GenerateSize, 100},
        {"Train", "GenerateSize", "123", &UserRecord::Train_GenerateSize, 123},
        {"StandardView", "Color_ErrorText", "65280", &UserRecord::Color_ErrorText, 65280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        TempDir dir;
        std::string ini = InstalledDefaultsWith(dir, c.section, c.key, c.stored);
        EXPECT_EQ(c.expect, Defaults(ini).get()->*c.field);
    }

    // Reads a single byte by its offset, for fields that a DWORD member pointer cannot reach. For
    // a wider field this is the low byte, the first one in little-endian order. The offsets are
    // those of the stored layout and have to change with it.
    struct ByteCase {
        const char* section;
        const char* key;
        const char* stored;
        size_t offset;
        int expect;
    } bytes[] = {
        {"Estimate", "Pass_Accuracy", "0", 112, 85},
        {"Estimate", "Pass_Accuracy", "101", 112, 85},
        {"Estimate", "Pass_Accuracy", "100", 112, 100},
        {"Estimate", "Error_Factor", "21", 113, 5},
        {"Estimate", "Error_Factor", "20", 113, 20},
        {"General", "SoundOn", "256", 116, 0},            // a byte field takes the low byte
        {"Train", "Train_Time", "61", 3020, 3},
        {"Test", "Data_GenerateType", "3", 3046, 2},
        {"Test", "Data_GenerateType", "1", 3046, 1},
        {"Test", "Test_Time", "0", 3052, 12},
        {"Review", "Duration", "60", 3036, 60},
        {"StandardView", "Intercharacter_Spacing", "21", 3145, 2},
        {"StandardView", "Intercharacter_Spacing", "0", 3145, 0},
        {"StandardView", "Interrow_spacing", "9", 3146, 20},
        {"StandardView", "Interrow_spacing", "40", 3146, 40},
        {"StandardView", "UseBitCaret", "19", 3148, 0x03},   // low four bits, bits 0-3
        {"StandardView", "DoubleLineView", "1", 3148, 0x11}, // bits 4-7, caret default 1 kept
    };
    for (const ByteCase& c : bytes) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        TempDir dir;
        std::string ini = InstalledDefaultsWith(dir, c.section, c.key, c.stored);
        auto user = Defaults(ini);
        // Examples: 256 is 0x100, so the byte of SoundOn becomes 0. UseBitCaret 19 is 0x13, whose
        // low four bits are 3.
        EXPECT_EQ(c.expect, ((const BYTE*)user.get())[c.offset]);
    }
}

TEST(UserRecord, DefaultsOfPassLevelsFontAndTexts)
{
    struct Case {
        const char* lines;
        // Pass 200 lies above the full mark 150, so it becomes 150 / 2 = 75.
        DWORD singlePass, singleFullmark;
        int fontSize;
        // These fields keep four characters: "TABULATOR" is cut to "TABU" and "SPACE" to "SPAC".
        const char* tab;
        const char* space;
    } cases[] = {
        {"[Estimate]\r\nSingle_Pass=200\r\nSingle_Fullmark=150\r\n", 75, 150, 24, "TAB", "SP"},
        {"[StandardView]\r\nFont_Size=7\r\n", 60, 180, 24, "TAB", "SP"},
        {"[StandardView]\r\nFont_Size=200\r\nTab_String=TABS\r\n", 60, 180, 200, "TABS", "SP"},
        {"[StandardView]\r\nTab_String=TABULATOR\r\nSpace_String=SPACE\r\n", 60, 180, 24, "TABU", "SPAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        TempDir dir;
        // Unlike a copy of the installed file, this one has only the lines of the case, so the
        // other values come from the defaults in the program.
        std::string ini = dir.write("DefConfig.ini", c.lines);
        auto user = Defaults(ini);
        EXPECT_EQ(c.singlePass, user->Single_Pass);
        EXPECT_EQ(c.singleFullmark, user->Single_Fullmark);
        EXPECT_EQ(c.fontSize, user->Font_Size);
        EXPECT_STREQ(c.tab, user->Tab_String);
        EXPECT_STREQ(c.space, user->Space_String);
    }
}

TEST(UserRecord, MissingDefaultsFileGivesBuiltInValuesAndIsWritten)
{
    TempDir dir;
    std::string ini = dir.file("DefConfig.ini");
    auto user = std::make_unique<UserRecord>();
    // Clears the padding between fields as well, because the memcmp at the end compares every byte
    // of the two records.
    memset(user.get(), 0, kUser);
    // Loading defaults must leave the account's own number alone; the 5 is looked for again after
    // the load.
    user->UserID = 5;
    ASSERT_TRUE(LoadUserDefaults(*user, ini.c_str()));
    EXPECT_EQ(5, user->UserID);
    // Two keys feed this field. The one in [Estimate] defaults to 1, as the file shows further
    // down, so a 0 here means that [General] had the last word.
    EXPECT_EQ(0, user->Always_RecommendAction) << "[General] overrides [Estimate] AlwaysRecommend";
    // The result is 1 only if bit 0 is set in all three fields.
    EXPECT_EQ(1, user->Reserved1 & user->Reserved2 & user->ShowKeyboard);
    EXPECT_STREQ("\xCE\xE5\xB1\xCA" "86" "\xB0\xE6", user->IME_Codetip_File);
    EXPECT_STREQ("TestText\\", user->TestFile_Path_1);
    EXPECT_EQ(-1, user->Train_Lesson);
    // In hex this is 0xC0C0C0, and the background below is 0xFFFFFF.
    EXPECT_EQ(12632256u, user->Color_CorrectText);
    EXPECT_EQ(16777215u, user->Color_Background);
    EXPECT_STREQ("Tahoma", user->Font_EngName);
    EXPECT_EQ(1, user->UseBitCaret());
    EXPECT_EQ(1, user->FullScreen);
    EXPECT_EQ(2, user->Game_Timing);
    // Every key is now in the file with its default.
    EXPECT_EQ("\xCE\xE5\xB1\xCA" "86" "\xB0\xE6", IniValue(ini, "FileOrPath", "IME_Codetip_File"));
    EXPECT_EQ("1", IniValue(ini, "Estimate", "AlwaysRecommend"));
    EXPECT_EQ("SP", IniValue(ini, "StandardView", "Space_String"));
    EXPECT_EQ("", IniValue(ini, "FileOrPath", "Skin_Filename"));
    std::string written = TempDir::read(ini);
    // The second load reads the file that the first one wrote. Equal records show that the written
    // defaults are the values the first load used.
    auto again = std::make_unique<UserRecord>();
    memset(again.get(), 0, kUser);
    again->UserID = 5;
    LoadUserDefaults(*again, ini.c_str());
    EXPECT_EQ(0, memcmp(user.get(), again.get(), kUser));
}

TEST(UserRecord, ShippedDefaultsFileIsComplete)
{
    // Loading from the installed file adds no key to it: every key the program reads is there.
    TempDir dir;
    std::string installed = TempDir::read(std::string(KL_PROGRAM_DIR) + "\\SysDat\\DefConfig.ini");
    ASSERT_FALSE(installed.empty());
    std::string ini = dir.write("DefConfig.ini", installed);
    auto user = Defaults(ini);
    auto upgraded = std::make_unique<UserRecord>();
    // The upgrade reads its defaults from the same file, so its keys must be there too. Both loads
    // come before the comparison, which would show a key added by either.
    ApplyUpgradeDefaults(*upgraded, ini.c_str());
    EXPECT_EQ(installed, TempDir::read(ini));
    EXPECT_STREQ("English US", user->Keyboard_LayoutFile);
    EXPECT_STREQ("\xCE\xE5\xB1\xCA" "86" "\xB0\xE6", user->IME_Codetip_File);
    EXPECT_STREQ("", user->Skin_Filename);
    EXPECT_STREQ("Tutorial\\English.btf", user->Tutorial_File_1);
    EXPECT_EQ(60u, user->Single_Pass);
}

TEST(UserRecord, Version256FileIsUpgradedInEverySlot)
{
    // Three records, the second deleted: the header counts two, yet all three slots are
    // brought up to date, and nothing but the upgraded fields changes.
    TempDir dir;
    // The values differ from those put into the records below, so each upgraded field shows where
    // it came from. SpriteAmount_Level is left out on purpose of the check: it must get the
    // built-in 2.
    std::string ini = dir.write("DefConfig.ini",
                                "[Game_Config]\r\nGameSpeed_Level=4\r\n"
                                "[StandardView]\r\nFont_Size=30\r\nFont_Name=SimSun\r\n"
                                "[Train]\r\nViewID=2\r\n");
    std::string records;
    for (int i = 0; i < 3; ++i) {
        UserRecord u;
        // `u` has no initialiser and its raw bytes go into the file, so padding and unset fields
        // must be cleared first.
        memset(&u, 0, sizeof u);
        u.Status = i == 1 ? RECORD_DELETED : RECORD_LIVE;
        u.UserID = i + 1;
        sprintf(u.UserName, "user%d", i + 1);
        // The hue and the font size are stale values that the upgrade must replace; the pass mark
        // of 77 lies outside it and must survive.
        u.SkinHue = 50;
        u.Font_Size = 99;
        u.Single_Pass = 77;
        records += std::string((const char*)&u, sizeof u);
    }
    std::string path = dir.write("user.dat", UserFileHeader(256, 2) + records);
    {
        CUserInfoFile file;
        // Has to come before Open, which runs the upgrade itself: the version is already the
        // current one when Open returns.
        file.SetDefaultsPath(ini.c_str());
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(2u, file.m_nCount);
        EXPECT_EQ((DWORD)CUserInfoFile::Version, file.GetHeader().Version);
    }
    std::string bytes = TempDir::read(path);
    // The upgrade works in place: no slot is added, and the deleted one is not squeezed out.
    ASSERT_EQ(512 + 3 * kUser, bytes.size());
    EXPECT_EQ(0x105u, At<DWORD>(bytes, 12));
    EXPECT_EQ(2u, At<DWORD>(bytes, 16));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Goes through the raw slots rather than CUserInfoFile, so the deleted record is looked at
        // as well.
        UserRecord u = At<UserRecord>(bytes, 512 + i * kUser);
        EXPECT_EQ(i == 1 ? RECORD_DELETED : RECORD_LIVE, u.Status);
        EXPECT_EQ(i + 1, u.UserID);
        EXPECT_EQ(4, u.GameSpeed_Level);
        EXPECT_EQ(2, u.SpriteAmount_Level);
        EXPECT_EQ(2, u.Train_ViewID);
        EXPECT_EQ(0, u.SkinHue);
        EXPECT_EQ(30, u.Font_Size);
        EXPECT_STREQ("SimSun", u.Font_Name);
        EXPECT_EQ(77u, u.Single_Pass) << "fields outside the upgrade are kept";
    }

    // A current file is opened as it is.
    std::string current = UserFileHeader(0x105, 3) + records;
    // The same old records under the current version number: the version in the header decides on
    // the upgrade, not what the records hold.
    path = dir.write("current.dat", current);
    CUserInfoFile file;
    file.SetDefaultsPath(ini.c_str());
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Close();
    // Only the bytes from the first record on are compared; the header area is left out.
    EXPECT_EQ(current.substr(512), TempDir::read(path).substr(512));
}
