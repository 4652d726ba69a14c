/*
 * Moves the user's settings between the record and the dialog controls, by way of member
 * variables. OnInitDialog subclasses the controls, fills the lists, loads the members from the
 * record and shows them through DoDataExchange; OnSheetOK runs the other way, checking the edits
 * first and storing only if all levels pass. Speeds are kept in the record in characters per
 * minute, while the pass and full-mark edits show the unit chosen by the radio buttons.
 * OnSpeedUnit converts these two edits on a change of unit, with m_bShownInWords remembering what
 * they show at the moment.
 */
#include "ConfigPage.h"
#include "ConfigLists.h"
#include "../app/PathHelpers.h"
#include "../app/RecordFile.h"
#include "../app/AppServices.h"
#include <cstdio>

namespace {
// These three tables tie control ids to positions in m_edits, m_buttons and m_combos. The combos
// are also addressed by fixed position elsewhere: 0 skin, 1 language, 2 keyboard layout, 3 code
// tips, so a reordering of kComboIds must be carried through the whole class.
const int kEditIds[6] = {1035, 1036, 2037, 1038, 1039, 1037};
const int kButtonIds[12] = {1057, 1029, 1074, 1028, 1026, 1027, 1105, 1068, 1072, 1073, 1075, 1076};
const int kComboIds[4] = {1031, 1033, 1032, 1159};
enum { IDC_SKIN = 1031, IDC_LANGUAGE = 1033, IDC_LAYOUT = 1032, IDC_CODETIPS = 1159 };

// Puts the unit's name into the label's placeholder: "Pass level(%s):" with "WPM" becomes "Pass
// level(WPM):".
CString UnitLabel(int formatId, const char* def, BOOL wordsPerMinute)
{
    const CString unit = AppString(wordsPerMinute ? 162 : 163, wordsPerMinute ? "WPM" : "CPM");
    return SubstituteArgument(AppString(formatId, def), unit);
}
}  // namespace

// An explicit user goes before the application's current one. With neither, m_pUser stays null:
// the page still opens with its default values, but confirming it stores nothing.
CConfigPage::CConfigPage(UserRecord* user, CWnd* parent)
    : CSheetPage(IDD, parent), m_pUser(user ? user : (CWinApp::GetApp() ? GetAppServices().m_pUser : nullptr))
{
    m_strAppFolder = AppFolder();
    m_strTitle = AppString(52048, "Config");
}

// Text that is not a plain number arrives as 0, which is below the lower limit of every level, so
// CheckConfigLevels rejects it without a separate test.
int CConfigPage::EditValue(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return ParseStrictInt(text);
}

