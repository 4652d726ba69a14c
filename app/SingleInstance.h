// One copy of the program at a time. The first copy holds a named mark from the first step of its
// start-up for its whole run and keeps in it the window that stands for it: the login dialog, then
// the main window. A later start finds the mark, brings that window forward and ends; this also
// finds a copy that is still at its login, which has no window of the product's title yet. The
// system drops the mark with the process, however the process ends.
#pragma once
#include <windows.h>

class CSingleInstance {
public:
    CSingleInstance() = default;
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // TRUE when no other copy holds the mark of this name; this copy holds it from then on.
    BOOL Claim(const char* name);
    // The window a later start brings forward.
    void Publish(HWND window);

    // The window published by the copy that holds the mark; NULL when there is no such copy or
    // it has published none yet.
    static HWND RunningWindow(const char* name);

private:
    HANDLE m_hMark = nullptr;
    LONG* m_pWindow = nullptr;   // the mark's shared word: the published window
};

// Brings another copy's window to the front, or what it shows over that window (a message box,
// a modal dialog).
void BringWindowForward(HWND window);
