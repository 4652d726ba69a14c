/*
 * Shows the typing options of the user record and stores them on the sheet's OK. The variant
 * flags, content type and view list are set first; OnInitDialog then attaches the controls, shows
 * the record's values, disables what the variant excludes and fills the lists. On OK,
 * DoDataExchange brings back the checks and duration texts, while the list choices are read
 * straight from their controls. Whether a control is enabled decides if its duration is checked
 * and stored, so ApplyVariant also governs what an OK can change.
 */
#include "TypingOptionPage.h"
#include "../../desk/views/ViewHostWnd.h"
#include <cstdio>

namespace {
// In the order of the dialog data.
const int kCheckIds[7] = {CTypingOptionPage::IDC_WORD_TIPS, CTypingOptionPage::IDC_CODE_TIPS,
                          CTypingOptionPage::IDC_KEYBOARD_TIPS, CTypingOptionPage::IDC_BACKSPACE,
                          CTypingOptionPage::IDC_ERROR_KEY, CTypingOptionPage::IDC_BY_DICTIONARY,
                          CTypingOptionPage::IDC_ADVANCED_KEYBOARD};
// Test, train, review: the order of m_edits and of the texts in DoDataExchange, not the order in
// which OnSheetOK checks them.
const int kEditIds[3] = {CTypingOptionPage::IDC_TEST_TIME, CTypingOptionPage::IDC_TRAIN_TIME,
                         CTypingOptionPage::IDC_REVIEW_TIME};
const int kGroupIds[4] = {1118, 1112, 1107, 1117};
const int kTestGroup[] = {1117, 1119, 1120, 1121, 1122};
const int kTrainGroup[] = {1118, 1123, 1124, 1125, 1126};
const int kReviewGroup[] = {1107, 1127, 1128, 1129, 1130, 1131};

CString Number(int n)
{
    char text[16];
    // Sixteen bytes hold the longest int, -2147483648, with its ending zero.
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}
}  // namespace

CTypingOptionPage::CTypingOptionPage(UserRecord* user, CStringResMsg* strings, CWnd* parent)
    : CSheetPage(IDD, parent), m_pUser(user), m_pStrings(strings)
{
    m_strTitle = String(52107);
}

CString CTypingOptionPage::String(int id) const
{
    CString out;
    if (m_pStrings) m_pStrings->GetString(id, out, FALSE);
    else CStringRes::GetTableString(id, out);
    return out;
}

// Attaches the controls as well as naming them, so it has to run before DoDataExchange sets the
// checks and before FillViewLists adds to the combo boxes.
void CTypingOptionPage::SetLabels()
{
    m_trainViews.SubclassDlgItem(IDC_TRAIN_VIEW, this, m_pAspect);
    m_reviewViews.SubclassDlgItem(IDC_REVIEW_VIEW, this, m_pAspect);
    m_contentMode.SubclassDlgItem(IDC_CONTENT_MODE, this, m_pAspect);
    for (int i = 0; i < 3; ++i) m_edits[i].SubclassDlgItem(kEditIds[i], this, m_pAspect);
    for (int i = 0; i < 7; ++i) m_checks[i].SubclassDlgItem(kCheckIds[i], this, m_pAspect);
    for (int i = 0; i < 4; ++i) m_groups[i].SubclassDlgItem(kGroupIds[i], this, m_pAspect);
    SetWindowText(String(52107));
    static const struct {
        int id, textId;
    } texts[] = {
        {1132, 52108}, {1024, 52027}, {1142, 52123}, {1022, 52105}, {1023, 52028}, {1025, 52029},
        {1131, 52096}, {1112, 52069}, {1123, 52115}, {1125, 52117}, {1118, 52042}, {1117, 52043},
        {1119, 52116}, {1121, 52119}, {1107, 52044}, {1127, 52118}, {1129, 52117},
    };
    for (const auto& t : texts) SetDlgItemText(t.id, String(t.textId));
    // OnSheetOK stores the index of the selected item as Data_GenerateType, so the order of these
    // three texts is part of what the record means.
    for (int id : {52045, 52046, 52047}) m_contentMode.AddString(String(id));
}

