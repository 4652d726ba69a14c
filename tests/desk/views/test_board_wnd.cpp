// The typing board and the view host in a test window under Wine: a real lesson set, keys typed
// with SendInput, pixels and screenshots of what the board shows.
#include "../content/LessonTestUtil.h"
#include "KeyloomProcess.h"
#include "desk/content/TypingContent.h"
#include "views/ViewHostWnd.h"
#include "app/UserRecord.h"
#include "skin/TypingAspect.h"
#include "Screenshots.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
const COLORREF kNormal = RGB(0, 0, 160), kCorrect = RGB(0, 150, 0), kError = RGB(230, 0, 0);

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps with translation (key strokes become WM_CHAR) until the condition holds.
bool PumpUntil(const std::function<bool()>& condition, DWORD ms)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > ms) return false;
        Pump();
        Sleep(1);
    }
    return true;
}

struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

// The clock as the host sees it; records every pause and resume.
struct FakeClock : CPageTurnClock {
    bool running = true, paused = false;
    std::vector<int> calls;   // 1 pause, 0 resume
    BOOL IsRunningUnpaused() const override { return running && !paused; }
    BOOL Pause(BOOL on) override
    {
        if (!running) return FALSE;
        calls.push_back(on ? 1 : 0);
        paused = on != 0;
        return TRUE;
    }
};

UserRecord ViewUser()
{
    UserRecord u{};
    u.Color_NormalText = kNormal;
    u.Color_CorrectText = kCorrect;
    u.Color_ErrorText = kError;
    u.Color_Background = RGB(255, 255, 255);
    strcpy(u.Font_Name, "\xCB\xCE\xCC\xE5");
    strcpy(u.Font_EngName, "Tahoma");
    u.Font_Size = 24;
    u.Intercharacter_Spacing = 2;
    u.Interrow_spacing = 20;
    u.AllowWordBreak = 1;
    u.SetUseBitCaret(1);
    strcpy(u.Tab_String, "TAB");
    strcpy(u.Space_String, "SP");
    return u;
}

// A top-level window with the view host inside; typed characters are judged by the content and
// their new position handed to the host, as the desk does.
class DeskStandIn : public CWnd {
public:
    CViewHostWnd host;
    CTypingContent* content = nullptr;
    int keys = 0;

    COLORREF back = RGB(96, 96, 96);
    bool Make(CTypingAspect& aspect, const char* title, int width, int height, DWORD hostStyle = 0)
    {
        back = aspect.m_crMainBack;
        if (!CreateEx(0, nullptr, title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 30, 30, width, height, nullptr, nullptr))
            return false;
        RECT rc;
        GetClientRect(&rc);
        InflateRect(&rc, -8, -8);
        if (!host.Create("View", WS_VISIBLE | hostStyle, rc, this, &aspect)) return false;
        // Key strokes go to the focus once the window is the foreground one, which Wine settles
        // a little after the window is mapped.
        return WaitUntil([&] {
            SetForegroundWindow();
            SetFocus();
            return GetForegroundWindow() == m_hWnd && GetFocus() == m_hWnd;
        }, 5000);
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_CHAR && content) {
            WCHAR expected = 0;
            int pos = 0;
            content->TypeKey(static_cast<WCHAR>(w & 0xFF), &expected, &pos);
            host.SetTypedPos(pos);
            ++keys;
            return 0;
        }
        if (msg == WM_ERASEBKGND) {
            RECT rc;
            GetClientRect(&rc);
            CDC dc;
            dc.Attach(reinterpret_cast<HDC>(w));
            dc.FillSolidRect(rc, back);
            return 1;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

// Types the characters with real key strokes.
void TypeKeys(DeskStandIn& desk, const std::string& chars)
{
    for (char c : chars) {
        SHORT scan = VkKeyScanA(c);
        ASSERT_NE(-1, scan) << c;
        WORD vk = LOBYTE(scan);
        bool shift = (HIBYTE(scan) & 1) != 0;
        std::vector<INPUT> in;
        auto key = [&](WORD code, bool up) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = code;
            i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(code, 0));
            i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            in.push_back(i);
        };
        if (shift) key(VK_SHIFT, false);
        key(vk, false);
        key(vk, true);
        if (shift) key(VK_SHIFT, true);
        int before = desk.keys;
        SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
        ASSERT_TRUE(PumpUntil([&] { return desk.keys > before; }, 5000)) << "key " << c;
    }
    Pump();
}

