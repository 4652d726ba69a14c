// Printing from the real program on the PDF printer the test runs with: an exercise typed with
// real keys, Print Diploma on its result sheet, the preview over the sheet worked with real clicks
// and printed; the PDF read back (its text and page size) and turned into pictures. A quit that
// comes while the preview is open waits for it and for the sheet under it. From the statistics
// sheet: the trend report with its charts, the history report paged and printed in part, a
// history row's diploma, and the rank report on landscape paper.
#include "DeskDriver.h"
#include "DialogDriver.h"
#include "PrintedPdf.h"
#include "../dialogs/StatsTestUtil.h"
#include <cmath>
#include <cstdio>

namespace {
const POINT kExamineItem{244, 245}, kStatisticItem{726, 505};
const char kPreviewTitle[] = "Print preview";
enum { PREVIEW_ZOOM = 1151, PREVIEW_PRINT = 1186, PREVIEW_CLOSE = 1187, PREVIEW_PREV = 1191, PREVIEW_NEXT = 1192,
       PREVIEW_VIEW = 1, SHEET_EXTRA = 3 };

void ClickCentre(HWND wnd)
{
    RECT rc;
    GetWindowRect(wnd, &rc);
    realinput::ClickScreen(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

void Pause(DWORD ms) { WaitUntil([] { return false; }, ms); }

// A zoom list item chosen with the mouse and keys: the list opened, moved from the current item.
void ChooseZoom(HWND box, int from, int to)
{
    ClickCentre(GetDlgItem(box, PREVIEW_ZOOM));
    Pause(300);
    for (int i = from; i < to; ++i) ::Key(VK_DOWN);
    for (int i = to; i < from; ++i) ::Key(VK_UP);
    ::Key(VK_RETURN);
    Pause(500);
}

// The preview of the program, settled where it opened (it covers the work area).
HWND WaitForPreview(const KeyloomProcess& run)
{
    HWND box = run.WaitForWindow(kPreviewTitle, 20000);
    if (!box) return nullptr;
    RECT last{};
    WaitUntil([&] {
        RECT now;
        GetWindowRect(box, &now);
        const bool settled = EqualRect(&now, &last) && IsWindowVisible(GetDlgItem(box, PREVIEW_VIEW));
        last = now;
        return settled;
    }, 10000);
    SetForegroundWindow(box);
    Pause(300);
    return box;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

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

// The visible page of a sheet.
HWND ShownPage(HWND sheet)
{
    for (HWND p = FindWindowExA(sheet, nullptr, "#32770", nullptr); p; p = FindWindowExA(sheet, p, "#32770", nullptr))
        if (IsWindowVisible(p)) return p;
    return nullptr;
}
}  // namespace

class Printing : public DeskDriver {
protected:
    void Screenshot(HWND wnd, const std::string& name) const
    {
        Pause(300);
        CreateDirectoryA(Shots().c_str(), nullptr);
        KeyloomProcess::SaveScreenshot(wnd, Shots() + name);
    }

    // What the statistics sheet shows, as the program writes it for tests.
    std::string SheetValue(const char* key) const { return StateText(ReadKeys(m_state + ".statistics"), key); }
    bool WaitSheet(const char* key, const std::string& value, DWORD ms = 10000) const
    {
        return WaitUntil([&] { return SheetValue(key) == value; }, ms);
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
        GetWindowRect(GetDlgItem(sheet, 1000), &strip);
        ClickAt(strip.left + x + w / 2, strip.top + 10);
        ASSERT_TRUE(WaitSheet("sheet.page", std::to_string(index))) << "tabs " << tabs;
    }

    // The sheet's or a page's print button clicked: the preview that opens over the sheet, which
    // waits under it inside the desk's modal scopes.
    HWND OpenPreview(HWND sheet, HWND button)
    {
        SetForegroundWindow(sheet);
        ClickCentre(button);
        HWND box = WaitForPreview(run);
        EXPECT_NE(nullptr, box) << "no print preview";
        if (!box) return nullptr;
        EXPECT_EQ(sheet, GetWindow(box, GW_OWNER)) << "the preview belongs to the sheet that asked";
        EXPECT_FALSE(IsWindowEnabled(sheet)) << "the sheet waits while the preview is open";
        EXPECT_TRUE(WaitState("modal", 2)) << "the preview runs in a modal scope of the desk's, inside the sheet's";
        return box;
    }

    void ClosePreview(HWND sheet, HWND box)
    {
        ClickCentre(GetDlgItem(box, PREVIEW_CLOSE));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 10000));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(sheet) != FALSE; }, 5000)) << "the sheet is back";
        EXPECT_TRUE(WaitState("modal", 1));
    }
};