// Only disables and enables nothing back, so the effects of several flags add up, and with no flag
// set the page stays as it was made.
void CTypingOptionPage::ApplyVariant()
{
    auto disable = [&](std::initializer_list<int> ids) {
        for (int id : ids) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    };
    auto disableGroup = [&](const int* ids, size_t n) {
        for (size_t i = 0; i < n; ++i) ::EnableWindow(::GetDlgItem(m_hWnd, ids[i]), FALSE);
    };
    if (m_bTutorialOptions) {
        // The counts passed must match the arrays: five ids for the test and train groups, six for
        // review.
        disableGroup(kTestGroup, 5);
        disableGroup(kReviewGroup, 6);
    }
    if (m_bTestOptions) {
        disableGroup(kTrainGroup, 5);
        disableGroup(kReviewGroup, 6);
        disable({IDC_KEYBOARD_TIPS});
        if (m_nContentType == 99) disable({IDC_CODE_TIPS, IDC_WORD_TIPS, IDC_ERROR_KEY, IDC_ADVANCED_KEYBOARD});
    }
    if (m_bReviewOptions) {
        disableGroup(kTestGroup, 5);
        disableGroup(kTrainGroup, 5);
        disable({IDC_KEYBOARD_TIPS});
    }
    // Unlike disableGroup, the locks leave the first id of each group (1118, 1107, 1117) alone and
    // disable only the ones after it.
    if (m_bTutorialLocked) disable({1123, 1124, 1125, 1126});
    if (m_bReviewLocked) disable({1127, 1128, 1129, 1130, 1131});
    if (m_bTestLocked) disable({1119, 1120, 1121, 1122});
}

void CTypingOptionPage::FillViewLists()
{
    if (!m_pViews) return;
    CString name, description;
    int image = 0, strict = 0, view = 0;
    if (!m_pViews->GetFirstViewInfo(&name, &description, &image, &strict, &view)) return;
    auto add = [&](CSkinComboBox& list) {
        const int at = list.AddString(name);
        // The view id travels with the item, because the two lists can hold different views and an
        // index in one says nothing about the other.
        if (at >= 0) list.SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), view);
    };
    // The first view goes into both lists without a look at strict, so the training list has an
    // entry whenever there is a view at all.
    add(m_trainViews);
    add(m_reviewViews);
    while (m_pViews->GetNextViewInfo(&name, &description, &image, &strict, &view)) {
        add(m_reviewViews);
        // Tutorials are typed in order: only the games that keep the order.
        if (strict) add(m_trainViews);
    }
}

void CTypingOptionPage::SelectView(CSkinComboBox& list, int viewId)
{
    const int count = list.GetCount();
    // An id that is not listed selects the first item: with the ids 1, 3 and 5, looking for 4
    // gives index 0. An empty list gets -1, which means no selection.
    int chosen = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i)
        if (static_cast<int>(list.SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i))) == viewId) {
            chosen = i;
            break;
        }
    list.SetCurSel(chosen);
}

// With nothing selected the first item counts as chosen; in an empty list CB_GETITEMDATA answers
// CB_ERR, and the view id becomes 0.
int CTypingOptionPage::SelectedView(CSkinComboBox& list) const
{
    int at = list.GetCurSel();
    if (at < 0) at = 0;
    const LRESULT data = list.SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(at));
    return data == CB_ERR ? 0 : static_cast<int>(data);
}

BOOL CTypingOptionPage::OnInitDialog()
{
    SetLabels();
    if (m_pUser) {
        const UserRecord& u = *m_pUser;
        m_bWordTips = u.AllowIMEWordCodeTips != 0;
        m_bCodeTips = u.AllowIMECodeTips != 0;
        m_bKeyboardTips = u.AllowKeyboardTips != 0;
        m_bBackspace = u.AllowBackspace != 0;
        m_bErrorKey = u.AllowErrorKey != 0;
        // Only the low byte holds this flag; the other bits are left out here and preserved by
        // OnSheetOK.
        m_bByDictionary = (u.GenerateByDictionary & 0xFF) != 0;
        m_bAdvancedKeyboard = u.Keyboard_AdvanceView != 0;
        m_strTestTime = Number(u.Test_Time);
        m_strTrainTime = Number(u.Train_Time);
        m_strReviewTime = Number(u.Review_Duration);
    }
    DoDataExchange(FALSE);
    ApplyVariant();
    FillViewLists();
    if (m_pUser) {
        // A value above 2 has no item to select. It is set to 0 in the record at once, not only on
        // OK.
        if (m_pUser->Data_GenerateType > 2) m_pUser->Data_GenerateType = 0;
        // Selecting comes after FillViewLists, because SelectView looks for the id among the items
        // already added.
        SelectView(m_trainViews, m_pUser->Train_ViewID);
        SelectView(m_reviewViews, m_pUser->Review_ViewID);
        m_contentMode.SetCurSel(m_pUser->Data_GenerateType);
    }
    CFontAdjustDlg::OnInitDialog();
    return TRUE;
}

