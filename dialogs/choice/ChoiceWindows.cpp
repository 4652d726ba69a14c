/*
 * Places the choice dialogs, sets their first focus and supplies their button background brush.
 */
#include "ChoiceWindows.h"
#include "../../skin/ControlAspect.h"

void PlaceByAnchor(CWnd& dialog, POINT anchor)
{
    if (anchor.x == -1 && anchor.y == -1) return;
    RECT rc;
    dialog.GetWindowRect(&rc);
    // An anchor x of 800 and a width of 300 put the left edge at 500.
    dialog.SetWindowPos(nullptr, anchor.x - (rc.right - rc.left), anchor.y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FocusWhenShown(CWnd& dialog, CWnd& control)
{
    control.SetFocus();
    dialog.PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control.GetSafeHwnd()), TRUE);
}

HBRUSH CWindowBackBrush::Get(const CControlAspect* aspect)
{
    if (!aspect) return nullptr;
    const COLORREF colour = aspect->GetWindowBackColor();
    if (!m_brush.GetSafeHandle() || colour != m_colour) {
        m_brush.CreateSolidBrush(colour);
        m_colour = colour;
    }
    // The brush stays owned by this object, so callers must not delete it.
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}