TEST_F(Printing, TheResultSheetsDiplomaIsPreviewedAndPrintedWhileTheSheetWaits)
{
    HWND main = StartDesk([&](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, OnlyText("TestText\\English 01 - Common Words (easy).txt").c_str());
        u.Data_GenerateType = 0;
        u.AllowErrorKey = 1;
        u.Error_Factor = 5;
        u.SpeedUnit_WPM = 0;
        u.Test_Time = 5;
        u.Always_RecommendAction = 0;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    const size_t before = StoredRecords().size();
    ClearPdfFolder();

    // Thirty strokes of the test text, one of them wrong, then Stop.
    Click(main, kExamineItem.x, kExamineItem.y);
    ASSERT_TRUE(AcceptChoice(kTextChoice));
    ASSERT_TRUE(WaitState("mode", 2));
    ASSERT_EQ(30, StateInt("type"));
    std::string typed = Text().substr(0, 30);
    ASSERT_EQ(30u, typed.size());
    typed[7] = typed[7] == 'q' ? 'j' : 'q';
    Type(typed.substr(0, 15));
    Pause(1100);
    Type(typed.substr(15));
    ASSERT_TRUE(WaitTyped(30));
    Key(VK_ESCAPE);
    HWND ask = run.WaitForMessageBox();
    ASSERT_NE(nullptr, ask);
    KeyloomProcess::PressButton(ask, IDYES);
    HWND sheet = WaitForResultSheet(run);
    ASSERT_NE(nullptr, sheet);
    const ActionRecord r = Record();
    ASSERT_EQ(30u, r.Strokes);
    ASSERT_EQ(29u, r.CorrectStrokes);
    ASSERT_GT(r.Duration, 0u);
    ResultSheetView v = ReadResultSheet(sheet);
    ASSERT_TRUE(v.extraShown);
    ASSERT_EQ("Print Diploma", v.extraText);

    // Print Diploma: the preview opens over the sheet, which waits under it.
    SetForegroundWindow(sheet);
    ClickCentre(GetDlgItem(sheet, SHEET_EXTRA));
    HWND box = WaitForPreview(run);
    ASSERT_NE(nullptr, box) << "no print preview";
    EXPECT_EQ(sheet, GetWindow(box, GW_OWNER)) << "the preview belongs to the sheet that asked";
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_FALSE(IsWindowEnabled(sheet)) << "the sheet waits while the preview is open";
    EXPECT_TRUE(WaitState("modal", 2)) << "the preview runs in a modal scope of the desk's, inside the sheet's";
    RECT work, wr;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(box, &wr);
    EXPECT_TRUE(EqualRect(&work, &wr)) << "the preview covers the work area";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, PREVIEW_NEXT))) << "a diploma is one page";
    Screenshot(box, "e2e_preview_diploma_100.bmp");
    ChooseZoom(box, 3, 7);   // Full Page
    Screenshot(box, "e2e_preview_diploma_fullpage.bmp");

    // A quit now waits for the preview and the sheet.
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitState("quitHeld", 1));
    EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box));

    // Print, OK in the system's print dialog: the PDF printer's file.
    SetForegroundWindow(box);
    ClickCentre(GetDlgItem(box, PREVIEW_PRINT));
    AnswerPrintDialog(box);
    const PrintedPdf pdf = WaitForPdf("e2e_printed_diploma");
    ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
    EXPECT_EQ(1, pdf.pages);
    EXPECT_EQ("595 x 842 pts", pdf.pageSize) << "the printer's A4 paper";
    EXPECT_FALSE(pdf.Landscape()) << pdf.info;
    // The figures of the record: 30 strokes, 1 wrong, error hits 5 and net hits 25 at factor 5.
    const double perMinute = 30 * 60000.0 / r.Duration, netPerMinute = 25 * 60000.0 / r.Duration;
    char gross[32], grossLow[32], net[32], netLow[32];
    snprintf(gross, sizeof gross, "%d CPM", static_cast<int>(perMinute + 0.5));
    snprintf(grossLow, sizeof grossLow, "%d CPM", static_cast<int>(perMinute));
    snprintf(net, sizeof net, "%d CPM", static_cast<int>(netPerMinute + 0.5));
    snprintf(netLow, sizeof netLow, "%d CPM", static_cast<int>(netPerMinute));
    for (const char* s : {"Certificate of Achievement", "typist", "English 01 - Common Words (easy)", "83.3%", "5 (1 x 5)"})
        EXPECT_TRUE(Contains(pdf.text, s)) << s << "\n" << pdf.text;
    for (const char* label : {"Keystrokes", "Wrong keystrokes", "Net hits"}) {
        const size_t at = pdf.text.find(label);
        ASSERT_NE(std::string::npos, at) << label;
        const std::string line = pdf.text.substr(at, pdf.text.find('\n', at) - at);
        const char* want = std::string(label) == "Keystrokes" ? "30" : std::string(label) == "Net hits" ? "25" : "1";
        EXPECT_EQ(want, line.substr(line.find_last_of(' ') + 1)) << line;
    }
    // An exact half may round either way in single precision.
    EXPECT_TRUE(Contains(pdf.text, gross) || Contains(pdf.text, grossLow)) << gross << "\n" << pdf.text;
    EXPECT_TRUE(Contains(pdf.text, net) || Contains(pdf.text, netLow)) << net << "\n" << pdf.text;

    // Close: the sheet is back and answers; closing it carries out the held quit, the result saved.
    ClickCentre(GetDlgItem(box, PREVIEW_CLOSE));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(sheet) != FALSE; }, 5000));
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_TRUE(run.Running()) << "the quit waits for the sheet as well";
    ASSERT_TRUE(CloseResultSheet(sheet));
    EXPECT_EQ(0, run.WaitForExit(20000)) << "the program quits cleanly once the sheet has closed";
    const std::vector<ActionRecord> stored = StoredRecords();
    ASSERT_EQ(before + 1, stored.size());
    EXPECT_EQ(0, memcmp(&stored.back(), &r, sizeof r));
}

