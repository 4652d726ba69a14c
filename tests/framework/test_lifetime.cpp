// Window lifetime: self-deleting frames destroyed inside their own messages, refused creation,
// and creation nested in WM_CREATE and OnInitDialog.
#include "Dialog.h"
#include "FrameWnd.h"
#include "PoisonedHeap.h"
#include "WinApp.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {
CWinApp g_app;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Drops the WM_QUIT a destroyed main window leaves behind.
void DropQuit()
{
    MSG msg;
    // WM_QUIT at both ends of the filter leaves the other queued messages where they are.
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
}

// Takes pairs of virtual key and "pressed". The events go out in one SendInput call, so the system
// keeps them together and in order, with no other input in between.
void SendKeys(std::initializer_list<std::pair<WORD, bool>> keys)
{
    std::vector<INPUT> in;
    for (auto& k : keys) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k.first;
        i.ki.dwFlags = k.second ? 0 : KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// A frame that deletes itself when its window goes, in memory that is poisoned when freed.
// Like the skinned caption, a left button press on the close box sends WM_CLOSE from inside
// the handler, which then still looks at its own object.
const unsigned kCanary = 0x600DF00D;
// Set by the frame's nested close and cleared before each case. It lives outside the frame because
// the frame is already freed when the test reads it.
bool g_handlerSawLiveObject = false;

class Frame : public CFrameWnd, public PoisonedHeap {
public:
    // Read again after the nested close. If the object had been freed by then, the poisoned memory
    // would no longer hold kCanary.
    unsigned canary = kCanary;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_NCLBUTTONDOWN && w == HTCLOSE) {
            SendMessage(WM_CLOSE);
            // By now the window is gone, so m_hWnd has to be null, but the object must still
            // exist: the self-delete has to wait until this outer message has been handled, not
            // just the WM_CLOSE inside it.
            g_handlerSawLiveObject = canary == kCanary && m_hWnd == nullptr;
            return 0;
        }
        return CFrameWnd::WindowProc(msg, w, l);
    }
};
}

TEST(Lifetime, SelfDeletingFrameIsNotTouchedAfterTheMessageThatDestroyedIt)
{
    struct Case {
        const char* how;
        // Closes the frame in one particular way. The pointer must be taken as dangling once the
        // close has worked.
        std::function<void(Frame*)> close;
        bool nestedHandler;
    };
    const Case cases[] = {
        {"DestroyWindow", [](Frame* f) { f->DestroyWindow(); }, false},
        {"WM_CLOSE", [](Frame* f) { f->SendMessage(WM_CLOSE); }, false},
        {"close box (WM_CLOSE inside WM_NCLBUTTONDOWN)",
         [](Frame* f) { f->SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, 0); }, true},
        {"Alt+F4", [](Frame* f) {
             // Other test programs share the display: type only while the frame has the keyboard.
             HWND h = f->m_hWnd;
             // h was copied while the frame existed, since f cannot be read after a successful
             // close; IsWindow(h) needs no object. An attempt waits up to 50 times 10 ms for the
             // close, and losing the keyboard costs one of the five attempts.
             for (int attempt = 0; attempt < 5 && IsWindow(h); ++attempt) {
                 SetForegroundWindow(h);
                 SetFocus(h);
                 Pump();
                 if (GetForegroundWindow() != h) { Sleep(50); continue; }
                 // Alt is released last, so no key stays down for the next case.
                 SendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
                 for (int i = 0; i < 50 && IsWindow(h); ++i) { Pump(); Sleep(10); }
             }
         }, false},
    };
    for (const Case& c : cases) {
        // The counts of the heap must start at zero here, or the single free expected below would
        // include the previous frame.
        PoisonedHeap::Reset();
        g_handlerSawLiveObject = false;
        auto* frame = new Frame;
        ASSERT_TRUE(frame->Create(nullptr, "Lifetime")) << c.how;
        g_app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        SetForegroundWindow(frame->m_hWnd);
        SetFocus(frame->m_hWnd);
        Pump();
        HWND h = frame->m_hWnd;
        c.close(frame);
        EXPECT_FALSE(IsWindow(h)) << c.how;
        EXPECT_EQ(nullptr, g_app.m_pMainWnd) << c.how;
        // The test has no delete of its own, so this one free is the frame's self-delete.
        EXPECT_EQ(1, PoisonedHeap::Freed()) << c.how;
        EXPECT_TRUE(PoisonedHeap::FreedIntact()) << c.how;
        EXPECT_EQ(0, PoisonedHeap::DoubleDeletes()) << c.how;
        if (c.nestedHandler) {
            EXPECT_TRUE(g_handlerSawLiveObject) << c.how;
        }
        DropQuit();
    }
}

TEST(Lifetime, RefusedCreationLeavesTheObjectToItsCreator)
{
    class Refusing : public CFrameWnd, public PoisonedHeap {
    public:
        UINT refuse;
        explicit Refusing(UINT m) : refuse(m) {}
        LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
        {
            // The two messages refuse with different values: -1 for WM_CREATE, FALSE for
            // WM_NCCREATE.
            if (msg == refuse) return msg == WM_CREATE ? -1 : FALSE;
            return CFrameWnd::WindowProc(msg, w, l);
        }
    };
    for (UINT refuse : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
        PoisonedHeap::Reset();
        auto* frame = new Refusing(refuse);
        g_app.m_pMainWnd = frame;     // as the application sets it before creating the window
        EXPECT_FALSE(frame->Create(nullptr, "Refused")) << refuse;
        // A window refused in WM_CREATE still gets WM_NCDESTROY on its way out. A frame that
        // deleted itself there would be counted as 1, and the creator's delete would then be the
        // second.
        EXPECT_EQ(0, PoisonedHeap::Freed()) << refuse;
        EXPECT_EQ(nullptr, frame->m_hWnd) << refuse;
        if (PoisonedHeap::Freed() == 0) delete frame;    // the creator's delete, the only one
        EXPECT_EQ(1, PoisonedHeap::Freed()) << refuse;
        EXPECT_TRUE(PoisonedHeap::FreedIntact()) << refuse;
        EXPECT_EQ(0, PoisonedHeap::DoubleDeletes()) << refuse;
        // The object is freed, so the application must not keep its address for the next pass.
        g_app.m_pMainWnd = nullptr;
        DropQuit();
    }
}

