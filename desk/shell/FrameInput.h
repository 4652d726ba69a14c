// The arithmetic of the main frame, apart from its window: pairing character bytes into one
// 16-bit code, the input-method hot keys the keyboard hook recognises, and where the desk stands.
#pragma once
#include <windows.h>

enum { WM_IME_HOTKEY = 0x464 };
enum { IME_HOTKEY_TOGGLE_BAR = 1, IME_HOTKEY_FULL_WIDTH = 2, IME_HOTKEY_PUNCTUATION = 3 };
enum { DESK_WIDTH = 800, DESK_HEIGHT = 572 };

// Joins the bytes of WM_CHAR messages into character codes, lead byte low. A typed key (non-zero
// flags word) goes through at once; a byte an input method delivers (flags 0) is held when it is
// a lead byte and joined with the next one; any other byte goes through alone.
class CCharPairing {
public:
    // TRUE with *code set when a character is complete.
    BOOL OnChar(BYTE byte, WORD flags, WORD* code);
    void Clear() { m_held = 0; }
    WORD Held() const { return m_held; }

private:
    WORD m_held = 0;
};

// The code of WM_IME_CHAR and WM_IMEBAR_CHAR (lead byte << 8 | trail byte for a double-byte
// character, the byte itself for a single one) with the lead byte low.
WORD ImeCharCode(WPARAM wParam);

// The hot key of a keyboard-hook call (1 Ctrl+Space, 2 Shift+Space, 3 Ctrl+'.'), or 0 for a
// call the hook passes on: not HC_ACTION, or the first key-down of a press.
int ImeHotkeyOf(int hookCode, WPARAM vk, LPARAM lParam, bool ctrlDown, bool shiftDown);

// Whether a work area this high leaves room for the windowed look.
inline BOOL WorkAreaForcesFullScreen(int workAreaHeight) { return workAreaHeight <= 580; }

// The desk's rectangle in a frame client of this size: at most 800 x 572, centred.
RECT DeskRectInClient(int clientWidth, int clientHeight);
