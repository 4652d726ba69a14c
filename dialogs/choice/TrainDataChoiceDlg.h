// CTrainDataChoiceDlg: which lesson a tutorial starts. Three tabs, one per lesson file of the user
// (keyboard or input-method sets), the lessons of the selected file in a list, a comprehensive
// box and the view to practise in; Change replaces the file of a tab. The answer is the chosen
// file, lesson and box; the files, the tab and the view go straight into the user record.
#pragma once
#include "ChoiceContext.h"
#include "ChoiceWindows.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinComboBox.h"
#include "../../skin/controls/SkinTabCtrl.h"
#include "../../skin/controls/ViewListWnd.h"
#include "../../skin/dialogs/SkinDialog.h"
#include <string>

class CImeKeyboardWnd;
class CViewHostWnd;

// The open-file filter of a lines text ("name\npattern\n..."): each line break a 0, two 0s at the end.
std::string TrainFileFilter(const char* lines);

class CTrainDataChoiceDlg : public CSkinDialog {
public:
    enum {
        IDD = 167, IDC_CHANGE = 3, IDC_COMPREHENSIVE = 1110, IDC_VIEW_LABEL = 1156, IDC_VIEW = 1151,
        IDC_LIST = 20, IDC_TABS = 1016
    };
    explicit CTrainDataChoiceDlg(const ChoiceContext& context, CWnd* parent = nullptr);

    // The lesson to select and the box's state; the tab comes from the user record.
    void SetSelection(int tab, int lesson, BOOL comprehensive);
    void SetAnchor(int x, int y) { m_anchor = POINT{x, y}; }
    void EnableOpenSound(BOOL on) { m_bOpenSound = on; }

    // Set before DoModal: the views to offer, the keyboard that names the keys of lesson texts
    // and its layout type, which a keyboard lesson set must match.
    CViewHostWnd* m_pViewHost = nullptr;
    CImeKeyboardWnd* m_pKeyboard = nullptr;
    DWORD m_dwLayoutType = 0;
    // How Change asks for a file; NULL: the system's open-file dialog. TRUE with the chosen path.
    BOOL (*m_pfnAskTrainFile)(CWnd* owner, const char* filter, const char* title, const char* folder,
                              CString& path) = nullptr;

    // After DoModal.
    CString m_strResultPath;
    int m_nResultLesson = -1;
    BOOL m_bComprehensive = FALSE;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    const CViewListWnd& List() const { return m_list; }
    CSkinTabCtrl& Tabs() { return m_tabs; }

private:
    void FillTabs();
    void OnTabSelect(int tab, BOOL sound);
    void ListLessons(int kind, const CString& file);
    void OnChangeFile();
    void FillViews();
    void Layout();
    void EnableOk();
    CString File(int tab) const;
    void StoreFiles();

    ChoiceContext m_ctx;
    CString m_files[3];
    int m_nTabArgument = 0;
    int m_nLesson = 0;
    POINT m_anchor{-1, -1};
    CViewListWnd m_list;
    CSkinTabCtrl m_tabs;
    BOOL m_bOpenSound = TRUE;
    CSkinButton m_btnOk, m_btnChange, m_btnCancel, m_checkComprehensive;
    CSkinComboBox m_comboView;
    CWindowBackBrush m_back;
};
