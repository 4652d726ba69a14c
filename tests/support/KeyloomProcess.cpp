/*
 * Runs the program from a private folder copy and works it from outside through its process handle
 * and window handles. Start fills m_pi, on which Running, WaitForExit, TopWindows and Kill all
 * depend; Kill closes the handles and clears it again. The waits for windows repeat TopWindows
 * inside WaitUntil and give up early once the process has ended. Reading texts, pressing buttons
 * and taking pictures are static and need only a window handle.
 */
#include "KeyloomProcess.h"
#include <shlobj.h>
#include <fstream>

bool WaitUntil(const std::function<bool()>& condition, DWORD ms)
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The condition is tested before the clock, so it gets one try even with ms at 0.
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start > ms) return false;
        // Keeps windows of the waiting thread alive; messages sent to them from other threads are
        // also handled during PeekMessageA.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(50);
    }
}

std::string AppDataFolder()
{
    char path[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, FALSE);
    return path;
}

KeyloomProcess::KeyloomProcess() { CopyTree(KL_PROGRAM_DIR, m_dir.path()); }

KeyloomProcess::~KeyloomProcess()
{
    // Runs before the member m_dir is destroyed, so the process is stopped while its folder object
    // still exists.
    Kill();
    // Give the system a moment to let go of the program's files.
    WaitUntil([] { return true; }, 0);
}

void KeyloomProcess::WriteFile(const std::string& rel, const std::string& bytes) const
{
    std::ofstream out(file(rel), std::ios::binary);
    out << bytes;
}

void KeyloomProcess::RemoveFile(const std::string& rel) const
{
    // DeleteFileA refuses a read-only file, so the attributes are reset first.
    SetFileAttributesA(file(rel).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(file(rel).c_str());
}

bool KeyloomProcess::Start()
{
    std::string exe = file("Keyloom.exe");
    // The quotes keep a path with spaces together as one argument.
    std::string cmd = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // Started from another folder: the program must find its own.
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    return CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, tmp, &si, &m_pi) != FALSE;
}

bool KeyloomProcess::Running() const
{
    // A wait of zero only asks for the state: a time-out means the process has not ended. Without
    // a handle, before Start or after Kill, the answer is false.
    return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

int KeyloomProcess::WaitForExit(DWORD ms)
{
    // A process that was not started also gives -1, just like a time-out.
    if (!m_pi.hProcess) return -1;
    if (WaitForSingleObject(m_pi.hProcess, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_pi.hProcess, &code);
    return static_cast<int>(code);
}

void KeyloomProcess::Kill()
{
    if (!m_pi.hProcess) return;
    if (Running()) {
        TerminateProcess(m_pi.hProcess, 99);
        // TerminateProcess returns before the process is fully gone, so its end is awaited for up
        // to 5 seconds.
        WaitForSingleObject(m_pi.hProcess, 5000);
    }
    CloseHandle(m_pi.hProcess);
    CloseHandle(m_pi.hThread);
    // With the handles cleared, a second Kill, such as the destructor's after an explicit one,
    // does nothing.
    m_pi = PROCESS_INFORMATION{};
}

std::vector<HWND> KeyloomProcess::TopWindows() const
{
    struct Ctx { DWORD pid; std::vector<HWND> found; } ctx{m_pi.dwProcessId, {}};
    struct Enum {
        static BOOL CALLBACK Proc(HWND h, LPARAM l)
        {
            auto* c = reinterpret_cast<Ctx*>(l);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            // The callback has no access to the object, so the process id and the result list
            // travel in the context behind LPARAM.
            if (pid == c->pid && IsWindowVisible(h)) c->found.push_back(h);
            return TRUE;
        }
    };
    EnumWindows(Enum::Proc, reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

std::string KeyloomProcess::WindowText(HWND wnd)
{
    char buf[1024] = "";
    GetWindowTextA(wnd, buf, sizeof buf);
    return buf;
}

HWND KeyloomProcess::WaitForWindow(const std::string& title, DWORD ms) const
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND h : TopWindows())
            if (WindowText(h) == title) { found = h; return true; }
        // An ended process also stops the wait; found is then still null, so the caller gets NULL
        // without sitting out the full time.
        return !Running();
    }, ms);
    return found;
}

HWND KeyloomProcess::WaitForMessageBox(DWORD ms) const
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND h : TopWindows()) {
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof cls);
            // The program's own message box: a dialog with the text area as child 1.
            if (std::string(cls) == "#32770" && IsMessageBox(h)) { found = h; return true; }
        }
        return !Running();
    }, ms);
    return found;
}

