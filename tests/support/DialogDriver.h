// Driving modal windows of the program inside a test: the window runs modally on the test's
// thread while a second thread waits for it and works it with real mouse clicks and keys
// (SendInput); screenshots of a window's place on the screen.
#pragma once
#include "Screenshots.h"
#include <windows.h>
#include <functional>
#include <string>
#include <thread>

// Dispatches this thread's messages for a while; pre, when given, sees each message first and
// keeps it when it answers TRUE (a modeless dialog's keys).
void PumpMessages(int rounds = 8, BOOL (*pre)(MSG*) = nullptr);
// One key going down or up (arrows and the keys above them as extended keys); nothing waited.
void SendKeyEvent(WORD vk, bool up);
// A key pressed and released, with a modifier held around it when given.
void Key(WORD vk, WORD modifier = 0);
// Caps Lock turned off with a real key press when a run left it on: typed letters keep their case.
void CapsLockOff();
// The mouse moved to a point of the screen, a left button going down or up; nothing waited.
void MouseTo(int x, int y);
void MouseButton(bool up);
void ClickAt(int x, int y);
// A click in the middle of the window, moved dx pixels to the right.
void ClickOn(HWND wnd, int dx = 0);
POINT CentreOf(HWND wnd);
std::string WindowTextOf(HWND wnd);
// A part of the screen (popups included), or the screen where the window is, as a 24-bit BMP.
bool SaveScreen(const RECT& rc, const std::string& path);
bool SaveScreen(HWND wnd, const std::string& path);
// The visible dialog (#32770) of the given thread, waited for; NULL after ms. With except: a
// dialog other than that one (a message box over a sheet).
HWND WaitForDialog(DWORD thread, DWORD ms = 10000);
HWND WaitForDialog(DWORD thread, HWND except, DWORD ms = 10000);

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

