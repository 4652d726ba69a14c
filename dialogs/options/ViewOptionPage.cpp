/*
 * Edits how typed text looks for one user: the controls are filled from the user record, and the
 * record is changed only by StoreViewOptions at the end of a successful OnSheetOK. OnInitDialog
 * binds the controls, copies the record into the exchanged members, fills the font lists and then
 * has the values shown. The four colours have no control that holds them: they live in m_colours,
 * which the swatches are painted from and the colour chooser writes to. The id arrays below, the
 * control arrays and the pointer lists in DoDataExchange share their index order, so a change to
 * one must be made in all of them.
 */
#include "ViewOptionPage.h"
#include "../../app/RecordFile.h"
#include <commdlg.h>
#include <cstdio>

namespace {
const int kGroupIds[3] = {1052, 1051, 1112};
// Index 3 must stay the two-line box: WindowProc reads its state as m_checks[3].
const int kCheckIds[4] = {CViewOptionPage::IDC_BOLD, CViewOptionPage::IDC_CARET, CViewOptionPage::IDC_WORD_BREAK,
                          CViewOptionPage::IDC_DOUBLE_LINE};
const int kEditIds[5] = {CViewOptionPage::IDC_FONT_SIZE, CViewOptionPage::IDC_CHAR_SPACE, CViewOptionPage::IDC_ROW_SPACE,
                         CViewOptionPage::IDC_SPACE_LABEL, CViewOptionPage::IDC_TAB_LABEL};
// Same order as m_colours: normal, correct, error, background. OnSwatch and DrawSwatch use one
// index for both arrays.
const int kSwatchIds[4] = {CViewOptionPage::IDC_SWATCH_NORMAL, CViewOptionPage::IDC_SWATCH_CORRECT,
                           CViewOptionPage::IDC_SWATCH_ERROR, CViewOptionPage::IDC_SWATCH_BACK};

// Handed to AddFontFace through the enumeration's LPARAM. It lives on the stack of FillFontList,
// which is enough because the enumeration ends before that method returns.
struct FontListFill {
    HWND ime, english;
    BOOL doubleWidthOnly;
};

// Called once for each enumerated font. Every path returns 1, since 0 would end the enumeration
// and cut the lists short.
int CALLBACK AddFontFace(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM param)
{
    const FontListFill& fill = *reinterpret_cast<const FontListFill*>(param);
    const char* face = font->lfFaceName;
    if (!FontFaceOffered(face, fontType, metrics->tmMaxCharWidth, metrics->tmAveCharWidth, fill.doubleWidthOnly))
        return 1;
    // A family comes once for each of its character sets: one item each.
    if (FindFaceExact(fill.ime, face) >= 0) return 1;
    // Both lists are emptied together and get the same faces, so looking for a duplicate in the
    // first one is enough.
    SendMessageA(fill.ime, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
    SendMessageA(fill.english, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
    return 1;
}

// Reads the text shown in the combo box, not the selected item, so a face that was typed or is not
// installed comes back too. Text beyond 63 characters is cut.
CString ComboText(const CComboBox& combo)
{
    char text[64] = "";
    ::GetWindowTextA(combo.m_hWnd, text, sizeof text);
    return text;
}
}  // namespace

CViewOptionPage::CViewOptionPage(UserRecord* user, CStringResMsg* strings, CWnd* parent)
    : CSheetPage(IDD, parent), m_pUser(user), m_pStrings(strings)
{
    // String reads m_pStrings, which the initializer list has set by now.
    m_strTitle = String(52030);
}

CString CViewOptionPage::String(int id) const
{
    CString out;
    if (m_pStrings) m_pStrings->GetString(id, out, FALSE);
    else CStringRes::GetTableString(id, out);
    return out;
}

// Binds the controls to their member objects before it sets any text. FillFontList and
// DoDataExchange work through these objects, so this has to run before them.
void CViewOptionPage::SetLabels()
{
    for (int i = 0; i < 3; ++i) m_groups[i].SubclassDlgItem(kGroupIds[i], this, m_pAspect);
    for (int i = 0; i < 4; ++i) m_checks[i].SubclassDlgItem(kCheckIds[i], this, m_pAspect);
    for (int i = 0; i < 5; ++i) m_edits[i].SubclassDlgItem(kEditIds[i], this, m_pAspect);
    m_imeFonts.SubclassDlgItem(IDC_IME_FONT, this, m_pAspect);
    m_englishFonts.SubclassDlgItem(IDC_ENGLISH_FONT, this, m_pAspect);
    static const struct {
        int id, textId;
    } texts[] = {
        {1039, 52016}, {1030, 50117}, {1032, 50112}, {1034, 52031}, {1037, 52032}, {1045, 52033},
        {1046, 52034}, {1047, 52035}, {1048, 52036}, {1051, 50115}, {1052, 52037}, {1036, 50113},
        {1041, 52038}, {1043, 52039}, {1112, 52056}, {1073, 52041}, {1074, 52143}, {1067, 52071},
    };
    for (const auto& t : texts) SetDlgItemText(t.id, String(t.textId));
    SetWindowText(String(52030));
    // Only the input-method font is locked; the English list stays open. A disabled list keeps its
    // text, and OnSheetOK still reads it and passes it on.
    if (m_bFontLocked) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IME_FONT), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, 1030), FALSE);
    }
    // The disabled fields still take part in the exchange, so the stored labels and caret choice
    // are shown and handed back on OK.
    if (m_nContentType == 99)
        for (int id : {1041, 1043, int(IDC_SPACE_LABEL), int(IDC_TAB_LABEL), int(IDC_CARET)})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
}

