// The print preview run as a print request runs it, in this process over the real skin object,
// driven with real clicks and keys: zoomed, paged, panned, set up and printed on the PDF printer
// the test runs with (tools/pdf-printer.sh); the PDF files are read back with pdftotext and
// pdfinfo and turned into pictures next to the screenshots, in both looks.
#include "DialogDriver.h"
#include "PrintedPdf.h"
#include "TempDir.h"
#include "desk/shell/DeskApp.h"
#include "print/PrintPreviewDlg.h"
#include "PrintRequests.h"
#include "stats/HistoryPage.h"
#include "stats/RankPage.h"
#include "stats/StatisticPage.h"
#include "../desk/shell/ResultMath.h"
#include "../app/RecordFile.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// One application object serves all the tests here. UseLook reloads its m_aspect at the start of a
// look, and each preview is handed the address of that aspect and of m_strRes, so a test must call
// UseLook before it runs a dialog.
CDeskApp g_app;

// The built-in defaults are loaded first in both cases, so nothing of the skin used by an earlier
// pass stays behind. The skin is read from a copy in the test's own folder. A failed ASSERT in
// here leaves this function but not the test that called it, which then goes on with the defaults.
void UseLook(bool skin, TempDir& dir)
{
    CTypingAspect& a = g_app.m_aspect;
    a.m_hResModule = GetModuleHandleA(nullptr);
    a.LoadDefaults();
    if (!skin) return;
    // The trailing backslash is needed because skin.ini is appended to this string directly;
    // dir.path() is expected to end with one for the same reason.
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    ASSERT_TRUE(a.LoadSkin((folder + "skin.ini").c_str()));
}

// Goes into the screenshot names, so the second pass of a look loop does not write over the
// pictures of the first.
const char* LookName(bool skin) { return skin ? "lagoon" : "builtin"; }

// --- the PDF printer's output ----------------------------------------------------------------------

// The default printer's paper as a silent page setup gives it. Wine's printer driver takes the
// paper of the last print dialog of the process for its default, so it may be landscape already.
bool DefaultPaperIsPortrait()
{
    // PSD_RETURNDEFAULT asks for the default printer's setup without showing a dialog and requires
    // both handles to be null on entry, which the zeroed structure provides. When the call fails,
    // for example without a default printer, the answer is portrait.
    PAGESETUPDLGA psd{};
    psd.lStructSize = sizeof psd;
    psd.Flags = PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS;
    if (!PageSetupDlgA(&psd)) return true;
    // The two global handles belong to the caller after a successful call. PrinterHandlesAreFreed
    // uses this function as its baseline, so a block left behind here would be counted as the
    // system's own and hide one left by InitPage.
    if (psd.hDevMode) GlobalFree(psd.hDevMode);
    if (psd.hDevNames) GlobalFree(psd.hDevNames);
    return psd.ptPaperSize.x < psd.ptPaperSize.y;
}

// --- driving the preview ---------------------------------------------------------------------------

HWND ViewOf(HWND box) { return GetDlgItem(box, CPrintPreviewDlg::IDC_REPORT_VIEW); }

// A zoom list item chosen with the mouse and keys: the list opened, moved from the current item.
void ChooseZoom(HWND box, int from, int to)
{
    // The indexes are positions in the zoom list: 1 is 50%, 2 is 75%, 3 is 100%, 6 is 200% and 7
    // is Full Page. The caller must pass the current position as from, because the keys move
    // relative to it: from 3 to 1 the first loop does nothing and the second sends two Ups.
    ClickOn(GetDlgItem(box, CPrintPreviewDlg::IDC_ZOOM));
    Sleep(300);
    for (int i = from; i < to; ++i) Key(VK_DOWN);
    for (int i = to; i < from; ++i) Key(VK_UP);
    Key(VK_RETURN);
    // Gives the view time to be drawn at the new zoom before the caller reads pixels or takes a
    // screenshot.
    Sleep(400);
}

// Drags over the report's view from its middle by (dx, dy) in steps.
void Drag(HWND view, int dx, int dy)
{
    POINT c = CentreOf(view);
    MouseTo(c.x, c.y);
    Sleep(80);
    // The argument tells whether the button goes up: false presses it here, true releases it after
    // the last move.
    MouseButton(false);
    Sleep(80);
    for (int i = 1; i <= 10; ++i) {
        // Multiplying before dividing makes the last step land exactly on the full distance, and
        // the steps between give the view a run of mouse moves instead of one jump. With dx = -150
        // the pointer goes 15 pixels left each time.
        MouseTo(c.x + dx * i / 10, c.y + dy * i / 10);
        Sleep(40);
    }
    MouseButton(true);
    Sleep(300);
}

