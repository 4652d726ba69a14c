// Record files on temporary files: opening good and bad files, walking, deleting, appending,
// compaction and reopen cycles.
#include "PathHelpers.h"
#include "RecordFile.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

const size_t kUser = sizeof(UserRecord);
// Records lie back to back behind the 512-byte header area, so slot n starts at 512 + n * kAction.
const size_t kAction = sizeof(ActionRecord);

// Gives the whole header area as bytes: the struct in front, zeros up to DataOffset. The fixed
// year 2001 lets a test see whether the creation time was written anew.
std::string Header(const char* tag, DWORD version, DWORD count, WORD year = 2001)
{
    RecordFileHeader h = {};
    // strncpy fills the rest of the tag with zeros, but adds no terminator to a tag as long as the
    // field.
    strncpy(h.Tag, tag, sizeof h.Tag);
    h.Version = version;
    h.RecordCount = count;
    h.CreateTime.wYear = year;
    std::string area(RecordFileHeader::DataOffset, '\0');
    memcpy(&area[0], &h, sizeof h);
    return area;
}

// Equal arguments are meant to give equal bytes, because the tests compare whole stored records
// with a fresh call. Duration follows from the id, so a mix-up of two records shows in more than
// one field.
std::string ActionBytes(int userId, BYTE status = RECORD_LIVE)
{
    ActionRecord a = {};
    a.Status = status;
    a.UserID = userId;
    a.ContentType = CONTENT_KB_LESSON;
    a.Duration = 1000u * userId;
    return std::string((const char*)&a, sizeof a);
}

// An action.dat with one record per id; negative ids are deleted records of that id.
std::string ActionFile(std::initializer_list<int> ids, int countOverride = -1)
{
    // Without an override the header counts the live records: {1, -2, 3} gives 2 over three slots.
    // An override of 0 or more makes a header that disagrees with the records. An id of 0 must not
    // be used, as it would be stored live but not counted.
    std::string records;
    DWORD live = 0;
    for (int id : ids) {
        records += ActionBytes(id < 0 ? -id : id, id < 0 ? RECORD_DELETED : RECORD_LIVE);
        if (id > 0) ++live;
    }
    return Header("ACTION", 256, countOverride >= 0 ? countOverride : live) + records;
}

// Returns 0 when there is no current record, which is why the records in these tests have ids from
// 1 up.
int CurrentId(CRecordFile& file)
{
    ActionRecord a;
    return file.GetRecord(&a) ? a.UserID : 0;
}

// Ids of the live records, walking forwards from the first.
std::vector<int> WalkIds(CRecordFile& file)
{
    std::vector<int> ids;
    // An empty file gives an empty list. Otherwise the walk ends with a MoveNext that fails, so it
    // changes both the position and m_nError; check those before calling this, and move again
    // before reading a record.
    if (!file.MoveFirst()) return ids;
    do ids.push_back(CurrentId(file));
    while (file.MoveNext());
    return ids;
}

// Reads the file itself and not the members of an open CRecordFile, so it shows what has been
// written so far. A file too short for a header gives all zeros.
RecordFileHeader HeaderOnDisk(const std::string& path)
{
    RecordFileHeader h = {};
    std::string bytes = TempDir::read(path);
    if (bytes.size() >= sizeof h) memcpy(&h, bytes.data(), sizeof h);
    return h;
}

}  // namespace