// Pixels of exactly this colour inside the rectangle of the window's client area.
int CountColor(HWND wnd, const RECT& rc, COLORREF color)
{
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return 0;
    HDC dc = GetDC(wnd);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, dc, rc.left, rc.top, SRCCOPY);
    GdiFlush();
    int count = 0;
    const DWORD want = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    const DWORD* p = static_cast<const DWORD*>(bits);
    for (int i = 0; i < w * h; ++i)
        if ((p[i] & 0xFFFFFF) == want) ++count;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(wnd, dc);
    return count;
}

// What the window's client area shows, pixel by pixel.

// After keystrokes repainted only their lines, the board looks as a whole repaint draws it.
void ExpectSameAsWholeRepaint(CViewHostWnd& host)
{
    CTypingBoardWnd& board = host.Board();
    board.UpdateWindow();
    std::vector<DWORD> typed = KeyloomProcess::ClientPixels(board.m_hWnd);
    host.RedrawView();
    board.UpdateWindow();
    std::vector<DWORD> whole = KeyloomProcess::ClientPixels(board.m_hWnd);
    ASSERT_EQ(typed.size(), whole.size());
    size_t differ = 0;
    for (size_t i = 0; i < typed.size(); ++i) differ += typed[i] != whole[i];
    EXPECT_EQ(0u, differ);
}

// The cell of the character at a text offset on the board's current page (client coordinates).
RECT CharCell(CTypingBoardWnd& board, int offset)
{
    const CBoardLayout& layout = board.Layout();
    BoardLine line;
    int pos = board.GetPageStart();
    int step = board.m_bSingleLine ? board.LineHeight() + board.LineGap()
                                   : 2 * board.LineHeight() + board.LineGap() + 2;
    int y = board.TextArea().top + board.LineGap();
    for (int i = 0; i < board.GetLinesPerPage(); ++i, y += step) {
        int n = layout.LayoutLine(pos, line);
        if (n == 0) break;
        if (offset < pos + n) {
            int x = board.TextArea().left + line.x[offset - pos];
            return RECT{x, y, board.TextArea().left + line.x[offset - pos + 1], y + board.LineHeight()};
        }
        pos += n;
    }
    return RECT{0, 0, 0, 0};
}

RECT Inset(RECT rc, int dx)
{
    InflateRect(&rc, -dx, 0);
    return rc;
}

RECT Below(RECT rc, int lineHeight)
{
    OffsetRect(&rc, 0, lineHeight + 2);
    return rc;
}

// Content of the shipped English lesson set.
struct EnglishLesson {
    TempDir dir;
    CTypingContent content;
    bool Load(int lesson, int chars)
    {
        std::string path = dir.write("English.btf", TempDir::read(std::string(KL_PROGRAM_DIR) + "\\Tutorial\\English.btf"));
        KeyLayout us;
        BuildUsLayout(us);
        content.m_kbFile.SetLayoutTables(us.MainBlock(), us.NumericPad(), MainBlockKeyCount(us.Header), KEY_PAD_KEYS);
        content.SetRandomSource(TestRandom);
        BOOL keyboard = FALSE;
        CString layout, name;
        if (!content.OpenLessonFile(path.c_str(), &keyboard, layout)) return false;
        return content.LoadKeyboardLesson(lesson, name, chars, FALSE, FALSE) != nullptr;
    }
    // The next n characters to type, right.
    std::string Next(int n) const
    {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(content.GetCharAt(content.GetTypedCount() + i));
        return s;
    }
};

// A character other than the expected one.
char Wrong(char expected) { return expected == 'x' ? 'z' : 'x'; }
}

TEST(TypingBoardWindow, TypedCharactersShowCorrectWrongAndUntyped)
{
    Aspect aspect;
    aspect.LoadDefaults();
    EnglishLesson lesson;
    ASSERT_TRUE(lesson.Load(0, 200));
    DeskStandIn desk;
    ASSERT_TRUE(desk.Make(aspect, "Typing board", 640, 300));
    UserRecord user = ViewUser();
    CViewHostWnd& host = desk.host;
    host.SetContentObject(&lesson.content);
    host.SetContent(lesson.content.GetText(), lesson.content.GetLength(), lesson.content.GetTyped(), 0);
    host.ApplyViewSettings(&user, nullptr);
    desk.content = &lesson.content;
    Pump();
    CTypingBoardWnd& board = host.Board();
    const int pages = board.GetPageCount();
    ASSERT_GT(pages, 1);

    std::string right = lesson.Next(3);
    TypeKeys(desk, right);
    std::string next = lesson.Next(2);
    TypeKeys(desk, std::string{Wrong(next[0]), Wrong(next[1])});
    ASSERT_EQ(5, lesson.content.GetTypedCount());
    EXPECT_EQ(0, board.GetPage());
    EXPECT_EQ(pages, board.GetPageCount());   // typing rebuilds no page
    board.UpdateWindow();

    struct Probe { int offset; COLORREF shown; COLORREF absent; } probes[] = {
        {0, kCorrect, kNormal}, {2, kCorrect, kError}, {3, kError, kCorrect}, {5, kNormal, kCorrect},
    };
    for (const Probe& p : probes) {
        if (lesson.content.GetCharAt(p.offset) == L' ') continue;
        RECT cell = Inset(CharCell(board, p.offset), 1);
        EXPECT_GT(CountColor(board.m_hWnd, cell, p.shown), 0) << "offset " << p.offset;
        EXPECT_EQ(0, CountColor(board.m_hWnd, cell, p.absent)) << "offset " << p.offset;
    }
    // The caret marker stands over the next character.
    RECT next5 = CharCell(board, 5);
    EXPECT_EQ(next5.left, board.GetCaretPos().x);
    // The lines the keystrokes repainted match a whole repaint.
    ExpectSameAsWholeRepaint(host);
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(desk.m_hWnd, ShotPath("board_typed.bmp")));
    desk.DestroyWindow();
}