// Reads the colour from the screen itself, not from the window's own drawing, so the preview must
// be in front and painted. The coordinates are client coordinates of wnd and are converted first.
COLORREF ScreenPixel(HWND wnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(wnd, &p);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}

// --- what is printed ------------------------------------------------------------------------------

std::string TemplatePath(int kind) { return std::string(ReportTemplatePath(KL_PROGRAM_DIR "\\", kind)); }

// The error factor of 5 and the WPM unit decide the figures looked for in the printed diploma, and
// the 42 uses are looked for in the printed trend report. The pass and full-mark values feed
// TrendLevelsOf.
UserRecord MakeUser()
{
    UserRecord u{};
    u.UserID = 1;
    SetFieldText(u.UserName, "Ann Lee");
    u.Error_Factor = 5;
    u.SpeedUnit_WPM = 1;
    u.TimesUsage = 42;
    GetLocalTime(&u.DateCreate);
    u.Single_Pass = 60;
    u.Single_Fullmark = 180;
    u.IME_Pass = 20;
    u.IME_Fullmark = 60;
    u.Pass_Accuracy = 85;
    return u;
}

// Builds a record of user 1; a test that needs several users overwrites UserID afterwards. In the
// start time the 0 after the month is the day of the week, and day has to be a valid day of
// December.
ActionRecord MakeRecord(int type, DWORD strokes, DWORD correct, DWORD ms, const char* file, int day = 19)
{
    ActionRecord r{};
    r.UserID = 1;
    r.ContentType = type;
    r.Strokes = strokes;
    r.CorrectStrokes = correct;
    r.Duration = ms;
    SetFieldText(r.FileName, file);
    r.StartTime = SYSTEMTIME{2026, 12, 0, static_cast<WORD>(day), 10, 30, 0, 0};
    return r;
}

// Closes the preview with a real click on Close; a click the loaded machine lost is made again.
void ClosePreview(HWND box)
{
    // Up to three clicks are made, each followed by a wait of at most 50 times 100 ms. IsWindow is
    // asked between the waits, so a box that closes at once costs no more than one step and is not
    // clicked again.
    for (int attempt = 0; attempt < 3 && IsWindow(box); ++attempt) {
        ClickOn(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_CLOSE));
        for (int i = 0; i < 50 && IsWindow(box); ++i) Sleep(100);
    }
}

// Keeps the user record and the request that points to it together, so a Preview must not be
// copied: the copy's request would still point to the first one's user. The test adds the pointer
// to its record or source before Run, and that object has to live until Run returns.
struct Preview {
    UserRecord user = MakeUser();
    PrintPreviewRequest request;
    explicit Preview(int kind)
    {
        request.kind = kind;
        request.templatePath = TemplatePath(kind).c_str();
        request.user = &user;
    }
    INT_PTR Run(std::function<void(HWND)> driver)
    {
        // The driver works on the open box and leaves what it sees in variables of the test. The
        // expectations on them follow after Run has returned, when the box is closed.
        return RunDriven([&] { return RunPrintPreview(request, &g_app.m_aspect, &g_app.m_strRes); }, driver);
    }
};

// The dialog of the run: reached from the driver through the report's window.
CPrintPreviewDlg* DialogOf(HWND box) { return static_cast<CPrintPreviewDlg*>(CWnd::FromHandlePermanent(box)); }