TEST(RecordFile, OpenAcceptsGoodFilesAndRefusesBadOnes)
{
    std::string oneRecord = ActionBytes(7);
    // The header's count is checked against the bytes present. With one record stored, counts of 5
    // and 0xFFFFFFFF both end as 1, and a file cut 100 bytes into its third record counts 2.
    // Without any record the count must be 0. ACTIONS shows that a tag which merely begins with
    // the right letters is refused.
    struct Case {
        const char* what;
        std::string bytes;
        BOOL opens;
        int error;
        DWORD count;
    } cases[] = {
        {"empty, exactly 512 bytes", Header("ACTION", 256, 0), TRUE, 0, 0},
        {"512 bytes counting records", Header("ACTION", 256, 3), FALSE, RFE_TOO_SHORT, 0},
        {"short of the header area", Header("ACTION", 256, 0).substr(0, 511), FALSE, RFE_TOO_SHORT, 0},
        {"zero-length file", "", FALSE, RFE_TOO_SHORT, 0},
        {"wrong tag", Header("USEINFO", 256, 1) + oneRecord, FALSE, RFE_BAD_HEADER, 0},
        {"tag running on", Header("ACTIONS", 256, 1) + oneRecord, FALSE, RFE_BAD_HEADER, 0},
        {"count above the records present", Header("ACTION", 256, 5) + oneRecord, TRUE, 0, 1},
        {"huge count", Header("ACTION", 256, 0xFFFFFFFFu) + oneRecord, TRUE, 0, 1},
        {"cut inside its last record", ActionFile({1, 2, 3}).substr(0, 512 + 2 * kAction + 100), TRUE, 0, 2},
        {"garbage", std::string(5000, '\xA5'), FALSE, RFE_BAD_HEADER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.write("action.dat", c.bytes);
        CActionFile file;
        EXPECT_EQ(c.opens, file.Open(path.c_str()));
        EXPECT_EQ(c.error, file.m_nError);
        EXPECT_EQ(c.count, file.m_nCount);
        EXPECT_EQ(c.opens, file.IsOpen());
        if (!c.opens) EXPECT_EQ(c.bytes, TempDir::read(path)) << "a refused file is left alone";
    }
    CActionFile file;
    TempDir dir;
    EXPECT_FALSE(file.Open(dir.file("missing.dat").c_str()));
    EXPECT_EQ(RFE_OPEN, file.m_nError);
    ActionRecord a = {};
    // A failed Open leaves the object closed, and later calls replace its error with their own.
    EXPECT_FALSE(file.AddRecord(&a));
    EXPECT_EQ(RFE_NOT_OPEN, file.m_nError);
    EXPECT_FALSE(file.Compact());
    EXPECT_EQ(RFE_NOT_OPEN, file.m_nError);
}

TEST(RecordFile, WalksLiveRecordsBothWays)
{
    TempDir dir;
    std::string path = dir.write("action.dat", ActionFile({1, -2, 3, -4, -5, 6}));
    CActionFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(3u, file.m_nCount);
    // Open already stands on the first live record; no MoveFirst is needed.
    EXPECT_EQ(1, CurrentId(file));
    EXPECT_EQ((std::vector<int>{1, 3, 6}), WalkIds(file));
    // Past the end: FALSE, and a further step goes back to the first record, also FALSE.
    EXPECT_EQ(RFE_NO_LIVE_RECORD, file.m_nError);
    EXPECT_FALSE(file.MoveNext());
    EXPECT_EQ(0, file.GetCurrentIndex());
    EXPECT_EQ(1, CurrentId(file));

    ASSERT_TRUE(file.MoveLast());
    // Indexes count live records only: ids 1, 3 and 6 sit in slots 0, 2 and 5 but have the indexes
    // 0, 1 and 2.
    EXPECT_EQ(2, file.GetCurrentIndex());
    EXPECT_EQ(6, CurrentId(file));
    // This step goes back over two deleted slots in a row, from slot 5 to slot 2.
    ASSERT_TRUE(file.MovePrev());
    EXPECT_EQ(3, CurrentId(file));
    ASSERT_TRUE(file.MovePrev());
    EXPECT_EQ(1, CurrentId(file));
    EXPECT_TRUE(file.IsAtFirst());
    EXPECT_TRUE(file.MovePrev()) << "at the first record MovePrev stays and succeeds";
    EXPECT_EQ(1, CurrentId(file));

    // The rows build on each other. The valid indexes are 0 to 2, and a refused move leaves the
    // position alone, so id 3 from the third row is still current after 3 and -1.
    struct { int n; BOOL ok; int id; } moves[] = {{2, TRUE, 6}, {0, TRUE, 1}, {1, TRUE, 3}, {3, FALSE, 3}, {-1, FALSE, 3}};
    for (auto& m : moves) {
        SCOPED_TRACE(m.n);
        EXPECT_EQ(m.ok, file.MoveTo(m.n));
        EXPECT_EQ(m.id, CurrentId(file));
    }
}

TEST(RecordFile, DeletingMovesToTheNextOrPreviousLiveRecord)
{
    struct Case {
        int deleteIndex;
        int currentIdAfter;
        int indexAfter;
        std::vector<int> left;
    } cases[] = {
        {0, 2, 0, {2, 3}},   // the former second record, same index
        {1, 3, 1, {1, 3}},
        {2, 2, 1, {1, 2}},   // the last: the middle one becomes current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleteIndex);
        TempDir dir;
        std::string path = dir.write("action.dat", ActionFile({1, 2, 3}));
        CActionFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(file.MoveTo(c.deleteIndex));
        ASSERT_TRUE(file.DeleteRecord());
        // The position is checked before WalkIds runs, since the walk moves it.
        EXPECT_EQ(2u, file.m_nCount);
        EXPECT_EQ(c.indexAfter, file.GetCurrentIndex());
        EXPECT_EQ(c.currentIdAfter, CurrentId(file));
        EXPECT_EQ(c.left, WalkIds(file));
        // Deletion marks the status byte only, and the header counts what is left.
        std::string bytes = TempDir::read(path);
        EXPECT_EQ(512 + 3 * kAction, bytes.size());
        // All three records were live, so the index is also the slot number here. The status is
        // the first byte of a record, hence no further offset.
        EXPECT_EQ(RECORD_DELETED, (BYTE)bytes[512 + c.deleteIndex * kAction]);
        EXPECT_EQ(2u, HeaderOnDisk(path).RecordCount);
    }
}

TEST(RecordFile, EmptiedFileTakesNewRecordsAtTheEnd)
{
    TempDir dir;
    std::string path = dir.write("action.dat", ActionFile({1, 2}));
    CActionFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    // Open stands on id 1 and deleting it makes id 2 current, so the second call needs no move in
    // between.
    ASSERT_TRUE(file.DeleteRecord());
    ASSERT_TRUE(file.DeleteRecord());
    EXPECT_EQ(0u, file.m_nCount);
    ActionRecord a;
    EXPECT_FALSE(file.MoveFirst());
    EXPECT_FALSE(file.GetRecord(&a));
    EXPECT_EQ(RFE_NO_RECORDS, file.m_nError);
    EXPECT_FALSE(file.DeleteRecord());

    std::string rec = ActionBytes(9, RECORD_DELETED);   // appended records are live whatever they say
    ASSERT_TRUE(file.AddRecord(rec.data()));
    // The new record is in slot 2 behind two deleted ones, yet its index is 0 because it is the
    // only live one.
    EXPECT_EQ(0, file.GetCurrentIndex());
    EXPECT_EQ(9, CurrentId(file));
    EXPECT_EQ(512 + 3 * kAction, TempDir::read(path).size()) << "deleted slots are not reused";
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ((std::vector<int>{9}), WalkIds(file));
}

TEST(RecordFile, CutFileKeepsAppendsOnTheRecordGrid)
{
    // Two whole records and the first 100 bytes of a third; the header still counts three.
    TempDir dir;
    std::string whole = ActionFile({1, 2, 3});
    std::string path = dir.write("action.dat", whole.substr(0, 512 + 2 * kAction + 100));
    CActionFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(2u, file.m_nCount);
    ASSERT_TRUE(file.MoveLast());
    EXPECT_EQ(2, CurrentId(file)) << "the last whole record, not the bytes before the end";

    // This record starts at 512 + 2 * kAction and covers the 100 leftover bytes. Written at the
    // end of the file instead, it and each record after it would sit 100 bytes off the grid and be
    // misread after a reopen.
    ASSERT_TRUE(file.AddRecord(ActionBytes(4).data()));
    EXPECT_EQ(4, CurrentId(file));
    ASSERT_TRUE(file.AddRecord(ActionBytes(5).data()));
    file.Close();

    std::string bytes = TempDir::read(path);
    ASSERT_EQ(512 + 4 * kAction, bytes.size());
    EXPECT_EQ(whole.substr(512, 2 * kAction), bytes.substr(512, 2 * kAction));
    EXPECT_EQ(ActionBytes(4), bytes.substr(512 + 2 * kAction, kAction));
    EXPECT_EQ(ActionBytes(5), bytes.substr(512 + 3 * kAction, kAction));
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ((std::vector<int>{1, 2, 4, 5}), WalkIds(file));
    ASSERT_TRUE(file.MoveLast());
    EXPECT_EQ(5, CurrentId(file));
}

TEST(RecordFile, SetRecordOverwritesInPlaceAndKeepsTheRecordLive)
{
    TempDir dir;
    std::string path = dir.write("action.dat", ActionFile({1, 2, 3}));
    CActionFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(file.MoveNext());
    // The status passed in says deleted. If it were stored as given, the reopened file would show
    // only ids 1 and 3.
    std::string changed = ActionBytes(20, RECORD_DELETED);
    ASSERT_TRUE(file.SetRecord(changed.data()));
    EXPECT_EQ(20, CurrentId(file));
    EXPECT_EQ(3u, file.m_nCount);
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ((std::vector<int>{1, 20, 3}), WalkIds(file));
}

TEST(RecordFile, CompactionDropsDeletedRecordsAndKeepsTheOrder)
{
    TempDir dir;
    std::string path = dir.write("action.dat", ActionFile({1, -2, 3, -4, 5}));
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    SetCurrentDirectoryA(dir.path().c_str());   // the copy goes to the current directory
    CActionFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_TRUE(file.Compact());
    // The current directory belongs to the whole process, so it is set back for the tests that
    // follow.
    SetCurrentDirectoryA(cwd);

    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(3u, file.m_nCount);
    EXPECT_EQ((std::vector<int>{1, 3, 5}), WalkIds(file));
    RecordFileHeader h = HeaderOnDisk(path);
    EXPECT_EQ(3u, h.RecordCount);
    EXPECT_EQ(256u, h.Version);
    EXPECT_STREQ("ACTION", h.Tag);
    EXPECT_NE(2001, h.CreateTime.wYear) << "compaction stamps a new creation time";
    std::string bytes = TempDir::read(path);
    ASSERT_EQ(512 + 3 * kAction, bytes.size());
    // Between the header struct and the first record the new file holds only zeros.
    EXPECT_EQ(std::string(512 - RecordFileHeader::Size, '\0'), bytes.substr(RecordFileHeader::Size, 512 - RecordFileHeader::Size));
    // Id 5 has moved from slot 4 to slot 2. With no length given, the comparison runs to the end
    // of the file and would also show stray bytes behind it.
    EXPECT_EQ(ActionBytes(5), bytes.substr(512 + 2 * kAction));
    EXPECT_FALSE(FileExists((dir.path() + "~action.dat").c_str()));
}

TEST(RecordFile, FailedCompactionLeavesTheFileOpenAndWhole)
{
    struct Case {
        const char* what;
        bool blockTemp;     // the temporary copy cannot be made (a read-only program folder)
        bool holdOpen;      // another handle keeps the record file from being replaced
    } cases[] = {
        {"temporary copy not writable", true, false},
        {"record file held open elsewhere", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string original = ActionFile({1, -2, 3});
        std::string path = dir.write("action.dat", original);
        // A folder of that name stands in the way, so no file of the same name can be created.
        if (c.blockTemp) CreateDirectoryA((dir.path() + "~action.dat").c_str(), nullptr);
        HANDLE other = INVALID_HANDLE_VALUE;
        // The handle shares reading and writing, so Open still succeeds, but it does not share
        // deletion, so Windows refuses to delete or rename the file while the handle is open.
        if (c.holdOpen)
            other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        SetCurrentDirectoryA(dir.path().c_str());
        CActionFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        BOOL compacted = file.Compact();
        SetCurrentDirectoryA(cwd);
        // The handle has to stay open until Compact has returned, or there would be nothing to
        // make it fail.
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
        EXPECT_FALSE(compacted);
        EXPECT_EQ(RFE_CREATE, file.m_nError);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ((std::vector<int>{1, 3}), WalkIds(file));
        // An append after the failure shows that the file is open for writing again and not just
        // marked as open.
        ASSERT_TRUE(file.AddRecord(ActionBytes(4).data()));
        file.Close();
        std::string bytes = TempDir::read(path);
        ASSERT_EQ(original.size() + kAction, bytes.size());
        // The comparison starts behind the header, as the append has changed the count there. The
        // deleted slot of id 2 must still be in place.
        EXPECT_EQ(original.substr(512), bytes.substr(512, original.size() - 512));
        EXPECT_FALSE(FileExists((path + ".new").c_str()));
    }
}

TEST(RecordFile, ManyThousandRecordsSurviveDeleteCompactReopen)
{
    // A file of many thousand records grows by appends, loses every tenth record, is compacted
    // and reopened; every other record stays, in order.
    const int stored = 6000, appended = 500, n = stored + appended;
    TempDir dir;
    std::string bytes = Header("ACTION", 256, stored);
    for (int id = 1; id <= stored; ++id) bytes += ActionBytes(id);
    std::string path = dir.write("action.dat", bytes);
    CActionFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    for (int id = stored + 1; id <= n; ++id) ASSERT_TRUE(file.AddRecord(ActionBytes(id).data())) << id;
    EXPECT_EQ((DWORD)n, file.m_nCount);
    file.Close();

    ASSERT_TRUE(file.Open(path.c_str()));
    std::vector<int> expect;
    for (int id = 1; id <= n; ++id) {
        ASSERT_EQ(id, CurrentId(file));
        // Deleting makes the next record current by itself, so only kept records step on. A
        // MoveNext after deleting id 10 would pass over id 11, and the check at the top of the
        // loop would fail. The last id, 6500, is deleted as well, which makes 6499 current.
        if (id % 10 == 0) {
            ASSERT_TRUE(file.DeleteRecord());
        } else {
            expect.push_back(id);
            if (id < n) ASSERT_TRUE(file.MoveNext());
        }
    }
    file.Close();

    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    SetCurrentDirectoryA(dir.path().c_str());
    ASSERT_TRUE(file.Open(path.c_str()));
    // 650 of the 6500 records are gone, so 5850 are left.
    EXPECT_EQ(expect.size(), file.m_nCount);
    EXPECT_TRUE(file.Compact());
    SetCurrentDirectoryA(cwd);
    file.Close();

    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(expect, WalkIds(file));
    EXPECT_EQ(512 + expect.size() * kAction, TempDir::read(path).size());
    // The highest index is 5849 and leads to id 6499.
    ASSERT_TRUE(file.MoveTo((int)expect.size() - 1));
    EXPECT_EQ(expect.back(), CurrentId(file));
}

TEST(RecordFile, CreateMakesAnEmptyFileAndNeverReplacesOne)
{
    TempDir dir;
    std::string path = dir.file("user.dat");
    CUserInfoFile users;
    ASSERT_TRUE(users.Create(path.c_str()));
    EXPECT_EQ(0u, users.m_nCount);
    users.Close();
    std::string bytes = TempDir::read(path);
    ASSERT_EQ(512u, bytes.size());
    RecordFileHeader h = HeaderOnDisk(path);
    EXPECT_STREQ("USEINFO", h.Tag);
    EXPECT_EQ((DWORD)CUserInfoFile::Version, h.Version);
    EXPECT_EQ(std::string(512 - 56, '\0'), bytes.substr(56));

    // The header counts no records although a record's worth of bytes follows. Create must refuse
    // because the file exists, whatever its count says.
    std::string data = Header("USEINFO", 0x105, 0) + std::string(kUser, '\0');
    dir.write("user.dat", data);
    EXPECT_FALSE(users.Create(path.c_str()));
    EXPECT_EQ(RFE_CREATE, users.m_nError);
    EXPECT_EQ(data, TempDir::read(path));
}

TEST(RecordFile, FieldTextIsBoundedByItsField)
{
    ActionRecord a;
    // Filling the whole record leaves no NUL in any text field, so a plain strlen would run on
    // into the next field.
    memset(&a, 'x', sizeof a);
    EXPECT_EQ(32, FieldText(a.CodeName).GetLength()) << "no NUL: the field ends the text";
    // The last byte of each text field becomes the NUL, which costs one character: 31 of the 32 in
    // CodeName remain.
    TerminateStringFields(a);
    EXPECT_EQ(31, (int)strlen(a.CodeName));
    EXPECT_EQ(131, (int)strlen(a.FileName));
    EXPECT_EQ(127, (int)strlen(a.ContentName));

    // Six bytes hold five characters and the NUL. The text is 2 + 2 + 2 bytes long, and a cut at
    // five would leave half of the second double-byte character, so four bytes are kept.
    char field[6];
    SetFieldText(field, "ab\xCE\xE5\xB1\xCA");   // "ab" and two double-byte characters
    EXPECT_STREQ("ab\xCE\xE5", field) << "cut before a split double-byte character";
    SetFieldText(field, "abc");
    // The rest of the field is zeroed, so nothing of the longer text before it stays behind the
    // terminator.
    EXPECT_EQ(0, memcmp(field, "abc\0\0", 6));
}

namespace {
// An action file whose header writes fail, as when the program stops between writing a record
// and counting it.
class CActionFileLosingHeaders : public CActionFile {
public:
    void TouchHeader() override { throw CFileException(CFileException::diskFull); }
};
}  // namespace

TEST(RecordFile, NoUncountedLiveRecordHidesAnAppend)
{
    TempDir dir;
    // The header counts one record while two are live: the second was never counted.
    std::string path = dir.write("action.dat", ActionFile({1, 2}, 1));
    {
        CActionFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        // Open finds the second record by looking past the header's count of 1.
        EXPECT_EQ(2u, file.m_nCount);
        ASSERT_TRUE(file.AddRecord(ActionBytes(3).data()));
        EXPECT_EQ((std::vector<int>{1, 2, 3}), WalkIds(file));
    }
    {
        CActionFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ((std::vector<int>{1, 2, 3}), WalkIds(file));
        EXPECT_EQ(3u, HeaderOnDisk(path).RecordCount);
    }
    // Appends whose header never reaches the disk, then a normal append after a reopen.
    {
        CActionFileLosingHeaders file;
        ASSERT_TRUE(file.Open(path.c_str()));
        // The record is on disk before TouchHeader throws, so id 4 is in the file while the header
        // goes on counting three.
        file.AddRecord(ActionBytes(4).data());
        file.Close();
    }
    EXPECT_EQ(3u, HeaderOnDisk(path).RecordCount);
    CActionFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(file.AddRecord(ActionBytes(5).data()));
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str()));
    // Had the last append gone by the header's count, id 5 would have landed in slot 3 on top of
    // id 4.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), WalkIds(file));
}

