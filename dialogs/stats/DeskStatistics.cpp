/*
 * Fills the input structures of the statistics sheet and the review chooser from the desk and from
 * the pointers held by one shared service object. Those pointers are set from outside and passed
 * on unchecked, so they have to be in place before the desk asks for a sheet.
 */
#include "DeskStatistics.h"
#include "../../app/RecordFile.h"
#include "../../desk/shell/TypingDeskWnd.h"

void CStatisticsSheetService::ShowStatistics(CTypingDeskWnd& desk)
{
    StatisticsSheetInput in;
    in.actionFile = m_pActionFile;
    in.userFile = m_pUserFile;
    in.user = desk.m_pUser;
    in.strings = m_pStrings;
    in.aspect = m_pAspect;
    in.desk = &desk;
    in.runSheet = m_pfnRunSheet;
    RunStatisticsSheet(in);
}

BOOL CStatisticsSheetService::ChooseReview(CTypingDeskWnd& desk, ActionRecord& record, int& kind, CString& chars)
{
    ReviewChooserInput in;
    in.record = &record;
    in.strings = m_pStrings;
    in.aspect = m_pAspect;
    in.desk = &desk;
    in.runSheet = m_pfnRunSheet;
    CString name, description;
    int image = 0, strict = 0, view = 0;
    CViewHostWnd& host = desk.ViewHost();
    // The chooser offers the host's views in the host's own order; image and strict are fetched
    // but not passed on.
    for (BOOL more = host.GetFirstViewInfo(&name, &description, &image, &strict, &view); more;
         more = host.GetNextViewInfo(&name, &description, &image, &strict, &view))
        in.views.emplace_back(name, view);
    const ReviewChoice choice = RunReviewChooser(in);
    // Without OK, the caller's kind and chars stay untouched.
    if (choice.sheetResult != IDOK) return FALSE;
    kind = choice.kind;
    chars = choice.chars;
    return TRUE;
}

CRecordFile* CStatisticsSheetService::ActionFile() { return m_pActionFile; }

CStatisticsSheetService& DeskStatisticsSheetService()
{
    static CStatisticsSheetService service;
    return service;
}