// The driver walks through the zoom steps in one run of the dialog and notes what it sees; the
// checks come afterwards. Both looks are zoomed and panned, but printing is done in the built-in
// look only.
TEST(PrintPreview, ResultDiplomaZoomedPannedAndPrinted)
{
    for (bool skin : {false, true}) {
        TempDir look;
        UseLook(skin, look);
        const std::string name = LookName(skin);
        Preview p(REPORT_RESULT);
        ActionRecord record = MakeRecord(CONTENT_TEXT_SBCS, 300, 270, 60000, "TestText\\Story.TXT");
        p.request.record = &record;
        ClearPdfFolder();
        // Start values such as expectedFullPage = -1 against fullPage = 0, or panBack at {1, 1},
        // do not meet the expectations below, so a driver that stops early cannot pass unnoticed.
        struct Seen {
            bool coversWorkArea = false, noPageButtons = false;
            int zoom50 = 0, fullPage = 0, expectedFullPage = -1;
            COLORREF border = 0, frame = 0, page = 0, rightOfPage = 0;
            POINT panAt100{1, 1}, panAt200{1, 1}, panBack{1, 1};
            bool fits = false;
        } seen;
        INT_PTR result = p.Run([&](HWND box) {
            Sleep(800);
            CPrintPreviewDlg* dlg = DialogOf(box);
            HWND view = ViewOf(box);
            RECT work, wr;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            GetWindowRect(box, &wr);
            seen.coversWorkArea = EqualRect(&work, &wr) != FALSE;
            seen.noPageButtons = !IsWindowVisible(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PREVPAGE)) &&
                                 !IsWindowVisible(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_NEXTPAGE));
            SaveScreen(box, ShotPath("preview_result_100_" + name + ".bmp"));

            // 100% -> 50%: half the page's pixels, a 10-pixel grey border at the top left.
            ChooseZoom(box, 3, 1);
            seen.zoom50 = dlg->Report()->GetZoom();
            // PaperWidth is the width at 100%, so half of it is the width on screen at 50%: 794
            // becomes 397 for upright A4. The page starts 10 pixels in, which puts the last probe
            // at 10 + 397 + 3 = 410, just past the right edge and on grey again.
            const int w = dlg->Report()->PaperWidth() / 2;
            seen.border = ScreenPixel(view, 5, 5);
            // x = 10 is the page's own left edge, where the black frame line runs; the next probe
            // at (12, 12) lies inside the frame, in the empty margin, and must be white.
            seen.frame = ScreenPixel(view, 10, 40);
            seen.page = ScreenPixel(view, 12, 12);
            seen.rightOfPage = ScreenPixel(view, 10 + w + 3, 40);
            SaveScreen(box, ShotPath("preview_result_50_" + name + ".bmp"));

            ChooseZoom(box, 1, 7);   // Full Page
            seen.fullPage = dlg->Report()->GetZoom();
            seen.expectedFullPage = dlg->FullPageZoom();
            // Rounding to the nearest whole percent can be half a percent off. For a page 1123
            // pixels high that is about 5.6 pixels, and the tolerance below gives 1123 / 200 + 1 =
            // 6.
            int vw, vh;
            dlg->Report()->GetViewSize(vw, vh);
            // The page's height fits the view, within the rounding to a whole percent.
            seen.fits = std::abs(dlg->Report()->PaperHeight() * seen.fullPage / 100 - vh) <=
                        dlg->Report()->PaperHeight() / 200 + 1;
            SaveScreen(box, ShotPath("preview_result_fullpage_" + name + ".bmp"));

            // At 100% the page fits sideways: a drag moves it up only, never past the top.
            ChooseZoom(box, 7, 3);
            Drag(view, -150, -200);
            // Pan offsets are zero or negative: they say how far the page is pushed left and up
            // from its resting place. Here x has to stay 0 although the drag went 150 pixels left.
            seen.panAt100 = dlg->Report()->PanOffset();
            SaveScreen(box, ShotPath("preview_result_panned_" + name + ".bmp"));
            // At 200% both ways; dragging right and down never moves it off the left or top edge.
            ChooseZoom(box, 3, 6);
            Drag(view, -200, -150);
            seen.panAt200 = dlg->Report()->PanOffset();
            // 400 pixels are more than the drags before could have moved the page, 200 to the left
            // and at most 200 + 150 upwards, so the offsets must run into their limit and stop at
            // exactly 0.
            Drag(view, 400, 400);
            seen.panBack = dlg->Report()->PanOffset();

            if (!skin) {
                ClickOn(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PRINT));
                AnswerPrintDialog(box);
            }
            ClosePreview(box);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(seen.coversWorkArea);
        EXPECT_TRUE(seen.noPageButtons);
        EXPECT_EQ(seen.zoom50, 50);
        EXPECT_EQ(seen.border, 0xC0C0C0u);
        EXPECT_EQ(seen.frame, 0x000000u);
        EXPECT_EQ(seen.page, 0xFFFFFFu);
        EXPECT_EQ(seen.rightOfPage, 0xC0C0C0u);
        EXPECT_EQ(seen.fullPage, seen.expectedFullPage);
        EXPECT_GT(seen.fullPage, 0);
        EXPECT_TRUE(seen.fits);
        EXPECT_EQ(seen.panAt100.x, 0);
        EXPECT_LT(seen.panAt100.y, 0);
        EXPECT_LT(seen.panAt200.x, 0);
        EXPECT_LT(seen.panAt200.y, 0);
        EXPECT_EQ(seen.panBack.x, 0);
        EXPECT_EQ(seen.panBack.y, 0);
        if (!skin) {
            // The PDF folder was emptied before the run, so a file found now belongs to this
            // print. The built-in look is the first pass, so the ASSERT after the wait also ends
            // the test before the skinned one.
            PrintedPdf pdf = WaitForPdf("printed_result");
            ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
            EXPECT_EQ(pdf.pages, 1);
            EXPECT_EQ(pdf.pageSize, "595 x 842 pts");
            EXPECT_FALSE(pdf.Landscape()) << pdf.info;
            // 300 strokes with 270 correct leave 30 wrong, charged 5 each: 150 error hits, 150 net
            // hits and 50.0% accuracy. In one minute, at five strokes a word, that makes 60 WPM
            // gross and 30 WPM net. Story is the file name without its folder and ending.
            for (const char* s : {"Ann Lee", "Story", "60 WPM", "30 WPM", "50.0%", "150", "Certificate"})
                EXPECT_NE(pdf.text.find(s), std::string::npos) << s << "\n" << pdf.text;
        }
    }
}

