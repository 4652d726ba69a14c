// Driving modal windows of the program inside a test: the window runs modally on the test's
// thread while a second thread waits for it and works it with real mouse clicks and keys
// (SendInput); screenshots of a window's place on the screen.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <thread>

void PumpMessages(int rounds = 8);
// A key pressed and released.
void Key(WORD vk);
void ClickAt(int x, int y);
void ClickOn(HWND wnd);
std::string WindowTextOf(HWND wnd);
// The screen where the window is, as a 24-bit BMP file.
bool SaveScreen(HWND wnd, const std::string& path);
// The visible dialog (#32770) of the given thread, waited for; NULL after ms.
HWND WaitForDialog(DWORD thread, DWORD ms = 10000);

// Runs driver(dialog) on a second thread while modal() runs here; the driver runs only when a
// dialog came up.
template <class Modal>
auto RunDriven(Modal modal, std::function<void(HWND)> driver)
{
    const DWORD self = GetCurrentThreadId();
    std::thread t([&] {
        if (HWND dialog = WaitForDialog(self)) driver(dialog);
    });
    auto result = modal();
    t.join();
    return result;
}

#ifdef KL_BUILD_DIR
// A file of the build's screenshot folder.
inline std::string ShotPath(const std::string& name)
{
    std::string dir = std::string(KL_BUILD_DIR) + "\\screenshots\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir + name;
}
#endif
