// CNewUserDlg: the choices of a new account (keyboard layout, code tips, options and a colour
// preset with a preview). Every way of closing it keeps the choices shown. CColorPreviewWnd shows
// the recoloured picture in the dialog's preview area.
#pragma once
#include "NewUserChoices.h"
#include "ShiftPreview.h"
#include "../skin/controls/SkinButton.h"
#include "../skin/controls/SkinComboBox.h"
#include "../skin/dialogs/SkinDialog.h"

class CColorPreviewWnd : public CWnd {
public:
    void SetBitmap(const CShiftPreview* preview) { m_pPreview = preview; }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    const CShiftPreview* m_pPreview = nullptr;
};

class CNewUserDlg : public CSkinDialog {
public:
    enum { IDD = 261, IDB_PREVIEW = 142 };
    explicit CNewUserDlg(CWnd* parent = nullptr, CControlAspect* aspect = nullptr);

    // The choices as the dialog was closed, and their store into a record.
    const NewUserChoices& Choices() const { return m_choices; }
    void ApplyToUser(UserRecord& user) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { OnOK(); }
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CString m_strAppFolder;
    CString m_strDefaultsPath;      // the defaults file the dialog starts from
    CString m_strPresetsPath;
    int m_nPresetIndex = -1;
    int m_nLayoutIndex = -1, m_nCodeTipsIndex = -1;
    int m_nPresetCount = 0;
    SkinPreset m_presets[SKIN_PRESET_MAX] = {};
    CShiftPreview m_preview;

private:
    void OnPresetChange();
    int SelectByName(CSkinComboBox& combo, const char* name);

    CControlAspect* m_pAspect;
    NewUserChoices m_choices;
    CSkinButton m_btnOk, m_groupSettings, m_groupColour;
    CSkinButton m_checks[6];
    CSkinComboBox m_comboLayout, m_comboCodeTips, m_comboPreset;
    CColorPreviewWnd m_previewWnd;
};