BOOL CViewOptionPage::OnInitDialog()
{
    ::SendDlgItemMessageA(m_hWnd, IDC_SPACE_LABEL, EM_LIMITTEXT, WHITESPACE_LABEL_MAX, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_TAB_LABEL, EM_LIMITTEXT, WHITESPACE_LABEL_MAX, 0);
    // A typed face longer than a face can be is cut at the edit, not after it.
    ::SendDlgItemMessageA(m_hWnd, IDC_IME_FONT, CB_LIMITTEXT, FACE_NAME_MAX, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_ENGLISH_FONT, CB_LIMITTEXT, FACE_NAME_MAX, 0);
    // Needed before the lists are filled, as m_imeFonts and m_englishFonts have no window until
    // they are subclassed.
    SetLabels();
    // Without a record the members keep their defaults: black colours, empty texts and cleared
    // boxes.
    if (m_pUser) {
        const UserRecord& u = *m_pUser;
        m_colours[0] = u.Color_NormalText;
        m_colours[1] = u.Color_CorrectText;
        m_colours[2] = u.Color_ErrorText;
        m_colours[3] = u.Color_Background;
        m_strImeFace = FieldText(u.Font_Name);
        m_strEnglishFace = ShownEnglishFace(u);
        m_bBold = u.Font_Bold != 0;
        // Room for any 32-bit number: the longest, -2147483648, takes 12 bytes with its
        // terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", u.Font_Size);
        m_strFontSize = text;
        std::snprintf(text, sizeof text, "%d", u.Intercharacter_Spacing);
        m_strCharSpace = text;
        std::snprintf(text, sizeof text, "%d", u.Interrow_spacing);
        m_strRowSpace = text;
        m_strSpaceLabel = FieldText(u.Space_String);
        m_strTabLabel = FieldText(u.Tab_String);
        m_bCaret = u.UseBitCaret() != 0;
        m_bWordBreak = u.AllowWordBreak != 0;
        m_bDoubleLine = u.DoubleLineView() != 0;
    }
    // The lists must be full before the values are shown, because ShowFace looks for the stored
    // face among their items.
    FillFontList(m_bDoubleLine);
    CFontAdjustDlg::OnInitDialog();   // shows the values
    return TRUE;
}

void CViewOptionPage::ShowFace(CSkinComboBox& combo, const CString& face)
{
    const int found = FindFaceExact(combo.m_hWnd, face);
    if (found >= 0) combo.SetCurSel(found);
    else {
        // Clearing the selection also empties the edit field, so it has to come before the face is
        // written there.
        combo.SetCurSel(-1);
        ::SetWindowTextA(combo.m_hWnd, face);
    }
}

