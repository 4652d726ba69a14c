/*
 * Connects the typing desk to the result sheet. ShowResults gathers the desk's state into one
 * input, runs the sheet and turns the user's choice into the next step.
 */
#include "DeskResults.h"
#include "../app/AppServices.h"
#include "../desk/content/TypingContent.h"

NextStep CResultSheetService::ShowResults(CTypingDeskWnd& desk, int reason)
{
    CActionFile* file = m_pActionFile;
    // If neither source gives an action file, the sheet still runs with a null one.
    if (!file) {
        CWinApp* app = CWinApp::GetApp();
        if (auto* typing = dynamic_cast<CAppServices*>(app)) file = &typing->m_actionFile;
    }
    ResultSheetInput in;
    in.record = desk.m_pAction;
    in.user = desk.m_pUser;
    in.content = desk.m_pContent;
    in.deskMode = desk.GetDeskMode();
    in.reason = reason;
    in.desk = &desk;
    in.actionFile = file;
    in.askTextPath = m_pfnAskTextPath;
    in.runSheet = m_pfnRunSheet;
    m_lastOutcome = RunResultSheet(in);
    // Without a user the default step is returned, as ApplyNextStep needs a user record.
    if (!desk.m_pUser) return NextStep{};
    const int nextLesson = desk.m_pContent ? desk.m_pContent->GetNextLessonIndex() : 0;
    return ApplyNextStep(in.deskMode, m_lastOutcome.choice, nextLesson, *desk.m_pUser);
}

LRESULT CResultSheetService::OnPrintRequest(CTypingDeskWnd&, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The leading :: selects the free function instead of this member.
    return ::OnPrintRequest(msg, wParam, lParam);
}

void CResultSheetService::StoreOnSessionEnd(CTypingDeskWnd&) { StoreShownResultSheet(); }

CResultSheetService& DeskResultSheetService()
{
    static CResultSheetService service;
    return service;
}