// ---- creation hooks ---------------------------------------------------------------------------

namespace {
// Counts the hooks the program's own calls hold, by routing its imports of SetWindowsHookExA and
// UnhookWindowsHookEx through counters.
int g_hooksHeld = 0;
decltype(&SetWindowsHookExA) g_realSet = nullptr;
decltype(&UnhookWindowsHookEx) g_realUnhook = nullptr;

HHOOK WINAPI CountingSet(int id, HOOKPROC proc, HINSTANCE mod, DWORD thread)
{
    // A failed call changes nothing in the count; it rises here and falls in CountingUnhook on
    // success alone, so it equals the hooks still installed through the routed imports.
    HHOOK h = g_realSet(id, proc, mod, thread);
    if (h) ++g_hooksHeld;
    return h;
}
BOOL WINAPI CountingUnhook(HHOOK h)
{
    BOOL ok = g_realUnhook(h);
    if (ok) --g_hooksHeld;
    return ok;
}

// Walks the import table of the executable and puts the replacement into every slot that holds the
// real address. Other modules keep their own tables, so their calls are not counted. False means
// that no slot held the address.
bool RouteImport(ULONG_PTR real, ULONG_PTR replacement)
{
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    bool routed = false;
    // A zero Name ends the list of imported modules, and a zero Function ends the slots of one
    // module.
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk); t->u1.Function; ++t) {
            if (t->u1.Function != real) continue;
            DWORD old;
            // The slots may lie in read-only memory, so the page is made writable for the one
            // store and then gets its former protection back.
            VirtualProtect(&t->u1.Function, sizeof t->u1.Function, PAGE_READWRITE, &old);
            t->u1.Function = replacement;
            VirtualProtect(&t->u1.Function, sizeof t->u1.Function, old, &old);
            routed = true;
        }
    }
    return routed;
}

bool CountHooks()
{
    if (g_realSet) return true;
    HMODULE user = GetModuleHandleA("user32.dll");
    auto set = reinterpret_cast<ULONG_PTR>(GetProcAddress(user, "SetWindowsHookExA"));
    auto unhook = reinterpret_cast<ULONG_PTR>(GetProcAddress(user, "UnhookWindowsHookEx"));
    // Both real addresses are stored before any slot changes, because the counting functions call
    // through them from the first routed call on.
    g_realSet = reinterpret_cast<decltype(g_realSet)>(set);
    g_realUnhook = reinterpret_cast<decltype(g_realUnhook)>(unhook);
    return RouteImport(set, reinterpret_cast<ULONG_PTR>(&CountingSet)) &&
           RouteImport(unhook, reinterpret_cast<ULONG_PTR>(&CountingUnhook));
}

class Child : public CWnd {};

// Makes a child object's window while its own creation is under way.
class Parent : public CWnd {
public:
    Child child;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_CREATE) {
            RECT rc = {0, 0, 50, 20};
            // The child is created before the base class has handled the parent's WM_CREATE, so
            // two creations are open at once. Returning -1 makes the parent's creation fail too,
            // which the test sees as a failed CreateEx.
            if (!child.Create("STATIC", "child", WS_VISIBLE, rc, this, 5)) return -1;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

class ParentDialog : public CDialog {
public:
    ParentDialog() : CDialog(100) {}
    Child child;
    BOOL OnInitDialog() override
    {
        RECT rc = {0, 0, 50, 20};
        // The result is not looked at here; the test checks child.m_hWnd after Create.
        child.Create("STATIC", "child", WS_VISIBLE, rc, this, 5);
        return CDialog::OnInitDialog();
    }
};
}

// Two creations overlap in both blocks, and each window must end up bound to its own object, not
// to the other one. A hook count above 0 would mean that the inner creation left the outer one's
// hook behind, or the reverse.
TEST(Lifetime, NestedCreationBindsBothAndLeavesNoHook)
{
    ASSERT_TRUE(CountHooks());
    {
        Parent wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
        EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
        ASSERT_TRUE(wnd.child.m_hWnd);
        EXPECT_EQ(&wnd.child, CWnd::FromHandlePermanent(wnd.child.m_hWnd));
        EXPECT_EQ(wnd.m_hWnd, ::GetParent(wnd.child.m_hWnd));
        EXPECT_EQ(0, g_hooksHeld) << "window creating a child in WM_CREATE";
        wnd.DestroyWindow();
    }
    {
        ParentDialog dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.m_hWnd));
        ASSERT_TRUE(dlg.child.m_hWnd);
        EXPECT_EQ(&dlg.child, CWnd::FromHandlePermanent(dlg.child.m_hWnd));
        EXPECT_EQ(0, g_hooksHeld) << "dialog creating a child in OnInitDialog";
        dlg.DestroyWindow();
    }
    // A later creation on the thread is bound as usual.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, "plain", WS_OVERLAPPEDWINDOW, 0, 0, 100, 50, nullptr, nullptr));
    EXPECT_EQ(&plain, CWnd::FromHandlePermanent(plain.m_hWnd));
    EXPECT_EQ(0, g_hooksHeld);
    plain.DestroyWindow();
}
