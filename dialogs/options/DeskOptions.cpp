/*
 * Builds a sheet of option pages over the desk's record, runs it and remembers the page in front
 * when it was confirmed. Both public methods answer -1 before making a sheet when the desk has no
 * user record; otherwise they add the pages, set the caption and leave the rest to Run. The
 * remembered indices live in the one static service.
 */
#include "DeskOptions.h"
#include "TypingOptionPage.h"
#include "ViewOptionPage.h"
#include "../ConfigPage.h"
#include "../SkinColorPage.h"
#include "../games/GameSettingPage.h"
#include "../../desk/shell/TypingDeskWnd.h"
#include "../../skin/TypingAspect.h"

namespace {
CString Caption(CTypingDeskWnd& desk, int id)
{
    CString out;
    if (desk.m_pStrings) desk.m_pStrings->GetString(id, out, FALSE);
    else CStringRes::GetTableString(id, out);
    return out;
}
}  // namespace

// Needs the pages already added, since remembered is an index in the order of adding. It refers to
// one of the service's members, which changes only on IDOK.
INT_PTR CDeskOptionSheets::Run(CSheetDlg& sheet, int& remembered)
{
    sheet.SetActivePage(remembered);
    const INT_PTR answer = m_pfnRunSheet ? m_pfnRunSheet(sheet) : sheet.DoModal();
    if (answer == IDOK) remembered = sheet.GetActiveIndex();
    return answer;
}

INT_PTR CDeskOptionSheets::RunExerciseOptions(CTypingDeskWnd& desk, const ExerciseOptionRequest& request)
{
    // Also the test for a mode that has options: any other mode leaves the pointer null and ends
    // in -1.
    int* remembered = request.mode == DESK_MODE_TUTORIAL ? &m_nTutorialPage
                      : request.mode == DESK_MODE_TEST   ? &m_nTestPage
                      : request.mode == DESK_MODE_REVIEW ? &m_nReviewPage
                                                         : nullptr;
    if (!remembered || !desk.m_pUser) return -1;
    CSheetDlg sheet(desk.m_pSkin, &desk);
    // The flags and the view list must be set before the sheet runs, because the page reads them
    // while its dialog is initialised.
    auto* typing = new CTypingOptionPage(desk.m_pUser, desk.m_pStrings);
    typing->m_nContentType = request.contentType;
    switch (request.mode) {
    case DESK_MODE_TUTORIAL:
        typing->m_bTutorialOptions = TRUE;
        typing->m_bTutorialLocked = request.begun;
        typing->SetViewList(&desk.ViewHost());
        break;
    case DESK_MODE_TEST:
        typing->m_bTestOptions = TRUE;
        typing->m_bTestLocked = request.begun;
        break;
    // Only review gets here, as the modes without options have returned above.
    default:
        typing->m_bReviewOptions = TRUE;
        typing->m_bReviewLocked = request.begun;
        typing->SetViewList(&desk.ViewHost());
        break;
    }
    sheet.AddPage(typing);
    // Either branch makes the game or view page the second of two, so a remembered review index of
    // 0 or 1 fits both.
    if (request.mode == DESK_MODE_REVIEW && request.gameView) {
        sheet.AddPage(new CGameSettingPage(desk.m_pUser, desk.m_pStrings));
    } else {
        auto* view = new CViewOptionPage(desk.m_pUser, desk.m_pStrings);
        view->m_nContentType = request.contentType;
        if (request.mode != DESK_MODE_TEST) view->LockImeFont(request.contentFont);
        sheet.AddPage(view);
    }
    sheet.SetCaption(Caption(desk, 52107));
    return Run(sheet, *remembered);
}

INT_PTR CDeskOptionSheets::RunConfiguration(CTypingDeskWnd& desk)
{
    if (!desk.m_pUser) return -1;
    CSheetDlg sheet(desk.m_pSkin, &desk);
    // m_nConfigPage counts in this order, from 0 here to 4 for the game settings; a page put in
    // between shifts the later ones.
    sheet.AddPage(new CSkinColorPage(desk.m_pUser));
    sheet.AddPage(new CConfigPage(desk.m_pUser));
    auto* typing = new CTypingOptionPage(desk.m_pUser, desk.m_pStrings);
    typing->SetViewList(&desk.ViewHost());
    sheet.AddPage(typing);
    sheet.AddPage(new CViewOptionPage(desk.m_pUser, desk.m_pStrings));
    sheet.AddPage(new CGameSettingPage(desk.m_pUser, desk.m_pStrings));
    sheet.SetCaption(Caption(desk, 52048));
    return Run(sheet, m_nConfigPage);
}

CDeskOptionSheets& DeskOptionSheets()
{
    static CDeskOptionSheets service;
    return service;
}
