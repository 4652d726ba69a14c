/*
 * Moves the game settings between the user record, the page's members and its controls.
 * OnInitDialog attaches the controls, reads the record through ReadGameSettings and shows the
 * result; OnSheetOK checks the minutes, collects the controls and hands the values to
 * StoreGameSettings. DoDataExchange touches members and controls but not the record. The radio
 * groups are handled as arrays, which relies on the control ids of a group running in sequence.
 */
#include "GameSettingPage.h"
#include "GameDialogText.h"
#include <cstdio>

namespace {
// The controls' texts, in template order.
const struct {
    int id, textId;
    const char* def;
} kTexts[] = {
    {IDC_S_GAMESPEED, 52165, "Game speed:"},
    {IDC_RDO_VERYSLOW + 0, 52173, "Slowest"},
    {IDC_RDO_VERYSLOW + 1, 52166, "Slow"},
    {IDC_RDO_VERYSLOW + 2, 52174, "Normal"},
    {IDC_RDO_VERYSLOW + 3, 52167, "Fast"},
    {IDC_RDO_VERYSLOW + 4, 52177, "Fastest"},
    {IDC_S_SPRITEAMOUNT, 52168, "Sprite quantify:"},
    {IDC_RDO_LEAST + 0, 52175, "Least"},
    {IDC_RDO_LEAST + 1, 52169, "Few"},
    {IDC_RDO_LEAST + 2, 52178, "Normal"},
    {IDC_RDO_LEAST + 3, 52170, "Many"},
    {IDC_RDO_LEAST + 4, 52176, "Abundant"},
    {IDC_S_GAMETIME, 52171, "Game timing:"},
    {IDC_S_TIMEUNIT, 165, "min."},
    {IDC_CHK_AUTOADJUSTSPEED, 52179, "Game speed is automatic adjust."},
};

// Only the wording of the message: the limits enforced are GAME_MINUTES_MIN and GAME_MINUTES_MAX,
// and this text has to be kept in step with them.
const char kMinutesRange[] = " 0 -- 120 ";

int CheckedIndex(const CSkinButton (&radios)[5])
{
    for (int i = 0; i < 5; ++i)
        if (radios[i].GetCheck()) return i;
    return -1;
}

// Sets all five buttons, so the earlier choice is cleared here as well; an index of -1 clears the
// whole group.
void CheckIndex(CSkinButton (&radios)[5], int index)
{
    for (int i = 0; i < 5; ++i) radios[i].SetCheck(i == index);
}
}  // namespace

CGameSettingPage::CGameSettingPage(UserRecord* user, CStringResMsg* strings, CWnd* parent)
    : CSheetPage(IDD, parent), m_pUser(user), m_pStrings(strings)
{
    m_strTitle = GameDialogString(strings, 52164, "Game setting");
}

BOOL CGameSettingPage::OnInitDialog()
{
    CFontAdjustDlg::OnInitDialog();
    m_groups[0].SubclassDlgItem(IDC_S_GAMESPEED, this, m_pAspect);
    m_groups[1].SubclassDlgItem(IDC_S_SPRITEAMOUNT, this, m_pAspect);
    for (int i = 0; i < 5; ++i) {
        m_speedRadios[i].SubclassDlgItem(IDC_RDO_VERYSLOW + i, this, m_pAspect);
        m_amountRadios[i].SubclassDlgItem(IDC_RDO_LEAST + i, this, m_pAspect);
    }
    m_checkAutoAdjust.SubclassDlgItem(IDC_CHK_AUTOADJUSTSPEED, this, m_pAspect);
    m_editMinutes.SubclassDlgItem(IDC_GAME_MINUTES, this, m_pAspect);
    for (const auto& t : kTexts) SetDlgItemText(t.id, GameDialogString(m_pStrings, t.textId, t.def));

    const GameSettingValues v = m_pUser ? ReadGameSettings(*m_pUser) : GameSettingValues();
    m_nSpeed = v.speed;
    m_nSpriteAmount = v.spriteAmount;
    m_nMinutes = v.minutes;
    m_bAutoAdjust = v.autoAdjust;
    // The buttons must be attached by now, because the exchange sets their checks through the
    // member controls.
    DoDataExchange(FALSE);
    return TRUE;
}

void CGameSettingPage::DoDataExchange(BOOL save)
{
    if (!m_hWnd) return;
    if (save) {
        CString text;
        GetDlgItemText(IDC_GAME_MINUTES, text);
        int minutes = 0;
        // Only the form of the number is tested here, so 500 would reach m_nMinutes; the range is
        // left to OnSheetOK.
        if (ParseGameMinutes(text, &minutes)) m_nMinutes = minutes;
        m_nSpeed = CheckedIndex(m_speedRadios);
        m_nSpriteAmount = CheckedIndex(m_amountRadios);
        m_bAutoAdjust = m_checkAutoAdjust.GetCheck();
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nMinutes);
    SetDlgItemText(IDC_GAME_MINUTES, text);
    CheckIndex(m_speedRadios, m_nSpeed);
    CheckIndex(m_amountRadios, m_nSpriteAmount);
    m_checkAutoAdjust.SetCheck(m_bAutoAdjust);
}

BOOL CGameSettingPage::OnSheetOK()
{
    // A page whose window was not created has nothing to check or store, so it lets the sheet
    // close and the record keeps its values.
    if (!m_hWnd) return TRUE;
    CString text;
    GetDlgItemText(IDC_GAME_MINUTES, text);
    int minutes = 0;
    // Checked before anything is collected, so a refused time leaves both the members and the
    // record as they were.
    if (!CheckGameMinutes(text, &minutes)) {
        if (m_pStrings) m_pStrings->MessageByIdArg(51022, kMinutesRange, this, MB_OK, FALSE);
        ::SetFocus(m_editMinutes.m_hWnd);
        // Selects the whole text, so that the next typing replaces it.
        m_editMinutes.SetSel(0, -1);
        return FALSE;
    }
    DoDataExchange(TRUE);
    if (!m_pUser) return TRUE;
    GameSettingValues v;
    v.speed = m_nSpeed;
    v.spriteAmount = m_nSpriteAmount;
    v.minutes = minutes;
    v.autoAdjust = m_bAutoAdjust;
    StoreGameSettings(v, *m_pUser);
    return TRUE;
}