TEST_F(Printing, TheStatisticsSheetPrintsTrendHistoryDiplomaAndRank)
{
    // 25 English tests of the user and some typing at will, tests of two more users: in the
    // skin's look.
    const int kUser = 7;
    std::vector<ActionRecord> records;
    for (int i = 0; i < 25; ++i) {
        char file[64];
        snprintf(file, sizeof file, "TestText\\Text %02d.txt", i + 1);
        records.push_back(stats_test::Record(kUser, 30, 80 + 4 * i, 76 + 4 * i - i % 4, 60000, i + 1, file));
        if (i % 3 == 0) records.push_back(stats_test::Record(kUser, 99, 60 + 5 * i, 58 + 5 * i, 60000, i + 1));
    }
    records.push_back(stats_test::Record(8, 30, 300, 290, 60000, 2, "TestText\\Story.txt"));
    records.push_back(stats_test::Record(9, 30, 500, 400, 120000, 4, "TestText\\Story.txt"));
    const std::string defaults = run.file("SysDat\\DefConfig.ini");
    std::string users = UserFile(defaults, [](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Error_Factor = 5;
        u.SpeedUnit_WPM = 0;
        u.Single_Pass = 60;
        u.Single_Fullmark = 180;
        strcpy(u.Skin_Filename, "Lagoon");
        u.DateCreate = SYSTEMTIME{2025, 11, 0, 2, 9, 0, 0, 0};
        u.TimesUsage = 4;
    });
    users += UserBytes(defaults, 8, "Bob") + UserBytes(defaults, 9, "Cy");
    RecordFileHeader h;
    memcpy(&h, users.data(), sizeof h);
    h.RecordCount = 3;
    memcpy(&users[0], &h, sizeof h);
    run.WriteFile("SysDat\\user.dat", users);
    ASSERT_TRUE(stats_test::WriteActionFile(run.file("SysDat\\action.dat"), records));
    WritePrivateProfileStringA("Login", "StraightLoginID", "7", ConfigIni().c_str());
    SetEnvironmentVariableA("KEYLOOM_TEST_STATE", m_state.c_str());
    ASSERT_TRUE(run.Start());
    HWND main = run.WaitForWindow(kDeskTitle);
    ASSERT_NE(nullptr, main);
    SetForegroundWindow(main);
    ASSERT_TRUE(WaitState("mode", 0));

    Click(main, kStatisticItem.x, kStatisticItem.y);
    HWND sheet = run.WaitForWindow("Statistic");
    ASSERT_NE(nullptr, sheet);
    ASSERT_TRUE(WaitSheet("sheet.page", "0"));
    Pause(600);
    HWND print = GetDlgItem(sheet, SHEET_EXTRA);
    ASSERT_EQ("Print", KeyloomProcess::WindowText(print));

    // The trend report: one page with the speed and accuracy charts of the tests and typing at will.
    ClearPdfFolder();
    HWND box = OpenPreview(sheet, print);
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, PREVIEW_NEXT))) << "the trend report is one page";
    Screenshot(box, "e2e_preview_trend_100.bmp");
    ChooseZoom(box, 3, 1);
    Screenshot(box, "e2e_preview_trend_50.bmp");
    ChooseZoom(box, 1, 7);
    Screenshot(box, "e2e_preview_trend_fullpage.bmp");
    ClickCentre(GetDlgItem(box, PREVIEW_PRINT));
    AnswerPrintDialog(box);
    PrintedPdf pdf = WaitForPdf("e2e_printed_trend");
    ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
    EXPECT_EQ(1, pdf.pages);
    EXPECT_EQ("595 x 842 pts", pdf.pageSize);
    // The charts' own captions: two speed panels (tests, typing at will) and the tests' accuracy.
    EXPECT_EQ(2, Occurrences(pdf.text, "Speed( Unit : CPM )")) << pdf.text;
    EXPECT_TRUE(Contains(pdf.text, "Accuracy( Unit:% )")) << pdf.text;
    for (const char* s : {"Typing Trend Report", "typist"}) EXPECT_TRUE(Contains(pdf.text, s)) << s << "\n" << pdf.text;
    ClosePreview(sheet, box);

    // History of the tests: 25 rows over pages turned with the page buttons; pages 2 to 3 printed.
    ClickTab(sheet, 1);
    HWND page = ShownPage(sheet);
    ASSERT_NE(nullptr, page);
    ClickOn(GetDlgItem(page, 1147));
    for (int i = 0; i < 2; ++i) ::Key(VK_DOWN);
    ::Key(VK_RETURN);
    ASSERT_TRUE(WaitSheet("history.rows", "25"));
    ClearPdfFolder();
    box = OpenPreview(sheet, print);
    ASSERT_NE(nullptr, box);
    HWND prev = GetDlgItem(box, PREVIEW_PREV), next = GetDlgItem(box, PREVIEW_NEXT);
    EXPECT_TRUE(IsWindowVisible(prev) && IsWindowVisible(next)) << "the history report has pages";
    EXPECT_FALSE(IsWindowEnabled(prev));
    EXPECT_TRUE(IsWindowEnabled(next));
    Screenshot(box, "e2e_preview_history_page1.bmp");
    ClickCentre(next);
    Pause(400);
    EXPECT_TRUE(IsWindowEnabled(prev)) << "page 2 goes back";
    Screenshot(box, "e2e_preview_history_page2.bmp");
    int turns = 1;
    while (IsWindowEnabled(next) && turns < 10) {
        ClickCentre(next);
        Pause(400);
        ++turns;
    }
    EXPECT_GE(turns, 2) << "25 rows take at least 3 pages";
    EXPECT_FALSE(IsWindowEnabled(next)) << "the last page goes no further";
    ChooseZoom(box, 3, 7);
    Screenshot(box, "e2e_preview_history_last_fullpage.bmp");
    ClickCentre(GetDlgItem(box, PREVIEW_PRINT));
    AnswerPrintDialog(box, 2, 3);
    pdf = WaitForPdf("e2e_printed_history");
    ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
    EXPECT_EQ(2, pdf.pages) << pdf.info;
    EXPECT_EQ("595 x 842 pts", pdf.pageSize);
    const std::string pageCount = std::to_string(turns + 1);
    EXPECT_FALSE(Contains(pdf.text, "page 1 of " + pageCount)) << pdf.text;
    EXPECT_TRUE(Contains(pdf.text, "page 2 of " + pageCount)) << pdf.text;
    EXPECT_TRUE(Contains(pdf.text, "page 3 of " + pageCount)) << pdf.text;
    // Newest first: the first page holds the newest test (Text 25), which is not printed.
    EXPECT_FALSE(Contains(pdf.text, "Text 25")) << pdf.text;
    EXPECT_TRUE(Contains(pdf.text, "Records")) << pdf.text;
    ClosePreview(sheet, box);

    // A history row's diploma: the third row clicked, Print Diploma, that exercise printed.
    const std::vector<std::string> third = Cells(SheetValue("history.row.2"));
    ASSERT_GE(third.size(), 9u);
    RECT grid;
    GetWindowRect(GetDlgItem(page, 1201), &grid);
    ClickAt(grid.left + 60, grid.top + 1 + 25 + 2 * 25 + 12);
    Pause(300);
    ClearPdfFolder();
    box = OpenPreview(sheet, GetDlgItem(page, 1186));
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, PREVIEW_NEXT))) << "a diploma is one page";
    Screenshot(box, "e2e_preview_history_diploma.bmp");
    ClickCentre(GetDlgItem(box, PREVIEW_PRINT));
    AnswerPrintDialog(box);
    pdf = WaitForPdf("e2e_printed_history_diploma");
    ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
    EXPECT_EQ(1, pdf.pages);
    for (const std::string& s : {std::string("Certificate of Achievement"), std::string("typist"), third[8]})
        EXPECT_TRUE(Contains(pdf.text, s)) << s << "\n" << pdf.text;
    const size_t at = pdf.text.find("Keystrokes");
    ASSERT_NE(std::string::npos, at);
    const std::string line = pdf.text.substr(at, pdf.text.find('\n', at) - at);
    EXPECT_EQ(third[5], line.substr(line.find_last_of(' ') + 1)) << line;
    ClosePreview(sheet, box);

    // The rank report: every user, on paper turned to landscape; a quit waits for the preview.
    ClickTab(sheet, 2);
    ASSERT_TRUE(WaitSheet("rank.rows", "3"));
    ClearPdfFolder();
    box = OpenPreview(sheet, print);
    ASSERT_NE(nullptr, box);
    ChooseZoom(box, 3, 7);
    Screenshot(box, "e2e_preview_rank_fullpage.bmp");
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitState("quitHeld", 1));
    SetForegroundWindow(box);
    ClickCentre(GetDlgItem(box, PREVIEW_PRINT));
    AnswerPrintDialog(box);
    pdf = WaitForPdf("e2e_printed_rank");
    ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
    EXPECT_EQ(1, pdf.pages);
    EXPECT_TRUE(pdf.Landscape()) << pdf.info;
    for (const char* s : {"typist", "Bob", "Cy"}) EXPECT_TRUE(Contains(pdf.text, s)) << s << "\n" << pdf.text;
    ClosePreview(sheet, box);
    EXPECT_TRUE(run.Running()) << "the quit waits for the sheet as well";
    ClickOn(GetDlgItem(sheet, IDCANCEL));
    EXPECT_EQ(0, run.WaitForExit(20000)) << "the program quits cleanly once the sheet has closed";
}
