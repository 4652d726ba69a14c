// The tab strip, the sheet with its pages, the message box and the sprite window: their tables
// without windows, then the windows run modally on this thread while a second thread drives them
// with real mouse clicks and keys (SendInput), in the built-in look and the default skin.
#include "DialogDriver.h"
#include "TempDir.h"
#include "SkinTestApp.h"
#include "controls/SkinTabCtrl.h"
#include "controls/SpriteAnimWnd.h"
#include "dialogs/SkinDialog.h"
#include "dialogs/SkinMessageDlg.h"
#include <gtest/gtest.h>
#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {
// All tests share this one application object, and its look carries over from test to test. A test
// that depends on the look therefore calls UseLook first.
CSkinTestApp g_app;

// Puts the shared aspect into the built-in look or the default skin. The ASSERTs here leave only
// this helper, so after a failed copy or load the calling test still runs on, marked as failed.
void UseLook(bool skin, TempDir& dir)
{
    CTypingAspect& a = g_app.m_aspect;
    a.m_hResModule = GetModuleHandleA(nullptr);
    // Loaded for both looks, so what an earlier test's skin set does not decide where this one
    // starts.
    a.LoadDefaults();
    if (!skin) return;
    // The text is joined without a separator, so path() has to end in a backslash for the copy to
    // land inside the temporary folder.
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    ASSERT_TRUE(a.LoadSkin((folder + "skin.ini").c_str()));
}

// --- tables ----------------------------------------------------------------------------------------

TEST(MessageBoxTables, ButtonsResultsAndIconRows)
{
    // A 0 stands for a button the box does not have, yet a result is expected for all three
    // positions. The third result is also what Esc answers, so 0x03 styles give IDCANCEL there
    // while two-button styles give IDOK.
    struct { UINT style; int first, second, third; int results[3]; } cases[] = {
        {0x00, 50103, 0, 0, {IDOK, IDOK, IDOK}},
        {0x01, 50103, 50104, 0, {IDOK, IDCANCEL, IDOK}},         // Esc answers IDOK
        {0x02, 50107, 50106, 50108, {IDABORT, IDRETRY, IDIGNORE}},
        {0x23, 50109, 50110, 50104, {IDYES, IDNO, IDCANCEL}},
        {0x24, 50109, 50110, 0, {IDYES, IDNO, IDOK}},
        {0x05, 50106, 50104, 0, {IDRETRY, IDCANCEL, IDOK}},
        {0x06, 50103, 0, 0, {IDOK, IDOK, IDOK}},
    };
    for (auto& c : cases) {
        // Some styles carry icon bits too: 0x23 is 0x20 with button style 3, so the button choice
        // has to ignore the icon part.
        MessageButtons b = MessageButtonIds(c.style);
        EXPECT_EQ(b.first, c.first) << c.style;
        EXPECT_EQ(b.second, c.second) << c.style;
        EXPECT_EQ(b.third, c.third) << c.style;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(MessageResult(c.style, i), c.results[i]) << c.style << " " << i;
    }
    // Styles without a row of their own, such as 0x00 and 0x50, share row 3 with 0x10.
    struct { UINT style; int row; } rows[] = {{0x20, 0}, {0x30, 1}, {0x40, 2}, {0x10, 3}, {0x00, 3}, {0x50, 3}};
    for (auto& r : rows) EXPECT_EQ(MessageIconRow(r.style), r.row) << r.style;
}

TEST(MessageBoxText, CutAt1024BytesAndReplacedWhole)
{
    CSkinMessageDlg box;
    std::string longText(1500, 'a');
    // The terminator is expected at index 1024, so the buffer needs room for 1025 wide characters.
    box.SetMessage(longText.c_str(), 0);
    EXPECT_EQ(box.m_nTextLength, 1024);
    EXPECT_EQ(box.Text()[1024], L'\0');
    // A shorter text after a longer one: the comparison fails if any of the earlier 'a' characters
    // still follow the 900 new ones.
    box.SetMessage(std::string(900, 'b').c_str(), 0);
    EXPECT_EQ(box.m_nTextLength, 900);
    EXPECT_EQ(std::wstring(box.Text()), std::wstring(900, L'b'));
    // A double-byte character split by the cut converts as the system converts it.
    std::string split(1023, 'c');
    // With 1023 bytes in front, the cut at 1024 keeps the first of these two bytes and drops the
    // second. What a lone first byte becomes depends on the system code page, so only an upper
    // bound and the terminator are checked.
    split += "\xD6\xD0";
    box.SetMessage(split.c_str(), 0);
    EXPECT_LE(box.m_nTextLength, 1024);
    EXPECT_EQ(box.Text()[box.m_nTextLength], L'\0');
}

