// A stand-in for the typing desk in tests of its panels: a top-level window that paints a desk
// background from the skin object into a back buffer, counts the clock's notifications and saves
// screenshots.
#pragma once
#include "KeyloomProcess.h"
#include "TempDir.h"
#include "TypingAspect.h"
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"
#include <string>

struct TestAspect : CTypingAspect {
    TestAspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

// The built-in look, or the default skin copied into dir (with edit applied to its skin.ini first).
bool LoadLook(TestAspect& aspect, bool skin, const TempDir& dir, void (*edit)(const std::string& ini) = nullptr);

class CPanelHost : public CWnd {
public:
    ~CPanelHost() override;
    // A visible desk of the given size with the train background of the aspect.
    bool Make(CTypingAspect& aspect, const char* title, int width, int height, int x = 0, int y = 0);
    CDC& Back() { return m_backDC; }
    // Copies the back buffer to the screen at once.
    void Present();

    int ticks = 0, timeouts = 0;
    int hintsTyped = 0, otherKeys = 0;      // what the keyboard told
    WPARAM lastTimeoutElapsed = 0;
    LPARAM lastTimeoutLimit = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    CBitmap m_back;
    CDC m_backDC;
    HGDIOBJ m_oldBack = nullptr;
    SIZE m_size{0, 0};
};

void Pump();
// Pumps messages for the given time.
void PumpFor(DWORD ms);
// Saves a screenshot of the window under build\screenshots.
bool Screenshot(HWND wnd, const char* name);