TEST(TypingBoardWindow, TypingPastThePageTurnsItWithoutClockTime)
{
    Aspect aspect;
    aspect.LoadDefaults();
    EnglishLesson lesson;
    ASSERT_TRUE(lesson.Load(1, 400));
    DeskStandIn desk;
    ASSERT_TRUE(desk.Make(aspect, "Typing board - page turn", 560, 190));
    UserRecord user = ViewUser();
    FakeClock clock;
    CViewHostWnd& host = desk.host;
    host.SetClock(&clock);
    host.SetContentObject(&lesson.content);
    host.SetContent(lesson.content.GetText(), lesson.content.GetLength(), lesson.content.GetTyped(), 0);
    host.ApplyViewSettings(&user, nullptr);
    desk.content = &lesson.content;
    Pump();
    CTypingBoardWnd& board = host.Board();
    ASSERT_GE(board.GetPageCount(), 4);
    const int secondPage = board.Layout().PageStart(1);

    TypeKeys(desk, lesson.Next(secondPage - 1));
    EXPECT_EQ(0, board.GetPage());
    EXPECT_TRUE(clock.calls.empty());
    TypeKeys(desk, lesson.Next(1));
    EXPECT_EQ(1, board.GetPage());
    EXPECT_EQ(secondPage, board.GetPageStart());
    EXPECT_EQ((std::vector<int>{1, 0}), clock.calls);   // paused for the turn, resumed after it
    TypeKeys(desk, std::string{Wrong(lesson.Next(1)[0])} + lesson.Next(1));
    EXPECT_EQ(2u, clock.calls.size());
    board.UpdateWindow();
    RECT wrongCell = CharCell(board, secondPage);
    EXPECT_GT(CountColor(board.m_hWnd, wrongCell, kError), 0);
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(desk.m_hWnd, ShotPath("board_page_turn.bmp")));
    // Typing across a line end of the new page repaints both lines.
    const int lineEnd = secondPage + [&] { BoardLine l; return board.Layout().LayoutLine(secondPage, l); }();
    TypeKeys(desk, lesson.Next(lineEnd - lesson.content.GetTypedCount() + 2));
    EXPECT_EQ(1, board.GetPage());
    ExpectSameAsWholeRepaint(host);

    // A stopped clock is left alone; so is one that is already paused.
    for (bool running : {false, true}) {
        clock.calls.clear();
        clock.running = running;
        clock.paused = running;
        int page = board.GetPage();
        host.SetTypedPos(board.Layout().PageStart(page + 1));
        EXPECT_EQ(page + 1, board.GetPage());
        EXPECT_TRUE(clock.calls.empty());
    }
    desk.DestroyWindow();
}

