// CTutorialDescDlg: the description of an input-method lesson set, shown when one of its lessons
// starts: the text in a paged viewer beside the skin's animated picture, OK and an "always show"
// box, whose state the desk keeps for the user.
#pragma once
#include "ChoiceContext.h"
#include "ChoiceWindows.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SpriteAnimWnd.h"
#include "../../skin/controls/TextPageView.h"
#include "../../skin/dialogs/SkinDialog.h"

enum { TUTORIAL_DESC_MAX_BYTES = 1024 };

// The first TUTORIAL_DESC_MAX_BYTES bytes of an ANSI text, on whole characters, in UTF-16 with a
// closing 0; out holds TUTORIAL_DESC_MAX_BYTES + 1 characters. Returns the length.
int DescriptionToWide(const char* text, wchar_t* out);

class CTutorialDescDlg : public CSkinDialog {
public:
    enum { IDD = 240, IDC_ALWAYS = 1141, IDC_TEXT = 1000 };
    explicit CTutorialDescDlg(const ChoiceContext& context, CWnd* parent = nullptr);
    ~CTutorialDescDlg() override;

    void SetText(const char* text);
    // Set before DoModal, read afterwards.
    BOOL m_bAlwaysShow = TRUE;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Closing the window is taking note of it, as OK is.
    void OnCancel() override { OnOK(); }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    const CTextPageView& View() const { return m_view; }
    const CSpriteAnimWnd& Picture() const { return m_picture; }
    const wchar_t* Text() const { return m_pText; }

private:
    ChoiceContext m_ctx;
    wchar_t* m_pText;
    int m_nLength = 0;
    CTextPageView m_view;
    CSkinButton m_btnOk, m_checkAlways;
    CSpriteAnimWnd m_picture;
    CWindowBackBrush m_back;
};