TEST(RecordFile, TwoOpenersOfOneFileEachKeepTheirAppend)
{
    // Two copies of the program with one action.dat: each appends where the file ends on disk,
    // not where it ended when that copy opened it.
    TempDir dir;
    std::string path = dir.write("action.dat", ActionFile({1}));
    CActionFile first, second;
    ASSERT_TRUE(first.Open(path.c_str()));
    ASSERT_TRUE(second.Open(path.c_str()));
    EXPECT_TRUE(first.AddRecord(ActionBytes(2).data()));
    EXPECT_TRUE(second.AddRecord(ActionBytes(3).data()));
    EXPECT_EQ(3u, second.m_nCount) << "the other copy's record counts";
    EXPECT_EQ(3, CurrentId(second));
    // This opener last knew of two records. Writing to slot 2, where its own view ends, would
    // destroy id 3, so the append has to go to slot 3 and the walk has to show the other opener's
    // record too.
    EXPECT_TRUE(first.AddRecord(ActionBytes(4).data()));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), WalkIds(first));
    first.Close();
    second.Close();
    EXPECT_EQ(512 + 4 * kAction, TempDir::read(path).size());
    CActionFile again;
    ASSERT_TRUE(again.Open(path.c_str()));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), WalkIds(again));
    EXPECT_EQ(4u, HeaderOnDisk(path).RecordCount);
}

