// CImeBarWnd: the program's own input-method bar, a hidden child of the main frame (control id
// 2). The frame shows, hides and places it and hands it key messages while it is visible. Until
// the bar takes keys of its own it consumes none, so every key reaches the desk as before.
#pragma once
#include "../../framework/Wnd.h"
#include "../../codetips/Quillet.h"

class CImeBarWnd : public CWnd {
public:
    BOOL Create(CWnd* parent, UINT id);
    // x, y of -1 keep the position.
    void ShowBar(int cmd, int x, int y);
    void SetFullWidth(BOOL on) { m_bFullWidth = on; }
    BOOL IsFullWidth() const { return m_bFullWidth; }
    void SetPunctuationMode(BOOL on) { m_bPunctuation = on; }
    BOOL IsPunctuationMode() const { return m_bPunctuation; }
    void SetCaption(const char* text) { m_strCaption = text; }
    const CString& Caption() const { return m_strCaption; }
    void SetCodeLimits(PFN_GETCODELIMITS limits);
    // TRUE when the bar consumed the key message.
    BOOL OnImeKey(const MSG* msg) { return FALSE; }

    PFN_FEEDKEY m_pfnFeedKey = nullptr;
    int m_nMaxCode = 4, m_nDigitsInCode = 1;

private:
    BOOL m_bFullWidth = FALSE, m_bPunctuation = FALSE;
    CString m_strCaption;
};
