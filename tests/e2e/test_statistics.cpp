// The statistics sheet and the review chooser of the real program. A user of three types a
// lesson, plays a game and types a test with real keystrokes (SendInput); the Statistic item opens
// the sheet, whose figures, chart points, history rows and ranking the test checks against
// action.dat read by itself, with real clicks on its tabs, lists and a column header. The Review
// item opens the key-delay page on the user's last exercise, and Start Review starts a review of
// the keys it chose. A quit while the sheet is open waits until it has closed.
#include "DeskKeysDriver.h"
#include "DialogDriver.h"
#include "../dialogs/StatsTestUtil.h"
#include "app/DateTexts.h"
#include "app/StringRes.h"
#include "dialogs/KeyDelayPage.h"
#include "dialogs/stats/StatMath.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

using namespace stats_test;

namespace {
const POINT kTutorialItem{140, 157}, kExamineItem{244, 245}, kGameItem{386, 323}, kReviewItem{558, 395},
    kStatisticItem{726, 505};
enum { ID_SHEET_TABS = 1000, ID_CHART_FRAME = 1095, ID_HISTORY_TYPE = 1147, ID_GRID = 1201 };
const int kUser = 7;

// Another user of user.dat, made from the same defaults.
std::string UserBytes(const std::string& defaults, int id, const char* name)
{
    UserRecord u;
    memset(&u, 0, sizeof u);
    LoadUserDefaults(u, defaults.c_str());
    u.UserID = id;
    strcpy(u.UserName, name);
    return std::string(reinterpret_cast<const char*>(&u), sizeof u);
}

// action.dat with the records, behind its header.
std::string ActionBytes(const std::vector<ActionRecord>& records)
{
    RecordFileHeader h = {};
    strcpy(h.Tag, "ACTION");
    h.Version = 256;
    h.RecordCount = static_cast<DWORD>(records.size());
    std::string bytes(RecordFileHeader::DataOffset, '\0');
    memcpy(&bytes[0], &h, sizeof h);
    for (const ActionRecord& r : records) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    return bytes;
}

std::string Fixed1(double v, const char* unit)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%.1f %s", v, unit);
    return buf;
}
}  // namespace

class Statistics : public DeskKeysDriver {
protected:
    std::string StatsFile() const { return m_state + ".statistics"; }
    std::map<std::string, std::string> Sheet() const { return ReadKeys(StatsFile()); }
    std::string SheetValue(const char* key) const { return StateText(Sheet(), key); }
    bool WaitSheet(const char* key, const std::string& value, DWORD ms = 10000) const
    {
        return WaitUntil([&] { return SheetValue(key) == value; }, ms);
    }

