/*
 * Creates the input-method bar without a size, moves and shows it, and stores the code limits a
 * callback reports.
 */
#include "ImeBarWnd.h"

BOOL CImeBarWnd::Create(CWnd* parent, UINT id)
{
    CWnd::RegisterWindowClass("KeyloomImeBar", 0);
    RECT rc{0, 0, 0, 0};
    return CWnd::Create("KeyloomImeBar", "", WS_CHILD | WS_CLIPSIBLINGS, rc, parent, id);
}

void CImeBarWnd::ShowBar(int cmd, int x, int y)
{
    if (!IsWindow()) return;
    // Only -1 in both coordinates skips the move; the size stays as it is.
    if (x != -1 || y != -1) SetWindowPos(HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(cmd);
}

void CImeBarWnd::SetCodeLimits(PFN_GETCODELIMITS limits)
{
    if (!limits) return;
    int maxCode = 4, digits = 1;
    limits(&maxCode, &digits);
    m_nMaxCode = maxCode;
    m_nDigitsInCode = digits;
}
