/*
 * Builds the statistics sheet and the review chooser from an input struct, runs them and reports
 * how they closed. Each run fills a sheet with pages, sets the active page and hands control to
 * the caller's runSheet or to DoModal. It then reads the active index back into a static that
 * lasts until the program ends.
 */
#include "StatisticsSheet.h"
#include "HistoryPage.h"
#include "RankPage.h"
#include "StatisticPage.h"
#include "../KeyDelayPage.h"
#include "../../desk/shell/ResultMath.h"

int& LastStatisticsPage()
{
    static int page = 0;
    return page;
}

int& LastReviewPage()
{
    static int page = 0;
    return page;
}

INT_PTR RunStatisticsSheet(const StatisticsSheetInput& in)
{
    // Has to come before the pages are built, because the user record is dereferenced below for
    // the pass accuracy.
    if (!in.user) return IDCANCEL;
    auto* statistic = new CStatisticPage(in.actionFile, in.user, in.strings, in.desk);
    statistic->m_nPassAccuracy = in.user->Pass_Accuracy;
    auto* history = new CHistoryPage(in.actionFile, in.user, in.strings, in.desk);
    history->m_pPrintTarget = in.desk;
    auto* rank = new CRankPage(in.actionFile, in.userFile, in.user, in.strings, in.desk);

    CSheetDlg sheet(in.aspect, in.desk);
    sheet.AddPage(statistic);
    sheet.AddPage(history);
    sheet.AddPage(rank);
    sheet.SetCaption(StringOf(in.strings, 52072));
    sheet.ShowOkButton(FALSE);
    sheet.SetCancelText(StringOf(in.strings, 52088));
    sheet.SetExtraText(StringOf(in.strings, 173));
    sheet.SetButtonExtraWidth(2, 10);
    sheet.m_pExtraTarget = in.desk;
    sheet.m_nExtraMessage = WM_PRINTREPORT;
    sheet.SetActivePage(LastStatisticsPage());
    const INT_PTR result = in.runSheet ? in.runSheet(sheet) : sheet.DoModal();
    // Read after the run, while the sheet object still exists, and whatever the result was.
    LastStatisticsPage() = sheet.GetActiveIndex();
    return result;
}

ReviewChoice RunReviewChooser(const ReviewChooserInput& in)
{
    ReviewChoice choice;
    auto* page = new CKeyDelayPage(in.record, in.desk);
    page->m_bReview = TRUE;
    for (const auto& view : in.views) page->AddView(view.first, view.second);

    CSheetDlg sheet(in.aspect, in.desk);
    sheet.AddPage(page);
    sheet.SetCaption(StringOf(in.strings, 52120));
    sheet.SetOkText(StringOf(in.strings, 52099));
    sheet.SetButtonExtraWidth(1, 60);
    sheet.SetCancelText(StringOf(in.strings, 52088));
    sheet.SetActivePage(LastReviewPage());
    choice.sheetResult = in.runSheet ? in.runSheet(sheet) : sheet.DoModal();
    LastReviewPage() = sheet.GetActiveIndex();
    // Any other result leaves kind at 0 and chars empty, so the caller has to look at sheetResult
    // before using them.
    if (choice.sheetResult == IDOK) {
        choice.kind = page->m_nReviewKind;
        choice.chars = page->m_strReviewChars;
    }
    return choice;
}