TEST(TypingBoardWindow, EveryWipeKeepsItsLengthWhenASleepLastsATimerTick)
{
    Aspect aspect;
    aspect.LoadDefaults();
    EnglishLesson lesson;
    ASSERT_TRUE(lesson.Load(1, 400));
    DeskStandIn desk;
    ASSERT_TRUE(desk.Make(aspect, "Typing board - wipes", 560, 190));
    UserRecord user = ViewUser();
    CViewHostWnd& host = desk.host;
    host.SetContentObject(&lesson.content);
    host.SetContent(lesson.content.GetText(), lesson.content.GetLength(), lesson.content.GetTyped(), 0);
    host.ApplyViewSettings(&user, nullptr);
    Pump();
    CTypingBoardWnd& board = host.Board();
    RECT rc;
    board.GetClientRect(&rc);
    const int w = rc.right, h = rc.bottom;
    // A clock that moves only when the wipe sleeps, and every sleep lasts a whole tick.
    LONGLONG now = 0;
    WipeClock tick;
    tick.nowUs = [&] { return now; };
    tick.sleepMs = [&](DWORD) { now += 15625; };
    board.SetWipeClock(tick);
    const int steps[4] = {w / 5 + 1, h / 5 + 1, h / 5, static_cast<int>(PushWipeOffsets(w, 5).size())};
    for (int effect = 0; effect < 4; ++effect) {
        now = 0;
        board.m_bPageEffect = 0;
        board.ShowPage(effect % 2 ? 1 : 2);
        board.UpdateWindow();
        const std::vector<DWORD> page = KeyloomProcess::ClientPixels(board.m_hWnd);
        ASSERT_TRUE(board.PlayWipe(effect)) << effect;
        EXPECT_LE(now, steps[effect] * 2000LL) << "effect " << effect << " outlasts its steps";
        EXPECT_GE(now, steps[effect] * 2000LL - 2 * 15625) << "effect " << effect << " is cut short";
        EXPECT_TRUE(page == KeyloomProcess::ClientPixels(board.m_hWnd)) << "effect " << effect << " ends on the whole page";
    }
    desk.DestroyWindow();
}

TEST(TypingBoardWindow, TwoLineViewShowsTypedCharactersUnderTheSource)
{
    Aspect aspect;
    aspect.LoadDefaults();
    EnglishLesson lesson;
    ASSERT_TRUE(lesson.Load(0, 200));
    DeskStandIn desk;
    ASSERT_TRUE(desk.Make(aspect, "Typing board - two lines", 640, 300));
    UserRecord user = ViewUser();
    CViewHostWnd& host = desk.host;
    host.SetContentObject(&lesson.content);
    host.SetContent(lesson.content.GetText(), lesson.content.GetLength(), lesson.content.GetTyped(), 0);
    host.ApplyViewSettings(&user, nullptr);
    const int singleLines = host.Board().GetLinesPerPage();
    user.SetDoubleLineView(1);
    host.ApplyViewSettings(&user, nullptr);
    desk.content = &lesson.content;
    Pump();
    CTypingBoardWnd& board = host.Board();
    EXPECT_EQ(0, board.m_bSingleLine);
    EXPECT_LT(board.GetLinesPerPage(), singleLines);

    std::string text = lesson.Next(4);
    TypeKeys(desk, text.substr(0, 2) + std::string{Wrong(text[2])});
    board.UpdateWindow();
    const int h = board.LineHeight();
    struct Probe { int offset; COLORREF source; COLORREF typed; } probes[] = {
        {0, kNormal, kCorrect}, {2, kNormal, kError}, {3, kNormal, CLR_INVALID},
    };
    for (const Probe& p : probes) {
        if (lesson.content.GetCharAt(p.offset) == L' ') continue;
        RECT cell = Inset(CharCell(board, p.offset), 1);
        EXPECT_GT(CountColor(board.m_hWnd, cell, p.source), 0) << p.offset;
        RECT under = Below(cell, h);
        for (COLORREF c : {kCorrect, kError}) {
            if (c == p.typed) EXPECT_GT(CountColor(board.m_hWnd, under, c), 0) << p.offset;
            else EXPECT_EQ(0, CountColor(board.m_hWnd, under, c)) << p.offset;
        }
    }
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(desk.m_hWnd, ShotPath("board_two_lines.bmp")));
    desk.DestroyWindow();
}

