// CResultReport: the diploma of one finished exercise, from its ActionRecord (the exercise just
// ended, or a row of the history reread from action.dat). One page, one detail block.
#pragma once
#include "ReportPage.h"
#include "../../app/ActionRecord.h"

// The placeholders of a result in the order they are put in; a source not set yet gives empty
// texts. today is the date printed for %TODAY%.
enum { RESULT_PLACEHOLDER_COUNT = 13 };
void MakeResultPlaceholders(const ActionRecord* record, const UserRecord* user, CStringResMsg* strings,
                            const CString& today, Placeholder (&out)[RESULT_PLACEHOLDER_COUNT]);

// Speed of hits in a duration: hits / (ms x k) / divisor + 0.5 truncated, with k = 1/60000 held
// in single precision (an exact half lands just below and rounds down); 0 for no time.
int ResultSpeed(long long hits, DWORD ms, int divisor);

class CResultReport : public CReportPage {
public:
    void SetRecord(const void* record) override;
    BOOL Substitute() override;

private:
    Placeholder m_values[RESULT_PLACEHOLDER_COUNT];
};
