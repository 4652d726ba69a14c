// The statistics pages: their figures from action.dat (the pages' own cases, overflowing sums,
// damaged files, the block scan against the record walk), and the statistics sheet and review
// chooser run as the desk runs them, driven by real clicks and keys: what each page shows with
// data and empty, the chart's points on the screen, the history's rows and Print Diploma, the
// ranking by the method list and by a click on a column, the print requests, with screenshots in
// the built-in look and the default skin.
#include "DialogDriver.h"
#include "StatsTestUtil.h"
#include "TempDir.h"
#include "desk/shell/DeskApp.h"
#include "app/DateTexts.h"
#include "desk/shell/DeskStatisticsService.h"
#include "desk/shell/ResultMath.h"
#include "dialogs/stats/ActionScan.h"
#include "dialogs/stats/HistoryPage.h"
#include "dialogs/stats/RankPage.h"
#include "dialogs/stats/StatGrid.h"
#include "dialogs/stats/StatLoad.h"
#include "dialogs/stats/StatisticPage.h"
#include "dialogs/stats/StatisticsSheet.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace stats_test;

namespace {
// Checks the statistics at two levels. Below the sheets, small action files are written and opened
// by Files, and the figures read from them are compared with worked numbers and between the two
// ways of reading, the Load and the Scan functions. Above that, SheetRun adds users, texts and a
// desk window and runs the whole sheet, while a driver clicks through its pages and copies what
// they show into locals. The look in g_app and the page last shown are shared by the tests, so
// UseLook and a reset of LastStatisticsPage come before the sheet opens.
CDeskApp g_app;

// Both data files in one temporary folder. Open can be called again in the same test: it replaces
// the contents with the new records, which lets one object serve several cases.
struct Files {
    TempDir dir;
    CActionFile actions;
    CUserInfoFile users;
    bool Open(const std::vector<ActionRecord>& records, const std::vector<UserRecord>& people = {})
    {
        const std::string a = dir.file("action.dat"), u = dir.file("user.dat");
        // Both are closed before anything is written, since a second Open rewrites the same two
        // paths.
        actions.Close();
        users.Close();
        if (!WriteActionFile(a, records) || !actions.Open(a.c_str())) return false;
        // The user file is written even when no people are given, so users is open after a success
        // and simply holds nobody.
        return WriteUserFile(u, people) && users.Open(u.c_str());
    }
};

// --- the review chooser's record ----------------------------------------------------------------

TEST(ReviewRecord, TheUsersLastStoredExerciseButFreeTyping)
{
    ActionRecord deleted = Record(1, 30, 50, 50, 60000, 9);
    // This is the last record of user 1 in the file that is neither free typing nor live, so a
    // search that ignored the status would find day 9 instead of day 4.
    deleted.Status = RECORD_DELETED;
    const struct {
        const char* what;
        std::vector<ActionRecord> records;
        bool found;
        int day;
    } cases[] = {
        {"the only record is the file's first", {Record(1, 10, 90, 90, 60000, 3)}, true, 3},
        {"newest first; free typing, other users and deleted records skipped",
         {Record(1, 10, 90, 90, 60000, 3), Record(1, 31, 90, 90, 60000, 4), Record(2, 30, 5, 5, 60000, 5),
          Record(1, 99, 9, 9, 60000, 6), deleted},
         true, 4},
        {"only free typing", {Record(1, 99, 9, 9, 60000, 6)}, false, 0},
        {"an empty file", {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Files f;
        ASSERT_TRUE(f.Open(c.records));
        ActionRecord out;
        // Filled with a pattern first, so that zeros found afterwards were written by the search
        // and were not there by chance.
        memset(&out, 0x5A, sizeof out);
        EXPECT_EQ(FindLastHistoryRecord(f.actions, 1, out) != FALSE, c.found);
        // Record turns day number n into the day of the month 1 + n % 28, so day 3 is stored as 4.
        EXPECT_EQ(out.StartTime.wDay, c.found ? 1 + c.day % 28 : 0);
        if (!c.found) EXPECT_EQ(out.Strokes, 0u) << "none found leaves the record zeroed";
    }
}

// --- figures ------------------------------------------------------------------------------------

TEST(StatFigures, HistoryAndRankOfOneRecord)
{
    // 300 strokes, 270 correct, 60 s of the English test; 600 / 540 / 120000 ms for the rank.
    const struct { int factor; bool wpm; float gross, net, accuracy; int netHits; } history[] = {
        {5, true, 60.0f, 30.0f, 50.0f, 150}, {10, true, 60.0f, 0.0f, 0.0f, 0}, {5, false, 300.0f, 150.0f, 50.0f, 150},
    };
    Files f;
    ASSERT_TRUE(f.Open({Record(1, 30, 300, 270, 60000, 1, "C:\\Texts\\Story.TXT")}));
    for (const auto& c : history) {
        HistoryRow row;
        ASSERT_EQ(ScanHistoryRows(f.actions, 1, 2, c.factor, c.wpm, "Typing at will", &row, 1), 1);
        EXPECT_FLOAT_EQ(row.grossSpeed, c.gross) << c.factor << c.wpm;
        EXPECT_FLOAT_EQ(row.netSpeed, c.net) << c.factor << c.wpm;
        EXPECT_FLOAT_EQ(row.accuracy, c.accuracy) << c.factor << c.wpm;
        EXPECT_EQ(row.netHits, c.netHits) << c.factor << c.wpm;
        EXPECT_EQ(row.wrong, 30);
        EXPECT_EQ(row.seconds, 60);
        // The name shown is the file's, without its folder and without the extension, here in
        // capitals.
        EXPECT_STREQ(row.name, "Story");
    }

    // 60 wrong strokes cost 300 of the 600, and the rest is spread over two minutes: gross 300 and
    // net 150 a minute, divided by 5 for words.
    const struct { bool wpm; float gross, net; } rank[] = {{false, 300.0f, 150.0f}, {true, 60.0f, 30.0f}};
    ASSERT_TRUE(f.Open({Record(1, 30, 600, 540, 120000)}));
    for (const auto& c : rank) {
        RankRow row;
        // The row must carry its user's id before the scan, because the scan only adds up records
        // for users that have a row.
        MakeRankRow(1, "Ann", row);
        ScanRanking(f.actions, 30, 5, c.wpm, &row, 1);
        EXPECT_EQ(row.wrong, 60);
        EXPECT_EQ(row.netHits, 300);
        EXPECT_EQ(row.seconds, 120);
        EXPECT_FLOAT_EQ(row.grossSpeed, c.gross);
        EXPECT_FLOAT_EQ(row.netSpeed, c.net);
    }
}

TEST(StatFigures, LargeCountsLongTotalsAndNoTime)
{
    // 71,583 strokes in a minute: strokes x 60000 is past 32 bits.
    Files f;
    // 71,583 x 60,000 is 4,294,980,000, just above the largest unsigned 32-bit number,
    // 4,294,967,295. The second record has strokes but no time.
    ASSERT_TRUE(f.Open({Record(1, 30, 71583, 71583, 60000), Record(1, 30, 40, 40, 0, 2)}));
    StatisticSeries s;
    ScanStatistics(f.actions, 1, FALSE, s);
    ASSERT_EQ(s.counts[0], 2);
    EXPECT_EQ(s.speeds[0][0], 71583);
    EXPECT_EQ(s.speeds[0][1], 0) << "no time, no speed";
    EXPECT_EQ(s.accuracy[0][0], 100);
    HistoryRow rows[2];
    ASSERT_EQ(ScanHistoryRows(f.actions, 1, 2, 5, false, "", rows, 2), 2);
    // The history lists the newest record first, so the large one is at 1 here, while the chart's
    // series above had it at 0.
    EXPECT_FLOAT_EQ(rows[1].grossSpeed, 71583.0f);
    EXPECT_FLOAT_EQ(rows[0].grossSpeed, 0.0f);
    RankRow row;
    MakeRankRow(1, "Ann", row);
    ScanRanking(f.actions, 30, 5, false, &row, 1);
    // The ranking adds up strokes and time before it divides: 71,583 + 40 strokes in 60 s. The
    // record without time still adds its strokes.
    EXPECT_FLOAT_EQ(row.grossSpeed, 71623.0f);

    // 600 hours of tests and of lessons: millisecond sums past 32 bits.
    std::vector<ActionRecord> hours;
    // 600 x 3,600,000 ms is 2,160,000,000, more than a signed 32-bit number can hold. Tests and
    // lessons each reach that sum, as they are added up separately.
    for (int i = 0; i < 600; ++i) {
        hours.push_back(Record(1, 30, 6000, 6000, 3600000, i));
        hours.push_back(Record(1, 10, 6000, 6000, 3600000, i));
    }
    ASSERT_TRUE(f.Open(hours));
    StatisticSeries long600;
    ScanStatistics(f.actions, 1, FALSE, long600);
    EXPECT_EQ(long600.testMs, 2160000000ull);
    EXPECT_EQ(long600.practiceMs, 2160000000ull);
    CString text;
    FormatDuration(static_cast<UINT>(long600.testMs / 1000), text, DurationUnits{"hours", "min.", "sec."});
    EXPECT_STREQ(text, "600 hours");
    // The row still holds the figures of the scan before. The exact totals show that a scan starts
    // from zero and does not add to them: 600 hours are 2,160,000 s, and 3,600,000 strokes in
    // 36,000 minutes are 100 a minute.
    ScanRanking(f.actions, 30, 5, false, &row, 1);
    EXPECT_EQ(row.seconds, 2160000);
    EXPECT_EQ(row.strokes, 3600000);
    EXPECT_FLOAT_EQ(row.grossSpeed, 100.0f);

    // Only records without time: no speed, never a division by zero.
    ASSERT_TRUE(f.Open({Record(1, 30, 100, 90, 0), Record(1, 30, 100, 90, 999, 2)}));
    ScanRanking(f.actions, 30, 5, false, &row, 1);
    EXPECT_EQ(row.seconds, 0);
    EXPECT_FLOAT_EQ(row.grossSpeed, 0.0f);
    EXPECT_FLOAT_EQ(row.netSpeed, 0.0f);
}

// The block scan gives what the record-by-record walk gives, on whole, cut and damaged files.
TEST(StatScan, AgreesWithTheRecordWalk)
{
    std::vector<ActionRecord> records;
    const int types[] = {10, 11, 20, 21, 30, 31, 32, 33, 34, 99};
    for (int i = 0; i < 700; ++i) {
        // Every fourth record goes to user 9 and none to user 4. Steps of 7 reach all ten types,
        // though users 1 and 3 get those at even places and users 2 and 9 those at odd ones.
        // Strokes and correct strokes vary apart from each other, so some records have more
        // correct strokes than strokes; both ways of reading must treat them alike.
        ActionRecord r = Record(1 + i % 4 == 4 ? 9 : 1 + i % 4, types[(i * 7) % 10], 100 + (i * 37) % 900,
                                90 + (i * 31) % 800, 1000 * (1 + (i * 13) % 300), i, "T\\x.txt", "lesson");
        // Where both conditions hold, at 0 and 391, the later status 7 stays.
        if (i % 17 == 0) r.Status = RECORD_DELETED;
        if (i % 23 == 0) r.Status = 7;   // neither live nor deleted: not a live record
        records.push_back(r);
    }
    const std::vector<UserRecord> people = {User(1, "Ann"), User(2, "Bob"), User(3, "Cy"), User(4, "Dee")};
    // Whole; cut in the middle of a record (the part is no record), near the end and before the first
    // block ends; grown with zeros past its end.
    for (size_t cut : {size_t(0), size_t(650), size_t(100), size_t(1000)}) {
        SCOPED_TRACE(cut);
        Files f;
        ASSERT_TRUE(f.Open(records, people));
        if (cut) {
            f.actions.Close();
            const std::string path = f.dir.file("action.dat");
            HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            // 512 is the file's header. The new end falls 1000 bytes into the record that follows
            // the first cut records. With 1000 the position is past the 700 written, so
            // SetEndOfFile makes the file longer instead of shorter.
            SetFilePointer(h, static_cast<LONG>(512 + cut * sizeof(ActionRecord) + 1000), nullptr, FILE_BEGIN);
            SetEndOfFile(h);
            CloseHandle(h);
            // Opened again after the cut, so that the file object works with the new length.
            ASSERT_TRUE(f.actions.Open(path.c_str()));
        }
        for (int user = 1; user <= 4; ++user) {
            StatisticSeries a, b;
            // The third argument is on for user 2 alone, so both of its settings are compared
            // without another loop. Kind 2 does the same for the history below.
            LoadStatistics(f.actions, user, user == 2, a);
            ScanStatistics(f.actions, user, user == 2, b);
            EXPECT_EQ(a.testMs, b.testMs);
            EXPECT_EQ(a.practiceMs, b.practiceMs);
            EXPECT_EQ(memcmp(&a.lastTest, &b.lastTest, sizeof a.lastTest), 0);
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(a.counts[k], b.counts[k]) << user << " " << k;
                EXPECT_TRUE(a.speeds[k] == b.speeds[k]);
                // There are four series of speeds but only three of accuracy.
                if (k < 3) EXPECT_TRUE(a.accuracy[k] == b.accuracy[k]);
            }
            for (int kind = 0; kind < HISTORY_KIND_COUNT; ++kind) {
                std::vector<HistoryRow> ha(HISTORY_MAX_ROWS), hb(HISTORY_MAX_ROWS);
                const int na = LoadHistoryRows(f.actions, user, kind, 5, kind == 2, "free", ha.data(), 1000);
                const int nb = ScanHistoryRows(f.actions, user, kind, 5, kind == 2, "free", hb.data(), 1000);
                ASSERT_EQ(na, nb) << user << " " << kind;
                // Whole rows are compared byte by byte, so the unused ends of their texts must
                // agree as well.
                EXPECT_EQ(memcmp(ha.data(), hb.data(), sizeof(HistoryRow) * static_cast<size_t>(na)), 0);
            }
        }
        for (int kind = 0; kind < RANK_KIND_COUNT; ++kind) {
            RankRow a[4], b[4];
            for (int i = 0; i < 4; ++i) {
                MakeRankRow(people[i].UserID, people[i].UserName, a[i]);
                // Copied rather than made a second time: bytes that neither function writes are
                // then equal, and the comparison of the whole array holds.
                b[i] = a[i];
            }
            LoadRanking(f.actions, RankContentType(kind), 5, kind == 0, a, 4);
            ScanRanking(f.actions, RankContentType(kind), 5, kind == 0, b, 4);
            EXPECT_EQ(memcmp(a, b, sizeof a), 0) << kind;
            // User 9 is no longer in user.dat: none of its strokes count; Dee has no records.
            EXPECT_EQ(b[3].strokes, 0);
            EXPECT_EQ(b[3].seconds, 0);
            EXPECT_FLOAT_EQ(b[3].netSpeed, 0.0f);
        }
    }
}

TEST(StatScan, TheNewestThousandAndAStop)
{
    std::vector<ActionRecord> records;
    // Every 13th record belongs to user 2, which leaves 1200 for user 1: more than the 1000 rows
    // the history takes.
    for (int i = 0; i < 1300; ++i) records.push_back(Record(i % 13 == 0 ? 2 : 1, 30, 100 + i, 100, 60000, i));
    Files f;
    ASSERT_TRUE(f.Open(records));
    std::vector<HistoryRow> rows(HISTORY_MAX_ROWS);
    ASSERT_EQ(ScanHistoryRows(f.actions, 1, 2, 5, false, "", rows.data(), HISTORY_MAX_ROWS), 1000);
    // The ordinal is the record's place in the whole file, counted from 0 and including other
    // users' records. The last record, 1299, is user 1's and has 100 + 1299 strokes.
    EXPECT_EQ(rows[0].recordOrdinal, 1299);
    EXPECT_EQ(rows[0].strokes, 1399);
    for (int i = 1; i < 1000; ++i) ASSERT_LT(rows[i].recordOrdinal, rows[i - 1].recordOrdinal);
    // A stop asked for by the visit ends the scan there.
    int seen = 0;
    // The record at which the visit returns false is counted too, so a stop on the 300th gives
    // 300, not 299.
    EXPECT_EQ(ScanActionsForward(f.actions, [&](const ActionRecord&, int ordinal) { return ++seen < 300 && ordinal >= 0; }), 300);
    // A file that is not open gives nothing.
    CActionFile closed;
    EXPECT_EQ(ScanActionsBackward(closed, [](const ActionRecord&, int) { return true; }), 0);
}

TEST(StatCells, BoundedTextsFromTheStringFile)
{
    // A unit text with '%' stays text in the speed format; the format keeps one conversion.
    const struct { const char* unit; const char* format; } units[] = {
        {"CPM", "%.01f CPM"}, {"%n%s", "%.01f %%n%%s"}, {"100%", "%.01f 100%%"},
    };
    for (const auto& u : units) {
        const CString f = SpeedColumnFormat(u.unit);
        EXPECT_STREQ(f, u.format);
        EXPECT_TRUE(GridFormatFits(GRID_FLOAT, f));
    }
    // Doubled, 80 percent signs would need 160 characters. The number's part takes 6, which leaves
    // 57 of the 63, an odd number: a plain cut would keep half a pair. The format must still fit
    // one float.
    const CString longUnit = SpeedColumnFormat(std::string(80, '%').c_str());
    EXPECT_LE(longUnit.GetLength(), 63);
    EXPECT_TRUE(GridFormatFits(GRID_FLOAT, longUnit));

    // The error hits: a translated text formats them, one that is no format of three numbers
    // gives way to the built-in text; the cell never runs past its 64 characters.
    const struct { const char* text; BYTE factor; long long wrong; const char* shown; } hits[] = {
        {"%ld ( %ld error * %ld )", 5, 30, "150 ( 30 error * 5 )"},
        {"%ld ( %ld error * %ld )", 0, 30, "0 ( 30 error * 0 )"},
        {"%ld = %ld x %ld", 10, 3, "30 = 3 x 10"},
        {"%s %n %ld", 5, 30, "150 ( 30 error * 5 )"},
        {"%ld %ld", 5, 30, "150 ( 30 error * 5 )"},
    };
    for (const auto& h : hits) {
        char text[GRID_CELL_CHARS + 1];
        FormatErrorHits(h.wrong, h.factor, h.text, text);
        EXPECT_STREQ(text, h.shown) << h.text;
    }
    char text[GRID_CELL_CHARS + 1];
    FormatErrorHits(1, 1, (std::string(100, 'x') + " %ld %ld %ld").c_str(), text);
    EXPECT_EQ(strlen(text), static_cast<size_t>(GRID_CELL_CHARS));
}

// --- the sheet ------------------------------------------------------------------------------------

void UseLook(bool skin, TempDir& dir)
{
    // The look is kept in g_app from test to test, so a call comes before each sheet, also for the
    // built-in look. With a skin, dir receives the copy the skin is loaded from.
    CTypingAspect& a = g_app.m_aspect;
    a.m_hResModule = GetModuleHandleA(nullptr);
    a.LoadDefaults();
    if (!skin) return;
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    ASSERT_TRUE(a.LoadSkin((folder + "skin.ini").c_str()));
}

// The desk the sheet belongs to: it takes the print requests.
class PrintTarget : public CWnd {
public:
    // The record is a copy. The message carries only a pointer, and the requests are looked at
    // after the sheet that sent it has closed.
    struct Request { UINT msg; WPARAM index; LPARAM page; ActionRecord record; };
    std::vector<Request> requests;
    bool Make()
    {
        // As large as the screen but without WS_VISIBLE: it can own the sheet and receive its
        // messages without covering anything.
        return CreateEx(0, nullptr, "Desk", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr) != FALSE;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_PRINTRESULT || msg == WM_PRINTREPORT) {
            Request r{msg, w, l, {}};
            // Only a result request points to a record. A report request carries its page in the
            // same argument, so there the copy stays zeroed.
            if (msg == WM_PRINTRESULT && l) r.record = *reinterpret_cast<const ActionRecord*>(l);
            requests.push_back(r);
            return 1;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

HWND PageItem(HWND sheet, int id)
{
    // Only a visible page counts, as several pages may use the same id. Null means that no page on
    // show has the control.
    for (HWND page = FindWindowExA(sheet, nullptr, nullptr, nullptr); page; page = FindWindowExA(sheet, page, nullptr, nullptr))
        if ((GetWindowLongA(page, GWL_STYLE) & WS_VISIBLE) && GetDlgItem(page, id)) return GetDlgItem(page, id);
    return nullptr;
}

RECT ScreenRect(HWND wnd)
{
    RECT rc{};
    GetWindowRect(wnd, &rc);
    return rc;
}

// Clicks the tab of a page of the sheet.
void ClickTab(CSheetDlg& sheet, int index)
{
    int i = 0;
    for (const TabItem* tab : sheet.TabStrip().Tabs()) {
        if (i++ != index) continue;
        int cell = 0, height = 0;
        // The tab's place is relative to the strip and comes from the strip itself, so the click
        // lands on it in both looks. Only the height is used here.
        sheet.TabStrip().GetMetrics(&cell, &height);
        const RECT rc = ScreenRect(sheet.TabStrip().m_hWnd);
        ClickAt(rc.left + tab->x + tab->width / 2, rc.top + height / 2);
        // Time for the page to change before the driver reads from it.
        Sleep(300);
        return;
    }
}

// Chooses a list item with the keyboard: the list opened with a click, moved to, taken with Enter.
void ChooseItem(HWND combo, int item)
{
    ClickOn(combo);
    // Home first, so that the number of steps down does not depend on what was chosen before.
    Key(VK_HOME);
    for (int i = 0; i < item; ++i) Key(VK_DOWN);
    Key(VK_RETURN);
    Sleep(300);
}

// Clicks the header of a grid column.
void ClickColumn(CRecordGrid& grid, int column)
{
    for (const GridVisibleColumn& v : grid.VisibleColumns()) {
        // Looked up by the column's own index, since its place among the visible columns can
        // differ. The failure at the end keeps a missing column from passing as a click.
        if (v.index != column) continue;
        const RECT rc = ScreenRect(grid.m_header.m_hWnd);
        ClickAt(rc.left + (v.left + v.right) / 2, rc.top + grid.GetHeaderHeight() / 2);
        Sleep(300);
        return;
    }
    ADD_FAILURE() << "column " << column << " not shown";
}

std::string Shot(const char* name, bool skin) { return ShotPath(std::string("stats_") + name + (skin ? "_lagoon.bmp" : "_builtin.bmp")); }

// What a run of the sheet needs apart from the records. A test changes people first, then calls
// files.Open with the same list, and only then Run, so that the user handed to the sheet and the
// one in user.dat agree.
struct SheetRun {
    Files files;
    std::vector<UserRecord> people;
    PrintTarget desk;
    CStringRes strings;
    SheetRun() : people({User(1, "Ann"), User(2, "Bob"), User(3, "Cy")})
    {
        EXPECT_TRUE(desk.Make());
        EXPECT_TRUE(strings.Open(KL_PROGRAM_FOLDER "\\SysDat\\gbo_StringRes.txt"));
    }
    // Runs the sheet for one of the people and gives the driver access to the sheet object through
    // shown. That pointer is good only while the driver runs, as the sheet is gone when Run
    // returns.
    INT_PTR Run(CSheetDlg*& shown, const std::function<void(HWND)>& driver, int userIndex = 0)
    {
        StatisticsSheetInput in;
        in.actionFile = &files.actions;
        in.userFile = &files.users;
        in.user = &people[static_cast<size_t>(userIndex)];
        in.strings = &strings;
        in.aspect = &g_app.m_aspect;
        in.desk = &desk;
        // The lambda below captures nothing, so it reaches the caller's pointer through a static
        // variable, which is set anew for each run.
        static CSheetDlg** sheetSlot;
        sheetSlot = &shown;
        in.runSheet = [](CSheetDlg& sheet) {
            *sheetSlot = &sheet;
            return sheet.DoModal();
        };
        return RunDriven([&] { return RunStatisticsSheet(in); }, driver);
    }
};

// The current user's exercises: a lesson, five English tests, free typing, an input-method test;
// Bob and Cy have English tests; user 9 (gone from user.dat) too.
std::vector<ActionRecord> SampleRecords()
{
    // The order matters. The five English tests of user 1 are at 2, 3, 5, 7 and 8, counted from 0,
    // with other users between them; their strokes in a minute, 60, 180, 240, 30 and 120, are the
    // chart's points. User 9 has the most strokes by far and would lead the ranking if it were
    // counted.
    return {
        Record(1, 10, 120, 110, 60000, 1, "Tutorial\\en.btf", "Home row"),
        Record(2, 30, 400, 390, 60000, 2, "TestText\\a.txt"),
        Record(1, 30, 60, 50, 60000, 3, "TestText\\English 01.txt"),
        Record(1, 30, 180, 170, 60000, 4, "TestText\\English 02.txt"),
        Record(3, 30, 900, 700, 120000, 5, "TestText\\b.txt"),
        Record(1, 30, 240, 240, 60000, 6, "TestText\\English 03.TXT"),
        Record(9, 30, 5000, 5000, 60000, 7, "TestText\\c.txt"),
        Record(1, 30, 30, 20, 60000, 8, "TestText\\English 04.txt"),
        Record(1, 30, 120, 114, 60000, 9, "TestText\\English 05.txt"),
        Record(1, 99, 200, 200, 120000, 10),
        Record(1, 31, 40, 38, 60000, 11, "TestText\\Chinese 01.txt"),
    };
}

TEST(StatisticsSheet, PagesWithDataInBothLooks)
{
    for (bool skin : {false, true}) {
        SCOPED_TRACE(skin ? "Lagoon" : "built-in");
        TempDir look;
        UseLook(skin, look);
        LastStatisticsPage() = 0;
        SheetRun run;
        run.people[0].Error_Factor = 0;   // read as 5; the error-hits cell shows the 0 stored
        ASSERT_TRUE(run.files.Open(SampleRecords(), run.people));
        CSheetDlg* sheet = nullptr;
        std::map<int, std::string> texts;
        std::vector<int> speedMissing, accuracyMissing;
        std::string freeCount, okShown, cancel, extra;
        std::vector<std::string> history, rankByNet, rankByStrokes, rankByMethod;
        std::string countText, methodText, diplomaTutorial, diplomaTest;
        CHistoryPage* historyPage = nullptr;
        CRankPage* rankPage = nullptr;
        // Goes through the three pages in one run, since the rank page's request and the
        // remembered page depend on where the earlier clicks led. Nothing is asserted in here; the
        // values are compared after the sheet has closed.
        const INT_PTR r = run.Run(sheet, [&](HWND box) {
            for (int id : {1087, 1089, 1091, 1093, 1098}) texts[id] = WindowTextOf(PageItem(box, id));
            okShown = IsWindowVisible(GetDlgItem(box, IDOK)) ? "shown" : "hidden";
            cancel = WindowTextOf(GetDlgItem(box, IDCANCEL));
            extra = WindowTextOf(GetDlgItem(box, CSheetDlg::IDC_EXTRA));
            // The English test's speeds and accuracies where the chart puts them.
            const RECT frame = ScreenRect(PageItem(box, CStatisticPage::IDC_CHART_FRAME));
            const int speeds[] = {60, 180, 240, 30, 120};
            // Plain correct strokes out of all strokes, without the error factor and cut to whole
            // numbers: 50 of 60 is 83, 170 of 180 is 94, 20 of 30 is 66.
            const BYTE accuracy[] = {83, 94, 100, 66, 95};
            speedMissing = ChartPointsMissing(frame, speeds, 5, 60, 180, false, 0x0000FF);
            // The accuracy is drawn against its own levels, 80 and 100, in the same frame as the
            // speeds.
            accuracyMissing = ChartPointsMissing(frame, accuracy, 5, 80, 100, true, 0xFF0000);
            SaveScreen(box, Shot("statistic_english", skin));
            ChooseItem(PageItem(box, CStatisticPage::IDC_CHART_TYPE), 1);
            freeCount = WindowTextOf(PageItem(box, CStatisticPage::IDC_COUNT));
            SaveScreen(box, Shot("statistic_free", skin));
            ChooseItem(PageItem(box, CStatisticPage::IDC_CHART_TYPE), 2);
            SaveScreen(box, Shot("statistic_ime", skin));

            ClickTab(*sheet, 1);
            historyPage = static_cast<CHistoryPage*>(sheet->GetPage(1));
            diplomaTutorial = IsWindowEnabled(PageItem(box, CHistoryPage::IDC_PRINT_DIPLOMA)) ? "on" : "off";
            SaveScreen(box, Shot("history_tutorial", skin));
            ChooseItem(PageItem(box, CHistoryPage::IDC_DATA_TYPE), 2);
            countText = WindowTextOf(PageItem(box, CHistoryPage::IDC_COUNT));
            diplomaTest = IsWindowEnabled(PageItem(box, CHistoryPage::IDC_PRINT_DIPLOMA)) ? "on" : "off";
            for (int row = 0; row < historyPage->m_grid.GetRecordCount(); ++row) {
                std::string line;
                for (int col : {1, 2, 3, 4, 5, 6, 7, 8}) line += CellShown(historyPage->m_grid, historyPage->Rows(), row, col) + "|";
                history.push_back(line);
            }
            SaveScreen(box, Shot("history_test", skin));
            // The second row, then Print Diploma.
            RECT grid = ScreenRect(historyPage->m_grid.m_hWnd);
            // Below the header, one row of 25 and half of the next: the click selects the second
            // row.
            ClickAt(grid.left + 60, grid.top + historyPage->m_grid.GetHeaderHeight() + 25 + 12);
            ClickOn(PageItem(box, CHistoryPage::IDC_PRINT_DIPLOMA));

            ClickTab(*sheet, 2);
            rankPage = static_cast<CRankPage*>(sheet->GetPage(2));
            // Rank and name of each row from the top, so one comparison covers both the sorting
            // and the numbering.
            auto order = [&] {
                std::vector<std::string> names;
                for (int row = 0; row < rankPage->RowCount(); ++row)
                    names.push_back(CellShown(rankPage->m_grid, rankPage->Rows(), row, 0) + " " +
                                    CellShown(rankPage->m_grid, rankPage->Rows(), row, 1));
                return names;
            };
            rankByNet = order();
            SaveScreen(box, Shot("rank", skin));
            ClickColumn(rankPage->m_grid, 5);   // "Stroke Count"
            rankByStrokes = order();
            HWND method = PageItem(box, CRankPage::IDC_METHOD);
            // Read after the click on the column, to show that the method list follows the grid's
            // sorting.
            methodText = WindowTextOf(method);
            ChooseItem(method, 0);
            rankByMethod = order();
            ClickOn(GetDlgItem(box, CSheetDlg::IDC_EXTRA));   // Print, on the rank page
            Key(VK_ESCAPE);
        });
        EXPECT_EQ(r, IDCANCEL);
        CString created;
        // The date's form depends on the system's settings, so the expected text comes from the
        // same function.
        FormatShortDate(run.people[0].DateCreate, created);
        EXPECT_EQ(texts[1087], std::string(created));
        EXPECT_EQ(texts[1089], "12");
        EXPECT_EQ(texts[1091], "1 min.");               // the lesson
        // 5 x 1 minute, 2 minutes and 1 minute.
        EXPECT_EQ(texts[1093], "8 min.");               // five tests, free typing and the input-method test
        EXPECT_EQ(texts[1098], "5");
        EXPECT_EQ(freeCount, "1") << "the typing-at-will chart shows its own count";
        EXPECT_TRUE(speedMissing.empty()) << speedMissing.size() << " speed points not drawn";
        EXPECT_TRUE(accuracyMissing.empty()) << accuracyMissing.size() << " accuracy points not drawn";
        EXPECT_EQ(okShown, "hidden");
        EXPECT_EQ(cancel, "&Close");
        EXPECT_EQ(extra, "Print");

        EXPECT_EQ(diplomaTutorial, "off");
        EXPECT_EQ(diplomaTest, "on");
        EXPECT_EQ(countText, "Record count: 5");
        ASSERT_EQ(history.size(), 5u);
        // Newest first: 120 in 60 s with 6 wrong, factor 0 read as 5 (the cell shows the 0 stored).
        EXPECT_EQ(history[0], "1 min.|120.0 CPM|90.0 CPM|75.00% |120|90|0 ( 6 error * 0 )|English 05|");
        // The oldest test: 10 errors cost 50 of its 60 strokes, which leaves 10 net hits and 10 /
        // 60 = 16.67 %.
        EXPECT_EQ(history[4], "1 min.|60.0 CPM|10.0 CPM|16.67% |60|10|0 ( 10 error * 0 )|English 01|");
        // One request from Print Diploma and one from Print, in the order of the clicks.
        ASSERT_EQ(run.desk.requests.size(), 2u);
        EXPECT_EQ(run.desk.requests[0].msg, static_cast<UINT>(WM_PRINTRESULT));
        EXPECT_EQ(run.desk.requests[0].index, 0u);
        EXPECT_EQ(run.desk.requests[0].record.Strokes, 30u) << "the selected (second) row's exercise";
        EXPECT_STREQ(run.desk.requests[0].record.FileName, "TestText\\English 04.txt");
        EXPECT_EQ(run.desk.requests[1].msg, static_cast<UINT>(WM_PRINTREPORT));
        EXPECT_EQ(run.desk.requests[1].index, 2u);
        EXPECT_EQ(run.desk.requests[1].page, reinterpret_cast<LPARAM>(rankPage));

        // Net speed: Cy (900 - 5 x 200 -> 0 net), Bob 350, Ann over five tests: 630 strokes,
        // 36 wrong, 450 net hits in 300 s: 90 a minute.
        const std::vector<std::string> byNet = {"1 Bob", "2 Ann", "3 Cy"}, byStrokes = {"1 Cy", "2 Ann", "3 Bob"};
        EXPECT_EQ(rankByNet, byNet);
        // By strokes Cy has 900, Ann 630 and Bob 400, so the one who was last by net speed is now
        // first.
        EXPECT_EQ(rankByStrokes, byStrokes);
        EXPECT_EQ(methodText, "Stroke Count");
        EXPECT_EQ(rankByMethod, byNet);
        EXPECT_EQ(LastStatisticsPage(), 2) << "the page shown is remembered";
    }
    LastStatisticsPage() = 0;
}

TEST(StatisticsSheet, EmptyPagesAndWordsPerMinute)
{
    for (bool skin : {false, true}) {
        SCOPED_TRACE(skin ? "Lagoon" : "built-in");
        TempDir look;
        UseLook(skin, look);
        for (bool empty : {true, false}) {
            // Each run ends on the rank page, so without this the next one would open there and
            // the driver would look for the first page's controls in vain.
            LastStatisticsPage() = 0;
            SheetRun run;
            run.people[0].SpeedUnit_WPM = 1;
            ASSERT_TRUE(run.files.Open(empty ? std::vector<ActionRecord>{} : SampleRecords(), run.people));
            CSheetDlg* sheet = nullptr;
            std::string count, historyCount, diploma;
            std::vector<int> missing;
            std::string firstGross;
            run.Run(sheet, [&](HWND box) {
                count = WindowTextOf(PageItem(box, CStatisticPage::IDC_COUNT));
                // With no records there is no point to look for, and missing stays empty.
                if (!empty) {
                    // Words per minute: the speeds and the levels divided by 5.
                    const int speeds[] = {12, 36, 48, 6, 24};
                    const RECT frame = ScreenRect(PageItem(box, CStatisticPage::IDC_CHART_FRAME));
                    missing = ChartPointsMissing(frame, speeds, 5, 12, 36, false, 0x0000FF);
                }
                SaveScreen(box, Shot(empty ? "statistic_empty" : "statistic_wpm", skin));
                ClickTab(*sheet, 1);
                ChooseItem(PageItem(box, CHistoryPage::IDC_DATA_TYPE), 2);
                historyCount = WindowTextOf(PageItem(box, CHistoryPage::IDC_COUNT));
                diploma = IsWindowEnabled(PageItem(box, CHistoryPage::IDC_PRINT_DIPLOMA)) ? "on" : "off";
                auto* page = static_cast<CHistoryPage*>(sheet->GetPage(1));
                if (page->RowCount() > 0) firstGross = CellShown(page->m_grid, page->Rows(), 0, 2);
                SaveScreen(box, Shot(empty ? "history_empty" : "history_wpm", skin));
                ClickTab(*sheet, 2);
                SaveScreen(box, Shot(empty ? "rank_empty" : "rank_wpm", skin));
                ClickOn(GetDlgItem(box, IDCANCEL));
            });
            EXPECT_EQ(count, empty ? "0" : "5");
            EXPECT_TRUE(missing.empty()) << missing.size() << " points not drawn";
            EXPECT_EQ(historyCount, empty ? "Record count: 0" : "Record count: 5");
            EXPECT_EQ(diploma, empty ? "off" : "on");
            // The newest test has 120 strokes in a minute, 24 words.
            if (!empty) EXPECT_EQ(firstGross, "24.0 WPM");
            EXPECT_EQ(LastStatisticsPage(), 2);
        }
    }
    LastStatisticsPage() = 0;
}

TEST(StatisticsSheet, ADamagedFileShowsWhatCanBeRead)
{
    TempDir look;
    UseLook(false, look);
    SheetRun run;
    std::vector<ActionRecord> records = SampleRecords();
    for (ActionRecord& r : records) {
        // The names fill their fields to the last byte, so a reader must stop at the field's size.
        // The 0xB0 bytes can also be taken as halves of double-byte characters right up to the
        // end.
        memset(r.FileName, 'x', sizeof r.FileName);   // no terminator anywhere
        memset(r.ContentName, 0xB0, sizeof r.ContentName);
    }
    ASSERT_TRUE(run.files.Open(records, run.people));
    // The last two records cut off and half of the one before.
    run.files.actions.Close();
    const std::string path = run.files.dir.file("action.dat");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Eight whole records remain and 1200 bytes of the ninth. That ninth one is the fifth English
    // test, so four of the five are left for the count and for the history.
    SetFilePointer(h, static_cast<LONG>(512 + 8 * sizeof(ActionRecord) + 1200), nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
    ASSERT_TRUE(run.files.actions.Open(path.c_str()));
    CSheetDlg* sheet = nullptr;
    std::string count;
    // Starts at a value no page can have, so a driver that stops early cannot pass for an empty
    // history.
    int rows = -1;
    run.Run(sheet, [&](HWND box) {
        count = WindowTextOf(PageItem(box, CStatisticPage::IDC_COUNT));
        ClickTab(*sheet, 1);
        ChooseItem(PageItem(box, CHistoryPage::IDC_DATA_TYPE), 2);
        rows = static_cast<CHistoryPage*>(sheet->GetPage(1))->RowCount();
        SaveScreen(box, ShotPath("stats_history_damaged.bmp"));
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(count, "4");
    EXPECT_EQ(rows, 4);
    LastStatisticsPage() = 0;
}

TEST(ReviewChooser, StartReviewWithTheDifficultKeys)
{
    TempDir look;
    UseLook(true, look);
    UserRecord user = User(1, "Ann");
    // The chooser's input has no user; the page takes the levels from here. Set before the chooser
    // runs and cleared at the end, because user lives only in this test.
    g_app.m_pUser = &user;
    ActionRecord record = Record(1, 10, 120, 110, 60000);
    // Against a pass of 60 a minute, or 1000 ms, j and f are too slow and a is not. The slowest
    // comes first, hence "jf".
    record.KeyDelay['f'] = 1500;
    record.KeyDelay['j'] = 2500;
    record.KeyDelay['a'] = 400;
    CStringRes strings;
    ASSERT_TRUE(strings.Open(KL_PROGRAM_FOLDER "\\SysDat\\gbo_StringRes.txt"));
    for (bool start : {true, false}) {
        ReviewChooserInput in;
        in.record = &record;
        in.views = {{"Typing board", 0}, {"Balloon", 4}};
        in.strings = &strings;
        in.aspect = &g_app.m_aspect;
        std::string ok, caption;
        const ReviewChoice choice = RunDriven([&] { return RunReviewChooser(in); }, [&](HWND box) {
            ok = WindowTextOf(GetDlgItem(box, IDOK));
            caption = WindowTextOf(box);
            if (start) SaveScreen(box, ShotPath("stats_review_chooser_lagoon.bmp"));
            ClickOn(GetDlgItem(box, start ? IDOK : IDCANCEL));
        });
        EXPECT_EQ(ok, "Start Review");
        EXPECT_EQ(caption, "Review");
        EXPECT_EQ(choice.sheetResult, start ? IDOK : IDCANCEL);
        EXPECT_EQ(choice.kind, 0);
        // Cancel hands back no characters, although the page had the same difficult keys to offer.
        EXPECT_STREQ(choice.chars, start ? "jf" : "");
    }
    g_app.m_pUser = nullptr;
}
}  // namespace
