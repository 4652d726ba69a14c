// The desk's print requests answered with the print preview. The result sheet's and the history
// page's Print Diploma send WM_PRINTRESULT with the exercise's record; the statistics sheet's
// Print sends WM_PRINTREPORT with the index of the page shown and that page. Each request runs one
// preview modally, over the window that asked, before the message returns.
#pragma once
#include "print/PrintPreviewDlg.h"

struct PrintRequestContext {
    const UserRecord* user = nullptr;         // the current user
    CString programFolder;                    // ends with a backslash; the templates are in SysDat
    CControlAspect* skin = nullptr;
    CStringResMsg* strings = nullptr;
    CWnd* owner = nullptr;                    // the preview runs over this window
    // Runs the prepared preview; NULL: modally.
    INT_PTR (*runDialog)(CPrintPreviewDlg& dialog) = nullptr;
};

// Runs the preview a request asks for; a request for nothing printable (no record, a page that is
// not the one its index names) shows nothing. The answer is 1 either way.
LRESULT ServePrintRequest(const PrintRequestContext& context, UINT msg, WPARAM wParam, LPARAM lParam);

// The window a preview of the desk runs over: the enabled window in front of the desk's frame
// (the sheet that asked), else the desk's frame.
CWnd* PrintOwnerOf(CWnd& desk);