// Each row has a text name of its own, Text 01, Text 02 and so on, which lets a test tell from the
// printed text which rows came out. The day is kept within 1 to 28, and the correct strokes stay
// 10 + i below the strokes.
std::vector<HistoryRow> HistoryRows(int n)
{
    std::vector<HistoryRow> rows(n);
    for (int i = 0; i < n; ++i) {
        char file[64];
        wsprintfA(file, "TestText\\Text %02d.txt", i + 1);
        MakeHistoryRow(MakeRecord(CONTENT_TEXT_SBCS, 200 + 10 * i, 190 + 9 * i, 60000, file, 1 + i % 28), i, 5, true,
                       "Typing at will", rows[i]);
    }
    return rows;
}

TEST(PrintPreview, HistoryPagesAndAPageRangePrinted)
{
    // The source holds a plain pointer into this vector, so the rows must neither be resized nor
    // go away while a preview in the loop below uses them.
    std::vector<HistoryRow> rows = HistoryRows(25);
    HistoryReportSource source;
    source.rows = rows.data();
    source.count = 25;
    source.categoryText = "Test";
    for (bool skin : {false, true}) {
        TempDir look;
        UseLook(skin, look);
        const std::string name = LookName(skin);
        Preview p(REPORT_HISTORY);
        p.request.history = &source;
        ClearPdfFolder();
        // The flags start at the opposite of what is expected, so each has to be set by the driver
        // to pass.
        struct {
            int pages = 0;
            bool shown = false, prevAtStart = true, nextAtStart = false, prevAfter = false, nextAtEnd = true;
            int last = -1;
        } seen;
        p.Run([&](HWND box) {
            Sleep(800);
            CPrintPreviewDlg* dlg = DialogOf(box);
            HWND prev = GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PREVPAGE), next = GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_NEXTPAGE);
            seen.pages = dlg->Report()->GetPageCount();
            seen.shown = IsWindowVisible(prev) && IsWindowVisible(next);
            seen.prevAtStart = IsWindowEnabled(prev) != FALSE;
            seen.nextAtStart = IsWindowEnabled(next) != FALSE;
            SaveScreen(box, ShotPath("preview_history_page1_" + name + ".bmp"));
            ClickOn(next);
            seen.prevAfter = IsWindowEnabled(prev) != FALSE;
            SaveScreen(box, ShotPath("preview_history_page2_" + name + ".bmp"));
            // One click on Next was made already. The page count limits the loop as well, so a
            // button that stayed enabled on the last page would fail the check after it instead of
            // being clicked forever.
            for (int i = 0; i < seen.pages && IsWindowEnabled(next); ++i) ClickOn(next);
            seen.last = dlg->Report()->GetCurrentPage();
            seen.nextAtEnd = IsWindowEnabled(next) != FALSE;
            ChooseZoom(box, 3, 7);
            SaveScreen(box, ShotPath("preview_history_last_fullpage_" + name + ".bmp"));
            if (!skin) {
                ClickOn(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PRINT));
                // The print dialog counts pages from 1, while GetCurrentPage counts from 0. Page 3
                // has to exist for this range, which the check for at least three pages covers.
                AnswerPrintDialog(box, 2, 3);
            }
            ClosePreview(box);
        });
        EXPECT_GE(seen.pages, 3);
        EXPECT_TRUE(seen.shown);
        EXPECT_FALSE(seen.prevAtStart);
        EXPECT_TRUE(seen.nextAtStart);
        EXPECT_TRUE(seen.prevAfter);
        EXPECT_EQ(seen.last, seen.pages - 1);
        EXPECT_FALSE(seen.nextAtEnd);
        if (!skin) {
            PrintedPdf pdf = WaitForPdf("printed_history");
            ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
            EXPECT_EQ(pdf.pages, 2);
            EXPECT_EQ(pdf.pageSize, "595 x 842 pts");
            EXPECT_NE(pdf.text.find("Ann Lee"), std::string::npos);
            // Pages 2 and 3 only: the first page's first row is not there, the second page's is.
            EXPECT_EQ(pdf.text.find("Text 01"), std::string::npos) << pdf.text;
            // The foot keeps the page's number within the whole report; the printed range is not
            // numbered anew from 1.
            EXPECT_NE(pdf.text.find("page 2 of"), std::string::npos) << pdf.text;
            EXPECT_NE(pdf.text.find("page 3 of"), std::string::npos) << pdf.text;
            EXPECT_EQ(pdf.text.find("page 1 of"), std::string::npos) << pdf.text;
        }
    }
}

