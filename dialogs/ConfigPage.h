// CConfigPage: the "Config" page of the configuration sheet: pass levels, accuracy, error factor
// and speed unit, keyboard layout and code tips, the general options and the straight logon. It
// writes the current user record only when the sheet is confirmed and every value passes.
#pragma once
#include "ConfigValues.h"
#include "../skin/controls/SkinButton.h"
#include "../skin/controls/SkinComboBox.h"
#include "../skin/controls/SkinEdit.h"
#include "../skin/dialogs/SkinDialog.h"

class CConfigPage : public CSheetPage {
public:
    enum { IDD = 203 };
    // The record and the globals the page edits (by default the application's current user).
    CConfigPage(UserRecord* user = nullptr, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnSheetOK() override;
    void OnSpeedUnit();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CString m_strAppFolder;
    UserRecord* m_pUser;
    // Exchanged values.
    BOOL m_bSound = FALSE, m_bStraightLogon = FALSE, m_bLessonChoice = FALSE, m_bMusic = FALSE;
    BOOL m_bTutorialTips = FALSE, m_bInternalIme = FALSE;
    CString m_strSkinName;
    int m_nLanguage = 0, m_nLayout = -1, m_nCodeTips = -1;
    int m_nImeFullmark = 0, m_nImePass = 0, m_nFullmark = 0, m_nPass = 0, m_nAccuracy = 0, m_nErrorFactor = 0;
    int m_nUnit = 1;   // 0 words, 1 characters per minute

private:
    void LabelUnit(BOOL wordsPerMinute);
    int EditValue(int id) const;
    BOOL m_bShownInWords = FALSE;   // the unit the pass and full-mark edits show
    CSkinEdit m_edits[6];
    CSkinButton m_buttons[12];
    CSkinComboBox m_combos[4];
};
