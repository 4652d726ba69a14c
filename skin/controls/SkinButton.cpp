/*
 * Draws push buttons, check boxes, radio buttons and group boxes over one owner-drawn system
 * button, keeping check, hover, press and focus state in the object. Before the window's type is
 * replaced, the style it was declared with is saved, and that style decides the kind from then on.
 * WindowProc turns mouse and keyboard input into state changes and clicks. A click notifies the
 * parent first and then posts BM_SETCHECK back to the button, where OnSetCheck stores the state
 * and clears the rest of a radio group. Painting arrives in DrawItem, which prepares the device
 * context and passes it to the drawing method for the kind.
 */
#include "SkinButton.h"
#include "ControlPaint.h"
#include <windowsx.h>

namespace {
// The low four bits hold one number, the button type, and not separate flags, so they are compared
// and replaced as a whole.
const DWORD kTypeMask = 0xF;

CString WindowTextOf(HWND wnd)
{
    CString text;
    int n = ::GetWindowTextLengthA(wnd);
    char* buf = text.GetBuffer(n + 1);
    ::GetWindowTextA(wnd, buf, n + 1);
    // GetWindowTextLength may report more than the text really has, so the length is taken again
    // from the terminating zero.
    text.ReleaseBuffer();
    return text;
}

// Draws text transparently in one colour.
void DrawTextIn(HDC dc, const CString& text, RECT rc, UINT format, COLORREF colour)
{
    ::SetTextColor(dc, colour);
    ::DrawTextA(dc, text, text.GetLength(), &rc, format);
}
}

ButtonKind ButtonKindOf(DWORD declaredStyle)
{
    // Other style bits must not disturb the choice: BS_AUTOCHECKBOX with BS_LEFTTEXT is 0x23, and
    // the mask leaves 3.
    switch (declaredStyle & kTypeMask) {
    case BS_GROUPBOX: return ButtonKind::GroupBox;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
    // The three-state types look and behave as two-state check boxes.
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return ButtonKind::Check;
    default: return ButtonKind::Push;
    }
}

DWORD ButtonDialogCode(DWORD declaredStyle)
{
    // The window's own type no longer tells that it is a radio button. This code does, both for
    // the dialog manager and for UncheckGroup.
    return ButtonKindOf(declaredStyle) == ButtonKind::Radio ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
}

int PushButtonOwnFrame(const ButtonState& s)
{
    // The fifth frame wins over every other state, so a checked button shows it even when disabled
    // or pressed.
    if (s.checked) return 4;
    return PushButtonSkinColumn(s);
}

int PushButtonSkinColumn(const ButtonState& s)
{
    // The order is the priority: a pressed button that also has the focus shows column 2, and a
    // disabled one shows 3 whatever else is set.
    if (s.disabled) return 3;
    if (s.down) return 2;
    if (s.hot || s.focused) return 1;
    return 0;
}

int CheckFrame(const ButtonState& s)
{
    // One frame serves all disabled boxes, so it does not show whether the box is checked.
    if (s.disabled) return 4;
    if (s.hot) return s.checked ? 3 : 1;
    return s.checked ? 2 : 0;
}

// --- life ----------------------------------------------------------------------------------------

CSkinButton::~CSkinButton()
{
    // A bitmap set without ownership is left to its owner and must outlive its use here.
    if (m_hBitmap && m_bOwnsBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    if (m_hGroupBoxBrush) ::DeleteObject(m_hGroupBoxBrush);
    m_hGroupBoxBrush = nullptr;
}

BOOL CSkinButton::SubclassDlgItem(UINT id, CWnd* parent, CControlAspect* aspect)
{
    m_pAspect = aspect;
    BOOL ok = CWnd::SubclassDlgItem(id, parent);
    if (ok) {
        // Quick second clicks must arrive as clicks.
        DWORD style = ::GetClassLongA(m_hWnd, GCL_STYLE);
        // This is a class style, so the change reaches every window of that class in the process.
        // With CS_DBLCLKS a quick second press would come as WM_LBUTTONDBLCLK, which WindowProc
        // does not treat as a press.
        if (style & CS_DBLCLKS) ::SetClassLongA(m_hWnd, GCL_STYLE, static_cast<LONG>(style & ~CS_DBLCLKS));
    }
    return ok;
}

BOOL CSkinButton::PreCreateWindow(CREATESTRUCTA& cs)
{
    m_dwDeclaredStyle = static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_CHILD);
    // Tells PreSubclassWindow that the declared style is already saved. Otherwise it would read
    // back the owner-drawn type set below, and every created button would count as a push button.
    m_bStyleKept = TRUE;
    m_dwDialogCode = ButtonDialogCode(m_dwDeclaredStyle);
    // The type bits are replaced, not combined: a radio type or'ed with owner-draw is no type.
    cs.style = (cs.style & ~kTypeMask) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

void CSkinButton::PreSubclassWindow()
{
    const bool creating = m_bStyleKept != FALSE;
    // A control that existed before, as in a dialog template, still has its declared type in the
    // window style; it has to be read before the type is overwritten below.
    if (!creating) m_dwDeclaredStyle = GetStyle();
    m_dwDialogCode = ButtonDialogCode(m_dwDeclaredStyle);
    DWORD style = GetStyle();
    if ((style & kTypeMask) != BS_OWNERDRAW)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>((style & ~kTypeMask) | BS_OWNERDRAW));
    // A window being created is fitted in WM_CREATE.
    if (!creating) FitToBitmap();
    CButton::PreSubclassWindow();
}

