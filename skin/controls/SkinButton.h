// CSkinButton: the program's one button class. Push buttons, check boxes, radio buttons and group
// boxes are owner-drawn in the skin's look (the aspect's control bitmaps, or drawn shapes when a
// bitmap is missing or too small); a push button may carry its own five-frame bitmap instead.
// The object takes over the mouse, focus and check handling of the system button so that every
// button shows a hover state and behaves alike: the declared style (the one in the template or
// given to Create, before the window was made owner-drawn) decides look and behaviour. Dialogs
// bind their template buttons with SubclassDlgItem in OnInitDialog; the aspect is never owned.
#pragma once
#include "../../framework/Controls.h"
#include "../ControlAspect.h"

enum class ButtonKind { Push, Check, Radio, GroupBox };
// The kind a declared style is drawn and handled as.
ButtonKind ButtonKindOf(DWORD declaredStyle);
// The answer to WM_GETDLGCODE for a declared style (other than the Enter query; a group box
// answers as a label).
DWORD ButtonDialogCode(DWORD declaredStyle);

// What a button shows, for the frame tables below.
struct ButtonState {
    bool disabled = false;
    bool down = false;      // ODS_SELECTED, or pressed with the cursor over it
    bool hot = false;
    bool focused = false;
    bool checked = false;
};
// The frame of a push button's own five-frame bitmap (0..4).
int PushButtonOwnFrame(const ButtonState& s);
// The column of the skin's push-button strip (0..3).
int PushButtonSkinColumn(const ButtonState& s);
// The frame of a check-box or radio strip (0..4).
int CheckFrame(const ButtonState& s);

class CSkinButton : public CButton {
public:
    CSkinButton() = default;
    ~CSkinButton() override;

    BOOL SubclassDlgItem(UINT id, CWnd* parent, CControlAspect* aspect);
    // NULL removes the own bitmap; the window is fitted to one frame.
    void SetBitmap(HBITMAP bitmap, BOOL owns);
    void SetFocusable(BOOL focusable);
    // Stores the check state without group logic; returns the previous one.
    BOOL SetCheck(BOOL checked);
    BOOL GetCheck() const { return m_bChecked; }
    void ResetHover();
    HBRUSH SetGroupBoxFill(COLORREF colour, BOOL fill);

    DWORD GetDeclaredStyle() const { return m_dwDeclaredStyle; }
    BOOL IsHot() const { return m_bHot; }
    BOOL IsFocused() const { return m_bFocused; }
    BOOL IsPressed() const { return m_bPressed; }

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    virtual void DrawRadioButton(HDC dc, DRAWITEMSTRUCT* dis);
    virtual void DrawCheckBox(HDC dc, DRAWITEMSTRUCT* dis);
    virtual void DrawPushButton(HDC dc, DRAWITEMSTRUCT* dis);
    void DrawGroupBox(HDC dc, DRAWITEMSTRUCT* dis);

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    HBITMAP m_hBitmap = nullptr;
    BOOL m_bOwnsBitmap = TRUE;
    DWORD m_dwDeclaredStyle = 0;
    BOOL m_bPressed = FALSE;
    BOOL m_bChecked = FALSE;
    DWORD m_dwDialogCode = DLGC_BUTTON;
    BOOL m_bHot = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bEnterSeen = FALSE;
    BOOL m_bStyleKept = FALSE;
    BOOL m_bTakesFocus = TRUE;
    BOOL m_bPassingFocus = FALSE;
    HBRUSH m_hGroupBoxBrush = nullptr;
    BOOL m_bFillGroupBox = FALSE;
    CControlAspect* m_pAspect = nullptr;

protected:
    LRESULT OnSetCheck(WPARAM state);
    LRESULT OnGetCheck() const { return m_bChecked ? BST_CHECKED : BST_UNCHECKED; }

private:
    ButtonKind Kind() const { return ButtonKindOf(m_dwDeclaredStyle); }
    // The own bitmap when it holds five frames of at least one pixel, else NULL.
    HBITMAP UsableOwnBitmap(int* frameWidth, int* height) const;
    void FitToBitmap();
    // The click of the mouse or of BM_CLICK: BN_CLICKED to the parent, then the new check state.
    void Click();
    // Whether a point of a mouse message (client coordinates) lies on the button.
    BOOL IsOver(LPARAM point) const;
    void SetHot(BOOL hot);
    void UncheckGroup();
    void DrawCheckOrRadio(HDC dc, DRAWITEMSTRUCT* dis, bool radio);
};
