/*
 * Turns a message-box style value into button captions, an icon row and a result, and runs the
 * dialog that shows them. SetMessage stores text and style before the dialog opens; OnInitDialog
 * then fills the text view, captions the buttons, cuts the icon frames from the skin's strip and
 * calls Layout to place it all. OnOK, OnCancel and the button commands end in Press, which records
 * the button's index and closes the box with the result GetResult derives from style and index.
 */
#include "SkinMessageDlg.h"
#include "../../app/DrawHelpers.h"
#include "../TypingAspect.h"
#include <new>

// ---- buttons, results, icon rows ---------------------------------------------------------------

MessageButtons MessageButtonIds(UINT style)
{
    // The values are string ids for the captions, and 0 means no such button. Their order must
    // match the columns of the table in MessageResult: style 0x24 has kind 4, so the first button
    // reads 50109 and answers IDYES. Kind 0 and kinds above 5 get the single button.
    switch (style & 0xF) {
    case 1: return {50103, 50104, 0};
    case 2: return {50107, 50106, 50108};
    case 3: return {50109, 50110, 50104};
    case 4: return {50109, 50110, 0};
    case 5: return {50106, 50104, 0};
    default: return {50103, 0, 0};
    }
}

int MessageResult(UINT style, int index)
{
    static const int table[6][3] = {
        {IDOK, IDOK, IDOK},
        {IDOK, IDCANCEL, IDOK},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, IDOK},
        {IDRETRY, IDCANCEL, IDOK},
    };
    const UINT kind = style & 0xF;
    // Kinds without a row are shown with one OK button, so they answer IDOK as well; the check
    // also keeps both indexes inside the table.
    if (kind > 5 || index < 0 || index > 2) return IDOK;
    return table[kind][index];
}

int MessageIconRow(UINT style)
{
    // The row counts from the top of the strip: style 0x24 takes row 0. A style with no icon bits,
    // or with 0x10, takes the last row.
    switch (style & 0xF0) {
    case 0x20: return 0;
    case 0x30: return 1;
    case 0x40: return 2;
    default: return 3;
    }
}

// ---- the box ---------------------------------------------------------------------------------------

CSkinMessageDlg::CSkinMessageDlg(CWnd* parent) : CSkinDialog(IDD, parent)
{
    // The conversion may write up to TEXT_BYTES units, and the extra one holds the terminating
    // zero when the text fills them all.
    m_pText = new (std::nothrow) wchar_t[TEXT_BYTES + 1];
    if (m_pText) m_pText[0] = 0;
}

CSkinMessageDlg::~CSkinMessageDlg()
{
    // The window has to go while this object is still whole: WM_DESTROY then reaches this class's
    // WindowProc, which uses m_icon. From the base destructor it would not.
    if (IsWindow()) DestroyWindow();
    delete[] m_pText;
}

void CSkinMessageDlg::SetMessage(const char* text, UINT style)
{
    if (!m_pText) return;
    m_nStyle = style;
    // The box is reused for later messages, so the previous answer must not survive.
    m_nPressed = 0;
    int bytes = 0;
    while (text && text[bytes] && bytes < TEXT_BYTES) ++bytes;
    // A null or empty text skips the call, and a failed conversion returns 0 too; either way the
    // message becomes an empty string. Text past 1024 bytes is cut off.
    m_nTextLength = bytes ? ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, bytes, m_pText, TEXT_BYTES) : 0;
    m_pText[m_nTextLength] = 0;
    m_view.SetText(m_pText, m_nTextLength, FALSE);
}

