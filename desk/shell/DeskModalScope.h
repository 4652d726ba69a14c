// CDeskModalScope: what every modal window of the typing desk runs inside. A desk handler that
// runs a modal loop (a message box, a sheet, a choice dialog, a file dialog, a print preview)
// opens one on the stack around it, and so must every later window the desk opens: the choice
// dialogs, the option and configuration sheets, the statistics sheet and the print previews.
//
//     CDeskModalScope modal(desk, CDeskModalScope::KEEP_KEY_DELAY);
//     const INT_PTR answer = sheet.DoModal();
//     if (modal.QuitHeld()) return;          // the program is about to quit: start nothing
//     ... act on the answer ...
//
// While a scope lives:
// - the exercise clock and the shown game stand still; when the scope ends they get back the
//   pause state they had before, unless the exercise ended or another one began meanwhile;
// - the desk takes no keystroke, no command and no clock limit; a limit reached meanwhile ends
//   the exercise once, when the outermost scope ends;
// - a quit that arrives (WM_CLOSE or Close to the frame, the Quit command, Esc's quit, the end
//   of the session) is held, because destroying the frame would free the desk under the running
//   loop and the handler that runs it. When the outermost scope ends the held quit is posted to
//   the frame, which saves and quits once the handler has returned.
// With KEEP_KEY_DELAY (the option sheets) the time the window was open is not charged to the
// next key either: m_dwLastStroke moves forward by it. Scopes nest; only the outermost one
// carries out what was held. UI thread only.
#pragma once
#include <windows.h>

class CTypingDeskWnd;

class CDeskModalScope {
public:
    enum Flags { CHARGE_OPEN_TIME = 0, KEEP_KEY_DELAY = 1 };

    explicit CDeskModalScope(CTypingDeskWnd& desk, UINT flags = CHARGE_OPEN_TIME);
    ~CDeskModalScope();
    CDeskModalScope(const CDeskModalScope&) = delete;
    CDeskModalScope& operator=(const CDeskModalScope&) = delete;

    // A quit arrived while this or an outer scope lived (or has been posted already): the code
    // after the window starts nothing new.
    BOOL QuitHeld() const;

private:
    CTypingDeskWnd& m_desk;
    int m_nExercise;                 // the desk's exercise when the scope opened
    BOOL m_bClockRunning, m_bClockPaused;
    BOOL m_bGameShown, m_bGamePaused;
    DWORD m_dwOpened = 0;            // tick count at opening when the key delay is kept, else 0
};
