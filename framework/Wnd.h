// CWnd: a window object bound to its HWND.
// Every window the program makes or subclasses runs through one window procedure that finds the
// object by handle and calls its virtual WindowProc; a class's message handling is its WindowProc
// override, a plain switch that passes what it does not handle to the base class. Messages a child
// control sends to its parent (commands, notifications, colours, owner drawing) are first offered
// back to the child object through OnChildNotify, before the parent's WindowProc, so a control
// can draw and decide for itself.
#pragma once
#include "KlString.h"
#include <windows.h>

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    // The object bound to a handle; for a handle without one, a temporary object that lives until
    // the message loop next goes idle. NULL for a NULL handle.
    static CWnd* FromHandle(HWND hWnd);
    // The bound object only, or NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Creation. The object sees the window's first messages (WM_NCCREATE, WM_CREATE) already.
    // A NULL class name uses the framework's own window class.
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style,
                          int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                          void* param = nullptr);
    BOOL Create(const char* className, const char* title, DWORD style, const RECT& rect,
                CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();
    // Called once the window is gone (after WM_NCDESTROY); objects that delete themselves do it here.
    // When the window was destroyed inside one of its own messages, the call waits until the
    // outermost of them has returned, so no handler still running can touch a deleted object.
    // A refused creation never calls it: the object stays the creator's.
    virtual void PostNcDestroy() {}
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs) { return TRUE; }

    // Binding an existing window: Attach only maps the handle, SubclassWindow also routes its
    // messages through this object (the old procedure stays its default processing).
    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    // Called when a window is bound to the object (by subclassing or at creation), before its
    // messages reach the object; a control adapts its window here.
    virtual void PreSubclassWindow() {}

    // The message map of the class.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled / of any message.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Called by the message loop before a message is translated and dispatched; TRUE eats it.
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
    // A message the control sent to its parent, offered back to the control. TRUE with a result
    // means the control handled it.
    virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) { return FALSE; }

    // Thin wrappers.
    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageA(m_hWnd, msg, w, l); }
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageA(m_hWnd, msg, w, l); }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* rc, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rc, erase); }
    void GetClientRect(RECT* rc) const { ::GetClientRect(m_hWnd, rc); }
    void GetWindowRect(RECT* rc) const { ::GetWindowRect(m_hWnd, rc); }
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
    void MoveWindow(const RECT& rc, BOOL repaint = TRUE) { MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, repaint); }
    BOOL SetWindowPos(HWND after, int x, int y, int w, int h, UINT flags) { return ::SetWindowPos(m_hWnd, after, x, y, w, h, flags); }
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowText(CString& out) const;
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    UINT_PTR SetTimer(UINT_PTR id, UINT ms) { return ::SetTimer(m_hWnd, id, ms, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Centres the window on its owner, or on the screen when it has none.
    void CenterWindow(HWND over = nullptr);

    // The name of the framework's own window class (registered on first use).
    static const char* DefaultClassName();
    // Registers a window class of the program once (arrow cursor, default procedure: the objects
    // subclass their windows); TRUE when it is registered.
    static BOOL RegisterWindowClass(const char* name, UINT style, HICON icon = nullptr);

protected:
    // The message currently handled, for Default().
    struct CurrentMessage { UINT msg; WPARAM wParam; LPARAM lParam; };
    CurrentMessage m_current{};

    // Brackets a creation of the window (CreateWindowEx, CreateDialogIndirect...): while it runs the
    // object is held, as in a message. EndCreation takes the handle the system returned; TRUE when
    // the window lives, FALSE when it was refused or destroyed before it was made (the object is
    // then unbound and left to the caller).
    void BeginCreation() { ++m_inUse; }
    BOOL EndCreation(HWND created);

private:
    friend LRESULT CALLBACK KlWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK KlCbtHook(int, WPARAM, LPARAM);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    WNDPROC m_superProc = nullptr;   // the procedure replaced by subclassing
    bool m_temporary = false;
    int m_inUse = 0;                 // messages of the object under way, plus one while it is created
    bool m_finishPending = false;    // the window is gone; PostNcDestroy waits for m_inUse to drop
    bool* m_pDeletedFlag = nullptr;  // set by the destructor: the innermost message under way ends untouched
};

// While it lives, the next window created on this thread is bound to the object (it is
// subclassed before its first message); used by CreateEx and by dialog creation. Scopes nest (a
// window that creates a child in WM_CREATE): the thread keeps one creation hook while any scope
// lives, and an inner scope gives the slot back to the outer one when it ends.
class KlCreationScope {
public:
    explicit KlCreationScope(CWnd* wnd);
    ~KlCreationScope();
    KlCreationScope(const KlCreationScope&) = delete;
    KlCreationScope& operator=(const KlCreationScope&) = delete;
private:
    CWnd* m_outer;
};

// Clears the temporary objects of FromHandle; the message loop calls it when idle.
void KlDeleteTemporaryWindows();
