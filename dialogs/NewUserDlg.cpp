/*
 * Gathers the settings of a new account in m_choices. OnInitDialog fills the lists, reads starting
 * values from the defaults file and shows them through DoDataExchange(FALSE); OnOK reads the
 * controls back before the window closes. ApplyToUser works on that plain data and can run once
 * the window is gone. Choosing a preset recolours m_preview, which the preview window draws from a
 * pointer.
 */
#include "NewUserDlg.h"
#include "ConfigLists.h"
#include "../app/ConfigStore.h"
#include "../app/AppServices.h"
#include "../skin/TypingAspect.h"

namespace {
// The check boxes, in the order of m_checks, with their texts and DefConfig.ini keys.
const struct {
    int id;
    int textId;
    const char* key;
} kChecks[6] = {
    {1025, 52029, "AllowErrorKey"},      {1073, 52122, "AllowBackgndMusic"}, {1072, 52057, "SoundOn"},
    {1142, 52123, "Keyboard_AdvanceView"}, {1132, 52108, "AllowIMEWordTips"}, {1076, 52026, "UseInternalIME"},
};
// Runs parallel to kChecks and m_checks, so an index must mean the same setting in all three:
// index 2 is control 1072, key SoundOn and member sound. A new check box needs an entry in both
// tables, and the loops' count of 6 raised.
BOOL NewUserChoices::*const kStates[6] = {&NewUserChoices::errorStrokes, &NewUserChoices::backgroundMusic,
                                          &NewUserChoices::sound,         &NewUserChoices::advancedKeyboard,
                                          &NewUserChoices::wordTips,      &NewUserChoices::internalIme};
}  // namespace