// Moves values between the controls and the members: TRUE reads the controls, FALSE shows the
// members. No number is checked here; the edits are carried as text, and OnSheetOK checks them
// afterwards.
void CViewOptionPage::DoDataExchange(BOOL save)
{
    // Before the window exists there is nothing to exchange, and the members stay as they are.
    if (!m_hWnd) return;
    BOOL* checks[4] = {&m_bBold, &m_bCaret, &m_bWordBreak, &m_bDoubleLine};
    CString* edits[5] = {&m_strFontSize, &m_strCharSpace, &m_strRowSpace, &m_strSpaceLabel, &m_strTabLabel};
    if (save) {
        for (int i = 0; i < 4; ++i) *checks[i] = m_checks[i].GetCheck();
        for (int i = 0; i < 5; ++i) GetDlgItemText(kEditIds[i], *edits[i]);
        m_strImeFace = ComboText(m_imeFonts);
        m_strEnglishFace = ComboText(m_englishFonts);
        return;
    }
    for (int i = 0; i < 4; ++i) m_checks[i].SetCheck(*checks[i]);
    for (int i = 0; i < 5; ++i) SetDlgItemText(kEditIds[i], *edits[i]);
    ShowFace(m_imeFonts, m_strImeFace);
    ShowFace(m_englishFonts, m_strEnglishFace);
    // Colours are not exchanged. The swatches are only repainted, and DrawSwatch takes the current
    // m_colours.
    for (int id : kSwatchIds) ::InvalidateRect(::GetDlgItem(m_hWnd, id), nullptr, TRUE);
}

// Emptying a combo box clears its edit text as well, so a caller that wants to keep the chosen
// faces must read them first, as OnDoubleLine does.
void CViewOptionPage::FillFontList(BOOL doubleWidthOnly)
{
    m_imeFonts.SendMessage(CB_RESETCONTENT);
    m_englishFonts.SendMessage(CB_RESETCONTENT);
    FontListFill fill{m_imeFonts.m_hWnd, m_englishFonts.m_hWnd, doubleWidthOnly};
    LOGFONTA want{};
    // DEFAULT_CHARSET with an empty face name asks for every family in every character set;
    // AddFontFace then drops the repeats.
    want.lfCharSet = DEFAULT_CHARSET;
    HDC dc = ::GetDC(nullptr);
    ::EnumFontFamiliesExA(dc, &want, AddFontFace, reinterpret_cast<LPARAM>(&fill), 0);
    ::ReleaseDC(nullptr, dc);
}

void CViewOptionPage::OnDoubleLine(BOOL twoLines)
{
    // The two-line view takes double-width faces only, as the lists are filled when the page
    // opens; the faces chosen so far stay chosen when the new lists have them.
    const CString ime = ComboText(m_imeFonts), english = ComboText(m_englishFonts);
    FillFontList(twoLines);
    for (CSkinComboBox* combo : {&m_imeFonts, &m_englishFonts}) {
        const CString& kept = combo == &m_imeFonts ? ime : english;
        const int found = FindFaceExact(combo->m_hWnd, kept);
        // A face missing from the new list is replaced by the last item: with 12 faces and no
        // match, index 11 is selected.
        if (found >= 0 || combo->GetCount() > 0) combo->SetCurSel(found >= 0 ? found : combo->GetCount() - 1);
        else ::SetWindowTextA(combo->m_hWnd, kept);   // no face to offer: the chosen one stays
    }
}

// Tells the user which range was broken and puts the focus on that field. The focus is set after
// the message box has closed, so that it ends up in the field.
void CViewOptionPage::Refuse(int ruleIndex)
{
    const RangeRule& rule = kViewRules[ruleIndex];
    if (m_pStrings) m_pStrings->MessageByIdArg(rule.messageId, rule.range, this, MB_OK, FALSE);
    ::SetFocus(::GetDlgItem(m_hWnd, rule.controlId));
}

