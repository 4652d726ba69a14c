// Names, look-up, ids and the purge of action.dat; presets; configuration checks and stores;
// the new account's choices; the slider's value under the mouse.
#include "Accounts.h"
#include "ConfigValues.h"
#include "NewUserChoices.h"
#include "SkinPresets.h"
#include "desk/content/KbTrainFile.h"
#include "desk/keyboard/KeyLayout.h"
#include "skin/controls/SkinSlider.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

namespace {

// Builds the part of a record file that comes before its records, as bytes. The caller appends the
// records to it and gives the number the header is to state.
std::string Header(const char* tag, DWORD version, DWORD count)
{
    // Zeroed first, so the fields not set below are 0 in the file.
    RecordFileHeader h = {};
    // strncpy fills the rest of the field with zeros; a tag as long as the field would get no
    // terminator.
    strncpy(h.Tag, tag, sizeof h.Tag);
    h.Version = version;
    h.RecordCount = count;
    h.CreateTime.wYear = 2001;
    // Sized by the offset where records start, not by the header struct, so that records appended
    // to the string land at DataOffset.
    std::string area(RecordFileHeader::DataOffset, '\0');
    memcpy(&area[0], &h, sizeof h);
    return area;
}

// One record for UserFile. The name is copied with strcpy, so it must fit UserRecord::UserName
// with its terminator.
struct UserSpec {
    int id;
    const char* name;
    bool deleted;
};

// Makes the bytes of a user.dat. A deleted user still takes a record's place but is left out of
// the header's count: Carl (deleted), Bob, Ann and bob give four records and a count of 3.
std::string UserFile(std::initializer_list<UserSpec> users)
{
    std::string records;
    DWORD live = 0;
    for (const UserSpec& u : users) {
        UserRecord r = {};
        r.Status = u.deleted ? RECORD_DELETED : RECORD_LIVE;
        r.UserID = u.id;
        strcpy(r.UserName, u.name);
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
        if (!u.deleted) ++live;
    }
    return Header("USEINFO", CUserInfoFile::Version, live) + records;
}

// The user ids of the records in file order, read through an object that is already open. A failed
// move or read ends the list early, so a damaged file shows as a mismatch in the caller's
// comparison.
std::vector<int> ActionIds(CActionFile& file)
{
    std::vector<int> ids;
    ActionRecord a;
    if (!file.MoveFirst()) return ids;
    for (DWORD i = 0; i < file.m_nCount; ++i) {
        // MoveFirst already stands on the first record; moving at i = 0 as well would skip it.
        if (i > 0 && !file.MoveNext()) break;
        if (!file.GetRecord(&a, TRUE)) break;
        ids.push_back(a.UserID);
    }
    return ids;
}

}  // namespace

// The limit counts bytes, but a cut may not fall inside a double-byte character. Blanks and tabs
// go from both ends, and a name of blanks alone becomes empty.
TEST(AccountNames, TrimmedAndKeptWithin49BytesOfWholeCharacters)
{
    const std::string ascii60(60, 'a');
    // 24 double-byte characters are 48 bytes; one more would split at byte 49.
    std::string dbcs;
    // 52 bytes, over the limit. With an "a" in front, 24 of these characters end exactly at byte
    // 49, so that case keeps 49 bytes where the plain one keeps 48.
    for (int i = 0; i < 26; ++i) dbcs += "\xD6\xD0";
    const struct {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"  Bob ", "Bob"},
        {"\tAnn\t", "Ann"},
        {"   ", ""},
        {ascii60, std::string(49, 'a')},
        {dbcs, dbcs.substr(0, 48)},
        {"a" + dbcs, "a" + dbcs.substr(0, 48)},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(CleanUserName(c.typed.c_str())), c.kept) << c.typed;
}

