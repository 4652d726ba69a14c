/*
 * Ties C++ objects to window handles and routes window messages into them. During creation a hook
 * binds the object before the window's first messages; afterwards KlWndProc finds it in the
 * permanent map and calls Dispatch, which tries the child control, then WindowProc, whose default
 * leads to the replaced window procedure. The m_inUse count and the m_finishPending and
 * m_pDeletedFlag members let an object be destroyed inside its own message: PostNcDestroy waits
 * until the outermost message has returned.
 */
#include "Wnd.h"
#include "WinApp.h"
#include <memory>
#include <unordered_map>

namespace {
// This map does not own its objects; an entry lasts from Attach to Detach. As a local static it is
// ready even when first used during static construction.
std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryMap()
{
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

// The object whose window is being created on this thread, the hook that binds it, and how many
// creation scopes are open.
thread_local CWnd* g_creating = nullptr;
thread_local HHOOK g_cbtHook = nullptr;
thread_local int g_creationDepth = 0;

const char kClassName[] = "KeyloomWnd";
}

LRESULT CALLBACK KlWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK KlCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && g_creating) {
        CWnd* wnd = g_creating;
        // Emptied before binding, so that further windows created while this one is being made are
        // not bound to the same object.
        g_creating = nullptr;
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        // The hook runs before WM_NCCREATE is sent, so the object sees that message and WM_CREATE
        // too.
        wnd->SubclassWindow(hWnd);
    }
    return CallNextHookEx(g_cbtHook, code, wParam, lParam);
}

KlCreationScope::KlCreationScope(CWnd* wnd) : m_outer(g_creating)
{
    g_creating = wnd;
    // Nested creations share one hook: a child made in its parent's WM_CREATE takes the depth from
    // 1 to 2 and installs nothing, and only the scope that returns it to 0 unhooks.
    if (g_creationDepth++ == 0 || !g_cbtHook)
        g_cbtHook = SetWindowsHookExA(WH_CBT, KlCbtHook, nullptr, GetCurrentThreadId());
}

KlCreationScope::~KlCreationScope()
{
    // An outer creation whose window is not made yet gets the slot back.
    g_creating = m_outer;
    if (--g_creationDepth == 0) {
        if (g_cbtHook) UnhookWindowsHookEx(g_cbtHook);
        g_cbtHook = nullptr;
        g_creating = nullptr;
    }
}

BOOL CWnd::RegisterWindowClass(const char* name, UINT style, HICON icon)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // A name registered earlier counts as success and keeps its own style and icon.
    if (GetClassInfoA(inst, name, &wc)) return TRUE;
    wc = WNDCLASSA{};
    wc.style = style;
    // The class has only the default procedure; KlWndProc is put on window by window in
    // SubclassWindow.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

const char* CWnd::DefaultClassName()
{
    RegisterWindowClass(kClassName, CS_DBLCLKS, LoadIcon(GetModuleHandleA(nullptr), MAKEINTRESOURCE(128)));
    return kClassName;
}

CWnd::~CWnd()
{
    // Deleted inside one of its own messages: that message must not touch the object again.
    if (m_pDeletedFlag) *m_pDeletedFlag = true;
    if (m_hWnd && !m_temporary) {
        // Kept in a local because unsubclassing clears m_hWnd. Since the binding goes first, this
        // path does not reach PostNcDestroy, which could delete the object a second time.
        HWND h = m_hWnd;
        // The object is going: the window must not reach it any more.
        UnsubclassWindow();
        Detach();
        if (::IsWindow(h)) ::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd) return nullptr;
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hWnd)) return wnd;
    auto& temps = TemporaryMap();
    auto it = temps.find(hWnd);
    if (it != temps.end()) return it->second.get();
    auto wnd = std::make_unique<CWnd>();
    wnd->m_hWnd = hWnd;
    // Marks the window as borrowed; otherwise the wrapper's destructor would destroy it.
    wnd->m_temporary = true;
    CWnd* raw = wnd.get();
    temps.emplace(hWnd, std::move(wnd));
    return raw;
}

void KlDeleteTemporaryWindows()
{
    auto& temps = TemporaryMap();
    for (auto& entry : temps) entry.second->m_hWnd = nullptr;
    temps.clear();
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menuOrId, void* param)
{
    CREATESTRUCTA cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className ? className : DefaultClassName();
    cs.lpszName = title;
    cs.style = style;
    cs.x = x; cs.y = y; cs.cx = width; cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = GetModuleHandleA(nullptr);
    cs.lpCreateParams = param;
    // PreCreateWindow may change any field, so the creation below reads its values from cs alone.
    if (!PreCreateWindow(cs)) return FALSE;

    HWND hWnd;
    BeginCreation();
    {
        KlCreationScope bind(this);
        hWnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                               cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    }
    return EndCreation(hWnd);
}

BOOL CWnd::EndCreation(HWND created)
{
    --m_inUse;
    // A pending finish means WM_NCDESTROY arrived while creation still held its count in m_inUse.
    // Clearing it cancels PostNcDestroy, so even a self-deleting object is still there for the
    // creator who receives FALSE.
    if (created && !m_finishPending) return TRUE;
    // WM_NCCREATE or WM_CREATE refused (the system has sent WM_NCDESTROY already): the window is
    // gone, and so is the binding; the object is the creator's to delete.
    m_finishPending = false;
    if (m_hWnd) UnsubclassWindow();
    return FALSE;
}

