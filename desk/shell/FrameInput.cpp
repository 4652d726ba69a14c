/*
 * Turns raw message, hook and size values into what the main frame acts on. Only the character
 * pairing keeps state, one pending lead byte between calls; the other functions work from their
 * arguments alone.
 */
#include "FrameInput.h"

BOOL CCharPairing::OnChar(BYTE byte, WORD flags, WORD* code)
{
    if (flags != 0) {
        // A lead byte still waiting is dropped, so a typed key is never joined to it.
        m_held = 0;
        *code = byte;
        return TRUE;
    }
    if (m_held) {
        *code = static_cast<WORD>(m_held | (byte << 8));
        m_held = 0;
        return TRUE;
    }
    if (IsDBCSLeadByte(byte)) {
        m_held = byte;
        return FALSE;
    }
    *code = byte;
    return TRUE;
}

WORD ImeCharCode(WPARAM wParam)
{
    WORD w = static_cast<WORD>(wParam);
    // 0xB0A1 becomes 0xA1B0, the order OnChar builds.
    if (w > 0xFF) w = static_cast<WORD>((w >> 8) | (w << 8));
    return w;
}

int ImeHotkeyOf(int hookCode, WPARAM vk, LPARAM lParam, bool ctrlDown, bool shiftDown)
{
    if (hookCode != HC_ACTION) return 0;
    // Only the release and the auto-repeats: the first key-down passes on.
    if ((static_cast<DWORD>(lParam) & 0x40000000u) == 0) return 0;
    if (vk == VK_SPACE) {
        if (ctrlDown) return IME_HOTKEY_TOGGLE_BAR;
        if (shiftDown) return IME_HOTKEY_FULL_WIDTH;
        return 0;
    }
    if (vk == VK_OEM_PERIOD && ctrlDown) return IME_HOTKEY_PUNCTUATION;
    return 0;
}

RECT DeskRectInClient(int clientWidth, int clientHeight)
{
    int w = clientWidth < DESK_WIDTH ? clientWidth : DESK_WIDTH;
    int h = clientHeight < DESK_HEIGHT ? clientHeight : DESK_HEIGHT;
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    // A 1024 x 768 client gives x = 112 and y = 98.
    int x = (clientWidth - w) / 2, y = (clientHeight - h) / 2;
    return RECT{x, y, x + w, y + h};
}
