// Printing from the real program on the PDF printer the test runs with: an exercise typed with
// real keys, Print Diploma on its result sheet, the preview over the sheet worked with real clicks
// and printed; the PDF read back (its text and page size) and turned into pictures. A quit that
// comes while the preview is open waits for it and for the sheet under it.
#include "DeskDriver.h"
#include "DialogDriver.h"
#include "PrintedPdf.h"
#include <cmath>
#include <cstdio>

namespace {
const POINT kExamineItem{244, 245};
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
}  // namespace

class Printing : public DeskDriver {
protected:
    void Screenshot(HWND wnd, const std::string& name) const
    {
        Pause(300);
        CreateDirectoryA(Shots().c_str(), nullptr);
        KeyloomProcess::SaveScreenshot(wnd, Shots() + name);
    }
};

TEST_F(Printing, TheResultSheetsDiplomaIsPreviewedAndPrintedWhileTheSheetWaits)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, "TestText\\English 01 - Common Words (easy).txt");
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
