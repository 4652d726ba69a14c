// Window helpers of the choice dialogs: placing a dialog by its top-right corner, the brush its
// buttons clear to, and the control that has the focus once the dialog shows.
#pragma once
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"

class CControlAspect;

// Places a dialog so that its top-right corner lies on the anchor (screen coordinates); nothing
// for the anchor -1, -1.
void PlaceByAnchor(CWnd& dialog, POINT anchor);

// Gives the control the focus once the dialog is shown: a dialog that is activated puts the focus
// back on the first control of its template, which is not the list the dialog made itself.
void FocusWhenShown(CWnd& dialog, CWnd& control);

// A solid brush of the skin's window colour, which the skinned buttons clear to instead of the
// system's button face; made again when the colour changes. NULL without an aspect.
class CWindowBackBrush {
public:
    HBRUSH Get(const CControlAspect* aspect);

private:
    CBrush m_brush;
    COLORREF m_colour = 0;
};
