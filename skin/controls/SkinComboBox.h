// CSkinComboBox: a dialog's combo box with the skin's frame, drop button and hover state. The
// system keeps the list, the selection and the edit of a drop-down; the object paints the frame
// and the drop button over the control's edge, and the face of a drop-down list while it does not
// have the focus (a focused one keeps the system's selection painting). It takes its own focus,
// drop-down and close-up notifications, so those never reach the parent.
#pragma once
#include "../../framework/Controls.h"
#include "../ControlAspect.h"

// The cell of the drop-button strip: 0 normal, 1 hot or focused, 2 dropped, 3 disabled.
int ComboButtonCell(bool disabled, bool dropped, bool hotOrFocused);

class CSkinComboBox : public CComboBox {
public:
    enum : UINT_PTR { kHoverTimer = 4096 };
    static const UINT kHoverPollMs = 10;

    virtual BOOL SubclassDlgItem(UINT id, CWnd* parent, CControlAspect* aspect);
    virtual BOOL SubclassWindow(HWND hWnd, CControlAspect* aspect);
    // The client painting (WM_PAINT).
    virtual void DrawFace();
    BOOL PreTranslateMessage(MSG* msg) override;

    // The first item at or after start whose text equals text byte for byte (case-sensitive);
    // -1 when start is outside the items or nothing matches.
    int FindStringExactFrom(int start, const char* text) const;

    void DrawFrame();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    BOOL m_bDropped = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bHot = FALSE;
    CControlAspect* m_pAspect = nullptr;

private:
    // Width of the drop button: a cell of the skin's strip, or the scroll-bar width.
    int DropButtonWidth() const;
    bool IsDropList() const { return (GetStyle() & 3) == CBS_DROPDOWNLIST; }
    bool HasFocus() const;
};
