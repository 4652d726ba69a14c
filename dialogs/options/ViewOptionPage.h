// CViewOptionPage: how the typing text is shown: the four text colours, the input-method and the
// English font with size and bold, character and row spacing, the labels of TAB and blank, the
// caret shape, word break and the two-line view. A page of the configuration sheet and of the
// desk's option sheets; it writes the user record only on the sheet's OK, after every number
// has passed its check.
#pragma once
#include "OptionValues.h"
#include "../../app/StringRes.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinComboBox.h"
#include "../../skin/controls/SkinEdit.h"
#include "../../skin/dialogs/SkinDialog.h"

class CViewOptionPage : public CSheetPage {
public:
    enum { IDD = 302 };
    enum { IDC_IME_FONT = 1031, IDC_ENGLISH_FONT = 1040, IDC_FONT_SIZE = 1033, IDC_BOLD = 1036,
           IDC_CHAR_SPACE = 1035, IDC_ROW_SPACE = 1038, IDC_SPACE_LABEL = 1042, IDC_TAB_LABEL = 1044,
           IDC_CARET = 1073, IDC_WORD_BREAK = 1067, IDC_DOUBLE_LINE = 1074,
           IDC_SWATCH_NORMAL = 1053, IDC_SWATCH_CORRECT = 1054, IDC_SWATCH_ERROR = 1055, IDC_SWATCH_BACK = 1056 };
    // The record the page edits and the strings of its labels and messages (NULL: the built-in
    // table, and no message box).
    CViewOptionPage(UserRecord* user, CStringResMsg* strings, CWnd* parent = nullptr);

    // Set by the desk before the sheet runs: the content brings its own font.
    void LockImeFont(BOOL lock) { m_bFontLocked = lock; }
    // The content type of the exercise the sheet configures; free typing (99) has no TAB and
    // blank labels and no caret choice.
    int m_nContentType = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnSheetOK() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Both font lists anew: every offered face, or only the double-width ones.
    void FillFontList(BOOL doubleWidthOnly);
    // The two-line box clicked: twoLines is the state it takes.
    void OnDoubleLine(BOOL twoLines);
    // Colour chooser of a swatch; FALSE (colour unchanged) when it was cancelled.
    static BOOL PickColor(HWND owner, COLORREF* colour);

    // Exchanged values.
    COLORREF m_colours[4] = {};   // normal, correct, error, background
    BOOL m_bBold = FALSE, m_bCaret = FALSE, m_bWordBreak = FALSE, m_bDoubleLine = FALSE;
    CString m_strImeFace, m_strEnglishFace, m_strSpaceLabel, m_strTabLabel;
    CString m_strFontSize, m_strCharSpace, m_strRowSpace;

private:
    void SetLabels();
    CString String(int id) const;
    void Refuse(int ruleIndex);
    void OnSwatch(int index);
    void DrawSwatch(const DRAWITEMSTRUCT* dis);
    // The face into a list: the exactly matching item selected, else the text kept in the edit.
    void ShowFace(CSkinComboBox& combo, const CString& face);

    UserRecord* m_pUser;
    CStringResMsg* m_pStrings;
    BOOL m_bFontLocked = FALSE;
    CSkinButton m_groups[3], m_checks[4];
    CSkinEdit m_edits[5];
    CSkinComboBox m_imeFonts, m_englishFonts;
};
