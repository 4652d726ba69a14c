// Drives the real Keyloom.exe for end-to-end tests: a private copy of a program folder, the
// process started from it, its top-level windows found by title or as message boxes, their texts
// read, commands and keys sent, pixels and screenshots taken, and the process stopped.
#pragma once
#include "TempDir.h"
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

class KeyloomProcess {
public:
    // Copies the assembled program folder (KL_PROGRAM_DIR) into a temporary folder.
    KeyloomProcess();
    ~KeyloomProcess();
    KeyloomProcess(const KeyloomProcess&) = delete;
    KeyloomProcess& operator=(const KeyloomProcess&) = delete;

    // The private program folder, ending with a backslash; change it before Start.
    const std::string& folder() const { return m_dir.path(); }
    std::string file(const std::string& rel) const { return m_dir.path() + rel; }
    void WriteFile(const std::string& rel, const std::string& bytes) const;
    void RemoveFile(const std::string& rel) const;

    bool Start();
    bool Running() const;
    // Waits for the process to end; returns its exit code, or -1 on a time-out.
    int WaitForExit(DWORD ms = 15000);
    // Ends the process by force.
    void Kill();

    // Visible top-level windows of the process.
    std::vector<HWND> TopWindows() const;
    // Waits for a visible top-level window of the process with exactly this title.
    HWND WaitForWindow(const std::string& title, DWORD ms = 15000) const;
    // Waits for a message box (a dialog of the system class) of the process.
    HWND WaitForMessageBox(DWORD ms = 15000) const;
    // The text of a message box; empty when the window is not one.
    static std::string MessageText(HWND box);
    // A message box of the program (or the system's).
    static bool IsMessageBox(HWND dialog);
    // The button texts of a dialog, in order (for message boxes: "&Yes", "&No", ...).
    static std::vector<std::string> ButtonTexts(HWND dialog);
    // Presses a dialog button by its command id (IDOK, IDYES, ...).
    static void PressButton(HWND dialog, int id);
    static std::string WindowText(HWND wnd);

    // Saves what the window shows as a 24-bit BMP file (another process's window is brought to
    // the top first).
    static bool SaveScreenshot(HWND wnd, const std::string& bmpPath);
    // A pixel of the window's client area as it is on the screen.
    static COLORREF ClientPixel(HWND wnd, int x, int y);
    // Every pixel of a window's client area as shown, row by row (0x00RRGGBB).
    static std::vector<DWORD> ClientPixels(HWND wnd);

private:
    TempDir m_dir;
    PROCESS_INFORMATION m_pi{};
};

// Waits until the condition holds, pumping this thread's messages; false on a time-out.
bool WaitUntil(const std::function<bool()>& condition, DWORD ms);
// The Wine user's application-data folder (where config.ini and the per-user copies live).
std::string AppDataFolder();