TEST(RecordFile, AppendsFromTwoThreadsAtOnceAreAllKept)
{
    // Each thread its own opener, as two copies of the program are: the lock of the file keeps
    // one append from landing on the other's place.
    TempDir dir;
    std::string path = dir.write("action.dat", ActionFile({}));
    const int perThread = 150;
    // Each thread adds to its own counter, which is read only after the join, so the counters need
    // no lock. If Open fails the counter stays 0 and the checks after the join report it.
    auto append = [&](int base, int* ok) {
        CActionFile file;
        if (!file.Open(path.c_str())) return;
        for (int i = 0; i < perThread; ++i) *ok += file.AddRecord(ActionBytes(base + i).data()) ? 1 : 0;
    };
    int okA = 0, okB = 0;
    // The ids run from 1000 to 1149 and from 2000 to 2149. The ranges do not meet, so an id found
    // twice means a record was stored twice.
    std::thread a(append, 1000, &okA), b(append, 2000, &okB);
    a.join();
    b.join();
    EXPECT_EQ(perThread, okA);
    EXPECT_EQ(perThread, okB);
    CActionFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    std::vector<int> ids = WalkIds(file);
    EXPECT_EQ(2u * perThread, ids.size());
    // How the two threads interleave is not fixed, and adjacent_find sees equal ids only when they
    // are neighbours, hence the sort.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
    EXPECT_EQ(512 + 2 * perThread * kAction, TempDir::read(path).size());
}