// TAB and blank boxes, the Enter symbol, and a wrongly typed blank without a label, in the
// built-in look and in the Lagoon skin.
TEST(TypingBoardWindow, WhitespaceGlyphsInBothLooks)
{
    TempDir skins;
    ASSERT_TRUE(CopyTree(std::string(KL_PROGRAM_DIR) + "\\skin\\Lagoon", skins.path() + "Lagoon"));
    static const WCHAR text[] = L"if (a)\r\tb = c;\rend of it\r";
    const int length = static_cast<int>(wcslen(text));
    struct Look { const char* shot; bool skin; bool labels; } looks[] = {
        {"board_glyphs_builtin.bmp", false, true},
        {"board_glyphs_lagoon.bmp", true, true},
        {"board_glyphs_nolabels.bmp", false, false},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.shot);
        Aspect aspect;
        aspect.LoadDefaults();
        if (look.skin) {
            ASSERT_TRUE(aspect.LoadSkin((skins.path() + "Lagoon\\skin.ini").c_str()));
        }
        CTypingContent content;
        WCHAR typed[64] = L"if (a)\r\tb =x";   // the blank before "c" typed wrongly
        DeskStandIn desk;
        ASSERT_TRUE(desk.Make(aspect, "Typing board - glyphs", 560, 290, WS_CAPTION));
        UserRecord user = ViewUser();
        if (!look.labels) {
            user.Tab_String[0] = 0;
            user.Space_String[0] = 0;
        }
        CViewHostWnd& host = desk.host;
        host.SetContentObject(&content);
        host.SetContent(text, length, typed, 0);
        host.ApplyViewSettings(&user, nullptr);
        host.SetTypedPos(12);
        Pump();
        CTypingBoardWnd& board = host.Board();
        board.UpdateWindow();
        // The blank of "if (a)", the TAB of the second line, the wrong blank at 11.
        RECT blank = Inset(CharCell(board, 2), 3), tab = Inset(CharCell(board, 7), 3),
             wrongBlank = CharCell(board, 11);
        if (look.labels) {
            EXPECT_GT(CountColor(board.m_hWnd, blank, kCorrect), 0);
            EXPECT_GT(CountColor(board.m_hWnd, tab, kCorrect), 0);
        } else {
            EXPECT_EQ(0, CountColor(board.m_hWnd, blank, kCorrect));
            EXPECT_EQ(0, CountColor(board.m_hWnd, tab, kCorrect));
            EXPECT_GT(CountColor(board.m_hWnd, wrongBlank, kError), 0);   // outlined in the error colour
        }
        // The Enter symbol after "if (a)" in the typed colour, and after "c;" untyped.
        EXPECT_GT(CountColor(board.m_hWnd, CharCell(board, 6), kCorrect), 0);
        EXPECT_GT(CountColor(board.m_hWnd, CharCell(board, 14), kNormal), 0);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(desk.m_hWnd, ShotPath(look.shot)));
        // Keystrokes over boxes, the Enter symbol and a line end repaint only their places, and
        // leave the same picture as a whole repaint, backwards too.
        ExpectSameAsWholeRepaint(host);
        for (int pos : {13, 14, 15, 14, 6, 7, 8, 7}) {
            host.SetTypedPos(pos);
            ExpectSameAsWholeRepaint(host);
        }
        desk.DestroyWindow();
        Pump();
    }
}

// Chinese text breaks after any character; in the two-line view a double-byte character typed
// for a single-byte one stands in the half-width font under it.
TEST(TypingBoardWindow, ChineseTextInTheTwoLineView)
{
    Aspect aspect;
    aspect.LoadDefaults();
    static const WCHAR text[] = L"\x6253\x5B57\x7EC3\x4E60\xFF0C\x952E\x76D8\x6307\x6CD5\x3002" L"abc "
                                L"\x8F93\x5165\x6CD5\x7684\x7F16\x7801\x662F\x4E94\x7B14\x3002";
    const int length = static_cast<int>(wcslen(text));
    WCHAR typed[64] = L"\x6253\x5B57\x7EC3\x4EBA\xFF0C\x952E\x76D8\x6307\x6CD5\x3002\x4E2D";
    DeskStandIn desk;
    ASSERT_TRUE(desk.Make(aspect, "Typing board - Chinese", 560, 300));
    UserRecord user = ViewUser();
    user.SetDoubleLineView(1);
    CTypingContent content;   // not English: the Chinese face
    CViewHostWnd& host = desk.host;
    host.SetContentObject(&content);
    host.SetContent(text, length, typed, 0);
    host.ApplyViewSettings(&user, nullptr);
    host.SetTypedPos(11);
    Pump();
    CTypingBoardWnd& board = host.Board();
    board.UpdateWindow();
    const CBoardLayout& layout = board.Layout();
    BoardLine line;
    int first = layout.LayoutLine(0, line);
    EXPECT_LT(first, length);
    // A line of Chinese may end after any character, even with word break on.
    EXPECT_NE(L' ', text[first - 1]);
    RECT wrong = CharCell(board, 3), half = CharCell(board, 10);
    EXPECT_GT(CountColor(board.m_hWnd, Below(wrong, board.LineHeight()), kError), 0);
    EXPECT_GT(CountColor(board.m_hWnd, Below(half, board.LineHeight()), kError), 0);
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(desk.m_hWnd, ShotPath("board_chinese_two_lines.bmp")));
    ExpectSameAsWholeRepaint(host);
    for (int pos : {10, 9, 10, 11, first, first + 1, first}) {
        host.SetTypedPos(pos);
        ExpectSameAsWholeRepaint(host);
    }
    desk.DestroyWindow();
}