TEST(PrintPreview, TrendChartsShownAndPrinted)
{
    StatisticSeries series;
    for (int i = 0; i < 40; ++i) {
        // The remainders of i make the curve jagged instead of a straight line. The correct
        // strokes never exceed the strokes: the smallest gap comes with i % 5 = 0 and i % 4 = 3,
        // where it is 10 - 6 = 4.
        AddStatisticRecord(series, MakeRecord(CONTENT_TEXT_SBCS, 80 + 3 * i + (i % 5) * 12, 70 + 3 * i + (i % 4) * 2, 60000,
                                              "T\\a.txt"), TRUE);
        AddStatisticRecord(series, MakeRecord(CONTENT_FREE_TYPING, 70 + 2 * i + (i % 3) * 20, 100, 60000, ""), TRUE);
    }
    UserRecord user = MakeUser();
    TrendReportSource source;
    source.series = &series;
    source.levels = TrendLevelsOf(user, user.Pass_Accuracy, TRUE);
    // The two times are handed over as finished texts, and the printed page is searched for the
    // first of them word for word.
    source.testTimeText = "1 hours 20 min.";
    source.practiceTimeText = "35 min.";
    source.chartTypeText = "English Test";
    for (bool skin : {false, true}) {
        TempDir look;
        UseLook(skin, look);
        Preview p(REPORT_TREND);
        p.request.trend = &source;
        ClearPdfFolder();
        int height = 0;
        p.Run([&](HWND box) {
            Sleep(800);
            height = DialogOf(box)->m_trendReport.ChartHeight();
            ChooseZoom(box, 3, 7);
            SaveScreen(box, ShotPath(std::string("preview_trend_fullpage_") + LookName(skin) + ".bmp"));
            if (!skin) {
                ClickOn(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PRINT));
                AnswerPrintDialog(box);
            }
            ClosePreview(box);
        });
        // A chart that gets its share of the page is well above 100 pixels on this paper, and
        // TrendChartHeight never gives more than 250.
        EXPECT_GT(height, 100);
        EXPECT_LE(height, 250);
        if (!skin) {
            PrintedPdf pdf = WaitForPdf("printed_trend");
            ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
            EXPECT_EQ(pdf.pages, 1);
            // Both units have to appear although the user counts in words: free typing is charted
            // in characters a minute whatever the user's setting is.
            for (const char* s : {"Typing Trend Report", "Ann Lee", "42", "1 hours 20 min.", "Speed( Unit : WPM )",
                                  "Accuracy( Unit:% )", "Speed( Unit : CPM )"})
                EXPECT_NE(pdf.text.find(s), std::string::npos) << s << "\n" << pdf.text;
        }
    }
}