bool KeyloomProcess::IsMessageBox(HWND dialog)
{
    char cls[64] = "";
    HWND text = GetDlgItem(dialog, 1);
    if (text) GetClassNameA(text, cls, sizeof cls);
    // The system box (its text in the static control 0xFFFF) still counts where one is shown.
    return std::string(cls) == "KeyloomTextPage" || GetDlgItem(dialog, 0xFFFF) != nullptr;
}

std::string KeyloomProcess::MessageText(HWND box)
{
    // The program's box keeps the message as the window text of its text area (child 1); the
    // system box in the static control 0xFFFF.
    HWND text = GetDlgItem(box, 0xFFFF);
    // Looked up second, because child 1 of a system box can be its OK button, whose caption would
    // be taken for the message.
    if (!text) text = GetDlgItem(box, 1);
    return text ? WindowText(text) : std::string();
}

std::vector<std::string> KeyloomProcess::ButtonTexts(HWND dialog)
{
    std::vector<std::string> texts;
    // Only direct children are visited, in their Z order, and hidden buttons are left out.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[64] = "";
        GetClassNameA(c, cls, sizeof cls);
        if (lstrcmpiA(cls, "Button") == 0 && IsWindowVisible(c)) texts.push_back(WindowText(c));
    }
    return texts;
}

void KeyloomProcess::PressButton(HWND dialog, int id)
{
    // IDOK equals 1, the text area in the program's box, so it skips the search by caption and is
    // posted as it is.
    HWND button = GetDlgItem(dialog, id);
    // The program's box places OK, Cancel, Retry... on its controls 6, 7 and 2 by the box's
    // style: a result without its own visible control is the button of that result's text.
    if (IsMessageBox(dialog) && id != IDOK && (!button || !IsWindowVisible(button))) {
        // Indexed by the standard result ids, IDOK = 1 to IDNO = 7.
        static const char* const texts[] = {"", "&OK", "&Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};
        if (id > 0 && id < 8) {
            // For IDRETRY (4), a visible control 7 captioned "&Retry" changes the posted id to 7.
            // When no caption matches, the id stays as given.
            for (int control : {6, 7, 2}) {
                HWND b = GetDlgItem(dialog, control);
                if (b && IsWindowVisible(b) && WindowText(b) == texts[id]) {
                    id = control;
                    button = b;
                    break;
                }
            }
        }
    }
    // Posted, not sent, so the caller does not block while the dialog handles the command, even if
    // that opens another modal window.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

COLORREF KeyloomProcess::ClientPixel(HWND wnd, int x, int y)
{
    HDC dc = GetDC(wnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(wnd, dc);
    return c;
}

std::vector<DWORD> KeyloomProcess::ClientPixels(HWND wnd)
{
    RECT rc;
    GetClientRect(wnd, &rc);
    // A client rectangle starts at 0,0, so right and bottom are its width and height. An empty
    // area returns before any GDI object is made.
    std::vector<DWORD> pixels(static_cast<size_t>(rc.right) * rc.bottom);
    if (pixels.empty()) return pixels;
    HDC dc = GetDC(wnd);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rc.right;
    // Top row first, so the pixel at x, y is element y * width + x.
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HBITMAP bmp = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    GetDIBits(mem, bmp, 0, rc.bottom, pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(wnd, dc);
    return pixels;
}

bool KeyloomProcess::SaveScreenshot(HWND wnd, const std::string& bmpPath)
{
    RECT rc;
    GetWindowRect(wnd, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return false;
    // A window of this process is copied from its own DC, so that windows of tests running
    // beside this one do not show. Another process's window is raised, repainted and copied from
    // the screen.
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    const bool ours = pid == GetCurrentProcessId();
    if (!ours) {
        SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        // Repaints the frame and children too, then the pause lets the other process finish
        // drawing.
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(300);
    }
    HWND source = ours ? wnd : nullptr;
    HDC screen = ours ? GetWindowDC(wnd) : GetDC(nullptr);
    // A window DC has its origin at the window's own corner, while the screen DC needs the
    // window's screen position.
    const int sx = ours ? 0 : rc.left, sy = ours ? 0 : rc.top;
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, sx, sy, SRCCOPY);
    GdiFlush();
    SelectObject(mem, old);
    // Rows are padded to four bytes: 10 pixels take 30 bytes and a stride of 32.
    int stride = ((w * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + stride * h;
    std::ofstream out(bmpPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
    out.write(static_cast<const char*>(bits), stride * h);
    DeleteObject(dib);
    DeleteDC(mem);
    // Released with the same window, or null, that the DC was obtained for.
    ReleaseDC(source, screen);
    return out.good();
}
