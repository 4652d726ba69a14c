// The desk's Statistic and Review commands around the service that runs their sheets.
#include "DeskStatisticsService.h"
#include "DeskModalScope.h"
#include "TypingDeskWnd.h"
#include "../../app/RecordFile.h"
#include <cstring>

BOOL FindLastHistoryRecord(CRecordFile& file, int userId, ActionRecord& out)
{
    // OnDeskReview ignores the return value and shows this record, so each FALSE return has to
    // leave it zeroed.
    memset(&out, 0, sizeof out);
    if (!file.IsOpen() || file.m_nCount == 0 || !file.MoveLast()) return FALSE;
    ActionRecord r{};
    // The first pass reads the record MoveLast reached; the count then bounds the steps back, and
    // a failed read ends the search instead of skipping the record.
    for (DWORD step = 0; step < file.m_nCount; ++step) {
        if (step > 0 && !file.MovePrev()) break;
        if (!file.GetRecord(&r, TRUE)) break;
        if (r.Status == RECORD_LIVE && r.UserID == userId && r.ContentType != CONTENT_FREE_TYPING) {
            TerminateStringFields(r);
            out = r;
            return TRUE;
        }
    }
    return FALSE;
}

void CTypingDeskWnd::OnDeskStatistic()
{
    if (!m_pStatistics || !m_pUser) return;
    CDeskModalScope modal(*this);
    m_pStatistics->ShowStatistics(*this);
}

void CTypingDeskWnd::OnDeskReview()
{
    if (!m_pStatistics || !m_pUser) return;
    // The chooser shows the user's last history record; without one it shows no keys.
    if (CRecordFile* file = m_pStatistics->ActionFile()) FindLastHistoryRecord(*file, m_pUser->UserID, *m_prevAction);
    else memset(m_prevAction, 0, sizeof *m_prevAction);
    CDeskModalScope modal(*this);
    int kind = 0;
    CString chars;
    const BOOL start = m_pStatistics->ChooseReview(*this, *m_prevAction, kind, chars);
    // A quit held while the chooser was open cancels the review even when the user chose to start.
    if (!start || modal.QuitHeld()) return;
    // Stored only once the review is certain, so a cancelled chooser leaves the desk's earlier
    // choice.
    m_nReviewSource = kind;
    m_strReviewChars = chars;
    StartReview(TRUE);
}