// The pixels are left unset because the tests look only at sizes. The screen DC matters: a bitmap
// made compatible with a fresh memory DC would be monochrome.
HBITMAP MakeBitmap(int w, int h)
{
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    return b;
}

TEST(SpriteFrames, StripsRangesAndSteps)
{
    CSpriteAnimWnd sprite;
    EXPECT_TRUE(sprite.SetStrip(MakeBitmap(399, 100), nullptr, 0xFFFFFF, 100, 100, TRUE, FALSE));
    EXPECT_EQ(sprite.m_nColumns, 4);   // a column one pixel short still counts
    EXPECT_EQ(sprite.m_nRows, 1);
    // A strip smaller than one 100 by 100 cell is refused, and the strip set before it goes too:
    // both handles are null afterwards instead of keeping the old picture.
    EXPECT_FALSE(sprite.SetStrip(MakeBitmap(50, 50), nullptr, 0xFFFFFF, 100, 100, TRUE, FALSE));
    EXPECT_EQ(sprite.m_hStrip, nullptr);
    EXPECT_EQ(sprite.m_hOffscreen, nullptr);
    // Four columns by two rows give frames 0 to 7, so the requested end of 99 is brought down to
    // 7.
    EXPECT_TRUE(sprite.SetStrip(MakeBitmap(400, 200), nullptr, 0xFFFFFF, 100, 100, TRUE, FALSE));
    sprite.SetFrameRange(2, 99);
    EXPECT_EQ(sprite.m_frames.first, 2);
    EXPECT_EQ(sprite.m_frames.last, 7);

    // Frames 0 to 3 without looping: three steps reach 3, and further steps stay there.
    SpriteFrames once{0, 0, 3, 0};
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        once.Advance();
        shown.push_back(once.current);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 3, 3}));
    // Frames 0 to 2 with looping: the step after 2 goes back to 0, which gives 1, 2, 0, 1.
    SpriteFrames loop{0, 0, 2, 1};
    shown.clear();
    for (int i = 0; i < 4; ++i) {
        loop.Advance();
        shown.push_back(loop.current);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
}

