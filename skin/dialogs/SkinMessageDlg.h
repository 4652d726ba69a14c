// CSkinMessageDlg: the program's message box: a skinned dialog with the text, an animated icon
// from the skin's [Message] strip and one, two or three skinned buttons chosen by the usual
// message-box style values, answering the usual IDOK .. IDNO results. The string and message
// service shows every message in one (SkinMessageService.h).
#pragma once
#include "SkinDialog.h"
#include "../controls/SpriteAnimWnd.h"
#include "../controls/TextPageView.h"

// Button set and results by the style's low four bits; icon row by bits 4-7.
struct MessageButtons { int first, second, third; };
MessageButtons MessageButtonIds(UINT style);
int MessageResult(UINT style, int pressedIndex);
int MessageIconRow(UINT style);

class CSkinMessageDlg : public CSkinDialog {
public:
    enum { IDD = 132, IDC_FIRST = 6, IDC_SECOND = 7, IDC_THIRD = 2, TEXT_BYTES = 1024 };
    explicit CSkinMessageDlg(CWnd* parent = nullptr);
    ~CSkinMessageDlg() override;

    void SetMessage(const char* text, UINT style);
    int GetResult() const { return MessageResult(m_nStyle, m_nPressed); }
    const wchar_t* Text() const { return m_pText; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    int m_idFirst = 0, m_idSecond = 0, m_idThird = 0;
    UINT m_nStyle = 0;
    int m_nPressed = 0;
    wchar_t* m_pText = nullptr;   // 1025 units
    int m_nTextLength = 0;
    CTextPageView m_view;         // the text, paged: a long one never runs over the buttons
    CSkinButton m_btnFirst, m_btnSecond, m_btnThird;
    CSpriteAnimWnd m_icon;

private:
    void Press(int index);
    void Layout();
};