BOOL CSkinMessageDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    CTypingAspect* aspect = AppAspect();
    RECT none{0, 0, 0, 0};
    // The rectangle is empty because the place depends on the buttons and the icon; Layout sets it
    // at the end.
    if (!m_view.Create(WS_VISIBLE, none, this, 1)) return FALSE;
    if (aspect) {
        m_view.SetTextFont(aspect->m_strMsgFontName, aspect->m_nMsgFontSize, aspect->TintColor(aspect->m_crMsgText),
                           aspect->m_bMsgFontBold, FALSE);
        m_view.m_crBackground = aspect->GetWindowBackColor();
    }
    m_view.SetText(m_pText, m_pText ? m_nTextLength : 0, FALSE);

    m_btnFirst.SubclassDlgItem(IDC_FIRST, this, aspect);
    m_btnSecond.SubclassDlgItem(IDC_SECOND, this, aspect);
    m_btnThird.SubclassDlgItem(IDC_THIRD, this, aspect);
    const MessageButtons ids = MessageButtonIds(m_nStyle);
    m_idFirst = ids.first;
    m_idSecond = ids.second;
    m_idThird = ids.third;
    // Indexed by id minus 50103, so 50108 gives entry 5, "&Ignore". The empty entry holds the
    // place of 50105, which no button set uses.
    static const char* const fallback[] = {"&OK", "&Cancel", "", "&Retry", "&Abort", "&Ignore", "&Yes", "&No"};
    auto text = [&](int id) { return AppString(id, id >= 50103 && id <= 50110 ? fallback[id - 50103] : ""); };
    SetDlgItemText(IDC_FIRST, text(m_idFirst));
    if (m_idSecond) SetDlgItemText(IDC_SECOND, text(m_idSecond));
    if (m_idThird) SetDlgItemText(IDC_THIRD, text(m_idThird));
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SECOND), m_idSecond ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_THIRD), m_idThird ? SW_SHOW : SW_HIDE);

    // The icon: one row of the four-row strip, played once.
    BITMAP bm{};
    SIZE frame{};
    int interval = 0;
    HBITMAP strip = aspect ? aspect->GetMessageAnimation(&bm, &frame, &interval) : nullptr;
    // A strip narrower or lower than 4 pixels has no frames to cut: no icon.
    if (strip && bm.bmWidth >= 4 && bm.bmHeight >= 4) {
        // The strip has four rows. A 192 by 128 strip with no frame width given has 32 by 32
        // frames in 6 columns, so row 1 plays frames 6 to 11.
        const int frameHeight = bm.bmHeight / 4;
        int frameWidth = frame.cx > 0 ? frame.cx : frameHeight;
        // A frame wider than the strip would give 0 columns and an empty frame range.
        if (frameWidth > bm.bmWidth) frameWidth = bm.bmWidth;
        RECT client;
        GetClientRect(&client);
        if (m_icon.Create(20, (client.bottom - frameHeight) / 2, this)) {
            if (m_icon.SetStrip(strip, nullptr, aspect->GetWindowBackColor(), frameWidth, frameHeight, FALSE, TRUE)) {
                const int columns = bm.bmWidth / frameWidth;
                const int row = MessageIconRow(m_nStyle);
                m_icon.SetFrameRange(row * columns, row * columns + columns - 1);
                m_icon.m_frames.loop = 0;
                m_icon.Play(interval);
            } else {
                // Layout asks whether the icon window exists, so an empty one must not stay
                // behind.
                m_icon.DestroyWindow();
            }
        }
    }
    // Comes after the buttons are shown or hidden and the icon is made, since Layout reads both.
    Layout();
    CenterWindow(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
    AnimateWindowZoom(this, TRUE, FALSE);
    // Start-up messages come before any window of the program is in front.
    SetForegroundWindow();
    return TRUE;
}

void CSkinMessageDlg::Layout()
{
    RECT client;
    GetClientRect(&client);
    HWND first = ::GetDlgItem(m_hWnd, IDC_FIRST);
    // The first button, present in every set, gives the size and the height on the dialog for all
    // three.
    RECT fr{};
    ::GetWindowRect(first, &fr);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&fr), 2);
    const int width = fr.right - fr.left, height = fr.bottom - fr.top, gap = 20;
    HWND buttons[3] = {first, ::GetDlgItem(m_hWnd, IDC_SECOND), ::GetDlgItem(m_hWnd, IDC_THIRD)};
    // The dialog is not visible yet: a button counts as shown by its style bit.
    int shown = 0;
    for (HWND b : buttons)
        if (b && (::GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE)) ++shown;
    // Centres the shown buttons as one group. In a client area 400 wide, three buttons of 80 take
    // 280 with their gaps, so they start at 60, 160 and 260.
    int x = (client.right - (shown * width + (shown - 1) * gap)) / 2;
    for (HWND b : buttons) {
        if (!b || !(::GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE)) continue;
        ::MoveWindow(b, x, fr.top, width, height, TRUE);
        x += width + gap;
    }
    // The text from 20 pixels right of the icon to 20 before the right edge, from 10 above the
    // icon's top to 10 above the buttons.
    int iconRight = 20, iconTop = 20;
    if (m_icon.IsWindow()) {
        iconRight = m_icon.m_x + m_icon.m_nFrameWidth;
        iconTop = m_icon.m_y;
    } else {
        // No icon: the text still starts where the icon window would end.
        BITMAP bm{};
        SIZE frame{};
        CTypingAspect* aspect = AppAspect();
        if (aspect && aspect->GetMessageAnimation(&bm, &frame, nullptr) && frame.cx > 0) iconRight = 20 + frame.cx;
    }
    int top = iconTop - 10;
    // A tall icon can start close to the top edge or above it; the text still keeps 10 pixels of
    // margin.
    if (top < 10) top = 10;
    m_view.MoveWindow(iconRight + 20, top, client.right - 20 - (iconRight + 20), fr.top - 10 - top);
}

void CSkinMessageDlg::Press(int index)
{
    // Set before GetResult, which reads it.
    m_nPressed = index;
    EndDialog(GetResult());
}

void CSkinMessageDlg::OnOK() { Press(0); }
void CSkinMessageDlg::OnCancel() { Press(2); }

LRESULT CSkinMessageDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        // BN_CLICKED is 0, so ordinary clicks pass the first test; a zero lParam lets in commands
        // that no control sent, such as accelerators.
        if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
            switch (LOWORD(wParam)) {
            case IDC_FIRST: Press(0); return 0;
            case IDC_SECOND: Press(1); return 0;
            case IDC_THIRD: Press(2); return 0;   // IDCANCEL too
            }
        }
        break;
    case WM_DESTROY: {
        LRESULT r = CSkinDialog::WindowProc(msg, wParam, lParam);
        // The icon is a member and outlives this window; it is taken down here so that the next
        // showing can create it afresh.
        if (m_icon.IsWindow()) m_icon.DestroyWindow();
        AnimateWindowZoom(this, FALSE, FALSE);
        return r;
    }
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
