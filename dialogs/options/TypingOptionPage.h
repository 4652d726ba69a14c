// CTypingOptionPage: the typing options of the current user: which tips and keys are allowed,
// the durations of tutorials, tests and reviews, the views of tutorials and reviews, how test
// content is taken and whether reviews take words from the dictionary. Complete in the
// configuration sheet; in the desk's option sheets only the group of that exercise can change,
// and the desk locks the group of an exercise that has begun. The record is written on OK only.
#pragma once
#include "OptionValues.h"
#include "../../app/StringRes.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinComboBox.h"
#include "../../skin/controls/SkinEdit.h"
#include "../../skin/dialogs/SkinDialog.h"

class CViewHostWnd;

class CTypingOptionPage : public CSheetPage {
public:
    enum { IDD = 231 };
    enum { IDC_TRAIN_VIEW = 1126, IDC_REVIEW_VIEW = 1130, IDC_CONTENT_MODE = 1122, IDC_TEST_TIME = 1120,
           IDC_TRAIN_TIME = 1124, IDC_REVIEW_TIME = 1128, IDC_WORD_TIPS = 1132, IDC_KEYBOARD_TIPS = 1022,
           IDC_CODE_TIPS = 1024, IDC_BACKSPACE = 1023, IDC_ERROR_KEY = 1025, IDC_BY_DICTIONARY = 1131,
           IDC_ADVANCED_KEYBOARD = 1142 };
    CTypingOptionPage(UserRecord* user, CStringResMsg* strings, CWnd* parent = nullptr);

    // The views offered (the typing board and the games); NULL leaves both view lists empty.
    void SetViewList(CViewHostWnd* views) { m_pViews = views; }

    // Set by the desk before the sheet runs.
    int m_nContentType = 0;
    BOOL m_bTestLocked = FALSE, m_bTutorialLocked = FALSE, m_bReviewLocked = FALSE;
    BOOL m_bTutorialOptions = FALSE, m_bTestOptions = FALSE, m_bReviewOptions = FALSE;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnSheetOK() override;

    // Exchanged values.
    BOOL m_bWordTips = FALSE, m_bCodeTips = FALSE, m_bKeyboardTips = FALSE, m_bBackspace = FALSE;
    BOOL m_bErrorKey = FALSE, m_bByDictionary = FALSE, m_bAdvancedKeyboard = FALSE;
    CString m_strTestTime, m_strTrainTime, m_strReviewTime;

private:
    void SetLabels();
    void ApplyVariant();
    void FillViewLists();
    CString String(int id) const;
    BOOL Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)); }
    // The selected item's view id, the first item's (the board) when nothing is selected.
    int SelectedView(CSkinComboBox& list) const;
    static void SelectView(CSkinComboBox& list, int viewId);

    UserRecord* m_pUser;
    CStringResMsg* m_pStrings;
    CViewHostWnd* m_pViews = nullptr;
    CSkinComboBox m_trainViews, m_reviewViews, m_contentMode;
    CSkinEdit m_edits[3];
    CSkinButton m_checks[7], m_groups[4];
};
