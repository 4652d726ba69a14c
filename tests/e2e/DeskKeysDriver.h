// The desk driver with what typing tests need: Caps Lock off before and after each test, the
// input-method bar's hot keys pressed for real, desk commands, and GBK text for readable
// expectations.
#pragma once
#include "DeskDriver.h"
#include <string>

// Desk commands, as the menu items send them.
enum { ID_DESK_GAME = 112, ID_DESK_TUTORIAL = 32774, ID_DESK_EXAMINE = 32775, ID_DESK_STOP = 32778 };

class DeskKeysDriver : public DeskDriver {
protected:
    void SetUp() override
    {
        DeskDriver::SetUp();
        CreateDirectoryA(Shots().c_str(), nullptr);
        CapsLockOff();
    }
    void TearDown() override
    {
        CapsLockOff();
        DeskDriver::TearDown();
    }

    // A Caps Lock left on by an earlier run would turn every letter into English.
    static void CapsLockOff()
    {
        for (int i = 0; i < 2 && (GetKeyState(VK_CAPITAL) & 1); ++i) {
            Key(VK_CAPITAL);
            WaitUntil([] { return (GetKeyState(VK_CAPITAL) & 1) == 0; }, 1000);
        }
    }

    // A hot key: modifier held, the key pressed and let go (the release acts), modifier let go.
    static void HotKey(WORD modifier, WORD vk)
    {
        KeyDownUp(modifier, false);
        KeyDownUp(vk, false);
        KeyDownUp(vk, true);
        KeyDownUp(modifier, true);
        WaitUntil([] { return false; }, 150);
    }

    // What the desk holds as typed (free typing has no practice text).
    std::string Typed() const { return DecodeStateText(StateText(State(), "typedText")); }

    // A desk command, as a click on its menu item sends it. The frame is looked up again: the
    // window found first at start-up may have been one that stood in before the desk came.
    void Command(HWND main, int id) const
    {
        HWND frame = run.WaitForWindow(kDeskTitle, 2000);
        EXPECT_EQ(main, frame) << "the desk's frame";
        PostMessageA(frame ? frame : main, WM_COMMAND, id, 0);
    }

    // UTF-8 source text in the program's code page (GBK under the test locale).
    static std::string Gbk(const char* utf8)
    {
        wchar_t wide[512];
        int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 512);
        char out[1024];
        int m = WideCharToMultiByte(CP_ACP, 0, wide, n, out, sizeof out, nullptr, nullptr);
        return m > 0 ? std::string(out) : std::string();
    }
    // GBK text as UTF-8, for failure messages.
    static std::string Utf8(const std::string& gbk)
    {
        if (gbk.empty()) return gbk;
        std::wstring wide(gbk.size() + 1, L'\0');
        int n = MultiByteToWideChar(CP_ACP, 0, gbk.data(), static_cast<int>(gbk.size()), &wide[0],
                                    static_cast<int>(wide.size()));
        std::string out(n * 3 + 1, '\0');
        int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, &out[0], static_cast<int>(out.size()), nullptr, nullptr);
        out.resize(m > 0 ? m : 0);
        return out;
    }
    // The characters of GBK text (a double-byte character counts as one).
    static int CharCount(const std::string& gbk)
    {
        int n = 0;
        for (size_t i = 0; i < gbk.size(); ++i, ++n)
            if (IsDBCSLeadByte(static_cast<BYTE>(gbk[i])) && i + 1 < gbk.size()) ++i;
        return n;
    }
};