// --- operations -----------------------------------------------------------------------------------

HBITMAP CSkinButton::UsableOwnBitmap(int* frameWidth, int* height) const
{
    BitmapExtent e = BitmapSize(m_hBitmap);
    // The strip holds five frames side by side, so 400 by 24 pixels gives frames of 80 by 24. On
    // failure the outputs stay untouched and callers must go by the returned handle.
    if (!m_hBitmap || !StripFits(e.cx, e.cy, 5)) return nullptr;
    if (frameWidth) *frameWidth = e.cx / 5;
    if (height) *height = e.cy;
    return m_hBitmap;
}

void CSkinButton::FitToBitmap()
{
    int w = 0, h = 0;
    if (!m_hWnd || !UsableOwnBitmap(&w, &h)) return;
    RECT rc;
    GetWindowRect(&rc);
    POINT topLeft = {rc.left, rc.top};
    HWND parent = ::GetParent(m_hWnd);
    // GetWindowRect answers in screen coordinates, but a child is placed in its parent's client
    // area. Without the conversion the button would jump when only its size should change.
    if (parent && (GetStyle() & WS_CHILD)) ::ScreenToClient(parent, &topLeft);
    SetWindowPos(nullptr, topLeft.x, topLeft.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinButton::SetBitmap(HBITMAP bitmap, BOOL owns)
{
    // Setting the same handle again must not delete it. The ownership flag is replaced on each
    // call, so it describes only the newest bitmap.
    if (m_hBitmap && m_bOwnsBitmap && m_hBitmap != bitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = bitmap;
    m_bOwnsBitmap = owns;
    if (!m_hWnd) return;
    FitToBitmap();
    Invalidate();
}

void CSkinButton::SetFocusable(BOOL focusable)
{
    m_bTakesFocus = focusable;
    // Turning focus off passes it to the parent at once; later attempts to focus the button are
    // passed on in WM_SETFOCUS.
    if (focusable || !m_hWnd || !IsWindowVisible()) return;
    HWND parent = ::GetParent(m_hWnd);
    if (parent && ::IsWindowEnabled(parent)) ::SetFocus(parent);
}

// Sets the flag for any kind, push buttons included, and leaves a radio group's other members as
// they are. BM_SETCHECK differs in both points.
BOOL CSkinButton::SetCheck(BOOL checked)
{
    BOOL previous = m_bChecked;
    m_bChecked = checked;
    if (m_hWnd) Invalidate();
    return previous;
}

void CSkinButton::ResetHover()
{
    m_bHot = FALSE;
    if (m_hWnd && IsWindowVisible()) Invalidate();
}

// The returned brush still belongs to the button, which deletes it on the next call and in the
// destructor; the caller must not delete it.
HBRUSH CSkinButton::SetGroupBoxFill(COLORREF colour, BOOL fill)
{
    if (m_hGroupBoxBrush) ::DeleteObject(m_hGroupBoxBrush);
    m_hGroupBoxBrush = ::CreateSolidBrush(colour);
    m_bFillGroupBox = fill;
    if (m_hWnd) Invalidate();
    return m_hGroupBoxBrush;
}

// --- check state ----------------------------------------------------------------------------------

LRESULT CSkinButton::OnSetCheck(WPARAM state)
{
    // The declared type decides, not the window's owner-drawn type.
    if (Kind() == ButtonKind::Push) return 1;
    // Only two states exist here, so BST_INDETERMINATE counts as unchecked.
    const BOOL checked = state == BST_CHECKED;
    if (checked != m_bChecked) {
        m_bChecked = checked;
        Invalidate();
    }
    // Runs even when the button was already checked. The others receive BST_UNCHECKED, which does
    // not come through here again, so the messages end after one round.
    if (checked && Kind() == ButtonKind::Radio) UncheckGroup();
    return 1;
}

void CSkinButton::UncheckGroup()
{
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    HWND first = nullptr;
    // The walk normally ends on coming back to this button. The system skips hidden and disabled
    // controls, so a button in that state may not be met again, and the test against first stops
    // the second round.
    for (HWND h = ::GetNextDlgGroupItem(parent, m_hWnd, FALSE); h && h != m_hWnd && h != first;
         h = ::GetNextDlgGroupItem(parent, h, FALSE)) {
        if (!first) first = h;
        // The dialog code picks out the radio buttons, so other controls in the same group are
        // passed over.
        if (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) ::SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void CSkinButton::Click()
{
    // The parent may destroy the button (and this object) while it handles the click: everything
    // needed afterwards is taken first.
    HWND self = m_hWnd;
    HWND parent = ::GetParent(self);
    // Clicking a radio button can only check it, while the others toggle. The value is settled
    // before the parent is told, so a check state the parent sets while handling the click is
    // overwritten by the posted message.
    const WPARAM newState = Kind() == ButtonKind::Radio ? BST_CHECKED : (m_bChecked ? BST_UNCHECKED : BST_CHECKED);
    const int id = GetDlgCtrlID();
    if (parent) ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(self));
    if (::IsWindow(self)) ::PostMessageA(self, BM_SETCHECK, newState, 0);
}

// While the mouse is captured the point can lie left of or above the button; the macros keep such
// coordinates negative.
BOOL CSkinButton::IsOver(LPARAM point) const
{
    RECT rc;
    GetClientRect(&rc);
    // The right and bottom edges lie outside, as everywhere in the system.
    const POINT pt{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    return ::PtInRect(&rc, pt);
}

void CSkinButton::SetHot(BOOL hot)
{
    // Mouse moves arrive in great numbers, and only a real change is worth a repaint.
    if (hot == m_bHot) return;
    m_bHot = hot;
    Invalidate();
}

// --- messages -------------------------------------------------------------------------------------

LRESULT CSkinButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Handled before the switch, so none of the mouse, focus and check handling below applies to a
    // group box.
    if (Kind() == ButtonKind::GroupBox) {
        // Mouse messages pass on to the windows underneath, so controls inside the frame can be
        // clicked.
        if (msg == WM_NCHITTEST) return HTTRANSPARENT;
        // A label to the dialog, as the system's own group box: its mnemonic leads to the control
        // after it, and it never takes the focus or a click.
        if (msg == WM_GETDLGCODE) return DLGC_STATIC;
        // The frame is hollow: what lies inside shows through.
        if (msg == WM_ERASEBKGND) return TRUE;
        return CButton::WindowProc(msg, wParam, lParam);
    }
    switch (msg) {
    case WM_CREATE: {
        LRESULT result = Default();
        // The window has its handle and position by now. A result of -1 means that creation failed
        // and there is nothing to size.
        if (result != -1) FitToBitmap();
        return result;
    }
    case WM_MOUSEMOVE: {
        SetHot(IsOver(lParam));
        // Capturing on hover brings in the moves outside the button too, which is how leaving it
        // is noticed. During a press the capture is kept, so that a release outside also arrives
        // here.
        if (m_bHot) {
            if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
        } else if (!m_bPressed && ::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
        }
        return Default();
    }
    // The press and the release carry their own point: a move that went to another button
    // holding the mouse, or that never came, loses no click.
    case WM_LBUTTONDOWN:
        SetHot(IsOver(lParam));
        m_bPressed = TRUE;
        return Default();
    case WM_LBUTTONUP: {
        SetHot(IsOver(lParam));
        // A click needs both the press and the release on the button. The answer is taken into a
        // local because both flags are cleared next.
        const BOOL click = m_bPressed && m_bHot;
        m_bPressed = FALSE;
        m_bHot = FALSE;
        ::ReleaseCapture();
        // Comes last, after the state is reset and the mouse released, because the parent may
        // destroy this object during the call. No member may be used after it.
        if (click) Click();
        return 0;
    }
    case BM_CLICK:
        // A mnemonic or a program presses the button: the same click as the mouse's.
        if (!::IsWindowEnabled(m_hWnd)) return 0;
        ::SetFocus(m_hWnd);
        Click();
        return 0;
    case WM_KEYUP:
        // The window itself is only owner-drawn and keeps no check state, so the space bar's
        // toggle is made here. Radio buttons are left out because gaining the focus already checks
        // them.
        if (wParam == VK_SPACE && Kind() != ButtonKind::Radio)
            PostMessage(BM_SETCHECK, m_bChecked ? BST_UNCHECKED : BST_CHECKED);
        return Default();
    case WM_SETFOCUS: {
        LRESULT result = Default();
        // Arrow keys move the focus through a radio group, and the check follows it; OnSetCheck
        // then clears the previous choice.
        if (Kind() == ButtonKind::Radio) PostMessage(BM_SETCHECK, BST_CHECKED);
        if (m_bTakesFocus) {
            m_bFocused = TRUE;
        } else {
            HWND parent = ::GetParent(m_hWnd);
            // SetFocus sends WM_KILLFOCUS to this button before it returns. The flag keeps that
            // message from clearing the press, or a mouse press that brought the focus here would
            // be forgotten before its release.
            m_bPassingFocus = TRUE;
            if (IsWindowVisible() && parent && ::IsWindowEnabled(parent)) ::SetFocus(parent);
            m_bPassingFocus = FALSE;
            m_bFocused = FALSE;
        }
        Invalidate();
        return result;
    }
    case WM_KILLFOCUS:
        if (!m_bPassingFocus) {
            m_bPressed = m_bFocused = m_bHot = FALSE;
            Invalidate();
        }
        return Default();
    case WM_CANCELMODE: {
        LRESULT result = Default();
        // The system cancels the mouse operation, for example when a dialog opens, so a
        // half-finished press must not become a click later.
        m_bPressed = m_bFocused = m_bHot = FALSE;
        Invalidate();
        return result;
    }
    case WM_GETDLGCODE:
        Default();
        // Enter is the dialog's: its default button takes it. Only this one query is answered so;
        // every other query keeps the button's own code, so radio groups and the dialog's
        // default-button logic still recognise the button after Enter.
        m_bEnterSeen = wParam == VK_RETURN;
        return m_bEnterSeen ? DLGC_BUTTON : m_dwDialogCode;
    case WM_ERASEBKGND:
        // Reports the erasing as done, which avoids a flash of background before each redraw.
        return TRUE;
    case BM_SETCHECK:
        // Click, the space bar and a radio button's focus all change the check through this
        // message, so they follow the same rules as a program sending it.
        return OnSetCheck(wParam);
    case BM_GETCHECK:
        return OnGetCheck();
    }
    return CButton::WindowProc(msg, wParam, lParam);
}

// --- drawing --------------------------------------------------------------------------------------

void CSkinButton::DrawItem(DRAWITEMSTRUCT* dis)
{
    if (!dis || dis->CtlType != ODT_BUTTON || !dis->hDC || !m_pAspect) return;
    HDC dc = dis->hDC;
    // The drawing methods select pens, brushes and fonts without putting the old ones back;
    // RestoreDC at the end undoes it all.
    const int saved = ::SaveDC(dc);
    HPALETTE oldPalette = m_pAspect->SelectAspectPalette(dc);
    if (m_pAspect->m_frameWindow.hBackBrush) ::SelectObject(dc, m_pAspect->m_frameWindow.hBackBrush);
    HPEN pen = m_pAspect->m_penBorderNormal;
    if (dis->itemState & ODS_DISABLED) pen = m_pAspect->m_penBorderDisable;
    else if (m_bHot || m_bFocused) pen = m_pAspect->m_penBorderActivate;
    if (pen) ::SelectObject(dc, pen);
    if (!m_pAspect->m_bWinNT) ::SetStretchBltMode(dc, HALFTONE);

    switch (Kind()) {
    case ButtonKind::GroupBox: DrawGroupBox(dc, dis); break;
    case ButtonKind::Radio: DrawRadioButton(dc, dis); break;
    case ButtonKind::Check: DrawCheckBox(dc, dis); break;
    case ButtonKind::Push: DrawPushButton(dc, dis); break;
    }
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
    ::RestoreDC(dc, saved);
}

void CSkinButton::DrawPushButton(HDC dc, DRAWITEMSTRUCT* dis)
{
    const RECT rc = dis->rcItem;
    ButtonState s;
    s.disabled = (dis->itemState & ODS_DISABLED) != 0;
    // The button's own press counts only while the pointer is over it, so dragging off lets it
    // rise and dragging back presses it again.
    s.down = (dis->itemState & ODS_SELECTED) || (m_bPressed && m_bHot);
    s.hot = m_bHot != FALSE;
    s.focused = m_bFocused != FALSE;
    s.checked = m_bChecked != FALSE;

    int frameWidth = 0, frameHeight = 0;
    if (HBITMAP own = UsableOwnBitmap(&frameWidth, &frameHeight)) {
        // The own bitmap is the whole look: no text.
        BitmapDC mem(dc, own);
        if (mem) ::BitBlt(dc, 0, 0, frameWidth, frameHeight, mem.dc(), PushButtonOwnFrame(s) * frameWidth, 0, SRCCOPY);
        return;
    }
    BITMAP bm{};
    HBITMAP strip = m_pAspect->GetButtonBitmap(&bm);
    // A strip that cannot be cut into five columns is ignored and the plain shape is drawn. For a
    // width of 100 each column has 20 pixels, and the pressed one starts at 40.
    if (strip && NineSliceStripFits(bm.bmWidth, bm.bmHeight, 5)) {
        const int column = bm.bmWidth / 5;
        BitmapDC mem(dc, strip);
        if (mem) DrawNineSlice(dc, rc, mem.dc(), PushButtonSkinColumn(s) * column, 0, column, bm.bmHeight);
    } else {
        // A pill in the pen DrawItem chose for the state.
        const int h = rc.bottom - rc.top;
        ::RoundRect(dc, rc.left, rc.top, rc.right, rc.bottom, h, h);
        if ((dis->itemState & ODS_FOCUS) || (dis->itemAction & ODA_FOCUS)) {
            // The inset of half the height keeps the focus mark off the round ends. At a height of
            // 12 top and bottom meet, and the test below leaves it out.
            RECT focus = {rc.left + h / 2, rc.top + 6, rc.right - h / 2, rc.bottom - 6};
            if (focus.right > focus.left && focus.bottom > focus.top) ::DrawFocusRect(dc, &focus);
        }
    }

    CString text = WindowTextOf(m_hWnd);
    if (text.IsEmpty()) return;
    RECT tr = rc;
    if (s.down) ::OffsetRect(&tr, 1, 1);
    ::SelectObject(dc, m_pAspect->m_fontButton.GetSafeHandle() ? m_pAspect->m_fontButton.GetSafeHandle()
                                                               : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    COLORREF colour = s.disabled ? m_pAspect->m_crButtonTextDisable
                    : (s.hot || s.focused) ? m_pAspect->m_crButtonTextActivate : m_pAspect->m_crButtonTextNormal;
    const int offset = m_pAspect->m_nButtonShadowOffset;
    // Drawn before the text so that the text covers it; in the same colour it would only thicken
    // the letters.
    if (offset != 0 && m_pAspect->m_crButtonTextShadow != colour) {
        RECT shadow = tr;
        ::OffsetRect(&shadow, offset, offset);
        DrawTextIn(dc, text, shadow, format, m_pAspect->m_crButtonTextShadow);
    }
    DrawTextIn(dc, text, tr, format, colour);
}

void CSkinButton::DrawRadioButton(HDC dc, DRAWITEMSTRUCT* dis) { DrawCheckOrRadio(dc, dis, true); }

void CSkinButton::DrawCheckBox(HDC dc, DRAWITEMSTRUCT* dis) { DrawCheckOrRadio(dc, dis, false); }

void CSkinButton::DrawCheckOrRadio(HDC dc, DRAWITEMSTRUCT* dis, bool radio)
{
    const RECT rc = dis->rcItem;
    const int h = rc.bottom - rc.top;
    const bool leftText = (m_dwDeclaredStyle & BS_LEFTTEXT) != 0;
    ButtonState s;
    s.disabled = (dis->itemState & ODS_DISABLED) != 0;
    s.hot = m_bHot != FALSE;
    s.focused = m_bFocused != FALSE;
    s.checked = m_bChecked != FALSE;

    // The text is drawn transparently: without clearing, every redraw in another colour would
    // leave the last one's edges behind. The parent gives the background, as it does for the
    // system's buttons (a parent that wants its picture to show answers a hollow brush).
    if (HWND parent = ::GetParent(m_hWnd)) {
        HBRUSH back = reinterpret_cast<HBRUSH>(
            ::SendMessageA(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
        if (back) ::FillRect(dc, &rc, back);
    }

    BITMAP bm{};
    HBITMAP strip = radio ? m_pAspect->GetRadioBitmap(&bm) : m_pAspect->GetCheckBitmap(&bm);
    // An unusable strip counts as none, which leads to the drawn shapes below.
    if (strip && !SquareStripFits(bm.bmWidth, bm.bmHeight, 5)) strip = nullptr;
    int textLeft;
    if (strip) {
        const int side = bm.bmHeight;
        const int x = leftText ? rc.right - side - 1 : rc.left + 1;
        const int y = rc.top + (h - side) / 2;
        BitmapDC mem(dc, strip);
        if (mem) ::BitBlt(dc, x, y, side, side, mem.dc(), CheckFrame(s) * side, 0, SRCCOPY);
        // Measured from the left edge: 1 pixel of margin, the mark and a gap of 6, so a mark of 13
        // puts the text at 20. With the mark on the right only the 6 remain.
        textLeft = leftText ? 6 : side + 7;
    } else {
        const int top = rc.top + (h - 15) / 2;
        const int x = leftText ? rc.right - 16 : rc.left + 1;
        auto shape = radio ? ::Ellipse : ::Rectangle;
        shape(dc, x, top, x + 15, top + 15);
        // The check is a second shape set 3 pixels inside the first, 9 across within 15, drawn
        // with the pen and brush that DrawItem selected.
        if (s.checked) shape(dc, x + 3, top + 3, x + 12, top + 12);
        textLeft = leftText ? 6 : 22;
    }

    CString text = WindowTextOf(m_hWnd);
    if (text.IsEmpty()) return;
    RECT measure = {0, 0, 0, 0};
    ::DrawTextA(dc, text, text.GetLength(), &measure, DT_SINGLELINE | DT_CALCRECT);
    // As wide as the measured text and not the control, so a long label is not cut to fit by this
    // rectangle.
    RECT tr = {rc.left + textLeft, rc.top, rc.left + textLeft + (measure.right - measure.left), rc.bottom};
    ::SetBkMode(dc, TRANSPARENT);
    COLORREF colour = s.disabled ? m_pAspect->m_crTextDisable
                    : (s.hot || s.focused) ? m_pAspect->m_crTextActivate : m_pAspect->m_crTextInactivate;
    DrawTextIn(dc, text, tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT, m_pAspect->TintColor(colour));
}

void CSkinButton::DrawGroupBox(HDC dc, DRAWITEMSTRUCT* dis)
{
    const RECT rc = dis->rcItem;
    const bool enabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    const COLORREF text = enabled ? m_pAspect->m_crGroupText : m_pAspect->m_crGroupDisableText;
    const COLORREF textBack = enabled ? m_pAspect->m_crGroupTextBack : m_pAspect->m_crGroupDisableTextBack;
    const COLORREF border = enabled ? m_pAspect->m_crGroupBorder : m_pAspect->m_crGroupDisableBorder;
    CPen pen(PS_SOLID, 1, border);
    CBrush back(textBack);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    // The frame starts half a line down, so its top edge runs behind the middle of the caption: a
    // line of 13 lowers it by 6.
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    const int round = m_pAspect->m_nGroupBorderRound;

    ::SelectObject(dc, pen);
    ::SelectObject(dc, m_bFillGroupBox && m_hGroupBoxBrush ? m_hGroupBoxBrush : ::GetStockObject(HOLLOW_BRUSH));
    ::RoundRect(dc, rc.left, rc.top + lineHeight / 2, rc.right, rc.bottom, round, round);

    CString caption = WindowTextOf(m_hWnd);
    if (caption.IsEmpty()) return;
    RECT box = {rc.left + round + tm.tmAveCharWidth, rc.top, 0, rc.top + lineHeight};
    // DT_CALCRECT moves the right edge to fit the text, so the box starts with no width, past the
    // rounded corner.
    box.right = box.left;
    ::DrawTextA(dc, caption, caption.GetLength(), &box, DT_SINGLELINE | DT_CALCRECT);
    // Room beside the caption: text 40 wide gives a box of 52, and centring it inside the
    // one-pixel border leaves 5 on each side.
    box.right += 12;
    // The measuring call also changed the bottom, so it is set again from the line height; a line
    // of 13 makes the box 19 high.
    box.bottom = rc.top + lineHeight + 6;
    ::SelectObject(dc, back);
    ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
    ::SetBkColor(dc, textBack);
    ::SetBkMode(dc, OPAQUE);
    ::SetTextColor(dc, text);
    RECT inner = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    ::DrawTextA(dc, caption, caption.GetLength(), &inner, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
