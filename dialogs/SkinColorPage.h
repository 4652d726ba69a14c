// CSkinColorPage: the page of the configuration sheet where the skin's colour shift is chosen:
// hue and saturation sliders, named presets, a live preview and the full-screen box. OK stores
// the shift and the full-screen choice in the user record.
#pragma once
#include "ShiftPreview.h"
#include "SkinPresets.h"
#include "../app/UserRecord.h"
#include "../skin/controls/SkinButton.h"
#include "../skin/controls/SkinComboBox.h"
#include "../skin/controls/SkinSlider.h"
#include "../skin/dialogs/SkinDialog.h"

class CSkinColorPage : public CSheetPage {
public:
    enum { IDD = 305, IDB_PREVIEW = 306, IDC_PRESET = 1151, IDC_FULLSCREEN = 1141, IDC_HUE = 1172,
           IDC_SATURATION = 1173, IDC_PREVIEW = 1175, IDC_HUE_TEXT = 1176, IDC_SATURATION_TEXT = 1177 };
    explicit CSkinColorPage(UserRecord* user = nullptr, CWnd* parent = nullptr);

    void Recolor(int hue, int saturation, int light) { m_preview.Recolor(hue, saturation, light); }
    BOOL OnInitDialog() override;
    BOOL OnSheetOK() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CString m_strPresetsPath;
    UserRecord* m_pUser;
    CShiftPreview m_preview;
    CSkinComboBox m_comboPreset;
    CSkinButton m_checkFullScreen;
    SkinPreset m_presets[SKIN_PRESET_MAX] = {};
    int m_nPresetCount = 0;
    CSkinSlider m_sliderHue, m_sliderSaturation;
    int m_nHue = 0, m_nSaturation = 0, m_nLight = 0;
    int m_nFullScreen = 0;

private:
    void ShowValues();
    void SelectMatchingPreset();
    void OnPresetChosen();
    RECT PreviewRect() const;
};
