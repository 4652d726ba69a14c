// CSkinEdit: a dialog's edit control with the skin's border and a hover state. The system keeps
// the editing, the caret and the selection and paints the text; the object only paints the frame
// (over the non-client area) in the normal, hot or focused, and disabled pens. Hover is polled
// with a 10 ms timer from the first mouse move until the cursor has left the window.
#pragma once
#include "../../framework/Controls.h"
#include "../ControlAspect.h"

class CSkinEdit : public CEdit {
public:
    enum : UINT_PTR { kHoverTimer = 4096 };
    static const UINT kHoverPollMs = 10;

    BOOL SubclassDlgItem(UINT id, CWnd* parent, CControlAspect* aspect);
    void DrawBorder();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    BOOL m_bFocused = FALSE;
    BOOL m_bHot = FALSE;
    CControlAspect* m_pAspect = nullptr;
};
