// CMainFrame: the program's one top-level window. It holds the typing desk and the input-method
// bar, gives the desk its fixed 800 x 572 place in the middle (black around it), switches between
// the full-screen and the windowed look, and receives all keyboard input: character messages,
// system input-method characters and characters the bar commits become one 16-bit code (lead
// byte low) for the desk. A thread keyboard hook turns Ctrl+Space, Shift+Space and Ctrl+'.' into
// WM_IME_HOTKEY for this frame. Every command goes to the desk first. Quitting saves the settings,
// also when the session ends; a quit that comes while a modal window of the desk is open waits
// until that window has closed.
#pragma once
#include "../../framework/FrameWnd.h"
#include "../../skin/SkinFrame.h"
#include "FrameInput.h"
#include "../keyboard/ImeBarWnd.h"
#include "TypingDeskWnd.h"
#include <cstdio>

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // FALSE when the window, the desk or the bar cannot be made; the object then stays the
    // caller's to delete. A created frame deletes itself when its window is destroyed.
    BOOL Create(const char* className, const char* title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, const char* menuName = nullptr);
    void PostNcDestroy() override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    BOOL PreTranslateMessage(MSG* msg) override;
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    void SetFullScreen(BOOL on);
    // After a sheet with the skin colour page closed with OK: the desk takes the user's new
    // colour shift when hue or saturation differ from those noted before the sheet, and the
    // frame the user's full-screen choice.
    void ApplyColourChoice(int hueBefore, int saturationBefore);
    void SyncImeWindows();
    // Hides the bar at its place for the idle desk.
    void HideImeBar();

    BOOL m_bFullScreen = TRUE;
    CImeBarWnd m_imeBar;
    CTypingDeskWnd m_desk;

    static LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreate(LPARAM lParam);
    void OnEraseBackground(HDC dc);
    // Saves and destroys the frame, or leaves the quit to the desk while a modal window is open.
    void OnQuit();
    // WM_ENDSESSION of a session that ends: saved at once, quit as soon as no modal window is open.
    void OnEndSession();
    LRESULT OnImeHotkey(WPARAM which);
    void OnImeNotify(WPARAM which);
    void OnActivate(WPARAM wParam);
    void ModifyFrameStyle(DWORD remove, DWORD add);
    BOOL SkinFrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The internal input method is in use: the module is bound and the user wants it.
    BOOL InternalImeInUse() const;
    BOOL ContentRunsOwnCodeInput() const;

    void RecordKeyTime(const LARGE_INTEGER& start);

    CCharPairing m_pairing;
    FILE* m_pKeyTimes = nullptr;
    BOOL m_bCreating = FALSE;
    // The windowed frame's caption, borders and caption buttons, drawn from the look.
    CSkinFrame m_skinFrame;
};