void CConfigPage::LabelUnit(BOOL wordsPerMinute)
{
    SetDlgItemText(1058, UnitLabel(52051, "Pass level(%s):", wordsPerMinute));
    SetDlgItemText(1059, UnitLabel(52052, "Full mark level(%s):", wordsPerMinute));
    // Transparent labels: the page's background goes under the new text first.
    for (int id : {1058, 1059}) {
        HWND label = ::GetDlgItem(m_hWnd, id);
        RECT rc;
        ::GetWindowRect(label, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        InvalidateRect(&rc, TRUE);
        ::InvalidateRect(label, nullptr, TRUE);
    }
}

BOOL CConfigPage::OnInitDialog()
{
    CFontAdjustDlg::OnInitDialog();
    // The controls are subclassed before anything else, since the list filling and the exchange
    // below work through these member objects and their window handles.
    for (int i = 0; i < 6; ++i) m_edits[i].SubclassDlgItem(kEditIds[i], this, m_pAspect);
    for (int i = 0; i < 12; ++i) m_buttons[i].SubclassDlgItem(kButtonIds[i], this, m_pAspect);
    for (int i = 0; i < 4; ++i) m_combos[i].SubclassDlgItem(kComboIds[i], this, m_pAspect);
    // The plug-in IME option can be switched only when the application has a key-feeding function
    // loaded.
    const BOOL haveCodeModule = CWinApp::GetApp() && GetAppServices().m_pfnFeedKey != nullptr;
    ::EnableWindow(::GetDlgItem(m_hWnd, 1076), haveCodeModule);
    ::ShowWindow(::GetDlgItem(m_hWnd, 1073), SW_SHOW);

    const BOOL wpm = m_pUser && m_pUser->SpeedUnit_WPM == 1;
    static const struct {
        int id, textId;
        const char* def;
    } texts[] = {
        {1057, 52049, "Estimate"}, {1074, 52050, "Aspect and keyboard layout"}, {1028, 52023, "Option"},
        {1077, 52121, "Accuracy Pass:"}, {1060, 52109, "Error factor:"}, {2060, 52053, "IME pass level:"},
        {1061, 52054, "IME Full mark level:"}, {1160, 52098, "IME Code tips file:"}, {1076, 52026, "Use plugin IME support"},
        {1075, 52126, "Always show tutorial description."}, {1068, 52055, "Straight logon"},
        {1063, 52058, "Skin theme name:"}, {1072, 52057, "Allow sound"}, {1073, 52122, "Allow backgnd music."},
        {1105, 52097, "Always show tips at startup."}, {1064, 52059, "Keyboard layout:"}, {1065, 52104, "Language:"},
        {1029, 52087, "Speed Unit"}, {1026, 52024, "Words/(min)"}, {1027, 52025, "Chars/(min)"},
    };
    for (const auto& t : texts) SetDlgItemText(t.id, AppString(t.textId, t.def));
    LabelUnit(wpm);

    // The lists must be filled before the record is read: the layout and code tips are looked up
    // in them by name, and the language number is checked against the item count.
    FillSkinList(m_combos[0].m_hWnd, m_strAppFolder);
    AddLanguageNames(m_combos[1].m_hWnd);
    FillKeyboardLayoutList(m_combos[2].m_hWnd, m_strAppFolder);
    FillCodeTipsList(m_combos[3].m_hWnd, m_strAppFolder);
    if (CWinApp::GetApp()) m_nLanguage = GetAppServices().m_nLanguage;
    // A language number outside the list falls back to the first entry.
    if (m_nLanguage < 0 || m_nLanguage >= m_combos[1].GetCount()) m_nLanguage = 0;

    if (m_pUser) {
        const UserRecord& u = *m_pUser;
        // The record holds characters per minute, five to a word: a stored 200 is shown as 40
        // words. The division drops any remainder, so 203 is also shown as 40.
        m_nPass = wpm ? static_cast<int>(u.Single_Pass / 5) : static_cast<int>(u.Single_Pass);
        m_nFullmark = wpm ? static_cast<int>(u.Single_Fullmark / 5) : static_cast<int>(u.Single_Fullmark);
        m_nImePass = static_cast<int>(u.IME_Pass);
        m_nImeFullmark = static_cast<int>(u.IME_Fullmark);
        m_nAccuracy = u.Pass_Accuracy;
        m_nErrorFactor = u.Error_Factor;
        // A stored file name that is not in the list gives -1, which leaves the combo without a
        // selection; if the user picks nothing, confirming then stores the first item's name.
        m_nLayout = FindItemExact(m_combos[2].m_hWnd, FieldText(u.Keyboard_LayoutFile));
        m_nCodeTips = FindItemExact(m_combos[3].m_hWnd, FieldText(u.IME_Codetip_File));
        m_nUnit = wpm ? 0 : 1;
        m_bSound = u.SoundOn != 0;
        m_strSkinName = FieldText(u.Skin_Filename);
        m_bLessonChoice = u.ChoiceLessonAtStartup != 0;
        m_bMusic = u.AllowBackgndMusic != 0;
        m_bTutorialTips = u.AllowTutorialTips != 0;
        m_bInternalIme = u.UseInternalIME != 0;
    }
    m_bStraightLogon = CWinApp::GetApp() && GetAppServices().m_nStraightLoginID != -1;
    // Must agree with the unit just used for m_nPass and m_nFullmark, because OnSpeedUnit decides
    // by this flag whether the edits need converting.
    m_bShownInWords = wpm;
    DoDataExchange(FALSE);
    return TRUE;
}

void CConfigPage::DoDataExchange(BOOL save)
{
    // Without a window there are no controls to read or fill, so the members keep their values.
    if (!m_hWnd) return;
    struct Check {
        int id;
        BOOL* value;
    } checks[] = {{1072, &m_bSound}, {1068, &m_bStraightLogon}, {1105, &m_bLessonChoice},
                  {1073, &m_bMusic}, {1075, &m_bTutorialTips}, {1076, &m_bInternalIme}};
    struct Number {
        int id;
        int* value;
    } numbers[] = {{1038, &m_nImeFullmark}, {2037, &m_nImePass}, {1036, &m_nFullmark},
                   {1035, &m_nPass},        {1039, &m_nAccuracy}, {1037, &m_nErrorFactor}};
    // Finds a button object by control id. The first button is only a fallback for an unlisted id;
    // the ids used in this method are all in kButtonIds.
    auto button = [&](int id) -> CSkinButton& {
        for (int i = 0; i < 12; ++i)
            if (kButtonIds[i] == id) return m_buttons[i];
        return m_buttons[0];
    };
    if (save) {
        for (auto& c : checks) *c.value = button(c.id).GetCheck();
        for (auto& n : numbers) *n.value = EditValue(n.id);
        // The skin is exchanged as text, unlike the other three combos, which are exchanged as
        // positions.
        GetDlgItemText(IDC_SKIN, m_strSkinName);
        m_nLanguage = m_combos[1].GetCurSel();
        m_nLayout = m_combos[2].GetCurSel();
        m_nCodeTips = m_combos[3].GetCurSel();
        // With neither radio button checked the unit is -1, which OnSheetOK treats as characters
        // per minute.
        m_nUnit = button(1026).GetCheck() ? 0 : (button(1027).GetCheck() ? 1 : -1);
        return;
    }
    for (auto& c : checks) button(c.id).SetCheck(*c.value);
    for (auto& n : numbers) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", *n.value);
        SetDlgItemText(n.id, text);
    }
    // The skin: the first item that begins with the name in any letter case.
    m_combos[0].SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_strSkinName.GetString()));
    m_combos[1].SetCurSel(m_nLanguage);
    m_combos[2].SetCurSel(m_nLayout);
    m_combos[3].SetCurSel(m_nCodeTips);
    button(1026).SetCheck(m_nUnit == 0);
    button(1027).SetCheck(m_nUnit == 1);
}

