// The desk's results service: the result sheet of an ended exercise, the record stored in the
// application's action file, the next step the user chose, and the print requests. The
// application installs it into the desk when the main frame is made.
#pragma once
#include "ResultSheet.h"
#include "../desk/shell/TypingDeskWnd.h"

class CResultSheetService : public CDeskResultService {
public:
    NextStep ShowResults(CTypingDeskWnd& desk, int reason) override;
    LRESULT OnPrintRequest(CTypingDeskWnd& desk, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void StoreOnSessionEnd(CTypingDeskWnd& desk) override;

    // Where a saved result goes; NULL: the application's action file.
    CActionFile* m_pActionFile = nullptr;
    // How the sheet runs (NULL: modally) and where typed text goes (NULL: the save-file dialog).
    INT_PTR (*m_pfnRunSheet)(CSheetDlg& sheet) = nullptr;
    BOOL (*m_pfnAskTextPath)(CWnd* owner, CString& path) = nullptr;
    // What the last sheet ended with.
    ResultSheetOutcome m_lastOutcome;
};

// The service the program uses.
CResultSheetService& DeskResultSheetService();