    // The desk of the remembered user with two more users in user.dat and earlier exercises.
    HWND StartWithHistory(const std::vector<ActionRecord>& earlier)
    {
        const std::string defaults = run.file("SysDat\\DefConfig.ini");
        std::string users = UserFile(defaults, [&](UserRecord& u) {
            u.ChoiceLessonAtStartup = 0;
            u.Tutorial_FileIndex = 1;   // the shipped English course
            u.Train_Lesson = 0;
            u.Train_GenerateSize = 20;
            u.AllowErrorKey = 1;
            u.Error_Factor = 5;
            u.Single_Pass = 60;
            u.Single_Fullmark = 180;
            u.SpeedUnit_WPM = 0;
            u.Always_RecommendAction = 0;
            u.TestFile_PathIndex = 1;
            strcpy(u.TestFile_Path_1, OnlyText("TestText\\English 01 - Common Words (easy).txt").c_str());
            u.Data_GenerateType = 0;
            u.Test_Time = 5;
            u.Review_ViewID = 0;
            u.Game_Timing = 0;
            u.DateCreate.wYear = 2025;
            u.DateCreate.wMonth = 11;
            u.DateCreate.wDay = 2;
            u.TimesUsage = 4;
        });
        users += UserBytes(defaults, 8, "Bob") + UserBytes(defaults, 9, "Cy");
        RecordFileHeader h;
        memcpy(&h, users.data(), sizeof h);
        h.RecordCount = 3;
        memcpy(&users[0], &h, sizeof h);
        run.WriteFile("SysDat\\user.dat", users);
        run.WriteFile("SysDat\\action.dat", ActionBytes(earlier));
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

    void StopWithEsc()
    {
        Key(VK_ESCAPE);
        HWND box = run.WaitForMessageBox();
        ASSERT_NE(nullptr, box);
        KeyloomProcess::PressButton(box, IDYES);
    }

    // Clicks a tab of the sheet where the program says it lies.
    void ClickTab(HWND sheet, int index)
    {
        const std::string tabs = SheetValue("sheet.tabs");
        int x = -1, w = 0, i = 0;
        for (size_t at = 0; at <= tabs.size() && i <= index; ++i) {
            const size_t semi = tabs.find(';', at);
            sscanf(tabs.substr(at, semi - at).c_str(), "%d,%d", &x, &w);
            at = semi == std::string::npos ? tabs.size() + 1 : semi + 1;
        }
        ASSERT_EQ(i, index + 1) << "tabs " << tabs;
        RECT strip;
        GetWindowRect(GetDlgItem(sheet, ID_SHEET_TABS), &strip);
        ClickAt(strip.left + x + w / 2, strip.top + 10);
        ASSERT_TRUE(WaitSheet("sheet.page", std::to_string(index))) << "tabs " << tabs;
    }

    // The visible page of the sheet.
    static HWND ShownPage(HWND sheet)
    {
        for (HWND p = FindWindowExA(sheet, nullptr, "#32770", nullptr); p; p = FindWindowExA(sheet, p, "#32770", nullptr))
            if (IsWindowVisible(p)) return p;
        return nullptr;
    }

    // Picks an item of a drop-down list with the keyboard, as a user does after a click on it.
    static void ChooseItem(HWND combo, int item)
    {
        ClickOn(combo);
        ::Key(VK_HOME);
        for (int i = 0; i < item; ++i) ::Key(VK_DOWN);
        ::Key(VK_RETURN);
    }
};

TEST_F(Statistics, ThreeExercisesTheSheetTheRankingAndAReview)
{
    // Earlier English tests of the user and of Bob and Cy, and one of a user long gone.
    std::vector<ActionRecord> earlier = {
        stats_test::Record(kUser, 30, 90, 80, 60000, 1, "TestText\\Story.txt"),
        stats_test::Record(8, 30, 300, 290, 60000, 2, "TestText\\Story.txt"),
        stats_test::Record(kUser, 30, 150, 140, 60000, 3, "TestText\\Story.txt"),
        stats_test::Record(9, 30, 500, 400, 120000, 4, "TestText\\Story.txt"),
        stats_test::Record(kUser, 30, 240, 236, 60000, 5, "TestText\\Story.txt"),
        stats_test::Record(12, 30, 9000, 9000, 60000, 6, "TestText\\Story.txt"),
    };
    for (ActionRecord& r : earlier) r.StartTime.wYear = 2025;
    HWND main = StartWithHistory(earlier);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));

    // A lesson typed to its end.
    Click(main, kTutorialItem.x, kTutorialItem.y);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    std::string text = Text();
    ASSERT_EQ(20u, text.size());
    Type(text.substr(0, 10));
    WaitUntil([] { return false; }, 1100);
    Type(text.substr(10));
    ASSERT_TRUE(AnswerResultSheet(run, SHEET_DESK).answered);
    ASSERT_TRUE(WaitState("mode", 0));

    // A game: a few keys, then Stop.
    SetForegroundWindow(main);
    Click(main, kGameItem.x, kGameItem.y);
    // The game chooser shows the first game and the user's lesson: Start starts them.
    HWND chooser = run.WaitForWindow("Choose a game");
    ASSERT_NE(nullptr, chooser);
    ClickOn(GetDlgItem(chooser, IDOK));
    ASSERT_TRUE(WaitState("mode", 4));
    for (int i = 0; i < 3; ++i) {
        // The letter an object waits for (keys count once objects wait).
        char letter = 0;
        ASSERT_TRUE(WaitUntil([&] {
            const std::string t = StateText(State(), "gameTargets");
            for (size_t at = 0; at < t.size(); at = t.find(',', at) == std::string::npos ? t.size() : t.find(',', at) + 1) {
                const long c = strtol(t.c_str() + at, nullptr, 16);
                if (c >= 'a' && c <= 'z') letter = static_cast<char>(c);
            }
            return letter != 0;
        }, 20000)) << "objects with letters appear";
        const int typed = StateInt("typed");
        Type(std::string(1, letter));
        ASSERT_TRUE(WaitTyped(typed + 1));
        WaitUntil([] { return false; }, 400);
    }
    Command(main, ID_DESK_STOP);
    ASSERT_TRUE(AnswerResultSheet(run, SHEET_DESK).answered);
    ASSERT_TRUE(WaitState("mode", 0));

    // A test: quick keys, and three letters each after a long wait, letters typed once only (a
    // key's delay is its average): the slowest keys of the exercise.
    SetForegroundWindow(main);
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptChoice(kTextChoice));
    ASSERT_TRUE(WaitState("mode", 2));
    text = Text();
    ASSERT_GE(text.size(), 40u);
    const std::string typedPart = text.substr(0, 30);
    std::vector<size_t> waits;
    for (size_t i = 1; i < typedPart.size() && waits.size() < 3; ++i)
        if (typedPart[i] >= 'a' && typedPart[i] <= 'z' && std::count(typedPart.begin(), typedPart.end(), typedPart[i]) == 1)
            waits.push_back(i);
    ASSERT_EQ(3u, waits.size()) << typedPart;
    for (size_t i = 0; i < typedPart.size(); ++i) {
        if (std::find(waits.begin(), waits.end(), i) != waits.end()) {
            ASSERT_TRUE(WaitTyped(static_cast<int>(i)));
            WaitUntil([] { return false; }, 1700);
        }
        Type(typedPart.substr(i, 1));
    }
    ASSERT_TRUE(WaitTyped(30));
    WaitUntil([] { return false; }, 1100);
    StopWithEsc();
    ASSERT_TRUE(AnswerResultSheet(run, SHEET_DESK).answered);
    ASSERT_TRUE(WaitState("mode", 0));

    // What action.dat holds now, read here.
    const std::vector<ActionRecord> stored = StoredRecords();
    ASSERT_EQ(earlier.size() + 3, stored.size());
    const ActionRecord &lesson = stored[earlier.size()], &game = stored[earlier.size() + 1],
                       &test = stored[earlier.size() + 2];
    EXPECT_EQ(10, lesson.ContentType);
    EXPECT_EQ(11, game.ContentType);
    EXPECT_EQ(30, test.ContentType);
    CStringRes strings;
    ASSERT_TRUE(strings.Open(run.file("SysDat\\gbo_StringRes.txt").c_str()));
    const CString hours = StringOf(&strings, 174), minutes = StringOf(&strings, 165), seconds = StringOf(&strings, 164);
    const DurationUnits units{hours, minutes, seconds};
    ULONGLONG practiceMs = 0, testMs = 0;
    std::vector<int> speeds;
    std::vector<BYTE> accuracy;
    for (const ActionRecord& r : stored) {
        if (r.UserID != kUser) continue;
        if (r.ContentType < 30) practiceMs += r.Duration;
        else testMs += r.Duration;
        if (r.ContentType == 30) {
            speeds.push_back(static_cast<int>(r.Strokes * 60000ull / r.Duration));
            accuracy.push_back(static_cast<BYTE>(r.CorrectStrokes * 100ull / r.Strokes));
        }
    }
    CString practiceText, testText, created;
    FormatDuration(static_cast<UINT>(practiceMs / 1000), practiceText, units);
    FormatDuration(static_cast<UINT>(testMs / 1000), testText, units);

    // The statistics sheet from the desk's Statistic item.
    SetForegroundWindow(main);
    Click(main, kStatisticItem.x, kStatisticItem.y);
    HWND sheet = run.WaitForWindow("Statistic");
    ASSERT_NE(nullptr, sheet);
    ASSERT_TRUE(WaitSheet("sheet.page", "0"));
    WaitUntil([] { return false; }, 600);
    HWND page = ShownPage(sheet);
    ASSERT_NE(nullptr, page);
    SYSTEMTIME createdOn{};
    createdOn.wYear = 2025;
    createdOn.wMonth = 11;
    createdOn.wDay = 2;
    FormatShortDate(createdOn, created);
    EXPECT_EQ(std::string(created), KeyloomProcess::WindowText(GetDlgItem(page, 1087)));
    EXPECT_EQ("4", KeyloomProcess::WindowText(GetDlgItem(page, 1089)));
    EXPECT_EQ(std::string(practiceText), KeyloomProcess::WindowText(GetDlgItem(page, 1091)));
    EXPECT_EQ(std::string(testText), KeyloomProcess::WindowText(GetDlgItem(page, 1093)));
    EXPECT_EQ(std::to_string(speeds.size()), KeyloomProcess::WindowText(GetDlgItem(page, 1098)));
    RECT frame;
    GetWindowRect(GetDlgItem(page, ID_CHART_FRAME), &frame);
    const std::vector<int> speedOff =
        ChartPointsMissing(frame, speeds.data(), static_cast<int>(speeds.size()), 60, 180, false, 0x0000FF);
    EXPECT_TRUE(speedOff.empty()) << speedOff.size() << " of " << speeds.size() << " speed points not where the records put them";
    SaveScreen(sheet, Shots() + "statistics_sheet_statistic.bmp");

    // History: the lesson set's exercises newest first (the game, then the lesson), then the tests.
    ClickTab(sheet, 1);
    ASSERT_TRUE(WaitSheet("history.kind", "0"));
    auto row = [&](int n) { return Cells(SheetValue(("history.row." + std::to_string(n)).c_str())); };
    ASSERT_EQ("2", SheetValue("history.rows"));
    CString date;
    FormatDateTime(game.StartTime, date);
    EXPECT_EQ(std::string(date), row(0)[0]);
    FormatDateTime(lesson.StartTime, date);
    EXPECT_EQ(std::string(date), row(1)[0]);
    EXPECT_EQ(std::to_string(lesson.Strokes), row(1)[5]);
    EXPECT_EQ("0", SheetValue("history.diploma")) << "a lesson prints no diploma";
    SaveScreen(sheet, Shots() + "statistics_sheet_history_lessons.bmp");
    page = ShownPage(sheet);
    ChooseItem(GetDlgItem(page, ID_HISTORY_TYPE), 2);
    ASSERT_TRUE(WaitSheet("history.kind", "2"));
    ASSERT_EQ("4", SheetValue("history.rows"));
    const std::vector<std::string> first = row(0);
    FormatDateTime(test.StartTime, date);
    EXPECT_EQ(std::string(date), first[0]);
    EXPECT_EQ(Fixed1(test.Strokes * 60000.0 / test.Duration, "CPM"), first[2]);
    EXPECT_EQ(std::to_string(test.Strokes), first[5]);
    EXPECT_EQ("English 01 - Common Words (easy)", first[8]);
    EXPECT_EQ("240", row(1)[5]) << "then the earlier tests, newest first";
    EXPECT_EQ("90", row(3)[5]);
    EXPECT_EQ("1", SheetValue("history.diploma"));
    SaveScreen(sheet, Shots() + "statistics_sheet_history_tests.bmp");

    // Rank: by net speed, then by a click on the Stroke Count column.
    ClickTab(sheet, 2);
    ASSERT_TRUE(WaitSheet("rank.method", "2"));
    struct Sum { std::string name; long long strokes = 0, correct = 0, ms = 0; };
    std::map<int, Sum> sums = {{kUser, {"typist"}}, {8, {"Bob"}}, {9, {"Cy"}}};
    for (const ActionRecord& r : stored)
        if (r.ContentType == 30 && sums.count(r.UserID)) {
            Sum& s = sums[r.UserID];
            s.strokes += r.Strokes;
            s.correct += r.CorrectStrokes;
            s.ms += r.Duration;
        }
    auto orderBy = [&](auto key) {
        std::vector<std::pair<double, std::string>> v;
        for (auto& kv : sums) v.push_back({key(kv.second), kv.second.name});
        std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first > b.first; });
        std::vector<std::string> names;
        for (auto& p : v) names.push_back(p.second);
        return names;
    };
    auto shownOrder = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) names.push_back(Cells(SheetValue(("rank.row." + std::to_string(i)).c_str()))[1]);
        return names;
    };
    const auto byNet = orderBy([](const Sum& s) {
        const long long net = std::max(0ll, s.strokes - 5 * (s.strokes - s.correct));
        return s.ms >= 1000 ? net * 60.0 / (s.ms / 1000) : 0.0;
    });
    EXPECT_EQ("3", SheetValue("rank.rows")) << "the user long gone is no row";
    EXPECT_EQ(byNet, shownOrder());
    EXPECT_EQ("1", Cells(SheetValue("rank.row.0"))[0]);
    SaveScreen(sheet, Shots() + "statistics_sheet_rank.bmp");
    page = ShownPage(sheet);
    RECT grid;
    GetWindowRect(GetDlgItem(page, ID_GRID), &grid);
    // Stroke Count is the sixth column: 20 + 74 + 3 x 90 pixels in, 64 wide, inside a 1-pixel border.
    ClickAt(grid.left + 1 + 364 + 32, grid.top + 1 + 12);
    ASSERT_TRUE(WaitSheet("rank.method", "5"));
    EXPECT_EQ(orderBy([](const Sum& s) { return static_cast<double>(s.strokes); }), shownOrder());
    char method[64] = "";
    SendMessageA(GetDlgItem(page, 1150), WM_GETTEXT, sizeof method, reinterpret_cast<LPARAM>(method));
    EXPECT_STREQ("Stroke Count", method) << "the method list follows the column";
    SaveScreen(sheet, Shots() + "statistics_sheet_rank_by_strokes.bmp");
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 10000));

    // Review: the key-delay page on the last exercise (the test) and its slowest keys.
    int shown = 0;
    const std::vector<KeyDelayEntry> table = ComputeKeyDelayTable(test, 60, 180, 20, 60, &shown);
    std::string slow;
    for (int i = 0; i < shown; ++i)
        if (table[static_cast<size_t>(i)].scaled > 600) slow += static_cast<char>(table[static_cast<size_t>(i)].ch);
    ASSERT_FALSE(slow.empty()) << "the keys after a long wait are difficult";
    for (size_t i : waits) EXPECT_NE(std::string::npos, slow.find(typedPart[i])) << typedPart[i] << " of " << slow;
    SetForegroundWindow(main);
    Click(main, kReviewItem.x, kReviewItem.y);
    HWND review = run.WaitForWindow("Review");
    ASSERT_NE(nullptr, review);
    WaitUntil([] { return false; }, 600);
    page = ShownPage(review);
    CString testDate;
    FormatShortDate(test.StartTime, testDate);
    EXPECT_EQ(std::string(testDate), KeyloomProcess::WindowText(GetDlgItem(page, 1098))) << "the last exercise's date";
    EXPECT_EQ("Start Review", KeyloomProcess::WindowText(GetDlgItem(review, IDOK)));
    SaveScreen(review, Shots() + "statistics_review_chooser.bmp");
    ClickOn(GetDlgItem(review, IDOK));
    ASSERT_TRUE(WaitState("mode", 3));
    const std::set<char> chosen(slow.begin(), slow.end());
    const std::string reviewText = Text();
    ASSERT_FALSE(reviewText.empty());
    for (char c : reviewText)
        if (c != ' ' && c != '\n' && c != '\r') EXPECT_TRUE(chosen.count(c)) << int(c) << " is not one of the keys chosen: " << slow;
    Shot(main, "statistics_review_started.bmp");
    StopWithEsc();
    if (StateInt("results") == 1) ASSERT_TRUE(AnswerResultSheet(run, SHEET_DESK).answered);
    ASSERT_TRUE(WaitState("mode", 0));

    // A quit while the sheet is open waits for it; once it has closed the program saves and ends.
    SetForegroundWindow(main);
    Click(main, kStatisticItem.x, kStatisticItem.y);
    sheet = run.WaitForWindow("Statistic");
    ASSERT_NE(nullptr, sheet);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitState("quitHeld", 1));
    WaitUntil([] { return false; }, 500);
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(IsWindowVisible(sheet));
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    EXPECT_EQ(0, run.WaitForExit(20000));
    UserRecord saved{};
    CUserInfoFile file;
    ASSERT_TRUE(file.Open(run.file("SysDat\\user.dat").c_str()));
    ASSERT_TRUE(file.MoveFirst());
    ASSERT_TRUE(file.GetRecord(&saved, TRUE));
    EXPECT_EQ(kUser, saved.UserID);
}
