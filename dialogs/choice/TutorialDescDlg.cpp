/*
 * Shows a lesson set's description in a text viewer, beside the skin's animation if there is one,
 * and keeps the state of the "always" box. SetText converts the text into m_pText, which the
 * dialog owns. It may be called before the window exists, as OnInitDialog passes the buffer to the
 * viewer, or later, when it updates the viewer itself. If the buffer could not be allocated, the
 * viewer gets a null text of length 0.
 */
#include "TutorialDescDlg.h"
#include "ChoiceTexts.h"
#include "../../app/DrawHelpers.h"
#include "../../skin/TypingAspect.h"
#include <new>

int DescriptionToWide(const char* text, wchar_t* out)
{
    if (!out) return 0;
    // A double-byte character that the byte limit would cut in half is left out.
    char bytes[TUTORIAL_DESC_MAX_BYTES + 1];
    StoreFieldText(bytes, sizeof bytes, text);
    // The length -1 makes the result count the closing 0: "abc" gives 4, so chars is 3. A failed
    // conversion gives 0 and ends as an empty text.
    const int length = bytes[0] ? ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, -1, out,
                                                        TUTORIAL_DESC_MAX_BYTES + 1) : 0;
    const int chars = length > 0 ? length - 1 : 0;
    out[chars] = 0;
    return chars;
}

CTutorialDescDlg::CTutorialDescDlg(const ChoiceContext& context, CWnd* parent)
    : CSkinDialog(IDD, parent), m_ctx(context), m_pText(new (std::nothrow) wchar_t[TUTORIAL_DESC_MAX_BYTES + 1])
{
    m_frame.Attach(this, m_ctx.aspect);
    if (m_pText) m_pText[0] = 0;
}

CTutorialDescDlg::~CTutorialDescDlg()
{
    // Destroyed here, not in the base destructor, so that WM_DESTROY still reaches this class's
    // WindowProc and the buffer outlives the viewer.
    if (IsWindow()) DestroyWindow();
    delete[] m_pText;
}

void CTutorialDescDlg::SetText(const char* text)
{
    if (!m_pText) return;
    m_nLength = DescriptionToWide(text, m_pText);
    if (m_view.IsWindow()) m_view.SetText(m_pText, m_nLength, FALSE);
}

BOOL CTutorialDescDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    CTypingAspect* aspect = m_ctx.aspect;
    const RECT none{0, 0, 0, 0};
    m_view.Create(WS_VISIBLE, none, this, IDC_TEXT);
    if (aspect) {
        m_view.SetTextFont(aspect->m_strMsgFontName, aspect->m_nMsgFontSize, aspect->TintColor(aspect->m_crMsgText),
                           aspect->m_bMsgFontBold, FALSE);
        m_view.m_crBackground = aspect->GetWindowBackColor();
    }
    m_btnOk.SubclassDlgItem(IDOK, this, aspect);
    m_checkAlways.SubclassDlgItem(IDC_ALWAYS, this, aspect);
    SetDlgItemText(IDOK, m_ctx.Text(50103));
    SetDlgItemText(IDC_ALWAYS, m_ctx.Text(52126));
    SetWindowText(m_ctx.Text(52125));

    RECT client;
    GetClientRect(&client);
    int pictureWidth = 0;
    BITMAP bm{};
    SIZE frame{};
    int interval = 0;
    HBITMAP strip = aspect ? aspect->GetMessageAnimation(&bm, &frame, &interval) : nullptr;
    // The strip holds four rows of frames; one smaller than that has nothing to play.
    if (strip && bm.bmWidth >= 1 && bm.bmHeight >= 4) {
        const int frameHeight = bm.bmHeight / 4;
        int frameWidth = frame.cx > 0 ? frame.cx : frameHeight;
        // Keeps at least one frame in a row; otherwise n below would be 0 and the frame range
        // empty.
        if (frameWidth > bm.bmWidth) frameWidth = bm.bmWidth;
        if (m_picture.Create(20, (client.bottom - frameHeight) / 2 - 20, this) &&
            m_picture.SetStrip(strip, nullptr, aspect->GetWindowBackColor(), frameWidth, frameHeight, FALSE, TRUE)) {
            // Plays the third row only. A strip of 960 by 320 with no frame width given has frames
            // of 80 by 80, so n is 12 and the range 24 to 35.
            const int n = bm.bmWidth / frameWidth;
            m_picture.SetFrameRange(2 * n, 3 * n - 1);
            m_picture.Play(interval);
            pictureWidth = frameWidth;
        } else if (m_picture.IsWindow()) {
            m_picture.DestroyWindow();
        }
    }
    // A picture 80 wide puts the text at 120; without one it starts at 20.
    const int left = (pictureWidth ? pictureWidth + 20 : 0) + 20;
    m_view.MoveWindow(left, 20, client.right - 20 - left, client.bottom - 40 - 20);
    m_view.SetText(m_pText, m_pText ? m_nLength : 0, FALSE);
    CheckDlgButton(IDC_ALWAYS, m_bAlwaysShow ? BST_CHECKED : BST_UNCHECKED);
    CenterWindow(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
    AnimateWindowZoom(this, TRUE, FALSE);
    return TRUE;
}

void CTutorialDescDlg::OnOK()
{
    m_bAlwaysShow = IsDlgButtonChecked(IDC_ALWAYS) == BST_CHECKED;
    EndDialog(IDOK);
}

LRESULT CTutorialDescDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Runs before the base class handles the message, while the window still exists to be
    // animated.
    if (msg == WM_DESTROY) AnimateWindowZoom(this, FALSE, FALSE);
    if (msg == WM_CTLCOLORBTN)
        if (HBRUSH brush = m_back.Get(m_ctx.aspect)) return reinterpret_cast<LRESULT>(brush);
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
