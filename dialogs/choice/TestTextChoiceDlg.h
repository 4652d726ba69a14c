// CTestTextChoiceDlg: which text a timed test types. Three tabs, one per test-text folder of the
// user; under the selected tab a list of free typing and the folder's text files with their size
// and date; Browse points the tab at another folder. The answer is the chosen file's path, the
// free-typing token or nothing. The folders and the tab go straight into the user record.
#pragma once
#include "ChoiceContext.h"
#include "ChoiceTexts.h"
#include "ChoiceWindows.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinTabCtrl.h"
#include "../../skin/controls/ViewListWnd.h"
#include "../../skin/dialogs/SkinDialog.h"
#include <vector>

enum { TEST_TEXT_MAX_FILES = 129 };

// The text files of a folder in the order the system gives them: hidden, system and empty files
// and folders left out, at most TEST_TEXT_MAX_FILES of them. Relative folders are taken from the
// current directory. Nothing for an empty folder or one that cannot be searched.
std::vector<TestTextEntry> FindTestTexts(const char* folder);

class CTestTextChoiceDlg : public CSkinDialog {
public:
    enum { IDD = 175, IDC_PATH = 1014, IDC_BROWSE = 1015, IDC_LIST = 20, IDC_TABS = 1016 };
    explicit CTestTextChoiceDlg(const ChoiceContext& context, CWnd* parent = nullptr);

    void SetLastTab(int tab) { m_nLastTab = tab; }
    void SetAnchor(int x, int y) { m_anchor = POINT{x, y}; }
    // After DoModal: a file path, the free-typing token or empty.
    const CString& GetResult() const { return m_strResult; }

    // How Browse asks for a folder; NULL: the system's folder dialog. TRUE with the chosen path.
    BOOL (*m_pfnBrowseFolder)(CWnd* owner, const char* title, CString& path) = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    const CViewListWnd& List() const { return m_list; }
    CSkinTabCtrl& Tabs() { return m_tabs; }
    const CString& ShownPath() const { return m_strShownPath; }

private:
    void FillTabs();
    void OnTabSelect(int tab, BOOL sound);
    BOOL ListTestTextFiles(const CString& folder);
    void OnChangeFolder();
    void OnPaint();
    void Layout();
    void EnableOk();
    CString Folder(int tab) const;

    ChoiceContext m_ctx;
    std::vector<CString> m_titles;   // of the files listed, after the free-typing item
    CString m_folders[3];
    CString m_strShownPath;
    int m_nLastTab = 1;
    POINT m_anchor{-1, -1};
    CString m_strResult;
    CViewListWnd m_list;
    CSkinTabCtrl m_tabs;
    CSkinButton m_btnOk, m_btnCancel, m_btnBrowse;
    CWindowBackBrush m_back;
};
