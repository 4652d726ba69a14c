/*
 * Drives real windows and dialogs through the window classes and checks which object sees which
 * message, from the first creation message to the unbinding at the end. The helper classes record
 * or count what reaches them, and the cases read those records afterwards. One TestApp serves the
 * whole program, so its message count and main window pointer are shared between cases. Where a
 * modal dialog has to be answered, a thread timer does it from inside the dialog's loop, because
 * DoModal does not return before the dialog ends.
 */
#include "Dialog.h"
#include "FrameWnd.h"
#include "WinApp.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message that pre-translation has handled must not be dispatched as well. Without an
        // application object the messages go straight to the windows.
        if (!CWinApp::GetApp() || !CWinApp::GetApp()->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// Records the messages its WindowProc sees.
class RecordingWnd : public CWnd {
public:
    std::vector<UINT> seen;
    bool destroyedAfter = false;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        // Recorded before the base class runs, so a message that ends in destruction is in the
        // list too.
        seen.push_back(msg);
        return CWnd::WindowProc(msg, w, l);
    }
    void PostNcDestroy() override { destroyedAfter = true; }
    bool Saw(UINT msg) const { for (UINT m : seen) if (m == msg) return true; return false; }
};

// A button that handles its own clicks and colours.
class SelfishButton : public CWnd {
public:
    int clicks = 0;
    // TRUE ends the matter at the button, with *result as the answer; FALSE lets the message go on
    // to the parent.
    BOOL OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override
    {
        if (msg == WM_COMMAND && HIWORD(w) == BN_CLICKED) { ++clicks; *result = 0; return TRUE; }
        return FALSE;
    }
};

class ParentWnd : public RecordingWnd {
public:
    int commands = 0;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        // Counts the commands that were not taken by the child, since reflection comes first.
        if (msg == WM_COMMAND) ++commands;
        return RecordingWnd::WindowProc(msg, w, l);
    }
};

class TestApp : public CWinApp {
public:
    int pretranslated = 0;
    BOOL PreTranslateMessage(MSG* msg) override { ++pretranslated; return CWinApp::PreTranslateMessage(msg); }
};
TestApp g_app;

class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(100) {}
    bool inited = false;
    CString typed;
    BOOL OnInitDialog() override
    {
        inited = true;
        SetDlgItemText(1001, "hello");
        return CDialog::OnInitDialog();
    }
    // Copies in one direction, from the edit to typed, while the control still exists. After
    // DoModal the window is gone and typed is what remains.
    void DoDataExchange(BOOL save) override { if (save) GetDlgItemText(1001, typed); }
};
}

TEST(Windows, ObjectSeesItsFirstMessagesAndIsUnboundAtTheEnd)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "t", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    EXPECT_TRUE(wnd.Saw(WM_NCCREATE));
    EXPECT_TRUE(wnd.Saw(WM_CREATE));
    // Kept because the object's own handle is null after the destruction, and the map must be
    // asked about the old one.
    HWND h = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(h));
    wnd.DestroyWindow();
    EXPECT_TRUE(wnd.Saw(WM_NCDESTROY));
    EXPECT_TRUE(wnd.destroyedAfter);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

TEST(Windows, SubclassedControlKeepsItsOwnBehaviour)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent.m_hWnd,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr);
    RecordingWnd sub;
    ASSERT_TRUE(sub.SubclassWindow(edit));
    sub.SetWindowText("through the object");
    EXPECT_TRUE(sub.Saw(WM_SETTEXT));
    CString text;
    sub.GetWindowText(text);
    EXPECT_STREQ("through the object", text);
    EXPECT_EQ(edit, sub.UnsubclassWindow());
    // Taken after the unsubclassing, so a single message still reaching the object from the direct
    // call would show as a difference.
    size_t before = sub.seen.size();
    SetWindowTextA(edit, "direct");
    EXPECT_EQ(before, sub.seen.size());
    parent.DestroyWindow();
}

TEST(Windows, ChildMessagesAreReflectedToTheControlFirst)
{
    ParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    SelfishButton button;
    RECT rc = {0, 0, 80, 24};
    ASSERT_TRUE(button.Create("BUTTON", "b", WS_VISIBLE | BS_PUSHBUTTON, rc, &parent, 7));
    button.SendMessage(BM_CLICK);
    Pump();
    EXPECT_EQ(1, button.clicks);
    // The click was reflected to the button and taken there, so the parent's count stays at 0
    // until the plain child is clicked.
    EXPECT_EQ(0, parent.commands);
    // A plain child (no object) reaches the parent as usual.
    HWND plain = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 0, 30, 80, 24, parent.m_hWnd,
                                 reinterpret_cast<HMENU>(8), nullptr, nullptr);
    SendMessageA(plain, BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(1, parent.commands);
    parent.DestroyWindow();
}

TEST(Windows, FrameDeletesItselfAndEndsTheRunAsMainWindow)
{
    struct Frame : CFrameWnd {
        // Points at a flag of the test, which outlives the frame; the destructor is the proof that
        // the frame deleted itself.
        bool* gone;
        explicit Frame(bool* g) : gone(g) {}
        ~Frame() override { *gone = true; }
    };
    bool gone = false;
    auto* frame = new Frame(&gone);
    ASSERT_TRUE(frame->Create(nullptr, "Frame"));
    g_app.m_pMainWnd = frame;
    frame->DestroyWindow();
    EXPECT_TRUE(gone);
    EXPECT_EQ(nullptr, g_app.m_pMainWnd);
    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

TEST(Dialogs, ModalDialogRunsItsOwnLoopThroughPreTranslation)
{
    TestDialog dlg;
    // Once the dialog is up, type into the edit and press OK from a timer of the loop itself.
    struct Driver {
        static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
        {
            // The timer repeats, so it is stopped first: the dialog gets one answer.
            KillTimer(nullptr, id);
            HWND dlgWnd = FindWindowA(nullptr, "Framework test");
            SetDlgItemTextA(dlgWnd, 1001, "typed");
            // Posted, not sent, so the command arrives through the dialog's loop and its
            // pre-translation.
            PostMessageA(dlgWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    };
    // With no window the system picks the timer's id and passes it to Tick. The 200 ms leave the
    // dialog time to come up, and its loop then delivers the timer.
    SetTimer(nullptr, 0, 200, Driver::Tick);
    int before = g_app.pretranslated;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(dlg.inited);
    EXPECT_STREQ("typed", dlg.typed);
    EXPECT_GT(g_app.pretranslated, before);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(Dialogs, EscapeCancelsAModalDialog)
{
    TestDialog dlg;
    struct Driver {
        static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
        {
            KillTimer(nullptr, id);
            HWND dlgWnd = FindWindowA(nullptr, "Framework test");
            HWND edit = GetDlgItem(dlgWnd, 1001);
            // The key goes to the edit, not to the dialog, so the cancel has to come from the
            // loop's own key handling.
            PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        }
    };
    SetTimer(nullptr, 0, 200, Driver::Tick);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(Dialogs, ModelessDialogHidesOnEnd)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.inited);
    dlg.ShowWindow(SW_SHOW);
    dlg.EndDialog(IDOK);
    // Ending a modeless dialog hides it and keeps the window; destroying it is a separate step.
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.IsWindow());
    dlg.DestroyWindow();
}

TEST(Dialogs, MissingTemplateFails)
{
    CDialog dlg(4242);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.Create());
}