// Compares the buttons at opening with the buttons after a page setup, first for a diploma and
// then for a history whose rows fit one page. The two differ only at opening, so both moments are
// noted.
TEST(PrintPreview, PageButtonsAfterPageSetup)
{
    TempDir look;
    UseLook(false, look);
    // A single page: no page buttons, before and after a page setup.
    Preview result(REPORT_RESULT);
    ActionRecord record = MakeRecord(CONTENT_FREE_TYPING, 100, 95, 60000, "");
    result.request.record = &record;
    bool before = true, after = true;
    result.Run([&](HWND box) {
        Sleep(600);
        before = IsWindowVisible(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_NEXTPAGE)) != FALSE;
        ClickOn(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PAGESETUP));
        AnswerPageSetup(box);
        after = IsWindowVisible(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_NEXTPAGE)) != FALSE;
        ClosePreview(box);
    });
    EXPECT_FALSE(before);
    EXPECT_FALSE(after);

    // A history of one page: both buttons shown and disabled; after a page setup they are hidden.
    std::vector<HistoryRow> rows = HistoryRows(2);
    HistoryReportSource source;
    source.rows = rows.data();
    source.count = 2;
    Preview history(REPORT_HISTORY);
    history.request.history = &source;
    struct { bool shown = false, prev = true, next = true, hidden = false; int zoom = 0; } seen;
    history.Run([&](HWND box) {
        Sleep(600);
        HWND prev = GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PREVPAGE), next = GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_NEXTPAGE);
        seen.shown = IsWindowVisible(prev) && IsWindowVisible(next);
        seen.prev = IsWindowEnabled(prev) != FALSE;
        seen.next = IsWindowEnabled(next) != FALSE;
        ChooseZoom(box, 3, 2);   // 75%, applied again after the page setup
        ClickOn(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PAGESETUP));
        AnswerPageSetup(box);
        seen.hidden = !IsWindowVisible(prev) && !IsWindowVisible(next);
        // The zoom is read after the page setup, so 75 shows that the choice outlived the new
        // preparation of the page and did not fall back to 100.
        seen.zoom = DialogOf(box)->Report()->GetZoom();
        ClosePreview(box);
    });
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.prev);
    EXPECT_FALSE(seen.next);
    EXPECT_TRUE(seen.hidden);
    EXPECT_EQ(seen.zoom, 75);
}