// The prefix pair is tried both ways round, so a comparison that stops at the end of either name
// fails here.
TEST(AccountNames, EqualInAnyLetterCaseOnly)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"bob", "Bob", true}, {"BOB", "bob", true}, {"Bo", "Bob", false}, {"Bob", "Bo", false},
        {"\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4", true},
        // A trail byte in the letter range is not a letter.
        {"\x81\x41", "\x81\x61", false},
        {"", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(UserNamesEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

// Bob (2) and bob (4) both match "BOB", and the earlier record must win. Carl stands first but is
// deleted, so the search has to go on past a record that is not live.
TEST(AccountLookup, FirstLiveMatchInFileOrder)
{
    TempDir dir;
    const std::string path =
        dir.write("user.dat", UserFile({{1, "Carl", true}, {2, "Bob", false}, {3, "Ann", false}, {4, "bob", false}}));
    CUserInfoFile users;
    ASSERT_TRUE(users.Open(path.c_str()));
    UserRecord found = {};
    ASSERT_TRUE(FindUserByName(users, "BOB", &found));
    EXPECT_EQ(found.UserID, 2);
    EXPECT_FALSE(FindUserByName(users, "Carl", &found));   // deleted
    // The start of "Ann" is not a match; the whole name has to be equal.
    EXPECT_FALSE(FindUserByName(users, "An", &found));
}

// A deleted record's id is free again: with 1, 2 and 4 live and 3 deleted the answer is 3. A gap
// before the first record counts too, so a file holding only id 2 gives 1.
TEST(AccountIds, SmallestIdNoLiveRecordCarries)
{
    const struct {
        std::string file;
        int next;
    } cases[] = {
        {UserFile({}), 1},
        {UserFile({{1, "a", false}, {2, "b", false}, {3, "c", true}, {4, "d", false}}), 3},
        {UserFile({{1, "a", false}, {2, "b", false}, {3, "c", false}}), 4},
        {UserFile({{2, "b", false}}), 1},
    };
    for (const auto& c : cases) {
        // Declared before the file object and so destroyed after it, once the object using
        // user.dat is gone.
        TempDir dir;
        CUserInfoFile users;
        ASSERT_TRUE(users.Open(dir.write("user.dat", c.file).c_str()));
        EXPECT_EQ(NextFreeUserId(users), c.next);
    }
}

namespace {
// Id and name of the accounts in file order, read through an opener of its own, so the result
// shows what is on disk and not what another object remembers. A file that does not open, or has
// no first record, gives an empty list.
std::vector<std::pair<int, std::string>> StoredAccounts(const std::string& path)
{
    std::vector<std::pair<int, std::string>> out;
    CUserInfoFile file;
    UserRecord u;
    if (!file.Open(path.c_str()) || !file.MoveFirst()) return out;
    // MoveFirst has already chosen the first record, so it is read before the first move.
    do {
        if (file.GetRecord(&u, TRUE)) out.emplace_back(u.UserID, u.UserName);
    } while (file.MoveNext());
    return out;
}

// The id stays 0 here; AddNewAccount writes the one it picks into the record, and the test reads
// it from there.
UserRecord Account(const char* name)
{
    UserRecord u = {};
    strcpy(u.UserName, name);
    return u;
}
}  // namespace

TEST(AccountIds, TwoCopiesMakingAccountsGetTheirOwnIdAndPlace)
{
    // Both copies opened user.dat when it held Ann (1) alone; each makes an account.
    TempDir dir;
    const std::string path = dir.write("user.dat", UserFile({{1, "Ann", false}}));
    CUserInfoFile first, second;
    ASSERT_TRUE(first.Open(path.c_str()));
    ASSERT_TRUE(second.Open(path.c_str()));
    UserRecord ben = Account("Ben"), cy = Account("Cy");
    ASSERT_TRUE(AddNewAccount(first, ben));
    ASSERT_TRUE(AddNewAccount(second, cy));
    EXPECT_EQ(2, ben.UserID);
    // Going by what it saw when it opened the file, the second copy would pick 2 again, the id Ben
    // has just taken.
    EXPECT_EQ(3, cy.UserID) << "the id comes from the file as it is now";
    first.Close();
    second.Close();
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "Ann"}, {2, "Ben"}, {3, "Cy"}}), StoredAccounts(path));

    // Accounts made from two threads at once, each its own opener: no id twice, none lost.
    const int perThread = 40;
    auto make = [&](char letter) {
        CUserInfoFile file;
        // Nothing is asserted inside the thread; a failed open or a failed add shows afterwards as
        // a wrong number of accounts.
        if (!file.Open(path.c_str())) return;
        for (int i = 0; i < perThread; ++i) {
            char name[16];
            snprintf(name, sizeof name, "%c%d", letter, i);
            UserRecord u = Account(name);
            AddNewAccount(file, u);
        }
    };
    std::thread a(make, 'a'), b(make, 'b');
    a.join();
    b.join();
    auto stored = StoredAccounts(path);
    // Ann, Ben and Cy, and 40 accounts from each thread: 83. A record written over another's place
    // would make it fewer.
    ASSERT_EQ(3u + 2 * perThread, stored.size());
    std::vector<int> ids;
    for (auto& s : stored) ids.push_back(s.first);
    // The order in which the threads' records land is not fixed, so the ids are sorted first. They
    // must then run 1, 2, 3 up to 83, which rules out both a repeated id and a gap.
    std::sort(ids.begin(), ids.end());
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(static_cast<int>(i) + 1, ids[i]);
}

