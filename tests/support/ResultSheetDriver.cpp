/*
 * Finds the result sheet of another process, reads it through its window handles and answers it
 * with mouse clicks at screen points. AnswerResultSheet runs the whole path: wait, read, choose,
 * set the save box, close, and on failure describe what was on the screen. No state is kept
 * between calls, so each step finds the page again from the sheet's handle. A click returns before
 * the other process has handled it, so the steps that click poll for the result and try up to
 * three times.
 */
#include "ResultSheetDriver.h"
#include "RealInput.h"

namespace {
struct Found { int id; HWND wnd; };
BOOL CALLBACK FindId(HWND wnd, LPARAM param)
{
    auto* f = reinterpret_cast<Found*>(param);
    // The first match is kept: the enumeration runs on to the end, and later windows with the same
    // id are ignored.
    if (GetDlgCtrlID(wnd) == f->id && !f->wnd) f->wnd = wnd;
    return TRUE;
}
HWND Descendant(HWND parent, int id)
{
    Found f{id, nullptr};
    // EnumChildWindows also visits children of children. That is needed here, as the accuracy text
    // lies in a page inside the sheet, where GetDlgItem on the sheet would not find it.
    EnumChildWindows(parent, FindId, reinterpret_cast<LPARAM>(&f));
    return f.wnd;
}
// The result page: the child dialog that holds the accuracy text.
HWND ResultPage(HWND sheet)
{
    HWND accuracy = Descendant(sheet, RESULT_ACCURACY);
    return accuracy ? GetParent(accuracy) : nullptr;
}
// For a failure message: the window under a control's click point, when it is not the control.
std::string UnderPoint(HWND control, bool atLeft)
{
    RECT rc{};
    GetWindowRect(control, &rc);
    // The same points that RealClick and RealClickCentre use, so the report describes the spot
    // that was clicked. A control from (100,40) to (180,60) gives (107,50) at the left and
    // (140,50) in the middle.
    POINT pt{atLeft ? rc.left + 7 : (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    HWND at = WindowFromPoint(pt);
    char cls[64] = "", text[64] = "";
    if (at) {
        GetClassNameA(at, cls, sizeof cls);
        GetWindowTextA(at, text, sizeof text);
    }
    GUITHREADINFO gi = {};
    gi.cbSize = sizeof gi;
    // If this call fails, the zeroed structure reads as no capture held.
    GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &gi);
    return std::string(" at (") + std::to_string(pt.x) + "," + std::to_string(pt.y) + "): " +
           (at == control ? std::string("the control") : std::string(cls) + " \"" + text + "\"") +
           (gi.hwndCapture ? ", capture held" : "") + (IsWindowEnabled(control) ? "" : ", disabled");
}
// BM_GETCHECK carries no pointers, so it works across processes. A null handle counts as not
// checked.
bool Checked(HWND button) { return button && SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RealClick(HWND wnd)
{
    RECT rc;
    // GetWindowRect gives screen coordinates, which ClickScreen expects.
    GetWindowRect(wnd, &rc);
    // Radio buttons and check boxes take the click on their box at the left.
    realinput::ClickScreen(POINT{rc.left + 7, (rc.top + rc.bottom) / 2});
}
void RealClickCentre(HWND wnd)
{
    RECT rc;
    GetWindowRect(wnd, &rc);
    realinput::ClickScreen(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}
// The control ids do not follow the order of the choices: choice 1 is id 1100 and choice 2 is id
// 1099. Values outside 0 to 2 give the desk button.
int ChoiceControl(int choice)
{
    switch (choice) {
    case SHEET_AGAIN: return RESULT_AGAIN;
    case SHEET_COMPREHENSIVE: return RESULT_COMPREHENSIVE;
    case SHEET_NEXT_LESSON: return RESULT_NEXT_LESSON;
    default: return RESULT_DESK;
    }
}
}  // namespace

HWND WaitForResultSheet(const KeyloomProcess& run, DWORD ms)
{
    HWND sheet = run.WaitForWindow("Result", ms);
    // The sheet zooms open: wait until its page is there and its place is settled.
    if (sheet) {
        // Starts empty, so a sheet with a real size needs at least two polls: the place is settled
        // when two in a row give the same rectangle.
        RECT last{};
        WaitUntil([&] {
            RECT now;
            GetWindowRect(sheet, &now);
            HWND page = ResultPage(sheet);
            const bool settled = EqualRect(&now, &last) && page && IsWindowVisible(page) && IsWindowEnabled(sheet);
            last = now;
            return settled;
        }, 10000);
        SetForegroundWindow(sheet);
        // The condition is never true, so this is a plain pause of 200 ms.
        WaitUntil([] { return false; }, 200);
    }
    return sheet;
}

ResultSheetView ReadResultSheet(HWND sheet)
{
    ResultSheetView v;
    v.sheet = sheet;
    v.page = ResultPage(sheet);
    // Without a page only the sheet handle is set; the texts stay empty and the choice stays -1.
    if (!v.page) return v;
    auto text = [&](int id) { return KeyloomProcess::WindowText(GetDlgItem(v.page, id)); };
    v.accuracy = text(RESULT_ACCURACY);
    v.grossSpeed = text(RESULT_GROSS);
    v.netSpeed = text(RESULT_NET);
    v.total = text(RESULT_TOTAL);
    v.duration = text(RESULT_DURATION);
    v.errorHits = text(RESULT_ERROR_HITS);
    v.comment = text(RESULT_COMMENT);   // the comment viewer keeps its text as its window text
    // The index in this array is the choice number, so the order must match the SHEET_ values.
    const int controls[] = {RESULT_AGAIN, RESULT_COMPREHENSIVE, RESULT_NEXT_LESSON, RESULT_DESK};
    for (int i = 0; i < 4; ++i)
        if (Checked(GetDlgItem(v.page, controls[i]))) v.choice = i;
    v.save = Checked(GetDlgItem(v.page, RESULT_SAVE));
    v.always = Checked(GetDlgItem(v.page, RESULT_ALWAYS));
    // Counts the direct children of the dialog class #32770, hidden ones included, since only one
    // tab's page shows at a time.
    for (HWND c = GetWindow(sheet, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[64] = "";
        GetClassNameA(c, cls, sizeof cls);
        if (std::string(cls) == "#32770") ++v.pages;
    }
    // These buttons belong to the sheet itself, not to the page.
    HWND ok = GetDlgItem(sheet, IDOK), close = GetDlgItem(sheet, IDCANCEL), extra = GetDlgItem(sheet, 3);
    v.okShown = ok && IsWindowVisible(ok);
    v.extraShown = extra && IsWindowVisible(extra);
    v.okText = KeyloomProcess::WindowText(ok);
    v.closeText = KeyloomProcess::WindowText(close);
    v.extraText = KeyloomProcess::WindowText(extra);
    return v;
}

bool PickResultChoice(HWND sheet, int choice)
{
    HWND page = ResultPage(sheet);
    HWND radio = page ? GetDlgItem(page, ChoiceControl(choice)) : nullptr;
    if (!radio || !IsWindowEnabled(radio)) return false;
    SetForegroundWindow(sheet);
    // A choice that is already checked gets no click and succeeds at once.
    for (int attempt = 0; attempt < 3 && !Checked(radio); ++attempt) {
        RealClick(radio);
        WaitUntil([&] { return Checked(radio); }, 4000);
    }
    return Checked(radio);
}

bool SetResultSaved(HWND sheet, bool save) { return SetResultBox(sheet, RESULT_SAVE, save); }

bool SetResultBox(HWND sheet, int control, bool on)
{
    HWND page = ResultPage(sheet);
    HWND box = page ? GetDlgItem(page, control) : nullptr;
    if (!box) return false;
    SetForegroundWindow(sheet);
    // The state is tested before each click because a click toggles the box: one click too many
    // would undo the answer.
    for (int attempt = 0; attempt < 3 && Checked(box) != on; ++attempt) {
        RealClick(box);
        WaitUntil([&] { return Checked(box) == on; }, 4000);
    }
    return Checked(box) == on;
}

bool CloseResultSheet(HWND sheet, bool ok)
{
    HWND button = GetDlgItem(sheet, ok ? IDOK : IDCANCEL);
    if (!button || !IsWindowVisible(button)) return false;
    SetForegroundWindow(sheet);
    // The sheet counts as closed when its window is destroyed or merely hidden, so both are
    // tested.
    for (int attempt = 0; attempt < 3 && IsWindow(sheet) && IsWindowVisible(sheet); ++attempt) {
        RealClickCentre(button);
        WaitUntil([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }, 10000);
    }
    return !IsWindow(sheet) || !IsWindowVisible(sheet);
}

ResultSheetView AnswerResultSheet(const KeyloomProcess& run, int choice, bool save)
{
    ResultSheetView v;
    HWND sheet = WaitForResultSheet(run);
    if (!sheet) {
        // Say what stood there instead, so that a sheet that never came can be told apart.
        v.failure = "no result sheet; windows:";
        for (HWND h : run.TopWindows()) {
            char cls[64] = "", text[64] = "";
            GetClassNameA(h, cls, sizeof cls);
            GetWindowTextA(h, text, sizeof text);
            v.failure += std::string(" ") + cls + " \"" + text + "\"" + (IsWindowVisible(h) ? "" : " (hidden)") +
                         (IsWindowEnabled(h) ? "" : " (disabled)");
        }
        KeyloomProcess::SaveScreenshot(GetDesktopWindow(), "no_result_sheet.bmp");
        return v;
    }
    // Read before the first click, so the choice and save fields show what the sheet offered, not
    // the answer given.
    v = ReadResultSheet(sheet);
    HWND page = ResultPage(sheet);
    // A negative choice leaves the radio buttons alone and goes straight to the save box. When the
    // choice fails, the save box is not touched.
    if (choice >= 0 && !PickResultChoice(sheet, choice)) {
        HWND radio = page ? GetDlgItem(page, ChoiceControl(choice)) : nullptr;
        v.failure = "choice" + (radio ? UnderPoint(radio, true) : std::string(" not found"));
    } else if (!SetResultSaved(sheet, save)) {
        HWND box = page ? GetDlgItem(page, RESULT_SAVE) : nullptr;
        v.failure = "save box" + (box ? UnderPoint(box, true) : std::string(" not found"));
    }
    // Closing is tried even after a failed step, and its own failure is added after a semicolon.
    if (!CloseResultSheet(sheet)) {
        HWND button = GetDlgItem(sheet, IDCANCEL);
        v.failure += (v.failure.empty() ? "" : "; ") + std::string("close") +
                     (button ? UnderPoint(button, false) : std::string(" not found"));
    }
    if (!v.failure.empty()) {
        // This list is taken after the attempt to close, so it shows what was left standing then.
        v.failure += "; windows:";
        for (HWND h : run.TopWindows()) {
            char cls[64] = "", text[64] = "";
            GetClassNameA(h, cls, sizeof cls);
            GetWindowTextA(h, text, sizeof text);
            v.failure += std::string(" ") + cls + " \"" + text + "\"" + (IsWindowEnabled(h) ? "" : " (disabled)");
        }
        KeyloomProcess::SaveScreenshot(sheet, "answer_failed.bmp");
    }
    v.answered = v.failure.empty();
    return v;
}