TEST(PrintPreview, UnknownKindRefusedAndSmallestSize)
{
    TempDir look;
    UseLook(false, look);
    // 7 is no report kind. The run must return -1 before any window exists, which the driver's
    // flag proves by staying false.
    Preview bad(7);
    bool opened = false;
    EXPECT_EQ(bad.Run([&](HWND) { opened = true; }), -1);
    EXPECT_FALSE(opened);
    // No window is created for this object; SelectReport and Report work on the dialog's members
    // alone. -1 and 4 are the numbers just outside the four kinds, and until a valid kind is
    // chosen Report gives null.
    CPrintPreviewDlg dlg(&g_app.m_aspect, &g_app.m_strRes);
    EXPECT_FALSE(dlg.SelectReport(-1));
    EXPECT_FALSE(dlg.SelectReport(4));
    EXPECT_EQ(dlg.Report(), nullptr);
    EXPECT_TRUE(dlg.SelectReport(REPORT_HISTORY));
    EXPECT_FALSE(dlg.SelectReport(9));
    EXPECT_EQ(dlg.Report(), &dlg.m_historyReport);   // the selection stays

    Preview p(REPORT_RESULT);
    // Starts zeroed and is sent straight to the box, so a minimum of 300 or more must have been
    // filled in by the answer to the message.
    MINMAXINFO info{};
    p.Run([&](HWND box) {
        Sleep(500);
        SendMessageA(box, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        ClosePreview(box);
    });
    EXPECT_GE(info.ptMinTrackSize.x, 300);
    EXPECT_GE(info.ptMinTrackSize.y, 300);
}

// Bytes in use in the process's heaps (global memory handles live there too).
long long HeapBytesInUse()
{
    HANDLE heaps[64];
    // The return value is the number of heaps in the process and may exceed the 64 asked for, so
    // the loop is also limited by the size of the array.
    const DWORD n = GetProcessHeaps(64, heaps);
    long long used = 0;
    for (DWORD i = 0; i < n && i < 64; ++i) {
        // A heap must stay locked while HeapWalk goes through it, or another thread could change
        // it between two steps. A heap that cannot be locked is left out. The zeroed entry makes
        // the walk start at the first block.
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY e{};
        while (HeapWalk(heaps[i], &e))
            if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += e.cbData;
        HeapUnlock(heaps[i]);
    }
    return used;
}

// Measures growth, not totals: the system's own page setup is timed against InitPage over the same
// number of calls, and the difference must stay small.
TEST(PrintPreview, PrinterHandlesAreFreed)
{
    // Each default page setup hands over a device mode and the printer's names; none may stay
    // behind, however often the page is prepared.
    CResultReport report;
    report.InitPage();
    // Without a default printer InitPage would receive no handles, and the measurement would pass
    // without having tested anything.
    ASSERT_TRUE(report.DeviceMode()) << "no default printer";
    // Whatever is allocated once, in the first calls, is allocated here and so stays out of the
    // figures below.
    for (int i = 0; i < 20; ++i) report.InitPage();
    // What the system's own page setup keeps per call, with both handles freed at once.
    long long start = HeapBytesInUse();
    for (int i = 0; i < 300; ++i) DefaultPaperIsPortrait();
    const long long system = HeapBytesInUse() - start;
    start = HeapBytesInUse();
    for (int i = 0; i < 300; ++i) report.InitPage();
    const long long grown = HeapBytesInUse() - start;
    // A device mode or a names block left behind would be 100 bytes and more each time.
    EXPECT_LT(grown - system, 300 * 32) << grown << " " << system;
}

TEST(PrintPreview, RankReportTurnsToLandscape)
{
    RankRow rows[5];
    const char* names[5] = {"Ann Lee", "Bob Stone", "Chen Wei", "Dora Diaz", "Eli Moss"};
    std::vector<ActionRecord> records;
    for (int i = 0; i < 5; ++i) {
        MakeRankRow(i + 1, names[i], rows[i]);
        // From Ann to Eli the texts grow longer but slower: Ann nets 150 hits in one minute, 30
        // WPM, and Eli 600 - 50 * 5 = 350 hits in three minutes, about 23 WPM. Sorted by net
        // speed, Ann comes first and Eli last.
        ActionRecord r = MakeRecord(CONTENT_TEXT_SBCS, 200 + 100 * i, 190 + 90 * i, 60000 + 30000 * i, "T\\x.txt");
        r.UserID = i + 1;
        records.push_back(r);
    }
    ComputeRanking(records, CONTENT_TEXT_SBCS, 5, true, rows, 5);
    SortRankRows(rows, 5, RANK_NET_SPEED);
    RankReportSource source;
    source.rows = rows;
    source.count = 5;
    source.wordsPerMinute = TRUE;
    for (bool skin : {false, true}) {
        TempDir look;
        UseLook(skin, look);
        Preview p(REPORT_RANK);
        p.request.rank = &source;
        ClearPdfFolder();
        // Has to be read before the run, since the dialogs of this process can change the default
        // paper.
        const bool portrait = DefaultPaperIsPortrait();
        int width = 0, height = 0;
        RECT margins{};
        p.Run([&](HWND box) {
            Sleep(800);
            CReportPage* report = DialogOf(box)->Report();
            width = report->PaperWidth();
            height = report->PaperHeight();
            margins = report->Margins();
            ChooseZoom(box, 3, 7);
            SaveScreen(box, ShotPath(std::string("preview_rank_fullpage_") + LookName(skin) + ".bmp"));
            if (!skin) {
                ClickOn(GetDlgItem(box, CPrintPreviewDlg::IDC_BTN_PRINT));
                AnswerPrintDialog(box);
            }
            ClosePreview(box);
        });
        // A4 turned: about 1123 by 794 page pixels, the 35 mm margin now on the right.
        EXPECT_NEAR(width, 1123, 2);
        EXPECT_NEAR(height, 794, 2);
        // On paper that is landscape from the start the wide margin is not expected to have moved,
        // so its place is checked only when portrait paper was turned. 132 and 94 pixels are 35 mm
        // and 25 mm.
        if (portrait) {
            EXPECT_EQ(margins.right, 132);
            EXPECT_EQ(margins.bottom, 94);
        }
        if (!skin) {
            PrintedPdf pdf = WaitForPdf("printed_rank");
            ASSERT_FALSE(pdf.name.empty()) << "no PDF was printed";
            EXPECT_EQ(pdf.pages, 1);
            EXPECT_TRUE(pdf.Landscape()) << pdf.info;
            for (const char* s : {"Typing Rank", "Ann Lee", "Eli Moss", "WPM"})
                EXPECT_NE(pdf.text.find(s), std::string::npos) << s << "\n" << pdf.text;
        }
    }
}

// What a print request of the desk previewed: the report selected, its template, its source.
struct Previewed {
    // The texts are copies, because the dialog and its reports are not there to be asked after the
    // request has been served. The -1 values mean not recorded, which keeps a page count of 0
    // apart from no count.
    int runs = 0;
    CReportPage* report = nullptr;
    int kind = -1;
    CString templatePath, titleCopy;
    const void* source = nullptr;
    int pageCount = -1;
    CWnd* parent = nullptr;
};
// RecordPreview is a plain function and leaves its findings here; the test sets this back before
// each case.
Previewed g_previewed;

// Takes the place of the modal run through context.runDialog: it notes what the dialog was
// prepared with, shows nothing and answers as a closed preview does. The kind is found by
// comparing the selected report's address with the dialog's four report members.
INT_PTR RecordPreview(CPrintPreviewDlg& dlg)
{
    Previewed& p = g_previewed;
    ++p.runs;
    p.report = dlg.Report();
    p.kind = p.report == &dlg.m_resultReport ? REPORT_RESULT : p.report == &dlg.m_trendReport ? REPORT_TREND
           : p.report == &dlg.m_historyReport ? REPORT_HISTORY : p.report == &dlg.m_rankReport ? REPORT_RANK : -1;
    if (p.report) {
        p.templatePath = p.report->TemplatePath();
        p.titleCopy = p.report->TitleCopy();
        p.pageCount = p.report->GetPageCount();
    }
    p.parent = dlg.m_pParentWnd;
    return IDOK;
}

TEST(PrintRequests, EachRequestPreviewsTheReportOfWhatItSendsOrNothing)
{
    UserRecord user = MakeUser();
    ActionRecord record = MakeRecord(CONTENT_TEXT_SBCS, 300, 270, 60000, "TestText\\Story.TXT");
    CStatisticPage statistic(nullptr, &user, nullptr);
    CHistoryPage history(nullptr, &user, nullptr);
    CRankPage rank(nullptr, nullptr, &user, nullptr);
    CWnd owner;
    PrintRequestContext context;
    context.user = &user;
    context.programFolder = KL_PROGRAM_DIR "\\";
    context.skin = &g_app.m_aspect;
    context.strings = &g_app.m_strRes;
    context.owner = &owner;
    context.runDialog = RecordPreview;
    struct Case {
        const char* what;
        UINT msg;
        WPARAM index;
        // The pages in the table are cast to CSheetPage before they lose their type here, so the
        // address sent in the LPARAM is that of the CSheetPage part and not of the derived object.
        const void* sent;
        bool withUser;
        int kind;   // -1: nothing previewed
    } cases[] = {
        {"a result's diploma", WM_PRINTRESULT, static_cast<WPARAM>(-1), &record, true, REPORT_RESULT},
        {"a history row's diploma", WM_PRINTRESULT, 0, &record, true, REPORT_RESULT},
        {"no record", WM_PRINTRESULT, 0, nullptr, true, -1},
        {"no current user", WM_PRINTRESULT, 0, &record, false, -1},
        {"the statistic page", WM_PRINTREPORT, 0, static_cast<CSheetPage*>(&statistic), true, REPORT_TREND},
        {"the history page", WM_PRINTREPORT, 1, static_cast<CSheetPage*>(&history), true, REPORT_HISTORY},
        {"the rank page", WM_PRINTREPORT, 2, static_cast<CSheetPage*>(&rank), true, REPORT_RANK},
        {"index of the history, the statistic page", WM_PRINTREPORT, 1, static_cast<CSheetPage*>(&statistic), true, -1},
        {"index of the trend, the rank page", WM_PRINTREPORT, 0, static_cast<CSheetPage*>(&rank), true, -1},
        {"a fourth page", WM_PRINTREPORT, 3, static_cast<CSheetPage*>(&history), true, -1},
        {"the sheet's diploma index", WM_PRINTREPORT, static_cast<WPARAM>(-1), static_cast<CSheetPage*>(&history), true, -1},
        {"no page", WM_PRINTREPORT, 0, nullptr, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_previewed = Previewed{};
        context.user = c.withUser ? &user : nullptr;
        // The answer is 1 in each case, also when nothing is previewed. A report request needs an
        // index that agrees with the type of the page sent; a diploma needs a record and a current
        // user.
        EXPECT_EQ(1, ServePrintRequest(context, c.msg, c.index, reinterpret_cast<LPARAM>(c.sent)));
        if (c.kind < 0) {
            EXPECT_EQ(0, g_previewed.runs);
            continue;
        }
        ASSERT_EQ(1, g_previewed.runs);
        EXPECT_EQ(c.kind, g_previewed.kind);
        EXPECT_EQ(&owner, g_previewed.parent) << "the preview runs over the window that asked";
        EXPECT_STREQ(ReportTemplatePath(KL_PROGRAM_DIR "\\", c.kind), g_previewed.templatePath);
        EXPECT_FALSE(g_previewed.titleCopy.IsEmpty()) << "the template is read";
        // The pages were built without data, so their reports have no rows. The 0 was really
        // counted, since the field starts at -1.
        if (c.kind == REPORT_HISTORY || c.kind == REPORT_RANK) {
            EXPECT_EQ(0, g_previewed.pageCount) << "a page of no rows prints no page";
        }
    }
}

}  // namespace
