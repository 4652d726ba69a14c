// The statistics sheet (the statistic, history and rank pages) and the review chooser (the
// key-delay page in review mode), as the desk's Statistic and Review commands run them. Both
// open on the page they last showed in this run and remember the page shown however they close.
#pragma once
#include "../../app/ActionRecord.h"
#include "../../app/UserRecord.h"
#include "../../framework/KlString.h"
#include <utility>
#include <vector>

class CActionFile;
class CUserInfoFile;
class CStringRes;
class CControlAspect;
class CSheetDlg;
class CWnd;

struct StatisticsSheetInput {
    CActionFile* actionFile = nullptr;
    CUserInfoFile* userFile = nullptr;
    const UserRecord* user = nullptr;     // the current user
    CStringRes* strings = nullptr;        // NULL: the built-in texts
    CControlAspect* aspect = nullptr;
    CWnd* desk = nullptr;                 // owner of the sheet, target of the print requests
    // Runs the sheet and answers how it closed; NULL: modally.
    INT_PTR (*runSheet)(CSheetDlg& sheet) = nullptr;
};

INT_PTR RunStatisticsSheet(const StatisticsSheetInput& in);

struct ReviewChooserInput {
    ActionRecord* record = nullptr;       // the user's last history record (zeros: none)
    std::vector<std::pair<CString, int>> views;   // name and view id of every view, host order
    CStringRes* strings = nullptr;
    CControlAspect* aspect = nullptr;
    CWnd* desk = nullptr;
    INT_PTR (*runSheet)(CSheetDlg& sheet) = nullptr;
};

struct ReviewChoice {
    INT_PTR sheetResult = IDCANCEL;
    int kind = 0;                         // 0 the difficult keys, 1 chosen characters
    CString chars;                        // what to review
};

ReviewChoice RunReviewChooser(const ReviewChooserInput& in);

// The page each sheet last showed in this run.
int& LastStatisticsPage();
int& LastReviewPage();
