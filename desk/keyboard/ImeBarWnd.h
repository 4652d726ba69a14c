// CImeBarWnd: the program's own Wubi input method, a small bar that is a hidden child of the main
// frame (control id 2). While it is visible the frame offers it every WM_KEYDOWN and WM_CHAR first
// (OnImeKey); lower-case letters build a code through the code module, space or a digit picks a
// candidate, '=' and '-' page, and each committed character goes to the parent as WM_IMEBAR_CHAR.
// The code and candidate logic is CImeBarState; this class draws it, follows the mouse over the
// three mode boxes and reads Caps Lock. The frame owns the object; the window dies with the frame.
#pragma once
#include "ImeBarState.h"
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"
#include "../../skin/PointFont.h"

class CControlAspect;

// Sent to the parent for every committed character: wParam = lead byte << 8 | trail byte (a
// single-byte character as itself), lParam = 1.
enum { WM_IMEBAR_CHAR = 0x52C };
// The class cursor and the hand shown over the mode boxes.
enum { IDC_IMEBAR_ARROW = 249, IDC_IMEBAR_HAND = 250 };

class CImeBarWnd : public CWnd {
public:
    CImeBarWnd();
    ~CImeBarWnd() override;

    virtual BOOL Create(CWnd* parent, UINT id);
    // The skin object whose palette the bar selects on screens of 8 bits or less; not owned.
    void SetSkin(const CControlAspect* aspect) { m_pAspect = aspect; }
    // x and y both not -1 move the bar there. Returns whether the bar was visible before.
    BOOL ShowBar(int cmd, int x, int y);
    void SetCaption(const char* text);
    const CString& Caption() const { return m_strCaption; }
    void SetFullWidth(BOOL on);
    void SetPunctuationMode(BOOL on);
    BOOL IsFullWidth() const { return m_state.IsFullWidth(); }
    BOOL IsPunctuationMode() const { return m_state.IsPunctuationMode(); }
    BOOL IsCapsLock() const { return m_state.IsCapsLock(); }
    void SetCodeLimits(PFN_GETCODELIMITS limits) { m_state.SetCodeLimits(limits); }
    void SetCandidateCount(int n) { m_state.SetCandidateCount(n); }
    // TRUE when the bar consumed the key message.
    BOOL OnImeKey(const MSG* msg);

    const CImeBarState& State() const { return m_state; }

    PFN_FEEDKEY m_pfnFeedKey = nullptr;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(CDC& dc, const RECT& client);
    void Redraw(bool resize);
    void OnLButtonDown(POINT pt);
    void OnMouseMove(POINT pt);
    int MeasureCandidate(const char* text, int len);

    CPen m_whitePen, m_shadowPen;
    COLORREF m_crFace;
    CPointFont m_statusFont, m_candidateFont;
    CString m_strCaption;
    COLORREF m_crCode = RGB(0, 0, 255), m_crText = RGB(0, 0, 0), m_crActive = RGB(255, 0, 0);
    HCURSOR m_hHand = nullptr;
    BOOL m_bOverModeBox = FALSE;
    const CControlAspect* m_pAspect = nullptr;
    CImeBarState m_state;
};
