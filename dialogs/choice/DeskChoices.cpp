/*
 * Runs the three choice dialogs modally for the desk. Each call builds a fresh context from the
 * desk, passes the request into the dialog, and copies the outcome back after DoModal while the
 * dialog object still exists.
 */
#include "DeskChoices.h"
#include "TestTextChoiceDlg.h"
#include "TrainDataChoiceDlg.h"
#include "TutorialDescDlg.h"
#include "../../app/AppServices.h"
#include "../../desk/shell/TypingDeskWnd.h"

ChoiceContext CChoiceDialogService::ContextFor(CTypingDeskWnd& desk)
{
    ChoiceContext context;
    context.aspect = desk.m_pSkin;
    context.strings = desk.m_pStrings;
    context.user = desk.m_pUser;
    // Without an application object the program folder stays empty and the dialogs are silent.
    if (CWinApp::GetApp()) {
        context.programFolder = GetAppServices().m_szAppFolder;
        context.playSound = [](int id) { GetAppServices().PlayUiSound(id); };
    }
    return context;
}

INT_PTR CChoiceDialogService::ChooseLesson(CTypingDeskWnd& desk, const LessonChoiceRequest& request,
                                           LessonChoiceAnswer& answer)
{
    CTrainDataChoiceDlg dlg(ContextFor(desk), &desk);
    dlg.SetSelection(request.tab, request.lesson, request.comprehensive);
    dlg.SetAnchor(request.anchor.x, request.anchor.y);
    dlg.EnableOpenSound(request.openSound);
    dlg.m_pKeyboard = request.keyboard;
    dlg.m_pViewHost = request.viewHost;
    dlg.m_dwLayoutType = request.layoutType;
    const INT_PTR result = dlg.DoModal();
    answer.file = dlg.m_strResultPath;
    answer.lesson = dlg.m_nResultLesson;
    answer.comprehensive = dlg.m_bComprehensive;
    // Any other result, including -1 for a dialog that could not be created, is reported as a
    // cancel. The answer fields are filled in either case, so the caller must look at the result
    // first.
    return result == IDOK ? IDOK : IDCANCEL;
}

INT_PTR CChoiceDialogService::ChooseTestText(CTypingDeskWnd& desk, const TestTextChoiceRequest& request,
                                             CString& path)
{
    CTestTextChoiceDlg dlg(ContextFor(desk), &desk);
    dlg.SetLastTab(request.tab);
    dlg.SetAnchor(request.anchor.x, request.anchor.y);
    const INT_PTR result = dlg.DoModal();
    path = dlg.GetResult();
    return result == IDOK ? IDOK : IDCANCEL;
}

void CChoiceDialogService::ShowTutorialDescription(CTypingDeskWnd& desk, const char* text, BOOL& alwaysShow)
{
    CTutorialDescDlg dlg(ContextFor(desk), &desk);
    dlg.SetText(text);
    dlg.m_bAlwaysShow = alwaysShow;
    // When the dialog could not be created, the caller's setting stays as it was.
    if (dlg.DoModal() != -1) alwaysShow = dlg.m_bAlwaysShow;
}

CChoiceDialogService& DeskChoiceDialogService()
{
    static CChoiceDialogService service;
    return service;
}
