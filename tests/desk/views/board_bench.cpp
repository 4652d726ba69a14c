// Board benchmark: the time from a typed character (its WM_CHAR, from a real key stroke) to the
// end of the board's repaint, through the content's judging and the view host, on a long and a
// short lesson text of the shipped English set. Page turns play their wipe and are counted apart.
#include "desk/content/TypingContent.h"
#include "desk/keyboard/KeyLayout.h"
#include "views/ViewHostWnd.h"
#include "app/UserRecord.h"
#include "skin/TypingAspect.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Counter ticks per second. main sets it before the first stroke is timed, because Ms divides by
// it.
double g_freq = 0;
double Ms(LARGE_INTEGER a, LARGE_INTEGER b) { return (b.QuadPart - a.QuadPart) * 1000.0 / g_freq; }

// Empties the message queue and returns without waiting. TranslateMessage is what makes a WM_CHAR
// out of a key press, so without it no stroke would reach the timed branch of BenchDesk.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); LoadDefaults(); }
};

// The window that holds the host and takes the key strokes. A WM_CHAR is judged, handed to the
// host and painted inside one timed span, and the time is then filed by whether the page changed.
// While content is null the message goes to CWnd untimed.
class BenchDesk : public CWnd {
public:
    CViewHostWnd host;
    CTypingContent* content = nullptr;
    std::vector<double> inPage, turns;
    int keys = 0;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_CHAR && content) {
            LARGE_INTEGER t0, t1;
            QueryPerformanceCounter(&t0);
            // Read before the character is judged, so that comparing it after the repaint tells a
            // page turn from a stroke within the page.
            int page = host.Board().GetPage();
            WCHAR expected = 0;
            int pos = 0;
            content->TypeKey(static_cast<WCHAR>(w & 0xFF), &expected, &pos);
            host.SetTypedPos(pos);
            // Left to the queue, WM_PAINT would come only once nothing else was waiting, which is
            // after t1.
            host.Board().UpdateWindow();   // the repaint the keystroke asked for, now
            QueryPerformanceCounter(&t1);
            (host.Board().GetPage() == page ? inPage : turns).push_back(Ms(t0, t1));
            ++keys;
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

// Sends one key stroke and pumps until the desk has timed its WM_CHAR. Returns false if the
// keyboard layout has no key for the character or nothing arrives within five seconds.
bool PressKey(BenchDesk& desk, char c)
{
    SHORT scan = VkKeyScanA(c);
    if (scan == -1) return false;
    // VkKeyScanA packs the virtual key into the low byte and the shift state into the high byte,
    // where bit 0 is Shift.
    WORD vk = LOBYTE(scan);
    bool shift = (HIBYTE(scan) & 1) != 0;
    // Room for the longest stroke: Shift down, key down, key up, Shift up. An 'A' on a US keyboard
    // fills all four, an 'a' only two.
    INPUT in[4] = {};
    int n = 0;
    auto key = [&](WORD code, bool up) {
        in[n].type = INPUT_KEYBOARD;
        in[n].ki.wVk = code;
        in[n].ki.wScan = static_cast<WORD>(MapVirtualKeyA(code, 0));
        in[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++n;
    };
    if (shift) key(VK_SHIFT, false);
    key(vk, false);
    key(vk, true);
    if (shift) key(VK_SHIFT, true);
    int before = desk.keys;
    SendInput(n, in, sizeof(INPUT));
    DWORD start = GetTickCount();
    while (desk.keys == before) {
        // The unsigned difference stays right even when the tick count wraps to 0 during the wait.
        if (GetTickCount() - start > 5000) return false;
        Pump();
    }
    return true;
}

struct Stats { double median, worst; };
// Takes a copy because sorting reorders it. With an even count the median is the upper of the two
// middle values: {4, 1, 3, 2} sorts to 1, 2, 3, 4 and index 2 gives 3.
Stats Of(std::vector<double> v)
{
    if (v.empty()) return {0, 0};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// A lesson of the set, of this many characters.
bool LoadLesson(CTypingContent& content, int chars)
{
    CString name;
    return content.LoadKeyboardLesson(3, name, chars, FALSE, FALSE) != nullptr;
}
}

int main(int argc, char** argv)
{
    int keystrokes = argc > 1 ? atoi(argv[1]) : 3000;
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    g_freq = static_cast<double>(f.QuadPart);
    // The lesson set of the program folder (the current directory), on a copy: readers write.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string copy = std::string(temp) + "board_bench_English.btf";
    if (!CopyFileA("Tutorial\\English.btf", copy.c_str(), FALSE)) {
        fprintf(stderr, "Tutorial\\English.btf not found (run in the program folder)\n");
        return 2;
    }
    Aspect aspect;
    UserRecord user{};
    user.Color_CorrectText = RGB(192, 192, 192);
    user.Color_ErrorText = RGB(255, 0, 0);
    user.Color_Background = RGB(255, 255, 255);
    strcpy(user.Font_EngName, "Tahoma");
    user.Font_Size = 24;
    user.Intercharacter_Spacing = 2;
    user.Interrow_spacing = 20;
    user.AllowWordBreak = 1;
    user.SetUseBitCaret(1);
    strcpy(user.Tab_String, "TAB");
    strcpy(user.Space_String, "SP");

    printf("Board: typed character to the end of the repaint, %d keystrokes per text (every tenth wrong)\n",
           keystrokes);
    double medians[2] = {0, 0};
    // The long text must stay first: the ratio at the end divides medians[0] by medians[1].
    const int sizes[2] = {24000, 200};
    for (int t = 0; t < 2; ++t) {
        CTypingContent content;
        KeyLayout us;
        BuildUsLayout(us);
        content.m_kbFile.SetLayoutTables(us.MainBlock(), us.NumericPad(), MainBlockKeyCount(us.Header), KEY_PAD_KEYS);
        BOOL keyboard = FALSE;
        CString layout;
        if (!content.OpenLessonFile(copy.c_str(), &keyboard, layout) || !LoadLesson(content, sizes[t])) {
            fprintf(stderr, "the lesson did not load\n");
            return 2;
        }
        // Declared after content and so destroyed before it, which keeps the content alive as long
        // as the host that was given its address.
        BenchDesk desk;
        desk.CreateEx(0, nullptr, "Board benchmark", WS_POPUP | WS_VISIBLE, 0, 0, 720, 280, nullptr, nullptr);
        RECT rc{0, 0, 720, 280};
        desk.host.Create("View", WS_VISIBLE, rc, &desk, &aspect);
        desk.host.SetContentObject(&content);
        desk.host.SetContent(content.GetText(), content.GetLength(), content.GetTyped(), 0);
        desk.host.ApplyViewSettings(&user, nullptr);
        desk.content = &content;
        DWORD start = GetTickCount();
        // SendInput delivers to the focus of the foreground window, so both must be this desk
        // before the first stroke. The request is repeated until it takes effect.
        while (GetForegroundWindow() != desk.m_hWnd || GetFocus() != desk.m_hWnd) {
            desk.SetForegroundWindow();
            desk.SetFocus();
            Pump();
            Sleep(10);
            if (GetTickCount() - start > 5000) { fprintf(stderr, "no focus\n"); return 2; }
        }
        const int pages = desk.host.Board().GetPageCount();
        for (int k = 0; k < keystrokes; ++k) {
            if (content.GetTypedCount() >= content.GetLength()) {   // the short text starts again
                LoadLesson(content, sizes[t]);
                // The host gets the text pointers and length again after a reload, with the
                // position back at 0. This runs between strokes, so no measured time includes it.
                desk.host.SetContent(content.GetText(), content.GetLength(), content.GetTyped(), 0);
            }
            char c = static_cast<char>(content.GetCharAt(content.GetTypedCount()));
            // Strokes 9, 19, 29 and so on are wrong: 'x' is typed, or 'z' where 'x' is the
            // expected character.
            if (k % 10 == 9) c = c == 'x' ? 'z' : 'x';
            if (!PressKey(desk, c)) { fprintf(stderr, "key %d not delivered\n", k); return 2; }
        }
        Stats s = Of(desk.inPage), turn = Of(desk.turns);
        medians[t] = s.median;
        printf("  %5d characters (%d pages): within a page %zu keystrokes, median %.3f ms, worst %.3f ms; "
               "page turns %zu, median %.1f ms, worst %.1f ms\n",
               content.GetLength(), pages, desk.inPage.size(), s.median, s.worst, desk.turns.size(), turn.median,
               turn.worst);
        desk.DestroyWindow();
        Pump();
    }
    DeleteFileA(copy.c_str());
    double ratio = medians[1] > 0 ? medians[0] / medians[1] : 0;
    // Medians of 0.55 ms long and 0.50 ms short give a ratio of 1.10 and pass; 0.65 against 0.50
    // gives 1.30 and fails, though both are under 1 ms. The exit code is 0 or 1 accordingly, and 2
    // means the measurement could not run.
    bool ok = medians[0] <= 1.0 && medians[1] <= 1.0 && ratio <= 1.2;
    printf("Goal: median at most 1 ms, long text at most 20 %% slower than short: long/short %.2f -> %s\n", ratio,
           ok ? "met" : "NOT met");
    return ok ? 0 : 1;
}