// Purges user 3 from files where its records stand at the ends, side by side, alone, or not at
// all. The other records must keep their order.
TEST(AccountPurge, DeletesOnlyTheIdsRecordsAndCompacts)
{
    const struct {
        std::vector<int> ids;
        std::vector<int> left;
        int deleted;
    } cases[] = {
        {{3, 1, 3, 3, 2, 3}, {1, 2}, 4},
        {{1, 3, 2, 3}, {1, 2}, 2},
        {{3, 3}, {}, 2},
        {{1, 2}, {1, 2}, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::string bytes;
        {
            std::string records;
            for (int id : c.ids) {
                ActionRecord a = {};
                a.UserID = id;
                records.append(reinterpret_cast<const char*>(&a), sizeof a);
            }
            bytes = Header("ACTION", 256, static_cast<DWORD>(c.ids.size())) + records;
        }
        const std::string path = dir.write("action.dat", bytes);
        {
            CActionFile actions;
            ASSERT_TRUE(actions.Open(path.c_str()));
            // The ids are read again through the same object right after the purge, so its record
            // count and position must fit the compacted file.
            EXPECT_EQ(PurgeUserActions(actions, 3), c.deleted);
            EXPECT_EQ(ActionIds(actions), c.left);
        }
        // A fresh opener, made after the first object is gone, checks that the file itself holds
        // the result.
        CActionFile reopened;
        ASSERT_TRUE(reopened.Open(path.c_str()));
        EXPECT_EQ(ActionIds(reopened), c.left);
        // Six records with four deleted must leave the header area and two records. With nothing
        // deleted the file keeps its full length.
        const size_t expectSize = c.deleted ? RecordFileHeader::DataOffset + c.left.size() * sizeof(ActionRecord)
                                            : bytes.size();
        EXPECT_EQ(TempDir::read(path).size(), expectSize) << "compacted only after a deletion";
    }
}

namespace {
// A real combo box for the preset loader to fill. It is never shown, has no parent, and lives as
// long as this object.
struct Combo {
    // Without CBS_SORT the items stay in the order they were added, so an item's index can be
    // compared with the preset table's.
    HWND hwnd = ::CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ~Combo() { ::DestroyWindow(hwnd); }
    int Count() const { return static_cast<int>(::SendMessageA(hwnd, CB_GETCOUNT, 0, 0)); }
    std::string Text(int i) const
    {
        // CB_GETLBTEXT is given no buffer size, so the buffer must be longer than any item. For an
        // index that does not exist it stays empty.
        char buf[300] = "";
        ::SendMessageA(hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
};
}  // namespace

// Of 40 themes the second has a blank name, and the loader stops at 31 presets: themes 1 and 3 to
// 32. A skipped theme leaves no hole, so item i of the list and table[i] are the same theme.
TEST(SkinPresets, NamedThemesUpToThirtyOne)
{
    TempDir dir;
    std::string ini = "[General]\r\nPresent_Count=40\r\n";
    for (int i = 1; i <= 40; ++i) {
        // Theme i gets hue i, saturation -i and light i % 3, so the values in a table entry tell
        // which theme it came from.
        ini += "[Theme_" + std::to_string(i) + "]\r\nName=" + (i == 2 ? std::string("   ") : "T" + std::to_string(i)) +
               "\r\nHue=" + std::to_string(i) + "\r\nSaturation=" + std::to_string(-i) + "\r\nLight=" +
               std::to_string(i % 3) + "\r\n";
    }
    const std::string path = dir.write("p.ini", ini);
    Combo combo;
    SkinPreset table[SKIN_PRESET_MAX] = {};
    EXPECT_EQ(LoadSkinPresets(path.c_str(), combo.hwnd, table), 31);
    ASSERT_EQ(combo.Count(), 31);
    EXPECT_EQ(combo.Text(0), "T1");
    EXPECT_EQ(combo.Text(1), "T3");   // the blank name is skipped
    EXPECT_EQ(table[1].hue, 3);
    EXPECT_EQ(table[1].saturation, -3);
    // The last place holds theme 32, not 31, because the skipped theme does not use up a place.
    EXPECT_EQ(table[30].hue, 32);
    // Hue, saturation and light must all match. Theme 3 has 3, -3 and 3 % 3 = 0 and stands at
    // index 1.
    EXPECT_EQ(FindSkinPreset(table, 31, 3, -3, 0), 1);
    EXPECT_EQ(FindSkinPreset(table, 31, 4, -4, 0), -1);   // its light is 1
    EXPECT_EQ(FindSkinPreset(table, 31, 10, -20, 0), -1);
}

TEST(SkinPresets, MissingFileGivesNoneAndACountOfZero)
{
    TempDir dir;
    const std::string path = dir.file("none.ini");
    Combo combo;
    SkinPreset table[SKIN_PRESET_MAX] = {};
    EXPECT_EQ(LoadSkinPresets(path.c_str(), combo.hwnd, table), 0);
    EXPECT_EQ(combo.Count(), 0);
    // The default is -1, so a 0 can only come from a key that the loader wrote into the file.
    EXPECT_EQ(::GetPrivateProfileIntA("General", "Present_Count", -1, path.c_str()), 0);
}

TEST(SkinPresets, ShippedFileHasNamedThemes)
{
    Combo combo;
    SkinPreset table[SKIN_PRESET_MAX] = {};
    char path[MAX_PATH];
    SkinPresetsPath(KL_PROGRAM_FOLDER "\\", path, sizeof path);
    const int n = LoadSkinPresets(path, combo.hwnd, table);
    EXPECT_GE(n, 2);
    for (int i = 0; i < n; ++i) {
        EXPECT_FALSE(combo.Text(i).empty());
        // The signed range in which hue is given: a shift either way, with 0 in the middle.
        EXPECT_TRUE(table[i].hue >= -180 && table[i].hue <= 180);
        EXPECT_TRUE(table[i].saturation >= -100 && table[i].saturation <= 100);
    }
}

TEST(ConfigChecks, EachRangeInOrderWithItsMessageAndFocus)
{
    // Accepted as it stands; each case below changes one field of it, so a refusal can only come
    // from that field.
    const ConfigLevels good = {80, 60, 120, 5, 20, 60};
    ConfigCheckFailure f;
    EXPECT_TRUE(CheckConfigLevels(good, &f));
    // A message of 0 marks a value that must be accepted. The two 51024 cases set a full mark
    // equal to its pass mark (60 and 60, 20 and 20): in range by itself, but it has to be higher
    // than the pass mark.
    const struct {
        int ConfigLevels::*field;
        int value;
        int message;
        const char* range;
        int focus;
    } cases[] = {
        {&ConfigLevels::accuracy, 9, 51023, " 10 -- 100 ", IDC_CFG_ACCURACY},
        {&ConfigLevels::accuracy, 101, 51023, " 10 -- 100 ", IDC_CFG_ACCURACY},
        {&ConfigLevels::accuracy, 10, 0, "", 0},
        {&ConfigLevels::pass, 0, 51023, " 1 -- 999 ", IDC_CFG_PASS},
        {&ConfigLevels::fullmark, 1000, 51023, " 1 -- 999 ", IDC_CFG_FULLMARK},
        {&ConfigLevels::fullmark, 60, 51024, "", IDC_CFG_FULLMARK},
        {&ConfigLevels::errorFactor, 21, 51021, " 1 -- 20 ", IDC_CFG_ERROR_FACTOR},
        {&ConfigLevels::errorFactor, 0, 51021, " 1 -- 20 ", IDC_CFG_ERROR_FACTOR},
        {&ConfigLevels::imePass, 0, 51023, " 1 -- 999 ", IDC_CFG_IME_PASS},
        {&ConfigLevels::imeFullmark, 1000, 51023, " 1 -- 999 ", IDC_CFG_IME_FULLMARK},
        {&ConfigLevels::imeFullmark, 20, 51024, "", IDC_CFG_IME_FULLMARK},
    };
    for (const auto& c : cases) {
        ConfigLevels v = good;
        v.*c.field = c.value;
        ConfigCheckFailure failure;
        EXPECT_EQ(CheckConfigLevels(v, &failure), c.message == 0) << c.value;
        if (c.message == 0) continue;
        EXPECT_EQ(failure.messageId, c.message) << c.value;
        EXPECT_STREQ(failure.range, c.range);
        EXPECT_EQ(failure.focusId, c.focus);
    }
    // The accuracy check comes before the others.
    ConfigLevels all = {};
    // Every field is 0 and out of range, so the control given for the focus tells which check ran
    // first.
    ASSERT_FALSE(CheckConfigLevels(all, &f));
    EXPECT_EQ(f.focusId, IDC_CFG_ACCURACY);
}

TEST(ConfigChecks, UnitConversionAndStoreInCharactersPerMinute)
{
    // Five characters make a word, and the result never falls below 1: 4 / 5 would be 0 but gives
    // 1, 6 gives 1 and 60 gives 12.
    const int toWpm[][2] = {{4, 1}, {5, 1}, {6, 1}, {60, 12}, {0, 1}};
    for (const auto& c : toWpm) EXPECT_EQ(ToWordsPerMinute(c[0]), c[1]) << c[0];
    EXPECT_EQ(ToCharsPerMinute(1), 5);

    UserRecord user = {};
    user.SpeedUnit_WPM = 0;
    ConfigPageValues v;
    // Typed in words per minute: pass 12 and full mark 36 are stored as 60 and 180 characters. The
    // input-method pass of 30 has another unit and is stored unchanged.
    v.levels = {90, 12, 36, 7, 30, 90};
    v.wordsPerMinute = TRUE;
    v.layoutName = "English US";
    v.codeTipsName = "QUILLET";
    v.skinName = "Lagoon";
    v.sound = TRUE;
    StoreConfigValues(v, user);
    EXPECT_EQ(user.Single_Pass, 60u);
    EXPECT_EQ(user.Single_Fullmark, 180u);
    EXPECT_EQ(user.SpeedUnit_WPM, 1);
    EXPECT_EQ(user.IME_Pass, 30u);
    EXPECT_EQ(user.Pass_Accuracy, 90);
    EXPECT_EQ(user.Error_Factor, 7);
    EXPECT_STREQ(user.Keyboard_LayoutFile, "English US");
    EXPECT_STREQ(user.Skin_Filename, "Lagoon");
    EXPECT_EQ(user.SoundOn, 1);
}

TEST(NewUserChoices, ChoicesLessonSetsOfTheLayoutAndPreset)
{
    TempDir dir;
    ::CreateDirectoryA(dir.file("KBLayout").c_str(), nullptr);
    ::CreateDirectoryA(dir.file("Tutorial").c_str(), nullptr);
    KeyLayoutHeader layout = {};
    strcpy(layout.LayoutTag, "GKEYLAYOUT");
    layout.KeyboardLayoutType = 1;
    std::string kbl(reinterpret_cast<const char*>(&layout), sizeof layout);
    // Only the header has content; the rest is zeros up to the full size of a layout file.
    kbl.resize(KBL_FILE_SIZE, '\0');
    dir.write("KBLayout\\Dv.kbl", kbl);
    // Writes a lesson set that is only a header, padded with zeros to 1024 bytes. The layout type
    // is what ties a set to a keyboard layout.
    auto set = [&](const char* name, short type, int layoutType) {
        KbTrainHeader h = {};
        // Eight bytes take in the terminating zero of the seven-letter tag.
        memcpy(h.Tag, "KBTRAIN", 8);
        h.LessonCount = 1;
        h.TrainType = type;
        h.KeyboardLayoutType = layoutType;
        std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
        bytes.resize(1024, '\0');
        dir.write(std::string("Tutorial\\") + name, bytes);
    };
    set("a0.btf", 0, 0);   // another layout's
    set("b0.btf", 0, 1);
    set("c2.btf", 2, 0);   // numeric pad: any layout

    UserRecord user = {};
    // The folder has no input-method set, so this slot must come through unchanged.
    strcpy(user.Tutorial_File_2, "Tutorial\\Keep.itf");
    NewUserChoices c;
    c.layoutName = "Dv";
    c.codeTipsName = "Wubi";
    c.sound = FALSE;
    c.hasPreset = TRUE;
    c.preset = {40, -30, 5};
    ApplyNewUserChoices(c, dir.path().c_str(), user);
    EXPECT_STREQ(user.Keyboard_LayoutFile, "Dv");
    EXPECT_STREQ(user.IME_Codetip_File, "Wubi");
    EXPECT_EQ(user.SoundOn, 0);
    EXPECT_EQ(user.AllowErrorKey, 1);
    const std::string first(user.Tutorial_File_1), third(user.Tutorial_File_3);
    // a0.btf comes first by name and has the same train type, so only the layout type (1, as in
    // Dv.kbl) can make b0.btf the choice.
    EXPECT_EQ(first, "Tutorial\\b0.btf");
    EXPECT_STREQ(user.Tutorial_File_2, "Tutorial\\Keep.itf");
    // This set's layout type is 0 while the layout's is 1; a numeric-pad set is taken all the
    // same.
    EXPECT_EQ(third, "Tutorial\\c2.btf");
    EXPECT_EQ(user.SkinHue, 40);
    EXPECT_EQ(user.SkinSaturation, -30);
    EXPECT_EQ(user.SkinLight, 5);

    // A name that is no layout file leaves the sets; no preset clears the shift.
    UserRecord other = {};
    strcpy(other.Tutorial_File_1, "Tutorial\\Default.btf");
    // A shift left from before, to show that it is reset to 0 and not merely left alone.
    other.SkinHue = 9;
    NewUserChoices none;
    none.layoutName = "Nowhere";
    ApplyNewUserChoices(none, dir.path().c_str(), other);
    EXPECT_STREQ(other.Tutorial_File_1, "Tutorial\\Default.btf");
    EXPECT_EQ(other.SkinHue, 0);
}

// The thumb's middle follows the mouse. On a width of 211 with a thumb of 11 it travels 200
// pixels, starting at x = 5: x = 105 is 100 of 200, which gives 50 on 0 to 100 and 0 on -180 to
// 180. Positions beyond the ends give the end values.
TEST(SliderGeometry, ValueUnderTheMouse)
{
    const struct {
        int x, width, thumb, min, max, value;
    } cases[] = {
        {5, 211, 11, 0, 100, 0},   {205, 211, 11, 0, 100, 100}, {105, 211, 11, 0, 100, 50},
        {0, 211, 11, -180, 180, -180}, {300, 211, 11, -180, 180, 180}, {105, 211, 11, -180, 180, 0},
        // No wider than the thumb: no division, the ends only.
        {5, 11, 11, 0, 100, 0},    {7, 11, 11, 0, 100, 100},    {3, 8, 11, 0, 100, 0},
        {0, 0, 0, 0, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliderValueAt(c.x, c.width, c.thumb, c.min, c.max), c.value) << c.x << " on " << c.width;
    // The way back, from value to position, with the travel already given: 50 of 100 on 200 pixels
    // is 100.
    EXPECT_EQ(SliderThumbX(50, 200, 0, 100), 100);
    // A range whose ends are equal has no length to divide by; the thumb goes to the far end.
    EXPECT_EQ(SliderThumbX(10, 200, 10, 10), 200);
}
