#include "PrintRequests.h"
#include "../desk/shell/ResultMath.h"

namespace {
PrintPreviewRequest RequestOf(const PrintRequestContext& c, int kind)
{
    PrintPreviewRequest rq;
    rq.kind = kind;
    rq.templatePath = ReportTemplatePath(c.programFolder, kind);
    rq.user = c.user;
    rq.parent = c.owner;
    rq.runDialog = c.runDialog;
    return rq;
}

LRESULT Run(const PrintRequestContext& c, const PrintPreviewRequest& rq)
{
    RunPrintPreview(rq, c.skin, c.strings);
    return 1;
}
}  // namespace

LRESULT ServePrintRequest(const PrintRequestContext& c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PRINTRESULT) {
        const auto* record = reinterpret_cast<const ActionRecord*>(lParam);
        if (!record) return 1;
        PrintPreviewRequest rq = RequestOf(c, REPORT_RESULT);
        rq.record = record;
        return Run(c, rq);
    }
    (void)wParam;
    return 1;
}

CWnd* PrintOwnerOf(CWnd& desk)
{
    HWND root = desk.IsWindow() ? ::GetAncestor(desk.m_hWnd, GA_ROOT) : nullptr;
    if (!root) return &desk;
    HWND front = ::GetLastActivePopup(root);
    if (front && front != root && ::IsWindowVisible(front) && ::IsWindowEnabled(front))
        if (CWnd* wnd = CWnd::FromHandlePermanent(front)) return wnd;
    CWnd* frame = CWnd::FromHandlePermanent(root);
    return frame ? frame : &desk;
}
