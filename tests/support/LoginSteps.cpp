/*
 * Takes a started program from its login dialog to the main window by polling its top-level
 * windows and answering whichever one is up, then closes the lesson choice.
 */
#include "LoginSteps.h"

HWND LogInThroughDialog(KeyloomProcess& run, const std::string& name)
{
    HWND login = run.WaitForWindow("Login");
    if (!login) return nullptr;
    HWND combo = GetDlgItem(login, 1024);
    if (combo) SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    KeyloomProcess::PressButton(login, 1022);
    // A new name: the question to make the account, then the new user's choices.
    HWND main = nullptr;
    // The windows may come in any order or not at all, so each poll looks at them afresh; a window
    // still open at the next poll is answered again.
    WaitUntil([&] {
        for (HWND h : run.TopWindows()) {
            const std::string title = KeyloomProcess::WindowText(h);
            if (title == "Keyloom") { main = h; return true; }
            if (KeyloomProcess::IsMessageBox(h)) KeyloomProcess::PressButton(h, IDYES);
            else if (title == "New user") KeyloomProcess::PressButton(h, IDOK);
        }
        return !run.Running();
    }, 20000);
    if (main) CancelStartupLessonChoice(run);
    return main;
}

bool CancelStartupLessonChoice(KeyloomProcess& run, DWORD ms)
{
    HWND choice = run.WaitForWindow("Train data choise", ms);
    if (!choice) return false;
    KeyloomProcess::PressButton(choice, IDCANCEL);
    // A hidden window counts as closed, just like a destroyed one.
    return WaitUntil([&] { return !IsWindow(choice) || !IsWindowVisible(choice); }, 10000);
}