BOOL CWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id)
{
    return CreateEx(0, className, title, style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::Attach(HWND hWnd)
{
    // An object holds one window at a time; a second handle is refused until Detach.
    if (!hWnd || m_hWnd) return FALSE;
    m_hWnd = hWnd;
    PermanentMap()[hWnd] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        auto it = PermanentMap().find(h);
        // Attach may have given the handle to another object since, and that entry must survive.
        if (it != PermanentMap().end() && it->second == this) PermanentMap().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd)) return FALSE;
    // Called with m_hWnd set but the old procedure still in place, so messages sent from here do
    // not reach WindowProc yet.
    PreSubclassWindow();
    m_superProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KlWndProc)));
    // If KlWndProc was already installed, keeping it as the super procedure would send Default
    // back into Dispatch without end.
    if (m_superProc == KlWndProc) m_superProc = ::DefWindowProcA;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND item = parent ? ::GetDlgItem(parent->m_hWnd, id) : nullptr;
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd && m_superProc && ::IsWindow(m_hWnd))
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
    m_superProc = nullptr;
    return Detach();
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_superProc) return CallWindowProcA(m_superProc, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_current.msg, m_current.wParam, m_current.lParam);
}

BOOL CWnd::ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    HWND child = nullptr;
    switch (msg) {
    // Menu and accelerator commands carry 0 here; the lookup then finds no child and the parent
    // handles the message. A window's own scroll bars work the same way below.
    case WM_COMMAND: child = reinterpret_cast<HWND>(lParam); break;
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(lParam)->hwndFrom; break;
    case WM_CTLCOLORBTN: case WM_CTLCOLOREDIT: case WM_CTLCOLORDLG: case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
        child = reinterpret_cast<HWND>(lParam); break;
    case WM_DRAWITEM: child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem; break;
    // This message names the control only by its id, so the handle has to be looked up.
    case WM_MEASUREITEM:
        child = ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
        break;
    case WM_HSCROLL: case WM_VSCROLL: child = reinterpret_cast<HWND>(lParam); break;
    default: return FALSE;
    }
    CWnd* wnd = FromHandlePermanent(child);
    return wnd && wnd != this && wnd->OnChildNotify(msg, wParam, lParam, result);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) { return Default(); }

LRESULT CWnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A control that takes its own notification answers before the parent's message map sees it.
    LRESULT result = 0;
    if (ReflectToChild(msg, wParam, lParam, &result)) return result;
    // A handler may send its window another message, which enters here again; restoring the saved
    // one keeps a later Default() call on the outer message.
    CurrentMessage saved = m_current;
    m_current = {msg, wParam, lParam};
    ++m_inUse;
    bool deleted = false;
    bool* outer = m_pDeletedFlag;
    // The flag lives on the stack because the object may be gone when WindowProc returns. The
    // destructor sets only the innermost flag, and each level passes it outwards.
    m_pDeletedFlag = &deleted;
    result = WindowProc(msg, wParam, lParam);
    if (deleted) {
        if (outer) *outer = true;
        return result;
    }
    m_pDeletedFlag = outer;
    m_current = saved;
    // When a WM_COMMAND handler destroys its window, the count is 1, rises to 2 for WM_NCDESTROY
    // and drops back to 1, so KlWndProc only marks the finish. It falls to 0 here, once WM_COMMAND
    // is done.
    if (--m_inUse == 0 && m_finishPending) {
        // The window was destroyed inside this message: the object may go now, and nothing
        // below touches it again.
        m_finishPending = false;
        PostNcDestroy();
    }
    return result;
}

LRESULT CALLBACK KlWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    if (msg != WM_NCDESTROY) return wnd->Dispatch(msg, wParam, lParam);

    // The object is used again after this call, so a WM_NCDESTROY handler must not delete it;
    // PostNcDestroy is the place for that.
    LRESULT result = wnd->Dispatch(msg, wParam, lParam);
    // The window is gone: unbind it, end the run when it was the main window, and let the object
    // finish (a self-deleting object is deleted there) once no message of it is under way.
    WNDPROC super = wnd->m_superProc;
    if (super && ::IsWindow(hWnd))
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    wnd->m_superProc = nullptr;
    wnd->Detach();
    // Done before PostNcDestroy, after which wnd may no longer exist.
    if (CWinApp* app = CWinApp::GetApp()) {
        if (app->m_pMainWnd == wnd) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
    }
    if (wnd->m_inUse > 0) wnd->m_finishPending = true;
    else wnd->PostNcDestroy();
    return result;
}

void CWnd::GetWindowText(CString& out) const
{
    int n = ::GetWindowTextLengthA(m_hWnd);
    // For a text of 5 bytes this asks for 6 and gets 7 writable bytes, which is the n + 2 passed
    // below.
    char* buf = out.GetBuffer(n + 1);
    ::GetWindowTextA(m_hWnd, buf, n + 2);
    out.ReleaseBuffer();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD style = GetStyle();
    // Removal comes first, so a bit in both masks ends up set: style 5 with remove 1 and add 3
    // gives 7.
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::CenterWindow(HWND over)
{
    RECT rc, area;
    GetWindowRect(&rc);
    if (!over) over = ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden owner is no useful reference, so the window is then centred in the work area.
    if (over && ::IsWindowVisible(over)) ::GetWindowRect(over, &area);
    else SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // In an area from 0 to 1000 a window 600 wide gets x = 200; one 1200 wide gets -100 and sticks
    // out equally on both sides.
    int x = area.left + ((area.right - area.left) - w) / 2;
    int y = area.top + ((area.bottom - area.top) - h) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