TEST(SpriteWindow, HiddenWindowDoesNotAdvance)
{
    CWnd host;
    // Created without WS_VISIBLE, so the sprite inside it cannot be visible either when Play is
    // called.
    ASSERT_TRUE(host.CreateEx(0, nullptr, "sprite host", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CSpriteAnimWnd sprite;
    ASSERT_TRUE(sprite.Create(10, 10, &host));
    ASSERT_TRUE(sprite.SetStrip(MakeBitmap(400, 100), nullptr, 0xFFFFFF, 100, 100, TRUE, TRUE));
    sprite.m_frames.loop = 0;
    ASSERT_TRUE(sprite.Play(0));
    EXPECT_EQ(sprite.m_frames.current, 0);   // the host is hidden
    host.ShowWindow(SW_SHOWNOACTIVATE);
    // Stepped by hand, because this test runs no message loop that could deliver a timer tick.
    sprite.Step();
    EXPECT_EQ(sprite.m_frames.current, 1);
    RECT rc;
    sprite.GetWindowRect(&rc);
    // The window takes the width of one cell, not the 400 pixels of the whole strip.
    EXPECT_EQ(rc.right - rc.left, 100);
    sprite.DestroyWindow();
    host.DestroyWindow();
}

// --- tab strip -------------------------------------------------------------------------------------

class TabHost : public CWnd {
public:
    CSkinTabCtrl tab;
    std::vector<WPARAM> selects;
    // Tells three cases apart: -2 means no message came, -1 that it came with no tab selected, and
    // any other value is the tab selected at that moment.
    int selectedDuring = -2;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_TABSELECT) {
            selects.push_back(w);
            // The strip is asked while the message is still being handled. That is how the test
            // can tell whether the parent hears of a click before or after the selection changes.
            TabItem* cur = tab.GetCurSelTab();
            selectedDuring = cur ? cur->id : -1;
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

TEST(TabStrip, TabsTextsAndLayouts)
{
    TempDir dir;
    UseLook(false, dir);
    CSkinTabCtrl strip;
    EXPECT_FALSE(strip.AddTab(1, nullptr, nullptr, 0, TRUE));
    ASSERT_TRUE(strip.AddTab(1, std::string(100, 'W').c_str(), "extra", 5, TRUE));
    EXPECT_FALSE(strip.AddTab(1, "again", nullptr, 0, TRUE));
    // The 100 characters were cut to 64, and the refused second tab with id 1 left this text
    // alone.
    EXPECT_EQ(strlen(strip.FindTab(1)->text), 64u);
    // Without a skin the width stops at 140, however long the text is.
    EXPECT_EQ(strip.FindTab(1)->width, 140);
    EXPECT_EQ(strip.FindTab(1)->x, 0);   // no skin yet: no margins
    ASSERT_TRUE(strip.AddTab(2, "Two", nullptr, 0, TRUE));
    EXPECT_EQ(strip.FindTab(2)->x, 140);
    EXPECT_FALSE(strip.SetTabText(9, "x", nullptr, 0));
    EXPECT_FALSE(strip.SelectTab(9));
    // Adding tabs selects none of them, and neither does the failed SelectTab.
    EXPECT_EQ(strip.GetCurSelTab(), nullptr);

    // Tabs added before the skin are laid out again by it: no cap, margins and indent apply.
    strip.SetSkin(&g_app.m_aspect);
    int cell = 0, height = 0;
    strip.GetMetrics(&cell, &height);
    EXPECT_GT(height, 0);
    EXPECT_GT(cell, 0);
    const TabItem* one = strip.FindTab(1);
    const TabItem* two = strip.FindTab(2);
    EXPECT_GT(one->width, 140);
    // A tab covers its left margin, its text width and its right margin. The next one starts
    // m_nIndent before that end, so neighbours overlap by the indent.
    EXPECT_EQ(two->x, one->x + one->width + strip.m_nLeftMargin + strip.m_nRightMargin - strip.m_nIndent);
    ASSERT_TRUE(strip.SetTabText(2, "Second", nullptr, 3));
    EXPECT_STREQ(strip.FindTab(2)->text, "Second");
    EXPECT_EQ(strip.FindTab(2)->value, 3);

    // Where the selected tab overlaps a neighbour it is hit first.
    strip.SelectTab(2);
    // The left edge of tab 2 lies in the strip shared with tab 1, so the answer depends on which
    // of them is selected.
    POINT overlap{two->x, 1};
    EXPECT_EQ(strip.HitTest(overlap)->id, 2);
    strip.SelectTab(1);
    // Adding only the text width, without the left margin, still ends inside tab 2 but beyond the
    // overlap, so it is hit even while tab 1 is selected.
    POINT onTwo{two->x + two->width, 1};
    EXPECT_EQ(strip.HitTest(onTwo)->id, 2);
    EXPECT_EQ(strip.HitTest(POINT{two->x + 2, height + 5}), nullptr);
    strip.RemoveAllTabs();
    EXPECT_TRUE(strip.Tabs().empty());
}

TEST(TabStrip, ClickTellsTheParentBeforeSelecting)
{
    TempDir dir;
    UseLook(true, dir);
    TabHost host;
    // Real clicks go to whatever window is on top at that point of the screen, hence the topmost
    // style.
    ASSERT_TRUE(host.CreateEx(WS_EX_TOPMOST, nullptr, "tab host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, nullptr));
    ASSERT_TRUE(host.tab.Create(&host, 5));
    host.tab.SetSkin(&g_app.m_aspect);
    host.tab.AddTab(11, "First", nullptr, 0, TRUE);
    host.tab.AddTab(12, "Second", nullptr, 0, TRUE);
    host.tab.SelectTab(11);
    EXPECT_TRUE(host.selects.empty());   // SelectTab tells nobody
    host.tab.MoveWindow(10, 10, 380, 180);
    host.tab.ShowWindow(SW_SHOW);
    SetForegroundWindow(host);
    // Handles the pending show and paint messages before the rectangle is read and the first click
    // is sent.
    PumpMessages();
    RECT rc;
    host.tab.GetWindowRect(&rc);
    const TabItem* second = host.tab.FindTab(12);
    const TabItem* first = host.tab.FindTab(11);
    int tabHeight = 0;
    host.tab.GetMetrics(nullptr, &tabHeight);
    // Clicks the middle of a tab's text, in screen coordinates. join() blocks the thread that owns
    // the window, so the click is handled only in PumpMessages afterwards, and the helper thread
    // must not wait for an answer from the window.
    auto click = [&](const TabItem* t) {
        std::thread([&] { ClickAt(rc.left + t->x + t->width / 2 + host.tab.m_nLeftMargin, rc.top + tabHeight / 2); }).join();
        PumpMessages();
    };
    click(second);
    ASSERT_EQ(host.selects.size(), 1u);
    EXPECT_EQ(host.selects[0], 12u);
    // Tab 11 was still selected while the message for 12 was handled, and 12 became selected only
    // after it returned.
    EXPECT_EQ(host.selectedDuring, 11);
    EXPECT_EQ(host.tab.GetCurSelTab()->id, 12);
    click(second);   // the selected tab again: nothing sent
    EXPECT_EQ(host.selects.size(), 1u);
    SaveScreen(host, ShotPath("tabstrip_lagoon.bmp"));
    click(first);
    EXPECT_EQ(host.selects.size(), 2u);
    host.DestroyWindow();
}

// --- the sheet -------------------------------------------------------------------------------------

class TestPage : public CSheetPage {
public:
    // The page keeps the pointer and writes through it when destroyed, so the counter has to
    // outlive the page.
    TestPage(UINT id, const char* title, int* deleted) : CSheetPage(id), m_deleted(deleted) { m_strTitle = title; }
    ~TestPage() override { ++*m_deleted; }
    BOOL OnSheetOK() override
    {
        ++oks;
        // The count drops on every call. With refusals at 1 the first OK compares 1 and is
        // refused, the second compares 0 and is accepted. After that it goes below zero, so it
        // must be set again to get another refusal.
        return refusals-- <= 0;
    }
    void OnSheetCancel() override { ++cancels; }
    int oks = 0, cancels = 0, refusals = 0;
    int* m_deleted;
};

class ExtraTarget : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> got;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        // Has to match the m_nExtraMessage the test gives the sheet, or nothing is recorded.
        if (msg == WM_APP + 5) {
            got.emplace_back(w, l);
            return 1;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

HWND TabWindow(HWND sheet) { return GetDlgItem(sheet, CSheetDlg::IDC_TABSTRIP); }

TEST(Sheet, TabsPagesOkRefusalAndTheExtraButton)
{
    for (bool skin : {false, true}) {
        TempDir dir;
        UseLook(skin, dir);
        int deleted = 0;
        ExtraTarget target;
        ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        // The sheet owns the pages added to it and deletes them with itself. The test must neither
        // delete them nor read them after the sheet is gone.
        auto* sheet = new CSheetDlg(&g_app.m_aspect, nullptr);
        auto* first = new TestPage(300, "First", &deleted);
        auto* second = new TestPage(301, "Second", &deleted);
        sheet->AddPage(first);
        sheet->AddPage(second);
        sheet->AddPage(first);   // once only
        EXPECT_EQ(sheet->GetPageCount(), 2);
        EXPECT_EQ(sheet->TabStrip().Tabs().size(), 2u);
        sheet->SetCaption("Test sheet");
        sheet->SetExtraText("Extra");
        sheet->m_pExtraTarget = &target;
        sheet->m_nExtraMessage = WM_APP + 5;
        // Out of range with two pages; the sheet is still expected to open on the first.
        sheet->SetActivePage(5);
        second->refusals = 1;
        // Each flag starts at the value that fails the test, so a driver that never gets that far
        // cannot pass unnoticed.
        bool firstShownAtStart = false, stayedOnSecond = false, extraHidden = true;
        // The driver only clicks and notes what it sees in these locals. They are checked once the
        // modal call has returned.
        INT_PTR r = RunDriven([&] { return sheet->DoModal(); }, [&](HWND box) {
            firstShownAtStart = IsWindowVisible(first->m_hWnd) && !IsWindowVisible(second->m_hWnd);
            extraHidden = !IsWindowVisible(GetDlgItem(box, 3));
            RECT rc;
            GetWindowRect(TabWindow(box), &rc);
            // The sheet uses the page's address, cut to an int, as the tab id. In a 64-bit build
            // only the low half remains, so the id has to be formed with the same cast here.
            const TabItem* t = sheet->TabStrip().FindTab(static_cast<int>(reinterpret_cast<INT_PTR>(second)));
            int tabHeight = 0;
            sheet->TabStrip().GetMetrics(nullptr, &tabHeight);
            ClickAt(rc.left + t->x + t->width / 2 + sheet->TabStrip().m_nLeftMargin, rc.top + tabHeight / 2);
            SaveScreen(box, ShotPath(skin ? "sheet_tabs_lagoon.bmp" : "sheet_tabs_builtin.bmp"));
            // The second page is showing now, so its pointer is expected in the first recorded
            // message.
            ClickOn(GetDlgItem(box, 3));
            // Back to the first page, then OK: the second page refuses once and is shown.
            const TabItem* f = sheet->TabStrip().FindTab(static_cast<int>(reinterpret_cast<INT_PTR>(first)));
            ClickAt(rc.left + f->x + f->width / 2 + sheet->TabStrip().m_nLeftMargin, rc.top + tabHeight / 2);
            ClickOn(GetDlgItem(box, IDOK));
            stayedOnSecond = IsWindowVisible(box) && IsWindowVisible(second->m_hWnd) && !IsWindowVisible(first->m_hWnd);
            // The extra button acts on the page shown.
            ClickOn(GetDlgItem(box, 3));
            Key(VK_RETURN);   // Enter on the page: the sheet's OK, now accepted
        });
        EXPECT_EQ(r, IDOK);
        EXPECT_TRUE(firstShownAtStart);
        EXPECT_FALSE(extraHidden);
        EXPECT_TRUE(stayedOnSecond);
        ASSERT_EQ(target.got.size(), 2u);
        EXPECT_EQ(target.got[0].first, 1u);
        EXPECT_EQ(target.got[0].second, reinterpret_cast<LPARAM>(second));
        EXPECT_EQ(target.got[1].first, 1u);
        // Each OK asks the pages again from the start: the first accepts, the second refuses, then
        // on Enter both accept. That makes two calls each.
        EXPECT_EQ(first->oks, 2);
        EXPECT_EQ(second->oks, 2);
        EXPECT_EQ(first->cancels, 0);
        // Must come after the page counters are read and before the deletions are counted.
        delete sheet;
        EXPECT_EQ(deleted, 2);
        target.DestroyWindow();
    }
}

TEST(Sheet, OnePageCaptionCancelAndNoPages)
{
    TempDir dir;
    UseLook(false, dir);
    int deleted = 0;
    {
        // Lives in its own block, so the sheet and its page are destroyed before the deletions are
        // counted below.
        CSheetDlg sheet(&g_app.m_aspect, nullptr);
        auto* page = new TestPage(300, "Only", &deleted);
        sheet.AddPage(page);
        std::string caption;
        bool extraHidden = false;
        INT_PTR r = RunDriven([&] { return sheet.DoModal(); }, [&](HWND box) {
            char buf[64] = "";
            GetWindowTextA(box, buf, sizeof buf);
            caption = buf;
            extraHidden = !IsWindowVisible(GetDlgItem(box, 3));
            Key(VK_ESCAPE);
        });
        EXPECT_EQ(r, IDCANCEL);
        // SetCaption was not called, and the caption expected is not the title "Only" given to the
        // page.
        EXPECT_EQ(caption, "First page");
        EXPECT_TRUE(extraHidden);
        EXPECT_EQ(page->cancels, 1);
        EXPECT_EQ(page->oks, 0);
    }
    EXPECT_EQ(deleted, 1);
    CSheetDlg empty(&g_app.m_aspect, nullptr);
    // Called without a driver, because with no pages DoModal returns -1 at once and there is no
    // window to close.
    EXPECT_EQ(empty.DoModal(), -1);
}

// --- the message box -------------------------------------------------------------------------------

TEST(MessageDialog, ButtonsAnswersAndLooks)
{
    // One row per box: the buttons field is the number of visible buttons expected, and a null
    // shot means no picture is saved.
    struct Case {
        UINT style;
        const char* text;
        int press;   // control to click, or 0 for Esc
        int expected;
        size_t buttons;
        const char* shot;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, "The lesson file cannot be read.", 6, IDOK, 1, "message_one"},
        {MB_YESNO | MB_ICONQUESTION, "Failed to load the in addition DLL, continue loading?(Y/N)", 7, IDNO, 2, "message_two"},
        {MB_YESNO | 0x20, "Yes or no?", 0, IDOK, 2, nullptr},
        {MB_YESNOCANCEL | MB_ICONWARNING, "Save the changes?", 0, IDCANCEL, 3, "message_three"},
        {MB_OKCANCEL, "OK or cancel?", 0, IDOK, 2, nullptr},
        {MB_OKCANCEL, "OK or cancel?", 7, IDCANCEL, 2, nullptr},
    };
    for (bool skin : {false, true}) {
        TempDir dir;
        UseLook(skin, dir);
        for (const Case& c : cases) {
            std::vector<std::string> texts;
            std::string shown;
            int r = RunDriven([&] { return g_app.m_strRes.ShowMessage(c.text, nullptr, c.style); }, [&](HWND box) {
                // Controls 6, 7 and 2 are the buttons. Only visible ones are collected, so the
                // size of the list is the button count. This has to happen before the click that
                // closes the box.
                for (int id : {6, 7, 2})
                    if (IsWindowVisible(GetDlgItem(box, id))) texts.push_back(WindowTextOf(GetDlgItem(box, id)));
                shown = WindowTextOf(GetDlgItem(box, 1));
                // The look is part of the file name, so the second pass does not overwrite the
                // pictures of the first.
                if (c.shot) SaveScreen(box, ShotPath(std::string(c.shot) + (skin ? "_lagoon.bmp" : "_builtin.bmp")));
                if (c.press) ClickOn(GetDlgItem(box, c.press));
                else Key(VK_ESCAPE);
            });
            EXPECT_EQ(r, c.expected) << c.text;
            EXPECT_EQ(texts.size(), c.buttons) << c.text;
            EXPECT_EQ(shown, c.text);
        }
    }
}

TEST(MessageDialog, LongTextStaysInsideItsArea)
{
    TempDir dir;
    UseLook(true, dir);
    std::string text;
    // Sixty times 37 characters make 2220, well over the 1024 bytes a message keeps, so the box
    // shows a full-length text.
    for (int i = 0; i < 60; ++i) text += "A very long message line that wraps. ";
    RECT area{}, buttons{};
    int pages = 0, shownPage = -1;
    bool gapClean = true;
    COLORREF back = g_app.m_aspect.GetWindowBackColor();
    int r = RunDriven([&] { return g_app.m_strRes.ShowMessage(text.c_str(), nullptr, MB_OK); }, [&](HWND box) {
        HWND view = GetDlgItem(box, 1);
        GetWindowRect(view, &area);
        GetWindowRect(GetDlgItem(box, 6), &buttons);
        // Read while the box is still open, straight from the dialog object that ShowMessage uses.
        pages = g_app.m_messageBox.m_msgDlg.m_view.GetPageCount();
        shownPage = g_app.m_messageBox.m_msgDlg.m_view.GetCurrentPage();
        // The text pages: nothing of it is drawn below its area, above the buttons.
        Sleep(300);
        HDC screen = GetDC(nullptr);
        // A RECT's bottom and right lie just outside it, so this starts on the first row below the
        // text and stops above the buttons. Every third column is sampled, as GetPixel on the
        // screen is slow; any other colour than the window background counts as spilled text.
        for (int y = area.bottom; y < buttons.top; ++y)
            for (int x = area.left; x < area.right; x += 3)
                if (GetPixel(screen, x, y) != back) gapClean = false;
        ReleaseDC(nullptr, screen);
        SaveScreen(box, ShotPath("message_long_lagoon.bmp"));
        Key(VK_RETURN);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_LE(area.bottom, buttons.top);
    EXPECT_GT(area.right - area.left, 100);
    EXPECT_GT(pages, 1) << "1024 bytes of text do not fit one page of the box";
    // A text of several pages opens on its first one.
    EXPECT_EQ(0, shownPage);
    EXPECT_TRUE(gapClean);
}
}  // namespace