LRESULT CColorPreviewWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The picture is drawn as the background, so a repaint has to ask for an erase to show a new
    // one.
    if (msg == WM_ERASEBKGND) {
        if (m_pPreview) {
            RECT rc;
            GetClientRect(&rc);
            m_pPreview->Draw(reinterpret_cast<HDC>(wParam), rc);
        }
        return TRUE;
    }
    if (msg == WM_PAINT) {
        // A static control paints its (empty) text over the picture: only validate.
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        // BeginPaint has by now sent WM_ERASEBKGND, which drew the picture and answered TRUE,
        // leaving fErase at 0. This branch draws when an erase is still pending.
        if (ps.fErase && m_pPreview) {
            RECT rc;
            GetClientRect(&rc);
            m_pPreview->Draw(dc, rc);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

CNewUserDlg::CNewUserDlg(CWnd* parent, CControlAspect* aspect)
    : CSkinDialog(IDD, parent), m_pAspect(aspect ? aspect : AppAspect())
{
    m_strAppFolder = AppFolder();
    m_strDefaultsPath = m_strAppFolder + DEFCONFIG_FILE;
    char path[MAX_PATH];
    SkinPresetsPath(m_strAppFolder, path, sizeof path);
    m_strPresetsPath = path;
    HINSTANCE module = CWinApp::GetApp() ? CWinApp::GetApp()->m_hInstance : nullptr;
    // With no application object, or one without an instance handle, the picture comes from the
    // program's own executable.
    if (!module) module = ::GetModuleHandleA(nullptr);
    m_preview.Load(module, IDB_PREVIEW);
}

// Returns an index without selecting it. A name that is not listed gives the first item, and an
// empty list gives -1, which as a selection means none.
int CNewUserDlg::SelectByName(CSkinComboBox& combo, const char* name)
{
    int i = FindItemExact(combo.m_hWnd, name);
    if (i < 0 && combo.GetCount() > 0) i = 0;
    return i;
}

BOOL CNewUserDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_btnOk.SubclassDlgItem(IDOK, this, m_pAspect);
    for (int i = 0; i < 6; ++i) m_checks[i].SubclassDlgItem(kChecks[i].id, this, m_pAspect);
    m_groupSettings.SubclassDlgItem(1153, this, m_pAspect);
    m_groupColour.SubclassDlgItem(1176, this, m_pAspect);
    m_groupSettings.SetGroupBoxFill(0xFFFFFF, TRUE);
    m_groupColour.SetGroupBoxFill(0xFFFFFF, TRUE);
    m_comboLayout.SubclassDlgItem(1032, this, m_pAspect);
    m_comboCodeTips.SubclassDlgItem(1159, this, m_pAspect);
    m_comboPreset.SubclassDlgItem(1151, this, m_pAspect);
    m_previewWnd.SubclassDlgItem(1175, this);
    // The window keeps this pointer. m_preview is declared before m_previewWnd and so is destroyed
    // after it.
    m_previewWnd.SetBitmap(&m_preview);

    static const struct {
        int id, textId;
        const char* def;
    } texts[] = {
        {1160, 52098, "IME Code tips file:"}, {1076, 52026, "Use plugin IME support"}, {1132, 52108, "Allow word tips."},
        {1073, 52122, "Allow backgnd music."}, {1072, 52057, "Allow sound"}, {1025, 52029, "Allow error stroke."},
        {1142, 52123, "Use advance keyboard view."}, {IDOK, 50103, "&OK"}, {1154, 52059, "Keyboard layout:"},
        {1153, 52013, "Initialize Settings"}, {1178, 52183, "Present:"}, {1176, 52180, "Color of skin"},
    };
    for (const auto& t : texts) SetDlgItemText(t.id, AppString(t.textId, t.def));
    ::SetWindowTextA(m_hWnd, AppString(52009, "New user"));

    // The lists must be filled before SelectByName looks for the default names in them.
    FillKeyboardLayoutList(m_comboLayout.m_hWnd, m_strAppFolder);
    FillCodeTipsList(m_comboCodeTips.m_hWnd, m_strAppFolder);
    m_nPresetCount = LoadSkinPresets(m_strPresetsPath, m_comboPreset.m_hWnd, m_presets);

    CConfigStore ini;
    for (int i = 0; i < 6; ++i) {
        // A missing key leaves the option on, since 1 is both the starting value and the default.
        int value = 1;
        const char* section = "General";
        ini.ReadIniInt(m_strDefaultsPath, section, kChecks[i].key, value, 1);
        m_choices.*kStates[i] = value != 0;
    }
    char name[MAX_PATH] = "";
    ini.ReadIniString(m_strDefaultsPath, "FileOrPath", "IME_Codetip_File", name, sizeof name, "\xCE\xE5\xB1\xCA\x38\x36\xB0\xE6");
    m_nCodeTipsIndex = SelectByName(m_comboCodeTips, name);
    ini.ReadIniString(m_strDefaultsPath, "FileOrPath", "Keyboard_LayoutFile", name, sizeof name, "English US");
    m_nLayoutIndex = SelectByName(m_comboLayout, name);

    if (m_comboPreset.GetCount() > 0) {
        m_comboPreset.SetCurSel(0);
        // Setting the selection from code sends no CBN_SELCHANGE, so the preview has to be
        // recoloured by a direct call.
        OnPresetChange();
    }
    // Comes after the options and both indices are known, because it copies them into the
    // controls.
    DoDataExchange(FALSE);
    // Where the login dialog stood: it is hidden while this one asks, so the screen's middle.
    CenterWindow(nullptr);
    return TRUE;
}

// Moves check states and list indices between controls and members. The names behind the indices
// are fetched in OnOK, and the preset is not handled here.
void CNewUserDlg::DoDataExchange(BOOL save)
{
    if (!m_hWnd) return;
    for (int i = 0; i < 6; ++i) {
        if (save) m_choices.*kStates[i] = m_checks[i].GetCheck();
        else m_checks[i].SetCheck(m_choices.*kStates[i]);
    }
    if (save) {
        m_nLayoutIndex = m_comboLayout.GetCurSel();
        m_nCodeTipsIndex = m_comboCodeTips.GetCurSel();
    } else {
        m_comboLayout.SetCurSel(m_nLayoutIndex);
        m_comboCodeTips.SetCurSel(m_nCodeTipsIndex);
    }
}

void CNewUserDlg::OnPresetChange()
{
    const int sel = m_comboPreset.GetCurSel();
    // The combo index is also the table index: with 5 presets loaded, 0 to 4 are valid, and -1 for
    // no selection is ignored.
    if (sel < 0 || sel >= m_nPresetCount) return;
    const SkinPreset& p = m_presets[sel];
    m_preview.Recolor(p.hue, p.saturation, p.light);
    // TRUE asks for the erase that draws the picture; with FALSE the old colours would stay on
    // screen.
    if (m_previewWnd.m_hWnd) m_previewWnd.Invalidate(TRUE);
}

void CNewUserDlg::OnOK()
{
    DoDataExchange(TRUE);
    // With index -1 nothing is fetched and the name keeps its earlier value, empty at first.
    if (m_nLayoutIndex >= 0) m_comboLayout.GetLBText(m_nLayoutIndex, m_choices.layoutName);
    if (m_nCodeTipsIndex >= 0) m_comboCodeTips.GetLBText(m_nCodeTipsIndex, m_choices.codeTipsName);
    // The preset by its own index: a combo index beyond the table is no preset.
    const int sel = m_comboPreset.GetCurSel();
    m_nPresetIndex = (sel >= 0 && sel < m_nPresetCount) ? sel : -1;
    m_choices.hasPreset = m_nPresetIndex >= 0;
    if (m_choices.hasPreset) m_choices.preset = m_presets[m_nPresetIndex];
    // Comes last, as the texts and selections above must be read while the controls still exist.
    EndDialog(IDOK);
}

void CNewUserDlg::ApplyToUser(UserRecord& user) const
{
    ApplyNewUserChoices(m_choices, m_strAppFolder, user);
}

LRESULT CNewUserDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == 1151 && HIWORD(wParam) == CBN_SELCHANGE) {
        OnPresetChange();
        return 0;
    }
    // Closing from the title bar also has to read the controls, or m_choices would miss the user's
    // last changes.
    if (msg == WM_CLOSE) {
        OnOK();
        return 0;
    }
    if (msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORSTATIC) {
        // The check boxes and labels sit on the white inside of the two groups.
        const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        // Controls not listed here, such as the OK button and the group boxes themselves, get
        // their colours from the base class.
        for (int inside : {1025, 1072, 1073, 1076, 1132, 1142, 1154, 1160, 1178}) {
            if (id != inside) continue;
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetBkColor(dc, 0xFFFFFF);
            ::SetBkMode(dc, TRANSPARENT);
            if (m_pAspect) ::SetTextColor(dc, m_pAspect->TintColor(m_pAspect->m_crTextInactivate));
            // A stock brush belongs to the system, so nobody has to delete it.
            return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
        }
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
