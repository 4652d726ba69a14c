// The desk's statistics service: the statistics sheet over the desk's user and the review
// chooser with the desk's views. Start-up installs it into the desk with the record files, the
// strings and the skin object.
#pragma once
#include "StatisticsSheet.h"
#include "../../desk/shell/DeskStatisticsService.h"

class CStatisticsSheetService : public CDeskStatisticsService {
public:
    void ShowStatistics(CTypingDeskWnd& desk) override;
    BOOL ChooseReview(CTypingDeskWnd& desk, ActionRecord& record, int& kind, CString& chars) override;
    CRecordFile* ActionFile() override;

    CActionFile* m_pActionFile = nullptr;
    CUserInfoFile* m_pUserFile = nullptr;
    CStringRes* m_pStrings = nullptr;
    CControlAspect* m_pAspect = nullptr;
    // How the sheets run (NULL: modally).
    INT_PTR (*m_pfnRunSheet)(CSheetDlg& sheet) = nullptr;
};

// The service the program uses.
CStatisticsSheetService& DeskStatisticsSheetService();
