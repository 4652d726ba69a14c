// The desk's option service: the option sheets of a running exercise and the configuration
// sheet, built of their pages over the desk's user record, strings, skin and views, each opening
// on the page last confirmed in this run of the program.
#pragma once
#include "../../desk/shell/DeskOptionService.h"

class CSheetDlg;

class CDeskOptionSheets : public CDeskOptionService {
public:
    INT_PTR RunExerciseOptions(CTypingDeskWnd& desk, const ExerciseOptionRequest& request) override;
    INT_PTR RunConfiguration(CTypingDeskWnd& desk) override;

    // How a sheet runs; NULL: modally.
    INT_PTR (*m_pfnRunSheet)(CSheetDlg& sheet) = nullptr;

    // The pages last confirmed: configuration, tutorial, test and review options.
    int m_nConfigPage = 0, m_nTutorialPage = 0, m_nTestPage = 0, m_nReviewPage = 0;

private:
    INT_PTR Run(CSheetDlg& sheet, int& remembered);
};

// The service the program uses.
CDeskOptionSheets& DeskOptionSheets();