void CTypingOptionPage::DoDataExchange(BOOL save)
{
    if (!m_hWnd) return;
    // These two arrays must follow the order of kCheckIds and kEditIds; a swapped entry would
    // silently exchange two options.
    BOOL* checks[7] = {&m_bWordTips, &m_bCodeTips, &m_bKeyboardTips, &m_bBackspace,
                       &m_bErrorKey, &m_bByDictionary, &m_bAdvancedKeyboard};
    CString* edits[3] = {&m_strTestTime, &m_strTrainTime, &m_strReviewTime};
    if (save) {
        for (int i = 0; i < 7; ++i) *checks[i] = m_checks[i].GetCheck();
        for (int i = 0; i < 3; ++i) GetDlgItemText(kEditIds[i], *edits[i]);
        return;
    }
    for (int i = 0; i < 7; ++i) m_checks[i].SetCheck(*checks[i]);
    for (int i = 0; i < 3; ++i) SetDlgItemText(kEditIds[i], *edits[i]);
}

BOOL CTypingOptionPage::OnSheetOK()
{
    // The members are refreshed first, because the loop below reads the duration texts from them
    // and the stores read the flags.
    DoDataExchange(TRUE);
    // Train, test and review, in that order; a disabled edit is not asked.
    const struct {
        int id;
        const CString* text;
    } durations[] = {{IDC_TRAIN_TIME, &m_strTrainTime}, {IDC_TEST_TIME, &m_strTestTime}, {IDC_REVIEW_TIME, &m_strReviewTime}};
    int minutes[3] = {};
    for (int i = 0; i < 3; ++i) {
        // A skipped duration stays 0 in minutes, which is why the stores below need their own test
        // for an enabled control.
        if (!Enabled(durations[i].id)) continue;
        if (!PlainNumberInRange(*durations[i].text, kDurationRule.lo, kDurationRule.hi, &minutes[i])) {
            if (m_pStrings) m_pStrings->MessageByIdArg(kDurationRule.messageId, kDurationRule.range, this, MB_OK, FALSE);
            ::SetFocus(::GetDlgItem(m_hWnd, durations[i].id));
            return FALSE;
        }
    }
    // All durations have passed before the first write, so a refusal leaves no half-stored record.
    if (!m_pUser) return TRUE;
    UserRecord& u = *m_pUser;
    if (Enabled(IDC_TRAIN_VIEW)) {
        u.Train_Time = static_cast<BYTE>(minutes[0]);
        u.Train_ViewID = static_cast<BYTE>(SelectedView(m_trainViews));
    }
    // A test time that could not be changed stays as it is.
    if (Enabled(IDC_TEST_TIME)) u.Test_Time = static_cast<BYTE>(minutes[1]);
    const int mode = m_contentMode.GetCurSel();
    // With no selection GetCurSel gives -1, which would become 255 as a byte; 0 is stored instead.
    u.Data_GenerateType = static_cast<BYTE>(mode < 0 ? 0 : mode);
    if (Enabled(IDC_REVIEW_VIEW)) {
        u.Review_Duration = static_cast<BYTE>(minutes[2]);
        u.Review_ViewID = static_cast<BYTE>(SelectedView(m_reviewViews));
    }
    // The check boxes are stored whether enabled or not: a disabled one still holds the state it
    // was shown with, so its option keeps its meaning, though any nonzero value becomes 1.
    u.Keyboard_AdvanceView = m_bAdvancedKeyboard ? 1 : 0;
    u.AllowBackspace = m_bBackspace ? 1 : 0;
    u.AllowKeyboardTips = m_bKeyboardTips ? 1 : 0;
    u.AllowErrorKey = m_bErrorKey ? 1 : 0;
    u.AllowIMECodeTips = m_bCodeTips ? 1 : 0;
    u.AllowIMEWordCodeTips = m_bWordTips ? 1 : 0;
    // Replaces the low byte alone: 0x0300 becomes 0x0301 when the box is checked and stays 0x0300
    // when it is not.
    u.GenerateByDictionary = (u.GenerateByDictionary & ~0xFFu) | (m_bByDictionary ? 1u : 0u);
    return TRUE;
}