TEST(RecordFile, ReplaceRecordGoesThroughACopyOrElseInPlace)
{
    struct Case {
        const char* what;
        bool holdOpen;    // another handle keeps the file from being replaced
        bool blockCopy;   // the copy cannot be made beside the file
    } cases[] = {
        {"replaced through a copy", false, false},
        {"held open elsewhere: in place", true, false},
        {"no room for the copy: in place", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // A cut tail after the records stays as it is.
        std::string original = ActionFile({1, -2, 3, 4}) + std::string(100, '\x5A');
        std::string path = dir.write("action.dat", original);
        // A folder under the name of the copy keeps the copy from being created.
        if (c.blockCopy) CreateDirectoryA((path + ".new").c_str(), nullptr);
        HANDLE other = INVALID_HANDLE_VALUE;
        if (c.holdOpen)
            other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
        CActionFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(file.MoveNext());   // the record of id 3, the second live one
        ASSERT_TRUE(file.ReplaceRecord(ActionBytes(30, RECORD_DELETED).data()));
        // The position has to survive the change of the file underneath: the same index, now with
        // the new record.
        EXPECT_EQ(1, file.GetCurrentIndex());
        EXPECT_EQ(30, CurrentId(file));
        EXPECT_EQ(3u, file.m_nCount);
        // The append covers the 100 tail bytes, so the file grows by kAction - 100 and not by a
        // whole record.
        ASSERT_TRUE(file.AddRecord(ActionBytes(5).data()));
        EXPECT_EQ((std::vector<int>{1, 30, 4, 5}), WalkIds(file));
        file.Close();
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);

        std::string bytes = TempDir::read(path);
        ASSERT_EQ(original.size() - 100 + kAction, bytes.size()) << "the append goes to the grid";
        // Slots 0 and 1 stay byte for byte the same, the deleted id 2 included: replacing a record
        // does not compact the file.
        EXPECT_EQ(original.substr(512, kAction * 2), bytes.substr(512, kAction * 2));
        EXPECT_EQ(ActionBytes(30), bytes.substr(512 + 2 * kAction, kAction)) << "stored live";
        EXPECT_EQ(original.substr(512 + 3 * kAction, kAction), bytes.substr(512 + 3 * kAction, kAction));
        // When the copy is blocked, the folder made above still has this name, so the check is
        // left out.
        if (!c.blockCopy) EXPECT_FALSE(FileExists((path + ".new").c_str()));
    }
}