// Converts the two speed edits in place, so what the user has typed but not yet confirmed is
// carried over to the new unit.
void CConfigPage::OnSpeedUnit()
{
    auto checked = [&](int id) {
        for (int i = 0; i < 12; ++i)
            if (kButtonIds[i] == id) return m_buttons[i].GetCheck();
        return FALSE;
    };
    const BOOL words = checked(1026);
    if (!words && !checked(1027)) return;
    // A click on the unit already shown must change nothing; without this test a second click on
    // words would turn 200 into 40 and then 40 into 8.
    if (words == m_bShownInWords) return;
    for (int id : {1035, 1036}) {
        const int value = EditValue(id);
        char text[16];
        std::snprintf(text, sizeof text, "%d", words ? ToWordsPerMinute(value) : ToCharsPerMinute(value));
        SetDlgItemText(id, text);
    }
    m_bShownInWords = words;
    LabelUnit(words);
}

// Reads the edits straight into a local structure, so a rejected value leaves the members and the
// record untouched and the sheet open.
BOOL CConfigPage::OnSheetOK()
{
    ConfigLevels levels;
    levels.accuracy = EditValue(1039);
    levels.pass = EditValue(1035);
    levels.fullmark = EditValue(1036);
    levels.errorFactor = EditValue(1037);
    levels.imePass = EditValue(2037);
    levels.imeFullmark = EditValue(1038);
    ConfigCheckFailure failure;
    if (!CheckConfigLevels(levels, &failure)) {
        if (CWinApp::GetApp()) {
            // An empty range text marks a failure whose message takes no argument, such as a pass
            // level not below its full mark.
            if (failure.range[0]) GetAppServices().m_strRes.MessageByIdArg(failure.messageId, failure.range, this, MB_OK, FALSE);
            else GetAppServices().m_strRes.MessageById(failure.messageId, this, MB_OK, FALSE);
        }
        ::SetFocus(::GetDlgItem(m_hWnd, failure.focusId));
        return FALSE;
    }
    DoDataExchange(TRUE);
    if (!m_pUser) return TRUE;
    ConfigPageValues v;
    v.levels = levels;
    // The levels are still in the unit on screen; this flag tells StoreConfigValues whether to
    // multiply the two speeds by 5.
    v.wordsPerMinute = m_nUnit == 0;
    v.tutorialTips = m_bTutorialTips;
    v.backgroundMusic = m_bMusic;
    v.internalIme = m_bInternalIme;
    v.lessonChoice = m_bLessonChoice;
    v.sound = m_bSound;
    // Taken from the controls rather than from the exchanged positions, so that a list without a
    // selection still yields a name.
    v.codeTipsName = SelectedOrFirstText(m_combos[3].m_hWnd);
    v.layoutName = SelectedOrFirstText(m_combos[2].m_hWnd);
    v.skinName = m_strSkinName;
    StoreConfigValues(v, *m_pUser);
    if (CWinApp::GetApp()) {
        CAppServices& app = GetAppServices();
        // -1 stands for no straight logon, the same value OnInitDialog tests when it sets the
        // check box.
        app.m_nStraightLoginID = m_bStraightLogon ? m_pUser->UserID : -1;
        app.m_nLanguage = m_nLanguage < 0 ? 0 : m_nLanguage;
    }
    return TRUE;
}

LRESULT CConfigPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == 1026 || LOWORD(wParam) == 1027)) {
        // The base class handles the click first, so OnSpeedUnit reads the radio buttons after
        // that handling.
        const LRESULT r = CSheetPage::WindowProc(msg, wParam, lParam);
        OnSpeedUnit();
        return r;
    }
    return CSheetPage::WindowProc(msg, wParam, lParam);
}
