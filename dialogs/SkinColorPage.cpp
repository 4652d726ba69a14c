/*
 * Lets the user shift the skin's hue and saturation by slider or preset while a preview follows.
 * Both ways update the working values m_nHue and m_nSaturation, recolour the preview and repaint
 * its area. The user record is read in the constructor and written only in OnSheetOK, so leaving
 * the page otherwise keeps the stored colours. The last combo entry, after the presets, stands for
 * values that match none of them.
 */
#include "SkinColorPage.h"
#include "ConfigLists.h"
#include "../app/AppServices.h"
#include <cstdio>

// Without a given user the application's current one is used. With no application object there is
// none either, and OnSheetOK then stores nothing.
CSkinColorPage::CSkinColorPage(UserRecord* user, CWnd* parent)
    : CSheetPage(IDD, parent), m_pUser(user ? user : (CWinApp::GetApp() ? GetAppServices().m_pUser : nullptr))
{
    m_strTitle = AppString(52180, "Color of skin");
    char path[MAX_PATH];
    SkinPresetsPath(AppFolder(), path, sizeof path);
    m_strPresetsPath = path;
    if (m_pUser) {
        m_nHue = m_pUser->SkinHue;
        m_nSaturation = m_pUser->SkinSaturation;
        m_nFullScreen = m_pUser->FullScreen;
    }
    HINSTANCE module = CWinApp::GetApp() ? CWinApp::GetApp()->m_hInstance : nullptr;
    if (!module) module = ::GetModuleHandleA(nullptr);
    if (m_preview.Load(module, IDB_PREVIEW)) m_preview.Recolor(m_nHue, m_nSaturation, m_nLight);
}

// The area in the page's client coordinates, as painting and invalidating need it; an empty
// rectangle when the control is missing.
RECT CSkinColorPage::PreviewRect() const
{
    RECT rc{};
    HWND area = ::GetDlgItem(m_hWnd, IDC_PREVIEW);
    if (!area) return rc;
    ::GetWindowRect(area, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void CSkinColorPage::ShowValues()
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nHue);
    SetDlgItemText(IDC_HUE_TEXT, text);
    std::snprintf(text, sizeof text, "%d", m_nSaturation);
    SetDlgItemText(IDC_SATURATION_TEXT, text);
    // The labels are drawn transparent: the page's background goes under the new text first.
    for (int id : {int(IDC_HUE_TEXT), int(IDC_SATURATION_TEXT)}) {
        HWND label = ::GetDlgItem(m_hWnd, id);
        if (!label) continue;
        RECT rc;
        ::GetWindowRect(label, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        InvalidateRect(&rc, TRUE);
        ::InvalidateRect(label, nullptr, TRUE);
    }
}

void CSkinColorPage::SelectMatchingPreset()
{
    const int found = FindSkinPreset(m_presets, m_nPresetCount, m_nHue, m_nSaturation, 0);
    // The last entry is "Customize...": with 5 presets the count is 6 and entry 5 is selected.
    // This holds only once that entry has been added.
    m_comboPreset.SetCurSel(found >= 0 ? found : m_comboPreset.GetCount() - 1);
}

BOOL CSkinColorPage::OnInitDialog()
{
    CFontAdjustDlg::OnInitDialog();
    SetDlgItemText(1171, AppString(52182, "Hue:"));
    SetDlgItemText(1174, AppString(52181, "Saturation:"));
    SetDlgItemText(1178, AppString(52183, "Present:"));
    SetDlgItemText(IDC_FULLSCREEN, AppString(52187, "Full screen."));

    m_sliderHue.SubclassDlgItem(IDC_HUE, this, m_pAspect);
    m_sliderSaturation.SubclassDlgItem(IDC_SATURATION, this, m_pAspect);
    m_comboPreset.SubclassDlgItem(IDC_PRESET, this, m_pAspect);
    m_checkFullScreen.SubclassDlgItem(IDC_FULLSCREEN, this, m_pAspect);
    // Ranges come before positions, so that a stored value such as -30 is set against a range that
    // includes negatives.
    m_sliderHue.SetRange(-180, 180);
    m_sliderSaturation.SetRange(-100, 100);
    m_sliderHue.SetPos(m_nHue);
    m_sliderSaturation.SetPos(m_nSaturation);
    ShowValues();

    m_nPresetCount = LoadSkinPresets(m_strPresetsPath, m_comboPreset.m_hWnd, m_presets);
    // Added after the presets, so that combo index i keeps matching m_presets[i].
    m_comboPreset.AddString(AppString(52185, "Customize..."));
    SelectMatchingPreset();
    m_checkFullScreen.SetCheck(m_nFullScreen != 0);
    return TRUE;
}

void CSkinColorPage::OnPresetChosen()
{
    const int sel = m_comboPreset.GetCurSel();
    // "Customize..." lies at index m_nPresetCount, so choosing it leaves the colours as they are.
    if (sel < 0 || sel >= m_nPresetCount) return;
    m_sliderHue.SetPos(m_presets[sel].hue);
    m_sliderSaturation.SetPos(m_presets[sel].saturation);
    // Read back from the sliders, so the working values are the positions the sliders really hold.
    m_nHue = m_sliderHue.GetPos();
    m_nSaturation = m_sliderSaturation.GetPos();
    m_preview.Recolor(m_nHue, m_nSaturation, 0);
    ShowValues();
    RECT rc = PreviewRect();
    InvalidateRect(&rc, FALSE);
}

BOOL CSkinColorPage::OnSheetOK()
{
    // Hue and saturation already follow the sliders; the check box is read only here.
    m_nFullScreen = m_checkFullScreen.GetCheck() ? 1 : 0;
    if (!m_pUser) return TRUE;
    m_pUser->SkinHue = m_nHue;
    m_pUser->SkinSaturation = m_nSaturation;
    m_pUser->FullScreen = m_nFullScreen;
    return TRUE;
}

LRESULT CSkinColorPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SLIDERMOVE:
        if (wParam == IDC_HUE) m_nHue = static_cast<int>(lParam);
        else if (wParam == IDC_SATURATION) m_nSaturation = static_cast<int>(lParam);
        else break;
        ShowValues();
        m_preview.Recolor(m_sliderHue.GetPos(), m_sliderSaturation.GetPos(), 0);
        {
            RECT rc = PreviewRect();
            InvalidateRect(&rc, FALSE);
        }
        // Dragging onto a preset's exact values selects that preset; moving off it returns the
        // combo to "Customize...".
        SelectMatchingPreset();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PRESET && HIWORD(wParam) == CBN_SELCHANGE) {
            OnPresetChosen();
            return 0;
        }
        break;
    case WM_ERASEBKGND: {
        // The page background everywhere but under the preview, which WM_PAINT covers.
        HDC dc = reinterpret_cast<HDC>(wParam);
        const RECT rc = PreviewRect();
        // The saved state is restored after the base class has erased, so the excluded area does
        // not stay in a DC this handler does not own.
        const int saved = ::SaveDC(dc);
        ::ExcludeClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
        const LRESULT r = CSheetPage::WindowProc(msg, wParam, lParam);
        ::RestoreDC(dc, saved);
        return r;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        const RECT rc = PreviewRect();
        // The whole area is filled first, because erasing skipped it and the centred picture may
        // be smaller or absent.
        HBRUSH back = ::CreateSolidBrush(m_crBack);
        ::FillRect(dc, &rc, back);
        ::DeleteObject(back);
        m_preview.Draw(dc, rc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    }
    return CSheetPage::WindowProc(msg, wParam, lParam);
}
