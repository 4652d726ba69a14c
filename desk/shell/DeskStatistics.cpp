// The desk's Statistic and Review commands around the service that runs their sheets.
#include "DeskStatisticsService.h"
#include "../../app/RecordFile.h"
#include <cstring>

BOOL FindLastHistoryRecord(CRecordFile& file, int userId, ActionRecord& out)
{
    memset(&out, 0, sizeof out);
    if (!file.IsOpen() || file.m_nCount == 0 || !file.MoveLast()) return FALSE;
    ActionRecord r{};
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
