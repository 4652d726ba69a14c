// The statistics sheet and the review chooser live with the dialogs, above the desk: start-up
// hands the desk a service that runs them. The desk's Statistic and Review commands do what
// happens around them (the record the chooser shows, the review the answer starts); without a
// service both commands do nothing.
#pragma once
#include "../../app/ActionRecord.h"
#include "../../framework/KlString.h"
#include <windows.h>

class CTypingDeskWnd;
class CRecordFile;

class CDeskStatisticsService {
public:
    virtual ~CDeskStatisticsService() = default;
    // Runs the statistics sheet over the desk's user, modally; its print requests go to the desk.
    virtual void ShowStatistics(CTypingDeskWnd& desk) = 0;
    // Runs the review chooser, modally, on the record (the user's last history record, or zeros)
    // with the desk's views. TRUE when the user chose to start: kind 0 for the difficult keys,
    // 1 for chosen characters, and the characters to review.
    virtual BOOL ChooseReview(CTypingDeskWnd& desk, ActionRecord& record, int& kind, CString& chars) = 0;
    // The action file the chooser's record is searched in; NULL: none.
    virtual CRecordFile* ActionFile() = 0;
};

// The user's last history record: from the last record of the file backwards over all of them,
// the first live record of the user whose content is not free typing. FALSE, with the record
// zeroed, when there is none.
BOOL FindLastHistoryRecord(CRecordFile& file, int userId, ActionRecord& out);
