/*
 * Shows the input bar and connects it to the keyboard, the mouse and the parent window. Key
 * messages and clicks change m_state, which answers through the callbacks set in the constructor:
 * committed characters are sent to the parent, changes repaint or resize the bar, and text widths
 * are measured in the candidate font. Painting reads everything back from m_state and has it lay
 * out the page again, so the page size used for paging follows what is drawn.
 */
#include "ImeBarWnd.h"
#include "../../skin/ControlAspect.h"
#include <cstring>

namespace {

const char kBarClass[] = "KeyloomImeBar";
const char kSimSun[] = "\xCB\xCE\xCC\xE5";   // SimSun in the Chinese code page
const char kEnglish[] = "\xD3\xA2";         // 英
const char kChinese[] = "\xD6\xD0";         // 中
const char kFullWidth[] = "\xC8\xAB";       // 全
const char kHalfWidth[] = "\xB0\xEB";       // 半
const char kPeriod[] = "\xA1\xA3";          // 。
const char kComma[] = "\xA3\xAC";           // ，

// The three mode boxes that take clicks (and show the hand).
const RECT kCapsBox = {3, 3, 29, 23};
const RECT kWidthBox = {83, 3, 109, 23};
const RECT kPunctuationBox = {109, 3, 135, 23};

// Prefers the program's own cursor resource and falls back to the system's. Cursors loaded this
// way are shared, so they are not destroyed here.
HCURSOR LoadBarCursor(int id, LPCSTR fallback)
{
    HCURSOR c = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    return c ? c : LoadCursorA(nullptr, fallback);
}

// Top and left in one pen, bottom and right in the other: raised with white first, sunken with
// the shadow first.
void Frame3d(CDC& dc, int l, int t, int r, int b, HPEN topLeft, HPEN bottomRight)
{
    HGDIOBJ old = dc.SelectObject(topLeft);
    dc.MoveTo(l, b - 1);
    dc.LineTo(l, t);
    dc.LineTo(r, t);
    dc.SelectObject(bottomRight);
    dc.MoveTo(l, b - 1);
    dc.LineTo(r - 1, b - 1);
    dc.LineTo(r - 1, t - 1);
    dc.SelectObject(old);
}

void Text(CDC& dc, const char* text, int len, int l, int t, int r, int b, UINT align, COLORREF colour)
{
    RECT rc{l, t, r, b};
    dc.SetTextColor(colour);
    // Without DT_NOPREFIX an '&' in the text would vanish and underline the character after it.
    dc.DrawText(text, len, &rc, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

CImeBarWnd::CImeBarWnd()
{
    m_whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    m_shadowPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    m_crFace = GetSysColor(COLOR_BTNFACE);
    m_statusFont.CreatePointFont(105, kSimSun, FALSE);
    m_candidateFont.CreatePointFont(105, kSimSun, FALSE);
    m_hHand = LoadBarCursor(IDC_IMEBAR_HAND, IDC_HAND);
    m_state.onChar = [this](WORD code) {
        // Sent rather than posted, so the parent has handled one character of a word before the
        // next goes out.
        if (IsWindow()) ::SendMessageA(::GetParent(m_hWnd), WM_IMEBAR_CHAR, code, 1);
    };
    m_state.onChanged = [this](bool resize) { Redraw(resize); };
    m_state.measure = [this](const char* text, int len) { return MeasureCandidate(text, len); };
}

CImeBarWnd::~CImeBarWnd()
{
    // The window must not call back into a half-destroyed object.
    m_state.onChar = nullptr;
    m_state.onChanged = nullptr;
    m_state.measure = nullptr;
}

BOOL CImeBarWnd::Create(CWnd* parent, UINT id)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // The class is registered once per process; a later bar finds it and goes straight to
    // CreateEx.
    if (!GetClassInfoA(inst, kBarClass, &wc)) {
        // Cleared again after the failed lookup, so what is registered is just the fields set
        // here. No background brush is among them, because Paint fills the whole area.
        wc = WNDCLASSA{};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = inst;
        wc.hCursor = LoadBarCursor(IDC_IMEBAR_ARROW, IDC_ARROW);
        wc.lpszClassName = kBarClass;
        if (!RegisterClassA(&wc)) return FALSE;
    }
    // The window starts hidden and 0 by 0; it gets a size from ShowBar with a position or from a
    // resizing Redraw. For a child window the menu argument carries the control id.
    return CreateEx(0, kBarClass, "", WS_CHILD, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

int CImeBarWnd::MeasureCandidate(const char* text, int len)
{
    // Uses the same font as Paint does for the candidates, so the slots computed from these widths
    // fit the drawn text.
    CClientDC dc(m_hWnd);
    CSelectObject font(dc, m_candidateFont.GetSafeHandle());
    return dc.GetTextExtent(text, len).cx;
}

BOOL CImeBarWnd::ShowBar(int cmd, int x, int y)
{
    if (!IsWindow()) return FALSE;
    const BOOL wasVisible = IsWindowVisible();
    // A -1 in either coordinate leaves both place and size alone.
    if (x != -1 && y != -1) MoveWindow(x, y, m_state.BarWidth(), IMEBAR_HEIGHT, TRUE);
    // The low bit is the toggle state. It is read afresh because Caps Lock may have changed while
    // the bar was hidden and was offered no keys.
    m_state.SetCapsLock((GetKeyState(VK_CAPITAL) & 1) != 0);
    ShowWindow(cmd);
    if (cmd == SW_SHOW) SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow();
    return wasVisible;
}

void CImeBarWnd::SetCaption(const char* text)
{
    m_strCaption = text ? text : "";
    if (IsWindow()) Redraw(false);
}

void CImeBarWnd::SetFullWidth(BOOL on)
{
    m_state.SetFullWidth(on);
    Redraw(false);
}

void CImeBarWnd::SetPunctuationMode(BOOL on)
{
    m_state.SetPunctuationMode(on);
    Redraw(false);
}

void CImeBarWnd::Redraw(bool resize)
{
    if (!IsWindow()) return;
    if (resize) {
        // The bar keeps its place and takes the width for its candidates.
        RECT rc;
        GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's
        // client coordinates; unconverted, the bar would jump.
        POINT at{rc.left, rc.top};
        ::ScreenToClient(::GetParent(m_hWnd), &at);
        MoveWindow(at.x, at.y, m_state.BarWidth(), IMEBAR_HEIGHT, TRUE);
        // The class lacks CS_HREDRAW, so widening alone would repaint just the new strip and leave
        // the old code in its box.
        Invalidate(FALSE);
        return;
    }
    Invalidate(FALSE);
    // Paints now instead of waiting for an empty message queue, so the bar keeps up with fast
    // typing.
    UpdateWindow();
}

BOOL CImeBarWnd::OnImeKey(const MSG* msg)
{
    // Copied at each message, so the owner may set or change the public pointer at any time.
    m_state.m_pfnFeedKey = m_pfnFeedKey;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_CAPITAL) {
        // When this message is handled, GetKeyState already reports the toggle state after the
        // press.
        m_state.OnCapsLockKey((GetKeyState(VK_CAPITAL) & 1) != 0);
        return TRUE;
    }
    if (msg->message != WM_CHAR) return FALSE;
    return m_state.OnChar(static_cast<BYTE>(msg->wParam));
}

void CImeBarWnd::Paint(CDC& dc, const RECT& client)
{
    const int w = client.right, h = client.bottom;
    if (m_pAspect) m_pAspect->SelectAspectPalette(dc);
    dc.FillSolidRect(client, m_crFace);
    dc.SetBkMode(TRANSPARENT);
    Frame3d(dc, 0, 0, w, h, m_whitePen, m_shadowPen);
    Frame3d(dc, 3, 3, 135, h - 3, m_shadowPen, m_whitePen);
    Frame3d(dc, 138, 3, 187, h - 3, m_shadowPen, m_whitePen);
    const int count = m_state.CandidateCount();
    // With candidates w is 691, so this frame begins at 191, where the narrow bar ends, and its
    // right limit is 687.
    if (count) Frame3d(dc, 191, 3, w - 4, h - 3, m_shadowPen, m_whitePen);

    // Mode box: language, caption, width and punctuation.
    {
        CSelectObject font(dc, m_statusFont.GetSafeHandle());
        const char* language = m_state.IsCapsLock() ? kEnglish : kChinese;
        Text(dc, language, -1, 4, 3, 80, h - 2, DT_LEFT, m_crActive);
        // The caption is centred in what the language mark leaves free up to x 80; the width is
        // measured while the status font is selected.
        const int languageWidth = dc.GetTextExtent(language).cx;
        Text(dc, m_strCaption, -1, 4 + languageWidth, 3, 80, h - 2, DT_CENTER, m_crText);
        // A dark line with a white one beside it looks like a groove. The two grooves stand at the
        // left edges of the width and punctuation boxes.
        for (int x : {83, 109}) {
            HGDIOBJ old = dc.SelectObject(m_shadowPen);
            dc.MoveTo(x, 4);
            dc.LineTo(x, h - 4);
            dc.SelectObject(m_whitePen);
            dc.MoveTo(x + 1, 4);
            dc.LineTo(x + 1, h - 4);
            dc.SelectObject(old);
        }
        if (m_state.IsFullWidth()) Text(dc, kFullWidth, -1, 83, 3, 109, h - 2, DT_CENTER, m_crActive);
        else Text(dc, kHalfWidth, -1, 83, 3, 109, h - 2, DT_CENTER, m_crText);
        if (m_state.IsPunctuationMode()) {
            Text(dc, kPeriod, -1, 114, 3, 135, h - 2, DT_LEFT, m_crActive);
            Text(dc, kComma, -1, 124, 3, 135, h - 2, DT_LEFT, m_crActive);
        } else {
            Text(dc, ".,", 2, 109, 3, 135, h - 2, DT_CENTER, m_crText);
        }
        // Code box.
        Text(dc, m_state.Code(), -1, 144, 3, 192, h - 2, DT_LEFT, m_crCode);
    }

    // Candidates of the shown page.
    if (count) {
        CSelectObject font(dc, m_candidateFont.GetSafeHandle());
        CandidateSlot slots[IMEBAR_PAGE_MAX];
        const int n = m_state.LayoutPage(slots);
        // Drawing stops at 685, inside the frame, although the layout lets slots reach 688. A
        // first candidate of any length gets a slot, so a very long one is cut here.
        const int right = w - 6;
        for (int i = 0; i < n; ++i) {
            const CandidateSlot& s = slots[i];
            if (s.labelLeft >= right) break;
            Text(dc, s.label, -1, s.labelLeft, 3, right, h - 2, DT_LEFT, m_crCode);
            if (s.textLeft >= right) break;
            const char* word = m_state.Candidate(s.index);
            Text(dc, word, static_cast<int>(strnlen(word, IMEBAR_CANDIDATE_BYTES)), s.textLeft, 3, right, h - 2,
                 DT_LEFT, m_crText);
        }
    }
}

void CImeBarWnd::OnLButtonDown(POINT pt)
{
    if (PtInRect(&kCapsBox, pt)) {
        // The injected key press has not been processed yet, so GetKeyState still gives the old
        // state and its opposite is shown. The press then arrives like a typed one, and OnImeKey
        // drops the composition when it is offered it.
        m_state.SetCapsLock((GetKeyState(VK_CAPITAL) & 1) == 0);
        const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(VK_CAPITAL, 0));
        keybd_event(VK_CAPITAL, scan, 0, 0);
        keybd_event(VK_CAPITAL, scan, KEYEVENTF_KEYUP, 0);
    } else if (PtInRect(&kWidthBox, pt)) {
        m_state.SetFullWidth(!m_state.IsFullWidth());
    } else if (PtInRect(&kPunctuationBox, pt)) {
        m_state.SetPunctuationMode(!m_state.IsPunctuationMode());
    } else {
        // Anywhere else the bar is dragged.
        ReleaseCapture();
        // Windows treats the press as one on a title bar and runs its own move loop, which needs
        // the mouse capture released first. No mode has changed, so no redraw follows.
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return;
    }
    Redraw(false);
}

void CImeBarWnd::OnMouseMove(POINT pt)
{
    // Kept for WM_SETCURSOR, whose parameters carry no mouse position.
    m_bOverModeBox = PtInRect(&kCapsBox, pt) || PtInRect(&kWidthBox, pt) || PtInRect(&kPunctuationBox, pt);
}

LRESULT CImeBarWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        // The casts keep the sign: without them a coordinate of -5 would arrive as 65531.
        OnLButtonDown(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_SETCURSOR:
        if (m_bOverModeBox && LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(m_hHand);
            // TRUE ends the processing here; the default handling would put the class cursor back.
            return TRUE;
        }
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased, since erasing before Paint fills the area would
        // flicker.
        return 1;
    case WM_PAINT: {
        // Constructed before the size check because it validates the window; otherwise an empty
        // bar would get WM_PAINT again and again.
        CPaintDC dc(m_hWnd);
        RECT client;
        GetClientRect(&client);
        if (client.right <= 0 || client.bottom <= 0) return 0;
        // Drawn off screen and copied in one go, so that typing does not flicker.
        CDC mem;
        CBitmap bitmap;
        // The bitmap is made from the window's DC, as one made from the new memory DC would be
        // monochrome. If either creation fails, the bar is painted directly.
        if (mem.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, client.right, client.bottom)) {
            CSelectObject keep(mem, bitmap.GetSafeHandle());
            Paint(mem, client);
            dc.BitBlt(0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
        } else {
            Paint(dc, client);
        }
        return 0;
    }
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