// Reads the controls, checks the three numbers, and only then fills the record. FALSE means a
// number was refused and nothing was stored.
BOOL CViewOptionPage::OnSheetOK()
{
    DoDataExchange(TRUE);
    // The texts must stand in the order of kViewRules, since the refused index and the VIEW_RULE_
    // constants both count in that order.
    const CString texts[VIEW_RULE_COUNT] = {m_strFontSize, m_strCharSpace, m_strRowSpace};
    int values[VIEW_RULE_COUNT] = {};
    const int refused = FirstRefusedRule(kViewRules, texts, VIEW_RULE_COUNT, values);
    if (refused >= 0) {
        Refuse(refused);
        return FALSE;
    }
    // The spacings are shown as the numbers they are.
    char text[16];
    std::snprintf(text, sizeof text, "%d", values[VIEW_RULE_CHAR_SPACE]);
    SetDlgItemText(IDC_CHAR_SPACE, text);
    std::snprintf(text, sizeof text, "%d", values[VIEW_RULE_ROW_SPACE]);
    SetDlgItemText(IDC_ROW_SPACE, text);
    // With no record to fill, valid input is simply accepted.
    if (!m_pUser) return TRUE;
    ViewOptionValues v;
    v.normal = m_colours[0];
    v.correct = m_colours[1];
    v.error = m_colours[2];
    v.background = m_colours[3];
    v.imeFace = m_strImeFace;
    v.englishFace = m_strEnglishFace;
    v.spaceLabel = m_strSpaceLabel;
    v.tabLabel = m_strTabLabel;
    // The numbers come from the checked values, not from the exchanged texts.
    v.fontSize = values[VIEW_RULE_FONT_SIZE];
    v.charSpace = values[VIEW_RULE_CHAR_SPACE];
    v.rowSpace = values[VIEW_RULE_ROW_SPACE];
    v.bold = m_bBold;
    v.caret = m_bCaret;
    v.wordBreak = m_bWordBreak;
    v.doubleLine = m_bDoubleLine;
    StoreViewOptions(v, *m_pUser);
    return TRUE;
}

// The colour is written only after the chooser was confirmed, so a cancel leaves the caller's
// value alone. The 16 custom colours are local and start white each time; colours mixed there are
// not kept for the next call.
BOOL CViewOptionPage::PickColor(HWND owner, COLORREF* colour)
{
    COLORREF custom[16];
    for (COLORREF& c : custom) c = RGB(255, 255, 255);
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = *colour;
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!::ChooseColorA(&cc)) return FALSE;
    *colour = cc.rgbResult;
    return TRUE;
}

void CViewOptionPage::OnSwatch(int index)
{
    // The result can be ignored: after a cancel the swatch is repainted in its old colour. A new
    // colour stays in m_colours until the sheet's OK.
    PickColor(m_hWnd, &m_colours[index]);
    ::InvalidateRect(::GetDlgItem(m_hWnd, kSwatchIds[index]), nullptr, TRUE);
}

void CViewOptionPage::DrawSwatch(const DRAWITEMSTRUCT* dis)
{
    int index = 0;
    while (index < 4 && kSwatchIds[index] != static_cast<int>(dis->CtlID)) ++index;
    // Some other static control, not one of the swatches.
    if (index == 4) return;
    RECT rc = dis->rcItem;
    HBRUSH fill = ::CreateSolidBrush(m_colours[index]);
    ::FillRect(dis->hDC, &rc, fill);
    ::DeleteObject(fill);
    // The border pen belongs to the aspect or to the system, so unlike the fill brush it is not
    // deleted here.
    HGDIOBJ pen = m_pAspect && m_pAspect->m_penBorderNormal.GetSafeHandle() ? m_pAspect->m_penBorderNormal.GetSafeHandle()
                                                                            : ::GetStockObject(BLACK_PEN);
    HGDIOBJ oldPen = ::SelectObject(dis->hDC, pen);
    // The hollow brush lets Rectangle draw the border alone and leave the colour inside it.
    HGDIOBJ oldBrush = ::SelectObject(dis->hDC, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dis->hDC, rc.left, rc.top, rc.right, rc.bottom);
    ::SelectObject(dis->hDC, oldBrush);
    ::SelectObject(dis->hDC, oldPen);
}

LRESULT CViewOptionPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DRAWITEM) {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlType == ODT_STATIC) {
            DrawSwatch(dis);
            return TRUE;
        }
    }
    // STN_CLICKED and BN_CLICKED are both 0, so button clicks pass this test as well. The
    // comparison with the swatch ids is what tells them apart.
    if (msg == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
        for (int i = 0; i < 4; ++i)
            if (static_cast<int>(LOWORD(wParam)) == kSwatchIds[i]) {
                OnSwatch(i);
                return 0;
            }
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_DOUBLE_LINE) {
        // The box tells of the click before its check changes.
        const BOOL twoLines = !m_checks[3].GetCheck();
        // The base class handles the click first; the lists are then refilled for the state worked
        // out above.
        const LRESULT r = CSheetPage::WindowProc(msg, wParam, lParam);
        OnDoubleLine(twoLines);
        return r;
    }
    return CSheetPage::WindowProc(msg, wParam, lParam);
}
