/*
 * Uses a named shared section of one LONG both as the single-copy mark and as the slot for a
 * window handle. Claim has to come before Publish, which writes only through the view that Claim
 * mapped. A later process reads the slot with RunningWindow and can hand the result to
 * BringWindowForward.
 */
#include "SingleInstance.h"

CSingleInstance::~CSingleInstance()
{
    if (m_pWindow) UnmapViewOfFile(m_pWindow);
    if (m_hMark) CloseHandle(m_hMark);
}

BOOL CSingleInstance::Claim(const char* name)
{
    if (m_hMark) return TRUE;
    HANDLE mark = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), name);
    // Without the mark (no such object can be made) the copy starts, as it would have before.
    if (!mark) return TRUE;
    // Creation also succeeds on an existing name, so only the last error, read before any other
    // call, tells a second copy from the first.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mark);
        return FALSE;
    }
    m_hMark = mark;
    m_pWindow = static_cast<LONG*>(MapViewOfFile(mark, FILE_MAP_WRITE, 0, 0, sizeof(LONG)));
    return TRUE;
}

void CSingleInstance::Publish(HWND window)
{
    // Window handles are 32-bit values in every process.
    if (m_pWindow) InterlockedExchange(m_pWindow, static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)));
}

HWND CSingleInstance::RunningWindow(const char* name)
{
    HANDLE mark = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
    if (!mark) return nullptr;
    HWND window = nullptr;
    if (auto* word = static_cast<LONG*>(MapViewOfFile(mark, FILE_MAP_READ, 0, 0, sizeof(LONG)))) {
        window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(*word));
        UnmapViewOfFile(word);
    }
    CloseHandle(mark);
    // The slot is zero until Publish runs, and its window may be gone.
    return window && IsWindow(window) ? window : nullptr;
}

void BringWindowForward(HWND window)
{
    if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
    HWND front = GetLastActivePopup(window);
    if (!front || !IsWindowVisible(front)) front = window;
    SetFocus(front);
    SetForegroundWindow(front);
}
